// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DbSession.h"
#include "base/WallClock.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class TCalcRecord;
class TDataSet;

// Where a lookup column takes its value: the row of source whose
// sourceKeyField equals this data set's keyField gives resultField.
struct TLookup
{
    const TDataSet *source = nullptr;
    QString keyField{};
    QString sourceKeyField{};
    QString resultField{};
};

enum class TFieldKind { Data, Lookup, Calculated };

// One column of a data set: a stored column, a lookup or a calculated one,
// with what a grid needs to show it.
struct TField
{
    QString name{};
    TFieldKind kind = TFieldKind::Data;
    // Data columns read as date-time must say so (SQLite gives text).
    QMetaType::Type type = QMetaType::UnknownType;
    QString displayLabel{};
    QString displayFormat{};  // a FormatDisplay pattern for numbers
    int displayWidth = 0;   // in characters; 0 = the view's choice
    bool visible = true;
    bool readOnly = false;
    int size = 0;           // longest text a calculated column keeps; 0 = no limit
    TLookup lookup{};

    QString DisplayLabel() const { return displayLabel.isEmpty() ? name : displayLabel; }
};

// One row as a data set keeps it: every column; derived ones are computed
// one by one when first asked. Date-times are kept as wall-clock moments
// until asked for as QDateTime.
struct TDataSetRow
{
    mutable QVector<QVariant> values;
    // The CalcVersion() the computed derived columns belong to; 0: none.
    mutable quint64 calcGeneration = 0;
    // One bit per derived column computed at that generation.
    mutable quint64 computed = 0;
};
Q_DECLARE_TYPEINFO(TDataSetRow, Q_RELOCATABLE_TYPE);

// A row seen by a calculation: any column of it, derived ones computed
// first when needed.
class TCalcRecord
{
public:
    TCalcRecord(const TDataSet &dataSet, const TDataSetRow &row) : m_dataSet(dataSet), m_row(row) {}
    QVariant Value(const QString &field) const;
    // A date-time column as the salon's clock shows it (no time zone asked).
    TWallClock WallClock(const QString &field) const;

private:
    const TDataSet &m_dataSet;
    const TDataSetRow &m_row;
};

// The rows of one reading of a data set, kept (shared, not copied) after
// the data set reads again or changes, so a derived column of them can be
// made later, from what the data sets its lookups read hold then.
class TReadRows
{
public:
    TReadRows() = default;
    // A column of a row, by the column's index at that reading, as
    // TDataSet::Value gives it; null when the data set is gone.
    QVariant Value(int row, int field) const;
    // A date-time column of a row as TDataSet::WallClock gives it.
    TWallClock WallClock(int row, int field) const;

private:
    friend class TDataSet;
    // The column as kept: a date-time not made local; null when the data
    // set is gone or there is no such row or column.
    QVariant Kept(int row, int field) const;

    QPointer<const TDataSet> m_dataSet;
    QList<TDataSetRow> m_rows;
    QStringList m_names;  // the columns at that reading
    quint64 m_layout = 0;
};

enum class TDataSetState { Inactive, Browse, Edit, Insert };

// A named set of rows read from the database with bound values, held in
// memory (read to the end at once, so no open read holds a lock), with a
// current row, an edit buffer and hooks at the moments of a change.
//
// Every operation that reaches the database is guarded: a database error
// leaves stored data and the data set as they were, reaches the user once
// through Ui().ShowError with the database's text, and the call returns
// false. A before hook calling Abort() cancels silently (false as well).
// A pending Edit or Insert is dropped (as by Cancel) by navigation, Open,
// Close, Refresh and a new Edit, Insert or Delete.
class TDataSet : public QObject
{
    Q_OBJECT

public:
    TDataSet(TDbSession &session, const QString &name, QObject *parent = nullptr);
    ~TDataSet() override;

    const QString &Name() const { return m_name; }
    TDbSession &Session() const { return m_session; }

    // --- Row source (set while closed, or the change reopens) ---
    // Every row of a table or view, in the given order (entries like
    // "lastname" or "date DESC"), narrowed by the filter.
    void SetTableSource(const QString &source, const QStringList &orderBy = {});
    // A query with positional "?" parameters (see SetParams).
    void SetCommandText(const QString &sql);
    void SetParams(const QVariantList &values) { m_params = values; }
    const QVariantList &Params() const { return m_params; }
    // Where inserted, changed and deleted rows are written and the key that
    // finds them; a counter key is given by the database on insert.
    void SetUpdateTable(const QString &table, const QString &keyField, bool keyIsCounter);
    bool IsReadOnly() const { return m_updateTable.isEmpty(); }
    // Switches the table or view read; an open data set is closed and
    // opened again. False when reopening failed.
    bool SetRowSource(const QString &source);
    QString RowSource() const { return m_source; }
    // Narrows the rows read to an SQL condition over the row source's
    // columns with "?" placeholders bound to values in order. The condition
    // is program text, never user input. An open data set is read again.
    bool SetFilter(const QString &condition, const QVariantList &values);
    bool ClearFilter() { return SetFilter(QString(), {}); }
    const QString &Filter() const { return m_filter; }
    const QVariantList &FilterValues() const { return m_filterValues; }

