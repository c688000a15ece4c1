// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpFlexDataStore.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/DataSet.h"
#include "planner/VpEvent.h"

#include <QLocale>

#include <array>
#include <memory>
#include <optional>

namespace {

// Carries planner events to and from the rows of a data set, through the column bindings in
// EventMappings. ReadEvents filters one resource and time window and fills the events, leaving
// derived texts and user fields to a TReadEventSource shared by the window. InsertEvent,
// UpdateEvent and DeleteEvent change the row inside the session's Guard and sort out an
// ERowChanged only after Guard has returned. UpdateEvent also compares the row with the copy that
// Holding took, so a change made elsewhere meanwhile is noticed before it is overwritten.
int UserIndex(TVpEventField field)
{
    return int(field) - int(TVpEventField::UserField0);
}

// A cleared user field goes to its column as null, not as an empty text.
QVariant ColumnValue(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Goes through the event's setters, so the event is marked changed only by a value that differs. A
// null becomes 0, an empty text or an invalid time; the category gets -1 instead, since 0 is a
// real category.
void Assign(TVpEvent &event, TVpEventField field, const QVariant &value)
{
    switch (field) {
    case TVpEventField::RecordID:
        event.SetRecordID(value.toInt());
        break;
    case TVpEventField::StartTime:
        event.SetStartTime(value.toDateTime());
        break;
    case TVpEventField::EndTime:
        event.SetEndTime(value.toDateTime());
        break;
    case TVpEventField::Description:
        event.SetDescription(value.toString());
        break;
    case TVpEventField::ResourceID:
        event.SetResourceID(value.toInt());
        break;
    case TVpEventField::Note:
        event.SetNote(value.toString());
        break;
    case TVpEventField::Category:
        event.SetCategory(value.isNull() ? -1 : value.toInt());
        break;
    // Whatever has no case above is taken for a user field. Its index must fall in 0 to 5, because
    // the event's array is read with at(), which throws outside that range.
    default:
        event.SetUserValue(UserIndex(field), value);
        break;
    }
}

// A date-time column read as the clock shows it: the planner's own times
// and a user field's moment are kept without asking the time zone.
void AssignMoment(TVpEvent &event, TVpEventField field, const TWallClock &value)
{
    switch (field) {
    case TVpEventField::StartTime:
        event.SetStart(value);
        break;
    case TVpEventField::EndTime:
        event.SetEnd(value);
        break;
    case TVpEventField::UserField0:
    case TVpEventField::UserField1:
    case TVpEventField::UserField2:
    case TVpEventField::UserField3:
    case TVpEventField::UserField4:
    case TVpEventField::UserField5:
        event.SetUserValue(UserIndex(field), value.IsValid() ? QVariant::fromValue(value) : QVariant());
        break;
    default:
        // Other fields get the local date-time and convert it themselves, so a note bound to such
        // a column holds it as text.
        Assign(event, field, value.IsValid() ? QVariant(value.ToLocal()) : QVariant());
        break;
    }
}

// The way back from Assign: a value read by one and returned by the other must mean the same, or
// RowDiffersFrom would report changes nobody made. User fields come back as text whatever type
// they were read as.
QVariant FieldValue(const TVpEvent &event, TVpEventField field)
{
    switch (field) {
    case TVpEventField::RecordID:
        return event.RecordID();
    case TVpEventField::StartTime:
        return event.StartTime();
    case TVpEventField::EndTime:
        return event.EndTime();
    case TVpEventField::Description:
        return event.Description();
    case TVpEventField::ResourceID:
        return event.ResourceID();
    case TVpEventField::Note:
        return event.Note();
    case TVpEventField::Category:
        return event.Category() < 0 ? QVariant() : QVariant(event.Category());
    default:
        return ColumnValue(event.UserField(UserIndex(field)));
    }
}

// A column the window's events take lazily, by its index at that reading.
struct TLaterColumn {
    // Stays -1 when no column feeds the user field; the field's bit in TFromSource is then unset
    // too, so the event does not ask for it.
    int index = -1;
    bool moment = false;
};

// The description, category and user fields of a window's events, made
// from the rows the data set read for it when first asked.
class TReadEventSource : public TVpEventSource
{
public:
    // The rows and the column indexes must come from the same reading, as an index from another
    // one could pick the wrong cell.
    TReadEventSource(TReadRows rows, int description, int category,
                     const std::array<TLaterColumn, TVpEvent::UserFieldCount> &userColumns)
        : m_rows(std::move(rows)), m_description(description), m_category(category), m_userColumns(userColumns)
    {
    }
    QString Description(int row) const override { return m_rows.Value(row, m_description).toString(); }
    int Category(int row) const override
    {
        const QVariant value = m_rows.Value(row, m_category);
        return value.isNull() ? -1 : value.toInt();
    }
    QVariant UserValue(int row, int index) const override
    {
        const TLaterColumn &column = m_userColumns.at(index);
        if (!column.moment)
            return m_rows.Value(row, column.index);
        const TWallClock moment = m_rows.WallClock(row, column.index);
        return moment.IsValid() ? QVariant::fromValue(moment) : QVariant();
    }

private:
    TReadRows m_rows;
    int m_description;
    int m_category;
    std::array<TLaterColumn, TVpEvent::UserFieldCount> m_userColumns;
};

// Says first that the appointment was not stored and how to try again.
QString NotStoredLead()
{
    return GetText(Txt::AppointmentNotStored) + QLatin1Char('\n') + GetText(Txt::HatchedUntilStoredAgain);
}

} // namespace

TVpFlexDataStore::TVpFlexDataStore(QObject *parent) : TVpCustomDataStore(parent)
{
    // The copies are keyed by the event's address. One left behind could be taken for the copy of
    // a new event that happens to get the same address.
    connect(this, &TVpCustomDataStore::EventAboutToBeDestroyed, this,
            [this](TVpEvent *event) { m_shownWhenHeld.remove(event); });
}

// Keeps a copy of the event as it is shown now, for UpdateEvent to compare with the row. An event
// without a record has no row to compare, and one whose last write failed already differs from its
// row, so neither is copied.
void TVpFlexDataStore::Holding(TVpEvent &event)
{
    if (event.RecordID() != -1 && !event.NotStored())
        m_shownWhenHeld.insert(&event, event);
}

// The data set must stand on the event's row. Only columns this store writes are compared, so a
// change elsewhere to a derived or read-only column does not hold up a write.
bool TVpFlexDataStore::RowDiffersFrom(const TVpEvent &shown) const
{
    // Both sides pass through the event's own form, so a value differs only
    // when the planner would show it differently.
    TVpEvent row = shown;
    for (const TVpFieldMapping &mapping : EventMappings) {
        if (Written(mapping))
            Assign(row, mapping.field, m_events->Value(mapping.column));
    }
    for (const TVpFieldMapping &mapping : EventMappings) {
        if (Written(mapping) && FieldValue(row, mapping.field) != FieldValue(shown, mapping.field))
            return true;
    }
    return false;
}

QString TVpFlexDataStore::Column(TVpEventField field) const
{
    for (const TVpFieldMapping &mapping : EventMappings) {
        if (mapping.field == field)
            return mapping.column;
    }
    return {};
}

void TVpFlexDataStore::SetResourcesDataSet(TDataSet *dataSet, const QString &keyColumn)
{
    m_resources = dataSet;
    m_resourceKey = keyColumn;
}

bool TVpFlexDataStore::ResourceExists() const
{
    // The key column is both searched and returned, so a null answer means that no row has this
    // key. Without a resources data set the resource counts as existing.
    return !m_resources || !m_resources->Lookup(m_resourceKey, ResourceID(), m_resourceKey).isNull();
}

bool TVpFlexDataStore::ReadEvents(const QDateTime &first, const QDateTime &last,
                                  QList<TVpEvent *> &events)
{
    if (!m_events)
        return false;
    // What is not held any more is shown as read from now on.
    for (auto it = m_shownWhenHeld.begin(); it != m_shownWhenHeld.end();)
        it = Held(it.key()) ? std::next(it) : m_shownWhenHeld.erase(it);
    // A resource that is gone gives an empty schedule, not a failed read.
    if (!ResourceExists())
        return true;
    TDataSet &dataSet = *m_events;
    // Events are chosen by their start alone, with both ends included: one that starts exactly at
    // last is read too.
    QString condition = QStringLiteral("%1 = ? AND %2 >= ? AND %2 <= ?")
                            .arg(dataSet.Session().Quoted(Column(TVpEventField::ResourceID)),
                                 dataSet.Session().Quoted(Column(TVpEventField::StartTime)));
    QVariantList values{ResourceID(), first, last};
    if (OnSetFilterCriteria)
        OnSetFilterCriteria(dataSet, true, ResourceID(), first, last, condition, values);
    const bool wasActive = dataSet.Active();
    // The filter is set before a closed data set is opened, so that it opens on this window.
    if (!dataSet.SetFilter(condition, values) || (!wasActive && !dataSet.Open()))
        return false;

    struct TColumn {
        int index;
        TVpEventField field;
        bool moment;
    };
    QList<TColumn> columns;
    int idColumn = -1;
    // What a view may never ask of most events of the window is made when
    // first asked: a description or category made from other rows, and the
    // user fields.
    int description = -1;
    int category = -1;
    TVpEvent::TFromSource later;
    std::array<TLaterColumn, TVpEvent::UserFieldCount> userColumns{};
    for (const TVpFieldMapping &mapping : EventMappings) {
        const int index = dataSet.FieldIndex(mapping.column);
        if (index < 0)
            continue;
        const bool derived = dataSet.Field(index).kind != TFieldKind::Data;
        const bool moment = dataSet.Field(index).type == QMetaType::QDateTime;
        // For the other fields this falls outside 0 to 5, which the range check below relies on.
        const int user = UserIndex(mapping.field);
        if (derived && mapping.field == TVpEventField::Description) {
            description = index;
        } else if (derived && mapping.field == TVpEventField::Category) {
            category = index;
        } else if (user >= 0 && user < TVpEvent::UserFieldCount) {
            userColumns[user] = {index, moment};
            // User field 2 sets bit 2, adding 4 to the mask; SetDerivedFrom and UserValue read the
            // bits the same way.
            later.userFields |= 1u << user;
        } else {
            // Filled in at once for each row; a description or category that is a plain data
            // column comes here too.
            columns.append({index, mapping.field, moment});
        }
        if (mapping.field == TVpEventField::RecordID)
            idColumn = index;
    }
    // Without the record id a row could not be matched to its event, so the read fails.
    if (idColumn < 0)
        return false;
    later.description = description >= 0;
    later.category = category >= 0;
    std::shared_ptr<const TVpEventSource> source;
    // One source serves all events of the window and lives as long as one of them refers to it.
    // With nothing left for later it stays null, and SetDerivedFrom then clears the due flags.
    if (later.description || later.category || later.userFields)
        source = std::make_shared<TReadEventSource>(dataSet.Rows(), description, category, userColumns);
    const int rows = dataSet.RecordCount();
    events.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const int id = dataSet.Value(row, idColumn).toInt();
        TVpEvent *event = TakeReusable(id);
        if (!event)
            event = new TVpEvent(id);
        for (const TColumn &column : std::as_const(columns)) {
            if (column.moment)
                AssignMoment(*event, column.field, dataSet.WallClock(row, column.index));
            else
                Assign(*event, column.field, dataSet.Value(row, column.index));
        }
        // A reused event needs this as well: its old row number belongs to an earlier reading, and
        // the values it kept from there must be fetched anew.
        event->SetDerivedFrom(source, row, later);
        // The assignments above mark the event changed where a value differs from what it held.
        // That is loading and not an edit, so the mark is cleared after the last of them.
        event->SetChanged(false);
        event->SetDeleted(false);
        events.append(event);
    }
    return true;
}

