// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataSet.h"

#include "data/KeptForm.h"
#include "data/SqliteRows.h"

#include <QDateTime>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A key that is a whole number, also when read as a double or as its
// digits, so the same key matches however the driver gave it.
std::optional<qint64> NumberKey(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        // The type has just been checked, so the number is read straight from the variant, without
        // a conversion.
        return *static_cast<const int *>(value.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(value.constData());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // The limit stays below the largest qint64, about 9.22e18, so the cast cannot overflow.
        // 5.0 becomes 5, while 5.5, infinity and NaN are no number keys.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e18)
            return static_cast<qint64>(number);
        return std::nullopt;
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        // Only digits that come back the same count as a number: "42" does, "042" and "+42" stay
        // texts. Codes that differ in writing are thus kept apart.
        if (ok && QString::number(number) == text)
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The text form for keys NumberKey turns down. Seventeen significant digits keep two different
// doubles apart, and the milliseconds do so for moments within one second.
QString KeyText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    default:
        return value.toString();
    }
}

bool SameKey(const QVariant &a, const QVariant &b)
{
    const auto numberA = NumberKey(a);
    const auto numberB = NumberKey(b);
    // Once either side is a number, both must be: 7 matches "7" but not "07". An empty optional
    // never equals a filled one.
    if (numberA || numberB)
        return numberA == numberB;
    // Two nulls are no match, so a row without a key is not found by a null.
    return !a.isNull() && KeyText(a) == KeyText(b);
}

bool IsWallClock(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<TWallClock>();
}

// A moment may be held as a wall clock, as a local date and time or as the stored text. All three
// are accepted; anything else gives a default TWallClock.
TWallClock WallClockOf(const QVariant &value)
{
    if (IsWallClock(value))
        return value.value<TWallClock>();
    if (value.typeId() == QMetaType::QDateTime)
        return TWallClock::FromLocal(value.toDateTime());
    if (value.typeId() == QMetaType::QString)
        return TWallClock::FromStored(value.toString());
    return {};
}

} // namespace

QVariant TCalcRecord::Value(const QString &field) const
{
    const int index = m_dataSet.FieldIndex(field);
    if (index < 0)
        return {};
    // Read through Kept, so a calculation can use other derived columns of its row. The conversion
    // to local time is done on a copy and leaves the row as it was.
    QVariant value = m_dataSet.Kept(m_row, index);
    TDataSet::MakeLocal(value);
    return value;
}

// Gives the moment without turning it into local time, so adding hours to it follows the clock and
// not the time zone's changes.
TWallClock TCalcRecord::WallClock(const QString &field) const
{
    const int index = m_dataSet.FieldIndex(field);
    return index < 0 ? TWallClock() : WallClockOf(m_dataSet.Kept(m_row, index));
}

QVariant TReadRows::Kept(int row, int field) const
{
    // An index out of range, or rows that belong to no data set, give null, so callers need not
    // check first.
    if (!m_dataSet || row < 0 || row >= m_rows.size() || field < 0 || field >= m_names.size())
        return {};
    return m_dataSet->KeptValue(*this, row, field);
}

QVariant TReadRows::Value(int row, int field) const
{
    QVariant value = Kept(row, field);
    TDataSet::MakeLocal(value);
    return value;
}

TWallClock TReadRows::WallClock(int row, int field) const
{
    return WallClockOf(Kept(row, field));
}

TDataSet::TDataSet(TDbSession &session, const QString &name, QObject *parent)
    : QObject(parent), m_session(session), m_name(name)
{
    setObjectName(name);
}

TDataSet::~TDataSet() = default;

// A data set reads either a table or a command text; setting one clears the other. The change
// shows at the next reading.
void TDataSet::SetTableSource(const QString &source, const QStringList &orderBy)
{
    m_source = source;
    m_commandText.clear();
    m_orderBy = orderBy;
}

void TDataSet::SetCommandText(const QString &sql)
{
    m_commandText = sql;
    m_source.clear();
}

// Names the table and key by which ReadRowByKey fetches a single row. Refresh finds the current
// row again by the same key field.
void TDataSet::SetUpdateTable(const QString &table, const QString &keyField, bool keyIsCounter)
{
    m_updateTable = table;
    m_keyField = keyField;
    m_keyIsCounter = keyIsCounter;
}

