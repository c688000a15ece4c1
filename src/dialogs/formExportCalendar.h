// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;

// What an iCalendar export holds: the days, all specialists or one, and
// whether the notes go along (they may hold health details: off unless ticked).
class TDialogExportCalendar : public QDialog
{
    Q_OBJECT

public:
    // specialists: id and name of each.
    TDialogExportCalendar(const QList<QPair<qint64, QString>> &specialists, const QDate &start, QWidget *parent = nullptr);

    QDate From() const;
    QDate To() const;
    // 0 for all.
    qint64 SpecialistId() const;
    bool WithNotes() const;

private:
    void UpdateButtons();

    QDateEdit *dtFrom = nullptr;
    QDateEdit *dtTo = nullptr;
    QComboBox *cbSpecialist = nullptr;
    QCheckBox *cbxNotes = nullptr;
    QWidget *btnOK = nullptr;
};
