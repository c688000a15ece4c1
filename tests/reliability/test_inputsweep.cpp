// Oversized and hostile input in every text field listed below: each value
// is cut as typed to what the field takes and stored exactly as shown, or
// refused on OK with a message and nothing stored; the schema never changes
// and the program keeps running. A field added later is one row of Fields().
#include "dialogs/formPerson.h"
#include "mainwindow/PlannerBindings.h"
#include "planner/VpFlexDataStore.h"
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
        {"person", "Title", "title", 15},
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
} // namespace

class TestInputSweep : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TVpFlexDataStore> store;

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
    }
    void cleanupTestCase()
    {
        store.reset();
        fx.reset();
    }

    void valueIsCutAsTypedStoredExactlyOrRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("value");
        for (const TSweptField &field : Fields())
            for (const auto &[name, value] : Cases(field.limit))
                QTest::addRow("%s %s: %s", field.dialog, field.name, qPrintable(name))
                    << QString::fromLatin1(field.name) << QString::fromLatin1(field.column) << field.limit << value;
    }
    void valueIsCutAsTypedStoredExactlyOrRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(int, limit);
        QFETCH(QString, value);
        const QString schema = Schema();
        const int people = fx->Count(QStringLiteral("person"));
        const qsizetype messages = fx->ui->messages.size();
        QString shown;
        bool opened = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TDialogPerson *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            auto *edit = dialog->findChild<QWidget *>(field);
            if (edit != dialog->LastName)
                QTest::keyClicks(dialog->LastName, QStringLiteral("Sweep"));
            shown = PasteInto(edit, value);
            dialog->OKBtn->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        TMyContactEditDialog wrapper;
        wrapper.DataStore = store.get();
        wrapper.PersonType = 2;
        int id = 0;
        const bool stored = wrapper.AddPerson(&id);
        QVERIFY(opened);

        // Cut as typed: never more than the column takes, never half a character.
        QVERIFY(shown.size() <= limit);
        QVERIFY(value.startsWith(shown));
        QVERIFY2(!IsLoneSurrogateAtEnd(shown), "the field cut a character in two");
        if (stored) {
            QCOMPARE(fx->SqlValue(QStringLiteral("SELECT %1 FROM person WHERE id = ?").arg(column), {id}).toString(), shown);
            fx->Sql(QStringLiteral("DELETE FROM person WHERE id = ?"), {id});
        } else {
            QVERIFY2(fx->ui->messages.size() > messages, "refused without a message");
            QCOMPARE(fx->Count(QStringLiteral("person")), people);
        }
        QCOMPARE(Schema(), schema);
    }
};

QTEST_MAIN(TestInputSweep)
#include "test_inputsweep.moc"
