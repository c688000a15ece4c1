// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/DatabaseSchema.h"

#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseUpgrade.h"
#include "dataadmin/SchemaProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <optional>

namespace
{
// Creates, checks and clears salon databases, as a SQLite file or on a PostgreSQL server. Creation
// splits a schema script into single statements and runs them together with the upgrade steps in
// one transaction. The checks run in a fixed order and stop at the first refusal: the application
// mark comes first, and CheckDatabase tests integrity before the version and the objects, while
// CheckDatabaseStructure leaves integrity out. Both play back an interrupted change in a SQLite
// file before they open it read-only.
const QString SqliteNotADatabase = QStringLiteral("26");

// Every table and view a Veltrano database must hold; a server keeps the
// stored actions as functions instead of a table.
QStringList RequiredObjects(TEngine engine)
{
    // CheckVersionAndObjects compares these in lower case, so the spelling here only shows in the
    // list of missing names.
    QStringList objects = {
        QStringLiteral("Resources"), QStringLiteral("treatment"), QStringLiteral("person"),
        QStringLiteral("appointment"), QStringLiteral("EmployeeInfo"), QStringLiteral("clientcard"),
        QStringLiteral("Settings"), QStringLiteral("Tasks"),
        QStringLiteral("Clients"), QStringLiteral("Hairdressers"),
    };
    if (engine == TEngine::SQLite)
        objects << QStringLiteral("StoredAction");
    return objects;
}

// Lets a caller that does not want the text pass a null error.
void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool ReadSchemaScript(TEngine engine, QString *script, QString *error)
{
    QFile file(SchemaResource(engine));
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, QStringLiteral("The database schema %1 cannot be read.").arg(file.fileName()));
        return false;
    }
    *script = QString::fromUtf8(file.readAll());
    return true;
}

// Looks at the first line of a statement only, so a script must have CREATE and TRIGGER on the
// same line. SplitSqlScript needs the answer because the semicolons inside a trigger do not end
// it.
bool IsTriggerStart(const QString &statement)
{
    const QStringList words = statement.simplified().split(QLatin1Char(' '));
    if (words.size() < 2 || words[0].compare(QLatin1String("CREATE"), Qt::CaseInsensitive) != 0)
        return false;
    // The place where TRIGGER must stand: word 2 in "CREATE TEMP TRIGGER t", word 1 in "CREATE
    // TRIGGER t". A bare "CREATE TEMP" has no word 2, which the size test below catches.
    const int at = (words[1].compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0
                    || words[1].compare(QLatin1String("TEMPORARY"), Qt::CaseInsensitive) == 0)
                       ? 2
                       : 1;
    return at < words.size() && words[at].compare(QLatin1String("TRIGGER"), Qt::CaseInsensitive) == 0;
}

TDatabaseCheck Result(TDatabaseCheck::TStatus status, const QString &message, int version = 0)
{
    TDatabaseCheck check;
    check.Status = status;
    check.Message = message;
    check.Version = version;
    return check;
}

TDatabaseCheck FromQueryError(const QString &path, const QSqlError &error)
{
    // SQLite does not read a file's header on opening, so a file of another kind gets through
    // TDatabaseFile and is first found out by a query, with this code. Other read errors count as
    // damage.
    if (error.nativeErrorCode() == SqliteNotADatabase && !IsServerAddress(path))
        return Result(TDatabaseCheck::TStatus::NotADatabase,
                      QStringLiteral("%1 is not a database file.").arg(path));
    TDatabaseCheck check = Result(TDatabaseCheck::TStatus::Damaged,
                                  QStringLiteral("%1 cannot be read: %2").arg(DatabaseDisplayName(path), error.databaseText()));
    check.Detail = error.databaseText();
    return check;
}

