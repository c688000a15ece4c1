// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class TVpContact;
class TVpContactButtonBar;
class TVpContactGrid;
class TVpControlLink;
class TVpFlexDataStore;

// The Clients or the Specialists page of the main window: the card file of
// that kind of person with its letter bar. Both read the planner's one
// person list, which holds the kind of the page shown last.
class TPersonsPage : public QWidget
{
    Q_OBJECT

public:
    enum class TKind { Clients, Specialists };

    TPersonsPage(TKind kind, TVpFlexDataStore &store, TVpControlLink &controlLink, QWidget *parent);

    TVpContactGrid *Grid() const { return m_grid; }
    void ApplyTexts();
    void SetSortByLastName(bool byLastName);
    // A new person of the page's kind entered and stored, and made the
    // current card: its id, or 0 when the user cancelled.
    int AddPerson();

    // What choosing a person in the grid does (by id); the appointment
    // dialog lends it while it is open.
    std::function<void(int)> ContactChanged;

signals:
    // The current card changed (after ContactChanged had its say).
    void ActiveContactChanged();

private:
    // The person table's type of the page's kind.
    int PersonType() const;
    bool EditPerson(TVpContactGrid &grid, TVpContact &contact);

    const TKind m_kind;
    TVpControlLink &m_controlLink;
    TVpContactGrid *m_grid;
    TVpContactButtonBar *m_buttonBar;
};
