// SPDX-License-Identifier: GPL-3.0-or-later
// The appointment dialog's working record: filled from the planner event,
// each field change shown in the planner at once, copied back on OK and
// undone on Cancel.
#include "dialogs/formAppointment.h"

#include "base/Catalogue.h"
#include "base/DisplayFormat.h"
#include "base/TextIds.h"
#include "base/TypedNumber.h"
#include "base/UiServices.h"
#include "data/DataModule.h"
#include "data/DataSet.h"
#include "dialogs/AppointmentEdit.h"
#include "planner/VpDataStore.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTimeEdit>

namespace {

// Longer than a day is a typo, not an appointment.
constexpr int MaxDurationMinutes = 24 * 60;

const QString PostRefused =
    QStringLiteral("Internal error: New appointment is attempted to be posted in pseudo dataset!!!");

// The null test matters because an empty integer field can convert to 0 with ok set to true. It
// must come out as none, not as id 0.
std::optional<int> WholeNumber(const QVariant &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && !value.isNull() ? std::optional(number) : std::nullopt;
}

// As with WholeNumber, an empty price stays none, while a price of 0 is a value.
std::optional<double> Decimal(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && !value.isNull() ? std::optional(number) : std::nullopt;
}

// An empty value is skipped, not written as null, so the record keeps what it has in that field.
template <typename T>
void SetWhenKnown(TDataSet &record, const QString &field, const std::optional<T> &value)
{
    if (value)
        record.SetValue(field, *value);
}

// Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 reads as 0.3, and
// 45.0 reads as 45.
QString PlainText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// Describes a field that is looked up, not stored: the record's keyField is matched with sourceKey
// in the source, and the source's result column is the value. The source is kept by address, so it
// must outlive the record.
TField LookupOf(const QString &name, const TDataSet &source, const QString &keyField,
                const QString &sourceKey, const QString &result)
{
    TField field;
    field.name = name;
    field.kind = TFieldKind::Lookup;
    field.lookup = TLookup{&source, keyField, sourceKey, result};
    return field;
}

// Each item shows the text and carries the record's id as its data, which ShowId and the handlers
// of the boxes rely on.
void FillCombo(QComboBox *combo, TDataSet &dataSet, const QString &textField)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    const int id = dataSet.FieldIndex(QStringLiteral("id"));
    const int text = dataSet.FieldIndex(textField);
    for (int row = 0; row < dataSet.RecordCount(); ++row)
        combo->addItem(dataSet.Value(row, text).toString(), dataSet.Value(row, id));
    // A combo box selects the first item added to it when it was empty; without this line the
    // first client would look chosen.
    combo->setCurrentIndex(-1);
}

// A null id, or one that is not in the list, selects nothing. Signals are held back, since this
// shows a field and is not a choice by the user.
void ShowId(QComboBox *combo, const QVariant &id)
{
    const int wanted = id.isNull() ? -1 : combo->findData(id.toInt());
    if (combo->currentIndex() == wanted)
        return;
    const QSignalBlocker blocker(combo);
    // A name that matches nobody stays as typed, so the user can mend it.
    const QString typed = combo->currentText();
    combo->setCurrentIndex(wanted);
    // Selecting nothing wipes the edit text, so text that is no item's name is put back. A text
    // that is an item's full name belongs to the earlier choice and stays wiped.
    if (wanted < 0 && combo->isEditable() && combo->findText(typed, Qt::MatchFixedString) < 0)
        combo->setEditText(typed);
}

} // namespace

