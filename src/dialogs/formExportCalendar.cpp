// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/formExportCalendar.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the dialog in code and lets the caller read the choices back through From, To,
// SpecialistId and WithNotes. The controls are the only store of those choices, so the getters
// give whatever they hold at the time. A change to either date runs UpdateButtons, which holds
// Export back while the days are out of order.
TDialogExportCalendar::TDialogExportCalendar(const QList<QPair<qint64, QString>> &specialists, const QDate &start,
                                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogExportCalendar"));
    setWindowTitle(GetText(Txt::ExportCalendarTitle));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    dtFrom = new QDateEdit(start, this);
    dtFrom->setObjectName(QStringLiteral("dtFrom"));
    dtFrom->setCalendarPopup(true);
    // With a valid start the pair is in order from the outset, which matters because UpdateButtons
    // does not run until a date changes.
    dtTo = new QDateEdit(start.addMonths(3), this);
    dtTo->setObjectName(QStringLiteral("dtTo"));
    dtTo->setCalendarPopup(true);
    cbSpecialist = new QComboBox(this);
    cbSpecialist->setObjectName(QStringLiteral("cbSpecialist"));
    // The id travels as the entry's data, so SpecialistId reads it without looking at the text or
    // the position; 0 here is what it gives for all.
    cbSpecialist->addItem(GetText(Txt::AllSpecialists), 0);
    for (const auto &[id, name] : specialists)
        cbSpecialist->addItem(name, id);
    const auto row = [this, form](int text, QWidget *control) {
        auto *label = new QLabel(GetText(text), this);
        label->setBuddy(control);
        // Drops the shortcut mark, so that a caption such as "&From" is announced as "From".
        control->setAccessibleName(GetText(text).remove(QLatin1Char('&')));
        form->addRow(label, control);
    };
    row(Txt::From, dtFrom);
    row(Txt::To, dtTo);
    row(Txt::CalendarSpecialist, cbSpecialist);
    layout->addLayout(form);
    cbxNotes = new QCheckBox(GetText(Txt::IncludeNotesHoldHealth), this);
    cbxNotes->setObjectName(QStringLiteral("cbxNotes"));
    layout->addWidget(cbxNotes);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(GetText(Txt::Export), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(GetText(Txt::PreviewCancel), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    btnOK = ok;
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(dtFrom, &QDateEdit::dateChanged, this, &TDialogExportCalendar::UpdateButtons);
    connect(dtTo, &QDateEdit::dateChanged, this, &TDialogExportCalendar::UpdateButtons);
}

QDate TDialogExportCalendar::From() const { return dtFrom->date(); }
QDate TDialogExportCalendar::To() const { return dtTo->date(); }
qint64 TDialogExportCalendar::SpecialistId() const { return cbSpecialist->currentData().toLongLong(); }
bool TDialogExportCalendar::WithNotes() const { return cbxNotes->isChecked(); }

void TDialogExportCalendar::UpdateButtons()
{
    // Equal dates pass, so a single day can be exported.
    btnOK->setEnabled(dtFrom->date() <= dtTo->date());
}
