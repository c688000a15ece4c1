// SPDX-License-Identifier: GPL-3.0-or-later
// The connection, opening and the full refresh.
#include "data/DataModule.h"

#include "base/Catalogue.h"
#include "base/DatabaseAddress.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/StoredActions.h"

#include <QFileInfo>
#include <QSqlDatabase>

namespace {

// Holds the one database connection and the data sets that read through it. Open registers the
// connection, opens it and reads the tables; RefreshAll and SwitchPersons later read through the
// same OpenTableDataSet. The reading and the stored actions run inside the session's Guard, whose
// result tells the caller whether the work went through. The order in TableDataSets matters,
// because Persons takes its rows from Clients or Hairdressers. This pointer gives the rest of the
// program the current module.
TDataModule1 *instance = nullptr;

QString NewConnectionName()
{
    // Qt keeps connection names for the whole process, and adding a name again replaces the
    // earlier connection. Counting up gives a second module its own: veltrano-data-1, then
    // veltrano-data-2.
    static int created = 0;
    return QStringLiteral("veltrano-data-%1").arg(++created);
}

} // namespace

TDataModule1 *DataModule1()
{
    return instance;
}

TDataModule1::TDataModule1(QObject *parent, int busyTimeoutMs)
    : QObject(parent),
      m_session(NewConnectionName()),
      EmployeeInfo(m_session, QStringLiteral("EmployeeInfo")),
      ClientCards(m_session, QStringLiteral("ClientCards")),
      Hairdressers(m_session, QStringLiteral("Hairdressers")),
      Clients(m_session, QStringLiteral("Clients")),
      Tasks(m_session, QStringLiteral("Tasks")),
      Treatments(m_session, QStringLiteral("Treatments")),
      Resources(m_session, QStringLiteral("Resources")),
      Persons(m_session, QStringLiteral("Persons")),
      Appointments(m_session, QStringLiteral("Appointments")),
      ClientHistory(m_session, QStringLiteral("ClientHistory")),
      Settings(m_session, QStringLiteral("Settings")),
      ClientCardFiltered(m_session, QStringLiteral("ClientCardFiltered")),
      CountAppForTreatment(m_session, QStringLiteral("CountAppForTreatment")),
      CountAppForHairdresser(m_session, QStringLiteral("CountAppForHairdresser")),
      CountAppForClient(m_session, QStringLiteral("CountAppForClient")),
      SettingsFiltered(m_session, QStringLiteral("SettingsFiltered")),
      m_busyTimeoutMs(busyTimeoutMs)
{
    setObjectName(QStringLiteral("DataModule1"));
    // Each start of this timer gives one read, while the connection check below keeps repeating.
    m_otherDesks.setSingleShot(true);
    m_otherDesks.setInterval(OtherDesksDelayMs);
    connect(&m_otherDesks, &QTimer::timeout, this, &TDataModule1::ReadOtherDesksChanges);
    m_connectionCheck.setInterval(ConnectionCheckMs);
    connect(&m_connectionCheck, &QTimer::timeout, this, &TDataModule1::CheckConnection);
    DefineDataSets();
    DefineQueries();
    ConnectRules();
    instance = this;
}

TDataModule1::~TDataModule1()
{
    // With two modules alive the pointer belongs to the later one, so destroying the earlier must
    // leave it alone.
    if (instance == this)
        instance = nullptr;
    // The data sets let go of their results before the connection is removed; Qt warns about
    // queries still in use when removeDatabase runs.
    for (TDataSet *dataSet : TableDataSets())
        dataSet->Close();
    for (TDataSet *query : {&ClientCardFiltered, &CountAppForTreatment, &CountAppForHairdresser,
                            &CountAppForClient, &SettingsFiltered})
        query->Close();
    if (QSqlDatabase::contains(m_session.ConnectionName())) {
        m_session.Database().close();
        QSqlDatabase::removeDatabase(m_session.ConnectionName());
    }
}

QList<TDataSet *> TDataModule1::TableDataSets()
{
    // The order of a full refresh.
    return {&EmployeeInfo, &ClientCards, &Hairdressers, &Clients, &Tasks, &Treatments,
            &Resources, &Persons, &Appointments, &ClientHistory, &Settings};
}

bool TDataModule1::OpensOnDemand(const TDataSet *dataSet) const
{
    // Read through their users' filters (the chosen clients, the planner's
    // date window, its resource's tasks); opened whole they would read every
    // appointment of the salon's history, and the tasks twice.
    return dataSet == &ClientHistory || dataSet == &Appointments || dataSet == &Tasks;
}

// The row source of Persons must already be open when this runs for it. TableDataSets lists
// Hairdressers and Clients ahead of Persons for that reason; moving Persons up would break it.
void TDataModule1::OpenTableDataSet(TDataSet &dataSet)
{
    // The persons are the clients or the specialists, just read.
    if (&dataSet == &Persons)
        Persons.DoOpenFrom(Persons.RowSource() == Hairdressers.RowSource() ? Hairdressers : Clients);
    else
        dataSet.DoOpen();
}

