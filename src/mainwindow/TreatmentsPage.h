// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TDataModule1;

// The Treatments page: the grid of treatments, the details of the current
// one and the add, edit and delete buttons.
class TTreatmentsPage : public QWidget
{
    Q_OBJECT

public:
    enum class TTreatmentMode { Add, Edit, Delete };

    TTreatmentsPage(TDataModule1 &data, QWidget *parent);

    void ApplyTexts();
    // A treatment is shown and not being changed: the Edit and Delete commands work on it.
    bool HasEditableTreatment() const;
    // Brings the page to the front (ShowRequested) and adds, edits or deletes
    // (without a question of its own) the current treatment.
    void TreatmentAction(TTreatmentMode mode);
    // Deletes the current treatment once the user confirms.
    void btnDelTreatClick();
    void EnableTreatmentButtons();

    // What a double click in the treatment grid does; the appointment
    // dialog lends it while it is open.
    std::function<void()> DBGridTreatmentsDblClick;

signals:
    void ShowRequested();
    // An add, edit or delete has ended: the window's commands may change.
    void ActionEnded();

private:
    void ShowCurrentTreatment();

    TDataModule1 &m_data;
    QTableView *DBGridTreatments;
    QPushButton *btnNewTreat;
    QPushButton *btnEditTreat;
    QPushButton *btnDelTreat;
    QLabel *lblTreatName = nullptr;
    QLabel *lblTreatDuration = nullptr;
    QLabel *lblTreatPrice = nullptr;
    QLabel *lblTreatCreated = nullptr;
    QPlainTextEdit *memTreatNote = nullptr;
};
