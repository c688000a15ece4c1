// SPDX-License-Identifier: GPL-3.0-or-later
// What other desks store reaches this one: on a server every desk listens
// for the others' announcements and reads again what shows the tables they
// name. A lost connection is opened again, and then everything shown is
// read again.
#include "data/DataModule.h"

#include "base/DatabaseAddress.h"
#include "data/TableReach.h"

#include <QSqlQuery>

#include <utility>

void TDataModule1::ListenToOtherDesks()
{
    QSqlDatabase db = m_session.Database();
    if (EngineOf(db) != TEngine::PostgreSQL)
        return;
    m_connectionCheck.start();
    QSqlDriver *driver = db.driver();
    if (!driver->subscribeToNotification(QString::fromLatin1(ChangeChannel)))
        return;
    connect(driver, &QSqlDriver::notification, this, &TDataModule1::OtherDeskAnnounced, Qt::UniqueConnection);
}

void TDataModule1::OtherDeskAnnounced(const QString &, QSqlDriver::NotificationSource source, const QVariant &payload)
{
    if (source != QSqlDriver::OtherSource)
        return;
    const TAnnouncedChange change = ReadAnnouncement(payload.toString());
    if (change.table.isEmpty())
        m_announcedUnknown = true;
    m_announcedTables.insert(change.table);
    if (change.change == TRowChange::Deleted) {
        for (const QString &along : TablesChangedWithDeletion(change.table))
            m_announcedTables.insert(along);
    }
    if (!m_otherDesks.isActive())
        m_otherDesks.start();
}

void TDataModule1::ReadOtherDesksChanges()
{
    // An operation waiting for the user (a delete question) works on the
    // rows as they are: they are read again once it is over.
    if (m_session.InOperation()) {
        m_otherDesks.start();
        return;
    }
    QSet<QString> changed = std::exchange(m_announcedTables, {});
    if (std::exchange(m_announcedUnknown, false))
        changed.clear();
    ReadShownRowsAgain(changed);
    emit OtherDesksChangesRead();
}

bool TDataModule1::ReadShownRowsAgain(const QSet<QString> &changed)
{
    // A data set being edited keeps its edit (an open dialog's work); every
    // other one showing a changed table, through its lookups too, is read
    // again (so its grid shows the new lookup values) and keeps its current row.
    const bool read = m_session.Guard([&] {
        for (TDataSet *dataSet : TableDataSets()) {
            if (dataSet->State() == TDataSetState::Browse && Reaches(changed, TablesShown(*dataSet)))
                dataSet->Refresh();
        }
    });
    ReloadPlannerIfItShows(changed);
    return read;
}

void TDataModule1::ReloadPlannerIfItShows(const QSet<QString> &changed)
{
    // The planner's blocks show the appointments with their lookups.
    if (Reaches(changed, TablesShown(Appointments)))
        emit PlannerReloadRequested();
}

bool TDataModule1::StillConnected()
{
    QSqlQuery probe(m_session.Database());
    return probe.exec(QStringLiteral("SELECT 1"));
}

void TDataModule1::CheckConnection()
{
    if (m_session.InOperation())
        return;
    if (!m_offline) {
        if (StillConnected())
            return;
        m_offline = true;
        emit OfflineChanged(true);
    }
    QSqlDatabase db = m_session.Database();
    db.close();
    if (!db.open())
        return;
    ListenToOtherDesks();
    m_offline = false;
    // What the other desks stored meanwhile was announced to no one here.
    if (ReadShownRowsAgain({}))
        emit DataRefreshed();
    emit OfflineChanged(false);
}
