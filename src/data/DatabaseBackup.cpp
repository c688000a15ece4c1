// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DatabaseBackup.h"

#include "data/DatabaseAddress.h"
#include "data/DatabaseCopy.h"
#include "data/DatabaseSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace
{
// Lets TSqlite close its connection on every way out of a function, the early returns after an
// error included.
struct TCloseSqlite
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using TSqlite = std::unique_ptr<sqlite3, TCloseSqlite>;

// One minute, used twice: as the time SQLite itself waits for a lock on each connection, and as
// the bound on the retry pauses in OnlineCopy.
constexpr int LockWaitMs = 60000;

QString SqliteText(sqlite3 *db)
{
    // SQLite leaves the handle null after a failed open only when it had no memory for it, so
    // there is no connection to ask for a message.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

TSqlite Open(const QString &path, int flags, QString *error)
{
    sqlite3 *raw = nullptr;
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // Owned before the result is looked at: SQLite usually hands out a handle even when opening
    // fails, and that one must be closed too. It also has to live until SqliteText has read the
    // reason from it.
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
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into
    // the string first.
    if (row)
        *text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
    sqlite3_finalize(raw);
    return row;
}

qint64 ReadNumber(sqlite3 *db, const char *statement, bool *ok)
{
    QString text;
    *ok = ReadFirst(db, statement, &text);
    // Text that is not a number gives 0 with ok still true, as ok only tells whether a row was
    // read.
    return text.toLongLong();
}

// SQLite's quick look at every page and index; empty text when all is well.
QString QuickCheckProblem(sqlite3 *db)
{
    QString answer;
    // A check that cannot even run counts as a problem, with SQLite's message as its text.
    if (!ReadFirst(db, "PRAGMA quick_check(1)", &answer))
        return SqliteText(db);
    return answer == QLatin1String("ok") ? QString() : answer;
}

// One read transaction on the source for the whole copy, so writers wait a
// moment instead of restarting the copy over and over.
bool OnlineCopy(sqlite3 *source, sqlite3 *target, QString *error)
{
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    // SQLite records a failed start of a backup in the target connection, not in the source.
    if (!backup) {
        *error = SqliteText(target);
        return false;
    }
    int result = SQLITE_OK;
    // The step asks for all remaining pages at once, so another round is needed only when a lock
    // is in the way. 60000 / 50 allows 1200 tries, with a pause of 50 ms after each.
    for (int waited = 0; waited < LockWaitMs; waited += 50) {
        result = sqlite3_backup_step(backup, -1);
        if (result != SQLITE_BUSY && result != SQLITE_LOCKED)
            break;
        QThread::msleep(50);
    }
    sqlite3_backup_finish(backup);
    // Only SQLITE_DONE means that every page arrived; a lock that outlasted the loop ends here as
    // an error.
    if (result != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errstr(result));
        return false;
    }
    return true;
}

bool SyncFile(const QString &path, QString *error)
{
    // A descriptor opened for reading is enough for fsync on Linux, and it leaves the contents
    // untouched.
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = handle >= 0 && ::fsync(handle) == 0;
    // Kept before close, which may set errno anew and hide why open or fsync failed.
    const int reason = errno;
    if (handle >= 0)
        ::close(handle);
    if (!synced)
        *error = QStringLiteral("%1 cannot be written to disk: %2").arg(path, QString::fromLocal8Bit(std::strerror(reason)));
    return synced;
}

// The rename itself reaches the disk only with its folder.
void SyncFolder(const QString &folder)
{
    // Without a result on purpose of its callers' flow: the file already has its name by then, so
    // a failure here does not turn Publish into one.
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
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
    // ReadNumber has to stand on the left: it sets ok, which the right side then tests.
    if (ReadNumber(db, "PRAGMA application_id", &ok) != DatabaseApplicationId || !ok) {
        *error = QStringLiteral("%1 is not a Veltrano database.").arg(name);
        return false;
    }
    return true;
}

// source copied through the online backup into temp (a new, empty file),
// checked and on disk.
bool WriteChecked(const QString &source, const QString &temp, QString *error)
{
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
        // The source is let go as soon as its pages are copied, so other programs do not wait for
        // the check of the copy.
        from.reset();
        if (!CheckCopy(to.get(), QStringLiteral("The copy of %1").arg(source), error))
            return false;
    }
    // Both connections are closed at the end of the block above, so SQLite has finished with the
    // file before it is forced to disk.
    return SyncFile(temp, error);
}

// A folder beside dest, readable by its owner only, where the new file is
// written before it gets its name; it goes with whatever is left in it.
bool MakeWorkFolder(const QString &dest, std::unique_ptr<QTemporaryDir> *folder, QString *error)
{
    // The folder lies beside dest because a rename cannot cross file systems. For salon.db it is
    // named .salon.db- plus six random characters. The caller must hold the pointer until Publish
    // is done, as its destructor deletes the folder.
    const QFileInfo info(dest);
    if (!info.absoluteDir().exists()) {
        *error = QStringLiteral("The folder %1 does not exist.").arg(info.absolutePath());
        return false;
    }
    *folder = std::make_unique<QTemporaryDir>(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                              + QStringLiteral("-XXXXXX"));
    if (!(*folder)->isValid()) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(info.absolutePath(), (*folder)->errorString());
        return false;
    }
    return true;
}