// Looks among the rows at hand first, then narrows the filter to this one event and looks again,
// which leaves the data set on that narrow filter. False with readFailed unset means the row was
// not found; with readFailed set nothing is known about the row, and callers must not treat it as
// deleted.
bool TVpFlexDataStore::LocateRow(const TVpEvent &event, bool &readFailed)
{
    readFailed = false;
    TDataSet &dataSet = *m_events;
    const QString idColumn = Column(TVpEventField::RecordID);
    if (dataSet.Active() && dataSet.Locate(idColumn, event.RecordID()))
        return true;
    const QString condition = QStringLiteral("%1 = ? AND %2 = ?")
                                  .arg(dataSet.Session().Quoted(Column(TVpEventField::ResourceID)),
                                       dataSet.Session().Quoted(idColumn));
    const bool wasActive = dataSet.Active();
    if (!dataSet.SetFilter(condition, {event.ResourceID(), event.RecordID()})
        || (!wasActive && !dataSet.Open())) {
        readFailed = true;
        return false;
    }
    return dataSet.Locate(idColumn, event.RecordID());
}

// The one test of what may be written, shared by writing, reading back and comparing, so these
// agree on the columns. The index is checked before Field is asked for it.
bool TVpFlexDataStore::Written(const TVpFieldMapping &mapping) const
{
    const int index = m_events->FieldIndex(mapping.column);
    return !mapping.readOnly && mapping.field != TVpEventField::RecordID && index >= 0
           && m_events->Field(index).kind == TFieldKind::Data && !m_events->Field(index).readOnly;
}

