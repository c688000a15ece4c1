// SPDX-License-Identifier: GPL-3.0-or-later
// Oversized and hostile input in every text field listed below: each value
// is refused or cut as typed to what the field takes and stored exactly as
// shown, or refused on OK with a message and nothing stored; the schema never
// changes and the program keeps running. A field added later is one row of
// Fields().
#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "base/TypedNumber.h"
#include "dialogs/formAppointment.h"
#include "dialogs/formPerson.h"
#include "dialogs/formTask.h"
#include "dialogs/formTreatmnt.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/PlannerBindings.h"
#include "mainwindow/SalonSettings.h"
#include "mainwindow/formMain.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "planner/VpTask.h"
#include "planner/VpTaskStore.h"
#include "support/DataModuleFixture.h"
#include "support/ShownMainWindow.h"
#include "support/VisibleWindow.h"
#include "widgets/LimitedTextBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace
{
struct TSweptField
{
    const char *dialog;   // where the field lives
    const char *name;     // objectName of the field
    const char *column;   // where its text is stored
    int limit;            // characters the column takes
    int takes = 0;        // characters the field takes as typed, when more than the column
    bool number = false;  // a field for a number
    // What is stored of the shown text, when not the text itself.
    QString (*storedForm)(const QString &) = nullptr;
};

constexpr int NoteLimit = TLimitedTextBox::UnlimitedColumn;
constexpr int LineEditDefault = 32767;

const QList<TSweptField> &Fields()
{
    static const QList<TSweptField> fields = {
        {"person", "LastName", "lastname", 50},     {"person", "FirstName", "firstname", 25},
        {"person", "prefix", "prefix", 10},         {"person", "Initials", "initials", 10},
        {"person", "Address", "address", 50},       {"person", "City", "city", 50},
        {"person", "Zip", "zip", 10},               {"person", "Country", "country", 50},
        {"person", "State", "state", 30},           {"person", "PrivatePhone", "tel_private", 18},
        {"person", "PrivateFax", "fax_private", 18}, {"person", "WorkPhone", "tel_work", 18},
        {"person", "WorkFax", "fax_work", 18},      {"person", "MobilePhone", "mobile", 18},
        {"person", "Email", "email", 254},          {"person", "Website", "website", 50},
        {"person", "Title", "title", 15},           {"person", "Note", "note", NoteLimit},
        {"task", "DescriptionEdit", "Description", 255},
        {"task", "DetailsMemo", "Details", 255, TMyDialogTask::MaxDetails},
        {"treatment", "treatm", "description_short", TTreatmnts::NameLength},
        {"treatment", "Memo1", "description_long", NoteLimit},
        {"treatment", "min", "duration", LineEditDefault, 0, true},
        {"treatment", "price", "price", LineEditDefault, 0, true},
        {"appointment", "ApntNote", "note", NoteLimit},
        {"appointment", "ApntDuration", "duration", 4, 0, true},
        {"appointment", "AptnPrice", "price", LineEditDefault, 0, true},
        {"settings", "lCompName", "TRADENAME", 50, LineEditDefault},
        {"settings", "lTreat", "TREAT", 50, LineEditDefault, false, NormalisedTerm},
        {"settings", "lTreats", "TREATS", 50, LineEditDefault, false, NormalisedTerm},
        {"settings", "lEmp", "EMP", 50, LineEditDefault, false, NormalisedTerm},
        {"settings", "lEmps", "EMPS", 50, LineEditDefault, false, NormalisedTerm},
        {"settings", "lCust", "CUST", 50, LineEditDefault, false, NormalisedTerm},
        {"settings", "lCusts", "CUSTS", 50, LineEditDefault, false, NormalisedTerm},
        {"settings", "eStart", "DAY_START", 2, 0, false, StoredHourText},
        {"settings", "eEnd", "DAY_END", 2, 0, false, StoredHourText},
        {"settings", "lDB", "DBFILE", LineEditDefault},
        {"settings", "eheadscale", "HEAD_SCALE", LineEditDefault, 0, true},
        {"settings", "edescscale", "DESC_SCALE", LineEditDefault, 0, true},
        {"settings", "eheadscalr", "HEAD_SCALR", LineEditDefault, 0, true},
        {"settings", "edescscalr", "DESC_SCALR", LineEditDefault, 0, true},
        {"settings", "etmargin", "TMARGIN", LineEditDefault, 0, true},
        {"settings", "ebmargin", "BMARGIN", LineEditDefault, 0, true},
        {"settings", "elmargin", "LMARGIN", LineEditDefault, 0, true},
        {"settings", "ermargin", "RMARGIN", LineEditDefault, 0, true},
    };
    return fields;
}

// The cases every field meets, from its limit; numbers meet some more.
QList<QPair<QString, QString>> Cases(int limit, bool number)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x92\x87");
    const QString combining = QStringLiteral("e\u0301");
    QList<QPair<QString, QString>> cases = {
        {QStringLiteral("limit"), QString(limit, QLatin1Char('a'))},
        {QStringLiteral("limit+1"), QString(limit + 1, QLatin1Char('b'))},
        {QStringLiteral("10x limit"), QString(10 * limit, QLatin1Char('c'))},
        {QStringLiteral("1 MB pasted"), QString(1 << 20, QLatin1Char('d'))},
        {QStringLiteral("emoji at the limit"), QString(limit - 1, QLatin1Char('e')) + emoji},
        {QStringLiteral("emoji and combining marks"), emoji + combining + emoji + combining},
        {QStringLiteral("NUL"), QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")},
        {QStringLiteral("quotes"), QStringLiteral("O'Brien \"Bob\"")},
        {QStringLiteral("SQL-looking"), QStringLiteral("x'); DROP TABLE person;--")},
    };
    if (number) {
        for (const char *typed : {"0", "1", "1440", "1441", "-5", "12.5", "1e3", "99999999999", "1 5"})
            cases.append({QStringLiteral("number %1").arg(QLatin1String(typed)), QLatin1String(typed)});
    }
    return cases;
}

bool IsLoneSurrogateAtEnd(const QString &text)
{
    return !text.isEmpty() && text.back().isHighSurrogate();
}

// What became of one value entered in a dialog and confirmed with OK.
struct TEntry {
    bool opened = false;
    QString was;    // what the field showed before the value was entered
    QString shown;  // what the field showed before OK
    QVariant key;   // of the stored row; invalid when nothing was stored
};

// Puts text into field (a line edit, an editable combo box or a text box)
// as a user would, pasted through the clipboard or typed key by key, and
// notes what it showed before and after.
void PasteInto(QWidget *field, const QString &text, bool typed, TEntry &entry)
{
    QApplication::clipboard()->setText(text);
    if (auto *box = qobject_cast<QPlainTextEdit *>(field)) {
        box->setFocus();
        entry.was = box->toPlainText();
        box->selectAll();
        QTest::keySequence(box, QKeySequence::Paste);
        entry.shown = box->toPlainText();
        return;
    }
    auto *combo = qobject_cast<QComboBox *>(field);
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(field);
    // Focus taken from another box stores that one, which may show this one anew.
    edit->setFocus();
    entry.was = edit->text();
    edit->selectAll();
    if (typed)
        QTest::keyClicks(edit, text);
    else
        QTest::keySequence(edit, QKeySequence::Paste);
    entry.shown = edit->text();
}

// The table each dialog stores in, and its key column.
QPair<QString, QString> TableOf(const QString &dialog)
{
    if (dialog == QLatin1String("task"))
        return {QStringLiteral("Tasks"), QStringLiteral("RecordID")};
    if (dialog == QLatin1String("treatment"))
        return {QStringLiteral("treatment"), QStringLiteral("id")};
    if (dialog == QLatin1String("appointment"))
        return {QStringLiteral("appointment"), QStringLiteral("id")};
    if (dialog == QLatin1String("settings"))
        return {QStringLiteral("Settings"), QStringLiteral("Setting")};
    return {QStringLiteral("person"), QStringLiteral("id")};
}

// A number is stored as the box reads it ("1 5" and "15" are 15), text in
// its stored form.
bool StoredAsShown(const QVariant &stored, const QString &shown, bool number,
                   QString (*storedForm)(const QString &))
{
    if (!number)
        return stored.toString() == (storedForm ? storedForm(shown) : shown);
    const std::optional<double> read = ReadTypedDecimal(shown);
    return read ? !stored.isNull() && stored.toDouble() == *read : stored.toString() == shown;
}

// Dialogs that change a row that is already there rather than add one.
bool Changes(const QString &dialog)
{
    return dialog == QLatin1String("appointment") || dialog == QLatin1String("settings");
}
} // namespace