    // --- Columns ---
    // Declares a column (settings of a stored one, or a lookup or calculated
    // one). Declared columns come first, in declaration order.
    void AddField(const TField &field);
    // Undeclared stored columns are hidden in grids.
    void SetHideUndeclared(bool hide) { m_hideUndeclared = hide; }
    int FieldCount() const { return int(m_fields.size()); }
    const TField &Field(int index) const { return m_fields.at(index); }
    // Case-insensitive; -1 when there is no such column.
    int FieldIndex(const QString &name) const;
    bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }
    // Replaces a column's title from now on, also after reopening.
    void SetDisplayLabel(const QString &field, const QString &label);

    // --- Opening ---
    bool Open();
    void Close();
    // Reads the rows again, keeping the current row when its key is still there.
    bool Refresh();
    bool Active() const { return m_state != TDataSetState::Inactive; }
    TDataSetState State() const { return m_state; }

    // --- Rows and the current row ---
    int RecordCount() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    int RecNo() const { return m_current; }  // 0-based; -1 when empty
    void SetRecNo(int row);
    void First();
    void Next();
    void Last();
    bool Eof() const { return m_eof; }
    // Makes the first row whose field equals value current; false (current
    // row unchanged) when there is none.
    bool Locate(const QString &field, const QVariant &value);
    // resultField of the first row whose keyField equals keyValue; null when none.
    QVariant Lookup(const QString &keyField, const QVariant &keyValue, const QString &resultField) const;

    // A column of the current row (the edit buffer while editing); null
    // when there is no current row or no such column.
    QVariant Value(const QString &field) const;
    QVariant Value(int row, int field) const;
    // The rows as they are now, for values asked later.
    TReadRows Rows() const;
    // A date-time column of a row as the salon's clock shows it, read
    // without asking the time zone; invalid when null or no date-time.
    TWallClock WallClock(int row, int field) const;
    // Turns a kept wall-clock moment into the local QDateTime callers see;
    // any other value stays as it is.
    static void MakeLocal(QVariant &value);
    // Sets a stored column of the edit buffer (Edit or Insert state).
    void SetValue(const QString &field, const QVariant &value);
    bool IsNull(const QString &field) const { return Value(field).isNull(); }

    // --- Changing ---
    // Starts a new row before the current one (Insert) or after the last
    // (Append); AfterInsert runs at once.
    void Insert();
    void Append();
    // Starts changing the current row; false when there is none.
    bool Edit();
    // Stores the edit buffer: BeforePost, then in one transaction the
    // row, the steps the hook added and AfterPost. A new row's key and
    // every column are read back. On failure the buffer is kept (Edit or
    // Insert state) so the caller may correct it or Cancel. A changed row
    // is written only while it still holds what was read: when another
    // desk changed or deleted it meanwhile, nothing is written, the user is
    // told, the edit is dropped and the row read again (or removed), so the
    // change can be made once more on what is stored now. Delete likewise.
    bool Post();
    void Cancel();
    // Deletes the current row: BeforeDelete, then in one transaction the
    // steps the hook added, the row and AfterDelete.
    bool Delete();
    // From a before hook: work that must be stored together with the change.
    void AddTransactionStep(std::function<void()> step) { m_steps.append(std::move(step)); }

    // --- Hooks ---
    std::function<void(TDataSet &)> AfterInsert;
    std::function<void(TDataSet &)> BeforePost;
    std::function<void(TDataSet &)> AfterPost;
    std::function<void(TDataSet &)> BeforeDelete;
    std::function<void(TDataSet &)> AfterDelete;
    // The value of one calculated column (field) of a row; null when not
    // set. Asked for a row's column only when it is first read, and again
    // once that row or a data set its lookups read has changed.
    std::function<QVariant(const TCalcRecord &record, const QString &field)> OnCalcFields;

    // For nested use inside an operation (hooks, the data module): the same
    // steps, raising EDatabaseError/EAbort instead of reporting.
    void DoOpen();
    // Opens with the rows source holds instead of reading them again, when
    // both read the same rows alike (the same table or view, neither a query
    // nor filtered, the same column types); otherwise as DoOpen.
    void DoOpenFrom(const TDataSet &source);
    void DoPost();
    void DoDelete();
    void RunChange(const std::function<void(TDataSet &)> &beforeHook, const std::function<void()> &change);

