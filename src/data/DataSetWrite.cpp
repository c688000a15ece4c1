// SPDX-License-Identifier: GPL-3.0-or-later
// Changing rows: the edit buffer, posting and deleting in one transaction,
// and putting everything back when a change fails.
#include "data/DataSet.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"

#include <QDateTime>

namespace {

// Only stored columns are written; lookups and calculated ones are derived.
bool IsWritten(const TField &field)
{
    return field.kind == TFieldKind::Data;
}

// Decides both what UpdateRow writes and what CheckUnchanged takes for another desk's change. The
// arguments are copies, so bringing them to local moments leaves the rows themselves alone.
bool SameValue(QVariant a, QVariant b)
{
    TDataSet::MakeLocal(a);
    TDataSet::MakeLocal(b);
    // A null equals only another null, so clearing a field that held 0 or an empty text is a
    // change and gets written.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // One date-time side is enough for this branch: a moment held as text on the other side is
    // converted before the two are compared.
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    return a == b;
}

} // namespace

void TDataSet::StartInsert(int at)
{
    DropPending();
    if (!Active())
        return;
    m_buffer = TRow();
    // Every value starts out null, and InsertRow leaves nulls out of its statement, so columns
    // nobody sets get the database's own defaults.
    m_buffer.values.resize(m_fields.size());
    m_insertAt = at;
    m_state = TDataSetState::Insert;
    Changed();
    emit StateChanged();
    // Runs last, in the Insert state, so the hook can fill in first values through SetValue, which
    // refuses them in Browse.
    if (AfterInsert)
        AfterInsert(*this);
}

void TDataSet::Insert()
{
    StartInsert(m_current < 0 ? 0 : m_current);
}

void TDataSet::Append()
{
    StartInsert(int(m_rows.size()));
}

bool TDataSet::Edit()
{
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        return true;
    if (m_state != TDataSetState::Browse || m_current < 0)
        return false;
    // A copy: m_rows keeps what was read until the change is posted, and UpdateRow and
    // CheckUnchanged compare against it.
    m_buffer = m_rows.at(m_current);
    // The buffer is written as the callers set it: local moments.
    for (QVariant &value : m_buffer.values)
        MakeLocal(value);
    m_state = TDataSetState::Edit;
    emit StateChanged();
    return true;
}

void TDataSet::SetValue(const QString &field, const QVariant &value)
{
    const int index = FieldIndex(field);
    if ((m_state != TDataSetState::Edit && m_state != TDataSetState::Insert) || index < 0
        || m_fields.at(index).kind != TFieldKind::Data) {
        qWarning("%s: cannot set %s here", qPrintable(m_name), qPrintable(field));
        return;
    }
    m_buffer.values[index] = value;
    m_buffer.calcGeneration = 0;
}

void TDataSet::Cancel()
{
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        return;
    // Dropping the buffer undoes everything, since neither Edit nor StartInsert touches m_rows or
    // m_current.
    m_buffer = TRow();
    m_state = TDataSetState::Browse;
    Changed();
    emit StateChanged();
}

void TDataSet::DropPending()
{
    Cancel();
}

QVariant TDataSet::KeyValue(const TRow &row) const
{
    const int key = FieldIndex(m_keyField);
    return key < 0 ? QVariant() : row.values.at(key);
}

TDataSet::TSnapshot TDataSet::Snapshot() const
{
    // The braces fill TSnapshot by position, so this list and its members must keep the same
    // order; Restore has to put back each of them.
    return {m_rows, m_buffer, m_current, m_insertAt, m_state, m_eof};
}

void TDataSet::Restore(const TSnapshot &snapshot)
{
    // Listeners hear of a whole reset because the failed change may already have inserted,
    // replaced or removed a row. The first signal must go out while the old rows are still in
    // place.
    emit AboutToReset();
    m_rows = snapshot.rows;
    m_buffer = snapshot.buffer;
    m_current = snapshot.current;
    m_insertAt = snapshot.insertAt;
    m_state = snapshot.state;
    m_eof = snapshot.eof;
    Changed();
    emit Reset();
    emit StateChanged();
    emit CurrentChanged(m_current);
}

