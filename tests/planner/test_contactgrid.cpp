// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "planner/VpContact.h"
#include "planner/VpContactButtonBar.h"
#include "planner/VpContactCards.h"
#include "planner/VpContactGrid.h"
#include "planner/VpDataStore.h"
#include "support/ScriptedUiServices.h"

#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Cards per column, e.g. "2 1" for two cards in the first column and one in the second.
QString Columns(const TVpContactCards &cards)
{
    QStringList columns;
    // A column's count is the difference between two first cards, so for the last column
    // FirstCardOf is asked one past the end and must give the number of cards. For "3 1" the first
    // cards are 0, 3 and 4.
    for (int column = 0; column < cards.ColumnCount(); ++column)
        columns.append(QString::number(cards.FirstCardOf(column + 1) - cards.FirstCardOf(column)));
    return columns.join(QLatin1Char(' '));
}

} // namespace

// The card grid and its letter bar over an in-memory store.
class TestContactGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<TScriptedUiServices> ui;
    // The members are declared so that the window goes before the store and the store before the
    // services when the test object is destroyed, the same order as in cleanup.
    std::unique_ptr<TVpCustomDataStore> store;
    std::unique_ptr<QWidget> window;
    // The window owns the grid and the bar as their parent. These pointers are valid from init
    // until cleanup resets the window.
    TVpContactGrid *grid = nullptr;
    TVpContactButtonBar *bar = nullptr;

    // Adds and posts a contact in one go. The returned pointer belongs to the store and holds
    // until the contact is deleted or the store is refreshed, which replaces it.
    TVpContact *Add(const QString &last, const QString &first, const QString &phone = {})
    {
        TVpContact *contact = store->AddContact();
        contact->SetValue(TVpContactField::LastName, last);
        contact->SetValue(TVpContactField::FirstName, first);
        if (!phone.isEmpty()) {
            contact->SetValue(TVpContactField::Phone1, phone);
            // Kind 4 is the one the cards label "Home", or "Thuis" in Dutch.
            contact->SetValue(TVpContactField::PhoneType1, 4);
        }
        store->PostContacts();
        return contact;
    }

    // Reads the names in the grid's own order, so a comparison with it checks the sorting as well
    // as the contents.
    QStringList ShownLastNames() const
    {
        QStringList names;
        for (const TVpContact *contact : grid->ShownContacts())
            names.append(contact->Text(TVpContactField::LastName));
        return names;
    }

