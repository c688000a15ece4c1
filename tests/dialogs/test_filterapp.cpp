// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DataModuleFixture.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "dialogs/formFilterApp.h"
#include "widgets/ButtonComps.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

using TScript = std::function<void(TFilterApp &)>;

// Runs SelectPersons while script drives the shown dialog; a script that
// fails to end the dialog leaves it cancelled so the test cannot hang.
QVariant RunDialog(TFilterApp &dialog, int initialId, const TScript &script)
{
    // SelectPersons blocks until the dialog ends, so the script is queued first and runs from the
    // dialog's event loop. With the dialog as context object, the timer call is dropped if the
    // dialog is destroyed before it fires.
    QTimer::singleShot(0, &dialog, [&dialog, script] {
        if (QTest::qWaitFor([&] { return dialog.isVisible(); }))
            script(dialog);
        if (dialog.isVisible())
            dialog.done(0);
    });
    // Returns after the dialog has ended, so whatever the script stored through its captures is
    // ready for the caller to check.
    return dialog.SelectPersons(initialId);
}

QPoint RowPoint(QTableView *grid, int row)
{
    // visualRect gives viewport coordinates, so the point fits mouse events sent to
    // grid->viewport() and not to the grid itself.
    return grid->visualRect(grid->model()->index(row, 1)).center();
}

void ClickRow(QTableView *grid, int row, Qt::KeyboardModifiers modifiers = {})
{
    // Without modifiers the click starts a new selection; with Ctrl it adds the row to the marked
    // ones.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, RowPoint(grid, row));
}

} // namespace

// Tests the person chooser with simulated keys and clicks, against one salon that initTestCase()
// fills and all tests share. The datasets in it keep their filter and current row from one test to
// the next, as does the language, so a test that changes the filter or the language must put it
// back. Without a call to SetDataSource() the dialog lists the specialists.
class TestFilterApp : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Declared after env, which it is built from, so it is also destroyed before env if
    // cleanupTestCase() has not released it already.
    std::unique_ptr<TDataModuleFixture> salon;
    // Clients in list order (by last name).
    int adams = 0, smalley = 0, smith = 0, smyth = 0, zwart = 0;
    // Specialist ids, named after first names, while the client ids above go by last name. The
    // order is that of the last names, Aalders to Flier.
    int anna = 0, bert = 0, cor = 0, dirk = 0, eva = 0, fenna = 0;

