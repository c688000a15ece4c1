// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a salon server while the connection drops and other
// desks store changes.
#include "base/Catalogue.h"
#include "base/DatabaseAddress.h"
#include "base/TextIds.h"
#include "dialogs/formAppointment.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/OfflineMark.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "support/DataModuleFixture.h"
#include "support/ShownMainWindow.h"
#include "support/VisibleWindow.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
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
        for (TVpEvent *event : main->AppointmentsPage()->DataStore()->Events()) {
            if (event->RecordID() == id)
                return event;
        }
        return nullptr;
    }

    // The other desk: a program of its own on the same salon, with machine
    // settings of its own. The id it printed, -1 when it failed.
    int OtherDesk(const QStringList &arguments) const
    {
        QProcess desk;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELTRANO_MACHINE_SETTINGS"), env.Folder() + QStringLiteral("/other-desk.ini"));
        desk.setProcessEnvironment(environment);
        desk.start(QStringLiteral(VELTRANO_DESK_DRIVER), QStringList{fx->path} + arguments);
        if (!desk.waitForFinished(60000) || desk.exitStatus() != QProcess::NormalExit || desk.exitCode() != 0) {
            qWarning("the other desk failed: %s", desk.readAllStandardError().constData());
            return -1;
        }
        return desk.readAllStandardOutput().trimmed().toInt();
    }

    // Opens the appointment's dialog, replaces its note with typed, lets
    // during() run with the dialog open, then presses OK.
    void EditNote(int id, const QString &typed, const std::function<void(TDialogAppointment &)> &during = {})
    {
        bool pressed = false;
        QTimer::singleShot(0, main.get(), [&] {
            TDialogAppointment *dialog = WaitForVisibleWindow<TDialogAppointment>();
            QVERIFY(dialog);
            dialog->ApntNote->setFocus();
            dialog->ApntNote->selectAll();
            QTest::keyClicks(dialog->ApntNote, typed);
            if (during)
                during(*dialog);
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
            pressed = true;
        });
        QTest::mouseDClick(main->AppointmentsPage()->DayView(), Qt::LeftButton, Qt::NoModifier, DrawnBlock(id).center());
        QVERIFY(pressed);
    }

    // Where the planner draws the appointment.
    QRect DrawnBlock(int id) const
    {
        TVpDayView *view = main->AppointmentsPage()->DayView();
        view->SetTopHour(8);
        const QList<TVpEvent *> events = view->DataStore()->EventsBetween(today, today);
        for (const TVpDayPainter::TBlock &block : view->Painter().Blocks(view->Painter().Geometry(view->PlannerRect()), events)) {
            if (block.event->RecordID() == id)
                return block.rect;
        }
        return {};
    }

    QString StoredNote(int id)
    {
        return fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString();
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
        QCOMPARE(main->lblOffline->text(), GetText(Txt::OfflineConnectionDatabaseServer));
        QCOMPARE(main->lblOffline->accessibleName(), GetText(Txt::OfflineConnectionDatabaseServer));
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

    // Booked at the other desk, the appointment is drawn in this desk's
    // planner without anything done here.
    void otherDesksBookingAppearsInThePlanner()
    {
        main = ShownMainWindow(*fx->dm);
        QVERIFY(main);
        TVpDayView *view = main->AppointmentsPage()->DayView();
        QCOMPARE(view->Date(), today);
        const QDateTime start(today, QTime(14, 0));
        const int id = OtherDesk({QStringLiteral("book"), QString::number(anna), start.toString(Qt::ISODate)});
        QVERIFY(id > 0);
        QElapsedTimer waited;
        waited.start();
        QTRY_VERIFY(ById(id));
        qInfo("drawn here %lld ms after the other desk ended", static_cast<long long>(waited.elapsed()));
        QCOMPARE(ById(id)->StartTime(), start);
        const QList<TVpEvent *> events = view->DataStore()->EventsBetween(today, today);
        QCOMPARE(events, QList<TVpEvent *>{ById(id)});
        QCOMPARE(view->Painter().Blocks(view->Painter().Geometry(view->PlannerRect()), events).size(), 1);
        QVERIFY(fx->ui->messages.isEmpty());
    }

    // Both desks change the same appointment: the other desk stores first,
    // this desk's dialog stays as typed meanwhile; its OK stores nothing and
    // says why once, keeps what was typed as not stored, and the change
    // made once more is stored.
    void sameAppointmentChangedAtBothDesks()
    {
        const int id = fx->AddAppointment(anna, {}, {}, QDateTime(today, QTime(10, 0)));
        fx->Sql(QStringLiteral("UPDATE appointment SET note = 'as booked' WHERE id = ?"), {id});
        main = ShownMainWindow(*fx->dm);
        QVERIFY(main);
        QSignalSpy read(fx->dm.get(), &TDataModule1::OtherDesksChangesRead);

        EditNote(id, QStringLiteral("typed here"), [&](TDialogAppointment &dialog) {
            QCOMPARE(OtherDesk({QStringLiteral("note"), QString::number(id), QStringLiteral("changed there")}), id);
            QTRY_COMPARE(read.count(), 1);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.ApntNote->toPlainText(), QStringLiteral("typed here"));
            QCOMPARE(ById(id)->Note(), QStringLiteral("typed here"));
        });
        QCOMPARE(fx->ui->messages.size(), 1);
        QCOMPARE(fx->ui->messages.at(0).icon, TUiServices::Icon::Error);
        // It says what the planner shows: what was typed, hatched, to store again.
        const QString said = fx->ui->messages.at(0).text;
        QCOMPARE(said,
                 GetText(Txt::AppointmentNotStored) + QLatin1Char('\n') + GetText(Txt::ChangedElsewhereWhileOpen)
                     + QLatin1Char('\n') + GetText(Txt::HatchedUntilStoredAgain));
        QVERIFY2(!said.contains(GetText(Txt::RecordChangedDeletedAnother)), qPrintable(said));
        QCOMPARE(StoredNote(id), QStringLiteral("changed there"));
        // What was typed here stays in the planner, marked not stored.
        QVERIFY(ById(id)->NotStored());
        QCOMPARE(ById(id)->Note(), QStringLiteral("typed here"));

        EditNote(id, QStringLiteral("typed again"));
        QCOMPARE(StoredNote(id), QStringLiteral("typed again"));
        QVERIFY(!ById(id)->NotStored());
        QCOMPARE(fx->ui->messages.size(), 1);
    }
};

QTEST_MAIN(TestFormMainLive)
#include "test_formmain_live.moc"
