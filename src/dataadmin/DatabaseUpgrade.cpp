// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/DatabaseUpgrade.h"

#include "base/OutputFile.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "dataadmin/SchemaProbe.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace
{
// The scripts that bring a database from version - 1 to version, in order.
// On SQLite a step that rebuilds the person table runs person.sql after it.
QStringList StepScripts(TEngine engine, int version)
{
    const bool sqlite = engine == TEngine::SQLite;
    const QString folder = sqlite ? QStringLiteral(":/db/sqlite/") : QStringLiteral(":/db/postgresql/");
    switch (version) {
    case 2:
        return {folder + QStringLiteral("guards.sql")};
    case 3:
        return sqlite ? QStringList{folder + QStringLiteral("references.sql"), folder + QStringLiteral("person.sql")}
                      : QStringList{folder + QStringLiteral("references.sql")};
    default:
        return {};
    }
}

bool Exec(QSqlDatabase &db, const QString &statement, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}

// A name beside path that is not taken yet.
QString BackupName(const QString &path, int version)
{
    const QString base = path + QStringLiteral(".version%1").arg(version);
    QString name = base + QStringLiteral(".bak");
    for (int n = 2; QFile::exists(name); ++n)
        name = base + QStringLiteral("-%1.bak").arg(n);
    return name;
}

// Copied while the upgrade's lock keeps writers out, so the copy is the
// file as it was; written to disk before the upgrade starts.
bool KeepCopy(const QString &path, const QString &backup, QString *error)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be copied to %2: %3").arg(path, backup, source.errorString());
        return false;
    }
    TOutputFile target(backup, TOutputFile::TKind::Database);
    target.LimitRightsTo(path);
    if (!target.Open()) {
        *error = target.Error();
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() || target.Device()->write(block) != block.size()) {
            *error = QStringLiteral("%1 cannot be copied to %2: %3")
                         .arg(path, backup, block.isEmpty() ? source.errorString() : target.Device()->errorString());
            return false;
        }
    }
    if (!target.Commit()) {
        *error = target.Error();
        return false;
    }
    return true;
}

// Inside the upgrade's transaction; false leaves the rollback to the caller.
bool UpgradeLocked(QSqlDatabase &db, const QString &path, TDatabaseUpgrade *result)
{
    // On a server the row of the marks keeps a second upgrade waiting.
    if (EngineOf(db) == TEngine::PostgreSQL
        && !Exec(db, QStringLiteral("SELECT version FROM veltrano_schema FOR UPDATE"), &result->Error))
        return false;
    // Read again under the lock: another desk may have upgraded meanwhile.
    int applicationId = 0;
    QSqlError readError;
    if (!ReadSchemaMarks(db, &applicationId, &result->From, &readError)) {
        result->Error = readError.text();
        return false;
    }
    if (result->From >= DatabaseSchemaVersion)
        return false;
    if (result->From < 1) {
        result->Error = QStringLiteral("structure version %1 is not one this program can upgrade.").arg(result->From);
        return false;
    }
    if (EngineOf(db) == TEngine::SQLite) {
        result->Backup = BackupName(path, result->From);
        if (!KeepCopy(path, result->Backup, &result->Error)) {
            result->Backup.clear();
            return false;
        }
    }
    if (!RunUpgradeSteps(db, result->From, &result->Error))
        return false;
    QSqlError unlinkedError;
    if (!ReadUnlinkedAppointments(db, &result->Unlinked, &unlinkedError)) {
        result->Error = unlinkedError.text();
        return false;
    }
    return Exec(db, QStringLiteral("COMMIT"), &result->Error);
}
} // namespace

bool RunUpgradeSteps(QSqlDatabase &db, int from, QString *error)
{
    const TEngine engine = EngineOf(db);
    for (int version = from + 1; version <= DatabaseSchemaVersion; ++version) {
        const QStringList scripts = StepScripts(engine, version);
        QString statements;
        bool read = !scripts.isEmpty();
        for (const QString &script : scripts) {
            QFile file(script);
            read = read && file.open(QIODevice::ReadOnly);
            statements += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
        }
        if (!read) {
            *error = QStringLiteral("The upgrade to structure version %1 cannot be read.").arg(version);
            return false;
        }
        if (!ExecuteSqlStatements(db, statements, error))
            return false;
    }
    return Exec(db,
                engine == TEngine::SQLite ? QStringLiteral("PRAGMA user_version = %1").arg(DatabaseSchemaVersion)
                                          : QStringLiteral("UPDATE veltrano_schema SET version = %1").arg(DatabaseSchemaVersion),
                error);
}

TDatabaseUpgrade UpgradeDatabase(const QString &path)
{
    TDatabaseUpgrade result;
    TDatabaseFile file(path);
    if (!file.IsOpen()) {
        result.Error = file.Error();
        return result;
    }
    QSqlDatabase &db = file.Db();
    int applicationId = 0;
    QSqlError readError;
    if (!ReadSchemaMarks(db, &applicationId, &result.From, &readError)) {
        result.Error = readError.text();
        return result;
    }
    if (applicationId != DatabaseApplicationId) {
        result.Error = QStringLiteral("%1 is not a Veltrano database.").arg(DatabaseDisplayName(path));
        return result;
    }
    // Rebuilding a table drops it; with foreign keys on, that would take the
    // rows naming it (client cards, colours) with it. Only outside a
    // transaction can they be switched off.
    if (EngineOf(db) == TEngine::SQLite && !Exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"), &result.Error))
        return result;
    // SQLite's write lock at once: a plain BEGIN would wait for the first write.
    if (!Exec(db, EngineOf(db) == TEngine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"),
              &result.Error))
        return result;
    if (UpgradeLocked(db, path, &result)) {
        result.Done = true;
        return result;
    }
    QString ignored;
    Exec(db, QStringLiteral("ROLLBACK"), &ignored);
    if (!result.Backup.isEmpty()) {
        QFile::remove(result.Backup);
        result.Backup.clear();
    }
    return result;
}
