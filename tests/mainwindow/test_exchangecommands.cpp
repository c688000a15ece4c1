// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "data/ClientExchange.h"
#include "dialogs/formExportCalendar.h"
#include "dialogs/formImportClients.h"
#include "mainwindow/CalendarFolderSync.h"
#include "mainwindow/SettingsPage.h"
#include "mainwindow/formMain.h"
#include "support/ChildByName.h"
#include "support/DataModuleFixture.h"
#include "support/ModalScript.h"
#include "support/ShownMainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

// Clients and calendars in and out from the window: the File menu's
// commands, the import preview with its column choice and dry run.
class TestExchangeCommands : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Declared before the window so that it is destroyed after it: the window works on the data
    // module this fixture owns.
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TMain> main;

    // Files are kept in the folder of the test environment. The same path is queued as the answer
    // of the file dialog and then written or read by the test itself.
    QString PathOf(const QString &name) const { return QDir(env.Folder()).filePath(name); }

    // Counts the rows the Clients view or table gives in the database itself, so a test sees what
    // was stored and not what the window shows.
    int Clients() { return fx->SqlValue(QStringLiteral("SELECT count(*) FROM Clients")).toInt(); }

private slots:
    // Language and locale are set before the window is built, because the tests compare English
    // texts. Each test gets a new fixture and a new window.
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        main = ShownMainWindow(*fx->dm);
        QVERIFY(main);
    }

    // The window goes before the data module it uses. Language and customer term outlive both, and
    // the Dutch test changes them, so they are put back here for the next test.
    void cleanup()
    {
        main.reset();
        fx.reset();
        SetLanguageCode(QStringLiteral("E"));
        SetTerm(Term::CUST, QString());
    }

    void commandsSitInTheFileMenu()
    {
        // The expected block is found from Restore backwards: with Restore at index 7, mid(2, 4)
        // gives entries 2 to 5, and entry 6 lies between the block and Restore. The check for more
        // than 4 keeps the start index from being negative.
        const QList<QAction *> entries = main->File1->actions();
        const qsizetype restore = entries.indexOf(main->actRestoreBackup);
        QVERIFY(restore > 4);
        QCOMPARE(entries.mid(restore - 5, 4), (QList<QAction *>{main->actExportClients, main->actExportSpecialists,
                                                                main->actImportClients, main->actExportCalendar}));
        // An action without a text would still pass the comparison above, since that compares
        // pointers.
        for (QAction *action : entries.mid(restore - 5, 4))
            QVERIFY(!action->text().isEmpty());
        QCOMPARE(ChildByName<QLineEdit>(*main, "lCalendarDir")->accessibleName(), GetText(Txt::CalendarFolder));
    }

    // A CSV file with a header this program does not know: the columns are
    // chosen in the preview, and the dry run follows every choice.
    void importPreviewWithColumnChoice()
    {
        const QString file = PathOf(QStringLiteral("list.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Three data rows: two with a name and an address, and a last one whose single filled
        // column, "Iets", is never assigned to a field. That last row is the one refused below.
        out.write("Naam;Voornaam;Iets;Mail\r\nSmit;Kim;x;kim@example.nl\r\nVos;Bo;y;bo@example.nl\r\n;;z;\r\n");
        out.close();
        // Queued before the command is triggered, for the command asks for its file first and the
        // scripted services answer from this queue.
        fx->ui->fileNames.enqueue(file);
        QStringList summaries;
        int previewRows = 0;
        TModalScript script;
        // The step has to be registered before the trigger, because the dialog is modal: the
        // trigger returns only when the dialog has closed, so the script must already know what to
        // do in it.
        script.Then<TDialogImportClients>([&](TDialogImportClients &dialog) {
            auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("gridPreview"));
            auto *summary = dialog.findChild<QLabel *>(QStringLiteral("lSummary"));
            previewRows = grid->rowCount();
            summaries << summary->text();
            // "Naam" and "Mail" are no headers this program knows: chosen by hand.
            auto *first = dialog.findChild<QComboBox *>(QStringLiteral("cbColumn1"));
            // The entry is looked up by the field number it carries, so neither the order nor the
            // language of the list matters.
            first->setCurrentIndex(first->findData(int(TPersonField::LastName)));
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
            // user. The signal is emitted by hand so that the dialog reacts as to a real choice.
            emit first->activated(first->currentIndex());
            auto *fourth = dialog.findChild<QComboBox *>(QStringLiteral("cbColumn4"));
            fourth->setCurrentIndex(fourth->findData(int(TPersonField::Email)));
            emit fourth->activated(fourth->currentIndex());
            // Read a second time without closing or reloading anything: the text must have been
            // brought up to date by the two choices themselves.
            summaries << summary->text();
            dialog.findChild<QPushButton *>(QStringLiteral("btnImport"))->click();
        });
        main->actImportClients->trigger();
        // Zero steps left proves that the dialog really opened. Without this check a command that
        // shows nothing would leave the collected values empty for a less obvious reason.
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(previewRows, 4);  // the field boxes and three rows
        QCOMPARE(summaries.size(), 2);
        QVERIFY2(summaries[0].startsWith(QLatin1String("2 to add")), qPrintable(summaries[0]));
        QVERIFY2(summaries[1].startsWith(QLatin1String("2 to add, 0 to merge, 0 already there, 1 refused")),
                 qPrintable(summaries[1]));
        QCOMPARE(Clients(), 2);
        // Searching by address and reading the last name tests both hand-made choices at once:
        // column 4 must have gone to the e-mail field and column 1 to the last name.
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT lastname FROM Clients WHERE email = 'kim@example.nl'")).toString(),
                 QStringLiteral("Smit"));
    }

    // In the Dutch window the preview's field boxes, the dry run and the
    // reasons of every refused or merged row are Dutch.
    void dutchImportTellsInDutch()
    {
        // Stored without a birthday on purpose. The first row of the file matches this client and
        // brings a birthday, so it is merged; with nothing to add it would count as already there.
        fx->Sql(QStringLiteral("INSERT INTO person (persontype_id, lastname, firstname, email) "
                               "VALUES (2, 'Smit', 'Kim', 'kim@example.nl')"));
        auto *language = ChildByName<QComboBox>(*main, "ComboBox1");
        // Index 1 is the Dutch entry. As with the column boxes, activated() is emitted by hand,
        // for setting the index alone does not send it.
        language->setCurrentIndex(1);
        emit language->activated(1);
        // The salon's own term, as the Settings page stores it.
        SetTerm(Term::CUST, QStringLiteral("Klant"));
        const QString file = PathOf(QStringLiteral("lijst.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Six rows, one for each outcome: row 1 merges, row 5 is added, and rows 2, 3, 4 and 6 are
        // refused. That gives the 1, 1, 0 and 4 of the summary. Row 4 has the same name as row 5
        // but is refused for its points, so row 6 is reported as the double of row 5.
        out.write("Achternaam;Voornaam;E-mail;Geboortedatum;Punten\r\n"
                  "Smit;Kim;kim@example.nl;1990-05-12;\r\n"       // merged: gets a birthday
                  ";;bo@example.nl;;\r\n"                         // no name
                  "Vos;An;;31-02-1990;\r\n"                       // no date
                  "Berg;Eva;;;veel\r\n"                           // points no number
                  "Berg;Eva;eva@example.nl;;\r\n"                 // added
                  "Berg;Eva;eva@example.nl;;\r\n");               // the row before
        out.close();
        fx->ui->fileNames.enqueue(file);
        QString summary;
        QString report;
        QStringList fields;
        TModalScript script;
        script.Then<TDialogImportClients>([&](TDialogImportClients &dialog) {
            // The texts are copied while the dialog is open and compared after it has closed.
            summary = dialog.findChild<QLabel *>(QStringLiteral("lSummary"))->text();
            report = dialog.findChild<QPlainTextEdit *>(QStringLiteral("mReport"))->toPlainText();
            auto *box = dialog.findChild<QComboBox *>(QStringLiteral("cbColumn1"));
            for (int item = 0; item < box->count(); ++item)
                fields << box->itemText(item);
            // Cancelled after the dry run, so the client count below must still be the one row
            // inserted at the start.
            dialog.findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
        });
        main->actImportClients->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(summary, QStringLiteral("1 toe te voegen, 1 samen te voegen, 0 al aanwezig, 4 geweigerd."));
        const QStringList expected{
            QStringLiteral("1 (Kim Smit): samengevoegd met een opgeslagen klant, aangevuld: Geboortedatum."),
            QStringLiteral("2: geweigerd, geen naam."),
            QStringLiteral("3 (An Vos): geweigerd, de geboortedatum \"31-02-1990\" is geen datum (jaar-maand-dag)."),
            QStringLiteral("4 (Eva Berg): geweigerd, de punten \"veel\" zijn geen geheel getal van 0 of meer."),
            QStringLiteral("6 (Eva Berg): geweigerd, dezelfde klant als rij 5.")};
        // Five lines for six rows: row 5 is simply added and gets no line. Row numbers start at 1
        // and do not count the header.
        QCOMPARE(report.split(QLatin1Char('\n')), expected);
        QVERIFY(fields.contains(QStringLiteral("Achternaam")));
        QVERIFY(fields.contains(QStringLiteral("Bonuspunten")));
        // The list must show translated field names, not the column names of the database.
        QVERIFY2(!fields.contains(QStringLiteral("lastname")), qPrintable(fields.join(QLatin1Char(','))));
        QCOMPARE(Clients(), 1);
    }

    // vCards from another address book: the preview shows them as read, a
    // card of a stored client (same name and e-mail address) is not stored twice.
    void vCardImport()
    {
        // The address is stored in small letters while the card has "KIM@", so the match has to
        // ignore case for the card to count as already there.
        fx->Sql(QStringLiteral("INSERT INTO person (persontype_id, lastname, firstname, email) "
                               "VALUES (2, 'Smit', 'Kim', 'kim@example.nl')"));
        const QString file = PathOf(QStringLiteral("contacts.vcf"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The second card folds its name over two lines. Unfolding drops the line break and the
        // one space after it, so "An" and "na" become "Anna". Its number is marked as a cell phone
        // and must end up in the mobile field.
        out.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smit;Kim;;;\r\nEMAIL:KIM@example.nl\r\nEND:VCARD\r\n"
                  "BEGIN:VCARD\r\nVERSION:4.0\r\nN:de Vries;An\r\n na;;;\r\nTEL;TYPE=cell:0612345678\r\nEND:VCARD\r\n");
        out.close();
        fx->ui->fileNames.enqueue(file);
        QString summary;
        QStringList firstNames;
        TModalScript script;
        script.Then<TDialogImportClients>([&](TDialogImportClients &dialog) {
            summary = dialog.findChild<QLabel *>(QStringLiteral("lSummary"))->text();
            auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("gridPreview"));
            // The field number serves as the column number here. Unlike the preview of a CSV file,
            // this one has no row of field boxes on top, so row 0 is already the first card.
            for (int row = 0; row < grid->rowCount(); ++row)
                firstNames << grid->item(row, int(TPersonField::FirstName))->text();
            // isVisibleTo() asks whether the box itself is hidden, whatever the state of the
            // dialog. A header choice has no meaning for cards.
            QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("cbxHeader"))->isVisibleTo(&dialog));
            dialog.findChild<QPushButton *>(QStringLiteral("btnImport"))->click();
        });
        main->actImportClients->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(firstNames, (QStringList{QStringLiteral("Kim"), QStringLiteral("Anna")}));
        QCOMPARE(summary, QStringLiteral("1 to add, 0 to merge, 1 already there, 0 refused."));
        // The stored client plus the one new card; the card that was already there added no row.
        QCOMPARE(Clients(), 2);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT mobile FROM Clients WHERE lastname = 'de Vries'")).toString(),
                 QStringLiteral("0612345678"));
    }

    void exportedCalendarHoldsTheRange()
    {
        // The fixed id 70 ties the person, the appointment and the choice in the dialog together.
        // Person type 1 is a specialist.
        fx->Sql(QStringLiteral("INSERT INTO person (id, persontype_id, firstname, lastname) VALUES (70, 1, 'Anna', 'Vries')"));
        // Tomorrow at ten, counted from the current date so that the appointment falls within the
        // range the dialog offers on whatever day the test runs.
        fx->Sql(QStringLiteral("INSERT INTO appointment (date, employee_id, duration) VALUES (?, 70, 45)"),
                {QDate::currentDate().addDays(1).startOfDay().addSecs(10 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))});
        const QString file = PathOf(QStringLiteral("week.ics"));
        fx->ui->fileNames.enqueue(file);
        TModalScript script;
        script.Then<TDialogExportCalendar>([&](TDialogExportCalendar &dialog) {
            auto *specialist = dialog.findChild<QComboBox *>(QStringLiteral("cbSpecialist"));
            // Found by the id the entry carries, not by the name it shows.
            specialist->setCurrentIndex(specialist->findData(qint64(70)));
            dialog.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        });
        main->actExportCalendar->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QCOMPARE(text.count("BEGIN:VEVENT"), 1);
        QVERIFY(text.contains("RESOURCES:Anna Vries"));
        // Both ways of fixing the time are accepted: a time zone written into the file, or times
        // in UTC, which end in Z.
        QVERIFY(text.contains("BEGIN:VTIMEZONE") || text.contains("Z\r\n"));
    }

    // The calendar folder chosen on the Settings page gets a file per
    // specialist at once, and again after a change.
    void calendarFolderIsKeptUpToDate()
    {
        fx->Sql(QStringLiteral("INSERT INTO person (id, persontype_id, firstname, lastname) VALUES (71, 1, 'Bo', 'Smit')"));
        const QString folder = PathOf(QStringLiteral("phone"));
        // A folder left by an earlier run would make the check for the file pass before anything
        // was written.
        QDir(folder).removeRecursively();
        main->ShowView(TMain::AdminFolder, TMain::SettingsItem);
        auto *calendarDir = ChildByName<QLineEdit>(*main, "lCalendarDir");
        calendarDir->setFocus();
        // Focus may arrive late, so it is awaited. The box must really have it, or moving on to
        // the next box would not count as leaving this one.
        QTRY_COMPARE(QApplication::focusWidget(), calendarDir);
        QTest::keyClicks(calendarDir, folder);
        // Leaving the box is what takes over the typed folder; no button is pressed. The file and
        // the stored setting below both follow from this.
        ChildByName<QLineEdit>(*main, "lCompName")->setFocus();
        QTRY_VERIFY(QFile::exists(folder + QStringLiteral("/Bo Smit.ics")));
        QCOMPARE(ReadRegistryValue(QStringLiteral("CALENDARDIR")), folder);
        QFile file(folder + QStringLiteral("/Bo Smit.ics"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A specialist without appointments still gets a calendar file, with no events in it.
        QCOMPARE(file.readAll().count("BEGIN:VEVENT"), 0);
        // Closed before the next write: open() fails on a QFile that is still open, and the second
        // reading has to see the new contents.
        file.close();
        fx->Sql(QStringLiteral("INSERT INTO appointment (date, employee_id, duration) VALUES (?, 71, 30)"),
                {QDate::currentDate().startOfDay().addSecs(11 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))});
        // The appointment was inserted by SQL, so the test asks for the write directly and does
        // not wait for the window to notice the change.
        QVERIFY(main->SettingsPage()->CalendarSync().WriteNow());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("BEGIN:VEVENT"), 1);
    }
};

// The macro supplies main() with a QApplication, which the widgets need. The moc include below
// belongs to it, because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestExchangeCommands)
#include "test_exchangecommands.moc"
