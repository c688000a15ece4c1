// SPDX-License-Identifier: GPL-3.0-or-later
// The Dutch texts of the appointment planner, the appointment dialog and the
// person selection dialog, word for word as the salon's Dutch list has them.
#include "base/Catalogue.h"
#include "base/TextCatalogue.h"
#include "base/TextIds.h"

#include <QTest>

#include <set>

// Checks the Dutch texts in two ways: a fixed list must read exactly as written here, and the ids
// of the English table must have Dutch texts that differ from the English ones unless they are
// excused. Language and terms are settings of the whole process, so initTestCase sets them before
// the first lookup. Both tests expect Dutch to be current when they start. everyTextIsDutch
// switches languages inside its loop and has to be back in Dutch before the next id.
class TestCatalogueDutch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetLanguageCode(QStringLiteral("N"));
        // The terms are filled into texts when they are looked up, so the list below can expect
        // "Selecteer Kapper om de afspraken te filteren". Changing a term here means changing
        // those rows too.
        SetTerm(Term::EMP, QStringLiteral("Kapper"));
        SetTerm(Term::CUST, QStringLiteral("Klant"));
    }

    // Only the language is put back; the two terms stay as set.
    void cleanupTestCase() { SetLanguageCode(QStringLiteral("E")); }

    void readsAsListed_data()
    {
        QTest::addColumn<int>("id");
        // Number of characters skipped at the start of the looked-up text. Appointment has 1, so
        // its first character is dropped and the rest must equal "Afspraak".
        QTest::addColumn<int>("from");  // the caption leaves out the accelerator
        QTest::addColumn<QString>("dutch");
        // Blanks at the start, as in " 5 min" and " dag", belong to the text and are compared too.
        const std::initializer_list<std::tuple<int, int, const char *>> list = {
            // Appointment planner
            {Txt::Granularity5Min, 0, " 5 min"},
            {Txt::Granularity6Min, 0, " 6 min"},
            {Txt::Granularity10Min, 0, "10 min"},
            {Txt::Granularity15Min, 0, "15 min"},
            {Txt::Granularity20Min, 0, "20 min"},
            {Txt::Granularity30Min, 0, "30 min"},
            {Txt::Granularity1Hour, 0, "1 uur"},
            {Txt::Day, 0, " dag"},
            {Txt::Days, 0, " dagen"},
            {Txt::ChooseSpecialistFilterAppointments, 0, "Selecteer Kapper om de afspraken te filteren"},
            {Txt::NextDay, 0, "Volgende dag"},
            {Txt::PreviousDay, 0, "Vorige dag"},
            {Txt::Today, 0, "Vandaag"},
            {Txt::NextWeek, 0, "Volgende week"},
            {Txt::PreviousWeek, 0, "Vorige week"},
            {Txt::AddAppointment, 0, "Afspraak toevoegen..."},
            {Txt::EditAppointment, 0, "Afspraak bewerken..."},
            {Txt::DeleteAppointment, 0, "Afspraak verwijderen..."},
            {Txt::ChangeDate, 0, "Verander datum"},
            {Txt::Yesterday, 0, "Gisteren"},
            {Txt::Tomorrow, 0, "Morgen"},
            {Txt::NextMonth, 0, "Volgende maand"},
            {Txt::PreviousMonth, 0, "Vorige maand"},
            {Txt::NextYear, 0, "Volgend jaar"},
            {Txt::PreviousYear, 0, "Vorig jaar"},
            {Txt::Confirmation, 0, "Bevestigen"},
            {Txt::PlannerDeleteTitle, 0, "Verwijder"},
            {Txt::PlannerFromSchedule, 0, "uit de planning?"},
            {Txt::OperationCannotUndone, 0, "Deze actie kan niet meer ongedaan worden gemaakt!"},
            {Txt::DayInitialSunday, 0, "Z"},
            {Txt::DayInitialMonday, 0, "M"},
            {Txt::DayInitialTuesday, 0, "D"},
            {Txt::DayInitialWednesday, 0, "W"},
            {Txt::DayInitialThursday, 0, "D"},
            {Txt::DayInitialFriday, 0, "V"},
            {Txt::DayInitialSaturday, 0, "Z"},
            // Appointment dialog
            {Txt::Appointment, 1, "Afspraak"},
            {Txt::HistoryPrice, 0, "Prijs"},
            {Txt::Time, 0, "Tijd"},
            {Txt::HistoryDuration, 0, "Duur"},
            {Txt::DialogCancel, 0, "Annuleren"},
            {Txt::DockInPlaceOfCalendar, 0, "Koppelen aan hoofdscherm (in plaats van kalender)"},
            {Txt::ReleaseForm, 0, "Scherm loskoppelen"},
            {Txt::SearchClient, 0, "Klant zoeken"},
            {Txt::EnterNewClient, 0, "Nieuwe klant invoeren"},
            {Txt::For, 0, "voor"},
            {Txt::By, 0, "door"},
            {Txt::Error, 0, "Fout"},
            {Txt::SelectClientAppointment, 0, "Selecteer een klant voor de afspraak."},
            {Txt::EnterCorrectDurationAppointment, 0, "Voer de juiste duur in van de afspraak."},
            // Person selection dialog
            {Txt::FullName, 0, "Volledige naam"},
            {Txt::SelectionInitials, 0, "Initialen"},
            {Txt::SelectionFirstName, 0, "Voornaam"},
            {Txt::SelectionLastName, 0, "Achternaam"},
            {Txt::Title, 0, "Titel"},
            {Txt::Birthday, 0, "Geboortedatum"},
            {Txt::Address, 0, "Adres"},
            {Txt::Select, 0, "Selecteer"},
            {Txt::SelectionShowAll, 0, "Allemaal tonen"},
            {Txt::Search, 0, "Zoek naar"},
            {Txt::ChooseClientViewHistory, 0, "Selecteer een Klant om de historie te bekijken"},
        };
        // Rows are named after the numeric id, so a failure report tells which text is wrong.
        for (const auto &[id, from, dutch] : list)
            QTest::addRow("%d", id) << id << from << QString::fromUtf8(dutch);
    }

    void readsAsListed()
    {
        QFETCH(int, id);
        QFETCH(int, from);
        QFETCH(QString, dutch);
        // Asked first, so that a missing Dutch entry fails as such and not as a wrong text.
        QVERIFY(CatalogueHasEntry(QStringLiteral("N"), id));
        QCOMPARE(GetText(id).mid(from), dutch);
    }

    // Every text of the English table reads otherwise in Dutch, but for the
    // words both languages write alike and the hints the Dutch table leaves
    // without text: no English is left in the Dutch program.
    void everyTextIsDutch()
    {
        // Being listed only excuses equal texts; a listed id whose texts differ passes as well.
        const std::set<int> alike = {
            // " 5 min" .. "30 min"
            Txt::Granularity5Min, Txt::Granularity6Min, Txt::Granularity10Min,
            Txt::Granularity15Min, Txt::Granularity20Min, Txt::Granularity30Min,
            Txt::DefaultSpecialist,
            Txt::Extra, Txt::Help,
            Txt::Database, Txt::Website, Txt::HistoryReportTreatment, // the last is the treatment term
            Txt::Tips, Txt::Faq,
            Txt::CreditsMaker,
            Txt::DayInitialMonday, Txt::DayInitialWednesday,
            Txt::Isdn, Txt::Radio, Txt::Telex,
            Txt::Zoom,
            Txt::Clients, Txt::CalendarSpecialist, // a term alone
        };
        // Read straight from the English table, so the ids to check do not depend on the current
        // language or on what the Dutch table holds.
        const TTextCatalogue english = TTextCatalogue::FromResource(QStringLiteral(":/resources/catalogue/en.txt"));
        // With no ids the loop would check nothing and the test would pass.
        QVERIFY(!english.Ids().isEmpty());
        // Gathers the failing ids, so that one run reports them together instead of stopping at
        // the first.
        QStringList englishLeft;
        for (const int id : english.Ids()) {
            if (!CatalogueHasEntry(QStringLiteral("N"), id)) {
                englishLeft << QStringLiteral("%1 missing").arg(id);
                continue;
            }
            // Both ends count, so these are eleven ids. They must read "?" in Dutch, and the check
            // comes before the language switch, while Dutch is still current.
            if (id >= 570 && id <= 580) {
                QCOMPARE(GetText(id), QStringLiteral("?"));
                continue;
            }
            // GetText answers in the current language, so the Dutch text is fetched before
            // switching to English. No check may return between the two switches, or the tests
            // that follow would run in English.
            const QString dutch = GetText(id);
            SetLanguageCode(QStringLiteral("E"));
            const QString inEnglish = GetText(id);
            SetLanguageCode(QStringLiteral("N"));
            if (dutch == inEnglish && !alike.count(id))
                englishLeft << QStringLiteral("%1 \"%2\"").arg(id).arg(dutch);
        }
        QVERIFY2(englishLeft.isEmpty(), qPrintable(englishLeft.join(QStringLiteral("; "))));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueDutch)
#include "test_catalogue_dutch.moc"
