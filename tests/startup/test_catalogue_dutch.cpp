// SPDX-License-Identifier: GPL-3.0-or-later
// The Dutch texts of the appointment planner, the appointment dialog and the
// person selection dialog, word for word as the salon's Dutch list has them.
#include "base/Catalogue.h"
#include "base/TextCatalogue.h"

#include <QTest>

#include <set>

class TestCatalogueDutch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetLanguageCode(QStringLiteral("N"));
        SetTerm(Term::EMP, QStringLiteral("Kapper"));
        SetTerm(Term::CUST, QStringLiteral("Klant"));
    }

    void cleanupTestCase() { SetLanguageCode(QStringLiteral("E")); }

    void readsAsListed_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("from");  // the caption leaves out the accelerator
        QTest::addColumn<QString>("dutch");
        const std::initializer_list<std::tuple<int, int, const char *>> list = {
            // Appointment planner
            {500, 0, " 5 min"}, {501, 0, " 6 min"}, {502, 0, "10 min"}, {503, 0, "15 min"},
            {504, 0, "20 min"}, {505, 0, "30 min"}, {506, 0, "1 uur"}, {508, 0, " dag"}, {509, 0, " dagen"},
            {510, 0, "Selecteer Kapper om de afspraken te filteren"},
            {2014, 0, "Volgende dag"}, {2015, 0, "Vorige dag"}, {2011, 0, "Vandaag"},
            {2016, 0, "Volgende week"}, {2017, 0, "Vorige week"},
            {2007, 0, "Afspraak toevoegen..."}, {2008, 0, "Afspraak bewerken..."},
            {2009, 0, "Afspraak verwijderen..."}, {2010, 0, "Verander datum"}, {2012, 0, "Gisteren"},
            {2013, 0, "Morgen"}, {2018, 0, "Volgende maand"}, {2019, 0, "Vorige maand"},
            {2020, 0, "Volgend jaar"}, {2021, 0, "Vorig jaar"},
            {636, 0, "Bevestigen"}, {2000, 0, "Verwijder"}, {2006, 0, "uit de planning?"},
            {2002, 0, "Deze actie kan niet meer ongedaan worden gemaakt!"},
            {2022, 0, "Z"}, {2023, 0, "M"}, {2024, 0, "D"}, {2025, 0, "W"}, {2026, 0, "D"},
            {2027, 0, "V"}, {2028, 0, "Z"},
            // Appointment dialog
            {667, 1, "Afspraak"}, {790, 0, "Prijs"}, {791, 0, "Tijd"}, {792, 0, "Duur"},
            {141, 0, "Annuleren"}, {793, 0, "Koppelen aan hoofdscherm (in plaats van kalender)"},
            {798, 0, "Scherm loskoppelen"}, {799, 0, "Klant zoeken"}, {800, 0, "Nieuwe klant invoeren"},
            {796, 0, "voor"}, {797, 0, "door"}, {776, 0, "Fout"},
            {794, 0, "Selecteer een klant voor de afspraak."},
            {795, 0, "Voer de juiste duur in van de afspraak."},
            // Person selection dialog
            {810, 0, "Volledige naam"}, {811, 0, "Initialen"}, {812, 0, "Voornaam"},
            {813, 0, "Achternaam"}, {752, 0, "Titel"}, {757, 0, "Geboortedatum"}, {758, 0, "Adres"},
            {815, 0, "Selecteer"}, {816, 0, "Allemaal tonen"}, {817, 0, "Zoek naar"},
            {507, 0, "Selecteer een Klant om de historie te bekijken"},
        };
        for (const auto &[id, from, dutch] : list)
            QTest::addRow("%d", id) << id << from << QString::fromUtf8(dutch);
    }

    void readsAsListed()
    {
        QFETCH(int, id);
        QFETCH(int, from);
        QFETCH(QString, dutch);
        QVERIFY(CatalogueHasEntry(QStringLiteral("N"), id));
        QCOMPARE(GetText(id).mid(from), dutch);
    }

    // Every text of the English table reads otherwise in Dutch, but for the
    // words both languages write alike and the hints the Dutch table leaves
    // without text: no English is left in the Dutch program.
    void everyTextIsDutch()
    {
        const std::set<int> alike = {
            500,  501,  502,  503,  504,  505,  // " 5 min" .. "30 min"
            629,                                // "Specialist"
            677,  679,                          // "E&xtra", "&Help"
            705,  767,  875,                    // "Database", "Website", the treatment term
            904,  905,                          // "Tips", "FAQ"
            852,                                // the maker's name in the credits
            2023, 2025,                         // day letters "M", "W"
            2036, 2042, 2043,                   // "ISDN", "Radio", "Telex"
            3257,                               // "Zoom"
            3760, 3794,                         // a term alone
        };
        const TTextCatalogue english = TTextCatalogue::FromResource(QStringLiteral(":/resources/catalogue/en.txt"));
        QVERIFY(!english.Ids().isEmpty());
        QStringList englishLeft;
        for (const int id : english.Ids()) {
            if (!CatalogueHasEntry(QStringLiteral("N"), id)) {
                englishLeft << QStringLiteral("%1 missing").arg(id);
                continue;
            }
            if (id >= 570 && id <= 580) {
                QCOMPARE(GetText(id), QStringLiteral("?"));
                continue;
            }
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
