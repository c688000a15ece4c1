// SPDX-License-Identifier: GPL-3.0-or-later
// Faults under faults: the database file or its folder read-only, another
// program holding the lock beyond the busy timeout, the file deleted or
// replaced while the program runs, a full disk. Each change refused gets a
// message in the current language with the database's text, nothing of it
// is stored, the edit stays open, and once the fault is gone it can be
// stored.
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "dataadmin/DatabaseFile.h"
#include "support/DataModuleFixture.h"
#include "support/DatabaseLock.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>

#include <cstdio>
#include <unistd.h>

namespace
{
// Takes write permission away or gives it back, also for root, who ignores
// file modes: there the immutable attribute does it.
bool SetWritable(const QString &path, bool writable)
{
    // A command that fails or cannot start gives a nonzero code, so the result is false and the
    // QVERIFY in ApplyFault stops there.
    if (geteuid() == 0)
        return QProcess::execute(QStringLiteral("chattr"), {writable ? QStringLiteral("-i") : QStringLiteral("+i"), path}) == 0;
    // Just the owner's write bit changes and the rest of the current mode is kept: 0644 becomes
    // 0444, and later 0644 again.
    const QFile::Permissions write = QFile::WriteOwner | QFile::WriteUser;
    const QFile::Permissions now = QFile::permissions(path);
    return QFile::setPermissions(path, writable ? now | write : now & ~write);
}

// The treatments stored under a name, read from whatever file is at path now.
int StoredTreatments(const QString &path, const QString &name)
{
    // After "file deleted" nothing is at path, which counts as nothing stored and not as a failed
    // read.
    if (!QFileInfo::exists(path))
        return 0;
    // A connection of its own sees what was committed to the file, not the row still being edited
    // in f->dm.
    TDatabaseFile file(path, TDatabaseFile::TMode::ReadOnly);
    QSqlQuery query(file.Db());
    query.prepare(QStringLiteral("SELECT count(*) FROM treatment WHERE description_short = ?"));
    query.addBindValue(name);
    // A failed query gives -1, which matches neither 0 nor 1, the counts the test compares with.
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}
} // namespace

// Each row runs one fault from start to end: init prepares the folder, the test starts the
// database, applies the fault, posts one new treatment, takes the fault away and, where the row
// recovers, posts the same edit again. cleanup also undoes what a row that failed halfway left
// behind.
class TestFaults : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    std::unique_ptr<TDataModuleFixture> f;
    // Also the mount point of the small file system in the "disk full" row.
    QString m_folder;
    QString m_filler;
    // True only after a successful mount, so cleanup does not unmount a plain folder.
    bool m_mounted = false;
    TDatabaseLock m_lock;

    // The old module is destroyed before the new one is made, so the database is opened anew under
    // the changed permissions.
    void Reopen()
    {
        f->dm.reset();
        f->dm = std::make_unique<TDataModule1>(nullptr, TDataModuleFixture::BusyTimeoutMs);
        QVERIFY(f->dm->Open());
    }

    // Fills the disk of the mounted folder up to its last byte.
    bool FillDisk()
    {
        std::FILE *filler = std::fopen(QFile::encodeName(m_filler).constData(), "wb");
        if (!filler)
            return false;
        const QByteArray block(4096, 'x');
        // Whole blocks go first until a write comes up short, then single bytes take the space too
        // small for a block. A 1 MB disk holds at most 256 blocks of 4096 bytes.
        while (std::fwrite(block.constData(), 1, size_t(block.size()), filler) == size_t(block.size())) {
        }
        while (std::fputc('x', filler) != EOF) {
        }
        std::fclose(filler);
        return true;
    }

    // The two read-only faults are in place before the database is opened again; the others strike
    // while f->dm has it open.
    void ApplyFault(const QString &fault)
    {
        if (fault == QLatin1String("read-only file")) {
            f->dm.reset();
            QVERIFY(SetWritable(f->path, false));
            Reopen();
        } else if (fault == QLatin1String("read-only folder")) {
            f->dm.reset();
            QVERIFY(SetWritable(m_folder, false));
            Reopen();
        } else if (fault == QLatin1String("file deleted")) {
            // On Unix the open connection keeps its file, which now has no name, so a write could
            // succeed and still be lost.
            QVERIFY(QFile::remove(f->path));
        } else if (fault == QLatin1String("file replaced")) {
            // The copy lies in the same folder, so rename stays within one file system and swaps
            // the file in a single step. The path then leads to the copy, while the open
            // connection still holds the old file.
            const QString copy = f->path + QStringLiteral(".copy");
            QVERIFY(QFile::copy(f->path, copy));
            QVERIFY(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(f->path).constData()) == 0);
        } else if (fault == QLatin1String("locked")) {
            QVERIFY(m_lock.Hold(f->path));
        } else if (fault == QLatin1String("disk full")) {
            QVERIFY(FillDisk());
        }
    }

    // A deleted or replaced file has no branch here: nothing is put back, and those rows do not
    // recover.
    void RemoveFault(const QString &fault)
    {
        if (fault == QLatin1String("read-only file"))
            QVERIFY(SetWritable(f->path, true));
        else if (fault == QLatin1String("read-only folder"))
            QVERIFY(SetWritable(m_folder, true));
        else if (fault == QLatin1String("locked"))
            m_lock.Release();
        else if (fault == QLatin1String("disk full"))
            QVERIFY(QFile::remove(m_filler));
    }