private slots:
    void initTestCase()
    {
        // The captions and column titles compared in the tests are the English ones, so the
        // language is set before anything else is built.
        SetLanguageCode(QStringLiteral("E"));
        salon = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(salon->Start(QStringLiteral("salon"), false));
        adams = salon->AddClient(QStringLiteral("Adams"), QStringLiteral("Jane"));
        // Smith is added before Smalley although Smalley comes first in the list, so a result in
        // order of entry differs from one in list order.
        smith = salon->AddClient(QStringLiteral("Smith"), QStringLiteral("Karel"));
        smalley = salon->AddClient(QStringLiteral("Smalley"), QStringLiteral("Bea"));
        smyth = salon->AddClient(QStringLiteral("Smyth"), QStringLiteral("joost"));
        zwart = salon->AddClient(QStringLiteral("Zwart"), QStringLiteral("Anna"));
        anna = salon->AddSpecialist(QStringLiteral("Aalders"), QStringLiteral("Anna"));
        bert = salon->AddSpecialist(QStringLiteral("Bakker"), QStringLiteral("Bert"));
        cor = salon->AddSpecialist(QStringLiteral("Claassen"), QStringLiteral("Cor"));
        dirk = salon->AddSpecialist(QStringLiteral("Dekker"), QStringLiteral("Dirk"));
        eva = salon->AddSpecialist(QStringLiteral("Evers"), QStringLiteral("Eva"));
        fenna = salon->AddSpecialist(QStringLiteral("Flier"), QStringLiteral("Fenna"));
        QVERIFY(salon->dm->RefreshAll());
    }

    void cleanupTestCase() { salon.reset(); }

    void ResultKinds_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");  // -2: the id of the row the dialog opened on
        QTest::newRow("Select button") << "select" << -2;
        QTest::newRow("Enter in the search box") << "enter" << -2;
        QTest::newRow("Enter in the list") << "enter-grid" << -2;
        QTest::newRow("double click") << "double" << -2;
        // The three kinds of result stay distinct: a person's id for a choice, -1 for everybody
        // and 0 for a cancelled dialog.
        QTest::newRow("Show All") << "showall" << -1;
        QTest::newRow("Cancel button") << "cancel" << 0;
        QTest::newRow("Escape") << "escape" << 0;
        QTest::newRow("Escape in the list") << "escape-grid" << 0;
        QTest::newRow("close box") << "close" << 0;
    }

    void ResultKinds()
    {
        QFETCH(QString, action);
        QFETCH(int, expected);
        TFilterApp dialog;
        const QVariant result = RunDialog(dialog, dirk, [&](TFilterApp &d) {
            if (action == "select")
                QTest::mouseClick(d.btnSelect, Qt::LeftButton, {}, QPoint(5, 5));
            else if (action == "enter")
                QTest::keyClick(d.eLName, Qt::Key_Return);
            else if (action == "enter-grid") {
                d.DBGrid1->setFocus();
                // Key_Enter is the keypad key, whereas the search box case sends Key_Return; both
                // have to accept the row.
                QTest::keyClick(d.DBGrid1, Qt::Key_Enter);
            } else if (action == "double") {
                // RecNo() counts from 0 like the grid's rows, so it can be used as the row to
                // click.
                const QPoint at = RowPoint(d.DBGrid1, d.DataSource()->RecNo());
                // A real double click is preceded by an ordinary press and release, so the single
                // click is sent first. It falls on the current row and leaves the choice
                // unchanged.
                QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, at);
            } else if (action == "showall")
                QTest::mouseClick(d.btnShowAll, Qt::LeftButton, {}, QPoint(5, 5));
            else if (action == "cancel")
                QTest::mouseClick(d.btnCancel, Qt::LeftButton, {}, QPoint(5, 5));
            else if (action == "escape")
                QTest::keyClick(d.eFName, Qt::Key_Escape);
            else if (action == "escape-grid")
                QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
            else if (action == "close")
                d.close();
        });
        // Also for Show All and Cancel the variant must hold a plain int, not a list or an invalid
        // value.
        QCOMPARE(result.typeId(), QMetaType::Int);
        // dirk is the id the dialog was opened on, so the choosing actions, marked -2 in the
        // table, must return it unchanged.
        QCOMPARE(result.toInt(), expected == -2 ? dirk : expected);
        QVERIFY(!dialog.isVisible());
    }

    void OpensOnTheInitialPerson_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<QString>("expectedLastName");
        QTest::newRow("specialist chosen") << 0 << "Evers";   // 0: the id of Evers
        QTest::newRow("none chosen (-1)") << -1 << "Aalders";
    }

    void OpensOnTheInitialPerson()
    {
        QFETCH(int, initial);
        QFETCH(QString, expectedLastName);
        TFilterApp dialog;
        QString shown;
        QString focused;
        RunDialog(dialog, initial == 0 ? eva : initial, [&](TFilterApp &d) {
            const int row = d.DBGrid1->currentIndex().row();
            shown = d.DataSource()->Value(row, d.DataSource()->FieldIndex("lastname")).toString();
            // The focus may arrive a little after the dialog becomes visible, so this waits for
            // it. On a timeout it leaves the lambda, focused stays empty and the comparison below
            // fails.
            QTRY_VERIFY(d.eLName->hasFocus());
            focused = QApplication::focusWidget()->objectName();
        });
        QCOMPARE(shown, expectedLastName);
        QCOMPARE(focused, QStringLiteral("eLName"));
    }

    void UnknownInitialIdKeepsTheCurrentRow()
    {
        // Puts the list on a row other than the first. If the unknown id made the dialog jump to
        // the top, the result would be Aalders' id instead of cor.
        DataModule1()->Hairdressers.Locate(QStringLiteral("id"), cor);
        TFilterApp dialog;
        QCOMPARE(RunDialog(dialog, 99999, [](TFilterApp &d) { QTest::keyClick(d.eLName, Qt::Key_Return); }).toInt(),
                 cor);
    }

    void IncrementalSearchByLastThenFirstName()
    {
        TFilterApp dialog;
        dialog.SetDataSource(&DataModule1()->Clients);
        QString lastAfterS, lastAfterSm, firstBoxAfterJ, lastBoxAfterJ, lastAfterJ, lastAfterNoMatch;
        const QVariant result = RunDialog(dialog, 0, [&](TFilterApp &d) {
            TDataSet &clients = *d.DataSource();
            // Goes to the first match in list order: Smalley comes before Smith and Smyth. The
            // next key, making "sm", still matches that row.
            QTest::keyClick(d.eLName, Qt::Key_S);
            lastAfterS = clients.Value(QStringLiteral("lastname")).toString();
            QTest::keyClick(d.eLName, Qt::Key_M);
            lastAfterSm = clients.Value(QStringLiteral("lastname")).toString();
            QTest::keyClick(d.eLName, Qt::Key_Q);   // "smq" matches nobody
            lastAfterNoMatch = clients.Value(QStringLiteral("lastname")).toString();
            // Typing in the first name box empties the last name box, so "smq" no longer counts.
            // "j" alone finds Jane Adams, who is listed before joost Smyth.
            QTest::keyClick(d.eFName, Qt::Key_J);
            firstBoxAfterJ = d.eFName->text();
            lastBoxAfterJ = d.eLName->text();
            lastAfterJ = clients.Value(QStringLiteral("lastname")).toString();
            // With "jo" Jane no longer matches, so the search moves on to joost, and Return gives
            // the id of Smyth.
            QTest::keyClick(d.eFName, Qt::Key_O);
            QTest::keyClick(d.eFName, Qt::Key_Return);
        });
        QCOMPARE(lastAfterS, QStringLiteral("Smalley"));
        QCOMPARE(lastAfterSm, QStringLiteral("Smalley"));
        QCOMPARE(lastAfterNoMatch, QStringLiteral("Smalley"));
        QCOMPARE(firstBoxAfterJ, QStringLiteral("j"));
        QVERIFY(lastBoxAfterJ.isEmpty());
        QCOMPARE(lastAfterJ, QStringLiteral("Adams"));   // Jane
        QCOMPARE(result.toInt(), smyth);                 // "jo": joost
    }

    void SearchIgnoresCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Three letters are needed to tell the clients apart, since "sm" alone would stop at
        // Smalley in each of these cases.
        QTest::newRow("capitals") << "SMY" << "Smyth";
        QTest::newRow("small letters") << "smi" << "Smith";
        QTest::newRow("mixed") << "sMa" << "Smalley";
    }

    void SearchIgnoresCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        TFilterApp dialog;
        dialog.SetDataSource(&DataModule1()->Clients);
        const QVariant result = RunDialog(dialog, 0, [&](TFilterApp &d) {
            QTest::keyClicks(d.eLName, typed);
            QTest::keyClick(d.eLName, Qt::Key_Return);
        });
        // Translates the returned id back into a last name, because the table rows hold names and
        // the ids are assigned at run time.
        QCOMPARE(salon->SqlValue("SELECT lastname FROM person WHERE id = ?", {result.toInt()}).toString(),
                 expected);
    }

    void DownAfterSearchMovesOneRowAndEmptiesTheBoxes()
    {
        TFilterApp dialog;
        dialog.SetDataSource(&DataModule1()->Clients);
        QString lastBox, firstBox;
        int searchRow = -1;
        const QVariant result = RunDialog(dialog, 0, [&](TFilterApp &d) {
            QTest::keyClicks(d.eLName, QStringLiteral("sm"));
            searchRow = d.DataSource()->RecNo();
            // Fills the second box too, so that the test sees both being emptied. No first name
            // starts with "x", so this text cannot lead to another row.
            d.eFName->setText(QStringLiteral("x"));
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            lastBox = d.eLName->text();
            firstBox = d.eFName->text();
            // A failure here leaves the lambda without choosing; RunDialog then cancels the dialog
            // and the check on the result fails too.
            QCOMPARE(d.DataSource()->RecNo(), searchRow + 1);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        });
        // Row 1 is Smalley, the second client in the list. One step down is row 2, Smith, whose id
        // is expected as the result.
        QCOMPARE(searchRow, 1);
        QVERIFY(lastBox.isEmpty());
        QVERIFY(firstBox.isEmpty());
        QCOMPARE(result.toInt(), smith);
    }

    void MarkedRowsGiveIdsInListOrder()
    {
        TFilterApp dialog;
        dialog.SetDataSource(&DataModule1()->Clients);
        dialog.SetMultiSelect(true);
        const QVariant three = RunDialog(dialog, 0, [&](TFilterApp &d) {
            // Marks Smyth, Adams and Smith in that order. The result must be adams, smith, smyth,
            // so it follows the list and not the clicks.
            ClickRow(d.DBGrid1, 3);
            ClickRow(d.DBGrid1, 0, Qt::ControlModifier);
            ClickRow(d.DBGrid1, 2, Qt::ControlModifier);
            QTest::mouseClick(d.btnSelect, Qt::LeftButton, {}, QPoint(5, 5));
        });
        QVERIFY(three.canConvert<QList<int>>());
        QCOMPARE(three.value<QList<int>>(), (QList<int>{adams, smith, smyth}));
        // The dataset is left on row 3, Smyth, the last marked person in list order, although row
        // 2 was clicked last.
        QCOMPARE(DataModule1()->Clients.RecNo(), 3);

        // Uses the same dialog a second time: the three earlier marks must not return. With a
        // single marked row the result is a plain int even in multi-select mode, so callers have
        // to handle both forms.
        const QVariant one = RunDialog(dialog, 0, [&](TFilterApp &d) {
            ClickRow(d.DBGrid1, 1);
            QTest::mouseClick(d.btnSelect, Qt::LeftButton, {}, QPoint(5, 5));
        });
        QCOMPARE(one.typeId(), QMetaType::Int);
        QCOMPARE(one.toInt(), smalley);
    }

    void ColumnTitlesOfEachList_data()
    {
        QTest::addColumn<bool>("clients");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("clients") << true
                                 << QStringList{"Initials", "First Name", "Last Name", "Title",
                                                "Birthday", "Address", "Full Name"};
        QTest::newRow("specialists") << false
                                     << QStringList{"Full Name", "Initials", "First Name",
                                                    "Last Name", "Title"};
    }

    void ColumnTitlesOfEachList()
    {
        QFETCH(bool, clients);
        QFETCH(QStringList, titles);
        TFilterApp dialog;
        if (clients)
            dialog.SetDataSource(&DataModule1()->Clients);
        QStringList shown;
        int firstWidth = 0;
        RunDialog(dialog, 0, [&](TFilterApp &d) {
            QAbstractItemModel *model = d.DBGrid1->model();
            for (int column = 0; column < model->columnCount(); ++column)
                shown.append(model->headerData(column, Qt::Horizontal).toString());
            // Read while the dialog is shown, and compared below for the specialists alone, whose
            // first column is the full name.
            firstWidth = d.DBGrid1->columnWidth(0);
        });
        QCOMPARE(shown, titles);
        if (!clients)
            QCOMPARE(firstWidth, 200);
        // The dialog is a local object and outlives its closing, so its captions can still be read
        // here.
        QCOMPARE(dialog.btnSelect->Caption(), QStringLiteral("Select"));
        QCOMPARE(dialog.btnShowAll->Caption(), QStringLiteral("Show All"));
        QCOMPARE(dialog.Label1->text(), QStringLiteral("Search for"));
    }

    void TitlesFollowTheLanguage()
    {
        // The language is switched before the dialog is constructed, so both its captions and the
        // column titles are made in Dutch.
        SetLanguageCode(QStringLiteral("N"));
        TFilterApp dialog;
        QString first, cancel;
        RunDialog(dialog, 0, [&](TFilterApp &d) {
            first = d.DBGrid1->model()->headerData(0, Qt::Horizontal).toString();
            cancel = d.btnCancel->Caption();
        });
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the later tests in Dutch.
        SetLanguageCode(QStringLiteral("E"));
        QCOMPARE(first, QStringLiteral("Volledige naam"));
        QCOMPARE(cancel, QStringLiteral("Annuleren"));
    }

    void EmptyListSelectsNothing()
    {
        TDataSet &clients = DataModule1()->Clients;
        // No client has the id -5, so the list is empty. The filter acts on the shared dataset and
        // would empty it for later tests as well.
        clients.SetFilter(QStringLiteral("id = ?"), {-5});
        TFilterApp dialog;
        dialog.SetDataSource(&clients);
        const QVariant result = RunDialog(dialog, 0, [](TFilterApp &d) {
            QTest::keyClicks(d.eLName, QStringLiteral("sm"));
            QTest::keyClick(d.eLName, Qt::Key_Return);
        });
        // Cleared before the check, since a failing QCOMPARE would leave the function with the
        // filter still set.
        clients.ClearFilter();
        // With no row to choose, Return after a search gives 0, the same value as a cancelled
        // dialog.
        QCOMPARE(result.toInt(), 0);
    }

    void TheThreeUses_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<int>("captionId");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<int>("cancelLeft");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("list");
        // The Cancel button's place depends on Show All: it stands at x = 169 when that button is
        // shown and at 260 when it is not. The history use is the one that allows several rows.
        QTest::newRow("planner specialist")
            << "planner" << Txt::ChooseSpecialistFilterAppointments << true << 169 << false << "Hairdressers";
        QTest::newRow("history clients") << "history" << Txt::ChooseClientViewHistory << false << 260 << true
                                         << "Clients";
        QTest::newRow("appointment client")
            << "appointment" << Txt::ChooseClientViewHistory << false << 260 << false << "Clients";
    }

    void TheThreeUses()
    {
        QFETCH(QString, use);
        QFETCH(int, captionId);
        QFETCH(bool, showAll);
        QFETCH(int, cancelLeft);
        QFETCH(bool, multi);
        QFETCH(QString, list);
        QWidget window;
        auto *button = new TEncartaButton(&window);
        button->move(200, 10);
        window.resize(400, 300);
        window.show();
        QString caption, shownList;
        bool shownAll = false, multiple = false;
        int cancelAt = 0;
        QPoint placed;
        // The Choose functions build their own dialog and block until it ends, so the checks are
        // queued beforehand. The script then finds the dialog among the children of window.
        QTimer::singleShot(0, &window, [&] {
            TFilterApp *chooser = nullptr;
            QVERIFY(QTest::qWaitFor([&] {
                chooser = window.findChild<TFilterApp *>();
                return chooser && chooser->isVisible();
            }));
            caption = chooser->windowTitle();
            shownList = chooser->DataSource()->Name();
            shownAll = chooser->btnShowAll->isVisible();
            multiple = chooser->DBGrid1->selectionMode() == QAbstractItemView::ExtendedSelection;
            cancelAt = chooser->btnCancel->x();
            // The top right corner of the chooser, to be compared with the bottom right corner of
            // the button.
            placed = chooser->pos() + QPoint(chooser->width(), 0);
            QTest::keyClick(chooser->eLName, Qt::Key_Return);
        });
        int chosen = 0;
        if (use == "planner")
            chosen = TFilterApp::ChooseSpecialist(button, eva);
        else if (use == "history")
            chosen = TFilterApp::ChooseHistoryClients(button).toInt();
        else
            chosen = TFilterApp::ChooseClient(button);
        QCOMPARE(caption, GetText(captionId));
        QCOMPARE(shownList, list);
        QCOMPARE(shownAll, showAll);
        QCOMPARE(multiple, multi);
        QCOMPARE(cancelAt, cancelLeft);
        QCOMPARE(placed, button->mapToGlobal(QPoint(button->width(), button->height())));
        // The planner use opens on the id it was given and Return confirms it; the two client uses
        // end on Adams, the first client in the list.
        QCOMPARE(chosen, use == "planner" ? eva : adams);
        // The chooser must be gone by the time the Choose function returns, or each use would
        // leave another dialog under the window.
        QVERIFY(!window.findChild<TFilterApp *>());
    }

    void PlacedUnderTheCallingButtonRightAligned()
    {
        QWidget window;
        window.setGeometry(300, 200, 600, 400);
        auto *button = new TEncartaButton(&window);
        button->setGeometry(450, 10, 122, 33);
        window.show();
        // Waits until the window is on screen, so that its position is settled before the dialog
        // is placed from it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TFilterApp dialog;
        dialog.PlaceUnder(button);
        // Mapping through the button keeps the test valid if the window is put elsewhere. With the
        // window at 300, 200 the button starts at 750, 210, so the dialog's top is at 243 and its
        // right edge at 872.
        const QPoint buttonTopLeft = button->mapToGlobal(QPoint(0, 0));
        QCOMPARE(dialog.pos().y(), buttonTopLeft.y() + 33);
        QCOMPARE(dialog.pos().x() + dialog.width(), buttonTopLeft.x() + 122);
    }
};

QTEST_MAIN(TestFilterApp)
#include "test_filterapp.moc"
