// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/OutputFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A file that can't be opened reads as empty, the same as an empty one, so a test that expects
// nothing there also has to check that the name does not exist.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// When stat fails the result is 07777, which no row expects, so a missing file fails the
// comparison instead of passing by chance.
mode_t RightsOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : mode_t(07777);
}

// Writes bytes through a TOutputFile; the error text, or empty when stored.
QString Write(const QString &path, TOutputFile::TKind kind, const QByteArray &bytes)
{
    // The result of write is not looked at: a failure while writing has to come out of Commit. On
    // the early return, and when Commit fails, the output object is destroyed here, which must
    // clear away what it had begun.
    TOutputFile out(path, kind);
    if (!out.Open())
        return out.Error();
    out.Device()->write(bytes);
    return out.Commit() ? QString() : out.Error();
}

QStringList FolderEntries(const QString &folder)
{
    // Hidden and System entries are listed too, so a leftover temporary file with a leading dot,
    // or a pipe, shows up when two listings are compared.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

// Writes beyond limit bytes fail in this process, as on a full disk.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored the write fails with an error instead, and that error is what the test wants to
        // see.
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        // Just the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without root rights.
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit goes back up before the signal handler is restored; the other way round, a write
    // in between could still end the process.
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }

private:
    rlimit m_old {};
    void (*m_oldSignal)(int) = nullptr;
};

// 9 + 20000 + 7 = 20016 bytes, well over the 8192 that writeLimitIsAnError allows, with a PDF
// header at the front so that old.pdf counts as a PDF.
const QByteArray PdfBytes = QByteArray("%PDF-1.4\n") + QByteArray(20000, 'x') + QByteArray("\n%%EOF\n");
} // namespace

