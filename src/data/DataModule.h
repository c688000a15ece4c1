// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DataSet.h"
#include "data/DbSession.h"

#include <QObject>
#include <QSet>
#include <QSqlDriver>
#include <QString>
#include <QTimer>

// The data module: the one connection, every data set and query of the
// program, the settings access by key and the record rules that run when
// rows are calculated, posted or deleted. No widget code: it talks to the
// user only through Ui() (errors, delete questions) and to windows only
// through its signals.
class TDataModule1 : public QObject
{
    Q_OBJECT

    // First, so it exists before the data sets that share it.
    TDbSession m_session;

public:
    static constexpr int DefaultBusyTimeoutMs = 5000;
    // How long after another desk's first announcement this desk reads again.
    static constexpr int OtherDesksDelayMs = 200;
    // How often a desk on a server makes sure its connection still stands
    // (and, while it is lost, tries to open it again).
    static constexpr int ConnectionCheckMs = 1000;

    // The database file is DBFILE (GetSetting) when Open runs. busyTimeoutMs
    // is how long a statement waits for a lock held by another program.
    explicit TDataModule1(QObject *parent = nullptr, int busyTimeoutMs = DefaultBusyTimeoutMs);
    ~TDataModule1() override;

    // Connects (shared, busy timeout, foreign keys on) and opens every table
    // data set but Tasks, Appointments and ClientHistory, which their users
    // open with their filters. Each is read once. On failure the user has been shown the database's text and
    // the result is false.
    bool Open();
    bool Connected() const;
    // The connection to the server was lost and is not open again yet.
    bool Offline() const { return m_offline; }
    // The file the connection was opened on.
    const QString &DatabaseFile() const { return m_databaseFile; }
    TDbSession &Session() { return m_session; }

    // Closes and opens again, in this order: EmployeeInfo, ClientCards,
    // Hairdressers, Clients, Tasks (only if open), Treatments, Resources,
    // Persons, Appointments and ClientHistory (each only if open), Settings; then
    // DataRefreshed. An error stops the sequence, leaving the failing data
    // set closed and the later ones as they were.
    bool RefreshAll();
    // Makes Persons hold the clients or the specialists (row source "Clients"
    // or "Hairdressers"). It takes the rows that data set holds: every change
    // of a person, here or announced by another desk, and every refresh read
    // them again, so they are current. False when reading failed (the user
    // has been told).
    bool SwitchPersons(const QString &rowSource);

    // --- Settings by key (any case) ---
    enum class TSettingStorage { Database, Registry };
    QString GetSetting(const QString &key) const;
    // False when the database refused the value (the user has been told).
    bool SetSetting(const QString &key, const QString &value);
    static QString SettingDefault(const QString &key);
    static TSettingStorage SettingStorage(const QString &key);

    // --- Client cards and specialist colours ---
    // Never fails: an error gives 0.
    int GetCardPoints(int clientId);
    bool SetCardPoints(int clientId, int points);
    bool AddCardPoints(int clientId, int n);
    bool SubtractCardPoints(int clientId, int n);
    bool SetEmployeeCategory(int specialistId, int category);

    // --- Stored actions, each as one change ---
    bool ClearEmp(int specialistId);
    bool ClearTreatment(int treatmentId);

    // --- Data sets (public so screens and the planner's data store use them by name) ---
    TDataSet EmployeeInfo;
    TDataSet ClientCards;
    TDataSet Hairdressers;
    TDataSet Clients;
    TDataSet Tasks;
    TDataSet Treatments;
    TDataSet Resources;
    TDataSet Persons;       // row source "Clients" or "Hairdressers" (SetRowSource)
    TDataSet Appointments;  // narrowed by the planner with SetFilter
    TDataSet ClientHistory; // read-only; narrowed by SetFilter on client_id
    TDataSet Settings;
    // Queries, one positional parameter each (SetParams), opened on demand.
    TDataSet ClientCardFiltered;
    TDataSet CountAppForTreatment;
    TDataSet CountAppForHairdresser;
    TDataSet CountAppForClient;
    TDataSet SettingsFiltered;

    // --- Record rules (hooks) ---
    // The value of one derived column of a row.
    static QVariant ClientsCalcFields(const TCalcRecord &record, const QString &field);
    static QVariant AppointmentsCalcFields(const TCalcRecord &record, const QString &field);
    static QVariant PersonsCalcFields(const TCalcRecord &record, const QString &field);
    void AppointmentsBeforePost(TDataSet &dataSet);
    void RefuseWhatIsGone(const QVariantList &named) const;
    void AppointmentsAfterPost(TDataSet &dataSet);
    void AppointmentsBeforeDelete(TDataSet &dataSet);
    void AppointmentsAfterDelete(TDataSet &dataSet);
    void TreatmentsAfterInsert(TDataSet &dataSet);
    void TreatmentsAfterPost(TDataSet &dataSet);
    void TreatmentsBeforeDelete(TDataSet &dataSet);
    void PersonsBeforePost(TDataSet &dataSet);
    void PersonsAfterPost(TDataSet &dataSet);
    void PersonsBeforeDelete(TDataSet &dataSet);
    void PersonsAfterDelete(TDataSet &dataSet);

signals:
    // The planner's appointments must be loaded again and the day planner
    // repainted (a specialist's colour changed, a treatment's or a
    // person's deletion touched appointments).
    void PlannerReloadRequested();
    // A full refresh read every data set again.
    void DataRefreshed();
    // Changes stored at other desks (on a server) have been read again.
    void OtherDesksChangesRead();
    // The connection to the server was lost (true) or is open again and
    // everything shown has been read again (false).
    void OfflineChanged(bool offline);

private:
    void DefineDataSets();
    void DefineQueries();
    void ConnectRules();
    bool ConnectionBeforeConnect(QString *error);
    QList<TDataSet *> TableDataSets();
    bool OpensOnDemand(const TDataSet *dataSet) const;
    void OpenTableDataSet(TDataSet &dataSet);
    bool AutoBonusOn() const;
    int CountAppointments(TDataSet &query, const QVariant &id);
    int ReadCardPoints(int clientId);
    void WriteCardPoints(int clientId, int points);
    void ChangePointsAlongside(int clientId, int n);
    void RunStoredAction(const QString &name, const QString &parameter, int id);
    void ListenToOtherDesks();
    void OtherDeskAnnounced(const QString &channel, QSqlDriver::NotificationSource source, const QVariant &payload);
    void ReadOtherDesksChanges();
    // changed: the tables whose rows changed; empty when not known.
    bool ReadShownRowsAgain(const QSet<QString> &changed);
    // Asks the planner to load again when its blocks show one of changed.
    void ReloadPlannerIfItShows(const QSet<QString> &changed);
    void CheckConnection();
    bool StillConnected();

    int m_busyTimeoutMs;
    // Gathers a burst of other desks' announcements into one read.
    QTimer m_otherDesks;
    // The tables the gathered announcements named; empty when one of them
    // named none.
    QSet<QString> m_announcedTables;
    bool m_announcedUnknown = false;
    QTimer m_connectionCheck;
    bool m_offline = false;
    QString m_databaseFile;
    // Hook memory between the before and after hooks of Appointments.
    // The client losing and the one gaining an automatic point; 0 for none.
    int m_pointFrom = 0;
    int m_pointTo = 0;
    int m_deletedClient = 0;
};

// The program's data module (the last one created and not yet destroyed).
TDataModule1 *DataModule1();
