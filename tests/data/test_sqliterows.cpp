// SPDX-License-Identifier: GPL-3.0-or-later
// The data sets read SQLite rows straight from the engine's statement. Every
// value must come out exactly as reading through QSqlQuery gives it, for
// every form a column can be kept in, and an engine failure part way must
// reach the user and leave the rows as they were.
#include "base/WallClock.h"
#include "data/DataSet.h"
#include "data/DbSession.h"
#include "data/KeptForm.h"
#include "data/SqliteRows.h"
#include "support/ScriptedUiServices.h"
#include "support/TestEnvironment.h"
#include "support/TestSql.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Fills one table with values of each storage class and reads it back two ways, through QSqlQuery
// and through TSqliteRows, expecting the same type and value for every cell. The remaining tests
// cover results of no row and one row, and an overflow that strikes on the third row, first at the
// reader itself and then through a data set's refresh. The table is made once and shared by all
// tests, so a test that adds a row has to take it out again.
const QString Connection = QStringLiteral("sqliterows");

// Values of every storage class, and text that is or is almost a stored moment.
const QVariantList Cells = {
    QVariant(),
    0,
    1,
    -7,
    qlonglong(9007199254740993),
    2.5,
    -0.0,
    1e300,
    QString(),
    QStringLiteral("Julia van Dijk"),
    QStringLiteral("Ström, Çelik & Nguyễn 😀"),
    QStringLiteral("a\nb\tc"),
    QStringLiteral("2026-05-01T09:30:00.000"),
    QStringLiteral("2026-05-01T09:30"),
    QStringLiteral("2026-05-01 09:30:15"),
    QStringLiteral("2024-02-29T23:59:59.999"),
    QStringLiteral("2026-02-30T10:00:00.000"),
    QStringLiteral("2026-05-01T24:00:00.000"),
    QStringLiteral("2026-05-01T09:30:00+02:00"),
    QStringLiteral("2026-05-01"),
    QStringLiteral("２０２６-05-01T09:30"),
    QStringLiteral("12"),
    QStringLiteral("true"),
    QByteArray("\x00\x01\xff", 3),
};

} // namespace

class TestSqliteRows : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Built with the connection's name before initTestCase adds that connection, so it cannot
    // serve a query until then.
    TDbSession session{Connection};

    QSqlDatabase db() const { return session.Database(); }

