// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/LsAlignEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QtTest>

namespace {

// Drives a TLsAlignEdit in a shown window with simulated keys and mouse clicks and checks its
// character filter, focus colours, selection on focus and alignment. Each test builds a fresh
// TEditWindow, whose plain edit has the focus first, so entering the numeric edit is a real change
// of focus. The rows of keyFilter_data feed keyFilter one at a time; the TOption bits of a row say
// which of the three filter setters get true.
enum TOption { Real = 1, Integer = 2, Positive = 4 };

// A shown window with a plain edit (the focus starts there) and the numeric edit after it.
struct TEditWindow
{
    QDialog window;
    // Both edits are children of window, which deletes them. Creating this one first also puts it
    // first in the tab order, so Tab here leads to edit.
    QLineEdit *before = new QLineEdit(&window);
    TLsAlignEdit *edit = new TLsAlignEdit(&window);

    TEditWindow()
    {
        before->setGeometry(10, 10, 100, 22);
        edit->setGeometry(10, 40, 100, 22);
        window.show();
        before->setFocus();
        // A constructor cannot report a failure to QTest, so a window that never shows ends the
        // whole run.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
    }
    QColor Background() const { return edit->palette().color(QPalette::Base); }
};

} // namespace

class TestLsAlignEdit : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every data row too; the default locale is process-wide and would otherwise leak
    // from keyFilter into the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void keyFilter_data();
    void keyFilter();
    void controlCharactersAreRefusedWithTheFilterOn();
    void editingKeysStillWorkWithTheFilterOn();
    void focusChangesTheBackground();
    void keyboardFocusSelectsAllButAMouseClickDoesNot();
    void alignmentShowsAtOnce();
};

void TestLsAlignEdit::keyFilter_data()
{
    // Each row streams its values in this order and with these exact types, hence int(Real) where
    // a lone enum value would not match the int column.
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    // 2 | 4 = 6 lacks the Real bit, so the other two options must have no effect.
    QTest::newRow("filter off: letters pass, even with integer and positive")
        << (Integer | Positive) << "en_US" << "ab-1.5" << "ab-1.5";
    QTest::newRow("letters refused") << int(Real) << "en_US" << "1a2b" << "12";
    QTest::newRow("minus refused when positive only") << (Real | Positive) << "en_US" << "-12-" << "12";
    QTest::newRow("minus accepted anywhere otherwise") << int(Real) << "en_US" << "1-2--" << "1-2--";
    QTest::newRow("separators refused when integer only") << (Real | Integer) << "en_US" << "4.5,0" << "450";
    QTest::newRow("comma becomes point where the separator is a point")
        << int(Real) << "en_US" << "12,5" << "12.5";
    QTest::newRow("point becomes comma where the separator is a comma")
        << int(Real) << "nl_NL" << "12.5" << "12,5";
    QTest::newRow("two separators pass: the filter checks characters, not numbers")
        << (Real | Positive) << "nl_NL" << "1.2.3" << "1,2,3";
    QTest::newRow("blank, plus and e refused") << int(Real) << "en_US" << "1 +e3" << "13";
}

void TestLsAlignEdit::keyFilter()
{
    QFETCH(int, options);
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // Set before the window exists, so that the edit is created under the row's locale.
    QLocale::setDefault(QLocale(locale));

    TEditWindow w;
    // A set bit converts to true whatever its value: 5 turns on real and positive and leaves
    // integer off.
    w.edit->SetRealValueOnly(options & Real);
    w.edit->SetIntegerOnly(options & Integer);
    w.edit->SetPositiveOnly(options & Positive);
    w.edit->setFocus();
    QTest::keyClicks(w.edit, typed);
    QCOMPARE(w.edit->text(), expected);
}

void TestLsAlignEdit::controlCharactersAreRefusedWithTheFilterOn()
{
    TEditWindow w;
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    w.edit->setText(QStringLiteral("12"));
    w.edit->setFocus();
    w.edit->SetRealValueOnly(true);
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.edit->text(), QStringLiteral("12"));

    // The same key now pastes, which proves that the clipboard and the cursor were right and the
    // filter alone stopped it above.
    w.edit->SetRealValueOnly(false);
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.edit->text(), QStringLiteral("12abc"));
}

void TestLsAlignEdit::editingKeysStillWorkWithTheFilterOn()
{
    TEditWindow w;
    w.edit->SetRealValueOnly(true);
    w.edit->SetIntegerOnly(true);
    w.edit->SetPositiveOnly(true);
    w.edit->setText(QStringLiteral("1234"));
    w.edit->setFocus();
    // Behind the last digit: Backspace makes 123, then Home and Delete make 23.
    w.edit->setCursorPosition(4);
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    QTest::keyClick(w.edit, Qt::Key_Home);
    QTest::keyClick(w.edit, Qt::Key_Delete);
    QCOMPARE(w.edit->text(), QStringLiteral("23"));
}

void TestLsAlignEdit::focusChangesTheBackground()
{
    TEditWindow w;
    w.edit->SetColorNormal(QColor(Qt::white));
    w.edit->SetColorFocused(QColor(255, 255, 225));
    QCOMPARE(w.Background(), QColor(Qt::white));
    QTest::keyClick(w.before, Qt::Key_Tab);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(w.Background(), QColor(255, 255, 225));
    // The palette only tells the colour asked for; this pixel, right of any text and inside the
    // frame, tells the colour drawn.
    QCOMPARE(w.edit->grab().toImage().pixelColor(w.edit->width() - 6, w.edit->height() / 2),
             QColor(255, 255, 225));
    w.before->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.Background(), QColor(Qt::white));
}

void TestLsAlignEdit::keyboardFocusSelectsAllButAMouseClickDoesNot()
{
    TEditWindow w;
    w.edit->setText(QStringLiteral("45"));
    QTest::keyClick(w.before, Qt::Key_Tab);
    QCOMPARE(w.edit->selectedText(), QStringLiteral("45"));

    w.before->setFocus(Qt::TabFocusReason);
    // The focus went back first, so this click is what brings it in; it lands right of the short
    // text.
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(w.edit->width() - 4, w.edit->height() / 2));
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(w.edit->selectedText(), QString());

    w.edit->SetAutoSelect(false);
    w.before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.before, Qt::Key_Tab);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(w.edit->selectedText(), QString());
}

void TestLsAlignEdit::alignmentShowsAtOnce()
{
    TEditWindow w;
    QCOMPARE(w.edit->Alignment(), TLsAlignEdit::TAlignment::Left);
    w.edit->setText(QStringLiteral("7"));
    w.edit->SetAlignment(TLsAlignEdit::TAlignment::Right);
    QVERIFY(w.edit->alignment().testFlag(Qt::AlignRight));
    // The digit is drawn at the right edge, not the left.
    const QImage image = w.edit->grab().toImage();
    // Takes a lightness below 100 as ink and skips four rows at the top and bottom to keep the
    // frame out. The column range excludes its end.
    const auto darkInColumns = [&image](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 4; y < image.height() - 4; ++y)
                if (image.pixelColor(x, y).lightness() < 100)
                    return true;
        return false;
    };
    QVERIFY(darkInColumns(image.width() - 20, image.width() - 3));
    QVERIFY(!darkInColumns(3, 30));
}

QTEST_MAIN(TestLsAlignEdit)
#include "test_lsalignedit.moc"