// The slots share one temporary folder and the database made in initTestCase. Files made by one
// row are still there for the next, so a slot removes or rewrites its own files first and compares
// folder listings taken before and after, rather than expecting an empty folder.
class TestOutputFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_database;

    QString PathOf(const QString &name) const { return m_folder.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_database = PathOf(QStringLiteral("salon.db"));
        // Opening it marks it as this process's database, as the program does.
        QVERIFY(CreateDatabase(m_database, nullptr));
        QVERIFY(CheckDatabase(m_database).IsOk());
    }

    // Whatever names the database, or a file that is not of the output's
    // kind, or no regular file at all, is refused and left as it was.
    void refusesWhatItMustNotReplace_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        const int pdf = int(TOutputFile::TKind::Pdf);
        const int text = int(TOutputFile::TKind::Text);
        const int database = int(TOutputFile::TKind::Database);
        QTest::newRow("the database as PDF") << "salon.db" << pdf << "salon's database";
        QTest::newRow("the database as backup") << "salon.db" << database << "salon's database";
        QTest::newRow("the database as text") << "salon.db" << text << "salon's database";
        QTest::newRow("through ./") << "./salon.db" << pdf << "salon's database";
        QTest::newRow("through a folder and ..") << "sub/../salon.db" << pdf << "salon's database";
        QTest::newRow("a link to it") << "link.pdf" << pdf << "salon's database";
        // Two names for one file have different paths and neither is a link to the other, so only
        // the file's identity gives it away. As the kind is Database and the content is a
        // database, a check of the kind would let it through.
        QTest::newRow("a hard link to it") << "hard.pdf" << database << "salon's database";
        // The setup creates neither a journal nor a write-ahead log, so these two rows ask for a
        // refusal that follows from the name beside the database.
        QTest::newRow("its journal") << "salon.db-journal" << pdf << "salon's database";
        QTest::newRow("its write-ahead log") << "salon.db-wal" << database << "salon's database";
        QTest::newRow("a text file as PDF") << "notes.txt" << pdf << "is not a PDF file";
        QTest::newRow("a PDF as text") << "old.pdf" << text << "is not a text file";
        QTest::newRow("a picture as text") << "picture.png" << text << "is not a text file";
        QTest::newRow("a text file as backup") << "notes.txt" << database << "is not a database file";
        QTest::newRow("a folder") << "sub" << pdf << "not a regular file";
        QTest::newRow("a pipe") << "pipe" << text << "not a regular file";
        QTest::newRow("a device") << "/dev/null" << pdf << "not a regular file";
    }
    void refusesWhatItMustNotReplace()
    {
        QFETCH(QString, target);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        QDir().mkpath(PathOf(QStringLiteral("sub")));
        // The slot runs once for each row, and making a link or a pipe fails when the name is
        // taken, so those of the row before have to go first.
        QFile::remove(PathOf(QStringLiteral("link.pdf")));
        QVERIFY(QFile::link(m_database, PathOf(QStringLiteral("link.pdf"))));
        QFile::remove(PathOf(QStringLiteral("hard.pdf")));
        QCOMPARE(::link(QFile::encodeName(m_database).constData(),
                        QFile::encodeName(PathOf(QStringLiteral("hard.pdf"))).constData()),
                 0);
        QVERIFY(WriteFile(PathOf(QStringLiteral("notes.txt")), "Anna: no ammonia\n"));
        QVERIFY(WriteFile(PathOf(QStringLiteral("old.pdf")), PdfBytes));
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end: 8 + 4 + 4 = 16.
        QVERIFY(WriteFile(PathOf(QStringLiteral("picture.png")), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
        QFile::remove(PathOf(QStringLiteral("pipe")));
        QCOMPARE(::mkfifo(QFile::encodeName(PathOf(QStringLiteral("pipe"))).constData(), 0600), 0);

        // The targets are relative names, handed over just as the table spells them, and resolve
        // in the test folder from here on. The error must repeat that same spelling.
        QDir::setCurrent(m_folder.path());
        const QByteArray before = Contents(m_database);
        const QStringList entries = FolderEntries(m_folder.path());
        // In the pipe row an ordinary open for writing would wait for a reader that never comes,
        // so the refusal has to be made before the target is opened.
        const QString error = Write(target, TOutputFile::TKind(kind), PdfBytes);
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(error.contains(target), qPrintable(error));
        QCOMPARE(Contents(m_database), before);
        QCOMPARE(FolderEntries(m_folder.path()), entries);
        QVERIFY(CheckDatabase(m_database).IsOk());
        QCOMPARE(Contents(PathOf(QStringLiteral("notes.txt"))), QByteArray("Anna: no ammonia\n"));
        QCOMPARE(Contents(PathOf(QStringLiteral("old.pdf"))), PdfBytes);
        // Run as root, a rename over /dev/null would succeed and leave a regular file there, so
        // this checks that it is still a device.
        QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists() && !QFileInfo(QStringLiteral("/dev/null")).isFile());
    }

    // A new file is the owner's alone; a file of the same kind is replaced
    // whole and keeps its rights; a copy is never wider than its source.
    void storesWithTheRightRights_data()
    {
        QTest::addColumn<int>("existing");  // rights of a file already there, -1: none
        QTest::addColumn<int>("source");    // rights of the copy's source, -1: not a copy
        QTest::addColumn<int>("expected");
        QTest::newRow("new") << -1 << -1 << 0600;
        QTest::newRow("replacing one shared") << 0644 << -1 << 0644;
        QTest::newRow("copy of a shared file") << -1 << 0644 << 0600;
        QTest::newRow("copy of a read-only file") << -1 << 0400 << 0400;
        // The result is what both sets of rights allow: 0666 & 0640 = 0640 here, and for a new
        // file 0600 & 0644 = 0600 or 0600 & 0400 = 0400.
        QTest::newRow("copy over a wider file") << 0666 << 0640 << 0640;
    }
    void storesWithTheRightRights()
    {
        QFETCH(int, existing);
        QFETCH(int, source);
        QFETCH(int, expected);
        // With no mask the rights found at the end are those the output chose, not ones the
        // environment's umask happened to narrow.
        const mode_t oldMask = ::umask(0);
        const QString path = PathOf(QStringLiteral("rights.pdf"));
        const QString sourcePath = PathOf(QStringLiteral("source.db"));
        QFile::remove(path);
        if (existing >= 0) {
            QVERIFY(WriteFile(path, "%PDF-1.4 old"));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existing)), 0);
        }
        QVERIFY(WriteFile(sourcePath, "source"));
        QCOMPARE(::chmod(QFile::encodeName(sourcePath).constData(), mode_t(qMax(source, 0))), 0);
        TOutputFile out(path, TOutputFile::TKind::Pdf);
        if (source >= 0)
            out.LimitRightsTo(sourcePath);
        // The result is kept and checked after the old mask is back, because a failing QVERIFY2
        // returns from the slot at once.
        const bool opened = out.Open();
        ::umask(oldMask);
        QVERIFY2(opened, qPrintable(out.Error()));
        out.Device()->write(PdfBytes);
        QVERIFY2(out.Commit(), qPrintable(out.Error()));
        QCOMPARE(Contents(path), PdfBytes);
        QCOMPARE(int(RightsOf(path)), expected);
    }

    // Until Commit the asked name holds what it held before; without Commit
    // nothing is left behind.
    void nothingUntilCommit()
    {
        const QString path = PathOf(QStringLiteral("history.pdf"));
        QVERIFY(WriteFile(path, "%PDF-1.4 earlier"));
        const QStringList entries = FolderEntries(m_folder.path());
        {
            // The block ends without a Commit, so the destructor has to drop what was written; the
            // listing afterwards shows that no temporary file stayed.
            TOutputFile out(path, TOutputFile::TKind::Pdf);
            QVERIFY(out.Open());
            out.Device()->write(PdfBytes);
            QCOMPARE(Contents(path), QByteArray("%PDF-1.4 earlier"));
        }
        QCOMPARE(Contents(path), QByteArray("%PDF-1.4 earlier"));
        QCOMPARE(FolderEntries(m_folder.path()), entries);
    }

    // A disk that fills up while writing: an error naming the file, and
    // nothing (or the earlier file) under the asked name.
    void fullDiskIsAnError_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("new file") << false;
        QTest::newRow("replacing a file") << true;
    }
    void fullDiskIsAnError()
    {
        QFETCH(bool, earlier);
        TFullDisk disk(8);
        if (!disk.Mounted())
            QSKIP("mounting a small tmpfs needs root");
        const QString path = disk.PathOf(QStringLiteral("history.pdf"));
        if (earlier)
            QVERIFY(WriteFile(path, "%PDF-1.4 earlier"));
        const QString error = Write(path, TOutputFile::TKind::Pdf, PdfBytes);
        QCOMPARE(error, path + QStringLiteral(": No space left on device. Nothing was stored under that name."));
        QCOMPARE(Contents(path), earlier ? QByteArray("%PDF-1.4 earlier") : QByteArray());
        QCOMPARE(QFileInfo::exists(path), earlier);
        // The whole listing is compared, so a half-written temporary file left on the small disk
        // would fail the test even if the asked name is right.
        QCOMPARE(FolderEntries(disk.Folder()), earlier ? QStringList{QStringLiteral("history.pdf")} : QStringList());
    }

    // The same where no file system can be mounted: the kernel refuses
    // writes beyond the process's file size limit.
    void writeLimitIsAnError()
    {
        const QString path = PathOf(QStringLiteral("limited.pdf"));
        QFile::remove(path);
        QString error;
        {
            // The limit holds for every file this process writes, so it is lifted at the end of
            // the block, before the checks can print anything to a log.
            const TFileSizeLimit limit(8192);
            error = Write(path, TOutputFile::TKind::Pdf, PdfBytes);
        }
        QCOMPARE(error, path + QStringLiteral(": File too large. Nothing was stored under that name."));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(FolderEntries(m_folder.path()).filter(QStringLiteral("limited")).isEmpty());
    }
};

// No display is needed: this main creates a QCoreApplication only.
QTEST_GUILESS_MAIN(TestOutputFile)
#include "test_outputfile.moc"