void TDataSet::InsertRow()
{
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        const TField &field = m_fields.at(i);
        // A key the database counts up itself stays out of the statement, and lastInsertId
        // supplies it afterwards. Any other key must already be in the buffer.
        const bool counterKey = m_keyIsCounter && field.name.compare(m_keyField, Qt::CaseInsensitive) == 0;
        if (!IsWritten(field) || counterKey || m_buffer.values.at(i).isNull())
            continue;
        columns.append(m_session.Quoted(field.name));
        marks.append(QStringLiteral("?"));
        values.append(m_buffer.values.at(i));
    }
    const QString table = m_session.Quoted(m_updateTable);
    // With Name set and Phone null the text becomes INSERT INTO table (Name) VALUES (?), names
    // quoted. With nothing to write, an empty column list would not be valid SQLite, hence DEFAULT
    // VALUES.
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QSqlQuery query = m_session.Exec(sql, values);
    const QVariant key = m_keyIsCounter ? query.lastInsertId() : KeyValue(m_buffer);
    if (key.isNull())
        throw EDatabaseError(QStringLiteral("%1: the new row's key is unknown.").arg(m_name));
    // Read back instead of copied from the buffer, so that defaults, the counter key and whatever
    // triggers set appear in the row shown.
    const TRow row = ReadRowByKey(key);
    m_session.AnnounceChange(m_updateTable, key);

    // The position was noted in StartInsert; clamping keeps it usable whatever happened to the
    // rows since: 7 with 3 rows becomes 3, the end.
    const int at = qBound(0, m_insertAt, int(m_rows.size()));
    emit RowAboutToBeInserted(at);
    m_rows.insert(at, row);
    m_buffer = TRow();
    m_state = TDataSetState::Browse;
    m_current = at;
    m_eof = false;
    Changed();
    emit RowInserted(at);
    emit StateChanged();
    emit CurrentChanged(m_current);
}

void TDataSet::UpdateRow()
{
    const TRow &original = m_rows.at(m_current);
    QStringList assignments;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!IsWritten(m_fields.at(i)) || SameValue(m_buffer.values.at(i), original.values.at(i)))
            continue;
        assignments.append(m_session.Quoted(m_fields.at(i).name) + QStringLiteral(" = ?"));
        values.append(m_buffer.values.at(i));
    }
    if (!assignments.isEmpty()) {
        CheckUnchanged(original);
        // Goes last to match the WHERE mark, which follows the SET marks. It is the key as it was
        // read, since the edit may have changed the key column itself; for the same reason the row
        // is read back under the buffer's key.
        values.append(KeyValue(original));
        QSqlQuery query = m_session.Exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                             .arg(m_session.Quoted(m_updateTable),
                                                  assignments.join(QStringLiteral(", ")),
                                                  m_session.Quoted(m_keyField)),
                                         values);
        if (query.numRowsAffected() == 0)
            throw ERowChanged(GetText(Txt::RecordChangedDeletedAnother));
        m_session.AnnounceChange(m_updateTable, KeyValue(original));
        m_rows[m_current] = ReadRowByKey(KeyValue(m_buffer));
    }
    m_buffer = TRow();
    m_state = TDataSetState::Browse;
    Changed();
    emit RowChanged(m_current);
    emit StateChanged();
}

bool TDataSet::Post()
{
    return m_session.Guard([this] { DoPost(); });
}

void TDataSet::DoPost()
{
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        return;
    try {
        RunChange(BeforePost, [this] {
            if (m_state == TDataSetState::Insert)
                InsertRow();
            else
                UpdateRow();
            if (AfterPost)
                AfterPost(*this);
        });
    } catch (const ERowChanged &) {
        // RunChange has just restored the edit, and this gives it up: the input yields to the
        // stored row before the error goes on. After any other failure the buffer stays, so the
        // user can correct it and post again.
        ReadCurrentAgain();
        throw;
    }
}