bool TDataSet::SetRowSource(const QString &source)
{
    const bool wasOpen = Active();
    // Open does nothing while the data set is open, so it has to be closed for the new source to
    // be read.
    Close();
    m_source = source;
    return !wasOpen || Open();
}

// The values belong to the placeholders in the condition, in their order. An open data set is read
// again at once; a closed one only keeps the filter and answers true.
bool TDataSet::SetFilter(const QString &condition, const QVariantList &values)
{
    m_filter = condition;
    m_filterValues = values;
    return !Active() || Refresh();
}

void TDataSet::AddField(const TField &field)
{
    m_declared.append(field);
    // The rows already read have one value per field, so the field list of an open data set is
    // left alone. The new field appears with the next reading.
    if (!Active())
        BuildFields({});
}

int TDataSet::FieldIndex(const QString &name) const
{
    // The name as it is written is tried first, which saves making a lower-case copy for each
    // call. An unknown name gives -1.
    const auto exact = m_exactIndex.constFind(name);
    if (exact != m_exactIndex.cend())
        return *exact;
    return m_fieldIndex.value(name.toLower(), -1);
}

void TDataSet::SetDisplayLabel(const QString &field, const QString &label)
{
    // The label is also kept by name, because BuildFields makes the field list anew and has to put
    // it back.
    m_labels.insert(field.toLower(), label);
    const int index = FieldIndex(field);
    if (index >= 0)
        m_fields[index].displayLabel = label;
    emit FieldsChanged();
}

// Declared fields come first, then the columns nobody declared, in the query's order. With id and
// full_name declared and the columns id and lastname read, the list is id, full_name, lastname. An
// empty column list leaves just the declared ones, as for a closed data set.
void TDataSet::BuildFields(const QStringList &columns)
{
    m_columns = columns;
    m_fields = m_declared;
    for (const QString &column : columns) {
        const bool declared = std::any_of(m_declared.cbegin(), m_declared.cend(), [&](const TField &field) {
            return field.name.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (!declared)
            m_fields.append(TField{.name = column, .visible = !m_hideUndeclared});
    }
    QStringList names;
    names.reserve(m_fields.size());
    for (const TField &field : std::as_const(m_fields))
        names.append(field.name);
    // One counter serves all data sets, so no two layouts share a number. It starts giving out 1,
    // which leaves 0 to mean that there is none yet.
    static quint64 layouts = 0;
    // The same columns keep their layout, so rows kept from an earlier
    // reading are read as they are.
    if (names != m_fieldNames || m_layout == 0)
        m_layout = ++layouts;
    m_fieldNames = names;
    m_fieldIndex.clear();
    m_exactIndex.clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString key = m_fields.at(i).name.toLower();
        m_fieldIndex.insert(key, i);
        m_exactIndex.insert(m_fields.at(i).name, i);
        if (m_labels.contains(key))
            m_fields[i].displayLabel = m_labels.value(key);
    }
    // Field positions may have moved, so all that was remembered by position starts over. LookedUp
    // then resolves its source columns again.
    m_sourceColumns.fill({}, m_fields.size());
    m_lookupKeys.fill(-1, m_fields.size());
    m_derivedBits.fill(0, m_fields.size());
    int derived = 0;
    for (int i = 0; i < m_fields.size(); ++i) {
        // Beyond 64 derived columns one is computed whenever asked.
        if (m_fields.at(i).kind != TFieldKind::Data && derived < 64)
            m_derivedBits[i] = quint64(1) << derived++;
    }
    m_lookupSources.clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        const TField &field = m_fields.at(i);
        if (field.kind != TFieldKind::Lookup || !field.lookup.source)
            continue;
        m_lookupKeys[i] = FieldIndex(field.lookup.keyField);
        // A data set looking up in itself is left out, since CalcVersion asks each source in turn
        // and would never end. Its own version already covers it.
        if (field.lookup.source != this && !m_lookupSources.contains(field.lookup.source))
            m_lookupSources.append(field.lookup.source);
    }
    // Without columns nothing was read, so declared fields cannot be checked against them.
    if (columns.isEmpty())
        return;
    for (const TField &field : std::as_const(m_fields)) {
        const bool present = std::any_of(columns.cbegin(), columns.cend(), [&](const QString &column) {
            return field.name.compare(column, Qt::CaseInsensitive) == 0;
        });
        // A declared data field missing from the result stops the reading here, instead of showing
        // an empty column later.
        if (field.kind == TFieldKind::Data && !present)
            throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name, field.name));
    }
}

