// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "data/ClientExchange.h"
#include "data/CsvFormat.h"
#include "data/ImportReport.h"
#include "data/PeopleFile.h"
#include "data/VCardFormat.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "dataadmin/DemoData.h"
#include "support/TestEnvironment.h"
#include "support/ToolRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace
{
using F = TPersonField;

// Every field filled, with what files find hard: accents, quotes, both
// separators, line breaks, blanks at the ends.
TPersonRecord Awkward(int n)
{
    // The position in this array decides the field, so the order must follow TPersonField: last
    // name first, points last. The number n goes into the name, private phone, mobile, e-mail and
    // points, so that two records are not taken for one client. Awkward(2) has "+31 6 1234 5602"
    // and 6 points.
    TPersonRecord person;
    const QString values[PersonFieldCount] = {
        QStringLiteral("Müller-Lüdenscheidt %1").arg(n), QStringLiteral("Zoë \"Zo\""), QStringLiteral("Z.É."),
        QStringLiteral("van der"), QStringLiteral("Dr., PhD"), QStringLiteral("1980-02-29"),
        QStringLiteral("+31 6 1234 %1").arg(5600 + n), QStringLiteral("020;555"), QStringLiteral("(030) 123,4"),
        QStringLiteral("fax\\work"), QStringLiteral("06-9876%1").arg(5400 + n), QStringLiteral("zoe%1@example.nl").arg(n),
        QStringLiteral("https://example.nl/a,b;c"), QStringLiteral("Laan 1; 2e etage"), QStringLiteral("'s-Hertogenbosch"),
        QStringLiteral("5211 AB"), QStringLiteral("Noord-Brabant"), QStringLiteral("Nederland"),
        QStringLiteral("Allergic to: latex, \"nickel\";\nline two\n\n  indented line three  "), QString::number(n * 3)};
    for (int field = 0; field < PersonFieldCount; ++field)
        person.Values[size_t(field)] = values[field];
    return person;
}

// A failed read only prints a warning and returns what the list holds by then. The test notices it
// through the comparison that follows.
QList<TPersonRecord> Read(const QString &path)
{
    TDatabaseFile file(path);
    QList<TPersonRecord> people;
    QString error;
    if (!ReadPeople(file.Db(), TPersonKind::Clients, &people, &error))
        qWarning("%s", qPrintable(error));
    return people;
}

// Hashes the whole file, so a change to a single byte of the database shows, even one that leaves
// the list of clients as it was.
QString FileHash(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
}
} // namespace

