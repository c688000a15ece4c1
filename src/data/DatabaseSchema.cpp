/*
 * Creates SQLite salon databases from the schema resource and judges whether an existing file is
 * one this program can use. Creation splits the script into statements, runs them in one
 * transaction and then adds the guards. Both checks first let an interrupted change be played
 * back, then read through a read-only connection and go from the application mark to the version
 * and the required tables and views. CheckDatabase also runs the full integrity check and counts
 * rows, while CheckDatabaseStructure leaves that out.
 */
#include "data/DatabaseSchema.h"

#include "data/DatabaseFile.h"
#include "data/DatabaseGuards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace
{
const QString SchemaResource = QStringLiteral(":/db/sqlite/schema.sql");
// Kept as text because Qt hands over the engine's error codes as strings.
const QString SqliteNotADatabase = QStringLiteral("26");

// Every table and view a Veltrano database must hold.
const QStringList RequiredObjects = {
    QStringLiteral("Resources"), QStringLiteral("treatment"), QStringLiteral("person"),
    QStringLiteral("appointment"), QStringLiteral("EmployeeInfo"), QStringLiteral("clientcard"),
    QStringLiteral("Settings"), QStringLiteral("Tasks"), QStringLiteral("StoredAction"),
    QStringLiteral("Clients"), QStringLiteral("Hairdressers"),
};

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool ReadSchemaScript(QString *script, QString *error)
{
    QFile file(SchemaResource);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, QStringLiteral("The database schema %1 cannot be read.").arg(SchemaResource));
        return false;
    }
    *script = QString::fromUtf8(file.readAll());
    return true;
}

// Judges by the first line of a statement, so CREATE and TRIGGER must stand on the same line in a
// script. In CREATE TRIGGER the word is looked for at index 1, in CREATE TEMP TRIGGER at index 2.
bool IsTriggerStart(const QString &statement)
{
    const QStringList words = statement.simplified().split(QLatin1Char(' '));
    if (words.size() < 2 || words[0].compare(QLatin1String("CREATE"), Qt::CaseInsensitive) != 0)
        return false;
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
    // SQLite opens a file without reading it, so a text or picture file is noticed only by the
    // first query and is told apart from damage here.
    if (error.nativeErrorCode() == SqliteNotADatabase)
        return Result(TDatabaseCheck::TStatus::NotADatabase,
                      QStringLiteral("%1 is not a database file.").arg(path));
    return Result(TDatabaseCheck::TStatus::Damaged,
                  QStringLiteral("%1 cannot be read: %2").arg(path, error.databaseText()));
}

// Runs a single-value query; false with the error when it fails.
bool ReadValue(QSqlDatabase &db, const QString &statement, QVariant *value, QSqlError *error)
{
    QSqlQuery query(db);
    // A query that runs but gives no row counts as a failure too.
    if (!query.exec(statement) || !query.next()) {
        *error = query.lastError();
        return false;
    }
    *value = query.value(0);
    return true;
}