// Builds an empty record over the appointment table, with lookup fields that follow its key
// fields. Once client_id is set, reading Client gives the new name, which is how UpdateDescription
// gets its texts.
void TDialogAppointment::CreateWorkingRecord()
{
    TDataModule1 *data = DataModule1();
    m_record = std::make_unique<TDataSet>(data->Session(), QStringLiteral("NewAppointment"));
    m_record->SetTableSource(QStringLiteral("appointment"));
    m_record->SetUpdateTable(QStringLiteral("appointment"), QStringLiteral("id"), true);
    TField date;
    date.name = QStringLiteral("date");
    date.type = QMetaType::QDateTime;
    m_record->AddField(date);
    const QString id = QStringLiteral("id");
    const QString fullName = QStringLiteral("full_name");
    m_record->AddField(LookupOf(QStringLiteral("Client"), data->Clients, QStringLiteral("client_id"), id, fullName));
    m_record->AddField(LookupOf(QStringLiteral("Hairdresser"), data->Hairdressers, QStringLiteral("employee_id"), id, fullName));
    m_record->AddField(LookupOf(QStringLiteral("Treatment"), data->Treatments, QStringLiteral("treatment_id"), id,
                                QStringLiteral("description_short")));
    // Here the key on both sides is employee_id: EmployeeInfo is searched by the employee it
    // describes, not by an id of its own.
    m_record->AddField(LookupOf(QStringLiteral("Category"), data->EmployeeInfo, QStringLiteral("employee_id"),
                                QStringLiteral("employee_id"), QStringLiteral("category")));
    // Throwing before the post stops it, whoever asks for it. Without this the record, which has
    // an update table like other data sets, could be written beside the appointment.
    m_record->BeforePost = [](TDataSet &) { throw EDatabaseError(PostRefused); };
}

void TDialogAppointment::FillLookupLists()
{
    TDataModule1 *data = DataModule1();
    FillCombo(ApntName, data->Clients, QStringLiteral("full_name"));
    FillCombo(ApntHairdresser, data->Hairdressers, QStringLiteral("full_name"));
    FillCombo(ApntTreatment, data->Treatments, QStringLiteral("description_short"));
}

// Fills the record from the planner event, not from the stored row, because the event is what the
// user sees and edits. Needs a live appointment and filled lookup lists.
bool TDialogAppointment::LoadWorkingRecord()
{
    TVpEvent &event = *Appointment();
    const bool isNew = m_edit->IsNew();
    // Told to the user already when it fails (a lock, a broken file).
    if (!m_record->SetFilter(QStringLiteral("id = ?"), {isNew ? 0 : event.RecordID()}) || !m_record->Open())
        return false;
    TAppointmentValues values = TAppointmentValues::FromEvent(event);
    // A new booking starts at 30 minutes, in its values and in its end time alike: a start at
    // 10:00 gives an end at 10:30.
    if (isNew) {
        values.duration = 30;
        values.ToEvent(event);
        event.SetEndTime(event.StartTime().addSecs(30 * 60));
    }
    // A row deleted meanwhile by another workstation still gets a record to work on.
    if (isNew || !m_record->Edit())
        m_record->Insert();

    // While this is set, SetField stores a value without running handlers, so half-filled fields
    // cannot reach the planner event.
    m_loading = true;
    SetWhenKnown(*m_record, QStringLiteral("client_id"), values.client);
    SetWhenKnown(*m_record, QStringLiteral("treatment_id"), values.treatment);
    SetWhenKnown(*m_record, QStringLiteral("duration"), values.duration);
    SetWhenKnown(*m_record, QStringLiteral("price"), values.price);
    SetWhenKnown(*m_record, QStringLiteral("employee_id"), values.specialist);
    m_record->SetValue(QStringLiteral("note"), event.Note());
    {
        // Without the blockers, setting the date would already send the new date joined with the
        // old time to the record.
        const QSignalBlocker dateBlocker(ApntDate);
        const QSignalBlocker timeBlocker(ApntTime);
        ApntDate->setDate(event.StartTime().date());
        ApntTime->setTime(event.StartTime().time());
    }
    // Built from the two controls just as ApntDateChange builds it, so both agree until the user
    // changes something.
    m_record->SetValue(QStringLiteral("date"), QDateTime(ApntDate->date(), ApntTime->time()));
    ShowFieldsInControls();
    m_loading = false;
    return true;
}

QVariant TDialogAppointment::Field(const QString &name) const
{
    return m_record ? m_record->Value(name) : QVariant();
}

