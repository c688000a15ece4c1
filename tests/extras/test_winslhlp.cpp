// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "extras/winslhlp.h"
#include "mainwindow/formMain.h"
#include "support/DataModuleFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Sets all six terms in one call, each singular followed by its plural, so a caller cannot leave
// one at the value an earlier test gave it. The terms live outside the help window, so a call also
// affects windows that are already open the next time they compose a text.
void SetTerms(const QString &cust, const QString &custs, const QString &treat,
              const QString &treats, const QString &emp, const QString &emps)
{
    SetTerm(Term::CUST, cust);
    SetTerm(Term::CUSTS, custs);
    SetTerm(Term::TREAT, treat);
    SetTerm(Term::TREATS, treats);
    SetTerm(Term::EMP, emp);
    SetTerm(Term::EMPS, emps);
}

// The expected words and phrases in the tests below are written with these terms. The Dutch rows
// use them too: "Overzicht Sessions" has an English noun in a Dutch title because the noun comes
// from here and not from the catalogue text.
void SetChangedTerms()
{
    SetTerms(QStringLiteral("Patient"), QStringLiteral("Patients"), QStringLiteral("Session"),
             QStringLiteral("Sessions"), QStringLiteral("Doctor"), QStringLiteral("Doctors"));
}

// Reads the colour from the widget's palette, so the tests see a change at once without waiting
// for a repaint or comparing pixels.
QColor TextColor(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

} // namespace

// Tests the help window from its topic words to the text they show, then its place beside the main
// window. Most tests build a TWinSlHelp directly; those that need the real command start a data
// module and a TMain and trigger actHelpTopics. Language and terms are shared by all tests, so
// init resets them. A window takes its words when it is built, so a test must set language and
// terms before constructing one.
class TestWinSlHelp : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