// The schema version, then every table and view in place.
TDatabaseCheck CheckVersionAndObjects(QSqlDatabase &db, const QString &path)
{
    using TStatus = TDatabaseCheck::TStatus;
    QVariant value;
    QSqlError error;
    if (!ReadValue(db, QStringLiteral("PRAGMA user_version"), &value, &error))
        return FromQueryError(path, error);
    // Compared before the objects are looked at: another version may have other tables, and a file
    // that is merely older should not be reported as damaged.
    const int version = value.toInt();
    if (version < DatabaseSchemaVersion)
        return Result(TStatus::OlderVersion,
                      QStringLiteral("%1 has schema version %2; this program needs version %3.")
                          .arg(path).arg(version).arg(DatabaseSchemaVersion),
                      version);
    if (version > DatabaseSchemaVersion)
        return Result(TStatus::NewerVersion,
                      QStringLiteral("%1 has schema version %2, written by a newer program (this one knows version %3).")
                          .arg(path).arg(version).arg(DatabaseSchemaVersion),
                      version);

    QSqlQuery objects(db);
    QStringList present;
    if (!objects.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")))
        return FromQueryError(path, objects.lastError());
    while (objects.next())
        present << objects.value(0).toString();
    TDatabaseCheck check = Result(TStatus::Ok, QString(), version);
    // The comparison is case-sensitive, so the names in RequiredObjects must be spelled as in the
    // schema.
    for (const QString &name : RequiredObjects)
        if (!present.contains(name))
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
    // Without a journal the file is not opened for writing at all, so an ordinary check does not
    // touch it.
    if (!QFileInfo(path).isFile() || !QFileInfo::exists(path + QStringLiteral("-journal")))
        return;
    TDatabaseFile file(path);
    if (file.IsOpen()) {
        // Opening alone does not play the journal back; SQLite does that at the first read, which
        // is all this query is for. Its result does not matter, as the caller's own queries report
        // what is still wrong.
        QSqlQuery query(file.Db());
        query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
}

int CountRows(QSqlDatabase &db, const QString &statement)
{
    QVariant value;
    QSqlError error;
    // A failed count becomes -1, which shows up in CheckDatabase's message instead of ending the
    // check.
    return ReadValue(db, statement, &value, &error) ? value.toInt() : -1;
}
} // namespace

// Works by lines, not by SQL grammar: a statement ends at a line that ends with a semicolon, and a
// trigger at a line holding just END;. A comment after the semicolon would hide that end, and two
// statements on one line stay together. EnsureDatabaseGuards compares the number of parts with the
// number of triggers present, so its script must give one part per trigger.
QStringList SplitSqlScript(const QString &script)
{
    QStringList statements;
    QString current;
    bool inTrigger = false;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Blank lines and comments are dropped only between statements; inside one they are kept
        // as part of its text.
        if (current.isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--"))))
            continue;
        // Decided once, on the first line, and kept to the end of the statement: the semicolons
        // inside a trigger's body must not cut it apart.
        if (current.isEmpty())
            inTrigger = IsTriggerStart(trimmed);
        current += line + QLatin1Char('\n');
        const bool ends = inTrigger ? trimmed.compare(QLatin1String("END;"), Qt::CaseInsensitive) == 0
                                    : trimmed.endsWith(QLatin1Char(';'));
        if (ends) {
            statements << current.trimmed();
            current.clear();
        }
    }
    // The last statement may lack its semicolon and is still returned.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

// All or nothing: the first failing statement undoes those before it. The script must not begin or
// commit a transaction itself, since SQLite does not nest them.
bool ExecuteSqlScript(QSqlDatabase &db, const QString &script, QString *error)
{
    if (!db.transaction()) {
        SetError(error, db.lastError().text());
        return false;
    }
    for (const QString &statement : SplitSqlScript(script)) {
        // Qt's SQLite driver runs a single statement per call, which is why the script is split
        // first.
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            SetError(error, QStringLiteral("%1\nin: %2").arg(query.lastError().text(), statement.left(80)));
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        SetError(error, db.lastError().text());
        // A failed commit can leave the transaction open, for instance while another program holds
        // a lock, so it is ended here.
        db.rollback();
        return false;
    }
    return true;
}

bool CreateDatabase(const QString &path, QString *error)
{
    const QFileInfo info(path);
    // Refusing an existing file is also what makes the removal below harmless to the user's data:
    // only a file made here can be deleted.
    if (info.exists()) {
        SetError(error, QStringLiteral("The file %1 already exists.").arg(path));
        return false;
    }
    if (!info.absoluteDir().exists()) {
        SetError(error, QStringLiteral("The folder %1 does not exist.").arg(info.absolutePath()));
        return false;
    }
    QString script;
    if (!ReadSchemaScript(&script, error))
        return false;
    // The inner block closes the connection before a half-made file is removed. The guards have a
    // transaction of their own after the schema's, so when they fail the schema is already stored
    // and only the removal gets rid of it.
    bool created = false;
    {
        TDatabaseFile file(path);
        if (!file.IsOpen())
            SetError(error, QStringLiteral("%1 cannot be created: %2").arg(path, file.Error()));
        else
            created = ExecuteSqlScript(file.Db(), script, error) && EnsureDatabaseGuards(file.Db(), error);
    }
    if (!created)
        QFile::remove(path);
    return created;
}

TDatabaseCheck CheckDatabase(const QString &path)
{
    using TStatus = TDatabaseCheck::TStatus;
    const QFileInfo info(path);
    if (!info.exists())
        return Result(TStatus::Missing, QStringLiteral("The database file %1 does not exist.").arg(path));
    if (!info.isFile())
        return Result(TStatus::NotADatabase, QStringLiteral("%1 is not a file.").arg(path));

    // Has to come before the read-only connection, which could not play a journal back itself.
    PlayBackInterruptedChange(path);
    TDatabaseFile file(path, TDatabaseFile::TMode::ReadOnly);
    if (!file.IsOpen())
        return Result(TStatus::NotADatabase, QStringLiteral("%1 cannot be opened: %2").arg(path, file.Error()));
    QSqlDatabase &db = file.Db();

    QVariant value;
    QSqlError error;
    // The first query on the file, so this is where something that is no database at all is found
    // out.
    if (!ReadValue(db, QStringLiteral("PRAGMA application_id"), &value, &error))
        return FromQueryError(path, error);
    if (value.toInt() != DatabaseApplicationId)
        return Result(TStatus::NotADatabase, QStringLiteral("%1 is not a Veltrano database.").arg(path));

    QSqlQuery integrity(db);
    if (!integrity.exec(QStringLiteral("PRAGMA integrity_check")))
        return FromQueryError(path, integrity.lastError());
    QStringList problems;
    // A sound file gives the single line ok, a damaged one a line per problem. Five are kept for
    // the message, and the rest are read but dropped.
    while (integrity.next()) {
        const QString line = integrity.value(0).toString();
        if (line != QLatin1String("ok") && problems.size() < 5)
            problems << line;
    }
    // next also returns false when reading breaks off, so without this test a file that fails
    // midway could pass as intact.
    if (integrity.lastError().isValid())
        return FromQueryError(path, integrity.lastError());
    if (!problems.isEmpty())
        return Result(TStatus::Damaged,
                      QStringLiteral("%1 is damaged:\n%2").arg(path, problems.join(QLatin1Char('\n'))));

    const TDatabaseCheck structure = CheckVersionAndObjects(db, path);
    if (!structure.IsOk())
        return structure;
    const int version = structure.Version;

    QString message = QStringLiteral("%1: Veltrano database, schema version %2, intact.\n"
                                     "%3 specialists, %4 clients, %5 treatments, %6 appointments, %7 tasks.")
                          .arg(path)
                          .arg(version)
                          .arg(CountRows(db, QStringLiteral("SELECT count(*) FROM Hairdressers")))
                          .arg(CountRows(db, QStringLiteral("SELECT count(*) FROM Clients")))
                          .arg(CountRows(db, QStringLiteral("SELECT count(*) FROM treatment")))
                          .arg(CountRows(db, QStringLiteral("SELECT count(*) FROM appointment")))
                          .arg(CountRows(db, QStringLiteral("SELECT count(*) FROM Tasks")));
    // A missing resource is only a warning: the status stays Ok, because the file itself can be
    // used. A count that fails gives -1 and warns as well.
    if (CountRows(db, QStringLiteral("SELECT count(*) FROM Resources WHERE ResourceID = 1")) != 1)
        message += QStringLiteral("\nWarning: resource 1 is missing, so the planner will show nothing.");
    return Result(TStatus::Ok, message, version);
}

// The quick variant, without the integrity check and without a look at whether the file exists: a
// missing one fails to open and is reported as NotADatabase, not Missing. CheckBackup therefore
// tests for the file before calling it and runs quick_check afterwards.
TDatabaseCheck CheckDatabaseStructure(const QString &path)
{
    using TStatus = TDatabaseCheck::TStatus;
    PlayBackInterruptedChange(path);
    TDatabaseFile file(path, TDatabaseFile::TMode::ReadOnly);
    if (!file.IsOpen())
        return Result(TStatus::NotADatabase, QStringLiteral("%1 cannot be opened: %2").arg(path, file.Error()));
    QVariant value;
    QSqlError error;
    if (!ReadValue(file.Db(), QStringLiteral("PRAGMA application_id"), &value, &error))
        return FromQueryError(path, error);
    if (value.toInt() != DatabaseApplicationId)
        return Result(TStatus::NotADatabase, QStringLiteral("%1 is not a Veltrano database.").arg(path));
    return CheckVersionAndObjects(file.Db(), path);
}
