// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/LanguageChoice.h"
#include "base/MachineStore.h"
#include "base/TextIds.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "startup/StartupChecks.h"
#include "support/ScriptedUiServices.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QTest>

// Calls StartupChecks() within the test process, with a TScriptedUiServices in place of real
// message boxes. A test prepares the file and the stored values, makes the call, and then looks at
// the answer, the messages, the stored values and the bytes of the file.
class TestStartupChecks : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

    // Made once in initTestCase and shared by the tests that need a sound database. A test that
    // wants to spoil a file makes its own.
    QString ExistingDatabase() const { return env.Folder() + QStringLiteral("/salon.db"); }

    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(CreateDatabase(ExistingDatabase(), &error), qPrintable(error));
    }

    // Leaves the language as the one stored value. DBFILE and version are absent until a test
    // writes them, and some tests rely on that.
    void init()
    {
        env.ClearMachineStore();
        WriteRegistryValue(QStringLiteral("Language"), QStringLiteral("E"));
    }

    void versionCheck_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<QString>("storedAfter");
        // Writing an empty value stores nothing, so after init() this row stands for a machine
        // without any recorded version.
        QTest::newRow("absent") << "" << true << "1.3";
        QTest::newRow("older 1.2") << "1.2" << true << "1.3";
        QTest::newRow("older 1.0") << "1.0" << true << "1.3";
        QTest::newRow("same") << "1.3" << true << "1.3";
        QTest::newRow("newer 2.0") << "2.0" << false << "2.0";
        QTest::newRow("newer 1.4") << "1.4" << false << "1.4";
        // Compared part by part, 10 is more than 3, so 1.10 is newer than 1.3. Read as a decimal
        // fraction it would be 1.1 and wrongly count as older.
        QTest::newRow("digits 1.10") << "1.10" << false << "1.10";
        // The first two parts are equal and the extra one makes it newer.
        QTest::newRow("digits 1.3.1") << "1.3.1" << false << "1.3.1";
        // A version that cannot be read as numbers stops the start like a newer one, and is left
        // as it was.
        QTest::newRow("not a number") << "1.3b" << false << "1.3b";
    }
    void versionCheck()
    {
        QFETCH(QString, stored);
        QFETCH(bool, goesOn);
        QFETCH(QString, storedAfter);
        // Must exist before StartupChecks() is called, since it collects the messages that the
        // call shows.
        TScriptedUiServices ui;
        WriteRegistryValue(QStringLiteral("DBFILE"), ExistingDatabase());
        WriteRegistryValue(QStringLiteral("version"), stored);

        QCOMPARE(StartupChecks(), goesOn);

        // A start that goes on records 1.3, also over an older version. A refused start must not
        // lower the stored version, or the next start would be let through.
        QCOMPARE(ReadRegistryValue(QStringLiteral("version")), storedAfter);
        if (goesOn) {
            QVERIFY(ui.messages.isEmpty());
        } else {
            QCOMPARE(ui.messages.size(), 1);
            QCOMPARE(ui.messages.at(0).text, GetText(Txt::NewerVersionInstalled));
            QCOMPARE(ui.messages.at(0).caption, QStringLiteral("Veltrano"));
            QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Error);
        }
    }

    // Each row names a file that does not exist. The unusual names check that the path reaches the
    // message unchanged, whatever characters it holds.
    void missingDatabaseStopsInChosenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString english = QStringLiteral("Database file '%1' cannot be found.");
        QTest::newRow("English") << "E" << "nowhere.db" << english;
        QTest::newRow("Dutch") << "N" << "nowhere.db" << "Databasebestand '%1' is niet gevonden.";
        // Names the settings page stores as typed.
        QTest::newRow("name longer than a file name") << "E" << QString(32767, QLatin1Char('a')) << english;
        // The first character takes two QChars, and the e is followed by a separate accent.
        // Cutting the pair or joining e and accent into one letter would make the message differ
        // from the path.
        QTest::newRow("emoji and combining marks")
            << "E" << QString::fromUtf8("\xF0\x9F\x92\x87") + QStringLiteral("e\u0301.db") << english;
        QTest::newRow("quotes") << "E" << "O'Brien \"Bob\".db" << english;
        QTest::newRow("SQL-looking") << "E" << "x'); DROP TABLE person;--" << english;
        // Shown as typed, never as mark-up that hides the real path.
        QTest::newRow("link in the path") << "E" << "<a href=\"file:///etc/passwd\">click here</a>.db" << english;
        QTest::newRow("bold, Dutch") << "N" << "<b>BOLD</b>.db" << "Databasebestand '%1' is niet gevonden.";
        QTest::newRow("picture") << "E" << "<img src=\"big.png\">.db" << english;
    }
    void missingDatabaseStopsInChosenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TScriptedUiServices ui;
        WriteRegistryValue(QStringLiteral("Language"), language);
        const QString path = env.Folder() + QLatin1Char('/') + name;
        WriteRegistryValue(QStringLiteral("DBFILE"), path);

        QVERIFY(!StartupChecks());

        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).text, message.arg(path));
        // Plain text is what makes the box show the tags in the rows above as characters; as rich
        // text they would be turned into a link, bold type or a picture.
        QCOMPARE(ui.messages.at(0).format, Qt::PlainText);
        QCOMPARE(ui.messages.at(0).caption, QStringLiteral("Veltrano"));
        QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Error);
        // The version is not looked at once the database is missing.
        QCOMPARE(ReadRegistryValue(QStringLiteral("version")), QString());
    }

    void databaseElsewhereIsAccepted()
    {
        TScriptedUiServices ui;
        // The store drops the blanks around a value when it is read, so a path typed with stray
        // spaces still leads to the file.
        WriteRegistryValue(QStringLiteral("DBFILE"), QStringLiteral("  ") + ExistingDatabase() + QStringLiteral(" "));
        QVERIFY(StartupChecks());
        QVERIFY(ui.messages.isEmpty());
    }

    // Each file that cannot serve as the salon's database is told apart, in
    // both languages, with what to do next; names stay as typed.
    void unusableFileSaysWhatHappened_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // In these texts %1 is the path of the database, %2 that of the settings file, and %3, in
        // the damaged case, the words of SQLite itself. The test fills them in.
        const QString folder = QStringLiteral(
            "'%1' is a folder, not a database file. Set DBFILE in the machine settings file '%2' to the database "
            "file itself (for example '%1/dbvt.db'), then start Veltrano again.");
        const QString damaged = QStringLiteral(
            "The database file '%1' is damaged and cannot be read (the database says: %3). Veltrano has not "
            "changed it. Keep the damaged file, put your latest copy of the salon's database in its place, and "
            "start Veltrano again.");
        const QString foreign = QStringLiteral(
            "The file '%1' is not a Veltrano database: it holds no salon data of this program. Veltrano has not "
            "changed it. Set DBFILE in the machine settings file '%2' to the salon's database file, or remove that "
            "line to use the usual one, then start Veltrano again.");
        QTest::newRow("folder") << "E" << "salon" << "folder" << folder;
        QTest::newRow("folder, Dutch")
            << "N" << "salon" << "folder"
            << "'%1' is een map, geen databasebestand. Zet bij DBFILE in het instellingenbestand '%2' het "
               "databasebestand zelf (bijvoorbeeld '%1/dbvt.db') en start Veltrano opnieuw.";
        QTest::newRow("folder named with a link")
            << "E" << "<a href=\"file:///etc/passwd\">click here</a>.db" << "folder" << folder;
        QTest::newRow("cut to half") << "E" << "half.db" << "half" << damaged;
        QTest::newRow("cut to half, Dutch")
            << "N" << "half.db" << "half"
            << "Het databasebestand '%1' is beschadigd en kan niet gelezen worden (de database meldt: %3). "
               "Veltrano heeft het niet gewijzigd. Bewaar het beschadigde bestand, zet uw laatste kopie van de "
               "database van de salon op die plaats en start Veltrano opnieuw.";
        QTest::newRow("text file") << "E" << "notes.db" << "text" << foreign;
        QTest::newRow("text file, Dutch")
            << "N" << "<img src=\"big.png\">notes.db" << "text"
            << "Het bestand '%1' is geen Veltrano-database: er staan geen gegevens van dit programma in. Veltrano "
               "heeft het niet gewijzigd. Zet bij DBFILE in het instellingenbestand '%2' het databasebestand van de "
               "salon, of verwijder die regel om het gewone bestand te gebruiken, en start Veltrano opnieuw.";
    }
    void unusableFileSaysWhatHappened()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // A fresh folder for each row, removed with its contents when the test returns, so the
        // names of different rows cannot meet.
        QTemporaryDir holder;
        const QString path = holder.path() + QLatin1Char('/') + name;
        if (kind == QLatin1String("folder")) {
            // The name with a link contains slashes, so mkpath makes several folders one inside
            // the other. The whole path then still names a folder.
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("half")) {
            QVERIFY(CreateDatabase(path, nullptr));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The first half keeps SQLite's file header, while the pages after it are gone. The
            // file is thus recognised as a database but cannot be read properly, which is a
            // different case from a text file.
            QVERIFY(file.resize(file.size() / 2));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 18 characters repeated 200 times make 3600 bytes, so the file is refused for what it
            // holds and not for being empty or too short for a header.
            file.write(QByteArray("Monday: Anna 9:00\n").repeated(200));
        }
        // A folder has no bytes to compare; the empty array makes the check at the end skip it.
        const QByteArray before = QFileInfo(path).isFile() ? FileBytes(path) : QByteArray();
        TScriptedUiServices ui;
        WriteRegistryValue(QStringLiteral("Language"), language);
        WriteRegistryValue(QStringLiteral("DBFILE"), path);

        QVERIFY(!StartupChecks());

        QCOMPARE(ui.messages.size(), 1);
        const QString text = ui.messages.at(0).text;
        QString expected = message;
        // %1 occurs twice in the folder texts and both places are filled. %3 is left standing,
        // because its position is needed below.
        expected.replace(QStringLiteral("%1"), path).replace(QStringLiteral("%2"), MachineStorePath());
        if (kind == QLatin1String("half")) {
            // The database's own words, whatever they are, stand where %3 is.
            const qsizetype at = expected.indexOf(QStringLiteral("%3"));
            // Compares what stands before and after the marker; at + 2 steps over the two
            // characters of %3.
            QVERIFY2(text.startsWith(expected.left(at)) && text.endsWith(expected.mid(at + 2)), qPrintable(text));
            // Without the marker the fixed text is expected.size() - 2 long. A longer message
            // proves that the database's own words were really put in.
            QVERIFY(text.size() > expected.size() - 2);
        } else {
            QCOMPARE(text, expected);
        }
        QCOMPARE(ui.messages.at(0).format, Qt::PlainText);
        QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Error);
        if (!before.isEmpty())
            QCOMPARE(FileBytes(path), before);
    }

    // These files can be opened and read, but are not what the program needs. Each row spoils one
    // property of a complete database and expects the message for that property.
    void unusableDatabaseStructureIsRefused_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("newer structure")
            << "E" << "PRAGMA user_version = 4"
            << "The database file '%1' was made by a newer version of Veltrano (structure version 4; this version "
               "knows up to 3). If you wish to use it, install that newer version. The file has not been changed.";
        // Another number than in the row above, so the version in the message must come from the
        // file and cannot be a fixed 4.
        QTest::newRow("newer structure, Dutch")
            << "N" << "PRAGMA user_version = 7"
            << "Het databasebestand '%1' is gemaakt door een nieuwere versie van Veltrano (structuurversie 7; deze "
               "versie kent tot en met 3). Indien u het wilt gebruiken, dient u die nieuwere versie te installeren. "
               "Het bestand is niet gewijzigd.";
        QTest::newRow("table missing")
            << "E" << "DROP TABLE appointment"
            << "The database file '%1' is not a complete Veltrano database: appointment missing. Veltrano does not "
               "use it and has not changed it; choose another database file or put back a copy.";
        // Views are checked as well as tables, and the message names the missing one.
        QTest::newRow("view missing, Dutch")
            << "N" << "DROP VIEW Hairdressers"
            << "Het databasebestand '%1' is geen volledige Veltrano-database: Hairdressers ontbreekt. Veltrano "
               "gebruikt het niet en heeft het niet gewijzigd; kies een ander databasebestand of zet een kopie terug.";
        // 0 is the application id of an SQLite file that never set one. The tables are still
        // there, so this shows that the mark decides and not the presence of tables.
        QTest::newRow("some other SQLite file")
            << "E" << "PRAGMA application_id = 0"
            << "The file '%1' is not a Veltrano database: it holds no salon data of this program. Veltrano has not "
               "changed it. Set DBFILE in the machine settings file '%2' to the salon's database file, or remove "
               "that line to use the usual one, then start Veltrano again.";
    }
    void unusableDatabaseStructureIsRefused()
    {
        QFETCH(QString, language);
        QFETCH(QString, change);
        QFETCH(QString, message);
        const QString path = env.Folder() + QStringLiteral("/changed.db");
        // Each row starts from a new database, so the changes of earlier rows do not add up.
        QFile::remove(path);
        QVERIFY(CreateDatabase(path, nullptr));
        {
            // The connection is closed at the end of the braces, so the bytes taken next include
            // the change and nothing is still waiting to be written.
            TDatabaseFile file(path);
            QVERIFY(QSqlQuery(file.Db()).exec(change));
        }
        const QByteArray before = FileBytes(path);
        TScriptedUiServices ui;
        WriteRegistryValue(QStringLiteral("Language"), language);
        WriteRegistryValue(QStringLiteral("DBFILE"), path);

        QVERIFY(!StartupChecks());

        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Error);
        // %2 is filled first, which leaves %1 for arg(). Rows without %2 pass through the
        // replacement unchanged.
        QCOMPARE(ui.messages.at(0).text, QString(message).replace(QStringLiteral("%2"), MachineStorePath()).arg(path));
        QCOMPARE(FileBytes(path), before);
        // The refusal must come from reading alone; a journal here would mean that a write had
        // been begun on a file the program promises not to change.
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    }

    // A stored E or N wins over the region. Otherwise the country decides: the Netherlands gives
    // N, and the other countries tried here give E.
    void languageChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QLocale>("regional");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("stored E stands") << "E" << QLocale(QLocale::Dutch, QLocale::Netherlands) << "E";
        QTest::newRow("stored N stands") << "N" << QLocale(QLocale::English, QLocale::UnitedStates) << "N";
        // The letter must be a capital. The lower-case n counts as no choice, so the United
        // Kingdom decides and gives E.
        QTest::newRow("lower-case n refused") << "n" << QLocale(QLocale::English, QLocale::UnitedKingdom) << "E";
        QTest::newRow("Netherlands") << "" << QLocale(QLocale::Dutch, QLocale::Netherlands) << "N";
        // This row and the next show that the country counts and not the language: Dutch in
        // Belgium gives E, English in the Netherlands gives N.
        QTest::newRow("Belgium, Dutch spoken") << "" << QLocale(QLocale::Dutch, QLocale::Belgium) << "E";
        QTest::newRow("English Netherlands") << "" << QLocale(QLocale::English, QLocale::Netherlands) << "N";
        QTest::newRow("anything else") << "X" << QLocale(QLocale::German, QLocale::Germany) << "E";
    }
    void languageChoice()
    {
        QFETCH(QString, stored);
        QFETCH(QLocale, regional);
        QFETCH(QString, chosen);
        // init() has stored E, and writing an empty value would leave it there. Without this line
        // the rows with nothing stored would find E, and the Netherlands row would fail.
        env.ClearMachineStore();
        WriteRegistryValue(QStringLiteral("Language"), stored);

        ChooseLanguage(regional);

        QCOMPARE(LanguageCode(), chosen);
        // The choice is written back, also over a value that was refused: X becomes E. A later
        // start then finds a valid letter and no longer depends on the region.
        QCOMPARE(ReadRegistryValue(QStringLiteral("Language")), chosen);
    }
};

QTEST_MAIN(TestStartupChecks)
#include "test_startupchecks.moc"