QString TDataSet::SelectText() const
{
    QString sql;
    if (!m_commandText.isEmpty()) {
        sql = m_commandText;
        // A command may have a WHERE or ORDER BY of its own, so the filter is put around it as a
        // subquery and not added to its end.
        if (!m_filter.isEmpty())
            sql = QStringLiteral("SELECT * FROM (%1) filtered WHERE (%2)").arg(sql, m_filter);
        return sql;
    }
    sql = QStringLiteral("SELECT * FROM ") + m_session.Quoted(m_source);
    if (!m_filter.isEmpty())
        sql += QStringLiteral(" WHERE (") + m_filter + QLatin1Char(')');
    QStringList order;
    for (const QString &entry : m_orderBy) {
        // An entry may carry a direction after its name. In "lastname DESC" only lastname is
        // quoted and " DESC" is added unchanged, since quoting all of it would name a column.
        const qsizetype blank = entry.indexOf(QLatin1Char(' '));
        order.append(blank < 0 ? m_session.Quoted(entry)
                               : m_session.Quoted(entry.left(blank)) + entry.mid(blank));
    }
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

QVariantList TDataSet::SelectValues() const
{
    // The command stands inside the filter's query, so its placeholders come first and its values
    // must too. A table source has no parameters of its own, so only the filter's are bound.
    return m_commandText.isEmpty() ? m_filterValues : m_params + m_filterValues;
}

QVector<int> TDataSet::ColumnsOfFields(const QSqlQuery &query) const
{
    const QSqlRecord record = query.record();
    // -1 stands for a field that is derived or that the query does not return; ReadRow leaves its
    // value null.
    QVector<int> columns(m_fields.size(), -1);
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).kind == TFieldKind::Data)
            columns[i] = record.indexOf(m_fields.at(i).name);
    }
    return columns;
}

// The source of the values is passed in, so rows read directly from SQLite and rows read through
// QSqlQuery are put together in the same way.
template <typename ColumnValue>
TDataSet::TRow TDataSet::ReadRow(const QVector<int> &columnOfField, const ColumnValue &columnValue) const
{
    TRow row;
    row.values.resize(m_fields.size());
    QVariant *values = row.values.data();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (columnOfField.at(i) >= 0)
            values[i] = columnValue(columnOfField.at(i), m_fields.at(i).type);
    }
    return row;
}

TDataSet::TRow TDataSet::ReadRow(const QSqlQuery &query, const QVector<int> &columnOfField) const
{
    return ReadRow(columnOfField, [&query](int column, QMetaType::Type type) {
        QVariant value = query.value(column);
        ToKeptForm(value, type);
        return value;
    });
}

// Reads from the update table, not from the source shown. Data fields that only the source has are
// null in the row returned.
TDataSet::TRow TDataSet::ReadRowByKey(const QVariant &key) const
{
    QSqlQuery query = m_session.Exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                         .arg(m_session.Quoted(m_updateTable), m_session.Quoted(m_keyField)),
                                     {key});
    if (!query.next()) {
        // next() also answers false on a database error, which is reported as such and not as a
        // missing row.
        if (query.lastError().isValid())
            throw EDatabaseError::From(query.lastError());
        throw EDatabaseError(QStringLiteral("%1: the stored row could not be read back.").arg(m_name));
    }
    TRow row = ReadRow(query, ColumnsOfFields(query));
    // Ends the statement at once, so that it holds no lock or result while the caller goes on.
    query.finish();
    return row;
}

void TDataSet::ReadRows()
{
    QSqlQuery query = m_session.Exec(SelectText(), SelectValues());
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    BuildFields(columns);
    const QVector<int> columnOfField = ColumnsOfFields(query);
    QList<TRow> rows;
    // Read again, mostly about as many rows as before.
    rows.reserve(m_rows.size());
    // Where TSqliteRows can serve the query its rows are taken directly, otherwise through the
    // driver. Both ways give the values in the form their declared type asks for.
    if (std::optional<TSqliteRows> direct = TSqliteRows::Of(query)) {
        const auto columnValue = [&direct](int column, QMetaType::Type type) { return direct->Value(column, type); };
        while (direct->Next())
            rows.append(ReadRow(columnOfField, columnValue));
    } else {
        while (query.next())
            rows.append(ReadRow(query, columnOfField));
        if (query.lastError().isValid())
            throw EDatabaseError::From(query.lastError());
    }
    query.finish();
    // Assigned only after the last row was read, so an error on the way leaves the earlier rows in
    // m_rows.
    m_rows = rows;
}

