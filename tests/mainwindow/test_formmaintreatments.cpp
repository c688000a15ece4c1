// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "dialogs/formTreatmnt.h"
#include "mainwindow/TreatmentsPage.h"
#include "mainwindow/formMain.h"
#include "support/ChildByName.h"
#include "support/DataModuleFixture.h"
#include "widgets/LsAlignEdit.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The Treatments page of the real main window and its dialog, on a real database.
class TestFormMainTreatments : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // The fixture owns the data module that the window works on, so main is declared after it and
    // released before it.
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TMain> main;
    // Counts the dialogs that WhenDialogOpens() has caught in the current test; init() sets it
    // back to 0.
    int dialogsSeen = 0;

    template<typename T> T *Named(const char *name) const { return ChildByName<T>(*main, name); }

    // Rows a test needs at the start must be inserted before this call, because RefreshAll() loads
    // the data before the window is built on it. The actions are updated after the page switch, so
    // their enabled states fit the Treatments page.
    void StartMain()
    {
        QVERIFY(fx->dm->RefreshAll());
        main = std::make_unique<TMain>(*fx->dm);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        main->ShowView(TMain::MainFolder, TMain::TreatmentsItem);
        main->UpdateActions();
    }

    // Runs work on the treatment dialog as soon as it is shown; work must close it.
    void WhenDialogOpens(std::function<void(TTreatmnts &)> work)
    {
        // Call this before the step that opens the dialog, since that step blocks until the dialog
        // closes. The zero timer then fires inside the dialog's own event loop. If no treatment
        // dialog is active yet, the function queues itself again and tries on the next pass.
        QTimer::singleShot(0, this, [this, work] {
            auto *dialog = qobject_cast<TTreatmnts *>(QApplication::activeModalWidget());
            if (!dialog) {
                WhenDialogOpens(work);
                return;
            }
            // Counted before work runs, so a dialog in which a check fails is still counted.
            ++dialogsSeen;
            // The guarded pointer turns null if the dialog is deleted while work runs, so the test
            // after it does not touch a dead object.
            QPointer<TTreatmnts> open = dialog;
            work(*dialog);
            // A check that failed inside work left it open: close it, so the test ends.
            if (open && open->isVisible())
                open->reject();
        });
    }

    // A column name cannot be bound as a parameter, so it is put into the SQL text, while the id
    // is bound. Pass fixed column names only.
    QVariant Stored(const QString &column, int id)
    {
        return fx->SqlValue(QStringLiteral("SELECT %1 FROM treatment WHERE id = ?").arg(column), {id});
    }

    int AddTreatment(const QString &name, int duration, double price)
    {
        fx->Sql(QStringLiteral("INSERT INTO treatment (description_short, duration, price) VALUES (?, ?, ?)"),
                {name, duration, price});
        // The row just inserted has the highest id, so max(id) finds it.
        return fx->SqlValue(QStringLiteral("SELECT max(id) FROM treatment")).toInt();
    }

