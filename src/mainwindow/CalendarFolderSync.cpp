// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/CalendarFolderSync.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/CalendarExport.h"
#include "data/DataModule.h"

#include <QDate>
#include <QDir>

// Writes one calendar file per specialist into the folder named by the CALENDARDIR setting.
// Signals from the appointments data set and the data module lead to ScheduleWrite, which starts a
// single-shot timer whose timeout runs WriteNow; WriteNow can also be called directly. Both read
// the folder from the settings each time, so a changed folder takes effect without being announced
// here.
TCalendarFolderSync::TCalendarFolderSync(TDataModule1 &data, QObject *parent) : QObject(parent), m_data(data)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { WriteNow(); });
    TDataSet &appointments = m_data.Appointments;
    for (auto signal : {&TDataSet::RowInserted, &TDataSet::RowRemoved, &TDataSet::RowChanged})
        connect(&appointments, signal, this, &TCalendarFolderSync::ScheduleWrite);
    connect(&m_data, &TDataModule1::PlannerReloadRequested, this, &TCalendarFolderSync::ScheduleWrite);
    connect(&m_data, &TDataModule1::DataRefreshed, this, &TCalendarFolderSync::ScheduleWrite);
    connect(&m_data, &TDataModule1::OtherDesksChangesRead, this, &TCalendarFolderSync::ScheduleWrite);
}

QString TCalendarFolderSync::Folder() const
{
    return m_data.GetSetting(QStringLiteral("CALENDARDIR")).trimmed();
}

void TCalendarFolderSync::ScheduleWrite()
{
    // Starting a running timer restarts it: changes at 0 ms and 1500 ms give one write at 3500 ms.
    if (!Folder().isEmpty())
        m_timer.start();
}

bool TCalendarFolderSync::WriteNow(QString *error)
{
    const QString folder = Folder();
    if (folder.isEmpty())
        return true;
    QString why;
    QSqlDatabase db = m_data.Session().Database();
    QList<TSpecialistCalendar> calendars;
    const QDate today = QDate::currentDate();
    bool written = QDir().mkpath(folder);
    if (!written)
        why = GetText(Txt::FolderCannotMade).arg(folder);
    else
        written = ReadSpecialistCalendars(db, &calendars, &why);
    // The first failure ends the loop with its reason in why; files exported before it stay
    // written.
    for (qsizetype i = 0; written && i < calendars.size(); ++i) {
        // On 14 May 2025 the range runs from 14 April 2025 to 14 May 2026.
        int count = 0;
        written = ExportCalendar(db, QDir(folder).filePath(calendars[i].FileName),
                                 today.addMonths(-1), today.addYears(1), calendars[i].SpecialistId, false, &count, &why);
    }
    if (written) {
        // After a success the same failure counts as new and is told again.
        m_toldError.clear();
        return true;
    }
    if (error)
        *error = why;
    // Later writes that fail for the same reason still return false but open no further box.
    if (why != m_toldError) {
        m_toldError = why;
        Ui().MessageBox(QStringLiteral("Veltrano"), GetText(Txt::CalendarFolderNotUpdated).arg(folder, why),
                        TUiServices::Icon::Warning, TUiServices::Buttons::Ok);
    }
    return false;
}