// The path of every change by the user: store the value, let the field's handler pass it to the
// planner event, then refresh the controls and the planner. Without an active record the call is
// ignored.
void TDialogAppointment::SetField(const QString &name, const QVariant &value)
{
    if (!m_record || !m_record->Active())
        return;
    const QVariant old = m_record->Value(name);
    // Two nulls or two equal values count as no change, so showing or taking the same value again
    // triggers nothing. Null and 0 do differ: emptying a price of 0 is a change.
    if (old.isNull() == value.isNull() && (value.isNull() || old == value))
        return;
    m_record->SetValue(name, value);
    if (m_loading)
        return;
    // The handler runs before the controls are refreshed because it may set further fields, as a
    // treatment does with price and duration.
    FieldChanged(name);
    ShowFieldsInControls();
    RefreshPlanner();
}

// The price has no handler; it reaches the event in CopyToAppointment. The handlers use
// Appointment() without a test of their own and rely on the one here.
void TDialogAppointment::FieldChanged(const QString &name)
{
    if (!Appointment())
        return;
    if (name == QLatin1String("date"))
        NewAppointmentdateChange();
    else if (name == QLatin1String("client_id"))
        NewAppointmentclient_idChange();
    else if (name == QLatin1String("employee_id"))
        NewAppointmentemployee_idChange();
    else if (name == QLatin1String("treatment_id"))
        NewAppointmenttreatment_idChange();
    else if (name == QLatin1String("duration"))
        NewAppointmentdurationChange();
    else if (name == QLatin1String("note"))
        NewAppointmentnoteChange();
}

// Moving the start keeps the duration and takes the end along: 45 minutes from 14:00 end at 14:45.
// An empty duration counts as 0, so the end then equals the start.
void TDialogAppointment::NewAppointmentdateChange()
{
    const QDateTime start = Field(QStringLiteral("date")).toDateTime();
    Appointment()->SetStartTime(start);
    Appointment()->SetEndTime(start.addSecs(60 * Field(QStringLiteral("duration")).toLongLong()));
    TVpDayView *view = m_host.DayView;
    const QDate day = start.date();
    TVpCustomDataStore *store = m_edit->DataStore();
    // The view follows when the new day is not among those shown: with 5 days from 3 May, 7 May
    // stays put and 8 May moves it. If the day is already the planner's current date, as when the
    // planner itself moved, the view is left alone.
    const QDate current = store ? store->Date() : day;
    if (view && day != current
        && (day < view->Date() || day > view->Date().addDays(view->NumDays() - 1)))
        view->SetDate(day);
    // The changed start may give the event another place in the store's order.
    if (store)
        store->SortEvents();
}

void TDialogAppointment::NewAppointmentclient_idChange()
{
    UpdateDescription();
}

void TDialogAppointment::NewAppointmentemployee_idChange()
{
    UpdateDescription();
    // The category belongs to the specialist and is looked up through employee_id; a specialist
    // without one gives 0.
    Appointment()->SetCategory(Field(QStringLiteral("Category")).toInt());
}

// Choosing a treatment takes over its price and duration, replacing what was entered before. The
// user can still change both afterwards.
void TDialogAppointment::NewAppointmenttreatment_idChange()
{
    UpdateDescription();
    TDataSet &treatments = DataModule1()->Treatments;
    const QVariant id = Field(QStringLiteral("treatment_id"));
    const QVariant duration = treatments.Lookup(QStringLiteral("id"), id, QStringLiteral("duration"));
    const QVariant price = treatments.Lookup(QStringLiteral("id"), id, QStringLiteral("price"));
    // Set directly, because the price has no handler and the SetField call that led here refreshes
    // the controls afterwards.
    m_record->SetValue(QStringLiteral("price"), price);
    // Through SetField, so the duration's own handler moves the end.
    SetField(QStringLiteral("duration"), duration);
}

void TDialogAppointment::NewAppointmentdurationChange()
{
    // The start stays and the end moves; an empty duration counts as 0 minutes.
    const QDateTime start = Appointment()->StartTime();
    Appointment()->SetEndTime(start.addSecs(60 * Field(QStringLiteral("duration")).toLongLong()));
}

