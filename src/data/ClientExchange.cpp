// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ClientExchange.h"

#include "base/DatabaseAddress.h"
#include "data/DbSession.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

namespace
{
using F = TPersonField;

// The fields before Points, in enum order. The loops that read and bind values go by position, so
// they rely on this order and on Points being the last field; it is read from clientcard instead.
QString PersonColumns()
{
    QStringList columns;
    for (int field = 0; field < int(F::Points); ++field)
        columns << PersonFieldName(F(field));
    return columns.join(QStringLiteral(", "));
}

// The person columns as read from "person p".
QString PersonColumnsOfP()
{
    // The first column gets its prefix here and the others through the separator: "a, b" becomes
    // "p.a, p.b".
    return QStringLiteral("p.") + PersonColumns().replace(QStringLiteral(", "), QStringLiteral(", p."));
}

// Null becomes empty text. A birthday is cut down to its date whichever way the driver delivers
// it: "1980-03-05T00:00:00" gives "1980-03-05".
QString StoredText(const QVariant &value, F field)
{
    if (value.isNull())
        return {};
    if (field == F::Birthday)
        return value.typeId() == QMetaType::QDateTime ? value.toDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                                                      : value.toString().left(10);
    return value.toString();
}

// Returning false lets a caller report and leave in one expression, also after `||`.
bool Fail(const QSqlQuery &query, QString *error)
{
    *error = query.lastError().text();
    return false;
}

// A birthday as typed in common forms, as yyyy-MM-dd; null when no date.
QDate ReadBirthday(const QString &text)
{
    // Apart from the year-first form the day comes first, so 03/04/1980 is 3 April. The first form
    // that fits wins.
    for (const char *form : {"yyyy-MM-dd", "dd-MM-yyyy", "d-M-yyyy", "dd/MM/yyyy", "d/M/yyyy", "dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate date = QDate::fromString(text, QLatin1String(form));
        if (date.isValid())
            return date;
    }
    return {};
}

// Case and extra blanks do not count: " VRIES" with "Anna" and "Vries" with "anna" give the same
// key. The bar keeps the two names from running together.
QString NameKey(const TPersonRecord &person)
{
    return (person[F::LastName].simplified() + QLatin1Char('|') + person[F::FirstName].simplified()).toCaseFolded();
}

// Telephone numbers by their last nine digits, so +31 6 and 06 agree.
QStringList ContactKeys(const TPersonRecord &person)
{
    QStringList keys;
    for (const F field : {F::TelPrivate, F::TelWork, F::Mobile}) {
        // "+31 6 12345678" and "06-12345678" both end up as "tel:612345678". Fewer than six digits
        // are too few to tell people apart and give no key.
        QString digits;
        for (const QChar c : person[field])
            if (c.isDigit())
                digits += c;
        if (digits.size() >= 6)
            keys << QStringLiteral("tel:") + digits.right(9);
    }
    if (!person[F::Email].trimmed().isEmpty())
        keys << QStringLiteral("mail:") + person[F::Email].trimmed().toCaseFolded();
    return keys;
}

// The name must agree, and then one shared telephone number or e-mail address is enough. If
// neither has any contact key the name alone decides; if only one of them has, they count as
// different people.
bool SameClient(const TPersonRecord &a, const TPersonRecord &b)
{
    if (NameKey(a) != NameKey(b))
        return false;
    const QStringList aKeys = ContactKeys(a);
    const QStringList bKeys = ContactKeys(b);
    if (aKeys.isEmpty() && bKeys.isEmpty())
        return true;
    for (const QString &key : aKeys)
        if (bKeys.contains(key))
            return true;
    return false;
}

// Why the row cannot be stored, with the field at fault; None when it can.
// Normalises the birthday and the points.
TImportRow::TRefusal Refusal(TPersonRecord &person, F *field)
{
    using R = TImportRow::TRefusal;
    // Checks run in order and the first failure is returned. *field is set ahead of each check on
    // a field, so it means something only with a refusal that concerns a field; after None it
    // merely holds the last one looked at.
    if (person[F::LastName].trimmed().isEmpty() && person[F::FirstName].trimmed().isEmpty())
        return R::NoName;
    if (!person[F::Birthday].trimmed().isEmpty()) {
        const QDate date = ReadBirthday(person[F::Birthday].trimmed());
        *field = F::Birthday;
        if (!date.isValid())
            return R::NoDate;
        // Bound() reads the birthday back in exactly this form, so a typed "5-3-1980" has to
        // become "1980-03-05" here.
        person[F::Birthday] = date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (!person[F::Points].trimmed().isEmpty()) {
        bool number = false;
        const int points = person[F::Points].trimmed().toInt(&number);
        *field = F::Points;
        if (!number || points < 0)
            return R::NoPoints;
        // Drops blanks and leading zeros, so " 007" is kept as "7".
        person[F::Points] = QString::number(points);
    }
    // Lengths are measured after the birthday and points were rewritten. A limit of 0 or less
    // means the field has none.
    for (int index = 0; index < PersonFieldCount; ++index) {
        const int limit = PersonFieldLimit(F(index));
        *field = F(index);
        if (limit > 0 && person.Values[size_t(index)].size() > limit)
            return R::TooLong;
    }
    return R::None;
}

// A client as the database holds it, kept with its id so that a merge knows which row to update.
struct TStored
{
    qint64 Id;
    TPersonRecord Person;
};

bool ReadClients(QSqlDatabase &db, QList<TStored> *stored, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The left join keeps clients without a card, whose points are then empty. The order by id
    // makes PlanImport settle on the lowest id when several clients match.
    if (!query.exec(QStringLiteral("SELECT p.id, %1, c.points FROM person p LEFT JOIN clientcard c ON c.person_id = p.id "
                                   "WHERE p.persontype_id = 2 ORDER BY p.id")
                        .arg(PersonColumnsOfP())))
        return Fail(query, error);
    while (query.next()) {
        TStored row{query.value(0).toLongLong(), {}};
        // Column 0 is the id, so each field sits one place further on than its enum value.
        for (int field = 0; field < PersonFieldCount; ++field)
            row.Person.Values[size_t(field)] = StoredText(query.value(field + 1), F(field));
        stored->append(row);
    }
    // next() also returns false when reading breaks off, so only the error tells a full list from
    // a partial one.
    return !query.lastError().isValid() || Fail(query, error);
}

// Fields that are blank in the database and filled in the incoming row. Points are left out, so a
// merge does not touch the points a client already has.
QList<F> FieldsToFill(const TPersonRecord &stored, const TPersonRecord &incoming)
{
    QList<F> fields;
    for (int field = 0; field < int(F::Points); ++field)
        if (stored.Values[size_t(field)].trimmed().isEmpty() && !incoming.Values[size_t(field)].trimmed().isEmpty())
            fields << F(field);
    return fields;
}

QVariant Bound(const TPersonRecord &person, F field)
{
    const QString &value = person[field];
    // Empty text is stored as NULL.
    if (value.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    if (field == F::Birthday)
        return TDbSession::BindValue(QDate::fromString(value, QStringLiteral("yyyy-MM-dd")), true);
    return value;
}
} // namespace

bool ReadPeople(QSqlDatabase &db, TPersonKind kind, QList<TPersonRecord> *people, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1, c.points FROM person p LEFT JOIN clientcard c ON c.person_id = p.id "
                                 "WHERE p.persontype_id = ? ORDER BY p.lastname, p.firstname, p.id")
                      .arg(PersonColumnsOfP()));
    query.addBindValue(kind == TPersonKind::Clients ? 2 : 1);
    if (!query.exec())
        return Fail(query, error);
    while (query.next()) {
        TPersonRecord person;
        // No id is selected here, unlike in ReadClients, so column and field numbers are equal.
        for (int field = 0; field < PersonFieldCount; ++field)
            person.Values[size_t(field)] = StoredText(query.value(field), F(field));
        people->append(person);
    }
    return !query.lastError().isValid() || Fail(query, error);
}

// The header and the values both follow the enum order, which keeps each value under its own name.
QList<QStringList> PeopleToCsv(const QList<TPersonRecord> &people)
{
    QList<QStringList> records;
    QStringList header;
    for (int field = 0; field < PersonFieldCount; ++field)
        header << PersonFieldName(F(field));
    records << header;
    for (const TPersonRecord &person : people)
        records << QStringList(person.Values.begin(), person.Values.end());
    return records;
}

QList<int> GuessColumns(const QStringList &header)
{
    QList<int> columns;
    for (const QString &name : header) {
        const int field = PersonFieldForHeader(name);
        // A field is taken by the first column that names it: headers for fields 3, 5, 3 give 3,
        // 5, -1, and PeopleFromCsv skips the -1.
        columns << (columns.contains(field) ? -1 : field);
    }
    return columns;
}

QList<TPersonRecord> PeopleFromCsv(const TCsvTable &table, const QList<int> &columns, bool skipHeader)
{
    QList<TPersonRecord> people;
    for (qsizetype row = skipHeader ? 1 : 0; row < table.Records.size(); ++row) {
        TPersonRecord person;
        const QStringList &record = table.Records[row];
        // Short records leave the remaining fields empty, and cells beyond the known columns are
        // ignored. An entry of `columns` is used as an index as it stands, so it must be negative
        // or a valid field number.
        for (qsizetype column = 0; column < record.size() && column < columns.size(); ++column)
            if (columns[column] >= 0)
                person.Values[size_t(columns[column])] = record[column];
        people << person;
    }
    return people;
}

int TImportPlan::Count(TImportRow::TAction action) const
{
    return int(std::count_if(Rows.cbegin(), Rows.cend(), [action](const TImportRow &row) { return row.Action == action; }));
}

bool PlanImport(QSqlDatabase &db, const QList<TPersonRecord> &incoming, TImportPlan *plan, QString *error)
{
    using A = TImportRow::TAction;
    using R = TImportRow::TRefusal;
    // The plan rests on the clients as they are now; nothing is locked between this and
    // ApplyImport, which therefore tests again before it fills a field.
    QList<TStored> stored;
    if (!ReadClients(db, &stored, error))
        return false;
    plan->Rows.clear();
    for (const TPersonRecord &person : incoming) {
        TImportRow row;
        row.Person = person;
        // Works on the row's own copy and normalises it, so the comparisons below and the later
        // import see the rewritten values.
        row.Refusal = Refusal(row.Person, &row.Field);
        // Looks for the same client earlier in the file. Refused rows are passed over because they
        // will not be stored, so a later correct row for that client still gets through.
        // EarlierRow counts from 1: index 0 is row 1.
        for (qsizetype earlier = 0; earlier < plan->Rows.size() && row.Refusal == R::None; ++earlier)
            if (plan->Rows[earlier].Action != A::Refuse && SameClient(plan->Rows[earlier].Person, row.Person)) {
                row.Refusal = R::SameAsRow;
                row.EarlierRow = int(earlier + 1);
            }
        if (row.Refusal != R::None) {
            row.Action = A::Refuse;
            plan->Rows << row;
            continue;
        }
        for (const TStored &client : stored) {
            // The first match decides. With nothing to fill in, the row is marked Same and
            // ApplyImport leaves it alone.
            if (SameClient(client.Person, row.Person)) {
                row.ExistingId = client.Id;
                row.Fill = FieldsToFill(client.Person, row.Person);
                row.Action = row.Fill.isEmpty() ? A::Same : A::Merge;
                break;
            }
        }
        plan->Rows << row;
    }
    return true;
}

bool ApplyImport(QSqlDatabase &db, const TImportPlan &plan, QString *error)
{
    using A = TImportRow::TAction;
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so any waiting for another writer happens
    // here and not halfway through the import.
    const bool sqlite = EngineOf(db) == TEngine::SQLite;
    QSqlQuery begin(db);
    if (!begin.exec(sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
        return Fail(begin, error);
    // Undoes the whole import, not just the failing row. The message is copied before ROLLBACK
    // runs.
    const auto failed = [&db, error](const QSqlQuery &query) {
        *error = query.lastError().text();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    QStringList marks;
    for (int field = 0; field < int(F::Points); ++field)
        marks << QStringLiteral("?");
    // The time stamp is the first placeholder, followed by the fields in the order of
    // PersonColumns(); the binding below must keep to that. RETURNING hands back the new id, which
    // the client card needs.
    const QString insertPerson = QStringLiteral("INSERT INTO person (persontype_id, ResourceID, time_stamp, %1) "
                                                "VALUES (2, 1, ?, %2) RETURNING id")
                                     .arg(PersonColumns(), marks.join(QStringLiteral(", ")));
    const QVariant now = TDbSession::BindValue(QDateTime::currentDateTime(), true);
    for (const TImportRow &row : plan.Rows) {
        QSqlQuery query(db);
        if (row.Action == A::Add) {
            query.prepare(insertPerson);
            query.addBindValue(now);
            for (int field = 0; field < int(F::Points); ++field)
                query.addBindValue(Bound(row.Person, F(field)));
            if (!query.exec() || !query.next())
                return failed(query);
            const qint64 id = query.value(0).toLongLong();
            // Closes the RETURNING result before further statements run on this connection.
            query.finish();
            if (!row.Person[F::Points].isEmpty()) {
                QSqlQuery card(db);
                card.prepare(QStringLiteral("INSERT INTO clientcard (person_id, points) VALUES (?, ?)"));
                card.addBindValue(id);
                card.addBindValue(row.Person[F::Points].toInt());
                if (!card.exec())
                    return failed(card);
            }
        } else if (row.Action == A::Merge) {
            // Only what is empty now: another desk's value since the plan stays.
            for (const F field : row.Fill) {
                // A column name cannot be bound as a value, so it is put into the statement's
                // text; it comes from PersonFieldName, while the imported value itself is bound.
                const QString name = PersonFieldName(field);
                // The birthday is tested for NULL only, because a strictly typed date column would
                // refuse a comparison with ''.
                const QString empty = field == F::Birthday ? QStringLiteral("%1 IS NULL")
                                                           : QStringLiteral("(%1 IS NULL OR %1 = '')");
                // When the field has been filled since the plan was made, the condition matches no
                // row; the update still succeeds and the import goes on.
                query.prepare(QStringLiteral("UPDATE person SET %1 = ? WHERE id = ? AND ").arg(name) + empty.arg(name));
                query.addBindValue(Bound(row.Person, field));
                query.addBindValue(row.ExistingId);
                if (!query.exec())
                    return failed(query);
            }
        }
    }
    QSqlQuery commit(db);
    // Nothing is kept until this succeeds; a failed commit is rolled back like any other error.
    if (!commit.exec(QStringLiteral("COMMIT")))
        return failed(commit);
    return true;
}