// initTestCase builds one source salon with demo clients and three awkward ones. Later tests only
// read or export it; those that import write to databases of their own made by FreshDatabase, so
// they do not disturb each other.
class TestClientExchange : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    QString salon;

    QString PathOf(const QString &name) const { return QDir(env.Folder()).filePath(name); }

    // Removes an earlier database first, since a test with several data rows asks for the same
    // name again. Returns an empty path when the database cannot be created.
    QString FreshDatabase(const QString &name) const
    {
        const QString path = PathOf(name);
        QFile::remove(path);
        return CreateDatabase(path, nullptr) ? path : QString();
    }

    // Runs the three steps of an import on one open database: read the file, plan, apply. The ||
    // chain stops at the first step that fails, so error holds the message of that step. The plan
    // stays with the caller, who checks its counts.
    bool Import(const QString &database, const QString &file, TImportPlan *plan)
    {
        TPeopleSource source;
        QString error;
        TDatabaseFile db(database);
        if (!ReadPeopleFile(file, &source, &error) || !PlanImport(db.Db(), source.People(), plan, &error)
            || !ApplyImport(db.Db(), *plan, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        salon = FreshDatabase(QStringLiteral("salon.db"));
        QVERIFY(FillDemoData(salon, nullptr));
        TDatabaseFile file(salon);
        QSqlQuery query(file.Db());
        // The demo salon has two clients of one name sharing an e-mail
        // address, which an import rightly takes for one: every client
        // here is told apart by its own address.
        QVERIFY(query.exec(QStringLiteral("UPDATE person SET email = id || '.' || email WHERE email <> ''")));
        for (int n = 1; n <= 3; ++n) {
            const TPersonRecord person = Awkward(n);
            QVERIFY(query.prepare(QStringLiteral(
                "INSERT INTO person (persontype_id, lastname, firstname, initials, prefix, title, birthday, tel_private, "
                "fax_private, tel_work, fax_work, mobile, email, website, address, city, zip, state, country, note) "
                "VALUES (2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
            // Binds the fields before Points in the order of TPersonField, which has to match the
            // column list above. Points is left out because it belongs to clientcard. The birthday
            // is stored with a midnight time, as "1980-02-29T00:00:00.000", while the record holds
            // the bare date.
            for (int field = 0; field < int(F::Points); ++field)
                query.addBindValue(field == int(F::Birthday) ? person[F::Birthday] + QStringLiteral("T00:00:00.000")
                                                             : person.Values[size_t(field)]);
            QVERIFY(query.exec());
            // max(id) is the person inserted just above, as nothing else adds persons in between.
            QVERIFY(query.exec(QStringLiteral("INSERT INTO clientcard (person_id, points) VALUES "
                                              "((SELECT max(id) FROM person), %1)").arg(person[F::Points])));
        }
    }

    // Both separators occur inside the values of Awkward, so each row forces cells to be quoted
    // that hold the separator in use.
    void csvKeepsEveryCharacter_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("comma") << ",";
        QTest::newRow("semicolon") << ";";
    }

    void csvKeepsEveryCharacter()
    {
        QFETCH(QString, separator);
        QList<QStringList> records = PeopleToCsv({Awkward(1), Awkward(2)});
        // Three cells that are easily lost or confused: an empty one, a single blank and a lone
        // quote.
        records << QStringList{QString(), QStringLiteral(" "), QStringLiteral("\"")};
        const QByteArray bytes = WriteCsv(records, separator.front());
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const TCsvTable table = ReadCsv(bytes);
        // ReadCsv is not told the separator and has to find it from the bytes, although the other
        // one also occurs in the data.
        QCOMPARE(table.Separator, separator.front());
        QCOMPARE(table.Records, records);
        // Excel's own output: no byte-order mark, Windows-1252 (here Latin-1).
        const TCsvTable latin = ReadCsv(QByteArray("naam;plaats\r\nZo\xEB;\"Den Haag\"\r\n"));
        // The byte EB is "ë" in Latin-1. In UTF-8 it would open a sequence of three bytes, but a
        // semicolon follows, so the text cannot be UTF-8 and the reader must fall back.
        QCOMPARE(latin.Records, (QList<QStringList>{{"naam", "plaats"}, {QStringLiteral("Zoë"), "Den Haag"}}));
    }

    // Dutch writes decimals with a comma, which leaves the semicolon to separate the cells.
    // American English has the decimal point and keeps the comma.
    void csvSeparatorFollowsTheLocale()
    {
        QCOMPARE(CsvSeparatorFor(QLocale(QLocale::Dutch, QLocale::Netherlands)), QChar(QLatin1Char(';')));
        QCOMPARE(CsvSeparatorFor(QLocale(QLocale::English, QLocale::UnitedStates)), QChar(QLatin1Char(',')));
    }

    void vCardKeepsEveryField()
    {
        const QList<TPersonRecord> people{Awkward(1), Awkward(2)};
        const QByteArray bytes = WriteVCards(people);
        // A vCard line may hold 75 bytes. Splitting at the line feed leaves the carriage return on
        // the line, which makes 76. The size counts bytes, so "ü" takes two.
        for (const QByteArray &line : bytes.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData());
        // N holds the last name, first name, additional names and title in that order. The comma
        // in the title is escaped, the quotes are not. Initials and "van der" do not appear in
        // these parts, yet the next comparison needs them back.
        QVERIFY(bytes.contains("N:Müller-Lüdenscheidt 1;Zoë \"Zo\";;Dr.\\, PhD;"));
        QCOMPARE(ReadVCards(bytes), people);
        // Another address book's card: folded, grouped, vCard 4.0 types.
        const QByteArray other = "BEGIN:VCARD\r\nVERSION:4.0\r\nN:de Vries;An\r\n na;;;\r\nitem1.TEL;TYPE=\"cell,voice\":0612345678\r\n"
                                 "EMAIL;TYPE=work:an@example.nl\r\nBDAY:19900512\r\nEND:VCARD\r\n";
        // Unfolding removes the line break and the one blank after it, so "An" and "na" join to
        // "Anna". The group name "item1." must not hide the TEL, and "cell" within the quoted type
        // list makes the number a mobile one.
        const QList<TPersonRecord> read = ReadVCards(other);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0][F::FirstName], QStringLiteral("Anna"));
        QCOMPARE(read[0][F::Mobile], QStringLiteral("0612345678"));
        QCOMPARE(read[0][F::Birthday], QStringLiteral("1990-05-12"));
    }

    // Out of one salon and into an empty one, every field of every client
    // arrives; a second import of the same file adds nothing.
    void roundTripThroughAFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("locale");
        QTest::newRow("csv, decimal point") << "clients.csv" << "en_US";
        QTest::newRow("csv, decimal comma") << "clients.csv" << "nl_NL";
        QTest::newRow("vcard") << "clients.vcf" << "en_US";
    }

    void roundTripThroughAFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, locale);
        // Set before the export, so that code which asks for the default locale gets the one of
        // this data row.
        QLocale::setDefault(QLocale(locale));
        const QString file = PathOf(fileName);
        // Both csv rows use the same file name; without this the second would find the file of the
        // first.
        QFile::remove(file);
        const QList<TPersonRecord> original = Read(salon);
        // Guards against a round trip of an empty or nearly empty list, which would succeed
        // without showing much.
        QVERIFY(original.size() > 40);
        {
            TDatabaseFile db(salon);
            int count = 0;
            QString error;
            QVERIFY2(ExportPeople(db.Db(), TPersonKind::Clients, file, &count, &error), qPrintable(error));
            QCOMPARE(count, original.size());
        }
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        const QString target = FreshDatabase(QStringLiteral("target.db"));
        TImportPlan plan;
        QVERIFY(Import(target, file, &plan));
        // Each client counts as new only if no two of them look alike, which is why initTestCase
        // gives the e-mail addresses an id in front.
        QCOMPARE(plan.Count(TImportRow::TAction::Add), original.size());
        QCOMPARE(Read(target), original);

        // The target now holds every client, so the same file must be recognised row by row. The
        // last comparison also shows that applying this plan altered no field.
        TImportPlan again;
        QVERIFY(Import(target, file, &again));
        QCOMPARE(again.Count(TImportRow::TAction::Same), original.size());
        QCOMPARE(again.Count(TImportRow::TAction::Add) + again.Count(TImportRow::TAction::Merge), 0);
        QCOMPARE(Read(target), original);
        QLocale::setDefault(QLocale::c());
    }

    void duplicatesAndRefusals()
    {
        const QString target = FreshDatabase(QStringLiteral("duplicates.db"));
        {
            TDatabaseFile db(target);
            QSqlQuery query(db.Db());
            QVERIFY(query.exec(QStringLiteral("INSERT INTO person (persontype_id, lastname, firstname, mobile) "
                                              "VALUES (2, 'Jansen', 'Piet', '+31 6 1234 5678')")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO person (persontype_id, lastname, firstname, email) "
                                              "VALUES (2, 'Bakker', 'Els', 'els@example.nl')")));
        }
        const auto person = [](const char *last, const char *first, const char *mobile, const char *email) {
            TPersonRecord record;
            record[F::LastName] = QLatin1String(last);
            record[F::FirstName] = QLatin1String(first);
            record[F::Mobile] = QLatin1String(mobile);
            record[F::Email] = QLatin1String(email);
            return record;
        };
        // The stored Piet Jansen has "+31 6 1234 5678". The first row must match him despite the
        // small letter, the blanks and the national form "06-12345678". The later Piet Jansens
        // have another number, so the name alone must not make a match.
        QList<TPersonRecord> incoming{
            person("jansen", " Piet ", "06-12345678", "piet@example.nl"),  // merges: fills in the e-mail
            person("Bakker", "Els", "", "ELS@example.nl"),                 // already there
            person("Jansen", "Piet", "0698765432", ""),                     // another Piet Jansen: added
            person("Jansen", "Piet", "06 98 76 54 32", ""),                 // the row before, again
            person("", "", "0611111111", ""),                               // no name
            person("Vos", "Kim", "", ""),
        };
        // February has no 31st, so no reading of the day and month makes this a date.
        incoming[5][F::Birthday] = QStringLiteral("31-02-1990");
        TImportPlan plan;
        QString error;
        {
            TDatabaseFile db(target);
            QVERIFY(PlanImport(db.Db(), incoming, &plan, &error));
        }
        using A = TImportRow::TAction;
        using R = TImportRow::TRefusal;
        QCOMPARE(plan.Rows[0].Action, A::Merge);
        // The mobile number is the same one in another notation, so only the e-mail address is
        // missing from the stored client.
        QCOMPARE(plan.Rows[0].Fill, QList<F>{F::Email});
        QCOMPARE(plan.Rows[1].Action, A::Same);
        QCOMPARE(plan.Rows[2].Action, A::Add);
        QCOMPARE(plan.Rows[3].Action, A::Refuse);
        QCOMPARE(plan.Rows[3].Refusal, R::SameAsRow);
        // Rows are counted from 1 here: 3 means plan.Rows[2], the first with this number. The
        // blanks in "06 98 76 54 32" do not make it a different one.
        QCOMPARE(plan.Rows[3].EarlierRow, 3);
        QCOMPARE(plan.Rows[4].Action, A::Refuse);
        QCOMPARE(plan.Rows[4].Refusal, R::NoName);
        QCOMPARE(plan.Rows[5].Action, A::Refuse);
        QCOMPARE(plan.Rows[5].Refusal, R::NoDate);
        QCOMPARE(plan.Rows[5].Field, F::Birthday);
        const QString report = ImportReport(plan);
        // The four counts add up to the six incoming rows.
        QVERIFY2(report.startsWith(QLatin1String("1 to add, 1 to merge, 1 already there, 3 refused.")), qPrintable(report));
        QVERIFY2(report.contains(QLatin1String("6 (Kim Vos): refused, the birthday \"31-02-1990\" is no date")),
                 qPrintable(report));
        {
            TDatabaseFile db(target);
            QVERIFY(ApplyImport(db.Db(), plan, &error));
        }
        const QList<TPersonRecord> stored = Read(target);
        // Two clients were stored and one is added; the merged, known and refused rows bring no
        // new person.
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[1][F::Email], QStringLiteral("piet@example.nl"));
        // A merge fills empty fields only, so the stored notation of the number stays and
        // "06-12345678" does not replace it. Index 1 relies on the order in which ReadPeople
        // returns the clients.
        QCOMPARE(stored[1][F::Mobile], QStringLiteral("+31 6 1234 5678"));
    }

    // Every reason an import gives, in either language.
    void reportInEitherLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("lines");
        // The plan has seven rows but the report only six lines below the summary, because a row
        // that is simply added gets no line. The term "Customer" comes out in small letters within
        // a sentence.
        QTest::newRow("English") << "E" << "Customer" << QStringList{
            "1 to add, 1 to merge, 0 already there, 5 refused.",
            "1 (Ann Bos): refused, no name.",
            "2 (Ann Bos): refused, the birthday \"1 May\" is no date (year-month-day).",
            "3 (Ann Bos): refused, the points \"-2\" are no whole number of 0 or more.",
            "4 (Ann Bos): refused, Email is longer than 254 characters.",
            "5 (Ann Bos): refused, the same customer as row 7.",
            "6 (Ann Bos): merged with a stored customer, filling in Birthday, Mobile phone."};
        QTest::newRow("Dutch") << "N" << "Klant" << QStringList{
            "1 toe te voegen, 1 samen te voegen, 0 al aanwezig, 5 geweigerd.",
            "1 (Ann Bos): geweigerd, geen naam.",
            "2 (Ann Bos): geweigerd, de geboortedatum \"1 May\" is geen datum (jaar-maand-dag).",
            "3 (Ann Bos): geweigerd, de punten \"-2\" zijn geen geheel getal van 0 of meer.",
            "4 (Ann Bos): geweigerd, E-mail is langer dan 254 tekens.",
            "5 (Ann Bos): geweigerd, dezelfde klant als rij 7.",
            "6 (Ann Bos): samengevoegd met een opgeslagen klant, aangevuld: Geboortedatum, Mobiele telefoon."};
    }
    void reportInEitherLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, client);
        QFETCH(QStringList, lines);
        using A = TImportRow::TAction;
        using R = TImportRow::TRefusal;
        TImportPlan plan;
        // Each row carries a bad birthday and bad points, so the report has to choose what it
        // quotes by the refusal and not by what looks wrong in the person. The pointer returned
        // leads into plan.Rows and may dangle after the next append, so use it within the same
        // statement.
        const auto row = [&plan](A action, R refusal, F field) {
            TImportRow entry;
            entry.Person[F::FirstName] = QStringLiteral("Ann");
            entry.Person[F::LastName] = QStringLiteral("Bos");
            entry.Person[F::Birthday] = QStringLiteral("1 May");
            entry.Person[F::Points] = QStringLiteral("-2");
            entry.Action = action;
            entry.Refusal = refusal;
            entry.Field = field;
            plan.Rows << entry;
            return &plan.Rows.last();
        };
        row(A::Refuse, R::NoName, F::LastName);
        row(A::Refuse, R::NoDate, F::Birthday);
        row(A::Refuse, R::NoPoints, F::Points);
        row(A::Refuse, R::TooLong, F::Email);
        row(A::Refuse, R::SameAsRow, F::LastName)->EarlierRow = 7;
        row(A::Merge, R::None, F::LastName)->Fill = {F::Birthday, F::Mobile};
        row(A::Add, R::None, F::LastName);
        SetLanguageCode(language);
        SetTerm(Term::CUST, client);
        const QStringList report = ImportReport(plan).split(QLatin1Char('\n'));
        // Language and term are shared by the whole program. They are put back before the
        // comparison, because a failing QCOMPARE leaves the function at once and later tests would
        // run in Dutch.
        SetLanguageCode(QStringLiteral("E"));
        SetTerm(Term::CUST, QString());
        // The lists must match exactly, so a line break at the end of the report would fail here
        // as an extra empty line.
        QCOMPARE(report, lines);
    }

    // The tool: a dry run changes nothing; the import then does what it said.
    void toolDryRunThenImport()
    {
        const QString file = PathOf(QStringLiteral("tool.csv"));
        QFile::remove(file);
        TToolRun run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {"export", "clients", salon, file});
        QCOMPARE(run.ExitCode, 0);
        const QString target = FreshDatabase(QStringLiteral("tool.db"));
        // Taken before the first run of the import, as the reference for the dry runs and for the
        // refused language.
        const QString before = FileHash(target);
        run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {"import", "clients", target, file, "--dry-run"});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.contains(QStringLiteral("%1 to add, 0 to merge").arg(Read(salon).size())), qPrintable(run.Out));
        QCOMPARE(FileHash(target), before);
        run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {"import", "clients", target, file, "--dry-run", "--language", "N"});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.startsWith(QStringLiteral("Proefimport, niets opgeslagen: %1 toe te voegen, 0 samen te voegen")
                                        .arg(Read(salon).size())),
                 qPrintable(run.Out));
        // An unknown language code has to stop the tool before it imports, as this run has no
        // --dry-run to hold it back.
        run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {"import", "clients", target, file, "--language", "X"});
        QCOMPARE(run.ExitCode, 1);
        QCOMPARE(FileHash(target), before);
        QCOMPARE(Read(target).size(), 0);
        run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {"import", "clients", target, file});
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(Read(target), Read(salon));

        // Columns chosen by hand: the second column is left out.
        const QString plain = PathOf(QStringLiteral("plain.csv"));
        QFile out(plain);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("Smit,ignored,kim@example.nl\r\n");
        // Closing writes out the buffer of QFile, so the tool, a separate process, finds the
        // complete line.
        out.close();
        // The file has no heading, so --columns says what each column holds and "-" skips one. The
        // only line must count as a client, which gives "1 to add".
        run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {"import", "clients", target, plain, "--columns", "lastname,-,email"});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.contains(QLatin1String("1 to add")), qPrintable(run.Out));
        // A field name that does not exist must make the tool fail instead of dropping the column
        // silently.
        run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {"import", "clients", target, plain, "--columns", "lastname,nofield"});
        QCOMPARE(run.ExitCode, 1);
    }
};

QTEST_GUILESS_MAIN(TestClientExchange)
#include "test_clientexchange.moc"