// A database that could not be opened: on a server, why not.
TDatabaseCheck FromOpenError(const QString &path, const QString &error)
{
    using TStatus = TDatabaseCheck::TStatus;
    const QString name = DatabaseDisplayName(path);
    TDatabaseCheck check;
    if (!IsServerAddress(path)) {
        check = Result(TStatus::NotADatabase, QStringLiteral("%1 cannot be opened: %2").arg(name, error));
    } else {
        // The server's text is all there is to go by here; its class decides the status, and with
        // it whether the login, the database name or the connection is named as the cause.
        switch (ClassifyConnectFailure(error)) {
        case TConnectFailure::LoginRefused:
            check = Result(TStatus::LoginRefused, QStringLiteral("%1: the server refused the login: %2").arg(name, error));
            break;
        case TConnectFailure::NoDatabase:
            check = Result(TStatus::NotADatabase, QStringLiteral("%1: no such database: %2").arg(name, error));
            break;
        case TConnectFailure::Unreachable:
            check = Result(TStatus::Unreachable, QStringLiteral("%1: the server cannot be reached: %2").arg(name, error));
            break;
        }
    }
    // Message wraps the text in a sentence with the database's name; Detail keeps it bare.
    check.Detail = error.trimmed();
    return check;
}

// The application mark: a Veltrano database, or a refusal.
std::optional<TDatabaseCheck> RefuseForeign(QSqlDatabase &db, const QString &path)
{
    // An empty result means the check may go on. This has to come before the version is judged,
    // since the version number of another program's file says nothing about this structure.
    int applicationId = 0;
    int version = 0;
    QSqlError error;
    if (!ReadSchemaMarks(db, &applicationId, &version, &error))
        return FromQueryError(path, error);
    if (applicationId != DatabaseApplicationId) {
        TDatabaseCheck check = Result(TDatabaseCheck::TStatus::NotADatabase,
                                      QStringLiteral("%1 is not a Veltrano database.").arg(DatabaseDisplayName(path)));
        // SQLite reports 0 for a file that was never given an application id, so 0 is told apart
        // from a foreign mark.
        check.Detail = applicationId == 0 ? QStringLiteral("no Veltrano structure marks")
                                          : QStringLiteral("marked for another program");
        return check;
    }
    return std::nullopt;
}


// The schema version, then every table and view in place.
TDatabaseCheck CheckVersionAndObjects(QSqlDatabase &db, const QString &path)
{
    using TStatus = TDatabaseCheck::TStatus;
    int applicationId = 0;
    int version = 0;
    QSqlError error;
    if (!ReadSchemaMarks(db, &applicationId, &version, &error))
        return FromQueryError(path, error);
    // The version is settled before the objects are looked up, because RequiredObjects describes
    // the current version only; an older database could lack some of them without being damaged.
    if (version < DatabaseSchemaVersion)
        return Result(TStatus::OlderVersion,
                      QStringLiteral("%1 has schema version %2; this program needs version %3 "
                                     "(veltrano-db upgrade brings it up to date).")
                          .arg(path).arg(version).arg(DatabaseSchemaVersion),
                      version);
    if (version > DatabaseSchemaVersion)
        return Result(TStatus::NewerVersion,
                      QStringLiteral("%1 has schema version %2, written by a newer program (this one knows version %3).")
                          .arg(path).arg(version).arg(DatabaseSchemaVersion),
                      version);

    QStringList present;
    if (!ReadObjectNames(db, &present, &error))
        return FromQueryError(path, error);
    TDatabaseCheck check = Result(TStatus::Ok, QString(), version);
    // Goes through the whole list instead of stopping at the first gap, so the message names
    // everything that is missing.
    for (const QString &name : RequiredObjects(EngineOf(db)))
        if (!present.contains(name.toLower()))
            check.Missing << name;
    if (!check.Missing.isEmpty()) {
        check.Status = TStatus::Damaged;
        check.Message = QStringLiteral("%1 lacks: %2").arg(path, check.Missing.join(QStringLiteral(", ")));
    }
    return check;
}

