// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpContactCards.h"
#include "planner/VpDataStore.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>

class QMenu;
class TVpContact;

// The contacts of a data store as cards in columns, sorted by name, with a
// current contact chosen by mouse or keys. Editing is the owner's: the grid
// asks it through OnOwnerEditContact. Only the visible columns are painted;
// a grid hidden in a shown window sorts its contacts when it is shown.
class TVpContactGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TVpContactGrid(QWidget *parent = nullptr);
    ~TVpContactGrid() override;

    void SetDataStore(TVpCustomDataStore *dataStore);
    TVpCustomDataStore *DataStore() const { return m_dataStore; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // By last name, then first name; otherwise first name, then last name.
    void SetSortByLastName(bool value);
    bool SortByLastName() const { return m_sortByLastName; }

    // The contacts in the order shown.
    const QList<TVpContact *> &ShownContacts() const { return m_shown; }
    TVpContact *ActiveContact() const { return m_active; }
    void SetActiveContact(TVpContact *contact);
    // Makes the first contact whose sort name starts with letter (or, when
    // there is none, the first after it) current and scrolls to it.
    void JumpToLetter(QChar letter);

    // Ask the owner to edit the current contact; nothing when read-only.
    void EditActiveContact();
    // A new contact of the store, edited by the owner; dropped when the
    // owner does not accept it.
    void AddContact();
    // Asks (Yes/No) and deletes the current contact through the store.
    void DeleteActiveContact();

    // The lines a card shows below the name.
    static QStringList CardLines(const TVpContact &contact);
    static int CardLineCount(const TVpContact &contact);
    const TVpContactCards &Cards() const { return m_cards; }

    // True when the owner accepted the edit.
    std::function<bool(TVpContactGrid &grid, TVpContact &contact)> OnOwnerEditContact;

    // The right-click menu: Add, Edit, Delete; owners may append entries.
    QMenu *PopupMenu() const { return m_popup; }
    void ApplyTexts();

signals:
    void ActiveContactChanged(TVpContact *contact);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void Rebuild();
    void Arrange();
    void ScrollTo(int card);
    void MoveTo(int card);
    int CardAt(const QPoint &viewportPoint) const;
    void ForgetContact(TVpContact *contact);
    QString SortKey(const TVpContact &contact) const;
    void PaintCard(QPainter &painter, int card, const QRect &rect) const;

    QPointer<TVpCustomDataStore> m_dataStore;
    QList<TVpContact *> m_shown;
    QSet<const TVpContact *> m_shownSet;
    // The store changed while the grid was hidden in a shown window.
    bool m_stale = false;
    QStringList m_keys;
    TVpContact *m_active = nullptr;
    bool m_readOnly = false;
    bool m_sortByLastName = true;
    TVpContactCards m_cards;
    QMenu *m_popup;
};
