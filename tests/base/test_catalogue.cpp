// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextCatalogue.h"
#include "base/TextIds.h"
#include "planner/VpContact.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

using Kind = TTextCatalogue::Piece::Kind;

// Every id the program asks for by number: its windows, messages, the planner
// components, the help window, the about box and the maker's information.
QList<int> ProgramIds()
{
    // This list is kept by hand. The completeness tests unite it with the ids that
    // IdsCalledInSources finds, so an id in both is tested once.
    QList<int> ids = {-1, -2, -11, 141, 197};
    const std::initializer_list<std::pair<int, int>> ranges = {
        {500, 512}, {515, 518}, {550, 559}, {570, 580}, {600, 632}, {634, 636},
        {660, 715}, {750, 780}, {790, 800}, {810, 813}, {815, 817}, {820, 824},
        {830, 835}, {840, 863}, {867, 869}, {870, 879}, {885, 888}, {900, 921},
        {2000, 2029}, {PhoneKindText, PhoneKindText + 16},
        {Txt::MakerName, Txt::MakerName}, {Txt::MakerYear, Txt::MakerYear},
        {Txt::MakerProductTill, Txt::MakerProductMailer}};
    // Both ends belong to a range: {500, 512} gives 13 ids, and a pair with equal ends, as for
    // MakerName, gives one.
    for (const auto &[first, last] : ranges) {
        for (int id = first; id <= last; ++id)
            ids.append(id);
    }
    return ids;
}

// The program's sources (src/ and tools/) by path, read once.
const QHash<QString, QString> &ProgramSources()
{
    // Filled at the first call and kept for the rest of the run, because several tests need the
    // texts and each reading walks two whole folder trees.
    static const QHash<QString, QString> sources = [] {
        QHash<QString, QString> read;
        for (const char *folder : {"/src", "/tools"}) {
            QDirIterator files(QStringLiteral(VELTRANO_SOURCE_DIR) + QLatin1String(folder),
                               {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                if (file.open(QIODevice::ReadOnly | QIODevice::Text))
                    read.insert(file.fileName(), QString::fromUtf8(file.readAll()));
            }
        }
        return read;
    }();
    return sources;
}

// The ids of the texts the program's sources name (Txt::Name), through the
// names the English catalogue gives them.
QSet<int> IdsCalledInSources()
{
    // Matches an id, a name and the opening quote at the start of a line; the multiline option
    // lets ^ match at each line and not just at the start of the file. An entry without a name
    // does not match, as no source can call it by one.
    static const QRegularExpression entry(QStringLiteral("^(-?\\d+)\\s+([A-Za-z][A-Za-z0-9]*)\\s+\""),
                                          QRegularExpression::MultilineOption);
    QHash<QString, int> idOfName;
    // Should both files give the same name, the id from common.txt stays, since insert replaces
    // the earlier value.
    for (const char *catalogue : {"en.txt", "common.txt"}) {
        QFile file(QStringLiteral(VELTRANO_SOURCE_DIR "/resources/catalogue/") + QLatin1String(catalogue));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        for (const QRegularExpressionMatch &match : entry.globalMatch(QString::fromUtf8(file.readAll())))
            idOfName.insert(match.captured(2), match.captured(1).toInt());
    }
    // The \b keeps out longer words that merely end in Txt. Only the name after the colons is
    // captured, to be looked up in idOfName.
    static const QRegularExpression use(QStringLiteral(R"(\bTxt::([A-Za-z][A-Za-z0-9]*))"));
    QSet<int> ids;
    for (const QString &source : ProgramSources()) {
        for (const QRegularExpressionMatch &match : use.globalMatch(source)) {
            const auto id = idOfName.constFind(match.captured(1));
            // A name without an id in the catalogues is passed over, so the end iterator is never
            // read.
            if (id != idOfName.constEnd())
                ids.insert(*id);
        }
    }
    return ids;
}

// The ids 570 to 580 are expected to have an empty Dutch entry, for which GetText gives "?". The
// test of all ids uses this to tell them from a translation that was forgotten.
bool DutchWithoutText(int id)
{
    return id >= 570 && id <= 580;
}

// Terms are shared by the whole process and outlive a test, so init sets all six again and no test
// sees a term left by another.
void SetDefaultTerms()
{
    SetTerm(Term::TREAT, QStringLiteral("Treatment"));
    SetTerm(Term::TREATS, QStringLiteral("Treatments"));
    SetTerm(Term::EMP, QStringLiteral("Specialist"));
    SetTerm(Term::EMPS, QStringLiteral("Specialists"));
    SetTerm(Term::CUST, QStringLiteral("Customer"));
    SetTerm(Term::CUSTS, QStringLiteral("Customers"));
}

// The language stays switched after the call. Tests that compare two languages therefore name the
// language in each call, and init returns to English before the next case.
QString TextIn(const QString &language, int id)
{
    SetLanguageCode(language);
    return GetText(id);
}

} // namespace

