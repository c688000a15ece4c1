// SPDX-License-Identifier: GPL-3.0-or-later
// The real message boxes and Qt's own dialogs: text goes in as typed (never
// read as mark-up), and in the Dutch program Qt's own buttons and dialogs
// speak Dutch, switching with the language.
#include "base/Catalogue.h"
#include "base/QtUiServices.h"
#include "support/ModalScript.h"
#include "support/ScriptedUiServices.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// Opens real modal boxes and file dialogs through TQtUiServices and reads what their widgets show.
// Since such a call blocks until the dialog closes, a test first queues a step on a TModalScript;
// the step copies texts into locals and closes the dialog, and the comparisons run once the call
// has returned. The language is shared by the whole program, so it is set before a dialog is made
// and put back after each test. One test uses the scripted services instead, to see what ShowError
// passes on. The metatype lets the button sets be a column of test data.
Q_DECLARE_METATYPE(TUiServices::Buttons)

namespace {

// Drops the & that marks a shortcut key, so "&Yes" compares equal to "Yes". A missing button gives
// "(none)", which makes the comparison fail with a readable text instead of reading through a null
// pointer.
QString Shown(const QAbstractButton *button)
{
    return button ? button->text().remove(QLatin1Char('&')) : QStringLiteral("(none)");
}

} // namespace

