// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "dialogs/formFilterApp.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/PersonsPage.h"
#include "mainwindow/formMain.h"
#include "planner/VpContact.h"
#include "planner/VpContactGrid.h"
#include "report/reportClientHistory.h"
#include "support/ChildByName.h"
#include "support/DataModuleFixture.h"
#include "widgets/ButtonComps.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

#include <memory>

namespace {

// Titles come from the model in its own column order, not from the header view, so a column hidden
// or moved on screen would not change the result.
QStringList ColumnTitles(const QTableView *grid)
{
    QStringList titles;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        titles.append(grid->model()->headerData(column, Qt::Horizontal).toString());
    return titles;
}

// Wraps the ids for comparison with FilterValues(). The order is kept, so the comparison also
// fails when the right ids are bound in the wrong order.
QVariantList Values(const QList<int> &ids)
{
    QVariantList values;
    for (int id : ids)
        values.append(id);
    return values;
}

} // namespace

// Each test row gets its own database content and its own main window: init() fills the fixture
// and then builds TMain on it, and cleanup() takes both down. A test chooses clients through
// ShowHistoryOf(), the selection dialog or an action. It then compares what the data set holds
// (filter, bound values, rows) with what the page shows (grid, state panel, note).
class TestFormMainHistory : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Declared after env because it is built from it. Members are destroyed in reverse order, so
    // the window goes before the fixture and the fixture before the environment.
    TDataModuleFixture f{env};
    // A pointer, since the window can be built only after f.Start() and must be gone before
    // f.Stop().
    std::unique_ptr<TMain> main;
    int anna = 0;
    int bob = 0;
    int cleo = 0;

    // Dereferences f.dm, so it may be called only between f.Start() and f.Stop().
    TDataSet &History() { return f.dm->ClientHistory; }
    // Searches the current window by object name at each call, so no widget pointer outlives the
    // window it came from.
    template<typename T> T *Named(const char *name) const { return ChildByName<T>(*main, name); }

    // Ids of the clients named; other names stand for an id nobody has.
    QList<int> Ids(const QStringList &names) const
    {
        // Data functions name clients instead of giving ids, because Qt Test runs a _data function
        // before init() has added anyone. {"anna", "gone"} becomes Anna's id followed by 9999.
        QList<int> ids;
        for (const QString &name : names)
            ids.append(name == QLatin1String("anna") ? anna : name == QLatin1String("bob") ? bob
                       : name == QLatin1String("cleo") ? cleo : 9999);
        return ids;
    }

    // Goes straight to the page and skips the selection dialog. Tests call it after showing the
    // History page.
    void ShowHistoryOf(const QList<int> &ids)
    {
        main->HistoryPage()->ShowClients(ids);
    }