// Inside the write transaction, which keeps every other desk's writes out:
// the stored row must still hold what was read, else another desk changed
// or deleted it meanwhile and this change would overwrite theirs unseen.
void TDataSet::CheckUnchanged(const TRow &original) const
{
    QSqlQuery query = m_session.Exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                         .arg(m_session.Quoted(m_updateTable), m_session.Quoted(m_keyField)),
                                     {KeyValue(original)});
    if (!query.next())
        throw ERowChanged(GetText(Txt::RecordChangedDeletedAnother));
    const QVector<int> columnOfField = ColumnsOfFields(query);
    const TRow stored = ReadRow(query, columnOfField);
    query.finish();
    for (int i = 0; i < m_fields.size(); ++i) {
        // A field without a column in this result has no stored value to compare and is skipped.
        if (IsWritten(m_fields.at(i)) && columnOfField.at(i) >= 0
            && !SameValue(stored.values.at(i), original.values.at(i)))
            throw ERowChanged(GetText(Txt::RecordChangedDeletedAnother));
    }
}

// After a refused change: the stored row replaces the one shown, or goes
// when it was deleted.
void TDataSet::ReadCurrentAgain()
{
    Cancel();
    if (m_current < 0 || m_current >= m_rows.size())
        return;
    const QVariant key = KeyValue(m_rows.at(m_current));
    QSqlQuery query = m_session.Exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                         .arg(m_session.Quoted(m_updateTable), m_session.Quoted(m_keyField)),
                                     {key});
    if (query.next()) {
        m_rows[m_current] = ReadRow(query, ColumnsOfFields(query));
        query.finish();
        Changed();
        emit RowChanged(m_current);
        return;
    }
    RemoveCurrentRow();
}

// The before-hook may add steps of its own; they, the change and the
// after-hook are one transaction, and any failure puts the data set back as
// it was.
void TDataSet::RunChange(const std::function<void(TDataSet &)> &beforeHook,
                         const std::function<void()> &change)
{
    if (IsReadOnly())
        throw EDatabaseError(QStringLiteral("%1: cannot modify a read-only data set.").arg(m_name));
    m_steps.clear();
    if (beforeHook)
        beforeHook(*this);
    // Empties m_steps before any step runs, so none is left over for the next change when one of
    // them throws.
    const QList<std::function<void()>> steps = std::exchange(m_steps, {});
    // Taken after the before-hook: values the hook put in the buffer survive a failure, while an
    // exception from the hook itself goes past Restore.
    const TSnapshot snapshot = Snapshot();
    try {
        TTransaction transaction(m_session);
        for (const auto &step : steps)
            step();
        change();
        transaction.Commit();
    } catch (...) {
        Restore(snapshot);
        throw;
    }
}

bool TDataSet::Delete()
{
    return m_session.Guard([this] { DoDelete(); });
}

void TDataSet::DoDelete()
{
    if (m_state == TDataSetState::Insert) {
        Cancel();
        return;
    }
    DropPending();
    if (!Active() || m_current < 0)
        return;
    try {
        RunChange(BeforeDelete, [this] { DeleteCurrentRow(); });
    } catch (const ERowChanged &) {
        ReadCurrentAgain();
        throw;
    }
}

void TDataSet::RemoveCurrentRow()
{
    const int at = m_current;
    emit RowAboutToBeRemoved(at);
    m_rows.removeAt(at);
    // The following row moves up and becomes current; after the last one it is the row before.
    // Removing index 1 of 5 leaves 1, index 4 of 5 gives 3, and the only row gives -1, which
    // stands for no current row.
    m_current = qMin(at, int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
    Changed();
    emit RowRemoved(at);
    emit CurrentChanged(m_current);
}

void TDataSet::DeleteCurrentRow()
{
    CheckUnchanged(m_rows.at(m_current));
    QSqlQuery query = m_session.Exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                         .arg(m_session.Quoted(m_updateTable), m_session.Quoted(m_keyField)),
                                     {KeyValue(m_rows.at(m_current))});
    if (query.numRowsAffected() == 0)
        throw ERowChanged(GetText(Txt::RecordChangedDeletedAnother));
    // Must come before RemoveCurrentRow, because the key is read from the row that goes.
    m_session.AnnounceChange(m_updateTable, KeyValue(m_rows.at(m_current)), TRowChange::Deleted);
    RemoveCurrentRow();
    // Still inside RunChange's transaction: an exception here brings the row back through Restore.
    if (AfterDelete)
        AfterDelete(*this);
}
