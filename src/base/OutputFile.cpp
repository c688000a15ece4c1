// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/OutputFile.h"

#include "base/DatabaseAddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Writes a file beside its target and puts it under its name only when complete, so a failure
// leaves the old file in place. Open checks the name and what is there now. Then the caller either
// writes to Device, which gathers bytes for a QSaveFile, or lets another writer fill the file at
// WorkPath. Commit brings the bytes to disk before the rename, and the folder after it. Errors end
// in Fail, which drops the unfinished work and keeps the reason. This mutex guards the list of
// database paths that Open refuses to overwrite.
QMutex registryMutex;

// Returns the shared list itself, so callers hold registryMutex for as long as they use it.
QStringList &ProtectedFiles()
{
    static QStringList files;
    return files;
}

bool StatOf(const QString &path, struct stat *result)
{
    return ::stat(QFile::encodeName(path).constData(), result) == 0;
}

// The path with every folder's link resolved, also for a file not made yet.
QString ResolvedPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // A file not made yet has no canonical path, so its folder is resolved and the name added.
    // When the folder is missing too, the absolute path has to do.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

// Device and inode together identify a file, so a hard link or symbolic link to the database is
// recognised under any name. False when either file is missing.
bool SameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    return StatOf(a, &first) && StatOf(b, &second) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// SQLite keeps uncommitted or not yet merged changes in these files beside the database.
constexpr const char *DatabaseCompanions[] = {"-journal", "-wal", "-shm"};

// With /s/dbvt.db registered, /s/dbvt.db-wal is refused as well, even while no such file exists.
bool IsProtected(const QString &path)
{
    const QString resolved = ResolvedPath(path);
    QMutexLocker lock(&registryMutex);
    for (const QString &database : ProtectedFiles()) {
        if (SameFile(path, database))
            return true;
        const QString base = ResolvedPath(database);
        // A database that is gone (a test's, a moved one) leaves its name free;
        // its journals' names never are, as SQLite would play them back.
        if (resolved == base && QFileInfo::exists(database))
            return true;
        for (const char *suffix : DatabaseCompanions) {
            if (resolved == base + QLatin1String(suffix))
                return true;
        }
    }
    return false;
}

bool LooksLike(const QByteArray &head, TOutputFile::TKind kind)
{
    static const QByteArray pdf("%PDF-");
    // The length of 16 takes in the NUL that ends the text, which is part of the header of a
    // SQLite file.
    static const QByteArray sqlite("SQLite format 3", 16);
    switch (kind) {
    case TOutputFile::TKind::Pdf:
        return head.startsWith(pdf);
    case TOutputFile::TKind::Database:
        return head.startsWith(sqlite);
    case TOutputFile::TKind::Text:
        // A PDF may have no NUL in its first bytes, so it is ruled out by its own mark.
        return !head.contains('\0') && !head.startsWith(pdf);
    }
    return false;
}

QString KindName(TOutputFile::TKind kind)
{
    switch (kind) {
    case TOutputFile::TKind::Pdf:
        return QStringLiteral("a PDF file");
    case TOutputFile::TKind::Database:
        return QStringLiteral("a database file");
    case TOutputFile::TKind::Text:
        return QStringLiteral("a text file");
    }
    return {};
}

// Call this straight after the failed call, before another one can change errno.
QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A rename reaches the disk only with its folder.
void SyncFolder(const QString &folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
}

// Owner-only and on disk; false with errno set.
bool SyncPrivate(const QString &path)
{
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    // The rights are set before the sync, so that they reach the disk together with the content.
    const bool done = ::fchmod(handle, 0600) == 0 && ::fsync(handle) == 0;
    // Closing may change errno, and the caller's message needs the reason of the failure.
    const int error = errno;
    ::close(handle);
    errno = error;
    return done;
}
} // namespace