private slots:
    void init()
    {
        // Language and locale are set before the window is built, because the tests compare
        // literal English texts and American dates. Setting them for each row also undoes the
        // locale that datesShowTheirTimes() leaves behind.
        SetLanguageCode(QStringLiteral("E"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(f.Start(QStringLiteral("salon"), false));
        // Type 2 is a client and type 1 a specialist; viewHistoryWithoutCurrentClient() deletes by
        // that number.
        anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        bob = f.AddPerson(2, QStringLiteral("Bakker"), QStringLiteral("Bob"));
        cleo = f.AddPerson(2, QStringLiteral("Smit"), QStringLiteral("Cleo"));
        const int eva = f.AddPerson(1, QStringLiteral("Jansen"), QStringLiteral("Eva"));
        const int cut = f.AddTreatment(QStringLiteral("Cut"));
        // Anna has two appointments, Bob one and Cleo none. The row counts expected in the tests
        // are sums of these.
        f.AddAppointment(anna, eva, cut, QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        f.AddAppointment(anna, eva, cut, QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
        f.AddAppointment(bob, eva, cut, QDateTime(QDate(2026, 3, 3), QTime(11, 0)));
        // Only Anna's older appointment gets a note, so the note box shows which row is current.
        // At 500 characters it also shows that a long note arrives whole.
        f.Sql(QStringLiteral("UPDATE appointment SET note = ? WHERE client_id = ? AND date LIKE '2026-03-02%'"),
              {QString(500, QLatin1Char('n')), anna});
        // The rows above were added behind the data module, so it reads everything again before
        // the window is built on it.
        QVERIFY(f.dm->RefreshAll());
        main = std::make_unique<TMain>(*f.dm);
    }

    void cleanup()
    {
        // The window was built on *f.dm, so it has to go before the fixture stops.
        main.reset();
        f.Stop();
    }

    // The first showing in a run opens nothing.
    void firstShowing()
    {
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        QCOMPARE(main->PageControl1->currentWidget(), main->HistoryPage());
        QVERIFY(!History().Active());
        QVERIFY(main->pnlFilterHistoryState->text().isEmpty());
        // 2000 is the width before clients are chosen; condition() finds 200 once the query is
        // open.
        QCOMPARE(Named<QTableView>("DBGrid1")->columnWidth(0), 2000);
        QVERIFY(Named<QPlainTextEdit>("DBMemo2")->toPlainText().isEmpty());
        QCOMPARE(main->btnSelect->Caption(), GetText(Txt::Select) + " customer");
    }

    // One bound value per id, in the order chosen; a second choice
    // replaces the first condition.
    void condition_data()
    {
        // The ids need not belong to anyone, because the condition depends only on how many there
        // are: 3, 9 and 17 give three question marks.
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("condition");
        QTest::newRow("one") << QList<int>{17} << "client_id IN (?)";
        QTest::newRow("three") << QList<int>{3, 9, 17} << "client_id IN (?,?,?)";
    }
    void condition()
    {
        QFETCH(QList<int>, ids);
        QFETCH(QString, condition);
        QCOMPARE(THistoryPage::HistoryCondition(ids), condition);
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        // An earlier choice gives the second one something to replace. In the row with one id, a
        // leftover condition would show in the filter text; in the row with three, the text is the
        // same and only the bound values tell the choices apart.
        ShowHistoryOf({anna, bob, cleo});
        ShowHistoryOf(ids);
        QCOMPARE(History().Filter(), condition);
        QCOMPARE(History().FilterValues(), Values(ids));
        QVERIFY(History().Active());
        QCOMPARE(Named<QTableView>("DBGrid1")->columnWidth(0), 200);
    }

    // Names in the order chosen; a client that no longer exists leaves its separator.
    void statePanel_data()
    {
        // The panel text starts with a space and puts "; " between names. Bob's one row and Anna's
        // two make 3. An unknown id adds an empty name and no rows.
        QTest::addColumn<QStringList>("clients");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("rows");
        QTest::newRow("two") << QStringList{"bob", "anna"} << " Bob Bakker; Anna Vries" << 3;
        QTest::newRow("missing") << QStringList{"anna", "gone"} << " Anna Vries; " << 2;
        QTest::newRow("no appointments") << QStringList{"cleo"} << " Cleo Smit" << 0;
    }
    void statePanel()
    {
        QFETCH(QStringList, clients);
        // Names can be turned into ids only here, after init() has added the clients.
        const QList<int> ids = Ids(clients);
        QFETCH(QString, panel);
        QFETCH(int, rows);
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        ShowHistoryOf(ids);
        QCOMPARE(main->pnlFilterHistoryState->text(), panel);
        // For Cleo this tells an open query without rows from one that was never opened.
        QVERIFY(History().Active());
        QCOMPARE(Named<QTableView>("DBGrid1")->model()->rowCount(), rows);
    }

    // Marking two rows in the selection dialog shows both clients.
    void selectButtonChoosesClients()
    {
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        // The click on btnSelect does not return until the modal dialog closes, so the dialog's
        // part is queued first and runs inside the dialog's own event loop.
        QTimer::singleShot(0, this, [] {
            TFilterApp *dialog = nullptr;
            // The timer may fire before the dialog is active, hence the wait. If none appears the
            // step gives up, and the checks after the click fail.
            if (!QTest::qWaitFor([&dialog] {
                    dialog = qobject_cast<TFilterApp *>(QApplication::activeModalWidget());
                    return dialog != nullptr;
                }))
                return;
            QTableView *grid = dialog->DBGrid1;
            // visualRect() gives viewport coordinates, so the click has to go to the viewport and
            // not to the grid itself.
            const auto click = [grid](int row, Qt::KeyboardModifiers modifiers) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                                  grid->visualRect(grid->model()->index(row, 1)).center());
            };
            // The plain click comes first because it replaces the selection; Ctrl then adds row 0
            // to row 2. In the other order only one row would stay marked.
            click(2, {});
            click(0, Qt::ControlModifier);
            QTest::mouseClick(dialog->btnSelect, Qt::LeftButton);
        });
        QTest::mouseClick(main->btnSelect, Qt::LeftButton);
        QCOMPARE(main->HistoryPage()->HistoryClientIds().size(), 2);
        QVERIFY(History().Active());
        QCOMPARE(History().FilterValues(), Values(main->HistoryPage()->HistoryClientIds()));
        QVERIFY(main->pnlFilterHistoryState->text().contains(QStringLiteral("; ")));
    }

    void cancelledSelectionChangesNothing()
    {
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        // Bob is chosen first so that a cancel which cleared or changed the choice would be
        // noticed.
        ShowHistoryOf({bob});
        QTimer::singleShot(0, this, [] {
            if (QTest::qWaitFor([] { return qobject_cast<TFilterApp *>(QApplication::activeModalWidget()); }))
                QTest::mouseClick(qobject_cast<TFilterApp *>(QApplication::activeModalWidget())->btnCancel,
                                  Qt::LeftButton);
        });
        QTest::mouseClick(main->btnSelect, Qt::LeftButton);
        QCOMPARE(main->HistoryPage()->HistoryClientIds(), QList<int>{bob});
        QCOMPARE(main->pnlFilterHistoryState->text(), QStringLiteral(" Bob Bakker"));
    }

    void columnsAndNote()
    {
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        ShowHistoryOf({anna});
        QCOMPARE(ColumnTitles(Named<QTableView>("DBGrid1")),
                 (QStringList{"Customer", "Date/time", "Specialist", "Treatment", "Duration", "Price", "Created on"}));
        QTableView *grid = Named<QTableView>("DBGrid1");
        // Newest first: the older appointment, with the long note, is the second row.
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("3/9/26 10:00:00 AM"));
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Anna Vries"));
        QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("Jansen"));
        QCOMPARE(grid->model()->index(0, 4).data().toString(), QStringLiteral("30 min."));
        // The note box follows the current row, which is now the newer appointment without a note.
        QVERIFY(Named<QPlainTextEdit>("DBMemo2")->toPlainText().isEmpty());
        // Making the second row current is what brings up the long note.
        grid->setCurrentIndex(grid->model()->index(1, 1));
        QCOMPARE(Named<QPlainTextEdit>("DBMemo2")->toPlainText(), QString(500, QLatin1Char('n')));
        QVERIFY(Named<QPlainTextEdit>("DBMemo2")->isReadOnly());
        QCOMPARE(Named<QPlainTextEdit>("DBMemo2")->accessibleName(), QStringLiteral("Note"));
        QCOMPARE(Named<QTableView>("DBGrid1")->accessibleName(), QStringLiteral("History"));
    }

    // Dates show with their times: the columns are as wide as their texts.
    void datesShowTheirTimes_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom);
        QTest::newRow("nl_NL") << QLocale(QLocale::Dutch, QLocale::Netherlands);
    }
    void datesShowTheirTimes()
    {
        QFETCH(QLocale, locale);
        // Replaces the American locale from init() before the grid is filled, so the dates are
        // formatted for the row's locale.
        QLocale::setDefault(locale);
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        ShowHistoryOf({anna});
        QTableView *grid = Named<QTableView>("DBGrid1");
        const QString text = grid->model()->index(0, 1).data().toString();
        QVERIFY(text.contains(QLatin1Char(':')));
        // The text must fit with at least 8 pixels to spare: a date 120 pixels wide needs a column
        // of 128 or more.
        QVERIFY2(grid->columnWidth(1) >= grid->fontMetrics().horizontalAdvance(text) + 8,
                 qPrintable(QStringLiteral("%1: %2").arg(text).arg(grid->columnWidth(1))));
        QCOMPARE(grid->columnWidth(0), 200);
    }

    // Leaving closes the query; coming back opens it for the same clients.
    void switchingPages()
    {
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        ShowHistoryOf({bob, anna});
        main->actViewAppointmants->trigger();
        QVERIFY(!History().Active());
        // Added to the database while the query is closed. The count of 4 below (Bob's 1, Anna's 2
        // and this one) is reached only if coming back reads the rows again.
        f.AddAppointment(bob, {}, {}, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        main->actViewHistory->trigger();
        QVERIFY(History().Active());
        QCOMPARE(History().FilterValues(), Values({bob, anna}));
        QCOMPARE(History().RecordCount(), 4);
    }

    void refreshReadsAgain()
    {
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        ShowHistoryOf({cleo});
        QCOMPARE(History().RecordCount(), 0);
        // Written behind the open query, so the new row can appear only through the refresh.
        f.AddAppointment(cleo, {}, {}, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        main->actRefresh->trigger();
        QVERIFY(History().Active());
        QCOMPARE(Named<QTableView>("DBGrid1")->model()->rowCount(), 1);
    }

    // "View history" acts only on the client list with a marked card.
    void viewHistoryFromClientList()
    {
        main->ShowView(TMain::MainFolder, TMain::AppointmentsItem);
        main->actCurrentClientHistory->trigger();
        QCOMPARE(main->PageControl1->currentWidget(), main->AppointmentsPage());
        main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        // Bob's card is found by its record id, so the order of the cards does not matter.
        for (TVpContact *contact : main->ClientsPage()->Grid()->ShownContacts())
            if (contact->RecordID() == bob)
                main->ClientsPage()->Grid()->SetActiveContact(contact);
        main->actCurrentClientHistory->trigger();
        QCOMPARE(main->PageControl1->currentWidget(), main->HistoryPage());
        QCOMPARE(main->HistoryPage()->HistoryClientIds(), QList<int>{bob});
        QCOMPARE(History().RecordCount(), 1);
    }

    void viewHistoryIsOnTheClientListPopup()
    {
        const QList<QAction *> entries = main->ClientsPage()->Grid()->PopupMenu()->actions();
        // at() must not be given an index outside the list, so the size is checked before the last
        // but one entry is read.
        QVERIFY(entries.size() >= 2);
        QVERIFY(entries.at(entries.size() - 2)->isSeparator());
        QCOMPARE(entries.last(), main->actCurrentClientHistory);
    }

    void viewHistoryWithoutCurrentClient()
    {
        // Appointments go before the clients they refer to. RefreshAll() then empties the client
        // list, which leaves no card to be current.
        f.Sql(QStringLiteral("DELETE FROM appointment"));
        f.Sql(QStringLiteral("DELETE FROM person WHERE persontype_id = 2"));
        QVERIFY(f.dm->RefreshAll());
        main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        main->actCurrentClientHistory->trigger();
        QCOMPARE(main->PageControl1->currentWidget(), main->ClientsPage());
        QVERIFY(main->HistoryPage()->HistoryClientIds().isEmpty());
    }

    // Preview and Print work on the History page; a preview needs clients.
    void previewNeedsClients()
    {
        TrepClientHistory report(*f.dm);
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        // Called directly so that the enabled states are up to date without waiting for the event
        // loop.
        main->UpdateActions();
        QVERIFY(main->actPreview->isEnabled());
        QVERIFY(main->actPrint->isEnabled());
        main->actPreview->trigger();
        QCOMPARE(f.Errors(), QStringList{GetText(Txt::NothingPreviewSelectClient)});
        QCOMPARE(GetText(Txt::NothingPreviewSelectClient),
                 QStringLiteral("Nothing to preview; please select a customer first."));
    }

    void previewUsesPrintMargins()
    {
        // The window is not handed this report, yet the margins are read back from it afterwards,
        // so it has to exist before the preview is triggered.
        TrepClientHistory report(*f.dm);
        // A decimal comma counts even in the American locale: "12,5" becomes 12.5. Text that is no
        // number gives 0, and the right margin, which the test leaves alone, gives 5.
        f.dm->SetSetting(QStringLiteral("LMARGIN"), QStringLiteral("12,5"));
        f.dm->SetSetting(QStringLiteral("TMARGIN"), QStringLiteral("abc"));
        main->ApplySalonSettings();
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        ShowHistoryOf({anna});
        main->UpdateActions();
        // The preview is modal and holds up trigger(), so closing it is queued beforehand.
        QTimer::singleShot(0, this, [] {
            if (QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }))
                QApplication::activeModalWidget()->close();
        });
        main->actPreview->trigger();
        QCOMPARE(report.Report().leftMargin, 12.5);
        QCOMPARE(report.Report().topMargin, 0.0);
        QCOMPARE(report.Report().rightMargin, 5.0);
        QVERIFY(f.Errors().isEmpty());
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestFormMainHistory)
#include "test_formmainhistory.moc"