// A program killed in the middle of a change leaves a journal that the next
// connection plays back. A read-only connection cannot, and fails with
// "attempt to write a readonly database", so the file is opened for writing
// once to put it back to its last stored state.
void PlayBackInterruptedChange(const QString &path)
{
    // A server address is no file and ends here, as does a database without a journal, so an
    // ordinary check does not open the file for writing.
    if (!QFileInfo(path).isFile() || !QFileInfo::exists(path + QStringLiteral("-journal")))
        return;
    TDatabaseFile file(path);
    if (file.IsOpen()) {
        // Opening alone does not touch the journal; the first read makes SQLite roll the change
        // back. The outcome is not looked at, because the read-only connection opened next meets
        // the same trouble and reports it.
        QSqlQuery query(file.Db());
        query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
}

// Gives -1 when the query fails, which no real count can be, so a failed count is not taken for an
// empty table.
int CountRows(QSqlDatabase &db, const QString &statement)
{
    QVariant value;
    QSqlError error;
    return ReadValue(db, statement, &value, &error) ? value.toInt() : -1;
}
// Runs work in one transaction on db, committed when it returns true.
bool ExecuteInTransaction(QSqlDatabase &db, const std::function<bool()> &work, QString *error)
{
    if (!db.transaction()) {
        SetError(error, db.lastError().text());
        return false;
    }
    // work sets the error text itself before it returns false; only failures of the transaction as
    // such are described here.
    if (!work()) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        SetError(error, db.lastError().text());
        // A commit that fails, for instance on a locked SQLite file, can leave the transaction
        // open, so it is ended here.
        db.rollback();
        return false;
    }
    return true;
}
} // namespace

// Cuts a script into statements that can be run one at a time. It works by whole lines: a
// statement ends where a line ends in a semicolon, so two statements on one line stay together,
// and a comment behind the semicolon hides the end.
QStringList SplitSqlScript(const QString &script)
{
    QStringList statements;
    QString current;
    // inTrigger is set from the first line of a statement, inBlock from the BEGIN line of a
    // trigger, and inBody between two $$ marks, where PostgreSQL keeps a function's text.
    bool inTrigger = false;
    bool inBlock = false;
    bool inBody = false;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Blank lines and comments are dropped between statements only; inside one they stay,
        // since they may belong to a function's text.
        if (current.isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--"))))
            continue;
        if (current.isEmpty()) {
            inTrigger = IsTriggerStart(trimmed);
            inBlock = false;
        }
        current += line + QLatin1Char('\n');
        // An odd number of marks opens or closes a body; a line with both marks changes nothing.
        // The closing line is counted before the end is judged, so "$$ LANGUAGE plpgsql;" ends its
        // statement.
        if (line.count(QLatin1String("$$")) % 2 == 1)
            inBody = !inBody;
        if (inTrigger && trimmed.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0)
            inBlock = true;
        // In a trigger of the lines "CREATE TRIGGER t ...", "BEGIN", "DELETE ...;" and "END;" the
        // DELETE line does not end it, because inBlock waits for END; alone on its line. Inside a
        // $$ body no line ends anything.
        const bool ends = inBody    ? false
                          : inBlock ? trimmed.compare(QLatin1String("END;"), Qt::CaseInsensitive) == 0
                                    : trimmed.endsWith(QLatin1Char(';'));
        if (ends) {
            statements << current.trimmed();
            current.clear();
        }
    }
    // The last statement may come without a semicolon.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

// Starts no transaction of its own, so that CreateStructure can run the script and the upgrade
// steps in a single one. It stops at the first failing statement; undoing the earlier ones is up
// to the caller.
bool ExecuteSqlStatements(QSqlDatabase &db, const QString &script, QString *error)
{
    for (const QString &statement : SplitSqlScript(script)) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            SetError(error, QStringLiteral("%1\nin: %2").arg(query.lastError().text(), statement.left(80)));
            return false;
        }
    }
    return true;
}

// For use with no transaction open on db, as SQLite does not start one inside another.
bool ExecuteSqlScript(QSqlDatabase &db, const QString &script, QString *error)
{
    return ExecuteInTransaction(db, [&] { return ExecuteSqlStatements(db, script, error); }, error);
}