// Qt's file tells of a write cut short by a full disk only by a smaller
// count, and the PDF writer never looks at counts. So the file is written
// unbuffered, the rest of a short write is tried again (which fails with the
// reason), and the first failure is kept. Small writes are gathered here.
class TWholeWrites : public QIODevice
{
public:
    // Holds only a reference, so this device has to go before the QSaveFile does; Fail and Commit
    // reset them in that order.
    explicit TWholeWrites(QSaveFile &file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool Failed() const { return m_failed; }

    // False when anything could not be written.
    bool Drain()
    {
        // When 60 of 100 bytes are taken, the next round offers the other 40. A round that takes
        // nothing counts as a failure and ends the loop.
        for (qint64 done = 0; !m_failed && done < m_pending.size();) {
            const qint64 written = m_file.write(m_pending.constData() + done, m_pending.size() - done);
            if (written <= 0) {
                m_failed = true;
                setErrorString(m_file.errorString());
            }
            done += qMax<qint64>(written, 0);
        }
        m_pending.clear();
        return !m_failed;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Accepting bytes does not mean they are written: an error may show only at a later write or
    // in Commit's Drain. After a failure nothing more is accepted, which keeps the first reason.
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_failed)
            return -1;
        m_pending.append(data, length);
        // With 50000 bytes waiting, another 20000 pass the limit of 65536, and all 70000 go out.
        if (m_pending.size() >= PendingLimit && !Drain())
            return -1;
        return length;
    }

private:
    static constexpr qsizetype PendingLimit = 1 << 16;
    QSaveFile &m_file;
    QByteArray m_pending;
    bool m_failed = false;
};

TOutputFile::TOutputFile(const QString &path, TKind kind, TWriter writer) : m_path(path), m_kind(kind), m_writer(writer)
{
}

// Without a successful Commit the new content is discarded and the target stays as it was.
TOutputFile::~TOutputFile()
{
    if (m_file && m_file->isOpen())
        m_file->cancelWriting();
}

// Has effect only when called before Open, and only for files written through Device; a file
// written by name gets owner-only rights in SyncPrivate.
void TOutputFile::LimitRightsTo(const QString &source)
{
    m_rightsSource = source;
}

void TOutputFile::ProtectDatabase(const QString &path)
{
    if (path.isEmpty() || IsServerAddress(path))
        return;
    // Stored as an absolute path, so a later change of the working folder does not alter which
    // file is meant.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&registryMutex);
    if (!ProtectedFiles().contains(absolute))
        ProtectedFiles().append(absolute);
}

// Returns false so that callers can report and leave in one statement. Deleting the work folder
// object removes the folder and what the writer put in it.
bool TOutputFile::Fail(const QString &why)
{
    m_error = why;
    m_workFolder.reset();
    m_device.reset();
    if (m_file && m_file->isOpen())
        m_file->cancelWriting();
    m_file.reset();
    return false;
}

bool TOutputFile::Open()
{
    if (m_path.isEmpty())
        return Fail(QStringLiteral("No file name was given."));
    if (IsServerAddress(m_path))
        return Fail(QStringLiteral("%1 is not a file name.").arg(DatabaseDisplayName(m_path)));
    if (!m_replacesDatabase && IsProtected(m_path))
        return Fail(QStringLiteral("%1 is the salon's database; choose another file name.").arg(m_path));
    const QFileInfo info(m_path);
    // exists() follows links and is false for one that leads nowhere, so the link itself is asked
    // for too.
    if (m_neverReplace && (info.exists() || info.isSymLink()))
        return Fail(QStringLiteral("%1 already exists.").arg(m_path));
    if (info.exists() && !info.isFile())
        return Fail(QStringLiteral("%1 is not a regular file; choose another file name.").arg(m_path));
    struct stat existing {};
    const bool exists = info.exists() && StatOf(m_path, &existing);
    // An empty file holds nothing to lose and may be replaced whatever its kind. Otherwise the
    // first 4096 bytes must fit the kind being written, so a mistyped name does not destroy
    // another sort of document.
    if (exists && existing.st_size > 0 && !m_replacesDatabase) {
        QFile current(m_path);
        if (!current.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("%1 cannot be read: %2").arg(m_path, current.errorString()));
        if (!LooksLike(current.read(4096), m_kind))
            return Fail(QStringLiteral("%1 already exists and is not %2; choose another file name.")
                              .arg(m_path, KindName(m_kind)));
    }

    // Here no QSaveFile is made, so Device stays null and the caller writes to WorkPath.
    if (m_writer == TWriter::ByName)
        return OpenWorkFolder();
    mode_t rights = exists ? (existing.st_mode & 07777) : 0600;
    if (!m_rightsSource.isEmpty()) {
        struct stat source {};
        if (!StatOf(m_rightsSource, &source))
            return Fail(QStringLiteral("%1 cannot be read: %2").arg(m_rightsSource, ErrnoText()));
        // Only rights that both files give remain: 0664 limited by a source of 0640 becomes 0640.
        // A new file starts from 0600 and can only get narrower.
        rights &= source.st_mode & 0777;
    }

    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(QStringLiteral("%1 cannot be written: %2").arg(m_path, m_file->errorString()));
    // Set on the open handle before any content is written, so the data is not readable under
    // wider rights in the meantime.
    if (::fchmod(m_file->handle(), rights) != 0)
        return Fail(QStringLiteral("%1 cannot be written: %2").arg(m_path, ErrnoText()));
    m_device = std::make_unique<TWholeWrites>(*m_file);
    return true;
}