private slots:
    // Qt Test runs this before every test function and again before each data row. That undoes the
    // "Guest" terms and the Dutch language that some tests leave behind, so the order of the tests
    // does not matter.
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        SetChangedTerms();
    }

    void eachTopicShowsItsTextWithTheTerms_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("phrase");

        // Names each row after its language and tag, for example "N 17", so a failure tells which
        // topic broke. The literals go through fromUtf8 because some hold letters outside ASCII,
        // such as the one in "Reservekopieën".
        const auto row = [](const char *language, int tag, const char *word, const char *firstLine,
                            const char *phrase) {
            QTest::addRow("%s %d", language, tag) << QString::fromUtf8(language) << tag
                                                  << QString::fromUtf8(word) << QString::fromUtf8(firstLine)
                                                  << QString::fromUtf8(phrase);
        };
        row("E", 1, "General", "Veltrano  -  General information", "appointments with your clients");
        row("E", 2, "Settings", "Settings of the program", "microhelp");
        row("E", 3, "Tips", "Tips for using this program", "**** Tip 3 *********");
        row("E", 4, "FAQ", "Frequently Asked Questions", "are in the other topics of this window");
        row("E", 5, "Support", "Support and Warranty", "the other topics of this window answer them");
        row("E", 6, "Appointments View", "Appointments View",
            "You must choose a patient from the topmost drop-down list");
        row("E", 7, "Patients View", "Patients View",
            "Choose File - New - Patient, choose 'Add...'");
        row("E", 8, "Sessions View", "Sessions View",
            "if you go on, each of these appointments gets a note that the session has been deleted");
        row("E", 9, "Doctors View", "Doctors View",
            "The letter buttons at the right of the Doctors View select the first doctor");
        row("E", 10, "History of a patient", "History of a patient", "Showing a patient's history");

        // This topic opens with a paragraph instead of a title, so the whole paragraph up to its
        // line break is the first line. The comparison is exact, and the space at the end counts.
        row("N", 1, "Algemeen", "Veltrano is een planningsprogramma voor vrijwel alle organisaties "
                                "waar mensen behandelingen ondergaan. Bijvoorbeeld: schoonheidssalons, "
                                "kappers, tandartsen, nagelstudio's, kleine klinieken, enzovoort. ",
            "afspraken met uw klanten");
        row("N", 2, "Instellingen", "Instellingen van het programma", "microhelp");
        row("N", 3, "Tips", "Tips voor het gebruik van dit programma", "**** Tip 3 *********");
        row("N", 4, "FAQ", "Veelgestelde vragen", "staan in de andere onderwerpen van dit venster");
        row("N", 5, "Ondersteuning", "Ondersteuning en garantie", "dan beantwoorden de andere onderwerpen van dit venster ze");
        row("N", 6, "Afsprakenoverzicht", "Afsprakenoverzicht", "U moet een patient kiezen");
        row("N", 7, "Overzicht Patients", "Overzicht Patients", "Kies Bestand - Nieuw - Patient, kies");
        row("N", 8, "Overzicht Sessions", "Overzicht Sessions",
            "krijgt elk van die afspraken een notitie dat de session is verwijderd");
        row("N", 9, "Overzicht Doctors", "Overzicht Doctors",
            "De letterknoppen rechts in het Overzicht Doctors selecteren de eerste doctor");
        // The same term appears in two forms: with its capital in the title, "Historie van een
        // Patient", and in lower case inside the sentence, "een patient". The row fails if either
        // form is lost.
        row("N", 10, "Historie van een Patient", "Historie van een Patient", "De historie van een patient tonen");

        // The manual, after the ten.
        row("E", 11, "Booking", "Booking", "choose the patient (or make a new one");
        row("E", 12, "Changing and cancelling", "Changing and cancelling",
            "taken off the patient's card again");
        row("E", 13, "The card file", "The card file", "The Patients View and the Doctors View show");
        row("E", 14, "Printing", "Printing", "save the pages as a PDF file");
        row("E", 15, "The Settings page", "The Settings page", "for sessions, doctors and patients");
        row("E", 16, "Several desks", "Several desks", "veltrano-db copy");
        row("E", 17, "Backups", "Backups", "Restore from backup");
        row("E", 18, "Keys", "Keys", "Ctrl+C: a new patient.");
        row("N", 11, "Afspraak maken", "Afspraak maken", "Kies in het afsprakenvenster de patient");
        row("N", 12, "Wijzigen en afzeggen", "Wijzigen en afzeggen", "van de kaart van de patient");
        row("N", 13, "De kaartenbak", "De kaartenbak", "Het Overzicht Patients en het Overzicht Doctors");
        row("N", 14, "Afdrukken", "Afdrukken", "als PDF-bestand bewaren");
        row("N", 15, "De pagina Instellingen", "De pagina Instellingen", "voor sessions, doctors en patients");
        row("N", 16, "Meerdere balies", "Meerdere balies", "veltrano-db copy");
        row("N", 17, "Reservekopieën", "Reservekopieën", "Terugzetten uit reservekopie");
        row("N", 18, "Toetsen", "Toetsen", "Ctrl+C: een nieuwe patient.");
    }
    void eachTopicShowsItsTextWithTheTerms()
    {
        QFETCH(QString, language);
        QFETCH(int, tag);
        QFETCH(QString, word);
        QFETCH(QString, firstLine);
        QFETCH(QString, phrase);
        SetLanguageCode(language);

        // The window is built only after the row's language is set, because its words are fixed
        // from then on.
        TWinSlHelp help(nullptr);
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QLabel *topic = help.Topic(tag);
        QCOMPARE(topic->text(), word);
        QCOMPARE(topic->accessibleName(), word);

        QTest::mouseClick(topic, Qt::LeftButton);
        const QString text = help.Memo1->toPlainText();
        // Section 0 to 0, split at line breaks, is the first line alone. The phrase is then looked
        // for in the whole text, so each row checks both the start of the topic and something
        // further in.
        QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), firstLine);
        QVERIFY2(text.contains(phrase), qPrintable(text));
        QVERIFY(!text.contains(QLatin1Char('{')));
        QCOMPARE(TextColor(topic), QColor(Qt::blue));
    }

    void opensWithItsFixedTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("prompt");
        // Qt Test turns a plain character literal into a QString when it is streamed into a row,
        // which matches the QString columns. The prompt starts with two line breaks, so its words
        // begin on the third line of the box.
        QTest::newRow("English") << "E" << "Close"
                                 << "\n\nClick one of the blue words above\nto show the help text.";
        QTest::newRow("Dutch") << "N" << "Sluiten"
                               << "\n\nKlik op een van de blauwe woorden hierboven\nom de helptekst te tonen.";
    }
    void opensWithItsFixedTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, close);
        QFETCH(QString, prompt);
        SetLanguageCode(language);
        TWinSlHelp help(nullptr);
        QCOMPARE(help.windowTitle(), QStringLiteral("Help"));
        QCOMPARE(help.Label1->text(), QStringLiteral("Veltrano   -   Help"));
        QVERIFY(help.Label4->text().isEmpty());
        // The window is not shown in this test, so isVisible would be false for every child.
        // isHidden only tells whether the image itself was hidden, which is what matters here.
        QVERIFY(!help.Image1->isHidden());
        QCOMPARE(help.Button1->text(), close);
        QCOMPARE(help.Memo1->toPlainText(), prompt);
        QVERIFY(help.Memo1->isReadOnly());
        QVERIFY(help.windowFlags() & Qt::Tool);
        QVERIFY(help.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void wordsTurnWhiteUnderTheMouseAndBlueWhenLeft()
    {
        TWinSlHelp help(nullptr);
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QLabel *topic = help.Topic(4);
        // The move is built by hand and sent straight to the label, so the result does not depend
        // on where the real pointer is. sendEvent returns after the label has handled it, and the
        // colour can be checked on the next line.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), topic->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(topic, &move);
        QCOMPARE(TextColor(topic), QColor(Qt::white));
        // Only the word under the mouse may change; its neighbour stays blue.
        QCOMPARE(TextColor(help.Topic(5)), QColor(Qt::blue));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(topic, &leave);
        QCOMPARE(TextColor(topic), QColor(Qt::blue));
        // A press that ends outside the word is no click.
        const QString before = help.Memo1->toPlainText();
        QTest::mousePress(topic, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseRelease(topic, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(help.Memo1->toPlainText(), before);
    }

    // The words are fixed when the window is built, but a topic's text is composed at the click.
    // After the change to "Guest" the word still reads "History of a patient" while the text it
    // opens starts with "History of a guest".
    void wordsKeepTheirTermsWhileTextsTakeTheNewOnes()
    {
        TWinSlHelp help(nullptr);
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        SetTerms(QStringLiteral("Guest"), QStringLiteral("Guests"), QStringLiteral("Session"),
                 QStringLiteral("Sessions"), QStringLiteral("Doctor"), QStringLiteral("Doctors"));
        QCOMPARE(help.Topic(10)->text(), QStringLiteral("History of a patient"));
        QCOMPARE(help.Topic(7)->text(), QStringLiteral("Patients View"));
        QTest::mouseClick(help.Topic(10), Qt::LeftButton);
        // Sections 0 to 1 are the first two lines with the break between them. The expected string
        // ends in that break, so this also checks that the line under the title is empty.
        QCOMPARE(help.Memo1->toPlainText().section(QLatin1Char('\n'), 0, 1),
                 QStringLiteral("History of a guest\n"));

        // A window built after the change takes the new term for its words as well.
        TWinSlHelp later(nullptr);
        QCOMPARE(later.Topic(10)->text(), QStringLiteral("History of a guest"));
    }

    // Right after the click the window is hidden but still a child of its owner, which frees it in
    // the end. That is why it is created with new and not deleted here.
    void closeHidesTheWindow()
    {
        QWidget owner;
        auto *help = new TWinSlHelp(&owner);
        help->show();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QTest::mouseClick(help->Button1, Qt::LeftButton);
        QVERIFY(!help->isVisible());
        QCOMPARE(owner.findChildren<TWinSlHelp *>().size(), 1);
    }

    void helpCommandOpensAnotherWindowEachTime()
    {
        TDataModuleFixture f(env);
        QVERIFY(f.Start());
        // Declared after the fixture, so it is destroyed first, while the data module it was given
        // still exists.
        TMain main(*f.dm);
        main.move(300, 40);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Shortcuts work only in the active window, so the key presses below would be lost if the
        // test went on before the main window became active.
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        main.UpdateActions();
        QVERIFY(main.actHelpTopics->isEnabled());
        QCOMPARE(main.actHelpTopics->shortcut(), QKeySequence(Qt::Key_F1));

        QTest::keyClick(&main, Qt::Key_F1);
        QTest::keyClick(&main, Qt::Key_F1);
        QList<TWinSlHelp *> windows = main.findChildren<TWinSlHelp *>();
        QCOMPARE(windows.size(), 2);
        main.actHelpTopics->trigger();
        windows = main.findChildren<TWinSlHelp *>();
        QCOMPARE(windows.size(), 3);
        // All windows are expected at the same computed place: a later one is not shifted to make
        // room for those already open.
        for (TWinSlHelp *help : windows) {
            QVERIFY(help->isVisible());
            QVERIFY(!help->isModal());
            QCOMPARE(help->pos(), HelpWindowPlace(main.frameGeometry(), help->frameGeometry().size(),
                                                  main.screen()->availableGeometry()));
        }
        // The main window stays usable beside them.
        QVERIFY(main.isEnabled());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // The rows fix the order of choices. Left of the main window comes first: 700 - 460 = 240. If
    // that falls below 0, right of it: 0 + 1000 = 1000. If that does not fit either, the screen's
    // right edge: 1920 - 460 = 1460, even though it then covers part of the main window.
    void placedBesideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("help");
        QTest::addColumn<QPoint>("place");
        const QSize help(460, 640);
        // Screen 1920 x 1040 from (0, 0).
        QTest::newRow("room on the left") << QRect(700, 100, 900, 700) << help << QPoint(240, 100);
        QTest::newRow("left exactly fits") << QRect(460, 0, 900, 700) << help << QPoint(0, 0);
        QTest::newRow("at the top left: right of it") << QRect(0, 0, 1000, 700) << help << QPoint(1000, 0);
        QTest::newRow("maximised: at the right edge") << QRect(0, 0, 1920, 1040) << help << QPoint(1460, 0);
        QTest::newRow("no room either side") << QRect(300, 50, 1400, 900) << help << QPoint(1460, 50);
        // The top follows the main window until the bottom would leave the screen: 700 + 640 is
        // more than 1040, so it moves up to 1040 - 640 = 400. For a help window of 1200 that would
        // give -160, and the top of the screen wins.
        QTest::newRow("low main window: bottom kept on screen") << QRect(600, 700, 900, 300) << help
                                                                 << QPoint(140, 400);
        QTest::newRow("above the screen") << QRect(600, -80, 900, 300) << help << QPoint(140, 0);
        QTest::newRow("help taller than the screen") << QRect(600, 100, 900, 300) << QSize(460, 1200)
                                                      << QPoint(140, 0);
    }
    void placedBesideTheMainWindow()
    {
        QFETCH(QRect, main);
        QFETCH(QSize, help);
        QFETCH(QPoint, place);
        QCOMPARE(HelpWindowPlace(main, help, QRect(0, 0, 1920, 1040)), place);
        // A screen that does not start at (0, 0): the same place, moved with it.
        QCOMPARE(HelpWindowPlace(main.translated(1920, 24), help, QRect(1920, 24, 1920, 1040)),
                 place + QPoint(1920, 24));
    }

    void opensReadableAndOffTheMainWindow()
    {
        TDataModuleFixture f(env);
        QVERIFY(f.Start());
        TMain main(*f.dm);
        // In this corner there is no room on the left, so the window has to open elsewhere and the
        // navigation bar must stay uncovered.
        main.move(0, 0);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.actHelpTopics->trigger();
        TWinSlHelp *help = main.findChild<TWinSlHelp *>();
        QVERIFY(help);
        QVERIFY(help->width() >= 440);
        // The minimum height gives way on a low screen: with 500 available it is 460 instead of
        // 600.
        QVERIFY(help->height() >= qMin(600, main.screen()->availableGeometry().height() - 40));
        QVERIFY(help->frameGeometry().bottom() <= main.screen()->availableGeometry().bottom());
        QCOMPARE(help->Memo1->font(), QApplication::font());
        QCOMPARE(help->pos(), HelpWindowPlace(main.frameGeometry(), help->frameGeometry().size(),
                                              main.screen()->availableGeometry()));
        // Not over the navigation bar at the main window's top left.
        QVERIFY(!help->frameGeometry().contains(main.frameGeometry().topLeft() + QPoint(20, 20)));
        QVERIFY(help->windowFlags() & Qt::WindowStaysOnTopHint);
        // Tags start at 1 and the manual's topics continue the same count, so one loop reaches
        // both groups.
        for (int tag = 1; tag <= TWinSlHelp::TopicCount + TWinSlHelp::ManualTopicCount; ++tag) {
            QVERIFY(help->Topic(tag)->isVisible());
            QVERIFY(!help->Topic(tag)->accessibleName().isEmpty());
        }
        QCOMPARE(help->lblManual->text(), QStringLiteral("Manual"));
    }
};

// Supplies the main function, with the application object that widgets need, and runs the private
// slots as tests. The moc include after it is required because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TestWinSlHelp)
#include "test_winslhlp.moc"