// The counterpart of WriteFields: takes from the current row just the bound columns that were not
// written, such as the record id of a new event or derived values. Call it while the data set
// still stands on the row just posted.
void TVpFlexDataStore::ReadBack(TVpEvent &event)
{
    TDataSet &dataSet = *m_events;
    for (const TVpFieldMapping &mapping : EventMappings) {
        if (Written(mapping) || !dataSet.HasField(mapping.column))
            continue;
        const QVariant value = dataSet.Value(mapping.column);
        // A derived moment the row cannot give (no duration yet) keeps the planner's own.
        const bool moment = mapping.field == TVpEventField::StartTime || mapping.field == TVpEventField::EndTime;
        if (!(moment && value.isNull()))
            Assign(event, mapping.field, value);
    }
}

void TVpFlexDataStore::WriteFields(const TVpEvent &event)
{
    TDataSet &dataSet = *m_events;
    for (const TVpFieldMapping &mapping : EventMappings) {
        if (!Written(mapping))
            continue;
        const QVariant value = FieldValue(event, mapping.field);
        // Only values that differ are set, so a column the user left alone is not written again
        // with the same value.
        if (dataSet.Value(mapping.column) != value)
            dataSet.SetValue(mapping.column, value);
    }
}

bool TVpFlexDataStore::InsertEvent(TVpEvent &event)
{
    if (!m_events)
        return false;
    TDataSet &dataSet = *m_events;
    const TErrorLead lead(dataSet.Session(), NotStoredLead());
    if (!dataSet.Active() && !dataSet.Open())
        return false;
    // An event without a resource of its own goes to the one this store shows.
    if (event.ResourceID() <= 0)
        event.SetResourceID(ResourceID());
    dataSet.Append();
    std::optional<ERowChanged> refused;
    const bool written = dataSet.Session().Guard([&] {
        try {
            WriteFields(event);
            dataSet.Post();
        } catch (const ERowChanged &error) {
            // Copied out of the handler, as the caught error is gone by the time NamedRowGone
            // needs its text.
            refused = error;
            Abort();
        }
    });
    if (!written) {
        dataSet.Cancel();
        if (refused)
            NamedRowGone(event, *refused);
        return false;
    }
    ReadBack(event);
    return true;
}