// Tests the catalogue from the inside out: first the parser on short sources, then GetText with
// the terms and languages, and last the completeness of both languages against the ids the program
// uses. Qt Test finds the slots by name and feeds the rows of a slot ending in _data to the slot
// of the same name without it, so the two must be renamed together. The class is declared in a
// .cpp file, which is why its moc output is included at the end.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so a row may
    // change the language or a term without putting it back.
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        SetDefaultTerms();
    }

    // --- the file syntax ---

    void parserRejectsMalformedLines_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("no quotes") << "12 Cancel";
        QTest::newRow("one quote") << "12 \"Cancel";
        QTest::newRow("id not a number") << "x12 \"Cancel\"";
        QTest::newRow("no id") << "\"Cancel\"";
        QTest::newRow("same id twice") << "12 \"Cancel\"\n12 \"Annuleren\"";
        // A line with + continues the entry before it, and here there is none yet.
        QTest::newRow("continuation first") << "+ \"more\"\n12 \"Cancel\"";
        QTest::newRow("unknown placeholder") << "12 \"View {CLIENTS}\"";
        // {CUSTS} asks for the term as stored and {custs} for the lowered one; a mixture is
        // neither.
        QTest::newRow("term in mixed case") << "12 \"View {Custs}\"";
        QTest::newRow("unclosed brace") << "12 \"View {custs\"";
        QTest::newRow("nested id not a number") << "12 \"{#75x}\"";
        // Two good entries stand before the bad line, which shows that an error also discards what
        // was already read.
        QTest::newRow("bad line after good ones") << "1 \"a\"\n2 \"b\"\n+ \"c\"\n3 d";
    }
    void parserRejectsMalformedLines()
    {
        QFETCH(QString, source);
        QString error;
        const TTextCatalogue table = TTextCatalogue::Parse(source, &error);
        // Each row must both report an error and leave the table empty; half a catalogue would
        // show up much later as single missing texts.
        QVERIFY(!error.isEmpty());
        QVERIFY(table.Ids().isEmpty());
    }

    void parserReadsPieces_data()
    {
        // kinds, texts and values run side by side, one item for each piece. A fixed piece is
        // compared by its text and the others by their value, so the place that is not used just
        // holds "" or 0.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("values");
        const int fixed = int(Kind::Fixed), term = int(Kind::Term), lower = int(Kind::LowerTerm),
                  nested = int(Kind::Nested);
        // Neither the comment, the blank line nor the indent before the second + ends the entry,
        // and the three strings must come out as one fixed piece, with {CR} as a line break.
        QTest::newRow("continuation lines join")
            << "5 \"one \"\n# a comment\n\n+ \"two{CR}\"\n  + \"three\""
            << QList<int>{fixed} << QStringList{"one two\nthree"} << QList<int>{0};
        // Read from the left, {{ gives one brace and the lone } stands for itself. Of the last
        // {{{CR} the first two braces give one brace, and {CR} gives the line break.
        QTest::newRow("doubled brace is a brace")
            << "5 \"a {{b} {{{CR}\"" << QList<int>{fixed} << QStringList{"a {b} {\n"} << QList<int>{0};
        // The text runs to the last quote of the line, so quotes within it need no escape and the
        // blank before the closing one is kept.
        QTest::newRow("inner quotes kept")
            << "5 \"say \"hi\" \"" << QList<int>{fixed} << QStringList{"say \"hi\" "} << QList<int>{0};
        // A lowered term has the same value as the stored one and differs only in its kind. The
        // two nested ids that touch must not get an empty fixed piece between them.
        QTest::newRow("terms and nested ids")
            << "-5 \"{CUST} and {custs}: {#750}{#-11}\""
            << QList<int>{term, fixed, lower, fixed, nested, nested}
            << QStringList{"", " and ", "", ": ", "", ""}
            << QList<int>{int(Term::CUST), 0, int(Term::CUSTS), 0, 750, -11};
        // An empty text still makes an entry, one without pieces, which is not the same as an id
        // that is missing.
        QTest::newRow("entry without text") << "570 \"\"" << QList<int>{} << QStringList{} << QList<int>{};
    }
    void parserReadsPieces()
    {
        QFETCH(QString, source);
        QFETCH(QList<int>, kinds);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, values);
        QString error;
        const TTextCatalogue table = TTextCatalogue::Parse(source, &error);
        QCOMPARE(error, QString());
        QCOMPARE(table.Ids().size(), 1);
        const TTextCatalogue::Entry *entry = table.Find(table.Ids().constFirst());
        // A failed check leaves the function, so entry is not used when it is null.
        QVERIFY(entry);
        // The sizes are compared before the loop, which then can index the entry and the lists by
        // the same i.
        QCOMPARE(int(entry->size()), int(kinds.size()));
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            const TTextCatalogue::Piece &piece = entry->at(size_t(i));
            QCOMPARE(int(piece.kind), kinds.at(i));
            if (piece.kind == Kind::Fixed)
                QCOMPARE(piece.text, texts.at(i));
            else
                QCOMPARE(piece.value, values.at(i));
        }
    }

    void languageEntryWinsOverCommonOne()
    {
        TTextCatalogue language = TTextCatalogue::Parse(QStringLiteral("1 \"own\""));
        // Id 1 is in both tables and keeps "own"; id 2 is only in the added one and comes over,
        // which makes two ids and not three.
        language.AddMissing(TTextCatalogue::Parse(QStringLiteral("1 \"common\"\n2 \"shared\"")));
        QCOMPARE(language.Ids().size(), 2);
        QCOMPARE(language.Find(1)->at(0).text, QStringLiteral("own"));
        QCOMPARE(language.Find(2)->at(0).text, QStringLiteral("shared"));
    }

    // --- GetText ---

    void missingAndEmptyEntries_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing id, English") << "E" << 13 << "??";
        QTest::newRow("missing id, Dutch") << "N" << 13 << "?";
        QTest::newRow("hint, English") << "E" << Txt::LanguageHint << "Select here the language of your choice";
        QTest::newRow("hint without Dutch text") << "N" << Txt::LanguageHint << "?";
        QTest::newRow("last hint without Dutch text") << "N" << Txt::DraggingHint << "?";
        // Language codes are matched exactly, case included: "e" is treated like the unknown "D",
        // not like "E".
        QTest::newRow("lower-case language code") << "e" << Txt::For << "?";
        QTest::newRow("unknown language code") << "D" << Txt::For << "?";
        QTest::newRow("no language code") << "" << 13 << "?";
    }
    void missingAndEmptyEntries()
    {
        QFETCH(QString, language);
        QFETCH(int, id);
        QFETCH(QString, expected);
        QCOMPARE(TextIn(language, id), expected);
    }

    void termsAsStoredOrLowered_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("term");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        // The stored term is the same in this row and the next; whether it is lowered is decided
        // by the catalogue text of each language, not by the term.
        QTest::newRow("plural lowered") << "E" << int(Term::CUSTS) << "PATIENTS" << Txt::ViewClients << "View patients";
        QTest::newRow("Dutch plural as stored")
            << "N" << int(Term::CUSTS) << "PATIENTS" << Txt::ViewClients << "PATIENTS tonen";
        // Lowering reaches A to Z only: in ÉLÈVE the L, V and E change while É and È stay.
        QTest::newRow("accented capital kept") << "E" << int(Term::CUST) << QStringLiteral("ÉLÈVE") << Txt::AddNewClient
                                               << QStringLiteral("Add new ÉlÈve");
        QTest::newRow("accented capital kept, Dutch") << "N" << int(Term::CUST) << QStringLiteral("Élève")
                                                      << Txt::AddNewClient << QStringLiteral("Nieuwe Élève toevoegen");
        QTest::newRow("term as stored inside text")
            << "E" << int(Term::CUST) << "Patient" << 600 << "Increase points for Patient card automatically";
        // An empty term is not an error and gets no "?"; the text around it is kept, including the
        // blank before the gap.
        QTest::newRow("empty term leaves an empty place")
            << "E" << int(Term::EMP) << "" << Txt::AddNewSpecialist << "Add new ";
        QTest::newRow("lowered term after a line break")
            << "E" << int(Term::CUST) << "Guest" << Txt::AutoBonusHint
            << "Check this option if you wish to have the amount of bonus points for a \n"
               "guest incremented automatically when adding an appointment.";
    }
    void termsAsStoredOrLowered()
    {
        QFETCH(QString, language);
        QFETCH(int, term);
        QFETCH(QString, value);
        QFETCH(int, id);
        QFETCH(QString, expected);
        SetTerm(Term(term), value);
        QCOMPARE(TextIn(language, id), expected);
        // composed at each lookup: a changed term shows at once
        SetTerm(Term(term), QStringLiteral("Qz"));
        // The new term appears as "Qz" or "qz" depending on the text, so the search ignores case.
        // A text cached at the first lookup would fail here.
        QVERIFY(TextIn(language, id).contains(QLatin1String("qz"), Qt::CaseInsensitive));
    }

    void lowerAsciiLettersOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A to Z") << "AZaz09 -" << "azaz09 -";
        // The accented capitals lie outside A to Z and must pass unchanged, so only the letters
        // COLE are lowered.
        QTest::newRow("accents stay") << QStringLiteral("ÉCOLE ÆØÅ") << QStringLiteral("École ÆØÅ");
        QTest::newRow("empty") << "" << "";
    }
    void lowerAsciiLettersOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(LowerAsciiLetters(text), expected);
    }

    void nestedTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nested fixed text") << "E" << Txt::PersonLastNameCannotEmpty << "Last Name cannot be empty!";
        QTest::newRow("nested fixed text, Dutch")
            << "N" << Txt::PersonLastNameCannotEmpty << "Achternaam moet worden ingevoerd!";
        QTest::newRow("line break") << "E" << Txt::ClickBlueWordsAbove
                                    << "Click one of the blue words above\nto show the help text.";
        QTest::newRow("maker in a label") << "E" << Txt::MadeByMaker << "Veltrano is made by %1";
        QTest::newRow("maker in a label, Dutch") << "N" << Txt::MadeByMaker << "Veltrano is gemaakt door %1";
        QTest::newRow("maker in the credits, Dutch")
            << "N" << Txt::CreditsAlsoFromMaker << "[center][color=12713983]Ook van %1:";
    }
    void nestedTexts()
    {
        QFETCH(QString, language);
        QFETCH(int, id);
        // Both lookups use the same language. The replace works on the fetched copy of the row,
        // and rows without %1 are compared as they stand.
        QFETCH(QString, expected);
        // %1: the maker's name, kept with the maker's other information
        QCOMPARE(TextIn(language, id), expected.replace(QLatin1String("%1"), TextIn(language, Txt::MakerName)));
    }

    void helpTopicTextsBeginWithTheirTitle_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("topic");
        // Two languages with the topics 907 to 911 make ten rows, each named by language and id so
        // that a failure points to its text.
        for (const char *language : {"E", "N"}) {
            for (int topic = 907; topic <= 911; ++topic)
                QTest::addRow("%s %d", language, topic) << QString::fromLatin1(language) << topic;
        }
    }
    void helpTopicTextsBeginWithTheirTitle()
    {
        QFETCH(QString, language);
        QFETCH(int, topic);
        // Title and help text are composed anew for each client term, so a term that occurs in the
        // title must come out the same way in both.
        for (const QString &client : {QStringLiteral("Patient"), QStringLiteral("Guest")}) {
            SetTerm(Term::CUST, client);
            SetTerm(Term::CUSTS, client + QLatin1Char('s'));
            const QString title = TextIn(language, topic);
            // The help text of a topic has the id 10 above its title: 917 belongs to 907.
            const QString help = TextIn(language, topic + 10);
            // The blank line after the title is part of the check, so a text that only begins with
            // the same words fails. The message is cut to 60 characters because help texts can be
            // long.
            QVERIFY2(help.startsWith(title + QStringLiteral("\n\n")), qPrintable(help.left(60)));
        }
    }

    void makerInformationIsTheSameInBothLanguages_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("name") << Txt::MakerName;
        QTest::newRow("year") << Txt::MakerYear;
        QTest::newRow("first product") << Txt::MakerProductTill;
        QTest::newRow("last product") << Txt::MakerProductMailer;
    }
    void makerInformationIsTheSameInBothLanguages()
    {
        QFETCH(int, id);
        const QString english = TextIn(QStringLiteral("E"), id);
        // Two marks for a missing text could be equal to each other, so they are ruled out before
        // the languages are compared.
        QVERIFY(english != QLatin1String("?") && english != QLatin1String("??"));
        QCOMPARE(TextIn(QStringLiteral("N"), id), english);
    }

    void joinDescription_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("forPart");
        QTest::addColumn<QString>("byPart");
        QTest::addColumn<QString>("expected");
        // Each part brings its own connecting words, and an empty part must take them away with
        // it: no "for" at the end and no empty brackets.
        QTest::newRow("both empty") << "E" << "" << "" << "Haircut";
        QTest::newRow("for only") << "E" << "Ann Smit" << "" << "Haircut for Ann Smit";
        QTest::newRow("by only") << "E" << "" << "Bob" << "Haircut (by Bob)";
        QTest::newRow("both") << "E" << "Ann Smit" << "Bob" << "Haircut for Ann Smit (by Bob)";
        QTest::newRow("both, Dutch") << "N" << "Ann Smit" << "Bob" << "Haircut voor Ann Smit (door Bob)";
        QTest::newRow("by only, Dutch") << "N" << "" << "Bob" << "Haircut (door Bob)";
    }
    void joinDescription()
    {
        QFETCH(QString, language);
        QFETCH(QString, forPart);
        QFETCH(QString, byPart);
        QFETCH(QString, expected);
        // JoinDescription takes no language; its connecting words follow the one set here.
        SetLanguageCode(language);
        QCOMPARE(JoinDescription(QStringLiteral("Haircut"), forPart, byPart), expected);
    }

    // --- completeness ---

    void sourceScanFindsCalls()
    {
        // StartupChecks names text -11; if the scan misses it, it misses everything.
        QVERIFY(IdsCalledInSources().contains(-11));
    }

    // Texts are named, so a reader sees which one is meant.
    void noTextIsAskedForByNumber()
    {
        // Matches GetText(12) and GetText( -11), but not GetText(Txt::For) or a call with a
        // variable.
        static const QRegularExpression byNumber(QStringLiteral(R"(\bGetText\(\s*-?\d)"));
        // Without this check a wrong source folder would let the test pass, as there would be
        // nothing to search.
        QVERIFY(!ProgramSources().isEmpty());
        QStringList found;
        // Each call returns the same static table, so the two iterators belong together.
        for (auto source = ProgramSources().cbegin(); source != ProgramSources().cend(); ++source) {
            if (byNumber.match(source.value()).hasMatch())
                found.append(source.key());
        }
        // The files are gathered first and named together, so one run shows all the places to
        // change.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char(' '))));
    }

    void everyIdTheProgramAsksForExists_data()
    {
        QTest::addColumn<int>("id");
        // A set, because many ids are both in the list and named in the sources, and each should
        // give one row.
        QSet<int> ids = IdsCalledInSources();
        for (int id : ProgramIds())
            ids.insert(id);
        QList<int> sorted = ids.values();
        // A hash set has no fixed order; sorting keeps the rows in the same order from run to run.
        std::sort(sorted.begin(), sorted.end());
        for (int id : sorted)
            QTest::addRow("%d", id) << id;
    }
    void everyIdTheProgramAsksForExists()
    {
        QFETCH(int, id);
        // The text alone cannot settle this, since Dutch gives "?" for a missing entry as well as
        // for an empty one.
        QVERIFY(CatalogueHasEntry(QStringLiteral("E"), id));
        QVERIFY(CatalogueHasEntry(QStringLiteral("N"), id));
        const QString english = TextIn(QStringLiteral("E"), id);
        const QString dutch = TextIn(QStringLiteral("N"), id);
        QVERIFY2(english != QLatin1String("?") && !english.contains(QLatin1String("??")), qPrintable(english));
        // These ids have no Dutch text to compare with the English one, so the test of their form
        // ends here.
        if (DutchWithoutText(id)) {
            QCOMPARE(dutch, QStringLiteral("?"));
            return;
        }
        QVERIFY(dutch != QLatin1String("?"));
        // Blanks at the ends matter where texts are joined with others: a translation that lost
        // one would run two words together.
        QCOMPARE(dutch.startsWith(QLatin1Char(' ')), english.startsWith(QLatin1Char(' ')));
        QCOMPARE(dutch.endsWith(QLatin1Char(' ')), english.endsWith(QLatin1Char(' ')));
        // Qt takes & in a label as the mark of the shortcut key, so a text needs it in both
        // languages or in neither.
        QCOMPARE(dutch.contains(QLatin1Char('&')), english.contains(QLatin1Char('&')));
    }

    void noTextSpeaksOfWindows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "E";
        QTest::newRow("Dutch") << "N";
    }
    void noTextSpeaksOfWindows()
    {
        // Veltrano runs on a Linux desktop: no system tray of a Windows task bar.
        QFETCH(QString, language);
        // Case counts, so only the capitalised "Windows" as a whole word matches. One pattern
        // holds the English and the Dutch phrases and serves both rows.
        static const QRegularExpression windowsThing(
            QStringLiteral(R"(\bWindows\b|system tray|systeemvak|rechtsonder op de)"));
        QSet<int> ids = IdsCalledInSources();
        for (int id : ProgramIds())
            ids.insert(id);
        // as_const keeps the loop from detaching the Qt container, which a loop over a non-const
        // one may do.
        for (int id : std::as_const(ids)) {
            const QString text = TextIn(language, id);
            // The message carries the id with the text, as the rows are named by language only.
            QVERIFY2(!windowsThing.match(text).hasMatch(), qPrintable(QStringLiteral("%1: %2").arg(id).arg(text)));
        }
    }
};

// The guiless main makes just a core application, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