private slots:
    void init()
    {
        m_folder = QDir(env.Folder()).filePath(QStringLiteral("salon"));
        m_filler = QDir(m_folder).filePath(QStringLiteral("filler"));
        QVERIFY(QDir().mkpath(m_folder));
        // The database is not started yet, because the "disk full" row must first mount its file
        // system over the folder.
        f = std::make_unique<TDataModuleFixture>(env);
    }

    void cleanup()
    {
        // The order matters: the database is closed first, as open files would block the unmount;
        // the folder and then its files become writable, as neither could be removed otherwise;
        // and the mount goes before the folder it covers.
        f.reset();
        SetWritable(m_folder, true);
        for (const QString &name : QDir(m_folder).entryList(QDir::Files))
            SetWritable(QDir(m_folder).filePath(name), true);
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
        m_mounted = false;
        QDir(m_folder).removeRecursively();
        SetLanguageCode(QStringLiteral("E"));
    }

    void changeRefusedWholeWithAClearMessage_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("explanation");
        // Whether the same open edit can be stored once the fault is gone, without opening the
        // database again.
        QTest::addColumn<bool>("recovers");
        // A file that was read-only at the start stays so for this run.
        QTest::newRow("read-only file") << "read-only file" << "E" << Txt::DatabaseFileCannotWritten << false;
        QTest::newRow("read-only file, Dutch") << "read-only file" << "N" << Txt::DatabaseFileCannotWritten << false;
        QTest::newRow("read-only folder") << "read-only folder" << "E" << Txt::DatabaseFileCannotReached << true;
        QTest::newRow("locked beyond the busy timeout") << "locked"
                                                        << "E" << Txt::AnotherProgramChangingDatabase << true;
        QTest::newRow("locked, Dutch") << "locked" << "N" << Txt::AnotherProgramChangingDatabase << true;
        QTest::newRow("file deleted") << "file deleted" << "E" << Txt::DatabaseFileCannotWritten << false;
        QTest::newRow("file replaced") << "file replaced" << "E" << Txt::DatabaseFileCannotWritten << false;
        QTest::newRow("disk full") << "disk full" << "E" << Txt::DiskFullNothingStored << true;
    }
    void changeRefusedWholeWithAClearMessage()
    {
        QFETCH(QString, fault);
        QFETCH(QString, language);
        QFETCH(int, explanation);
        QFETCH(bool, recovers);
        if (fault == QLatin1String("disk full")) {
            m_mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                                    QStringLiteral("size=1m"), QStringLiteral("tmpfs"), m_folder}) == 0;
            if (!m_mounted)
                QSKIP("no small file system can be mounted here");
        }
        QVERIFY(f->Start(QStringLiteral("salon/salon")));
        SetLanguageCode(language);
        ApplyFault(fault);

        TDataSet &treatments = f->dm->Treatments;
        treatments.Append();
        treatments.SetValue(QStringLiteral("description_short"), QStringLiteral("Colour"));
        // Big enough that the change must reach the disk before it commits.
        treatments.SetValue(QStringLiteral("description_long"), QString(200000, QLatin1Char('c')));
        treatments.SetValue(QStringLiteral("duration"), 45);
        QVERIFY(!treatments.Post());
        QCOMPARE(f->Errors().size(), 1);
        const QString message = f->Errors().first();
        // The message is the explanation, an empty line and then the database's own text. The 2
        // below stands for the two line breaks, so a message ending right after them fails.
        QVERIFY2(message.startsWith(GetText(explanation) + QStringLiteral("\n\n")), qPrintable(message));
        QVERIFY2(message.size() > GetText(explanation).size() + 2, qPrintable(message));
        // The refused row must still be in the insert state with its values, since the second Post
        // below sends it without entering anything again.
        QCOMPARE(treatments.State(), TDataSetState::Insert);
        QCOMPARE(treatments.Value(QStringLiteral("description_short")).toString(), QStringLiteral("Colour"));

        RemoveFault(fault);
        QCOMPARE(StoredTreatments(f->path, QStringLiteral("Colour")), 0);
        if (!recovers)
            return;
        QVERIFY(treatments.Post());
        // Exactly one row: the refused attempt must not turn up beside the repeated one.
        QCOMPARE(StoredTreatments(f->path, QStringLiteral("Colour")), 1);
        f->dm.reset();
        QVERIFY(CheckDatabase(f->path).IsOk());
    }
};

QTEST_GUILESS_MAIN(TestFaults)
#include "test_faults.moc"
