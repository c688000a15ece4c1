// SPDX-License-Identifier: GPL-3.0-or-later
// Clients and calendars in and out from the window: export of clients and
// specialists, the import through its preview and dry run, and a calendar.

#include "mainwindow/formMain.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/CalendarExport.h"
#include "data/ClientExchange.h"
#include "data/DataModule.h"
#include "data/ImportReport.h"
#include "data/PeopleFile.h"
#include "dialogs/formExportCalendar.h"
#include "dialogs/formImportClients.h"

#include <QAction>

// Runs the exchange commands, each as a straight line of dialogs and data calls that share one
// error string. A cancelled dialog returns silently, a failed call shows its error and returns,
// and only a finished run reaches the closing message with its result. The widgets are not touched
// directly; after an import the refresh action brings the pages up to date.
void TMain::ExportPeopleExecute(bool specialists)
{
    // The caption reuses the menu text without its mnemonic mark and dots: "&Export clients..."
    // would become "Export clients".
    const QString path
        = Ui().SaveFileName(GetText(specialists ? Txt::ExportSpecialists : Txt::ExportClients)
                                .remove(QLatin1Char('&'))
                                .remove(QStringLiteral("...")),
                            specialists ? QStringLiteral("specialists.csv") : QStringLiteral("clients.csv"),
                            GetText(Txt::CsvFilesCsvVcard));
    if (path.isEmpty())
        return;
    int count = 0;
    QString error;
    QSqlDatabase db = m_data.Session().Database();
    if (!ExportPeople(db, specialists ? TPersonKind::Specialists : TPersonKind::Clients, path,
                      &count, &error)) {
        Ui().ShowError(GetText(Txt::FileNotWritten).arg(error));
        return;
    }
    Ui().MessageBox(QStringLiteral("Veltrano"), GetText(Txt::WrittenEntries).arg(path).arg(count),
                    TUiServices::Icon::Information, TUiServices::Buttons::Ok);
}

void TMain::actImportClientsExecute()
{
    const QString path = Ui().OpenFileName(GetText(Txt::ImportClientsTitle), QString(), GetText(Txt::CsvFilesCsvVcard));
    if (path.isEmpty())
        return;
    TPeopleSource source;
    QString error;
    if (!ReadPeopleFile(path, &source, &error)) {
        Ui().ShowError(GetText(Txt::FileCannotRead).arg(error));
        return;
    }
    QSqlDatabase db = m_data.Session().Database();
    // The dialog gets planning as a callback and so needs no database of its own. Capturing db by
    // reference holds because the dialog is modal and ends before this method does.
    TDialogImportClients dialog(
        source, [&db](const QList<TPersonRecord> &people, TImportPlan *plan, QString *why) { return PlanImport(db, people, plan, why); },
        this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The plan applied is the one the dialog holds on acceptance, and the same one feeds the
    // report below.
    if (!ApplyImport(db, dialog.Plan(), &error)) {
        Ui().ShowError(GetText(Txt::NothingImported).arg(error));
        return;
    }
    // Triggering the action runs actRefreshExecute as a user's click would, and before the
    // message, so the new clients are loaded when it appears.
    actRefresh->trigger();
    Ui().MessageBox(QStringLiteral("Veltrano"), GetText(Txt::ImportDone).arg(ImportReport(dialog.Plan())),
                    TUiServices::Icon::Information, TUiServices::Buttons::Ok);
}

void TMain::actExportCalendarExecute()
{
    QList<TSpecialistCalendar> calendars;
    QString error;
    QSqlDatabase db = m_data.Session().Database();
    // Read before the dialog opens, because its list of specialists is built from the result; a
    // failure here shows no dialog.
    if (!ReadSpecialistCalendars(db, &calendars, &error)) {
        Ui().ShowError(error);
        return;
    }
    QList<QPair<qint64, QString>> specialists;
    for (const TSpecialistCalendar &calendar : calendars)
        specialists.append({calendar.SpecialistId, calendar.Name});
    TDialogExportCalendar dialog(specialists, QDate::currentDate(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = Ui().SaveFileName(GetText(Txt::ExportCalendarTitle), QStringLiteral("calendar.ics"),
                                           GetText(Txt::IcalendarFilesIcs));
    // The file name is asked for last, so cancelling here or in the dialog writes nothing.
    if (path.isEmpty())
        return;
    int count = 0;
    if (!ExportCalendar(db, path, dialog.From(), dialog.To(), dialog.SpecialistId(), dialog.WithNotes(), &count, &error)) {
        Ui().ShowError(GetText(Txt::FileNotWritten).arg(error));
        return;
    }
    Ui().MessageBox(QStringLiteral("Veltrano"), GetText(Txt::WrittenAppointments).arg(path).arg(count),
                    TUiServices::Icon::Information, TUiServices::Buttons::Ok);
}
