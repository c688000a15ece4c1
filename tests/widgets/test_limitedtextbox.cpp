// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedUiServices.h"
#include "widgets/LengthLimit.h"
#include "widgets/LimitedTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Checks that a text box and a line edit keep to a length limit when the user types or pastes, and
// the box also for input method text, while text set by the program stays whole. TBoxWindow shows
// a box, and Start gives it a known text and selection before the input arrives. Most checks
// compare the resulting text and the number of beeps, counted by a TScriptedUiServices that has to
// exist before the input since it installs itself on construction. ShownMark finds the label that
// tells the user the limit.
const QString Emoji = QString::fromUtf8("\xF0\x9F\x92\x87");

// A shown window holding one box that takes ten characters.
struct TBoxWindow
{
    QDialog window;
    TLimitedTextBox *box;

    explicit TBoxWindow(int limit = 10) : box(new TLimitedTextBox(limit, &window))
    {
        box->setGeometry(10, 10, 300, 120);
        window.show();
        box->setFocus();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
    }
    // Puts text in as the program does and selects from..to (cursor at to).
    void Start(const QString &text, int from, int to)
    {
        box->setPlainText(text);
        QTextCursor cursor = box->textCursor();
        // A negative position means the end of the text, so -1 and -1 put the cursor there with
        // nothing selected, while 2 and 8 select six characters.
        cursor.setPosition(from < 0 ? int(text.size()) : from);
        cursor.setPosition(to < 0 ? int(text.size()) : to, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }
    void Paste(const QString &text)
    {
        // Goes through the system clipboard and the platform's paste shortcut, so the box sees
        // what a user's paste would give it. The former clipboard content is lost.
        QApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
    }
};

// The mark naming the limit, when it shows.
const QLabel *ShownMark(const QWidget &window)
{
    const auto *mark = window.findChild<QLabel *>(QStringLiteral("LengthLimitMark"));
    // A mark that exists but is hidden counts as none, so callers need not care whether it was
    // hidden or never made.
    return mark && mark->isVisible() ? mark : nullptr;
}

} // namespace

class TestLimitedTextBox : public QObject
{
    Q_OBJECT

private slots:
    void pasteIsCutToWhatFits_data();
    void pasteIsCutToWhatFits();
    void aMegabytePasteIsCutToTheUnlimitedColumnsLimit();
    void typingStopsAtTheLimit_data();
    void typingStopsAtTheLimit();
    void storedTextLongerThanTheLimitIsShownWhole();
    void inputMethodTextIsCutToWhatFits();
    void lineEditSaysItsLimit();
};

void TestLimitedTextBox::pasteIsCutToWhatFits_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");

    QTest::newRow("fits exactly") << "" << -1 << -1 << "abcdefghij" << "abcdefghij" << 0;
    QTest::newRow("one too many") << "" << -1 << -1 << "abcdefghijk" << "abcdefghij" << 1;
    QTest::newRow("after text") << "abc" << -1 << -1 << "defghijklm" << "abcdefghij" << 1;
    // Six characters are there already, which leaves room for four of the eight pasted; the text
    // after the cursor is kept.
    QTest::newRow("in the middle") << "abcxyz" << 3 << 3 << "12345678" << "abc1234xyz" << 1;
    // The six selected characters make way first: four remain, so six of the nine fit.
    QTest::newRow("in place of a selection") << "abcdefghij" << 2 << 8 << "123456789" << "ab123456ij" << 1;
    QTest::newRow("full box takes nothing") << "abcdefghij" << -1 << -1 << "x" << "abcdefghij" << 1;
    // The emoji lies outside the basic plane and takes two QChars, so 8 + 2 is exactly 10.
    QTest::newRow("emoji that fits") << "" << -1 << -1 << QString(8, QLatin1Char('e')) + Emoji
                                     << QString(8, QLatin1Char('e')) + Emoji << 0;
    // Nine letters leave room for one QChar, which would be half a surrogate pair.
    QTest::newRow("emoji across the limit is left out whole")
        << "" << -1 << -1 << QString(9, QLatin1Char('e')) + Emoji << QString(9, QLatin1Char('e')) << 1;
    QTest::newRow("CR LF counts as one") << "" << -1 << -1 << "abcd\r\nefghi" << "abcd\nefghi" << 0;
    // With the line break as one character the text is 5 + 1 + 6 = 12 long, so the last two
    // letters go.
    QTest::newRow("CR LF in a cut text") << "" << -1 << -1 << "abcde\r\nfghijk" << "abcde\nfghi" << 1;
    QTest::newRow("1 MB") << "" << -1 << -1 << QString(1 << 20, QLatin1Char('d')) << "dddddddddd" << 1;
}

void TestLimitedTextBox::pasteIsCutToWhatFits()
{
    QFETCH(QString, before);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    // Declared before the window, so it is in place for the first input and outlives the box.
    TScriptedUiServices ui;
    TBoxWindow w;
    w.Start(before, from, to);

    w.Paste(pasted);
    QCOMPARE(w.box->toPlainText(), expected);
    QCOMPARE(ui.beeps, beeps);
    // Cut: the box says its limit at once.
    QCOMPARE(ShownMark(w.window) != nullptr, beeps > 0);
    if (beeps > 0)
        QVERIFY2(ShownMark(w.window)->text().contains(QStringLiteral("10")), qPrintable(ShownMark(w.window)->text()));
}