// Finds the row, compares it with the held copy, then writes. After a refusal it looks at the row
// once more to tell three cases apart: the row is gone, something the change names is gone, or the
// row itself was changed elsewhere. Each has its own message, and on each of these paths the
// result is false.
bool TVpFlexDataStore::UpdateEvent(TVpEvent &event)
{
    if (!m_events)
        return false;
    TDataSet &dataSet = *m_events;
    const TErrorLead lead(dataSet.Session(), NotStoredLead());
    // Taking the copy also removes it. After KeepTyped has refused a write, the next try finds no
    // copy, unless Holding made a new one, and so writes what was typed over the other change.
    const std::optional<TVpEvent> shown = m_shownWhenHeld.contains(&event)
                                              ? std::optional(m_shownWhenHeld.take(&event))
                                              : std::nullopt;
    bool readFailed = false;
    if (!LocateRow(event, readFailed)) {
        // Reported as gone only when the lookup itself worked; after a failed read the row may
        // well still be there.
        if (!readFailed)
            Gone(event);
        return false;
    }
    if (shown && RowDiffersFrom(*shown)) {
        KeepTyped();
        return false;
    }
    // The row's values just before the edit. If they are the same after a refusal, the
    // appointment's own row was not the reason.
    const QVariantList read = WrittenValues();
    std::optional<ERowChanged> refused;
    const bool written = dataSet.Session().Guard([&] {
        try {
            if (!dataSet.Edit())
                Abort();
            WriteFields(event);
            dataSet.Post();
        } catch (const ERowChanged &error) {
            refused = error;
            Abort();
        }
    });
    if (written) {
        ReadBack(event);
        return true;
    }
    // Drops the edit under way before the row is looked up again, so the comparison below is not
    // made with the values just typed.
    dataSet.Cancel();
    // Any failure other than ERowChanged ends here, and the event keeps its values.
    if (!refused)
        return false;
    if (!LocateRow(event, readFailed)) {
        if (!readFailed)
            Gone(event);
        return false;
    }
    if (WrittenValues() == read) {
        // Refused for what the change names, not for the appointment's own row.
        NamedRowGone(event, *refused);
        return false;
    }
    // A held copy means the typed values are worth keeping on the event. Without one the event
    // takes over the stored row below.
    if (shown) {
        KeepTyped();
        return false;
    }
    // The event takes the stored values first, so that RowChangedElsewhere and the message find it
    // already matching its row.
    ShowStoredRow(event);
    RowChangedElsewhere(event, TRowNow::Stored);
    Ui().ShowError(GetText(Txt::AppointmentNotStored) + QLatin1Char('\n') + GetText(Txt::ChangedElsewhereNotStored));
    return false;
}

