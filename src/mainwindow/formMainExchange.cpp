// SPDX-License-Identifier: GPL-3.0-or-later
// Clients and calendars in and out from the window: export of clients and
// specialists, the import through its preview and dry run, and a calendar.

#include "mainwindow/formMain.h"

#include "data/CalendarExport.h"
#include "data/ClientExchange.h"
#include "data/DataModule.h"
#include "data/ImportReport.h"
#include "data/PeopleFile.h"
#include "dialogs/formExportCalendar.h"
#include "dialogs/formImportClients.h"
#include "base/Catalogue.h"
#include "base/UiServices.h"

#include <QAction>

void TMain::ExportPeopleExecute(bool specialists)
{
    const QString path = Ui().SaveFileName(GetText(specialists ? 3778 : 3777).remove(QLatin1Char('&')).remove(QStringLiteral("...")),
                                           specialists ? QStringLiteral("specialists.csv") : QStringLiteral("clients.csv"),
                                           GetText(3780));
    if (path.isEmpty())
        return;
    int count = 0;
    QString error;
    QSqlDatabase db = m_data.Session().Database();
    if (!ExportPeople(db, specialists ? TPersonKind::Specialists : TPersonKind::Clients, path,
                      &count, &error)) {
        Ui().ShowError(GetText(3782).arg(error));
        return;
    }
    Ui().MessageBox(QStringLiteral("Veltrano"), GetText(3781).arg(path).arg(count), TUiServices::Icon::Information,
                    TUiServices::Buttons::Ok);
}

void TMain::actImportClientsExecute()
{
    const QString path = Ui().OpenFileName(GetText(3770), QString(), GetText(3780));
    if (path.isEmpty())
        return;
    TPeopleSource source;
    QString error;
    if (!ReadPeopleFile(path, &source, &error)) {
        Ui().ShowError(GetText(3785).arg(error));
        return;
    }
    QSqlDatabase db = m_data.Session().Database();
    TDialogImportClients dialog(
        source, [&db](const QList<TPersonRecord> &people, TImportPlan *plan, QString *why) { return PlanImport(db, people, plan, why); },
        this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!ApplyImport(db, dialog.Plan(), &error)) {
        Ui().ShowError(GetText(3784).arg(error));
        return;
    }
    actRefresh->trigger();
    Ui().MessageBox(QStringLiteral("Veltrano"), GetText(3783).arg(ImportReport(dialog.Plan())), TUiServices::Icon::Information,
                    TUiServices::Buttons::Ok);
}

void TMain::actExportCalendarExecute()
{
    QList<TSpecialistCalendar> calendars;
    QString error;
    QSqlDatabase db = m_data.Session().Database();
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
    const QString path = Ui().SaveFileName(GetText(3790), QStringLiteral("calendar.ics"), GetText(3798));
    if (path.isEmpty())
        return;
    int count = 0;
    if (!ExportCalendar(db, path, dialog.From(), dialog.To(), dialog.SpecialistId(), dialog.WithNotes(), &count, &error)) {
        Ui().ShowError(GetText(3782).arg(error));
        return;
    }
    Ui().MessageBox(QStringLiteral("Veltrano"), GetText(3802).arg(path).arg(count), TUiServices::Icon::Information,
                    TUiServices::Buttons::Ok);
}
