// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/DatabaseBackup.h"

#include "base/DatabaseAddress.h"
#include "base/OutputFile.h"
#include "dataadmin/DatabaseCopy.h"
#include "dataadmin/DatabaseSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <memory>

namespace
{
struct TCloseSqlite
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using TSqlite = std::unique_ptr<sqlite3, TCloseSqlite>;

constexpr int LockWaitMs = 60000;

QString SqliteText(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

TSqlite Open(const QString &path, int flags, QString *error)
{
    sqlite3 *raw = nullptr;
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    TSqlite db(raw);
    if (result != SQLITE_OK) {
        *error = QStringLiteral("%1 cannot be opened: %2").arg(path, SqliteText(raw));
        return nullptr;
    }
    sqlite3_busy_timeout(raw, LockWaitMs);
    return db;
}

// The first column of the first row as text; false when there is none.
bool ReadFirst(sqlite3 *db, const char *statement, QString *text)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, statement, -1, &raw, nullptr) != SQLITE_OK)
        return false;
    const bool row = sqlite3_step(raw) == SQLITE_ROW;
    if (row)
        *text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
    sqlite3_finalize(raw);
    return row;
}

qint64 ReadNumber(sqlite3 *db, const char *statement, bool *ok)
{
    QString text;
    *ok = ReadFirst(db, statement, &text);
    return text.toLongLong();
}

// SQLite's quick look at every page and index; empty text when all is well.
QString QuickCheckProblem(sqlite3 *db)
{
    QString answer;
    if (!ReadFirst(db, "PRAGMA quick_check(1)", &answer))
        return SqliteText(db);
    return answer == QLatin1String("ok") ? QString() : answer;
}

// One read transaction on the source for the whole copy, so writers wait a
// moment instead of restarting the copy over and over.
bool OnlineCopy(sqlite3 *source, sqlite3 *target, QString *error)
{
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        *error = SqliteText(target);
        return false;
    }
    int result = SQLITE_OK;
    for (int waited = 0; waited < LockWaitMs; waited += 50) {
        result = sqlite3_backup_step(backup, -1);
        if (result != SQLITE_BUSY && result != SQLITE_LOCKED)
            break;
        QThread::msleep(50);
    }
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errstr(result));
        return false;
    }
    return true;
}

// A Veltrano database, whole: quick_check and the application mark.
bool CheckCopy(sqlite3 *db, const QString &name, QString *error)
{
    const QString problem = QuickCheckProblem(db);
    if (!problem.isEmpty()) {
        *error = QStringLiteral("%1 fails its check: %2").arg(name, problem);
        return false;
    }
    bool ok = false;
    if (ReadNumber(db, "PRAGMA application_id", &ok) != DatabaseApplicationId || !ok) {
        *error = QStringLiteral("%1 is not a Veltrano database.").arg(name);
        return false;
    }
    return true;
}

// source copied through the online backup into temp (a new, empty file) and checked.
bool WriteChecked(const QString &source, const QString &temp, QString *error)
{
    // Read-write when allowed, so a change a killed program left
    // unfinished is rolled back first instead of failing the copy.
    QString openError;
    TSqlite from = Open(source, SQLITE_OPEN_READWRITE, &openError);
    if (!from)
        from = Open(source, SQLITE_OPEN_READONLY, &openError);
    if (!from) {
        *error = openError;
        return false;
    }
    TSqlite to = Open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!to)
        return false;
    if (!OnlineCopy(from.get(), to.get(), error)) {
        *error = QStringLiteral("%1 cannot be copied: %2").arg(source, *error);
        return false;
    }
    from.reset();
    return CheckCopy(to.get(), QStringLiteral("The copy of %1").arg(source), error);
}

// A new file dest, or one in place of a database, made by write in a work
// folder (see OutputFile.h); nothing under dest unless write succeeds.
template<typename TWrite>
bool WriteByName(const QString &dest, bool replacesDatabase, QString *error, TWrite write)
{
    TOutputFile out(dest, TOutputFile::TKind::Database, TOutputFile::TWriter::ByName);
    if (replacesDatabase)
        out.ReplacesDatabase();
    else
        out.NeverReplace();
    if (!out.Open() || !write(out.WorkPath()) || !out.Commit()) {
        if (!out.Error().isEmpty())
            *error = out.Error();
        return false;
    }
    return true;
}

// The bytes of a file that SQLite cannot read as it is, kept as found.
bool RawCopy(const QString &source, const QString &dest, QString *error)
{
    return WriteByName(dest, false, error, [&](const QString &temp) {
        if (QFile::copy(source, temp))
            return true;
        *error = QStringLiteral("%1 cannot be copied to %2.").arg(source, dest);
        return false;
    });
}