signals:
    void AboutToReset();
    void Reset();
    void RowAboutToBeInserted(int row);
    void RowInserted(int row);
    void RowAboutToBeRemoved(int row);
    void RowRemoved(int row);
    void RowChanged(int row);
    void CurrentChanged(int row);
    void StateChanged();
    void FieldsChanged();

private:
    friend class TCalcRecord;
    friend class TReadRows;
    using TRow = TDataSetRow;
    struct TSnapshot {
        QList<TRow> rows;
        TRow buffer;
        int current;
        int insertAt;
        TDataSetState state;
        bool eof;
    };

    QString SelectText() const;
    QVariantList SelectValues() const;
    void BuildFields(const QStringList &columns);
    // A row from columnValue(column, type), giving each stored column in kept form.
    template <typename ColumnValue>
    TRow ReadRow(const QVector<int> &columnOfField, const ColumnValue &columnValue) const;
    TRow ReadRow(const QSqlQuery &query, const QVector<int> &columnOfField) const;
    QVector<int> ColumnsOfFields(const QSqlQuery &query) const;
    TRow ReadRowByKey(const QVariant &key) const;
    void CheckUnchanged(const TRow &original) const;
    void ReadCurrentAgain();
    void DeleteCurrentRow();
    void RemoveCurrentRow();
    void ReadRows();
    bool ReadsLike(const TDataSet &source) const;
    void TakeRows(const TDataSet &source);
    void OpenWith(const std::function<void()> &fill);
    QVariant Derive(const TRow &row, int field) const;
    // The value a lookup column takes for the given key.
    QVariant LookedUp(int field, const QVariant &key) const;
    // Changes with this data set's rows and those of the data sets its
    // lookups read, and only then: derived columns are computed again when
    // it moved on.
    quint64 CalcVersion() const;
    // The row's column with its derived columns up to date, as kept.
    const QVariant &Kept(const TRow &row, int field) const;
    // A column of kept rows as kept: a date-time not made local.
    QVariant KeptValue(const TReadRows &rows, int row, int field) const;

    const TRow *CurrentRow() const;
    QVariant KeyValue(const TRow &row) const;
    void InsertRow();
    void UpdateRow();
    void StartInsert(int at);
    void DropPending();
    void SetCurrent(int row);
    TSnapshot Snapshot() const;
    void Restore(const TSnapshot &snapshot);
    void Changed();
    int IndexedRow(int field, const QVariant &value) const;

    TDbSession &m_session;
    QString m_name;
    QString m_source;
    QString m_commandText;
    QStringList m_orderBy;
    QVariantList m_params;
    QString m_filter;
    QVariantList m_filterValues;
    QString m_updateTable;
    QString m_keyField;
    bool m_keyIsCounter = false;

    QList<TField> m_declared;
    QStringList m_columns;             // as the last read gave them
    QList<TField> m_fields;
    QStringList m_fieldNames;
    QHash<QString, int> m_fieldIndex;  // by lower-case name
    QHash<QString, int> m_exactIndex;  // by name as declared or read
    QVector<int> m_lookupKeys;         // per column: its lookup's key column, or -1
    QVector<quint64> m_derivedBits;    // per column: its bit in TDataSetRow::computed
    // Per lookup column: its key and result columns in the source, found
    // again whenever the source builds its columns anew.
    struct TSourceColumns {
        quint64 layout = 0;
        int key = -1;
        int result = -1;
    };
    mutable QVector<TSourceColumns> m_sourceColumns;
    quint64 m_layout = 0;              // unique to each different set of columns
    QList<const TDataSet *> m_lookupSources;
    QHash<QString, QString> m_labels;  // set at run time, by lower-case name
    bool m_hideUndeclared = false;

    QList<TRow> m_rows;
    TRow m_buffer;
    int m_current = -1;
    int m_insertAt = 0;
    TDataSetState m_state = TDataSetState::Inactive;
    bool m_eof = true;
    QList<std::function<void()>> m_steps;

    quint64 m_version = 0;
    // Rows by key: whole numbers by value, anything else by its text.
    struct TKeyIndex {
        QHash<qint64, int> numbers;
        QHash<QString, int> texts;
    };
    mutable QHash<int, TKeyIndex> m_index;
    mutable quint64 m_indexVersion = 0;
};