// The work folder is hidden and named after the target, so what a killed
// writer leaves is known by its name.
bool TOutputFile::OpenWorkFolder()
{
    const QFileInfo info(m_path);
    if (!info.absoluteDir().exists())
        return Fail(QStringLiteral("The folder %1 does not exist.").arg(info.absolutePath()));
    // It lies in the target's own folder because a rename works only within one file system.
    m_workFolder = std::make_unique<QTemporaryDir>(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                                   + QStringLiteral("-XXXXXX"));
    if (!m_workFolder->isValid())
        return Fail(QStringLiteral("%1 cannot be written: %2").arg(m_path, m_workFolder->errorString()));
    return true;
}

QIODevice *TOutputFile::Device()
{
    return m_device.get();
}

// Keeps the target's file name, extension included. Empty before a successful Open and again after
// Commit.
QString TOutputFile::WorkPath() const
{
    return m_workFolder ? m_workFolder->filePath(QFileInfo(m_path).fileName()) : QString();
}

bool TOutputFile::CommitByName()
{
    // After a failed Open, Commit repeats that first reason instead of a general one.
    if (!m_workFolder)
        return Fail(m_error.isEmpty() ? QStringLiteral("%1 was not opened for writing.").arg(m_path) : m_error);
    const QString failed = QStringLiteral("%1: %2. Nothing was stored under that name.");
    // Also fails when the writer left no file at WorkPath. It must precede the rename, or a crash
    // could leave the final name on content that never reached the disk.
    if (!SyncPrivate(WorkPath()))
        return Fail(failed.arg(m_path, ErrnoText()));
    const QByteArray from = QFile::encodeName(WorkPath());
    const QByteArray to = QFile::encodeName(QFileInfo(m_path).absoluteFilePath());
    // RENAME_NOREPLACE makes the check and the rename one step, so a file that appeared after Open
    // is not overwritten either.
    const int renamed = m_neverReplace
                            ? ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE)
                            : ::rename(from.constData(), to.constData());
    if (renamed != 0)
        return Fail(failed.arg(m_path, ErrnoText()));
    SyncFolder(QFileInfo(m_path).absolutePath());
    m_workFolder.reset();
    return true;
}

bool TOutputFile::Commit()
{
    if (m_writer == TWriter::ByName)
        return CommitByName();
    if (!m_file || !m_file->isOpen())
        return Fail(m_error.isEmpty() ? QStringLiteral("%1 was not opened for writing.").arg(m_path) : m_error);
    const QString failed = QStringLiteral("%1: %2. Nothing was stored under that name.");
    // The last gathered bytes go out only here; without this the end of the file would be missing.
    if (!m_device->Drain())
        return Fail(failed.arg(m_path, m_device->errorString()));
    // QSaveFile ignores a failed sync; a full disk may report itself only there.
    if (::fsync(m_file->handle()) != 0 && errno != EINVAL)
        return Fail(failed.arg(m_path, ErrnoText()));
    m_device.reset();
    if (!m_file->commit()) {
        // Read before the reset, which destroys the object holding the message.
        const QString reason = m_file->errorString();
        m_file.reset();
        return Fail(failed.arg(m_path, reason));
    }
    m_file.reset();
    SyncFolder(QFileInfo(m_path).absolutePath());
    return true;
}