// A name beside target that is not taken yet.
QString KeptCopyName(const QString &target)
{
    const QString base = target + QStringLiteral(".before-restore-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = base + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1.bak").arg(n);
    return name;
}

TRestoreResult Refuse(TRestoreResult::TRefusal refusal, const QString &error)
{
    TRestoreResult result;
    result.Refusal = refusal;
    result.Error = error;
    return result;
}

// Damage or a newer structure version in backup, as a refusal.
TRestoreResult CheckBackup(const QString &backup)
{
    using TStatus = TDatabaseCheck::TStatus;
    using TRefusal = TRestoreResult::TRefusal;
    if (!QFileInfo(backup).isFile())
        return Refuse(TRefusal::Failed, QStringLiteral("The backup %1 does not exist.").arg(backup));
    const TDatabaseCheck check = CheckDatabaseStructure(backup);
    if (check.Status == TStatus::NewerVersion)
        return Refuse(TRefusal::NewerVersion, check.Message);
    if (check.Status != TStatus::Ok && check.Status != TStatus::OlderVersion)
        return Refuse(TRefusal::Damaged, check.Message);
    QString error;
    TSqlite db = Open(backup, SQLITE_OPEN_READONLY, &error);
    if (!db || !CheckCopy(db.get(), backup, &error))
        return Refuse(TRefusal::Damaged, error);
    return {};
}
} // namespace

bool BackupDatabase(const QString &source, const QString &dest, QString *error)
{
    if (!IsServerAddress(source) && !QFileInfo(source).isFile()) {
        *error = QStringLiteral("The database file %1 does not exist.").arg(source);
        return false;
    }
    return WriteByName(dest, false, error, [&](const QString &temp) {
        if (!IsServerAddress(source))
            return WriteChecked(source, temp, error);
        QString report;
        if (!CopySalon(source, temp, &report, error))
            return false;
        TSqlite db = Open(temp, SQLITE_OPEN_READONLY, error);
        return db && CheckCopy(db.get(), dest, error);
    });
}

TRestoreResult RestoreDatabase(const QString &backup, const QString &target)
{
    using TRefusal = TRestoreResult::TRefusal;
    if (IsServerAddress(target))
        return Refuse(TRefusal::Failed, QStringLiteral("A backup is restored into a file; "
                                                       "a server is restored from its own backups."));
    TRestoreResult result = CheckBackup(backup);
    if (!result.IsOk())
        return result;
    const QFileInfo info(target);
    if (info.exists() && !info.isFile())
        return Refuse(TRefusal::Failed, QStringLiteral("%1 is not a regular file.").arg(target));
    if (info.exists() && QFileInfo(backup).canonicalFilePath() == info.canonicalFilePath())
        return Refuse(TRefusal::Failed, QStringLiteral("%1 is the backup itself.").arg(target));

    QString error;
    if (info.exists()) {
        // Through the online backup when it can be read, which also rolls
        // back a change left unfinished, so its journal cannot be played
        // into the restored file; as raw bytes when SQLite cannot read it.
        const QString kept = KeptCopyName(target);
        QString backupError;
        if (!BackupDatabase(target, kept, &backupError) && !RawCopy(target, kept, &error))
            return Refuse(TRefusal::Failed, QStringLiteral("%1 cannot be kept as a copy first, so nothing has been "
                                                           "restored: %2").arg(target, error));
        result.KeptCopy = kept;
    }
    const bool restored = WriteByName(target, true, &error, [&](const QString &temp) {
        if (!WriteChecked(backup, temp, &error))
            return false;
        // Journals of the file replaced were played back into the kept copy.
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(target + QLatin1String(suffix));
        return true;
    });
    if (!restored)
        return Refuse(TRefusal::Failed, error);
    return result;
}

TBackupSummary ReadBackupSummary(const QString &path)
{
    TBackupSummary summary;
    summary.Size = QFileInfo(path).size();
    QString error;
    TSqlite db = Open(path, SQLITE_OPEN_READONLY, &error);
    if (!db)
        return summary;
    bool ok = false;
    if (ReadNumber(db.get(), "PRAGMA application_id", &ok) != DatabaseApplicationId || !ok)
        return summary;
    summary.Version = int(ReadNumber(db.get(), "PRAGMA user_version", &ok));
    bool clients = false;
    bool appointments = false;
    summary.Clients = ReadNumber(db.get(), "SELECT count(*) FROM Clients", &clients);
    summary.Appointments = ReadNumber(db.get(), "SELECT count(*) FROM appointment", &appointments);
    summary.Readable = ok && clients && appointments;
    return summary;
}