bool TDataSet::Open()
{
    return m_session.Guard([this] { DoOpen(); });
}

// Unlike Open, this lets database errors through, for callers that are inside Guard or a
// transaction already.
void TDataSet::DoOpen()
{
    OpenWith([this] { ReadRows(); });
}

// Saves a query when another open data set already holds the same table: its rows are copied. When
// that would not give the same values, the data set is read as usual.
void TDataSet::DoOpenFrom(const TDataSet &source)
{
    if (ReadsLike(source))
        OpenWith([this, &source] { TakeRows(source); });
    else
        DoOpen();
}

bool TDataSet::ReadsLike(const TDataSet &source) const
{
    // The source must be at rest, with no edit going on, and both must read the same table without
    // command or filter.
    if (source.m_state != TDataSetState::Browse || source.m_source != m_source || m_source.isEmpty()
        || !m_commandText.isEmpty() || !source.m_commandText.isEmpty() || !m_filter.isEmpty()
        || !source.m_filter.isEmpty())
        return false;
    // Each stored column must come out as this data set would read it.
    for (const TField &column : source.m_fields) {
        if (column.kind != TFieldKind::Data)
            continue;
        const auto declared = std::find_if(m_declared.cbegin(), m_declared.cend(), [&](const TField &field) {
            return field.name.compare(column.name, Qt::CaseInsensitive) == 0;
        });
        // A column not declared here would be read with an unknown type, so it fits only if the
        // source had no type for it either.
        const QMetaType::Type type = declared == m_declared.cend() ? QMetaType::UnknownType : declared->type;
        if (type != column.type)
            return false;
    }
    return true;
}

void TDataSet::TakeRows(const TDataSet &source)
{
    BuildFields(source.m_columns);
    // The two data sets may declare other fields and so order them differently; columns are
    // matched by name.
    QVector<int> sourceField(m_fields.size(), -1);
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).kind == TFieldKind::Data)
            sourceField[i] = source.FieldIndex(m_fields.at(i).name);
    }
    QList<TRow> rows;
    rows.reserve(source.m_rows.size());
    for (const TRow &kept : source.m_rows) {
        // A fresh row is filled instead of copying the source's. Derived columns stay empty and
        // are worked out by this data set's own rules.
        TRow row;
        row.values.resize(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i) {
            if (sourceField.at(i) >= 0)
                row.values[i] = kept.values.at(sourceField.at(i));
        }
        rows.append(row);
    }
    m_rows = rows;
}

void TDataSet::OpenWith(const std::function<void()> &fill)
{
    if (Active())
        return;
    emit AboutToReset();
    try {
        fill();
    } catch (...) {
        // The data set is left closed and empty, with its declared fields only. Reset is sent here
        // as well, so that a listener told of AboutToReset is not left waiting.
        m_rows.clear();
        BuildFields({});
        emit Reset();
        throw;
    }
    m_state = TDataSetState::Browse;
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_eof = m_rows.isEmpty();
    // State, current row and version are all in place before Reset, because listeners may read the
    // data set while handling it.
    Changed();
    emit Reset();
    emit StateChanged();
    emit CurrentChanged(m_current);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    DropPending();
    emit AboutToReset();
    m_rows.clear();
    m_state = TDataSetState::Inactive;
    m_current = -1;
    m_eof = true;
    // Goes back to the declared fields, as the columns were known only from the query.
    BuildFields({});
    Changed();
    emit Reset();
    emit StateChanged();
    emit CurrentChanged(m_current);
}

bool TDataSet::Refresh()
{
    if (!Active())
        return Open();
    return m_session.Guard([this] {
        DropPending();
        const int keyField = FieldIndex(m_keyField);
        // The key of the current row is noted before reading, since the row may come back at
        // another place. It is null when there is no key field or no current row.
        const QVariant key = (keyField >= 0 && m_current >= 0) ? m_rows.at(m_current).values.at(keyField) : QVariant();
        const int oldCurrent = m_current;
        emit AboutToReset();
        // Qt shares the list until one side changes, so this copy costs little. It is what puts
        // the rows back if the reading fails.
        const QList<TRow> before = m_rows;
        try {
            ReadRows();
        } catch (...) {
            m_rows = before;
            emit Reset();
            throw;
        }
        // Where the row is gone the position is kept, within the new count: from row 9 of ten
        // rows, with eight left, it becomes row 7.
        m_current = m_rows.isEmpty() ? -1 : qBound(0, oldCurrent, int(m_rows.size()) - 1);
        // Must come before IndexedRow below, which would otherwise answer from the index of the
        // old rows.
        Changed();
        // Rows read again mostly keep their places: no index is built then.
        const int found = key.isNull() ? -1
                          : m_current >= 0 && SameKey(m_rows.at(m_current).values.at(keyField), key)
                              ? m_current
                              : IndexedRow(keyField, key);
        if (found >= 0)
            m_current = found;
        m_eof = m_rows.isEmpty();
        emit Reset();
        emit CurrentChanged(m_current);
    });
}