// Called while the file is still in its work folder, so it never appears under its final name with
// wider permissions.
bool OwnerOnly(const QString &path, QString *error)
{
    if (QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    *error = QStringLiteral("%1 cannot be made private.").arg(path);
    return false;
}

// NewName fails when the name is taken, even if it was taken after the caller looked; Replace puts
// the new file over the old one in a single step, so a reader finds either the old or the new
// file.
enum class TPlace { NewName, Replace };

bool Publish(const QString &temp, const QString &dest, TPlace place, QString *error)
{
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(QFileInfo(dest).absoluteFilePath());
    const int result = place == TPlace::NewName
                           ? ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE)
                           : ::rename(from.constData(), to.constData());
    if (result != 0) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(dest, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    SyncFolder(QFileInfo(dest).absolutePath());
    return true;
}

// The bytes of a file that SQLite cannot read as it is, kept as found.
bool RawCopy(const QString &source, const QString &dest, QString *error)
{
    std::unique_ptr<QTemporaryDir> work;
    if (!MakeWorkFolder(dest, &work, error))
        return false;
    const QString temp = work->filePath(QStringLiteral("copy"));
    if (!QFile::copy(source, temp)) {
        *error = QStringLiteral("%1 cannot be copied to %2.").arg(source, dest);
        return false;
    }
    // The order matters: permissions and contents are settled before the rename, so a power cut
    // cannot leave the final name on a half-written file. There is no database check, because this
    // path is for files that would fail it.
    return OwnerOnly(temp, error) && SyncFile(temp, error) && Publish(temp, dest, TPlace::NewName, error);
}

// A name beside target that is not taken yet.
QString KeptCopyName(const QString &target)
{
    const QString base = target + QStringLiteral(".before-restore-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = base + QStringLiteral(".bak");
    // A second copy within the same second gets -2 before .bak, the next -3. The name is free only
    // at this moment; Publish with NewName refuses it if it is taken later.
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
    // An older structure version is accepted and restored as it is; only a newer one gets a
    // refusal of its own, above.
    if (check.Status != TStatus::Ok && check.Status != TStatus::OlderVersion)
        return Refuse(TRefusal::Damaged, check.Message);
    QString error;
    // The structure check reads the mark, the version and the object names but not the pages, so
    // quick_check follows on a separate connection.
    TSqlite db = Open(backup, SQLITE_OPEN_READONLY, &error);
    if (!db || !CheckCopy(db.get(), backup, &error))
        return Refuse(TRefusal::Damaged, error);
    return {};
}
} // namespace

bool BackupDatabase(const QString &source, const QString &dest, QString *error)
{
    // exists follows links and says no for one whose target is gone, so a link is asked about
    // separately.
    if (QFileInfo::exists(dest) || QFileInfo(dest).isSymLink()) {
        *error = QStringLiteral("%1 already exists.").arg(dest);
        return false;
    }
    std::unique_ptr<QTemporaryDir> work;
    if (!MakeWorkFolder(dest, &work, error))
        return false;
    const QString temp = work->filePath(QStringLiteral("backup.db"));
    if (IsServerAddress(source)) {
        QString report;
        if (!CopySalon(source, temp, &report, error))
            return false;
        // CopySalon's result gets the same check that WriteChecked gives a copied file; the
        // messages name dest, as the temporary path would tell the user nothing.
        TSqlite db = Open(temp, SQLITE_OPEN_READONLY, error);
        if (!db || !CheckCopy(db.get(), dest, error))
            return false;
    } else if (!QFileInfo(source).isFile()) {
        *error = QStringLiteral("The database file %1 does not exist.").arg(source);
        return false;
    } else if (!WriteChecked(source, temp, error)) {
        return false;
    }
    return OwnerOnly(temp, error) && SyncFile(temp, error) && Publish(temp, dest, TPlace::NewName, error);
}

// Works in an order that leaves target alone as long as possible: check the backup, keep a copy of
// the present file, build and check the new file in a work folder, and only then remove the old
// journals and rename.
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
        return Refuse(TRefusal::Failed, QStringLiteral("%1 is not a file.").arg(target));
    // Canonical paths see through links and relative names, so the backup is recognised under
    // another path too. They are empty for a file that does not exist, hence the exists test
    // first.
    if (info.exists() && QFileInfo(backup).canonicalFilePath() == info.canonicalFilePath())
        return Refuse(TRefusal::Failed, QStringLiteral("%1 is the backup itself.").arg(target));

    QString error;
    if (info.exists()) {
        // Through the online backup when it can be read, which also rolls
        // back a change left unfinished, so its journal cannot be played
        // into the restored file; as raw bytes when SQLite cannot read it.
        const QString kept = KeptCopyName(target);
        // Not shown to the user: a damaged target is expected to fail here, and the reason that
        // counts is the one from RawCopy, the last resort.
        QString backupError;
        if (!BackupDatabase(target, kept, &backupError) && !RawCopy(target, kept, &error))
            return Refuse(TRefusal::Failed, QStringLiteral("%1 cannot be kept as a copy first, so nothing has been "
                                                           "restored: %2").arg(target, error));
        result.KeptCopy = kept;
    }
    std::unique_ptr<QTemporaryDir> work;
    if (!MakeWorkFolder(target, &work, &error))
        return Refuse(TRefusal::Failed, error);
    const QString temp = work->filePath(QStringLiteral("restore.db"));
    if (!WriteChecked(backup, temp, &error) || !OwnerOnly(temp, &error))
        return Refuse(TRefusal::Failed, error);
    // SQLite finds these files by the database's name alone, so old ones left behind would be
    // applied to the restored file. Most of the time they do not exist, and the failed removal is
    // ignored.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(target + QLatin1String(suffix));
    if (!Publish(temp, target, TPlace::Replace, &error))
        return Refuse(TRefusal::Failed, error);
    return result;
}

TBackupSummary ReadBackupSummary(const QString &path)
{
    TBackupSummary summary;
    // Filled in first, so even a file that is no database at all reports its size.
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
    // Needs the version and both counts; when a table is missing, the summary comes back with
    // Readable false.
    summary.Readable = ok && clients && appointments;
    return summary;
}