// DBFILE is read afresh on each call, and an earlier registration under the same name is removed
// first, so Open can run again after a failure or a changed address.
bool TDataModule1::ConnectionBeforeConnect(QString *error)
{
    m_databaseFile = GetSetting(QStringLiteral("DBFILE"));
    if (QSqlDatabase::contains(m_session.ConnectionName())) {
        m_session.Database().close();
        QSqlDatabase::removeDatabase(m_session.ConnectionName());
    }
    return AddConnection(m_databaseFile, m_session.ConnectionName(), m_busyTimeoutMs, false, error);
}

bool TDataModule1::Connected() const
{
    // The name is looked up first, so the session is asked for its connection only once one is
    // registered.
    return QSqlDatabase::contains(m_session.ConnectionName()) && m_session.Database().isOpen();
}

bool TDataModule1::Open()
{
    QString error;
    if (!ConnectionBeforeConnect(&error)) {
        Ui().ShowError(GetText(Txt::DatabaseAddressCannotUsed).arg(DatabaseDisplayName(m_databaseFile), error));
        return false;
    }
    // SQLite would quietly create a missing file; an installation has one.
    if (!IsServerAddress(m_databaseFile) && !QFileInfo(m_databaseFile).isFile()) {
        Ui().ShowError(GetText(Txt::DatabaseFileCannotFound).arg(m_databaseFile));
        return false;
    }
    QSqlDatabase db = m_session.Database();
    if (!db.open()) {
        Ui().ShowError(EDatabaseError::From(db.lastError()).Text());
        return false;
    }
    const bool opened = m_session.Guard([this, &db] {
        // SQLite keeps foreign key enforcement per connection and leaves it off by default, so it
        // is switched on at every opening, before the first table is read.
        if (EngineOf(db) == TEngine::SQLite) {
            m_session.WaitForLocks(m_busyTimeoutMs);
            m_session.Exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        }
        for (TDataSet *dataSet : TableDataSets()) {
            if (!OpensOnDemand(dataSet))
                OpenTableDataSet(*dataSet);
        }
    });
    // The failure may have come halfway through the list, so data sets that did open are closed
    // before their connection is.
    if (!opened) {
        for (TDataSet *dataSet : TableDataSets())
            dataSet->Close();
        db.close();
        return false;
    }
    // Listening starts only once every table has been read, so an announcement never meets a
    // half-opened module.
    ListenToOtherDesks();
    return true;
}

bool TDataModule1::RefreshAll()
{
    // The choice is made before anything is closed, because closing a data set would lose the sign
    // that it was open. Tasks left closed stays closed; an open ClientHistory is read again.
    QList<TDataSet *> toReopen;
    for (TDataSet *dataSet : TableDataSets()) {
        if (!OpensOnDemand(dataSet) || dataSet->Active())
            toReopen.append(dataSet);
    }
    const bool refreshed = m_session.Guard([&] {
        for (TDataSet *dataSet : toReopen) {
            dataSet->Close();
            OpenTableDataSet(*dataSet);
        }
    });
    // Sent after the whole sequence succeeded, so listeners do not see a mixture of old and new
    // rows.
    if (refreshed)
        emit DataRefreshed();
    return refreshed;
}

bool TDataModule1::SwitchPersons(const QString &rowSource)
{
    // Being open is part of the test: a Persons that a failed refresh left closed is read again
    // even when the row source is the same.
    if (Persons.Active() && Persons.RowSource() == rowSource)
        return true;
    Persons.Close();
    Persons.SetRowSource(rowSource);
    return m_session.Guard([this] { OpenTableDataSet(Persons); });
}

// Throws when the action fails, so it has to run inside Guard. ClearEmp and ClearTreatment call it
// before Commit, which a failure therefore never reaches.
void TDataModule1::RunStoredAction(const QString &name, const QString &parameter, int id)
{
    QSqlDatabase db = m_session.Database();
    QString error;
    // The leading :: picks the free function; without it the name would mean this member. It gets
    // one named value, for example emp_id with 7.
    if (!::RunStoredAction(db, name, {{parameter, id}}, &error))
        throw EDatabaseError(error);
    m_session.AnnounceChange(QStringLiteral("appointment"), QStringLiteral("*"));
}

bool TDataModule1::ClearEmp(int specialistId)
{
    return m_session.Guard([&] {
        TTransaction transaction(m_session);
        RunStoredAction(QStringLiteral("ClearEmp"), QStringLiteral("emp_id"), specialistId);
        transaction.Commit();
    });
}

bool TDataModule1::ClearTreatment(int treatmentId)
{
    return m_session.Guard([&] {
        TTransaction transaction(m_session);
        RunStoredAction(QStringLiteral("ClearTreatment"), QStringLiteral("treatment_id"), treatmentId);
        transaction.Commit();
        // Asked for after the commit, so the planner reads the appointments as the action left
        // them.
        emit PlannerReloadRequested();
    });
}

// The query is closed before its parameter changes and again after reading, so each call counts
// afresh. count(*) yields a row even when nothing matches, which gives 0.
int TDataModule1::CountAppointments(TDataSet &query, const QVariant &id)
{
    query.Close();
    query.SetParams({id});
    query.DoOpen();
    const int count = query.Value(QStringLiteral("cnt")).toInt();
    query.Close();
    return count;
}
