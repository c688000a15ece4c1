// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalonFixture.h"

#include "dataadmin/DatabaseSchema.h"
#include "base/MachineStore.h"
#include "support/TestSql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// Builds a salon database file in the test environment's folder and opens two ways into it: bound
// statements over a named SQLite connection, and a data module on the same file. The constructor
// creates the file, writes its path to the registry value DBFILE and opens the connection; the
// insert and read helpers then look that connection up by name. A failure during setup ends the
// whole test program through qFatal instead of failing one test.
TSalonFixture::TSalonFixture()
    : m_path(m_env.Folder() + QStringLiteral("/salon.db")),
      m_connection(QStringLiteral("salon-fixture"))
{
    QString error;
    if (!CreateDatabase(m_path, &error))
        qFatal("CreateDatabase: %s", qPrintable(error));
    WriteRegistryValue(QStringLiteral("DBFILE"), m_path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    if (!db.open())
        qFatal("open: %s", qPrintable(db.lastError().text()));
}

TSalonFixture::~TSalonFixture()
{
    // The module goes first, while the file it works on still exists; m_env is the first member
    // and so is destroyed last.
    m_module.reset();
    QSqlDatabase::database(m_connection).close();
    // Qt wants no QSqlDatabase object left on a connection when it is removed; the temporary used
    // for close() is already gone here.
    QSqlDatabase::removeDatabase(m_connection);
}

int TSalonFixture::Insert(const QString &statement, const QVariantList &values)
{
    return RunSql(QSqlDatabase::database(m_connection), statement, values).lastInsertId().toInt();
}

int TSalonFixture::AddClient(const QString &lastname, const QString &firstname)
{
    return Insert(QStringLiteral("INSERT INTO person (persontype_id, lastname, firstname, ResourceID) "
                                 "VALUES (2, ?, ?, 1)"),
                  {lastname, firstname});
}

int TSalonFixture::AddSpecialist(const QString &lastname, const QString &firstname, int category)
{
    const int id = Insert(QStringLiteral("INSERT INTO person (persontype_id, lastname, firstname, ResourceID) "
                                         "VALUES (1, ?, ?, 1)"),
                          {lastname, firstname});
    // The default of -1 leaves the specialist without an EmployeeInfo row, while category 0 does
    // get one.
    if (category >= 0)
        Insert(QStringLiteral("INSERT INTO EmployeeInfo (employee_id, category) VALUES (?, ?)"),
               {id, category});
    return id;
}

int TSalonFixture::AddTreatment(const QString &name, double price, int duration)
{
    return Insert(QStringLiteral("INSERT INTO treatment (description_short, price, duration) VALUES (?, ?, ?)"),
                  {name, price, duration});
}

int TSalonFixture::AddAppointment(const QDateTime &start, int duration, int clientId,
                                  int specialistId, int treatmentId)
{
    // An id of 0 or less is stored as NULL, so a booking can stand without specialist or
    // treatment.
    const auto orNull = [](int id) { return id > 0 ? QVariant(id) : QVariant(); };
    return Insert(QStringLiteral("INSERT INTO appointment (date, client_id, employee_id, treatment_id, "
                                 "duration, ResourceId) VALUES (?, ?, ?, ?, ?, 1)"),
                  {start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")), clientId,
                   orNull(specialistId), orNull(treatmentId), duration});
}

void TSalonFixture::SetSetting(const QString &key, const QString &value)
{
    RunSql(QSqlDatabase::database(m_connection), QStringLiteral("INSERT OR REPLACE INTO Settings (Setting, Value) VALUES (?, ?)"),
        {key.toUpper(), value});
}

QVariant TSalonFixture::Value(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query = RunSql(QSqlDatabase::database(m_connection), statement, values);
    // A result without rows gives an invalid QVariant, which toInt() turns into 0.
    return query.next() ? query.value(0) : QVariant();
}

int TSalonFixture::Count(const QString &table) const
{
    // A placeholder cannot stand for a table name, so the name is joined into the statement.
    return Value(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

TDataModule1 &TSalonFixture::OpenModule()
{
    // A second call replaces the module, and references returned earlier then dangle.
    m_module = std::make_unique<TDataModule1>(nullptr, BusyTimeoutMs);
    if (!m_module->Open())
        qFatal("the data module did not open %s", qPrintable(m_path));
    return *m_module;
}

void TSalonFixture::RefreshModule()
{
    // Needs an earlier OpenModule, because m_module is null until then.
    if (!m_module->RefreshAll())
        qFatal("the data module did not refresh");
}
