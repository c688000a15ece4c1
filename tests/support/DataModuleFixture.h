// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/DatabaseAddress.h"
#include "data/DataModule.h"
#include "dataadmin/DatabaseSchema.h"
#include "base/MachineStore.h"
#include "support/ScriptedUiServices.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"
#include "support/TestSql.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// A fresh database file in the test's folder (or, for the program's server
// run, a fresh database on the test server) with a data module opened on it,
// questions and errors answered and recorded by scripted UI services.
class TDataModuleFixture
{
public:
    // Short, so lock tests end quickly.
    static constexpr int BusyTimeoutMs = 300;

    explicit TDataModuleFixture(const TTestEnvironment &env) : m_env(env) {}

    // Opens the module on a new database and, as the planner does, its
    // Appointments data set.
    bool Start(const QString &name = QStringLiteral("salon"), bool openAppointments = true)
    {
        dm.reset();
        m_env.ClearMachineStore();
        ui = std::make_unique<TScriptedUiServices>();
        if (TestServer::OnServer()) {
            path = TestServer::FreshDatabase(name);
        } else {
            path = m_env.Folder() + QLatin1Char('/') + name + QStringLiteral(".db");
            QFile::remove(path);
        }
        QString error;
        if (!CreateDatabase(path, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        WriteRegistryValue(QStringLiteral("DBFILE"), path);
        dm = std::make_unique<TDataModule1>(nullptr, BusyTimeoutMs);
        return dm->Open() && (!openAppointments || dm->Appointments.Open());
    }

    void Stop()
    {
        dm.reset();
        ui.reset();
    }

    // Runs a statement on the module's own connection; fails the test on error.
    QSqlQuery Sql(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(dm->Session().Database());
        try {
            query = dm->Session().Exec(statement, values);
        } catch (const EDatabaseError &error) {
            qFatal("%s: %s", qPrintable(statement), qPrintable(error.Text()));
        }
        return query;
    }

    // Runs a statement on a connection of its own, as another desk would.
    void SqlAtAnotherDesk(const QString &statement, const QVariantList &values = {})
    {
        const QString name = QStringLiteral("another-desk");
        {
            QString error;
            if (!AddConnection(path, name, BusyTimeoutMs, false, &error))
                qFatal("%s", qPrintable(error));
            QSqlDatabase desk = QSqlDatabase::database(name);
            RunSql(desk, statement, values);
        }
        QSqlDatabase::removeDatabase(name);
    }

    QVariant SqlValue(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query = Sql(statement, values);
        return query.next() ? query.value(0) : QVariant();
    }

    int Count(const QString &table, const QString &condition = QStringLiteral("1 = 1"),
              const QVariantList &values = {})
    {
        return SqlValue(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, condition), values).toInt();
    }

    int AddPerson(int type, const QString &lastName, const QString &firstName = {}, const QString &prefix = {})
    {
        Sql(QStringLiteral("INSERT INTO person (persontype_id, lastname, firstname, prefix) VALUES (?, ?, ?, ?)"),
            {type, lastName, firstName.isNull() ? QVariant() : firstName, prefix.isNull() ? QVariant() : prefix});
        return SqlValue(QStringLiteral("SELECT max(id) FROM person")).toInt();
    }

    // A client or specialist as the card file adds one: of the salon's
    // resource, a specialist with a category when one is given.
    int AddClient(const QString &lastName, const QString &firstName)
    {
        return AddSalonPerson(2, lastName, firstName);
    }

    int AddSpecialist(const QString &lastName, const QString &firstName, int category = -1)
    {
        const int id = AddSalonPerson(1, lastName, firstName);
        if (category >= 0)
            Sql(QStringLiteral("INSERT INTO EmployeeInfo (employee_id, category) VALUES (?, ?)"), {id, category});
        return id;
    }

    int AddTreatment(const QString &name, double price = 25.5, int duration = 30)
    {
        Sql(QStringLiteral("INSERT INTO treatment (description_short, price, duration) VALUES (?, ?, ?)"),
            {name, price, duration});
        return SqlValue(QStringLiteral("SELECT max(id) FROM treatment")).toInt();
    }

    int AddAppointment(const QVariant &client, const QVariant &specialist = {}, const QVariant &treatment = {},
                       const QDateTime &start = QDateTime(QDate(2026, 3, 2), QTime(10, 0)), int duration = 30)
    {
        Sql(QStringLiteral("INSERT INTO appointment (date, client_id, employee_id, treatment_id, duration, ResourceId) "
                           "VALUES (?, ?, ?, ?, ?, 1)"),
            {start, client, specialist, treatment, duration});
        return SqlValue(QStringLiteral("SELECT max(id) FROM appointment")).toInt();
    }

    // A trigger named name that refuses every event ("INSERT", "UPDATE",
    // "DELETE") on table with message, written for the engine under test.
    void AddRefusal(const QString &name, const QString &event, const QString &table, const QString &message)
    {
        if (!TestServer::OnServer()) {
            Sql(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                    .arg(name, event, table, message));
            return;
        }
        Sql(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ "
                           "BEGIN RAISE EXCEPTION '%2'; END $$")
                .arg(name, message));
        Sql(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, event, table));
    }

    void DropRefusal(const QString &name, const QString &table)
    {
        Sql(TestServer::OnServer() ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table)
                                   : QStringLiteral("DROP TRIGGER %1").arg(name));
    }

    // The error boxes shown so far.
    QStringList Errors() const
    {
        QStringList errors;
        for (const auto &message : ui->messages) {
            if (message.icon == TUiServices::Icon::Error)
                errors.append(message.text);
        }
        return errors;
    }

    QString path;
    std::unique_ptr<TScriptedUiServices> ui;
    std::unique_ptr<TDataModule1> dm;

private:
    int AddSalonPerson(int type, const QString &lastName, const QString &firstName)
    {
        Sql(QStringLiteral("INSERT INTO person (persontype_id, lastname, firstname, ResourceID) VALUES (?, ?, ?, 1)"),
            {type, lastName, firstName});
        return SqlValue(QStringLiteral("SELECT max(id) FROM person")).toInt();
    }

    const TTestEnvironment &m_env;
};
