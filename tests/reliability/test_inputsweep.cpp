// Oversized and hostile input in every text field listed below: each value
// is cut as typed to what the field takes and stored exactly as shown, or
// refused on OK with a message and nothing stored; the schema never changes
// and the program keeps running. A field added later is one row of Fields().
#include "dialogs/formPerson.h"
#include "dialogs/formTask.h"
#include "mainwindow/PlannerBindings.h"
#include "planner/VpFlexDataStore.h"
#include "planner/VpTask.h"
#include "planner/VpTaskStore.h"
#include "startup/Catalogue.h"
#include "support/DataModuleFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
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
};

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
        {"person", "Email", "email", 50},           {"person", "Website", "website", 50},
        {"person", "Title", "title", 15},           {"task", "DescriptionEdit", "Description", 255},
    };
    return fields;
}

// The cases every field meets, from its limit.
QList<QPair<QString, QString>> Cases(int limit)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x92\x87");
    const QString combining = QStringLiteral("e\u0301");
    return {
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
}

bool IsLoneSurrogateAtEnd(const QString &text)
{
    return !text.isEmpty() && text.back().isHighSurrogate();
}

// Pastes text into field (a line edit or an editable combo box) as a user
// would, through the clipboard, and returns what it then shows.
QString PasteInto(QWidget *field, const QString &text)
{
    auto *box = qobject_cast<QComboBox *>(field);
    QLineEdit *edit = box ? box->lineEdit() : qobject_cast<QLineEdit *>(field);
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->selectAll();
    QTest::keySequence(edit, QKeySequence::Paste);
    return edit->text();
}
// What became of one value entered in a dialog and confirmed with OK.
struct TEntry {
    bool opened = false;
    QString shown;  // what the field showed before OK
    QVariant key;   // of the stored row; invalid when nothing was stored
};

// The table each dialog stores in, and its key column.
QPair<QString, QString> TableOf(const QString &dialog)
{
    return dialog == QLatin1String("task") ? qMakePair(QStringLiteral("Tasks"), QStringLiteral("RecordID"))
                                           : qMakePair(QStringLiteral("person"), QStringLiteral("id"));
}
} // namespace

class TestInputSweep : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TVpFlexDataStore> store;
    std::unique_ptr<TVpTaskStore> tasks;

    // A new client through the person dialog, value pasted into field.
    TEntry EnterPerson(const QString &field, const QString &value)
    {
        TEntry entry;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TDialogPerson *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            entry.opened = true;
            auto *edit = dialog->findChild<QWidget *>(field);
            if (edit != dialog->LastName)
                QTest::keyClicks(dialog->LastName, QStringLiteral("Sweep"));
            entry.shown = PasteInto(edit, value);
            dialog->OKBtn->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        TMyContactEditDialog wrapper;
        wrapper.DataStore = store.get();
        wrapper.PersonType = 2;
        int id = 0;
        if (wrapper.AddPerson(&id))
            entry.key = id;
        return entry;
    }

    // A new task through the task dialog, value pasted into field.
    TEntry EnterTask(const QString &field, const QString &value)
    {
        TEntry entry;
        TMyTaskEditDialog dialog;
        dialog.SetOptions(TMyTaskEditDialog::Sizeable);
        dialog.SetDataStore(tasks.get());
        connect(&dialog, &TMyTaskEditDialog::FormShown, this, [&](TMyDialogTask *form) {
            QTimer::singleShot(0, form, [&, form] {
                entry.opened = true;
                entry.shown = PasteInto(form->findChild<QWidget *>(field), value);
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
    }
    void cleanupTestCase()
    {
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
        for (const TSweptField &field : Fields())
            for (const auto &[name, value] : Cases(field.limit))
                QTest::addRow("%s %s: %s", field.dialog, field.name, qPrintable(name))
                    << QString::fromLatin1(field.dialog) << QString::fromLatin1(field.name)
                    << QString::fromLatin1(field.column) << field.limit << value;
    }
    void valueIsCutAsTypedStoredExactlyOrRefused()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(int, limit);
        QFETCH(QString, value);
        const auto [table, key] = TableOf(dialog);
        const QString schema = Schema();
        const int rows = fx->Count(table);
        const qsizetype messages = fx->ui->messages.size();
        const TEntry entry = dialog == QLatin1String("task") ? EnterTask(field, value) : EnterPerson(field, value);
        QVERIFY(entry.opened);

        // Cut as typed: never more than the column takes, never half a character.
        QVERIFY(entry.shown.size() <= limit);
        QVERIFY(value.startsWith(entry.shown));
        QVERIFY2(!IsLoneSurrogateAtEnd(entry.shown), "the field cut a character in two");
        if (entry.key.isValid()) {
            QCOMPARE(fx->SqlValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, key), {entry.key})
                         .toString(),
                     entry.shown);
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
