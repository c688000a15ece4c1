// The main window on a salon server while the connection drops and other
// desks store changes.
#include "data/DatabaseAddress.h"
#include "mainwindow/OfflineMark.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "startup/Catalogue.h"
#include "support/DataModuleFixture.h"
#include "support/ShownMainWindow.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QStatusBar>
#include <QUrl>

namespace
{
// A connection of its own to a database of the test server, as another
// program (or the server's administrator) would have.
class TSideConnection
{
public:
    explicit TSideConnection(const QString &address, const QString &name = QStringLiteral("side")) : m_name(name)
    {
        QString error;
        if (!AddConnection(address, m_name, 0, false, &error) || !QSqlDatabase::database(m_name).isOpen())
            qFatal("no side connection: %s", qPrintable(error));
    }
    ~TSideConnection() { QSqlDatabase::removeDatabase(m_name); }
    TSideConnection(const TSideConnection &) = delete;
    TSideConnection &operator=(const TSideConnection &) = delete;

    QVariant Value(const QString &statement, const QVariantList &values = {}) const
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        // A server prepares no schema statements.
        bool done = values.isEmpty() && query.exec(statement);
        if (!values.isEmpty()) {
            query.prepare(statement);
            for (const QVariant &value : values)
                query.addBindValue(value);
            done = query.exec();
        }
        if (!done)
            qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        return query.next() ? query.value(0) : QVariant();
    }

private:
    QString m_name;
};

// New connections to the database at address are refused (true) or taken
// again; set from the server's maintenance database, as the database's own
// connections may not do it.
void RefuseConnections(const QString &address, bool refuse)
{
    QUrl url(address);
    const QString database = url.path().mid(1);
    url.setPath(QStringLiteral("/postgres"));
    const TSideConnection admin(url.toString(), QStringLiteral("admin"));
    admin.Value(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                    .arg(database, refuse ? QStringLiteral("false") : QStringLiteral("true")));
}
} // namespace

class TestFormMainLive : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TMain> main;
    const QDate today = QDate::currentDate();
    int anna = 0;

    TVpEvent *ById(int id) const
    {
        for (TVpEvent *event : main->VpFlexDataStore1->Events()) {
            if (event->RecordID() == id)
                return event;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        VELTRANO_SKIP_WITHOUT_SERVER();
        SetLanguageCode(QStringLiteral("E"));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        anna = fx->AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"), QStringLiteral("de"));
        QVERIFY(fx->dm->RefreshAll());
    }
    void cleanup()
    {
        main.reset();
        fx.reset();
        SetLanguageCode(QStringLiteral("E"));
    }

    // While the server cannot be reached the window says so and a change
    // is refused with the database's words; once it can, the window reads
    // everything again, keeping the current row.
    void droppedConnectionIsOpenedAgain_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "E";
        QTest::newRow("Dutch") << "N";
    }
    void droppedConnectionIsOpenedAgain()
    {
        QFETCH(QString, language);
        SetLanguageCode(language);
        const int kept = fx->AddAppointment(anna, {}, {}, QDateTime(today, QTime(10, 0)));
        const int before = fx->AddAppointment(anna, {}, {}, QDateTime(today, QTime(11, 0)));
        main = ShownMainWindow(*fx->dm);
        QVERIFY(main);
        QVERIFY(ById(kept) && ById(before));
        QVERIFY(fx->dm->Appointments.Locate(QStringLiteral("id"), kept));
        QVERIFY(!main->statusBar()->isVisible());

        TSideConnection side(fx->path);
        const QVariant backend = fx->SqlValue(QStringLiteral("SELECT pg_backend_pid()"));
        RefuseConnections(fx->path, true);
        auto allow = qScopeGuard([this] { RefuseConnections(fx->path, false); });
        // Stored without an announcement: only a full read finds it.
        const int unannounced = side.Value(QStringLiteral("INSERT INTO appointment (date, client_id, duration, ResourceId) "
                                                          "VALUES (?, ?, 30, 1) RETURNING id"),
                                           {QDateTime(today, QTime(12, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")), anna})
                                    .toInt();
        side.Value(QStringLiteral("SELECT pg_terminate_backend(?)"), {backend});

        QTRY_VERIFY(fx->dm->Offline());
        QVERIFY(main->statusBar()->isVisible());
        QCOMPARE(main->lblOffline->text(), GetText(3606));
        QCOMPARE(main->lblOffline->accessibleName(), GetText(3606));
        QVERIFY(!fx->dm->SetSetting(QStringLiteral("TRADENAME"), QStringLiteral("Offline salon")));
        QCOMPARE(fx->ui->messages.size(), 1);
        QCOMPARE(fx->ui->messages.at(0).icon, TUiServices::Icon::Error);
        QVERIFY2(fx->ui->messages.at(0).text.contains(QStringLiteral("not currently accepting connections")),
                 qPrintable(fx->ui->messages.at(0).text));
        QVERIFY(!ById(unannounced));

        RefuseConnections(fx->path, false);
        allow.dismiss();
        QTRY_VERIFY(!fx->dm->Offline());
        QVERIFY(!main->statusBar()->isVisible());
        QVERIFY(ById(unannounced));
        QCOMPARE(fx->dm->Appointments.Value(QStringLiteral("id")).toInt(), kept);
        QCOMPARE(side.Value(QStringLiteral("SELECT count(*) FROM settings WHERE setting = 'TRADENAME'")).toInt(), 0);
        QVERIFY(fx->dm->SetSetting(QStringLiteral("TRADENAME"), QStringLiteral("Back again")));
        QCOMPARE(side.Value(QStringLiteral("SELECT value FROM settings WHERE setting = 'TRADENAME'")).toString(),
                 QStringLiteral("Back again"));
        QCOMPARE(fx->ui->messages.size(), 1);
    }
};

QTEST_MAIN(TestFormMainLive)
#include "test_formmain_live.moc"