// True means that the row no longer exists, whether this call removed it or it was gone before. An
// event whose row could not be read is not reported as deleted.
bool TVpFlexDataStore::DeleteEvent(TVpEvent &event)
{
    if (!m_events)
        return false;
    TDataSet &dataSet = *m_events;
    // A row that is gone already needs no deleting.
    bool readFailed = false;
    if (!LocateRow(event, readFailed))
        return !readFailed && dataSet.Active();
    bool changedElsewhere = false;
    const bool deleted = dataSet.Session().Guard([&] {
        try {
            dataSet.Delete();
        } catch (const ERowChanged &) {
            changedElsewhere = true;
            Abort();
        }
    });
    if (deleted || !changedElsewhere)
        return deleted;
    // The refusal may come from a deletion elsewhere; a row that is now missing is what was
    // wanted, so this counts as success.
    if (!LocateRow(event, readFailed))
        return !readFailed;
    // The row was changed and still exists, so it stays, and the event shows its new values for
    // the user to decide again.
    ShowStoredRow(event);
    Ui().ShowError(GetText(Txt::ChangedElsewhereNotDeleted));
    return false;
}

// Lists the values in the order of the mappings, so two lists taken with the same mappings can be
// compared entry by entry.
QVariantList TVpFlexDataStore::WrittenValues() const
{
    QVariantList values;
    for (const TVpFieldMapping &mapping : EventMappings) {
        if (Written(mapping))
            values.append(m_events->Value(mapping.column));
    }
    return values;
}

// Overwrites the event with the row the data set stands on, derived columns included, unlike
// ReadBack, which leaves the written columns alone. Anything typed but not stored is lost.
void TVpFlexDataStore::ShowStoredRow(TVpEvent &event)
{
    TDataSet &dataSet = *m_events;
    for (const TVpFieldMapping &mapping : EventMappings) {
        const int index = dataSet.FieldIndex(mapping.column);
        if (index < 0 || mapping.field == TVpEventField::RecordID)
            continue;
        // Date-times go by the wall clock, as in ReadEvents, so the event gets the same times as
        // from a fresh reading.
        if (dataSet.Field(index).type == QMetaType::QDateTime)
            AssignMoment(event, mapping.field, dataSet.WallClock(dataSet.RecNo(), index));
        else
            Assign(event, mapping.field, dataSet.Value(mapping.column));
    }
    // The event now equals its row, so nothing is left to write.
    event.SetChanged(false);
}

void TVpFlexDataStore::NamedRowGone(TVpEvent &event, const ERowChanged &refusal) const
{
    Ui().ShowError(GetText(Txt::AppointmentNotStored) + QLatin1Char('\n') + refusal.Text() + QLatin1Char('\n')
                   + GetText(Txt::HatchedUntilChosenAgain));
    // What was typed stays on the event, but storing it unchanged would be refused again; the flag
    // records that it needs another choice first.
    event.SetNeedsChange(true);
}

void TVpFlexDataStore::KeepTyped() const
{
    // The planner keeps what was typed, not the other desk's row: the
    // message says so, and how to store it after all.
    Ui().ShowError(GetText(Txt::AppointmentNotStored) + QLatin1Char('\n') + GetText(Txt::ChangedElsewhereWhileOpen)
                   + QLatin1Char('\n') + GetText(Txt::HatchedUntilStoredAgain));
}

void TVpFlexDataStore::Gone(const TVpEvent &event)
{
    // Storing it again could only fail: the message keeps what it held.
    const QLocale locale;
    // Builds a line such as "10:00–10:30  Cut" after the day. simplified() brings a description of
    // several lines onto one; the note follows below only when it holds more than blanks.
    QString held = locale.toString(event.Start().Date(), QStringLiteral("dddd d MMMM yyyy")) + QLatin1Char(' ')
                   + event.Start().Time().toString(QStringLiteral("HH:mm")) + QChar(0x2013)
                   + event.End().Time().toString(QStringLiteral("HH:mm")) + QStringLiteral("  ")
                   + event.Description().simplified();
    if (!event.Note().trimmed().isEmpty())
        held += QLatin1Char('\n') + event.Note().trimmed();
    Ui().ShowError(GetText(Txt::AppointmentNotStored) + QLatin1Char('\n')
                   + GetText(Txt::DeletedElsewhereNotStored).arg(held));
    // Comes last: the message is already built from the event, so it does not depend on what
    // becomes of the event here.
    RowChangedElsewhere(event, TRowNow::Gone);
}