private slots:
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        // A fixed locale keeps number texts such as "1234.50" the same on every machine.
        // typedEntriesAreStored() replaces it, and cleanup() goes back to the C locale.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        dialogsSeen = 0;
    }
    void cleanup()
    {
        main.reset();
        fx.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Without a row there is nothing to edit or delete, so the buttons and the matching actions
    // are both off, while adding stays possible.
    void emptyListOffersAddOnly()
    {
        StartMain();
        QCOMPARE(main->PageControl1->currentWidget(), main->TreatmentsPage());
        QCOMPARE(Named<QPushButton>("btnNewTreat")->text(), QStringLiteral("Add"));
        QVERIFY(Named<QPushButton>("btnNewTreat")->isEnabled());
        QVERIFY(!Named<QPushButton>("btnEditTreat")->isEnabled());
        QVERIFY(!Named<QPushButton>("btnDelTreat")->isEnabled());
        QVERIFY(!main->actEdit->isEnabled());
        QVERIFY(!main->actDelete->isEnabled());
        QVERIFY(main->actNewTreatment->isEnabled());
        QTest::mouseDClick(Named<QTableView>("DBGridTreatments")->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::qWait(20);
        QCOMPARE(dialogsSeen, 0);
        QCOMPARE(Named<QTableView>("DBGridTreatments")->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Treatment"));
    }

    // Titles differ in length between the languages, so a width that fits one need not fit the
    // other.
    void columnsFitTheirBoldTitlesAndValues_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "E";
        QTest::newRow("Dutch") << "N";
    }
    void columnsFitTheirBoldTitlesAndValues()
    {
        QFETCH(QString, language);
        SetLanguageCode(language);
        // The long name and the four-digit price make the values wide as well as the titles. The
        // row must exist before StartMain() so the columns are sized with it present.
        AddTreatment(QStringLiteral("Ladies cut, wash and blow dry, long"), 45, 1234.5);
        StartMain();
        QTableView *grid = Named<QTableView>("DBGridTreatments");
        // A header can draw the titles of selected cells in bold, which takes more room, so the
        // widths are measured against a bold copy of the header font.
        grid->selectRow(0);
        QFont bold = grid->horizontalHeader()->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
            const int width = grid->columnWidth(column);
            QVERIFY2(width > metrics.horizontalAdvance(title), qPrintable(title));
            // sizeHintForColumn() is public in QAbstractItemView but protected in QTableView,
            // hence the cast. The call is virtual, so the table's own version still answers.
            QVERIFY2(width >= static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(column), qPrintable(title));
        }
    }

    void addWithOnlyANameStoresZeros()
    {
        StartMain();
        // Starting on another page proves that the add command itself brings the Treatments page
        // forward.
        main->ShowView(TMain::MainFolder, TMain::AppointmentsItem);
        QDateTime started;
        WhenDialogOpens([&started](TTreatmnts &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Add treatment"));
            QCOMPARE(dialog.Label1->text(), QStringLiteral("Treatment"));
            QTest::keyClicks(dialog.treatm, QStringLiteral("Colouring"));
            // Taken just before the confirming key, so the stored stamp must lie between this
            // moment and the check after the dialog. The lower bound allows the stamp to be one
            // millisecond early.
            started = QDateTime::currentDateTime();
            QTest::keyClick(dialog.treatm, Qt::Key_Return);
        });
        // Returns only after the dialog has closed, so everything below sees the finished result.
        main->actNewTreatment->trigger();
        QCOMPARE(dialogsSeen, 1);
        QCOMPARE(main->PageControl1->currentWidget(), main->TreatmentsPage());
        QCOMPARE(fx->Count(QStringLiteral("treatment")), 1);
        const int id = fx->SqlValue(QStringLiteral("SELECT id FROM treatment")).toInt();
        QCOMPARE(Stored(QStringLiteral("duration"), id).toInt(), 0);
        QCOMPARE(Stored(QStringLiteral("price"), id).toDouble(), 0.0);
        const QDateTime stamp = Stored(QStringLiteral("time_stamp"), id).toDateTime();
        QVERIFY(stamp >= started.addMSecs(-1));
        QVERIFY(stamp <= QDateTime::currentDateTime());
        // The new treatment becomes the current row without being selected, which is also why
        // editing is enabled afterwards.
        QCOMPARE(Named<QLabel>("lblTreatName")->text(), QStringLiteral("Colouring"));
        main->UpdateActions();
        QVERIFY(Named<QPushButton>("btnEditTreat")->isEnabled());
        QVERIFY(main->actEdit->isEnabled());
    }

    // Each row spoils one field and leaves the other two valid, so the message and the focused
    // field can only come from that one. The focus column holds the object name of the field that
    // must get the focus.
    void badEntriesKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("focus");
        // Three spaces count as an empty name.
        QTest::newRow("blank name") << "   " << "30" << "20" << Txt::CannotLeaveFieldTreatment << "treatm";
        QTest::newRow("pasted minus in the duration") << "Cut"
                                                      << "4-5"
                                                      << "20" << Txt::TreatmentDurationNotWholeMinutes << "min";
        QTest::newRow("pasted letters in the duration") << "Cut"
                                                        << "30x"
                                                        << "20" << Txt::TreatmentDurationNotWholeMinutes << "min";
        QTest::newRow("two separators in the price") << "Cut" << "30" << "1.2.3" << Txt::PriceNotNumberMost << "price";
        QTest::newRow("pasted minus in the price") << "Cut" << "30" << "-5" << Txt::PriceNotNumberMost << "price";
        // Two decimals are the most a price may have, so 12.345 is refused rather than rounded.
        QTest::newRow("three decimals") << "Cut" << "30" << "12.345" << Txt::PriceNotNumberMost << "price";
    }
    void badEntriesKeepTheDialogOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, duration);
        QFETCH(QString, price);
        QFETCH(int, message);
        QFETCH(QString, focus);
        StartMain();
        bool stayedOpen = false;
        QString focused;
        WhenDialogOpens([&](TTreatmnts &dialog) {
            // setText() puts the text in without key presses, as a paste would. Characters that
            // are dropped while typing, such as the minus in "-90", therefore reach the check
            // behind OK.
            dialog.treatm->setText(name);
            dialog.min->setText(duration);
            dialog.price->setText(price);
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
            // Visibility and focus are read between OK and Cancel, because Cancel closes the
            // dialog. They are kept in locals so they can be checked after the blocking click
            // below has returned.
            stayedOpen = dialog.isVisible();
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
        });
        QTest::mouseClick(Named<QPushButton>("btnNewTreat"), Qt::LeftButton);
        QVERIFY(stayedOpen);
        QCOMPARE(focused, focus);
        // Exactly one message: a refused entry is reported once, and the Cancel that follows adds
        // no question.
        QCOMPARE(fx->ui->messages.size(), 1);
        QCOMPARE(fx->ui->messages.first().text, GetText(message));
        QCOMPARE(fx->ui->messages.first().icon, TUiServices::Icon::Error);
        QCOMPARE(fx->Count(QStringLiteral("treatment")), 0);
        // Cancelling must also end the pending insert, so the dataset is back in Browse and
        // nothing half-entered remains.
        QCOMPARE(fx->dm->Treatments.State(), TDataSetState::Browse);
    }

    // The database takes 0 to 1440 minutes; more gets its own message
    // before anything is stored rather than the database's refusal.
    void durationsUpToADayAreStored_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // empty: stored
        // Written out in full rather than fetched with GetText(), so a change to the wording
        // itself also fails the test.
        const QString tooLong = QStringLiteral("A treatment takes at most 1440 minutes (one day). Type a shorter duration.");
        QTest::newRow("0") << "E" << "0" << "";
        QTest::newRow("1") << "E" << "1" << "";
        QTest::newRow("1440") << "E" << "1440" << "";
        QTest::newRow("1441") << "E" << "1441" << tooLong;
        // The last English rows climb past the number types: 2000000000 still fits a signed 32-bit
        // integer, 99999999999 does not, and thirty nines exceed 64 bits. All must be reported as
        // too long, not as something that is no number.
        QTest::newRow("huge") << "E" << "2000000000" << tooLong;
        QTest::newRow("beyond a 32-bit number") << "E" << "99999999999" << tooLong;
        QTest::newRow("beyond 64 bits") << "E" << QString(30, QLatin1Char('9')) << tooLong;
        QTest::newRow("1441, Dutch") << "N" << "1441"
                                     << "Een behandeling duurt hoogstens 1440 minuten (\u00e9\u00e9n dag). Typ een kortere duur.";
    }
    void durationsUpToADayAreStored()
    {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        SetLanguageCode(language);
        StartMain();
        bool stayedOpen = false;
        QString focused;
        WhenDialogOpens([&](TTreatmnts &dialog) {
            QTest::keyClicks(dialog.treatm, QStringLiteral("Perm"));
            QTest::keyClicks(dialog.min, typed);
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
            stayedOpen = dialog.isVisible();
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            // An accepted duration has already closed the dialog, so Cancel is clicked only when
            // it stayed open.
            if (stayedOpen)
                QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
        });
        QTest::mouseClick(Named<QPushButton>("btnNewTreat"), Qt::LeftButton);
        // An empty message marks a duration that must be stored. The comparison is made as text,
        // so typing "1440" must give back exactly "1440".
        if (message.isEmpty()) {
            QVERIFY(fx->ui->messages.isEmpty());
            QCOMPARE(fx->SqlValue(QStringLiteral("SELECT duration FROM treatment")).toString(), typed);
            return;
        }
        QVERIFY(stayedOpen);
        QCOMPARE(focused, QStringLiteral("min"));
        QCOMPARE(fx->ui->messages.size(), 1);
        QCOMPARE(fx->ui->messages.first().text, message);
        QCOMPARE(fx->Count(QStringLiteral("treatment")), 0);
    }

    void typedEntriesAreStored_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("durationKeys");
        QTest::addColumn<QString>("priceKeys");
        QTest::addColumn<int>("duration");
        QTest::addColumn<double>("price");
        // A typed comma is a decimal separator even where the locale uses a point: "27,5" becomes
        // 27.5, not 275.
        QTest::newRow("point locale, comma typed") << "en_US" << "45" << "27,5" << 45 << 27.5;
        // The letter in "4a5" is dropped as it is typed, leaving 45, and the point works as
        // decimal separator in a locale that uses a comma.
        QTest::newRow("comma locale, point typed") << "nl_NL" << "4a5" << "1234.50" << 45 << 1234.5;
        // Only the digits get through: "-90" becomes 90, and "-1e2" becomes 12 instead of a
        // negative number or one with an exponent.
        QTest::newRow("minus and letters refused as typed") << "en_US" << "-90" << "-1e2" << 90 << 12.0;
    }
    void typedEntriesAreStored()
    {
        QFETCH(QString, locale);
        QFETCH(QString, durationKeys);
        QFETCH(QString, priceKeys);
        QFETCH(int, duration);
        QFETCH(double, price);
        // Replaces the locale from init(), and must come before StartMain() so the window and the
        // dialog are both created under it.
        QLocale::setDefault(QLocale(locale));
        StartMain();
        WhenDialogOpens([&](TTreatmnts &dialog) {
            QTest::keyClicks(dialog.treatm, QStringLiteral("Perm"));
            QTest::keyClicks(dialog.min, durationKeys);
            QTest::keyClicks(dialog.price, priceKeys);
            QTest::keyClicks(dialog.Memo1, QStringLiteral("curls"));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(Named<QPushButton>("btnNewTreat"), Qt::LeftButton);
        QVERIFY(fx->ui->messages.isEmpty());
        const int id = fx->SqlValue(QStringLiteral("SELECT id FROM treatment")).toInt();
        QCOMPARE(Stored(QStringLiteral("duration"), id).toInt(), duration);
        QCOMPARE(Stored(QStringLiteral("price"), id).toDouble(), price);
        QCOMPARE(Stored(QStringLiteral("description_long"), id).toString(), QStringLiteral("curls"));
    }

    void editingWithoutChangesKeepsEveryDigit_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two decimals") << 1234.5 << "1234.50";
        // The dialog shows 12.3456 rounded to "12.35". If OK wrote the shown text back, the stored
        // price would become 12.35, so an untouched field must leave the stored value alone.
        QTest::newRow("more digits than shown") << 12.3456 << "12.35";
    }
    void editingWithoutChangesKeepsEveryDigit()
    {
        QFETCH(double, price);
        QFETCH(QString, shown);
        const int id = AddTreatment(QStringLiteral("Cut"), 45, price);
        StartMain();
        WhenDialogOpens([&](TTreatmnts &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit treatment"));
            QCOMPARE(dialog.treatm->text(), QStringLiteral("Cut"));
            QCOMPARE(dialog.min->text(), QStringLiteral("45"));
            QCOMPARE(dialog.price->text(), shown);
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        // No row is selected first: the only treatment is already current after StartMain(), so
        // the command edits that one.
        main->actEdit->trigger();
        QCOMPARE(dialogsSeen, 1);
        QCOMPARE(Stored(QStringLiteral("duration"), id).toInt(), 45);
        QCOMPARE(Stored(QStringLiteral("price"), id).toDouble(), price);
    }

    // OK without a change writes nothing: a treatment with no stored
    // duration or price keeps none, and the row is not written at all.
    void okWithoutAChangeStoresNothing()
    {
        // Only the name is given, so duration and price are NULL, which has to stay distinct from
        // 0.
        fx->Sql(QStringLiteral("INSERT INTO treatment (description_short) VALUES ('Advice')"));
        const int id = fx->SqlValue(QStringLiteral("SELECT max(id) FROM treatment")).toInt();
        StartMain();
        // SQLite's total_changes() counts the rows written so far, so even an update with
        // identical values would raise it. It is read after StartMain(), so only the edit lies
        // between the two readings.
        const int writes = fx->SqlValue(QStringLiteral("SELECT total_changes()")).toInt();
        WhenDialogOpens([](TTreatmnts &dialog) {
            // A missing duration is shown as an empty field, not as 0; otherwise OK could not tell
            // the two apart.
            QVERIFY(dialog.min->text().isEmpty());
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        main->actEdit->trigger();
        QCOMPARE(dialogsSeen, 1);
        QVERIFY(Stored(QStringLiteral("duration"), id).isNull());
        QVERIFY(Stored(QStringLiteral("price"), id).isNull());
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT total_changes()")).toInt(), writes);

        // A change of the name alone writes the name alone.
        WhenDialogOpens([](TTreatmnts &dialog) {
            dialog.treatm->setText(QStringLiteral("Advice, long"));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        main->actEdit->trigger();
        QCOMPARE(Stored(QStringLiteral("description_short"), id).toString(), QStringLiteral("Advice, long"));
        QVERIFY(Stored(QStringLiteral("duration"), id).isNull());
        QVERIFY(Stored(QStringLiteral("price"), id).isNull());
        QCOMPARE(fx->Errors(), QStringList());
    }

    // Both keys are pressed inside the note with the name already changed. Escape must drop that
    // change, while Return must confirm the dialog instead of starting a new line, so the note
    // ends up empty.
    void enterInTheNoteConfirmsAndEscapeCancels()
    {
        const int id = AddTreatment(QStringLiteral("Cut"), 30, 20);
        StartMain();
        WhenDialogOpens([](TTreatmnts &dialog) {
            dialog.treatm->setText(QStringLiteral("Short cut"));
            dialog.Memo1->setFocus();
            QTest::keyClick(dialog.Memo1, Qt::Key_Escape);
        });
        // The point lies in the first row of the grid, so the double click opens that treatment
        // for editing.
        QTest::mouseDClick(Named<QTableView>("DBGridTreatments")->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(Stored(QStringLiteral("description_short"), id).toString(), QStringLiteral("Cut"));

        WhenDialogOpens([](TTreatmnts &dialog) {
            dialog.treatm->setText(QStringLiteral("Short cut"));
            dialog.Memo1->setFocus();
            QTest::keyClick(dialog.Memo1, Qt::Key_Return);
        });
        QTest::mouseClick(Named<QPushButton>("btnEditTreat"), Qt::LeftButton);
        // One dialog for the double click and one for the button.
        QCOMPARE(dialogsSeen, 2);
        QCOMPARE(Stored(QStringLiteral("description_short"), id).toString(), QStringLiteral("Short cut"));
        QVERIFY(Stored(QStringLiteral("description_long"), id).toString().isEmpty());
    }

    // The limit must hold for typing as well as for text inserted in one go. The 40 typed and the
    // 50 inserted letters both exceed NameLength and are cut to it, so what is stored is exactly
    // NameLength letters.
    void aNameStopsAtItsColumnLength()
    {
        StartMain();
        WhenDialogOpens([](TTreatmnts &dialog) {
            QTest::keyClicks(dialog.treatm, QString(40, QLatin1Char('a')));
            QCOMPARE(dialog.treatm->text().size(), TTreatmnts::NameLength);
            dialog.treatm->clear();
            // insert() respects the maximum length and cuts what does not fit, as a paste does.
            dialog.treatm->insert(QString(50, QLatin1Char('b')));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(Named<QPushButton>("btnNewTreat"), Qt::LeftButton);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT description_short FROM treatment")).toString(),
                 QString(TTreatmnts::NameLength, QLatin1Char('b')));
    }

    // The second question comes only after OK on the first, so Cancel ends with one message and
    // the other two cases with two. Only OK followed by Yes deletes.
    void deleteAsksBothQuestions_data()
    {
        QTest::addColumn<QList<TUiServices::Answer>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("deleted");
        using A = TUiServices::Answer;
        QTest::newRow("cancel") << QList<A>{A::Cancel} << 1 << false;
        QTest::newRow("ok, then no") << QList<A>{A::Ok, A::No} << 2 << false;
        QTest::newRow("ok, then yes") << QList<A>{A::Ok, A::Yes} << 2 << true;
    }
    void deleteAsksBothQuestions()
    {
        QFETCH(QList<TUiServices::Answer>, answers);
        QFETCH(int, questions);
        QFETCH(bool, deleted);
        const int id = AddTreatment(QStringLiteral("Cut"), 30, 20);
        const int client = fx->AddPerson(2, QStringLiteral("Vries"));
        // Two appointments use the treatment. They are the reason for the second question, and
        // their number appears in its text.
        fx->AddAppointment(client, {}, id);
        fx->AddAppointment(client, {}, id);
        StartMain();
        // The answers must be queued before the click, because the questions are asked and
        // answered while the click is being handled.
        for (TUiServices::Answer answer : answers)
            fx->ui->answers.enqueue(answer);
        QTest::mouseClick(Named<QPushButton>("btnDelTreat"), Qt::LeftButton);

        QCOMPARE(fx->ui->messages.size(), questions);
        QCOMPARE(fx->ui->messages.at(0).caption, QStringLiteral("Confirmation"));
        QCOMPARE(fx->ui->messages.at(0).text, QStringLiteral("Delete current Treatment?"));
        QCOMPARE(fx->ui->messages.at(0).buttons, TUiServices::Buttons::OkCancel);
        if (questions > 1) {
            QCOMPARE(fx->ui->messages.at(1).caption, GetText(Txt::ConfirmDeleteOperation));
            QVERIFY(fx->ui->messages.at(1).text.startsWith(QStringLiteral("There are 2 appointments")));
        }
        QCOMPARE(fx->Count(QStringLiteral("treatment")), deleted ? 0 : 1);
        // Appointments are never deleted along with their treatment. When it goes, its name is
        // kept in their notes, so "Cut" is found in both notes after a deletion and in none
        // otherwise.
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 2);
        QCOMPARE(fx->Count(QStringLiteral("appointment"), QStringLiteral("note LIKE '%Cut%'")),
                 deleted ? 2 : 0);
        // The only treatment is gone after a deletion, so the button goes off; after a refusal it
        // stays on.
        QCOMPARE(Named<QPushButton>("btnDelTreat")->isEnabled(), !deleted);
    }

    // No appointment uses this treatment, so the single OK is enough and the second question does
    // not come. The command must ask the same text as the button on the page.
    void deleteCommandOnThePageAsksTheSameQuestion()
    {
        AddTreatment(QStringLiteral("Cut"), 30, 20);
        StartMain();
        QVERIFY(main->actDelete->isEnabled());
        fx->ui->answers.enqueue(TUiServices::Answer::Ok);
        main->actDelete->trigger();
        QCOMPARE(fx->ui->messages.size(), 1);
        QCOMPARE(fx->ui->messages.first().text, QStringLiteral("Delete current Treatment?"));
        QCOMPARE(fx->Count(QStringLiteral("treatment")), 0);
        // The action states are brought up to date by hand after the deletion, as StartMain() did
        // for the check before it.
        main->UpdateActions();
        QVERIFY(!main->actDelete->isEnabled());
        QVERIFY(!Named<QPushButton>("btnEditTreat")->isEnabled());
    }
};

QTEST_MAIN(TestFormMainTreatments)
#include "test_formmaintreatments.moc"