void TDataSet::SetCurrent(int row)
{
    // A pending edit is dropped even when the row stays the same; only the signal depends on a
    // real move.
    DropPending();
    if (row == m_current)
        return;
    m_current = row;
    emit CurrentChanged(m_current);
}

void TDataSet::SetRecNo(int row)
{
    if (m_rows.isEmpty())
        return;
    SetCurrent(qBound(0, row, int(m_rows.size()) - 1));
    m_eof = false;
}

void TDataSet::First()
{
    SetCurrent(m_rows.isEmpty() ? -1 : 0);
    m_eof = m_rows.isEmpty();
}

void TDataSet::Next()
{
    DropPending();
    // On the last row the position stays and only m_eof is set, so a loop calling Next until the
    // end handles each row once. An empty data set gets there at once.
    if (m_current + 1 < m_rows.size())
        SetCurrent(m_current + 1);
    else
        m_eof = true;
}

void TDataSet::Last()
{
    SetCurrent(int(m_rows.size()) - 1);
    m_eof = true;
}

// Finds the first row with this key without moving the current one. An index is built per field
// when it is first asked for, and all are dropped once the version has changed.
int TDataSet::IndexedRow(int field, const QVariant &value) const
{
    if (field < 0 || value.isNull())
        return -1;
    if (m_indexVersion != m_version) {
        m_index.clear();
        m_indexVersion = m_version;
    }
    auto found = m_index.find(field);
    if (found == m_index.end()) {
        TKeyIndex index;
        // Runs from the last row to the first because insert overwrites: with the same key in rows
        // 2 and 5, row 2 remains.
        for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
            const QVariant key = Value(row, field);
            if (key.isNull())
                continue;
            if (const auto number = NumberKey(key))
                index.numbers.insert(*number, row);
            else
                index.texts.insert(KeyText(key), row);
        }
        found = m_index.insert(field, index);
    }
    if (const auto number = NumberKey(value))
        return found->numbers.value(*number, -1);
    return found->texts.value(KeyText(value), -1);
}

bool TDataSet::Locate(const QString &field, const QVariant &value)
{
    // When nothing is found the current row and a pending edit are left as they are.
    const int row = IndexedRow(FieldIndex(field), value);
    if (row < 0)
        return false;
    SetCurrent(row);
    m_eof = false;
    return true;
}

QVariant TDataSet::Lookup(const QString &keyField, const QVariant &keyValue, const QString &resultField) const
{
    const int row = IndexedRow(FieldIndex(keyField), keyValue);
    // An unknown key field or a key not found gives null, and so does an unknown result field.
    return row < 0 ? QVariant() : Value(row, FieldIndex(resultField));
}

QVariant TDataSet::Derive(const TRow &row, int field) const
{
    const TField &definition = m_fields.at(field);
    if (definition.kind == TFieldKind::Lookup) {
        const int key = m_lookupKeys.at(field);
        // The key is read through Kept, so a lookup may start from a column that is derived
        // itself.
        return key < 0 || !definition.lookup.source ? QVariant() : LookedUp(field, Kept(row, key));
    }
    if (!OnCalcFields)
        return {};
    QVariant value = OnCalcFields(TCalcRecord(*this, row), definition.name);
    if (definition.size > 0 && value.typeId() == QMetaType::QString)
        value = value.toString().left(definition.size);
    return value;
}

QVariant TDataSet::LookedUp(int field, const QVariant &key) const
{
    const TLookup &lookup = m_fields.at(field).lookup;
    const TDataSet &source = *lookup.source;
    TSourceColumns &columns = m_sourceColumns[field];
    // The source's column positions are remembered and looked up again only when its layout number
    // changes, not for each row.
    if (columns.layout != source.m_layout)
        columns = {source.m_layout, source.FieldIndex(lookup.sourceKeyField), source.FieldIndex(lookup.resultField)};
    // A key without a match gives row -1, for which Value answers null.
    return source.Value(source.IndexedRow(columns.key, key), columns.result);
}