namespace
{
// The first structure version, then every step after it, all or nothing.
bool CreateStructure(QSqlDatabase &db, const QString &script, QString *error)
{
    // A new database goes through the same upgrade steps as an old one, starting from version 1,
    // so a change of structure belongs in a step and not in the script as well.
    return ExecuteInTransaction(
        db, [&] { return ExecuteSqlStatements(db, script, error) && RunUpgradeSteps(db, 1, error); }, error);
}

bool CreateOnServer(const QString &address, QString *error)
{
    QString script;
    if (!ReadSchemaScript(TEngine::PostgreSQL, &script, error))
        return false;
    TDatabaseFile server(address);
    const QString name = DatabaseDisplayName(address);
    if (!server.IsOpen()) {
        SetError(error, QStringLiteral("%1 cannot be opened: %2").arg(name, server.Error()));
        return false;
    }
    QStringList present;
    QSqlError failure;
    if (!ReadObjectNames(server.Db(), &present, &failure)) {
        SetError(error, QStringLiteral("%1 cannot be read: %2").arg(name, failure.text()));
        return false;
    }
    // Besides guarding tables that are already there, this lets CopySalon drop the salon's tables
    // after a failed copy: whatever stands in the database then was made by this call.
    if (!present.isEmpty()) {
        SetError(error, QStringLiteral("%1 already holds tables; choose an empty database.").arg(name));
        return false;
    }
    // Nothing needs removing on failure, since PostgreSQL rolls back created tables and functions
    // with the transaction.
    return CreateStructure(server.Db(), script, error);
}
} // namespace

bool DropSalonTables(const QString &address, QString *error)
{
    TDatabaseFile server(address);
    if (!server.IsOpen()) {
        SetError(error, QStringLiteral("%1 cannot be opened: %2").arg(DatabaseDisplayName(address), server.Error()));
        return false;
    }
    // The order matters: PostgreSQL refuses to drop a table that a view still reads, or a function
    // that a trigger still uses, and triggers go with their tables. IF EXISTS lets it run on an
    // incomplete set. A table added to the structure must be named here too, or the next
    // CreateOnServer finds it and refuses the database.
    return ExecuteSqlScript(server.Db(),
                            QStringLiteral("DROP VIEW IF EXISTS clients, hairdressers;\n"
                                           "DROP TABLE IF EXISTS veltrano_schema, resources, treatment, person, "
                                           "appointment, employeeinfo, clientcard, settings, tasks;\n"
                                           "DROP FUNCTION IF EXISTS person_deleted, treatment_deleted, clearemp, "
                                           "cleartreatment, guard_treatment, guard_appointment, guard_appointment_references, "
                                           "guard_person_references, guard_treatment_references;\n"),
                            error);
}

// Leaves nothing new behind on failure. The tests up to the reading of the script come before the
// file is made, so those returns have nothing to clean up.
bool CreateDatabase(const QString &path, QString *error)
{
    if (IsServerAddress(path))
        return CreateOnServer(path, error);
    const QFileInfo info(path);
    if (info.exists()) {
        SetError(error, QStringLiteral("The file %1 already exists.").arg(path));
        return false;
    }
    if (!info.absoluteDir().exists()) {
        SetError(error, QStringLiteral("The folder %1 does not exist.").arg(info.absolutePath()));
        return false;
    }
    QString script;
    if (!ReadSchemaScript(TEngine::SQLite, &script, error))
        return false;
    // Salon data is the owner's alone; SQLite gives its journals the same rights.
    {
        // NewOnly makes the opening fail if the file has appeared since the test above, so it is
        // not overwritten. SQLite takes the empty file for a new database and keeps its
        // permissions.
        QFile empty(path);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            SetError(error, QStringLiteral("%1 cannot be created: %2").arg(path, empty.errorString()));
            return false;
        }
    }
    // The connection lives in the block below only, so it is closed before the file is removed;
    // Windows does not delete an open file.
    bool created = false;
    {
        TDatabaseFile file(path);
        if (!file.IsOpen())
            SetError(error, QStringLiteral("%1 cannot be created: %2").arg(path, file.Error()));
        else
            created = CreateStructure(file.Db(), script, error);
    }
    // Removing is right only because this call made the file; an existing one was turned away
    // above.
    if (!created)
        QFile::remove(path);
    return created;
}

