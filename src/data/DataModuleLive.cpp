// What other desks store reaches this one: on a server every desk listens
// for the others' announcements and reads what it shows again.
#include "data/DataModule.h"

#include "data/DatabaseAddress.h"

#include <QSqlDriver>

void TDataModule1::ListenToOtherDesks()
{
    QSqlDatabase db = m_session.Database();
    if (EngineOf(db) != TEngine::PostgreSQL)
        return;
    QSqlDriver *driver = db.driver();
    if (!driver->subscribeToNotification(QString::fromLatin1(ChangeChannel)))
        return;
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString &, QSqlDriver::NotificationSource source, const QVariant &) {
                if (source == QSqlDriver::OtherSource && !m_otherDesks.isActive())
                    m_otherDesks.start();
            });
}

void TDataModule1::ReadOtherDesksChanges()
{
    // A data set being edited keeps its edit (an open dialog's work); every
    // other one is read again and keeps its current row.
    m_session.Guard([this] {
        for (TDataSet *dataSet : TableDataSets()) {
            if (dataSet->State() == TDataSetState::Browse)
                dataSet->Refresh();
        }
    });
    emit PlannerReloadRequested();
    emit OtherDesksChangesRead();
}