// One line without a place to break used to keep Qt wrapping for minutes.
void TestLimitedTextBox::aMegabytePasteIsCutToTheUnlimitedColumnsLimit()
{
    TScriptedUiServices ui;
    TBoxWindow w(TLimitedTextBox::UnlimitedColumn);

    w.Paste(QString(1 << 20, QLatin1Char('d')));
    QCOMPARE(w.box->toPlainText(), QString(TLimitedTextBox::UnlimitedColumn, QLatin1Char('d')));
    QCOMPARE(ui.beeps, 1);
}

void TestLimitedTextBox::typingStopsAtTheLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    // 0 stands for no key; the test then only types the letters.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");

    // Twelve letters against a limit of ten: the last two are refused one by one, each with its
    // own beep.
    QTest::newRow("letters beyond the limit") << "" << "abcdefghijkl" << 0 << "abcdefghij" << 2;
    QTest::newRow("line break at the limit") << "abcdefghij" << "" << int(Qt::Key_Return) << "abcdefghij" << 1;
    // The line break is the tenth character, so it still fits.
    QTest::newRow("line break that fits") << "abcdefghi" << "" << int(Qt::Key_Return) << "abcdefghi\n" << 0;
    QTest::newRow("backspace at the limit") << "abcdefghij" << "" << int(Qt::Key_Backspace) << "abcdefghi" << 0;
    QTest::newRow("moving at the limit") << "abcdefghij" << "" << int(Qt::Key_Home) << "abcdefghij" << 0;
}

void TestLimitedTextBox::typingStopsAtTheLimit()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    TScriptedUiServices ui;
    TBoxWindow w;
    w.Start(before, -1, -1);

    QTest::keyClicks(w.box, typed);
    if (key)
        QTest::keyClick(w.box, Qt::Key(key));
    QCOMPARE(w.box->toPlainText(), expected);
    QCOMPARE(ui.beeps, beeps);
}

// A note stored before the limit, or by another program, is never cut on
// the way through the box; the user can only make it shorter.
void TestLimitedTextBox::storedTextLongerThanTheLimitIsShownWhole()
{
    TScriptedUiServices ui;
    TBoxWindow w;
    const QString stored(15, QLatin1Char('s'));
    w.Start(stored, -1, -1);
    QCOMPARE(w.box->toPlainText(), stored);

    // At 15 characters the box is already over its limit of 10, so the key adds nothing and beeps
    // once.
    QTest::keyClick(w.box, Qt::Key_X);
    QCOMPARE(w.box->toPlainText(), stored);
    QCOMPARE(ui.beeps, 1);
    QTest::keyClick(w.box, Qt::Key_Backspace);
    // 14 is still over the limit, yet deleting is allowed, since it brings the text closer to it.
    QCOMPARE(w.box->toPlainText(), stored.left(14));
    // Typing over the whole selection leaves one character, so it is accepted although the old
    // text was too long.
    QTest::keySequence(w.box, QKeySequence::SelectAll);
    QTest::keyClick(w.box, Qt::Key_X);
    QCOMPARE(w.box->toPlainText(), QStringLiteral("x"));
}

void TestLimitedTextBox::inputMethodTextIsCutToWhatFits()
{
    TScriptedUiServices ui;
    TBoxWindow w;
    w.Start(QStringLiteral("abcdefgh"), -1, -1);

    QInputMethodEvent composed;
    // Sent as an event, so the test needs no input method. Eight characters are present, so two of
    // the five fit.
    composed.setCommitString(QStringLiteral("12345"));
    QApplication::sendEvent(w.box, &composed);
    QCOMPARE(w.box->toPlainText(), QStringLiteral("abcdefgh12"));
    QCOMPARE(ui.beeps, 1);
}


// A line edit full to its limit says so as the user types on or pastes, and
// the mark goes once the text is shorter.
void TestLimitedTextBox::lineEditSaysItsLimit()
{
    TScriptedUiServices ui;
    QDialog window;
    auto *edit = new QLineEdit(&window);
    edit->setMaxLength(5);
    // Called once the maximum length is set; the mark is expected to name that 5.
    SayLengthLimitOf(edit);
    window.show();
    edit->setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Four of five characters: below the limit there is no mark yet.
    QTest::keyClicks(edit, QStringLiteral("abcd"));
    QVERIFY(!ShownMark(window));
    // The e fills the edit; f and g are turned away by the edit's own maximum length, and the mark
    // has to show.
    QTest::keyClicks(edit, QStringLiteral("efg"));
    QCOMPARE(edit->text(), QStringLiteral("abcde"));
    QVERIFY(ShownMark(window));
    QVERIFY(ShownMark(window)->text().contains(QStringLiteral("5")));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(!ShownMark(window));

    // Starts the paste from an empty edit with the mark gone, so a mark seen afterwards comes from
    // the paste alone.
    edit->clear();
    QApplication::clipboard()->setText(QStringLiteral("1234567"));
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), QStringLiteral("12345"));
    QVERIFY(ShownMark(window));
}

// The class with Q_OBJECT lives in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestLimitedTextBox)
#include "test_limitedtextbox.moc"
