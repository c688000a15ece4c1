// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/StoredActions.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "dataadmin/DatabaseUpgrade.h"
#include "support/DatabaseLock.h"
#include "support/TestEnvironment.h"
#include "support/TestSql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace
{

// For statements whose refusal is the point of the test. False covers a statement that can't be
// prepared as well as one the database rejects, so the length test runs the same statement again
// with a value that fits.
bool Try(QSqlDatabase &db, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// Gives the first column of the first row. With no row the result is an invalid QVariant, which
// reads as null, 0 or empty text, just as a stored NULL does.
QVariant Value(QSqlDatabase &db, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query = RunSql(db, statement, values);
    return query.next() ? query.value(0) : QVariant();
}

// The text is pasted in after FROM, so it may carry a condition too, as in "Resources WHERE
// ResourceID = 1".
int Count(QSqlDatabase &db, const QString &from)
{
    return Value(db, QStringLiteral("SELECT count(*) FROM ") + from).toInt();
}
} // namespace

// Each slot, and each row of its table, starts with a newly created database and an open
// connection to it. Helpers write through db(); slots that look at the file itself, or hand it to
// CheckDatabase, close the connection first with file.reset(). Most rules are tested in pairs: a
// write that must be refused, and a similar one that must be accepted.
class TestSchema : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    QString path;
    // Held by pointer so that a slot can close the connection midway and, if it needs to, open the
    // file again.
    std::unique_ptr<TDatabaseFile> file;

    // May be called only while file is set: after file.reset() there is no object to take the
    // connection from.
    QSqlDatabase &db() { return file->Db(); }

    // Writes to the person table itself and not to a view, so the caller picks the type: 1 for a
    // specialist, 2 for a client.
    qint64 AddPerson(int type, const QString &lastname)
    {
        return RunSql(db(), QStringLiteral("INSERT INTO person (persontype_id, lastname) VALUES (?, ?)"), {type, lastname})
            .lastInsertId()
            .toLongLong();
    }
    // An invalid QVariant is stored as NULL, so a test names just the links it is about. Date and
    // duration are the same for each call, which is allowed even for one specialist.
    qint64 AddAppointment(const QVariant &client, const QVariant &employee, const QVariant &treatment,
                          const QVariant &note = QVariant())
    {
        return RunSql(db(),
                   QStringLiteral("INSERT INTO appointment (date, client_id, employee_id, treatment_id, duration, note) "
                                  "VALUES (?, ?, ?, ?, 30, ?)"),
                   {QDateTime(QDate(2026, 3, 2), QTime(10, 0)), client, employee, treatment, note})
            .lastInsertId()
            .toLongLong();
    }

private slots:
    // CreateDatabase refuses a name that exists, so the file of the slot or row before has to be
    // removed first.
    void init()
    {
        path = QDir(env.Folder()).filePath(QStringLiteral("schema.db"));
        QFile::remove(path);
        QString error;
        QVERIFY2(CreateDatabase(path, &error), qPrintable(error));
        file = std::make_unique<TDatabaseFile>(path);
        QVERIFY2(file->IsOpen(), qPrintable(file->Error()));
    }
    // Does no harm when the slot has already closed the connection, as resetting an empty pointer
    // does nothing.
    void cleanup() { file.reset(); }

    void tablesHaveTheirColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        // Both views show the whole person table, so they share this text; a column added to the
        // table has to appear in both.
        const QString personColumns = QStringLiteral(
            "id INTEGER, persontype_id INTEGER, lastname TEXT, firstname TEXT, initials TEXT, prefix TEXT, "
            "title TEXT, birthday DATETIME, tel_private TEXT, fax_private TEXT, tel_work TEXT, fax_work TEXT, "
            "mobile TEXT, email TEXT, website TEXT, address TEXT, city TEXT, zip TEXT, state TEXT, "
            "country TEXT, note TEXT, time_stamp DATETIME, ResourceID INTEGER");
        QTest::newRow("treatment") << "treatment"
                                   << "id INTEGER, description_short TEXT, description_long TEXT, price DOUBLE, "
                                      "duration INTEGER, time_stamp DATETIME";
        QTest::newRow("appointment") << "appointment"
                                     << "id INTEGER, date DATETIME, client_id INTEGER, employee_id INTEGER, "
                                        "treatment_id INTEGER, duration INTEGER, price DOUBLE, note TEXT, "
                                        "time_stamp DATETIME, ResourceId INTEGER";
        QTest::newRow("Clients") << "Clients" << personColumns;
        QTest::newRow("Hairdressers") << "Hairdressers" << personColumns;
        QTest::newRow("EmployeeInfo") << "EmployeeInfo" << "employee_id INTEGER, category INTEGER";
        QTest::newRow("clientcard") << "clientcard" << "person_id INTEGER, points INTEGER";
        QTest::newRow("Settings") << "Settings" << "Setting TEXT, Value TEXT";
        QTest::newRow("Resources") << "Resources"
                                   << "ResourceID INTEGER, Description TEXT, Notes TEXT, ImageIndex INTEGER, "
                                      "Active BOOLEAN";
        QTest::newRow("Tasks") << "Tasks"
                               << "RecordID INTEGER, ResourceID INTEGER, Complete BOOLEAN, Description TEXT, "
                                  "Details TEXT, CreatedOn DATETIME, CompletedOn DATETIME, DueDate DATETIME, "
                                  "Category INTEGER, Priority INTEGER";
    }
    void tablesHaveTheirColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QSqlQuery info = RunSql(db(), QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
        QStringList found;
        while (info.next())
            found << info.value(0).toString() + QLatin1Char(' ') + info.value(1).toString();
        QCOMPARE(found.join(QStringLiteral(", ")), columns);
    }

    void emptyDatabaseHoldsResourceOneOnly()
    {
        QCOMPARE(Value(db(), QStringLiteral("PRAGMA user_version")).toInt(), DatabaseSchemaVersion);
        QCOMPARE(Count(db(), QStringLiteral("Resources WHERE ResourceID = 1 AND Active = 1")), 1);
        // Resource 1 is the one row expected in these tables, because new persons and appointments
        // refer to it from the start.
        for (const char *table : {"Resources", "treatment", "person", "appointment", "EmployeeInfo", "clientcard",
                                  "Settings", "Tasks"})
            QCOMPARE(Count(db(), QLatin1String(table)), QLatin1String(table) == QLatin1String("Resources") ? 1 : 0);
        // An action may have several steps, each a row of its own, so two names give three rows:
        // ClearTreatment first writes the note and then clears the treatment.
        QCOMPARE(Count(db(), QStringLiteral("StoredAction WHERE Name IN ('ClearEmp', 'ClearTreatment')")), 3);
    }

    void textLengthsAreEnforced_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<int>("length");
        QTest::newRow("treatment name")
            << "treatment" << "INSERT INTO treatment (description_short) VALUES (?)" << 35;
        QTest::newRow("setting value") << "Settings" << "INSERT INTO Settings (Setting, Value) VALUES ('KEY', ?)" << 50;
        QTest::newRow("setting key") << "Settings" << "INSERT INTO Settings (Setting) VALUES (?)" << 10;
        // The limits are written out again here instead of being read from the schema, so changing
        // one there without meaning to fails this test.
        const QList<std::pair<const char *, int>> personColumns = {
            {"lastname", 50}, {"firstname", 25}, {"initials", 10}, {"prefix", 10}, {"title", 15},
            {"tel_private", 18}, {"fax_private", 18}, {"tel_work", 18}, {"fax_work", 18}, {"mobile", 18},
            {"email", 254}, {"website", 50}, {"address", 50}, {"city", 50}, {"zip", 10}, {"state", 30},
            {"country", 50}};
        for (const auto &[column, length] : personColumns)
            QTest::addRow("person %s", column)
                << "person" << QStringLiteral("INSERT INTO person (%1) VALUES (?)").arg(QLatin1String(column)) << length;
        QTest::newRow("task description") << "Tasks" << "INSERT INTO Tasks (Description) VALUES (?)" << 255;
        QTest::newRow("task details") << "Tasks" << "INSERT INTO Tasks (Details) VALUES (?)" << 255;
        QTest::newRow("resource notes") << "Resources" << "INSERT INTO Resources (Notes) VALUES (?)" << 255;
    }
    void textLengthsAreEnforced()
    {
        QFETCH(QString, table);
        QFETCH(QString, insert);
        QFETCH(int, length);
        const int before = Count(db(), table);
        // The letter is one character but two bytes in UTF-8. For a treatment name 36 of them must
        // be refused, while the 35 that fit take 70 bytes, so a limit that counted bytes would
        // fail the second try.
        QVERIFY(!Try(db(), insert, {QString(length + 1, QLatin1Char('\xe9'))}));
        // The counts are compared with the one before, not with 0 and 1, because Resources already
        // holds a row.
        QCOMPARE(Count(db(), table), before);
        QVERIFY2(Try(db(), insert, {QString(length, QLatin1Char('\xe9'))}), qPrintable(insert));
        QCOMPARE(Count(db(), table), before + 1);
    }

    void settingKeyIsUniqueWhateverItsCase()
    {
        RunSql(db(), QStringLiteral("INSERT INTO Settings (Setting, Value) VALUES ('TRADENAME', 'Salon')"));
        // The key differs only in case, and the lookup in small letters below finds the same row,
        // so a setting can't end up stored twice under two spellings.
        QVERIFY(!Try(db(), QStringLiteral("INSERT INTO Settings (Setting, Value) VALUES ('TradeName', 'Other')")));
        QCOMPARE(Value(db(), QStringLiteral("SELECT Value FROM Settings WHERE Setting = ?"), {QStringLiteral("tradename")})
                     .toString(),
                 QStringLiteral("Salon"));
    }

    void datesAreStoredInOneTextForm()
    {
        // The time has seconds and milliseconds, so the stored text shows whether any part is
        // lost. With the year first and fixed widths, sorting the text also sorts by time.
        const QDateTime moment(QDate(2026, 12, 31), QTime(23, 30, 15, 250));
        const qint64 id = AddAppointment(QVariant(), QVariant(), QVariant());
        RunSql(db(), QStringLiteral("UPDATE appointment SET date = ?, time_stamp = ? WHERE id = ?"), {moment, moment, id});
        QCOMPARE(Value(db(), QStringLiteral("SELECT date FROM appointment WHERE id = ?"), {id}).toString(),
                 QStringLiteral("2026-12-31T23:30:15.250"));
        // Text in another order must be refused: a single "31-12-2026" among the others would sort
        // and compare wrongly.
        QVERIFY(!Try(db(), QStringLiteral("UPDATE appointment SET date = ? WHERE id = ?"),
                     {QStringLiteral("31-12-2026 23:30"), id}));
        // The UPDATE below needs a row to work on. Without one it would change nothing and
        // succeed, and the refusal could not be seen.
        AddPerson(2, QStringLiteral("Bakker"));
        // A QDate has no time part, so its text is not in the one form; a birthday has to be bound
        // as a QDateTime at midnight, as in the next statement.
        QVERIFY(!Try(db(), QStringLiteral("UPDATE person SET birthday = ?"), {QDate(2026, 12, 31)}));
        RunSql(db(), QStringLiteral("UPDATE person SET birthday = ?"), {QDateTime(QDate(1899, 12, 30), QTime(0, 0))});
        // An empty QDateTime is stored as NULL, not as empty text.
        RunSql(db(), QStringLiteral("UPDATE appointment SET time_stamp = ? WHERE id = ?"), {QDateTime(), id});
        QVERIFY(Value(db(), QStringLiteral("SELECT time_stamp FROM appointment WHERE id = ?"), {id}).isNull());
    }

    void viewsWriteTheirOwnPersonType_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("otherView");
        QTest::addColumn<int>("type");
        QTest::newRow("Clients") << "Clients" << "Hairdressers" << 2;
        QTest::newRow("Hairdressers") << "Hairdressers" << "Clients" << 1;
    }
    void viewsWriteTheirOwnPersonType()
    {
        QFETCH(QString, view);
        QFETCH(QString, otherView);
        QFETCH(int, type);
        // The types are 1 and 2, so 3 - 2 = 1 and 3 - 1 = 2.
        const int otherType = 3 - type;
        // The other view needs a row of its own; otherwise the unconditional UPDATE through it
        // further down would have nothing to change and would prove little.
        AddPerson(otherType, QStringLiteral("Other"));
        // The view decides the type, whatever the row says.
        RunSql(db(), QStringLiteral("INSERT INTO %1 (persontype_id, lastname, firstname) VALUES (?, ?, ?)").arg(view),
            {otherType, QStringLiteral("Jansen"), QStringLiteral("Eva")});
        // SQLite can write to a view only through triggers, and the last insert id does not keep
        // the id of a row that a trigger added, so the new person is looked up by name.
        const QVariant id = Value(db(), QStringLiteral("SELECT id FROM person WHERE lastname = 'Jansen'"));
        QCOMPARE(Value(db(), QStringLiteral("SELECT persontype_id FROM person WHERE id = ?"), {id}).toInt(), type);
        // The insert named no resource, so the view or the table has to fill in resource 1.
        QCOMPARE(Value(db(), QStringLiteral("SELECT ResourceID FROM person WHERE id = ?"), {id}).toInt(), 1);
        QCOMPARE(Count(db(), view), 1);
        QCOMPARE(Count(db(), otherView), 1);

        RunSql(db(), QStringLiteral("UPDATE %1 SET lastname = ?, city = ? WHERE id = ?").arg(view),
            {QStringLiteral("Jansen-de Vries"), QStringLiteral("Utrecht"), id});
        QCOMPARE(Value(db(), QStringLiteral("SELECT lastname || '/' || city FROM %1 WHERE id = ?").arg(view), {id})
                     .toString(),
                 QStringLiteral("Jansen-de Vries/Utrecht"));
        // There is no WHERE on purpose: the statement reaches each row the other view shows, and
        // the person of this view must not be among them.
        RunSql(db(), QStringLiteral("UPDATE %1 SET lastname = 'Changed'").arg(otherView));
        QCOMPARE(Value(db(), QStringLiteral("SELECT lastname FROM person WHERE id = ?"), {id}).toString(),
                 QStringLiteral("Jansen-de Vries"));

        // Deleting an id that the other view does not show is no error; it just removes nothing.
        // The same id through its own view then does remove the person.
        RunSql(db(), QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(otherView), {id});
        QCOMPARE(Count(db(), view), 1);
        RunSql(db(), QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(view), {id});
        QCOMPARE(Count(db(), view), 0);
        QCOMPARE(Count(db(), otherView), 1);
    }

    void idsAreNeverReused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::newRow("treatment") << "treatment" << "id" << "description_short";
        QTest::newRow("person") << "person" << "id" << "lastname";
        QTest::newRow("appointment") << "appointment" << "id" << "note";
        QTest::newRow("Tasks") << "Tasks" << "RecordID" << "Description";
    }
    void idsAreNeverReused()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, column);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES ('x')").arg(table, column);
        RunSql(db(), insert);
        // The row deleted is the one with the highest id, the case that matters. After ids 1 and
        // 2, an ordinary SQLite key would hand out 2 again once row 2 is gone; here the next one
        // must be 3, so nothing that still mentions 2 can come to mean another row.
        const qint64 last = RunSql(db(), insert).lastInsertId().toLongLong();
        RunSql(db(), QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {last});
        QCOMPARE(RunSql(db(), insert).lastInsertId().toLongLong(), last + 1);
    }

    void clearEmpLeavesAppointmentsWithoutSpecialist_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("plain name") << "emp_id";
        // Callers may write the parameter with its colon or without, and both must bind to the
        // same place in the statement.
        QTest::newRow("with colon") << ":emp_id";
    }
    void clearEmpLeavesAppointmentsWithoutSpecialist()
    {
        QFETCH(QString, key);
        const qint64 client = AddPerson(2, QStringLiteral("Bakker"));
        const qint64 specialist = AddPerson(1, QStringLiteral("Smit"));
        const qint64 colleague = AddPerson(1, QStringLiteral("Visser"));
        // Three appointments for the specialist and one for a colleague: afterwards four must
        // remain, three without a specialist, and the colleague's unchanged. An action that
        // ignored its parameter would clear all four.
        for (int i = 0; i < 3; ++i)
            AddAppointment(client, specialist, QVariant());
        const qint64 other = AddAppointment(client, colleague, QVariant());
        QString error;
        QVERIFY2(RunStoredAction(db(), QStringLiteral("ClearEmp"), {{key, specialist}}, &error), qPrintable(error));
        QCOMPARE(Count(db(), QStringLiteral("appointment")), 4);
        QCOMPARE(Count(db(), QStringLiteral("appointment WHERE employee_id IS NULL")), 3);
        QCOMPARE(Value(db(), QStringLiteral("SELECT employee_id FROM appointment WHERE id = ?"), {other}).toLongLong(),
                 colleague);
        // Deleting the specialist afterwards must not take the appointments along, so the count is
        // taken once more.
        RunSql(db(), QStringLiteral("DELETE FROM Hairdressers WHERE id = ?"), {specialist});
        QCOMPARE(Count(db(), QStringLiteral("appointment")), 4);
    }

    void clearTreatmentNotesTheDeletedTreatment_data()
    {
        QTest::addColumn<QVariant>("note");
        QTest::addColumn<QString>("expected");
        const QString line = QStringLiteral("Treatment \"Highlights\" has been deleted.");
        // A note that is NULL or empty becomes the line alone, with no line break before it.
        QTest::newRow("no note") << QVariant() << line;
        QTest::newRow("empty note") << QVariant(QString()) << line;
        QTest::newRow("note") << QVariant(QStringLiteral("Allergic to ammonia")) << "Allergic to ammonia\n" + line;
        // The note already ends in a line break, so no second one may be added; otherwise an empty
        // line would appear between the two.
        QTest::newRow("note ending in a line break") << QVariant(QStringLiteral("Coffee\n")) << "Coffee\n" + line;
    }
    void clearTreatmentNotesTheDeletedTreatment()
    {
        QFETCH(QVariant, note);
        QFETCH(QString, expected);
        const qint64 treatment =
            RunSql(db(), QStringLiteral("INSERT INTO treatment (description_short) VALUES ('Highlights')"))
                .lastInsertId()
                .toLongLong();
        const qint64 kept = RunSql(db(), QStringLiteral("INSERT INTO treatment (description_short) VALUES ('Cut')"))
                                .lastInsertId()
                                .toLongLong();
        const qint64 affected = AddAppointment(QVariant(), QVariant(), treatment, note);
        // An appointment with another treatment and its own note shows that the action keeps to
        // the id it was given.
        const qint64 untouched = AddAppointment(QVariant(), QVariant(), kept, QStringLiteral("Keep"));
        QString error;
        QVERIFY2(RunStoredAction(db(), QStringLiteral("ClearTreatment"), {{QStringLiteral("treatment_id"), treatment}},
                                 &error),
                 qPrintable(error));
        // Only after the action: it was given just the id, yet the note quotes the name, so the
        // treatment's row has to be there while it runs.
        RunSql(db(), QStringLiteral("DELETE FROM treatment WHERE id = ?"), {treatment});
        QSqlQuery row = RunSql(db(), QStringLiteral("SELECT note, treatment_id FROM appointment WHERE id = ?"), {affected});
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), expected);
        // The link is cleared, so the note is the one place where the appointment still tells what
        // the treatment was.
        QVERIFY(row.value(1).isNull());
        row = RunSql(db(), QStringLiteral("SELECT note, treatment_id FROM appointment WHERE id = ?"), {untouched});
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("Keep"));
        QCOMPARE(row.value(1).toLongLong(), kept);
    }

    void storedActionRefusesBadCalls_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown action") << "DropEverything" << QVariantMap{{"id", 1}} << "no stored action";
        // The map does hold a value, but under the name of another action's parameter. The call
        // must fail and name the missing one, not run with NULL in its place.
        QTest::newRow("no value") << "ClearTreatment" << QVariantMap{{"emp_id", 1}} << ":treatment_id";
    }
    void storedActionRefusesBadCalls()
    {
        QFETCH(QString, action);
        QFETCH(QVariantMap, params);
        QFETCH(QString, message);
        const qint64 treatment = RunSql(db(), QStringLiteral("INSERT INTO treatment (description_short) VALUES ('Cut')"))
                                     .lastInsertId()
                                     .toLongLong();
        AddAppointment(QVariant(), QVariant(), treatment);
        QString error;
        QVERIFY(!RunStoredAction(db(), action, params, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // One count covers both steps of ClearTreatment: the link is still there and no note was
        // written.
        QCOMPARE(Count(db(), QStringLiteral("appointment WHERE treatment_id IS NOT NULL AND note IS NULL")), 1);
    }

    // The trigger lets the first step pass, as that step does not set treatment_id, and aborts the
    // second. Being temporary, it belongs to this connection alone and is not stored in the
    // database file.
    void storedActionIsAllOrNothing()
    {
        const qint64 treatment = RunSql(db(), QStringLiteral("INSERT INTO treatment (description_short) VALUES ('Cut')"))
                                     .lastInsertId()
                                     .toLongLong();
        AddAppointment(QVariant(), QVariant(), treatment);
        // The second step fails, so the note the first step wrote must go too.
        RunSql(db(), QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF treatment_id ON appointment "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QString error;
        QVERIFY(!RunStoredAction(db(), QStringLiteral("ClearTreatment"), {{QStringLiteral("treatment_id"), treatment}},
                                 &error));
        QVERIFY2(error.contains(QLatin1String("refused")), qPrintable(error));
        // A note that stayed behind would claim a deletion that never took place, and a second try
        // would add the line again.
        QCOMPARE(Count(db(), QStringLiteral("appointment WHERE note IS NULL AND treatment_id IS NOT NULL")), 1);
    }

    void deletingAClientTakesItsAppointmentsAndCard()
    {
        const qint64 client = AddPerson(2, QStringLiteral("Bakker"));
        const qint64 otherClient = AddPerson(2, QStringLiteral("de Boer"));
        // The points differ, so the 7 found at the end shows that the right card is left and not
        // just that one card is.
        RunSql(db(), QStringLiteral("INSERT INTO clientcard (person_id, points) VALUES (?, 5), (?, 7)"),
            {client, otherClient});
        AddAppointment(client, QVariant(), QVariant());
        AddAppointment(client, QVariant(), QVariant());
        AddAppointment(otherClient, QVariant(), QVariant());
        // The delete goes through the view, as a person of this type is removed there, and must
        // still reach the appointments and the card that refer to the person.
        RunSql(db(), QStringLiteral("DELETE FROM Clients WHERE id = ?"), {client});
        QCOMPARE(Count(db(), QStringLiteral("appointment")), 1);
        QCOMPARE(Count(db(), QStringLiteral("clientcard")), 1);
        QCOMPARE(Value(db(), QStringLiteral("SELECT points FROM clientcard")).toInt(), 7);
    }

    // Unlike a client, a specialist may go while the appointments stay: the colour row is deleted
    // and the appointment merely loses its link, here without ClearEmp having run first.
    void deletingASpecialistTakesItsColour()
    {
        const qint64 client = AddPerson(2, QStringLiteral("Bakker"));
        const qint64 specialist = AddPerson(1, QStringLiteral("Smit"));
        RunSql(db(), QStringLiteral("INSERT INTO EmployeeInfo (employee_id, category) VALUES (?, 3)"), {specialist});
        const qint64 appointment = AddAppointment(client, specialist, QVariant());
        RunSql(db(), QStringLiteral("DELETE FROM Hairdressers WHERE id = ?"), {specialist});
        QCOMPARE(Count(db(), QStringLiteral("EmployeeInfo")), 0);
        QVERIFY(Value(db(), QStringLiteral("SELECT employee_id FROM appointment WHERE id = ?"), {appointment}).isNull());
    }

    void oneColourAndOneCardPerPerson()
    {
        const qint64 client = AddPerson(2, QStringLiteral("Bakker"));
        RunSql(db(), QStringLiteral("INSERT INTO clientcard (person_id, points) VALUES (?, 1)"), {client});
        QVERIFY(!Try(db(), QStringLiteral("INSERT INTO clientcard (person_id, points) VALUES (?, 2)"), {client}));
        // No person has this id, so a card can't be stored for somebody who does not exist.
        QVERIFY(!Try(db(), QStringLiteral("INSERT INTO clientcard (person_id, points) VALUES (?, 2)"), {client + 100}));
        const qint64 specialist = AddPerson(1, QStringLiteral("Smit"));
        // Tried while the specialist has no colour yet, so the refusal comes from the value 10 and
        // not from a second row. The 9 stored next is the highest that is accepted.
        QVERIFY(!Try(db(), QStringLiteral("INSERT INTO EmployeeInfo (employee_id, category) VALUES (?, 10)"),
                     {specialist}));
        RunSql(db(), QStringLiteral("INSERT INTO EmployeeInfo (employee_id, category) VALUES (?, 9)"), {specialist});
        // Another category, but the same person: there may be one row per specialist, so a colour
        // has to be changed with an UPDATE.
        QVERIFY(!Try(db(), QStringLiteral("INSERT INTO EmployeeInfo (employee_id, category) VALUES (?, 1)"),
                     {specialist}));
    }

    void createRefusesAnExistingFileAndAMissingFolder()
    {
        // The connection is closed first, so nothing of this process can change the file between
        // the two readings.
        file.reset();
        // The function's QFile is closed again when it returns, before CreateDatabase is called on
        // the same path.
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QString error;
        QVERIFY(!CreateDatabase(path, &error));
        QVERIFY2(error.contains(QLatin1String("already exists")), qPrintable(error));
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);

        // The missing folders must not be made on the way: a mistyped path should give an error,
        // not a new database in a place nobody looks.
        const QString nowhere = QDir(env.Folder()).filePath(QStringLiteral("no/such/folder/dbvt.db"));
        QVERIFY(!CreateDatabase(nowhere, &error));
        QVERIFY2(error.contains(QLatin1String("does not exist")), qPrintable(error));
        QVERIFY(!QFile::exists(nowhere));
    }

    // A file from before the guards keeps what it holds and opens after the
    // upgrade that adds them; only new writes are held to them.
    void guardsAddedLaterLeaveStoredValuesAlone()
    {
        QSqlQuery guards(db());
        QVERIFY(guards.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'guard%'")));
        // The names are collected first and the query finished before the loop drops anything, as
        // that changes the very table the query reads.
        QStringList names;
        while (guards.next())
            names << guards.value(0).toString();
        QVERIFY(!names.isEmpty());
        guards.finish();
        for (const QString &name : names)
            RunSql(db(), QStringLiteral("DROP TRIGGER ") + name);
        // With the guards in place this negative duration would be refused, as the last insert in
        // this slot shows; it stands for a row stored before they existed.
        RunSql(db(), QStringLiteral("INSERT INTO appointment (date, duration, note) VALUES ('2026-03-02T10:00:00.000', -30, 'old')"));

        QString error;
        QVERIFY2(RunUpgradeSteps(db(), 1, &error), qPrintable(error));
        // As many guards as were dropped must be back, whatever their number, so a new guard needs
        // no change here but does need its place in an upgrade step.
        QCOMPARE(Count(db(), QStringLiteral("sqlite_master WHERE type = 'trigger' AND name LIKE 'guard%'")), int(names.size()));
        QCOMPARE(Value(db(), QStringLiteral("SELECT duration FROM appointment WHERE note = 'old'")).toInt(), -30);
        // Changing another column of the old row must work although its duration is still -30;
        // otherwise such an appointment could no longer be edited at all.
        QVERIFY(Try(db(), QStringLiteral("UPDATE appointment SET note = 'kept' WHERE note = 'old'")));
        // Writing the duration is checked again, so an old wrong value can stay but can't be
        // replaced by another wrong one.
        QVERIFY(!Try(db(), QStringLiteral("UPDATE appointment SET duration = -31 WHERE note = 'kept'")));
        QVERIFY(!Try(db(), QStringLiteral("INSERT INTO appointment (date, duration) VALUES ('2026-03-02T10:00:00.000', -30)")));
        file.reset();
        // The check must accept the old value too, or a database with such a row would be reported
        // as damaged after its upgrade.
        QVERIFY(CheckDatabase(path).IsOk());
    }

    // A program killed in the middle of a change leaves a journal; the
    // read-only looks play it back instead of calling the file unreadable.
    void checkPlaysBackAChangeAKilledProgramLeft()
    {
        // 200 rows with 2000 characters each make about 400,000 characters, so the UPDATE that
        // follows has to change many pages and not just one.
        for (int i = 0; i < 200; ++i)
            RunSql(db(), QStringLiteral("INSERT INTO treatment (description_short, description_long) VALUES ('before', ?)"),
                   {QString(2000, QLatin1Char('x'))});
        // This connection has to be closed before another process takes its lock on the file and
        // changes it.
        file.reset();
        TDatabaseLock killed;
        QVERIFY(killed.Hold(path, QStringLiteral("UPDATE treatment SET description_short = 'after'")));
        // Killed, the process gets no chance to roll back, so its journal stays behind. Its end is
        // waited for because its locks last until then.
        killed.process.kill();
        QVERIFY(killed.process.waitForFinished(10000));
        // Without a journal there would be nothing to play back, and the checks below would pass
        // without testing anything.
        QVERIFY(QFile::exists(path + QStringLiteral("-journal")));

        // The structure check runs first, so it is the one that meets the journal; the full check
        // and the ordinary opening follow.
        const TDatabaseCheck structure = CheckDatabaseStructure(path);
        QVERIFY2(structure.IsOk(), qPrintable(structure.Message));
        const TDatabaseCheck check = CheckDatabase(path);
        QVERIFY2(check.IsOk(), qPrintable(check.Message));
        file = std::make_unique<TDatabaseFile>(path);
        // Both counts are needed: no row of the unfinished change may remain, and all 200 old ones
        // must be back.
        QCOMPARE(Count(db(), QStringLiteral("treatment WHERE description_short = 'after'")), 0);
        QCOMPARE(Count(db(), QStringLiteral("treatment WHERE description_short = 'before'")), 200);
    }

    void checkTellsWhatIsWrong_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<TDatabaseCheck::TStatus>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("intact") << "" << TDatabaseCheck::TStatus::Ok << "intact";
        QTest::newRow("missing") << "remove" << TDatabaseCheck::TStatus::Missing << "does not exist";
        QTest::newRow("text file") << "text" << TDatabaseCheck::TStatus::NotADatabase << "not a database";
        // To SQLite a file of no bytes is a valid database without tables, so it can't be told by
        // its header as the text file can; the message differs while the status is the same.
        QTest::newRow("empty file") << "empty" << TDatabaseCheck::TStatus::NotADatabase << "not a Veltrano database";
        QTest::newRow("damaged pages") << "pages" << TDatabaseCheck::TStatus::Damaged << "";
        QTest::newRow("newer program") << "newer" << TDatabaseCheck::TStatus::NewerVersion << "newer program";
        QTest::newRow("older program") << "older" << TDatabaseCheck::TStatus::OlderVersion << "needs version";
        // The version is still right in this row, so the loss is found only by comparing the
        // tables, and the message has to name the one that is gone.
        QTest::newRow("table gone") << "drop" << TDatabaseCheck::TStatus::Damaged << "Tasks";
    }
    void checkTellsWhatIsWrong()
    {
        QFETCH(QString, damage);
        QFETCH(TDatabaseCheck::TStatus, status);
        QFETCH(QString, message);
        // The damage done with SQL needs the open connection and so comes first; the damage to the
        // file's bytes follows after file.reset().
        if (damage == QLatin1String("newer"))
            RunSql(db(), QStringLiteral("PRAGMA user_version = %1").arg(DatabaseSchemaVersion + 1));
        if (damage == QLatin1String("older"))
            RunSql(db(), QStringLiteral("PRAGMA user_version = %1").arg(DatabaseSchemaVersion - 1));
        if (damage == QLatin1String("drop"))
            RunSql(db(), QStringLiteral("DROP TABLE Tasks"));
        file.reset();
        QFile f(path);
        if (damage == QLatin1String("remove"))
            QVERIFY(f.remove());
        if (damage == QLatin1String("text") || damage == QLatin1String("empty")) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 24 characters repeated 400 times make 9600 bytes, far more than the 100 of a SQLite
            // header, so the file is refused for what it contains and not for being too short.
            if (damage == QLatin1String("text"))
                f.write(QByteArray("Appointments for Monday\n").repeated(400));
        }
        if (damage == QLatin1String("pages")) {
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            // The first 4096 bytes, with the header, stay whole, so the file still opens as a
            // database, and the rest is overwritten up to the old size. The damage shows only when
            // the pages behind are read.
            QVERIFY(f.seek(4096));
            f.write(QByteArray(size - 4096, '\x5a'));
        }
        // Writes the buffered bytes out before the check reads the file; in the rows that never
        // opened it this does nothing.
        f.close();
        const TDatabaseCheck check = CheckDatabase(path);
        // The message is compared before the status, so a failing row prints what the check really
        // said.
        QVERIFY2(check.Message.contains(message), qPrintable(check.Message));
        QCOMPARE(check.Status, status);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