class TestInputSweep : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TVpFlexDataStore> store;
    std::unique_ptr<TVpTaskStore> tasks;

    // Once the dialog is open: its name filled (it must not be empty), value
    // put into field, OK pressed; a dialog that stays open is cancelled.
    template <class TDialog>
    void WhenModalOpens(QLineEdit *TDialog::*name, TEntry &entry, const QString &field, const QString &value,
                        bool typed)
    {
        QTimer::singleShot(0, this, [=, &entry] {
            auto *dialog = qobject_cast<TDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            entry.opened = true;
            auto *edit = dialog->template findChild<QWidget *>(field);
            if (edit != dialog->*name)
                QTest::keyClicks(dialog->*name, QStringLiteral("Sweep"));
            PasteInto(edit, value, typed, entry);
            dialog->OKBtn->click();
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    // A new client through the person dialog, value pasted into field.
    TEntry EnterPerson(const QString &field, const QString &value, bool typed)
    {
        TEntry entry;
        WhenModalOpens(&TDialogPerson::LastName, entry, field, value, typed);
        TMyContactEditDialog wrapper;
        wrapper.DataStore = store.get();
        wrapper.PersonType = 2;
        int id = 0;
        if (wrapper.AddPerson(&id))
            entry.key = id;
        return entry;
    }

    // A new task through the task dialog, value pasted into field.
    TEntry EnterTask(const QString &field, const QString &value, bool typed)
    {
        TEntry entry;
        TMyTaskEditDialog dialog;
        dialog.SetOptions(TMyTaskEditDialog::Sizeable);
        dialog.SetDataStore(tasks.get());
        connect(&dialog, &TMyTaskEditDialog::FormShown, this, [&](TMyDialogTask *form) {
            QTimer::singleShot(0, form, [&, form] {
                entry.opened = true;
                PasteInto(form->findChild<QWidget *>(field), value, typed, entry);
                QTest::keyClick(form->DescriptionEdit, Qt::Key_Return);
                if (form->isVisible())
                    form->reject();
            });
        });
        TVpTask *task = tasks->AddTask();
        if (dialog.Execute(task) && task->RecordID() != -1)
            entry.key = task->RecordID();
        return entry;
    }

    // The main window, shown the first time a row needs it.
    std::unique_ptr<TMain> main;
    int appointment = 0;

    TMain *Main()
    {
        if (!main)
            main = ShownMainWindow(*fx->dm);
        return main.get();
    }

    // A new treatment through the treatment dialog, value pasted into field.
    TEntry EnterTreatment(const QString &field, const QString &value, bool typed)
    {
        TEntry entry;
        TMain *window = Main();
        WhenModalOpens(&TTreatmnts::treatm, entry, field, value, typed);
        const int last = fx->SqlValue(QStringLiteral("SELECT coalesce(max(id), 0) FROM treatment")).toInt();
        window->actNewTreatment->trigger();
        const int added = fx->SqlValue(QStringLiteral("SELECT coalesce(max(id), 0) FROM treatment")).toInt();
        if (added != last)
            entry.key = added;
        return entry;
    }

    // The sweep's appointment opened from the planner, value pasted into field.
    TEntry EnterAppointment(const QString &field, const QString &value, bool typed)
    {
        TEntry entry;
        TMain *window = Main();
        TVpEvent *event = nullptr;
        for (TVpEvent *shown : window->AppointmentsPage()->DataStore()->Events()) {
            if (shown->RecordID() == appointment)
                event = shown;
        }
        if (!event)
            return entry;
        window->AppointmentsPage()->DayView()->SetActiveEvent(event);
        QTimer::singleShot(0, this, [&] {
            auto *dialog = WaitForVisibleWindow<TDialogAppointment>();
            if (!dialog)
                return;
            entry.opened = true;
            PasteInto(dialog->findChild<QWidget *>(field), value, typed, entry);
            dialog->OKBtn->click();
            if (dialog->isVisible())
                dialog->CancelBtn->click();
        });
        window->AppointmentsPage()->DayView()->EditActiveEvent();
        return entry;
    }

    // A box of the settings page, value pasted into field, then left.
    TEntry EnterSetting(const QString &field, const QString &value, bool typed)
    {
        TEntry entry;
        TMain *window = Main();
        window->ShowView(TMain::AdminFolder, TMain::SettingsItem);
        // The window's own paste command pastes into the focused box, and
        // only the active window has one.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return entry;
        auto *edit = window->findChild<QLineEdit *>(field);
        if (!edit)
            return entry;
        entry.opened = true;
        PasteInto(edit, value, typed, entry);
        QTest::keyClick(edit, Qt::Key_Tab);
        return entry;
    }

    TEntry Enter(const QString &dialog, const QString &field, const QString &value, bool typed)
    {
        if (dialog == QLatin1String("task"))
            return EnterTask(field, value, typed);
        if (dialog == QLatin1String("treatment"))
            return EnterTreatment(field, value, typed);
        if (dialog == QLatin1String("appointment"))
            return EnterAppointment(field, value, typed);
        if (dialog == QLatin1String("settings"))
            return EnterSetting(field, value, typed);
        return EnterPerson(field, value, typed);
    }

    QString Schema()
    {
        QStringList parts;
        QSqlQuery query = fx->Sql(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
        while (query.next())
            parts << query.value(0).toString() + query.value(1).toString() + query.value(2).toString();
        return parts.join(QLatin1Char('\n'));
    }

private slots:
    void initTestCase()
    {
        SetLanguageCode(QStringLiteral("E"));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        store = std::make_unique<TVpFlexDataStore>();
        store->SetContactsDataSet(&fx->dm->Persons);
        store->ContactMappings = PersonContactMappings();
        store->SetResourceID(1);
        QVERIFY(fx->dm->Persons.SetRowSource(QStringLiteral("Clients")));
        QVERIFY(store->RefreshContacts());
        tasks = std::make_unique<TVpTaskStore>();
        tasks->SetDataSet(&fx->dm->Tasks);
        tasks->SetResourceID(1);
        const int client = fx->AddPerson(2, QStringLiteral("Sweep"));
        appointment = fx->AddAppointment(client, {}, {}, QDateTime(QDate::currentDate(), QTime(10, 0)));
    }
    void cleanupTestCase()
    {
        main.reset();
        tasks.reset();
        store.reset();
        fx.reset();
    }

    void valueIsCutAsTypedStoredExactlyOrRefused_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("row");
        for (int row = 0; row < Fields().size(); ++row) {
            const TSweptField &field = Fields().at(row);
            for (const auto &[name, value] : Cases(field.limit, field.number))
                QTest::addRow("%s %s: %s", field.dialog, field.name, qPrintable(name))
                    << QString::fromLatin1(field.dialog) << QString::fromLatin1(field.name)
                    << QString::fromLatin1(field.column) << qMax(field.limit, field.takes) << value
                    << field.number << name.startsWith(QLatin1String("number")) << row;
        }
    }
    void valueIsCutAsTypedStoredExactlyOrRefused()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(int, limit);
        QFETCH(QString, value);
        QFETCH(bool, number);
        QFETCH(bool, typed);
        QFETCH(int, row);
        const auto storedForm = Fields().at(row).storedForm;
        const auto [table, key] = TableOf(dialog);
        // A setting's column is its key; its text is in Value.
        const bool setting = dialog == QLatin1String("settings");
        const QString stored = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                   .arg(setting ? QStringLiteral("Value") : column, table, key);
        const QString schema = Schema();
        const int rows = fx->Count(table);
        const qsizetype messages = fx->ui->messages.size();
        const QVariant changed = setting ? QVariant(column) : QVariant(appointment);
        // This workstation's settings are in the machine settings file.
        const bool machine =
            setting && TDataModule1::SettingStorage(column) == TDataModule1::TSettingStorage::Registry;
        const auto current = [&] {
            return machine ? QVariant(ReadRegistryValue(column)) : fx->SqlValue(stored, {changed});
        };
        const QVariant before = Changes(dialog) ? current() : QVariant();
        const TEntry entry = Enter(dialog, field, value, typed);
        QVERIFY(entry.opened);
        if (machine)
            QCOMPARE(MachineStoreState(), TMachineStoreState::Readable);
        // Refused as a whole (a number box refuses a paste): the field shows
        // what it showed before, and a new row holds the dialog's default.
        if (entry.shown == entry.was && value != entry.was) {
            if (entry.key.isValid())
                fx->Sql(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {entry.key});
            if (Changes(dialog)) {
                const QVariant now = current();
                QVERIFY2(now == before || StoredAsShown(now, entry.shown, number, storedForm),
                         qPrintable(now.toString().left(80)));
            }
            QCOMPARE(Schema(), schema);
            return;
        }

        // Cut as typed: never more than the field takes, never half a character.
        QVERIFY(entry.shown.size() <= limit);
        // Typed keys pass the number boxes' key filter one by one.
        QVERIFY2(typed || value.startsWith(entry.shown), qPrintable(entry.shown.left(80) + QStringLiteral(" was ") + entry.was.left(80)));
        QVERIFY2(!IsLoneSurrogateAtEnd(entry.shown), "the field cut a character in two");
        if (Changes(dialog)) {
            const QVariant now = current();
            if (!StoredAsShown(now, entry.shown, number, storedForm)) {
                QVERIFY2(fx->ui->messages.size() > messages, "refused without a message");
                QCOMPARE(now, before);
            }
        } else if (entry.key.isValid()) {
            const QVariant now = fx->SqlValue(stored, {entry.key});
            QVERIFY2(StoredAsShown(now, entry.shown, number, storedForm), qPrintable(now.toString()));
            fx->Sql(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {entry.key});
        } else {
            QVERIFY2(fx->ui->messages.size() > messages, "refused without a message");
            QCOMPARE(fx->Count(table), rows);
        }
        QCOMPARE(Schema(), schema);
    }
};

QTEST_MAIN(TestInputSweep)
#include "test_inputsweep.moc"