private slots:
    void init()
    {
        // The language is global to the program, so it is set anew for each test; the menu,
        // message and card texts compared below depend on it.
        SetLanguageCode(QStringLiteral("E"));
        ui = std::make_unique<TScriptedUiServices>();
        store = std::make_unique<TVpCustomDataStore>();
        store->SetResourceID(1);
        window = std::make_unique<QWidget>();
        window->resize(640, 300);
        grid = new TVpContactGrid(window.get());
        grid->setGeometry(0, 0, 600, 300);
        bar = new TVpContactButtonBar(window.get());
        bar->setGeometry(600, 0, 40, 300);
        bar->SetContactGrid(grid);
        grid->SetDataStore(store.get());
        window->show();
        // Waits until the window is really on the screen, so that the tests start from a visible
        // grid; a hidden one is a case of its own, tested separately.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // The window goes first because its grid and bar work on the store; the other way round
        // they would be left with a store that is gone.
        window.reset();
        store.reset();
        ui.reset();
    }

    void cardsFillColumnsTopDown_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("columns");
        // Line height 10, gap 4: a card of n lines is (n + 1) * 10 + 8 high.
        QTest::newRow("nothing") << QList<int>{} << 100 << "";
        QTest::newRow("three small cards in one column") << QList<int>{0, 0, 0} << 100 << "3";
        // Small cards are 18 high and start at 4, 26 and 48; the fourth would start at 70 and end
        // at 88, past 80. At a height of 100 it would still fit.
        QTest::newRow("the fourth does not fit") << QList<int>{0, 0, 0, 0} << 80 << "3 1";
        // The middle card is 218 high and fits nowhere. It still gets placed, at the top of a new
        // column, and the small card after it has to start another.
        QTest::newRow("a card taller than the grid has a column of its own")
            << QList<int>{0, 20, 0} << 100 << "1 1 1";
        // The heights are 38, 28, 58 and 18. The first two end at 42 and 74; the third would end
        // at 136, so it opens a column, ends at 62 there and leaves room for the fourth, up to 84.
        QTest::newRow("mixed heights") << QList<int>{2, 1, 4, 0} << 100 << "2 2";
    }
    void cardsFillColumnsTopDown()
    {
        QFETCH(QList<int>, lines);
        QFETCH(int, height);
        QFETCH(QString, columns);
        TVpContactCards cards;
        cards.Arrange(QVector<int>(lines.begin(), lines.end()), height, 10);
        QCOMPARE(Columns(cards), columns);
        for (int card = 0; card < cards.CardCount(); ++card) {
            const QRect rect = cards.CardRect(card);
            // Finding a card by point must be the inverse of CardRect, since the mouse tests below
            // go from one to the other.
            QCOMPARE(cards.CardAt(rect.center()), card);
            QCOMPARE(rect.left(), cards.ColumnOf(card) * TVpContactCards::ColumnWidth + TVpContactCards::Gap);
            // A card may reach below the grid only when it stands first in its column, as the one
            // that is too tall does.
            QVERIFY(rect.bottom() < height || rect.top() == TVpContactCards::Gap);
        }
        // This point lies above the first card's top edge and at the far right of the column, so
        // it belongs to no card, whether there are cards or not.
        QCOMPARE(cards.CardAt(QPoint(TVpContactCards::ColumnWidth - 1, 1)), -1);
    }

    void sortsByLastOrFirstName()
    {
        Add(QStringLiteral("Visser"), QStringLiteral("Anna"));
        Add(QStringLiteral("bakker"), QStringLiteral("Zoe"));
        Add(QStringLiteral("Bakker"), QStringLiteral("Jan"));
        // Case does not count in the order: "Bakker" and "bakker" are equal, and the first names
        // Jan and Zoe decide between them.
        QCOMPARE(ShownLastNames(), (QStringList{"Bakker", "bakker", "Visser"}));
        grid->SetSortByLastName(false);
        QCOMPARE(ShownLastNames(), (QStringList{"Visser", "Bakker", "bakker"}));
    }

    void cardsShowNamePhonesByKindAndMail_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("English") << "E" << QStringList{"Home: 0201234", "Work Fax: 0207", "Mobile: 0612", "anna@example.org"};
        QTest::newRow("Dutch") << "N" << QStringList{"Thuis: 0201234", "Fax werk: 0207", "Mobiel: 0612", "anna@example.org"};
    }
    void cardsShowNamePhonesByKindAndMail()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, lines);
        SetLanguageCode(language);
        TVpContact *contact = Add(QStringLiteral("Vries"), QStringLiteral("Anna"), QStringLiteral("0201234"));
        contact->SetValue(TVpContactField::Phone4, QStringLiteral("0207"));
        contact->SetValue(TVpContactField::PhoneType4, 16);
        contact->SetValue(TVpContactField::Phone5, QStringLiteral("0612"));
        contact->SetValue(TVpContactField::PhoneType5, 7);
        contact->SetValue(TVpContactField::EMail, QStringLiteral("anna@example.org"));
        // The prefix shows up in the full name but must not add a line to the card, whose lines
        // leave the name out.
        contact->SetValue(TVpContactField::Prefix, QStringLiteral("de"));
        const QStringList shown = TVpContactGrid::CardLines(*contact);
        // The language is put back before the first comparison, because a failing QCOMPARE leaves
        // the test at once.
        SetLanguageCode(QStringLiteral("E"));
        QCOMPARE(shown, lines);
        QCOMPARE(contact->FullName(), QStringLiteral("Anna de Vries"));
    }

    void layoutCountsTheLinesACardShows_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("mail");
        QTest::newRow("name only") << "" << "" << "" << "" << "";
        // Fields with nothing but blanks must be treated as empty by the counter and by the lines
        // alike, or the two sizes drift apart.
        QTest::newRow("blanks count as nothing") << "  " << " " << "" << "   " << " ";
        QTest::newRow("zip without city") << "Dorpsstraat 1" << "3511 AB" << "" << "" << "";
        QTest::newRow("city without zip") << "" << "" << "Utrecht" << "0301" << "a@b.nl";
    }
    void layoutCountsTheLinesACardShows()
    {
        QFETCH(QString, address);
        QFETCH(QString, zip);
        QFETCH(QString, city);
        QFETCH(QString, phone);
        QFETCH(QString, mail);
        // A contact without a store will do, as both functions read nothing but the contact they
        // are given.
        TVpContact contact;
        contact.SetValue(TVpContactField::Address, address);
        contact.SetValue(TVpContactField::Zip, zip);
        contact.SetValue(TVpContactField::City, city);
        contact.SetValue(TVpContactField::Phone3, phone);
        contact.SetValue(TVpContactField::EMail, mail);
        // There is no column with an expected number: the two functions are held against each
        // other. Cards are arranged by line counts, so a count that differs from the lines would
        // give a card the wrong height for its text.
        QCOMPARE(TVpContactGrid::CardLineCount(contact), int(TVpContactGrid::CardLines(contact).size()));
    }

    void refreshWithoutTheCurrentContactClearsIt()
    {
        TVpContact *bos = Add(QStringLiteral("Bos"), QStringLiteral("Ed"));
        Add(QStringLiteral("Mol"), QStringLiteral("Jan"));
        grid->SetActiveContact(bos);
        // The spy starts after the contact was chosen, so the single change counted below is the
        // one caused by the refresh. From the refresh on, bos must not be used.
        QSignalSpy changed(grid, &TVpContactGrid::ActiveContactChanged);
        // The memory store reads copies: every contact is replaced.
        store->RefreshContacts();
        QCOMPARE(grid->ActiveContact(), nullptr);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().value<TVpContact *>(), nullptr);
        QCOMPARE(ShownLastNames(), (QStringList{"Bos", "Mol"}));
    }

    void hiddenGridCatchesUpWhenShown()
    {
        Add(QStringLiteral("Bos"), QStringLiteral("Ed"));
        grid->hide();
        // Added while the grid is hidden and sorted before the contact already there, so both the
        // order and the number of cards are out of date until the grid is shown again.
        Add(QStringLiteral("Aarts"), QStringLiteral("Bo"));
        grid->show();
        QCOMPARE(ShownLastNames(), (QStringList{"Aarts", "Bos"}));
        QCOMPARE(grid->Cards().CardCount(), 2);
    }

    void keysAndMouseChooseTheCurrentContact()
    {
        for (const char *name : {"Ames", "Bos", "Cohen", "Dekker"})
            Add(QString::fromLatin1(name), QStringLiteral("X"));
        QSignalSpy changed(grid, &TVpContactGrid::ActiveContactChanged);
        grid->setFocus();
        // With no current contact yet, Down picks the first card instead of moving on from one.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->ActiveContact()->Text(TVpContactField::LastName), QStringLiteral("Ames"));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->ActiveContact()->Text(TVpContactField::LastName), QStringLiteral("Bos"));
        QTest::keyClick(grid, Qt::Key_End);
        QCOMPARE(grid->ActiveContact()->Text(TVpContactField::LastName), QStringLiteral("Dekker"));
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(grid->ActiveContact()->Text(TVpContactField::LastName), QStringLiteral("Cohen"));
        // Four keys, four changes: Ames, Bos, Dekker and Cohen. The count is taken before the
        // mouse click adds another.
        QCOMPARE(changed.count(), 4);
        // Clicks go to the viewport, while CardRect counts from the start of all columns; the two
        // agree as long as the grid has not scrolled sideways.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->Cards().CardRect(0).center());
        QCOMPARE(grid->ActiveContact()->Text(TVpContactField::LastName), QStringLiteral("Ames"));
    }

    void letterBarJumpsToTheFirstPersonOfALetter_data()
    {
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letter with persons") << QChar('M') << "Mol";
        // Nobody starts with N, so the jump goes on to S.
        QTest::newRow("no person with the letter: the next one") << QChar('N') << "Smit";
        // The test starts at the first contact, so "Aarts" here means that the current contact has
        // not changed.
        QTest::newRow("after the last letter: nothing moves") << QChar('Z') << "Aarts";
    }
    void letterBarJumpsToTheFirstPersonOfALetter()
    {
        QFETCH(QChar, letter);
        QFETCH(QString, expected);
        // Enough persons for several columns, so the jump must scroll.
        for (int i = 0; i < 60; ++i)
            Add(QStringLiteral("Mol"), QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
        Add(QStringLiteral("Aarts"), QStringLiteral("Bo"));
        Add(QStringLiteral("Smit"), QStringLiteral("Ed"));
        grid->SetActiveContact(grid->ShownContacts().first());
        // Buttons are numbered like the letters, so the place in Letters() is also the index for
        // ButtonRect.
        const int index = int(TVpContactButtonBar::Letters().indexOf(letter));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ButtonRect(index).center());
        TVpContact *active = grid->ActiveContact();
        QVERIFY(active);
        QCOMPARE(active->Text(TVpContactField::LastName), expected);
        // The current card is on screen.
        const int card = int(grid->ShownContacts().indexOf(active));
        // Card rectangles do not take scrolling into account, so the scroll position is subtracted
        // before comparing with the viewport. Only the top left corner is checked; the card may
        // run off the edge.
        const QRect shown = grid->Cards().CardRect(card).translated(-grid->horizontalScrollBar()->value(), 0);
        QVERIFY(grid->viewport()->rect().contains(shown.topLeft()));
    }

    void doubleClickOnEmptySpaceAddsAPersonUnlessCancelled_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancelled") << false;
        QTest::newRow("accepted") << true;
    }
    void doubleClickOnEmptySpaceAddsAPersonUnlessCancelled()
    {
        QFETCH(bool, accept);
        Add(QStringLiteral("Bos"), QStringLiteral("Ed"));
        int asked = 0;
        int idWhileEdited = 0;
        // The handler takes the place of the edit dialog, and its result tells the grid whether
        // the contact was accepted. It refers to local variables of this test, so it must not be
        // called after the test ends.
        grid->OnOwnerEditContact = [&](TVpContactGrid &, TVpContact &contact) {
            ++asked;
            idWhileEdited = contact.RecordID();
            contact.SetValue(TVpContactField::LastName, QStringLiteral("Nieuw"));
            // Storing is up to the handler: it posts the contact itself before it returns true.
            if (accept)
                store->PostContacts();
            return accept;
        };
        // The single card stands at the top left, well away from this point.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(300, 250));
        QCOMPARE(asked, 1);
        // A new contact has the number -1 until it is posted, so the handler gets to see it before
        // the store has taken it in.
        QCOMPARE(idWhileEdited, -1);
        // Cancelling must also take the half-made contact out of the store again, and out of the
        // grid.
        QCOMPARE(store->Contacts().size(), accept ? 2 : 1);
        QCOMPARE(grid->ShownContacts().size(), accept ? 2 : 1);
    }

    void doubleClickOnACardEditsIt()
    {
        TVpContact *bos = Add(QStringLiteral("Bos"), QStringLiteral("Ed"));
        TVpContact *edited = nullptr;
        grid->OnOwnerEditContact = [&edited](TVpContactGrid &, TVpContact &contact) {
            edited = &contact;
            return true;
        };
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->Cards().CardRect(0).center());
        QCOMPARE(edited, bos);
        grid->SetReadOnly(true);
        // Cleared first, so that a null pointer afterwards proves that the read-only grid did not
        // call the handler a second time.
        edited = nullptr;
        grid->EditActiveContact();
        QCOMPARE(edited, nullptr);
    }

    void deleteAsksWithTheNameFirst_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        QTest::newRow("first name, prefix, last name; No keeps")
            << "Anna" << "de" << "Anna de Vries" << false;
        // Without a first name the prefix is dropped too: "de" and "Vries" give "Vries", not "de
        // Vries".
        QTest::newRow("no first name: the last name alone; Yes deletes") << "" << "de" << "Vries" << true;
        // Names are shown as typed: mark-up stays characters.
        QTest::newRow("bold first name") << "<b>BOLD</b>" << "" << "<b>BOLD</b> Vries" << false;
        QTest::newRow("link first name")
            << "<a href=\"http://x.example\">LINK</a>" << "" << "<a href=\"http://x.example\">LINK</a> Vries" << true;
        QTest::newRow("picture as prefix") << "Anna" << "<img src=\"big.png\">" << "Anna <img src=\"big.png\"> Vries"
                                           << false;
    }
    void deleteAsksWithTheNameFirst()
    {
        QFETCH(QString, first);
        QFETCH(QString, prefix);
        QFETCH(QString, name);
        QFETCH(bool, yes);
        TVpContact *contact = Add(QStringLiteral("Vries"), first);
        contact->SetValue(TVpContactField::Prefix, prefix);
        grid->SetActiveContact(contact);
        // The answer must be waiting before the deletion is asked for, because the question is put
        // and answered within the call below.
        ui->answers.enqueue(yes ? TUiServices::Answer::Yes : TUiServices::Answer::No);
        grid->DeleteActiveContact();
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().caption, QStringLiteral("Confirmation"));
        QCOMPARE(ui->messages.first().text,
                 QStringLiteral("Delete ") + name
                     + QStringLiteral(" from your list of contacts?\r\n\nThis operation cannot be undone!"));
        // Plain text is what keeps typed mark-up as characters; if the format were guessed, a name
        // such as <b>BOLD</b> could be shown as formatting.
        QCOMPARE(ui->messages.first().format, Qt::PlainText);
        QCOMPARE(ui->messages.first().buttons, TUiServices::Buttons::YesNo);
        QCOMPARE(store->Contacts().size(), yes ? 0 : 1);
        // After Yes no contact may stay current, as the deleted one is gone; after No the choice
        // remains as it was.
        QCOMPARE(grid->ActiveContact() == nullptr, yes);
    }

    void popupMenuHoldsAddEditDelete()
    {
        // The entries are compared by position, so the order counts as well as the texts, which
        // are the English ones set in init.
        const QList<QAction *> actions = grid->PopupMenu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Add..."));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Edit..."));
        QCOMPARE(actions.at(2)->text(), QStringLiteral("Delete..."));
    }
};

QTEST_MAIN(TestContactGrid)
#include "test_contactgrid.moc"