class TestUiServices : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every data row, also when a check failed and left the test early. A reset at the
    // end of a test body would be skipped then, and the next test would start in Dutch.
    void cleanup() { SetLanguageCode(QStringLiteral("E")); }

    void markUpIsShownAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("bold") << "Delete \"<b>BOLD</b> for Cut\" from your schedule?";
        QTest::newRow("link") << "Delete <a href=\"http://x.example\">LINK</a> from your list of contacts?";
        QTest::newRow("picture") << "Anna for Cut (by <img src=\"big.png\">)";
        QTest::newRow("path with a link")
            << "Database file 'salon/<a href=\"file:///etc/passwd\">click here</a>.db' cannot be found.";
        QTest::newRow("entity and table") << "&amp; <table><tr><td>x</td></tr></table>";
    }
    void markUpIsShownAsTyped()
    {
        QFETCH(QString, text);
        TQtUiServices ui;
        QString boxText;
        QString labelText;
        // Both formats start as AutoText, so PlainText in the checks below can only come from the
        // box and its label.
        Qt::TextFormat boxFormat = Qt::AutoText;
        Qt::TextFormat labelFormat = Qt::AutoText;
        TModalScript script;
        script.Then<QMessageBox>([&](QMessageBox &box) {
            boxText = box.text();
            boxFormat = box.textFormat();
            // Qt gives the label that draws the text this object name. The label is checked apart
            // from the box because it is what the user sees; if it is not found, labelText stays
            // empty and the comparison fails.
            if (const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                labelText = label->text();
                labelFormat = label->textFormat();
            }
            // The click ends the box; without it MessageBox would keep waiting. It also fixes the
            // answer expected below.
            box.button(QMessageBox::No)->click();
        });

        const TUiServices::Answer answer =
            ui.MessageBox(QStringLiteral("Confirmation"), text, TUiServices::Icon::Question, TUiServices::Buttons::YesNo);

        // A step left over would mean that no message box came up.
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(answer, TUiServices::Answer::No);
        QCOMPARE(boxText, text);
        QCOMPARE(boxFormat, Qt::PlainText);
        QCOMPARE(labelText, text);
        QCOMPARE(labelFormat, Qt::PlainText);
    }

    void errorBoxCarriesTheProgramTitle()
    {
        // Has to exist before the call: ShowError goes through Ui(), and its message arrives in
        // this object.
        TScriptedUiServices ui;
        Ui().ShowError(QStringLiteral("<b>x</b>"));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).caption, QStringLiteral("Veltrano"));
        QCOMPARE(ui.messages.at(0).text, QStringLiteral("<b>x</b>"));
        QCOMPARE(ui.messages.at(0).format, Qt::PlainText);
        QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Error);
    }

    void standardButtonsFollowTheLanguage_data()
    {
        QTest::addColumn<QStringList>("languages");  // set in this order; the last one counts
        QTest::addColumn<TUiServices::Buttons>("buttons");
        QTest::addColumn<QStringList>("shown");      // Yes, No, Ok, Cancel as present
        using B = TUiServices::Buttons;
        QTest::newRow("English") << QStringList{"E"} << B::YesNo << QStringList{"Yes", "No"};
        QTest::newRow("Dutch question") << QStringList{"N"} << B::YesNo << QStringList{"Ja", "Nee"};
        QTest::newRow("Dutch, three buttons") << QStringList{"N"} << B::YesNoCancel
                                              << QStringList{"Ja", "Nee", "Annuleren"};
        QTest::newRow("Dutch OK and Cancel") << QStringList{"N"} << B::OkCancel << QStringList{"OK", "Annuleren"};
        // Goes to Dutch and back, so Dutch texts that linger after the switch would show up here.
        QTest::newRow("back to English") << QStringList{"N", "E"} << B::YesNoCancel
                                         << QStringList{"Yes", "No", "Cancel"};
        QTest::newRow("Dutch again") << QStringList{"N", "E", "N"} << B::YesNo << QStringList{"Ja", "Nee"};
    }
    void standardButtonsFollowTheLanguage()
    {
        QFETCH(QStringList, languages);
        QFETCH(TUiServices::Buttons, buttons);
        QFETCH(QStringList, shown);
        for (const QString &language : languages)
            SetLanguageCode(language);
        TQtUiServices ui;
        QStringList texts;
        TModalScript script;
        script.Then<QMessageBox>([&](QMessageBox &box) {
            // Asks for the kinds in a fixed order, because the order on screen differs by
            // platform. Three Dutch buttons therefore always give Ja, Nee, Annuleren.
            for (const QMessageBox::StandardButton kind :
                 {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel}) {
                // The box returns null for a kind it does not have, and that kind is left out of
                // the list.
                if (const QAbstractButton *button = box.button(kind))
                    texts << Shown(button);
            }
            // A box with OK and Cancel has no No button to click, so Cancel closes that one.
            box.button(buttons == TUiServices::Buttons::OkCancel ? QMessageBox::Cancel : QMessageBox::No)->click();
        });
        ui.MessageBox(QStringLiteral("Veltrano"), QStringLiteral("?"), TUiServices::Icon::Question, buttons);
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(texts, shown);
    }

    void fileDialogFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("folder");
        QTest::newRow("English") << "E" << "Open" << "Cancel" << "Folder";
        QTest::newRow("Dutch") << "N" << "Openen" << "Annuleren" << "Map";
    }
    void fileDialogFollowsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, open);
        QFETCH(QString, cancel);
        QFETCH(QString, folder);
        SetLanguageCode(language);
        QTemporaryDir place;
        // Gives the dialog one row to list, whose type column shows the translated word for a
        // folder.
        QVERIFY(QDir(place.path()).mkdir(QStringLiteral("salon")));
        TQtUiServices ui;
        QString shownOpen;
        QString shownCancel;
        QString shownType;
        bool datesWhole = false;
        TModalScript script;
        script.Then<QFileDialog>([&](QFileDialog &dialog) {
            if (const auto *box = dialog.findChild<QDialogButtonBox *>()) {
                shownOpen = Shown(box->button(QDialogButtonBox::Open));
                shownCancel = Shown(box->button(QDialogButtonBox::Cancel));
            }
            // The folder's row, once the dialog has read the folder.
            if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
                QModelIndex row;
                // Qt's file model fills in the background, so the row may not be there yet. The
                // wait keeps events running and gives up after a time limit, leaving the type
                // empty for the check below to report.
                const bool listed = QTest::qWaitFor([&] {
                    const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
                    if (first.isValid())
                        row = view->model()->match(first, Qt::DisplayRole, QStringLiteral("salon"), 1, Qt::MatchExactly).value(0);
                    return row.isValid();
                });
                if (listed) {
                    // Column 2 of the file model holds the type and column 3 the date of change.
                    shownType = row.siblingAtColumn(2).data().toString();
                    const QString date = row.siblingAtColumn(3).data().toString();
                    // The header fits its columns to what they show on a later pass.
                    datesWhole = QTest::qWaitFor([&] {
                        return view->fontMetrics().horizontalAdvance(date) < view->columnWidth(3);
                    });
                }
            }
            // Stands outside the conditions, so the dialog closes even when a widget or the row
            // was not found.
            dialog.reject();
        });
        QCOMPARE(ui.OpenFileName(QString(), place.path(), QStringLiteral("*.db")), QString());
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(shownOpen, open);
        QCOMPARE(shownCancel, cancel);
        QCOMPARE(shownType, folder);
        QVERIFY(datesWhole);
    }

    void saveDialogOffersTheSuggestedName()
    {
        QTemporaryDir place;
        const QString suggested = place.filePath(QStringLiteral("Schedule 2026-12-18.pdf"));
        TQtUiServices ui;
        QString offered;
        TModalScript script;
        script.Then<QFileDialog>([&](QFileDialog &dialog) {
            offered = dialog.selectedFiles().value(0);
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        // The suggested file does not exist in the new folder, so no question about overwriting
        // comes between.
        QCOMPARE(ui.SaveFileName(QString(), suggested, QStringLiteral("PDF (*.pdf)")), suggested);
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(offered, suggested);
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestUiServices)
#include "test_uiservices.moc"