void TDialogAppointment::NewAppointmentnoteChange()
{
    Appointment()->SetNote(Field(QStringLiteral("note")).toString());
}

// Reads the names through the lookup fields, so it must run after the matching id has been set. A
// missing client, treatment or specialist gives an empty part.
void TDialogAppointment::UpdateDescription()
{
    Appointment()->SetDescription(JoinDescription(Field(QStringLiteral("Client")).toString(),
                                                  Field(QStringLiteral("Treatment")).toString(),
                                                  Field(QStringLiteral("Hairdresser")).toString()));
}

void TDialogAppointment::ApntDateChange()
{
    SetField(QStringLiteral("date"), QDateTime(ApntDate->date(), ApntTime->time()));
}

// Moving the planner to another day takes the appointment along at its own time: from 3 May 10:30,
// a change to 6 May gives 6 May 10:30.
void TDialogAppointment::PlannerDateChanged(const QDate &date)
{
    {
        // Blocked so that the control does not report the date through ApntDateChange; the
        // SetField call below handles the change once.
        const QSignalBlocker blocker(ApntDate);
        ApntDate->setDate(date);
    }
    SetField(QStringLiteral("date"), QDateTime(date, ApntTime->time()));
}

void TDialogAppointment::ShowFieldsInControls()
{
    ShowId(ApntName, Field(QStringLiteral("client_id")));
    ShowId(ApntTreatment, Field(QStringLiteral("treatment_id")));
    ShowId(ApntHairdresser, Field(QStringLiteral("employee_id")));
    const QVariant price = Field(QStringLiteral("price"));
    // The box gets a rounded text while the field keeps the full number. TakeTypedValues builds
    // the same text to see whether the user changed it, so both must use one format.
    AptnPrice->setText(price.isNull() ? QString() : FormatDisplay(price.toDouble(), QStringLiteral("#,###.00")));
    ApntDuration->setText(PlainText(Field(QStringLiteral("duration"))));
    const QString note = Field(QStringLiteral("note")).toString();
    // Setting the text again would send the cursor to the start and drop the undo history. As each
    // typed character comes back here through SetField, that would make the note impossible to
    // type.
    if (ApntNote->toPlainText() != note) {
        const QSignalBlocker blocker(ApntNote);
        ApntNote->setPlainText(note);
    }
}

QVariant TDialogAppointment::TypedClient() const
{
    const QString typed = ApntName->currentText().trimmed();
    if (typed.isEmpty())
        return {};
    // Case is ignored in both searches. The whole name goes first, so "ann" finds Ann even when
    // Anna stands before her in the list.
    int found = ApntName->findText(typed, Qt::MatchFixedString);
    if (found < 0)
        found = ApntName->findText(typed, Qt::MatchStartsWith);
    return found < 0 ? QVariant() : ApntName->itemData(found);
}

void TDialogAppointment::ReportEntry(QWidget *field, int textId)
{
    // Focus is moved before the message, so the user is back in the faulty box once it is
    // dismissed.
    field->setFocus();
    Ui().Beep();
    Ui().MessageBox(GetText(Txt::Error), GetText(textId), TUiServices::Icon::Error, TUiServices::Buttons::Ok);
}