// Adds up the versions of this data set and of all it looks up in, so a change in a source makes
// derived values here outdated too. Own version 4 and one plain source at 2 give 5 + 3 = 8.
// Lookups must not lead round in a circle, or this would never return.
quint64 TDataSet::CalcVersion() const
{
    quint64 version = 1 + m_version;
    for (const TDataSet *source : m_lookupSources)
        version += source->CalcVersion();
    return version;
}

const TDataSet::TRow *TDataSet::CurrentRow() const
{
    // While editing, the buffer stands in for the stored row, so values read by name are the ones
    // being entered.
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        return &m_buffer;
    return m_current >= 0 && m_current < m_rows.size() ? &m_rows.at(m_current) : nullptr;
}

// Stored values are returned as they are; derived ones are worked out at first use and kept in the
// row, one bit per column telling which are done. The reference points into the row and lives no
// longer than it.
const QVariant &TDataSet::Kept(const TRow &row, int field) const
{
    if (m_fields.at(field).kind == TFieldKind::Data)
        return row.values.at(field);
    const quint64 version = CalcVersion();
    // Something the derived values rest on has changed since, so all bits are cleared and each
    // column is worked out again when asked for.
    if (row.calcGeneration != version) {
        row.calcGeneration = version;
        row.computed = 0;
    }
    const quint64 bit = m_derivedBits.at(field);
    if (!(row.computed & bit)) {
        // Marked first: a calculation reading its own column sees null.
        row.computed |= bit;
        row.values[field] = QVariant();
        QVariant value = Derive(row, field);
        row.values[field] = std::move(value);
    }
    return row.values.at(field);
}

void TDataSet::MakeLocal(QVariant &value)
{
    if (IsWallClock(value))
        value = value.value<TWallClock>().ToLocal();
}

QVariant TDataSet::Value(const QString &field) const
{
    const TRow *row = CurrentRow();
    const int index = FieldIndex(field);
    if (!row || index < 0 || index >= row->values.size())
        return {};
    // The local time replaces the wall clock in the row, so the next reading needs no conversion.
    if (IsWallClock(Kept(*row, index)))
        MakeLocal(row->values[index]);
    return row->values.at(index);
}

// Reads the stored rows and not the edit buffer, which lets a rule compare the old value with the
// new one during an edit.
QVariant TDataSet::Value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return {};
    const TRow &stored = m_rows.at(row);
    // Written to only when a moment is made local, so a row shared with a
    // copy of the rows stays shared.
    if (IsWallClock(Kept(stored, field)))
        MakeLocal(stored.values[field]);
    return stored.values.at(field);
}

// Hands out the rows as they are now. The list is shared, not copied, until this data set changes
// its own; layout and names go along so that the values can still be placed later.
TReadRows TDataSet::Rows() const
{
    TReadRows rows;
    rows.m_dataSet = this;
    rows.m_rows = m_rows;
    rows.m_names = m_fieldNames;
    rows.m_layout = m_layout;
    return rows;
}

QVariant TDataSet::KeptValue(const TReadRows &rows, int row, int field) const
{
    if (rows.m_layout == m_layout)
        return Kept(rows.m_rows.at(row), field);
    // The columns changed since: the stored values are placed by name.
    const int index = FieldIndex(rows.m_names.at(field));
    if (index < 0)
        return {};
    const TRow &kept = rows.m_rows.at(row);
    // Only stored values are carried over, and derived ones are worked out on this temporary row
    // each time. The result has to be returned as a copy, since the row ends with the call.
    TRow placed;
    placed.values.resize(m_fields.size());
    for (int i = 0; i < rows.m_names.size() && i < kept.values.size(); ++i) {
        const int to = FieldIndex(rows.m_names.at(i));
        if (to >= 0 && m_fields.at(to).kind == TFieldKind::Data)
            placed.values[to] = kept.values.at(i);
    }
    return Kept(placed, index);
}

TWallClock TDataSet::WallClock(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return {};
    return WallClockOf(Kept(m_rows.at(row), field));
}

// To be called after each change of the rows: it makes the key indexes outdated, and the derived
// values both here and in data sets that look up here.
void TDataSet::Changed()
{
    ++m_version;
}