namespace {

// Gives a missing file a status of its own, where a failed opening would be reported as
// NotADatabase. Whether a server's database exists shows only on connecting.
std::optional<TDatabaseCheck> RefuseMissingFile(const QString &path)
{
    using TStatus = TDatabaseCheck::TStatus;
    if (IsServerAddress(path))
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists())
        return Result(TStatus::Missing, QStringLiteral("The database file %1 does not exist.").arg(path));
    if (!info.isFile())
        return Result(TStatus::NotADatabase, QStringLiteral("%1 is not a file.").arg(path));
    return std::nullopt;
}

} // namespace

TDatabaseCheck CheckDatabase(const QString &path)
{
    using TStatus = TDatabaseCheck::TStatus;
    if (const auto refusal = RefuseMissingFile(path))
        return *refusal;

    // Has to come before the read-only connection, which cannot roll back the change itself.
    PlayBackInterruptedChange(path);
    TDatabaseFile file(path, TDatabaseFile::TMode::ReadOnly);
    if (!file.IsOpen())
        return FromOpenError(path, file.Error());
    QSqlDatabase &db = file.Db();
    if (const auto refusal = RefuseForeign(db, path))
        return *refusal;

    QStringList problems;
    QSqlError error;
    // Comes before the version test, so an old database that is also damaged is reported as
    // damaged and not as one that merely needs an upgrade.
    if (!ReadIntegrityProblems(db, &problems, &error))
        return FromQueryError(path, error);
    if (!problems.isEmpty())
        return Result(TStatus::Damaged,
                      QStringLiteral("%1 is damaged:\n%2").arg(path, problems.join(QLatin1Char('\n'))));

    const TDatabaseCheck structure = CheckVersionAndObjects(db, path);
    if (!structure.IsOk())
        return structure;
    const int version = structure.Version;

    // Counted only now, when the structure check has found these tables and views in place. A
    // count that fails shows as -1 and does not end the check.
    QString message = QStringLiteral("%1: Veltrano database, schema version %2, intact.\n"
                                     "%3 specialists, %4 clients, %5 treatments, %6 appointments, %7 tasks.")
                          .arg(DatabaseDisplayName(path))
                          .arg(version)
                          .arg(CountRows(db, QStringLiteral("SELECT count(*) FROM Hairdressers")))
                          .arg(CountRows(db, QStringLiteral("SELECT count(*) FROM Clients")))
                          .arg(CountRows(db, QStringLiteral("SELECT count(*) FROM treatment")))
                          .arg(CountRows(db, QStringLiteral("SELECT count(*) FROM appointment")))
                          .arg(CountRows(db, QStringLiteral("SELECT count(*) FROM Tasks")));
    // This and the next warning only add to the message; the status stays Ok, so CopySalon still
    // accepts such a database as its source.
    if (CountRows(db, QStringLiteral("SELECT count(*) FROM Resources WHERE ResourceID = 1")) != 1)
        message += QStringLiteral("\nWarning: resource 1 is missing, so the planner will show nothing.");
    QList<TUnlinkedAppointment> unlinked;
    if (!ReadUnlinkedAppointments(db, &unlinked, &error))
        return FromQueryError(path, error);
    if (!unlinked.isEmpty())
        message += QStringLiteral("\nWarning: kept as stored before the database refused them:\n") + DescribeUnlinked(unlinked);
    return Result(TStatus::Ok, message, version);
}

// Does not ask whether the file exists: CheckDatabaseForReading does that first, and CheckBackup
// has a test of its own. Damaged pages can go unnoticed here, so RestoreDatabase adds quick_check
// through CheckCopy.
TDatabaseCheck CheckDatabaseStructure(const QString &path)
{
    PlayBackInterruptedChange(path);
    TDatabaseFile file(path, TDatabaseFile::TMode::ReadOnly);
    if (!file.IsOpen())
        return FromOpenError(path, file.Error());
    if (const auto refusal = RefuseForeign(file.Db(), path))
        return *refusal;
    return CheckVersionAndObjects(file.Db(), path);
}

// The file test and the structure check without the integrity test and the counts of
// CheckDatabase, which take longer the larger the salon is.
TDatabaseCheck CheckDatabaseForReading(const QString &path)
{
    if (const auto refusal = RefuseMissingFile(path))
        return *refusal;
    return CheckDatabaseStructure(path);
}
