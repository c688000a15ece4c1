// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "extras/MovieScroll.h"
#include "extras/aboutbox1.h"
#include "extras/winslhlp.h"
#include "mainwindow/formMain.h"
#include "support/DataModuleFixture.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QPlainTextEdit>

// Checks the about box by itself and as the main window opens it. Most tests build the box
// directly, show it and read its labels, pictures and scrolling credits; the texts are compared
// through the catalogue in the language set beforehand. The credits are filled when the box
// becomes active, so tests that need them either wait for activation or call FormActivate()
// themselves. The last test goes through the main window's actions, where the box is modal and has
// to be closed from a timer.
class TestAboutBox : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

private slots:
    void init()
    {
        // Some tests switch to Dutch, and the language outlasts a test, so each one starts from
        // English again.
        SetLanguageCode(QStringLiteral("E"));
    }

    void showsTheProgramInformation_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("information");
        QTest::addColumn<QString>("close");
        QTest::newRow("English") << "E" << "About Veltrano" << " Program information "
                                 << "Press here to close this window";
        QTest::newRow("Dutch") << "N" << "Over Veltrano" << " Programma-informatie "
                               << "Klik hier om dit venster te sluiten";
    }
    void showsTheProgramInformation()
    {
        QFETCH(QString, language);
        QFETCH(QString, caption);
        QFETCH(QString, information);
        QFETCH(QString, close);
        // Set before the box is made, so that its texts are taken from the right language from the
        // start.
        SetLanguageCode(language);
        Taboutbox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.FormActivate();
        QCOMPARE(box.windowTitle(), caption);
        QVERIFY(box.width() >= 703 && box.height() >= 545);
        QCOMPARE(box.lProg->text(), QStringLiteral("Veltrano 1.3   Build: 001"));
        QCOMPARE(box.GroupBox1->title(), information);
        QCOMPARE(box.Button1->text(), close);
        QCOMPARE(box.Label1->text(), GetText(Txt::MadeByMaker));
        QCOMPARE(box.Label2->text(), GetText(Txt::CreditsCopyright));
        QCOMPARE(box.Label4->text(), GetText(Txt::QuestionsHelpTopicsAnswer));
        QCOMPARE(box.lProd.size(), 4);
        // The four product lines have consecutive text ids: label i shows the text ProductLineTill
        // + i, so the order of those ids must be kept.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(box.lProd.at(i)->text(), GetText(Txt::ProductLineTill + i));
        QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void creditsAreAppendedEachTimeTheBoxBecomesActive()
    {
        Taboutbox box;
        TMovieScroll *credits = box.MovieScroll1;
        // Making the box must not fill the credits yet; otherwise the count of 38 below would be
        // wrong from the first activation on.
        QVERIFY(credits->ScrollText().isEmpty());
        QVERIFY(credits->Loop());
        QCOMPARE(credits->TimerInterval(), 50);
        QCOMPARE(credits->BackColor(), QColor(91, 91, 159));
        QCOMPARE(credits->DefaultFont().pixelSize(), 11);
        QCOMPARE(credits->size(), QSize(310, 209));

        box.show();
        // Waits for an active window, not just a visible one, because activation is what adds the
        // credits.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QTRY_COMPARE(credits->ScrollText().size(), 38);
        const QStringList lines = credits->ScrollText();
        QCOMPARE(lines.at(0), GetText(Txt::ThankUsingVeltrano));
        QCOMPARE(lines.at(5), GetText(Txt::CreditsMaker));
        for (int i = 6; i < 15; ++i)
            QVERIFY(lines.at(i).isEmpty());
        QCOMPARE(lines.at(15), GetText(Txt::CreditsAlsoFromMaker));
        QCOMPARE(lines.at(29), GetText(Txt::Version3Later));
        QCOMPARE(lines.at(35), GetText(Txt::EveryChangeStoredMoment));
        QCOMPARE(lines.at(37), GetText(Txt::ClosingVeltranoLosesNothing));
        QVERIFY(credits->Timer()->isActive());

        // Another window takes the focus; coming back repeats the credits.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!box.isActiveWindow());
        box.activateWindow();
        // The lines are added to, not replaced: 38 from the first activation and 38 from the
        // second make 76, and the second half must equal the first.
        QTRY_COMPARE(credits->ScrollText().size(), 76);
        QCOMPARE(credits->ScrollText().mid(38), lines);
    }

    void picturesAreBlendedOntoTheWindowColour()
    {
        Taboutbox box;
        const QColor ground = box.palette().color(QPalette::Window);
        const QImage logo = box.Image1->pixmap().toImage();
        QCOMPARE(logo.size(), QSize(643, 312));
        QCOMPARE(logo.pixelColor(0, 0), ground);
        // A white stroke of the mask burns the ground black.
        const QColor burnt = logo.pixelColor(70 + 34 + 26, 66 + 132);
        QVERIFY(burnt.red() <= 1 && burnt.green() <= 1 && burnt.blue() <= 1);

        const QImage band = box.Image2->pixmap().toImage();
        QCOMPARE(band.width(), 294);
        QVERIFY(band.height() <= 33);
    }

    // The maker has no web site or e-mail address: nothing in the box is a
    // link, and no line of it or of the credits names an address.
    void nothingLinksAway_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "E";
        QTest::newRow("Dutch") << "N";
    }
    void nothingLinksAway()
    {
        QFETCH(QString, language);
        SetLanguageCode(language);
        TScriptedUiServices ui;
        Taboutbox box;
        box.show();
        // Called directly so that the credits are certainly filled, even if the window system
        // never makes the box active; with an empty list their lines would go unchecked.
        box.FormActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QStringList shown = box.MovieScroll1->ScrollText();
        for (QLabel *label : box.findChildren<QLabel *>()) {
            QVERIFY2(label->cursor().shape() != Qt::PointingHandCursor, qPrintable(label->objectName()));
            // The accessible name is searched as well, since a screen reader would read out an
            // address that is hidden there.
            shown << label->text() << label->accessibleName();
            if (label->isVisible())
                QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
        }
        QVERIFY(ui.openedUrls.isEmpty());
        for (const QString &text : std::as_const(shown)) {
            // The search is for parts of a text and minds upper and lower case: a line with any of
            // these four in it fails, whatever surrounds them.
            for (const char *address : {"example", "@", "http", "www."})
                QVERIFY2(!text.contains(QLatin1String(address)), qPrintable(text));
        }
    }

    void closesWithTheButtonEnterOrEscape_data()
    {
        QTest::addColumn<int>("key");
        // Key 0 stands for no key at all: that row clicks the button instead.
        QTest::newRow("button") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void closesWithTheButtonEnterOrEscape()
    {
        QFETCH(int, key);
        Taboutbox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        if (key)
            QTest::keyClick(box.Label35, Qt::Key(key));
        else
            QTest::mouseClick(box.Button1, Qt::LeftButton);
        QVERIFY(!box.isVisible());
    }

    void helpMenuAndAboutCommandOfTheMainWindow()
    {
        TDataModuleFixture f(env);
        QVERIFY(f.Start());
        TMain main(*f.dm);
        // Brings the enabled state of the actions up to date at once, instead of waiting for the
        // event loop to do so.
        main.UpdateActions();
        QVERIFY(main.actAbout->isEnabled());
        QVERIFY(main.actWebSite->isEnabled());

        // Support is the help window's topic, offline.
        main.actWebSite->trigger();
        QVERIFY(f.ui->openedUrls.isEmpty());
        const QList<TWinSlHelp *> helps = main.findChildren<TWinSlHelp *>();
        QCOMPARE(helps.size(), 1);
        QVERIFY(helps.first()->isVisible());
        QCOMPARE(helps.first()->Memo1->toPlainText(), GetText(Txt::SupportWarrantyText));
        helps.first()->close();

        // The about box is modal; close it once it is up.
        bool sawBox = false;
        QTimer::singleShot(0, this, [&sawBox] {
            auto *box = qobject_cast<Taboutbox *>(QApplication::activeModalWidget());
            // Noted before the click, which closes the box. If another modal widget were up,
            // sawBox would stay false and the check after trigger() would fail.
            sawBox = box != nullptr;
            if (box)
                box->Button1->click();
        });
        main.actAbout->trigger();
        QVERIFY(sawBox);
        // Closing is not enough: the box must also be destroyed, or each use of the command would
        // leave another one behind as a child of the main window.
        QVERIFY(main.findChildren<Taboutbox *>().isEmpty());
    }
};

QTEST_MAIN(TestAboutBox)
#include "test_aboutbox.moc"