private slots:
    void initTestCase()
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        database.setDatabaseName(QDir(env.Folder()).filePath(QStringLiteral("rows.db")));
        QVERIFY(database.open());
        // The value column has no declared type, so SQLite keeps each value in the class it was
        // bound with. A TEXT column would turn the number 0 into the text '0'.
        RunSql(database, QStringLiteral("CREATE TABLE cell (id INTEGER PRIMARY KEY, value)"));
        // Ids start at 0 and equal the index in Cells, so the row number in a failure message
        // points at the entry. The 24 entries take ids 0 to 23 and the invalid text below takes
        // 24.
        for (int i = 0; i < Cells.size(); ++i)
            RunSql(database, QStringLiteral("INSERT INTO cell (id, value) VALUES (?, ?)"), {i, Cells.at(i)});
        // Text that is no valid UTF-8, as another program might store it.
        RunSql(database, QStringLiteral("INSERT INTO cell (id, value) VALUES (?, CAST(x'41c3e2' AS TEXT))"),
               {int(Cells.size())});
    }

    void cleanupTestCase()
    {
        QSqlDatabase::database(Connection).close();
        // Qt warns when a connection is removed while a handle to it is alive. The handle used to
        // close it was a temporary that ended with its statement.
        QSqlDatabase::removeDatabase(Connection);
    }

    void valuesAsQueryGivesThem_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("as read") << int(QMetaType::UnknownType);
        QTest::newRow("int") << int(QMetaType::Int);
        QTest::newRow("bool") << int(QMetaType::Bool);
        QTest::newRow("double") << int(QMetaType::Double);
        QTest::newRow("date-time") << int(QMetaType::QDateTime);
        QTest::newRow("text") << int(QMetaType::QString);
    }

    // Steps two separate runs of the same statement side by side. The id order makes row n of one
    // the counterpart of row n of the other.
    void valuesAsQueryGivesThem()
    {
        QFETCH(int, type);
        const auto kept = QMetaType::Type(type);
        const QString select = QStringLiteral("SELECT id, value FROM cell ORDER BY id");
        QSqlQuery expected = session.Exec(select);
        QSqlQuery direct = session.Exec(select);
        std::optional<TSqliteRows> rows = TSqliteRows::Of(direct);
        QVERIFY(rows);
        int count = 0;
        while (expected.next()) {
            QVERIFY2(rows->Next(), "the direct read ended early");
            for (int column = 0; column < 2; ++column) {
                QVariant want = expected.value(column);
                // The expected value is read first and converted afterwards, while the direct read
                // is given the wanted type and converts as it reads. Both routes must meet.
                ToKeptForm(want, kept);
                const QVariant got = rows->Value(column, kept);
                const QByteArray where = QByteArray::number(count) + ":" + QByteArray::number(column);
                // The types are compared on their own because QVariant counts an int 1 and a
                // double 1.0 as equal.
                QVERIFY2(got.metaType() == want.metaType(), where + " " + got.metaType().name());
                QVERIFY2(got == want, where + " " + got.toString().toUtf8() + " <> " + want.toString().toUtf8());
            }
            ++count;
        }
        QVERIFY(!rows->Next());
        // Guards against both reads stopping early together: 24 cells and the invalid text make 25
        // rows.
        QCOMPARE(count, Cells.size() + 1);
    }

    void emptyAndSingleRows_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << QStringLiteral("id < 0") << 0;
        QTest::newRow("one") << QStringLiteral("id = 1") << 1;
    }

    void emptyAndSingleRows()
    {
        QFETCH(QString, condition);
        QFETCH(int, rows);
        // Ids begin at 0, so "id < 0" matches nothing, and "id = 1" gives the single value 1
        // checked below.
        QSqlQuery query = session.Exec(QStringLiteral("SELECT id FROM cell WHERE ") + condition);
        std::optional<TSqliteRows> read = TSqliteRows::Of(query);
        QVERIFY(read);
        int count = 0;
        while (read->Next()) {
            QCOMPARE(read->Value(0, QMetaType::Int), QVariant(1));
            ++count;
        }
        QCOMPARE(count, rows);
        // SQLite's own step starts a finished statement over, so the reader has to remember the
        // end and keep answering false.
        QVERIFY(!read->Next());
    }

    // abs() of the smallest integer overflows, on the third row only: the
    // first two have been read when the engine fails.
    void failurePartWayIsReported()
    {
        // The subtraction reaches the smallest 64-bit integer without writing 9223372036854775808,
        // which is itself out of range. CASE confines the abs() to id 2, so ids 0 and 1 come out
        // first.
        QSqlQuery query = session.Exec(QStringLiteral(
            "SELECT CASE WHEN id = 2 THEN abs(-9223372036854775807 - 1) ELSE id END FROM cell ORDER BY id"));
        std::optional<TSqliteRows> rows = TSqliteRows::Of(query);
        QVERIFY(rows);
        QVERIFY(rows->Next());
        QVERIFY(rows->Next());
        try {
            rows->Next();
            QFAIL("the overflow was not reported");
        } catch (const EDatabaseError &error) {
            QVERIFY2(error.Text().contains(QLatin1String("integer overflow")), qPrintable(error.Text()));
        }
    }

    void failedRefreshKeepsTheRows()
    {
        TScriptedUiServices ui;
        TDataSet dataSet(session, QStringLiteral("Cells"));
        dataSet.SetCommandText(QStringLiteral(
            "SELECT id, CASE WHEN id = 2 AND (SELECT count(*) FROM cell) > ? THEN abs(-9223372036854775807 - 1)"
            " ELSE id END AS shown FROM cell ORDER BY id"));
        // The limit equals the present row count: 25 > 25 is false, so opening succeeds. One more
        // row makes it 26 > 25, and the same statement then overflows at id 2.
        dataSet.SetParams({Cells.size() + 1});
        QVERIFY(dataSet.Open());
        QCOMPARE(dataSet.RecordCount(), Cells.size() + 1);
        dataSet.SetRecNo(3);
        RunSql(db(), QStringLiteral("INSERT INTO cell (id, value) VALUES (1000, 'new')"));

        QVERIFY(!dataSet.Refresh());
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY2(ui.messages.first().text.contains(QLatin1String("integer overflow")),
                 qPrintable(ui.messages.first().text));
        QCOMPARE(dataSet.RecordCount(), Cells.size() + 1);
        // Record numbers count from 0 here: position 3 holds id 3. Both the position and the value
        // must outlive a refresh that failed after two good rows.
        QCOMPARE(dataSet.RecNo(), 3);
        QCOMPARE(dataSet.Value(QStringLiteral("shown")), QVariant(qlonglong(3)));
        // Takes the extra row out again, as other tests count on 25 rows.
        RunSql(db(), QStringLiteral("DELETE FROM cell WHERE id = 1000"));
    }
};

QTEST_GUILESS_MAIN(TestSqliteRows)
#include "test_sqliterows.moc"