// Handles client, price and duration in that order, and with report stops at the first entry that
// cannot be read, so one message is shown at a time. With nothing open to fill, it reports
// success.
bool TDialogAppointment::TakeTypedValues(bool report)
{
    if (m_closed || !m_record || !m_record->Active())
        return true;
    // A name that matches nobody empties client_id, while ShowId keeps the text in the box.
    // CheckEntries then refuses the appointment on OK.
    SetField(QStringLiteral("client_id"), TypedClient());

    const QString priceText = AptnPrice->text().trimmed();
    const QVariant oldPrice = Field(QStringLiteral("price"));
    // A price of 12.346 is shown as 12.35. Without this comparison, just passing through the box
    // would store 12.35.
    const QString shownPrice =
        oldPrice.isNull() ? QString() : FormatDisplay(oldPrice.toDouble(), QStringLiteral("#,###.00"));
    // The box shows the price rounded: untouched, it keeps every digit.
    if (priceText != shownPrice) {
        const std::optional<double> price = ReadTypedDecimal(priceText);
        if (priceText.isEmpty())
            SetField(QStringLiteral("price"), QVariant());
        else if (price) {
            SetField(QStringLiteral("price"), *price);
            // SetField leaves the box alone when the number is the same, as when "12.5" is typed
            // over a price of 12.50; this gives the text its usual form again.
            AptnPrice->setText(FormatDisplay(*price, QStringLiteral("#,###.00")));
        }
        else if (report) {
            ReportEntry(AptnPrice, Txt::PriceNotNumberType);
            return false;
        }
    }

    const QString duration = ApntDuration->text().trimmed();
    bool ok = false;
    // The whole text must be a number: "30 min" or "1.5" is refused instead of being cut down to
    // its first digits.
    const int minutes = duration.toInt(&ok);
    if (duration.isEmpty())
        SetField(QStringLiteral("duration"), QVariant());
    else if (ok)
        SetField(QStringLiteral("duration"), minutes);
    else if (report) {
        ReportEntry(ApntDuration, Txt::DurationNotWholeMinutes);
        return false;
    }
    return true;
}

// Works on the fields, so TakeTypedValues must run first. A client and a duration from 1 to 1440
// minutes are required; 0 and 1441 are refused. Specialist and treatment may be missing.
bool TDialogAppointment::CheckEntries()
{
    if (Field(QStringLiteral("client_id")).isNull()) {
        ReportEntry(ApntName, Txt::SelectClientAppointment);
        return false;
    }
    const QVariant duration = Field(QStringLiteral("duration"));
    if (duration.isNull() || duration.toInt() <= 0 || duration.toInt() > MaxDurationMinutes) {
        ReportEntry(ApntDuration, Txt::EnterCorrectDurationAppointment);
        return false;
    }
    return true;
}

// The field handlers have kept times, note, text and colour of the event up to date, but client,
// specialist, treatment, duration and price go into its user fields here. The rest is written
// again as well, since the event may have been reloaded since.
void TDialogAppointment::CopyToAppointment()
{
    TVpEvent &event = *Appointment();
    TAppointmentValues values = TAppointmentValues::FromEvent(event);
    values.client = WholeNumber(Field(QStringLiteral("client_id")));
    values.specialist = WholeNumber(Field(QStringLiteral("employee_id")));
    values.treatment = WholeNumber(Field(QStringLiteral("treatment_id")));
    values.duration = WholeNumber(Field(QStringLiteral("duration")));
    values.price = Decimal(Field(QStringLiteral("price")));
    values.ToEvent(event);
    event.SetStartTime(Field(QStringLiteral("date")).toDateTime());
    event.SetNote(Field(QStringLiteral("note")).toString());
    // Computed from the event's start, so it must follow SetStartTime.
    event.SetEndTime(event.StartTime().addSecs(60 * Field(QStringLiteral("duration")).toLongLong()));
    // A reload meanwhile may have given the event its stored text and colour back.
    UpdateDescription();
    event.SetCategory(Field(QStringLiteral("Category")).toInt());
}

// A new booking has no opening values and is left as it is; so is an appointment that is gone.
void TDialogAppointment::RestoreOpeningValues()
{
    if (!Appointment() || m_edit->IsNew())
        return;
    m_edit->Restore();
    // Last: moving the planner may reload it and so destroy the event.
    TVpDayView *view = m_host.DayView;
    if (view && m_firstDay.isValid()) {
        const QDateTime first = view->Date().startOfDay();
        const QDateTime last = view->Date().addDays(view->NumDays() - 1).startOfDay();
        const QDateTime opening = m_edit->OpeningStart();
        if (opening < first || opening > last) {
            // The number of days is given back along with the first day, as the user may have
            // changed both while the dialog was open.
            view->SetDate(m_firstDay);
            view->SetNumDays(m_numDays);
        }
    }
}

// The host may come without a day view, so callers need no test of their own.
void TDialogAppointment::RefreshPlanner()
{
    if (m_host.DayView)
        m_host.DayView->Refresh();
}
