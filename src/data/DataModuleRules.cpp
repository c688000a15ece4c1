// SPDX-License-Identifier: GPL-3.0-or-later
// The record rules: derived columns, time stamps, card points, specialist
// colours and the guarded deletions.
#include "data/DataModule.h"
#include "data/PersonTypes.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"

#include <QDateTime>

namespace {

const QString PersonTypeField = QStringLiteral("persontype_id");

} // namespace

// Two kinds of handler are set here: the calculations are static members that get all they need
// from the record, the others are lambdas bound to this module. Derive gives null for a calculated
// column while OnCalcFields is unset, and Kept remembers that null until the data changes, so set
// the handlers before rows are shown.
void TDataModule1::ConnectRules()
{
    Clients.OnCalcFields = &ClientsCalcFields;
    Hairdressers.OnCalcFields = &ClientsCalcFields;
    Appointments.OnCalcFields = &AppointmentsCalcFields;
    Persons.OnCalcFields = &PersonsCalcFields;
    Appointments.BeforePost = [this](TDataSet &d) { AppointmentsBeforePost(d); };
    Appointments.AfterPost = [this](TDataSet &d) { AppointmentsAfterPost(d); };
    Appointments.BeforeDelete = [this](TDataSet &d) { AppointmentsBeforeDelete(d); };
    Appointments.AfterDelete = [this](TDataSet &d) { AppointmentsAfterDelete(d); };
    Treatments.AfterInsert = [this](TDataSet &d) { TreatmentsAfterInsert(d); };
    Treatments.AfterPost = [this](TDataSet &d) { TreatmentsAfterPost(d); };
    Treatments.BeforeDelete = [this](TDataSet &d) { TreatmentsBeforeDelete(d); };
    Persons.BeforePost = [this](TDataSet &d) { PersonsBeforePost(d); };
    Persons.AfterPost = [this](TDataSet &d) { PersonsAfterPost(d); };
    Persons.BeforeDelete = [this](TDataSet &d) { PersonsBeforeDelete(d); };
    Persons.AfterDelete = [this](TDataSet &d) { PersonsAfterDelete(d); };
}

// --- Derived columns ---

QVariant TDataModule1::ClientsCalcFields(const TCalcRecord &record, const QString &field)
{
    if (field != QLatin1String("full_name"))
        return {};
    const QString firstName = record.Value(QStringLiteral("firstname")).toString();
    const QString prefix = record.Value(QStringLiteral("prefix")).toString();
    // Empty parts bring no blank of their own: "Anna", "van", "Dijk" gives "Anna van Dijk", and
    // without a prefix "Anna Dijk".
    QString fullName;
    if (!firstName.isEmpty())
        fullName += firstName + QLatin1Char(' ');
    if (!prefix.isEmpty())
        fullName += prefix + QLatin1Char(' ');
    fullName += record.Value(QStringLiteral("lastname")).toString();
    return fullName;
}

QVariant TDataModule1::AppointmentsCalcFields(const TCalcRecord &record, const QString &field)
{
    if (field == QLatin1String("end_time")) {
        // By the clock: the end of a 9:00 hour is 10:00 also on the days the clock changes.
        const TWallClock start = record.WallClock(QStringLiteral("date"));
        // An appointment without a usable start has no end either: the column is null instead of a
        // time counted from nothing.
        if (!start.IsValid())
            return {};
        // The duration is in minutes and AddSecs takes seconds: 90 from 9:30 gives 5400 seconds
        // and so 11:00. A null duration reads as 0, which makes the end equal the start.
        const qint64 minutes = record.Value(QStringLiteral("duration")).toLongLong();
        return QVariant::fromValue(start.AddSecs(minutes * 60));
    }
    // These three are read through the record, so where they are derived columns themselves they
    // are worked out first, on demand.
    if (field == QLatin1String("Description"))
        return JoinDescription(record.Value(QStringLiteral("Client")).toString(),
                               record.Value(QStringLiteral("Treatment")).toString(),
                               record.Value(QStringLiteral("Hairdresser")).toString());
    return {};
}

// The answer depends on the column name alone, so it is the same for every row and the record is
// left unread. A name not in the table gives null.
QVariant TDataModule1::PersonsCalcFields(const TCalcRecord &, const QString &field)
{
    // Indexes into the planner's list of phone kinds: Home, Home Fax, Work,
    // Work Fax, Mobile.
    static const QHash<QString, int> kinds = {
        {QStringLiteral("CONST_TEL_PRIVATE"), 4}, {QStringLiteral("CONST_FAX_PRIVAT"), 5},
        {QStringLiteral("CONST_TEL_WORK"), 15},   {QStringLiteral("CONST_FAX_WORK"), 16},
        {QStringLiteral("CONST_MOBILE"), 7}};
    const auto kind = kinds.constFind(field);
    return kind == kinds.cend() ? QVariant() : QVariant(*kind);
}

// --- Card points and colours ---

bool TDataModule1::AutoBonusOn() const
{
    // AUTO_BONUS is kept in the database with the default "0", so it holds for all desks alike and
    // points stay off until "1" is stored.
    return GetSetting(QStringLiteral("AUTO_BONUS")).toUpper() == QLatin1String("1");
}

// Gives 0 for a client without a card and also when the reading fails, so a caller cannot tell
// these from a card with no points. ClientCardFiltered is left open.
int TDataModule1::ReadCardPoints(int clientId)
{
    try {
        // DoOpen does nothing on a data set that is already open. Without this Close the card of
        // the client asked for before would be read.
        ClientCardFiltered.Close();
        ClientCardFiltered.SetParams({clientId});
        ClientCardFiltered.DoOpen();
        return ClientCardFiltered.RecordCount() == 1 ? ClientCardFiltered.Value(QStringLiteral("points")).toInt() : 0;
    } catch (const EDatabaseError &) {
        return 0;
    }
}

int TDataModule1::GetCardPoints(int clientId)
{
    const int points = ReadCardPoints(clientId);
    ClientCardFiltered.Close();
    return points;
}

// Changes the client's card or appends one when there is none. Database errors are thrown on to
// the caller, so call it inside Guard or RunPart, as the methods here do.
void TDataModule1::WriteCardPoints(int clientId, int points)
{
    ClientCardFiltered.Close();
    ClientCardFiltered.SetParams({clientId});
    ClientCardFiltered.DoOpen();
    if (ClientCardFiltered.RecordCount() == 1) {
        // An unchanged number is not stored again. A null must be told apart, as it also reads as
        // 0: writing 0 over null still has to be posted.
        if (ClientCardFiltered.Value(QStringLiteral("points")).toInt() == points
            && !ClientCardFiltered.IsNull(QStringLiteral("points")))
            return;
        ClientCardFiltered.Edit();
    } else {
        ClientCardFiltered.Append();
        ClientCardFiltered.SetValue(QStringLiteral("person_id"), clientId);
    }
    ClientCardFiltered.SetValue(QStringLiteral("points"), points);
    ClientCardFiltered.DoPost();
    ClientCardFiltered.Close();
}

bool TDataModule1::SetCardPoints(int clientId, int points)
{
    return m_session.Guard([&] { WriteCardPoints(clientId, points); });
}

// Reading and writing share one transaction, and Commit is reached only when the write threw
// nothing. A card with 7 points and n = 3 is stored with 10; a client without a card starts from
// 0.
bool TDataModule1::AddCardPoints(int clientId, int n)
{
    return m_session.Guard([&] {
        TTransaction transaction(m_session);
        WriteCardPoints(clientId, ReadCardPoints(clientId) + n);
        transaction.Commit();
    });
}

bool TDataModule1::SubtractCardPoints(int clientId, int n)
{
    return AddCardPoints(clientId, -n);
}

bool TDataModule1::SetEmployeeCategory(int specialistId, int category)
{
    return m_session.Guard([&] {
        // Locate also makes the found row the current one of EmployeeInfo, which is the row Edit
        // then works on.
        if (EmployeeInfo.Locate(QStringLiteral("employee_id"), specialistId)) {
            const QVariant current = EmployeeInfo.Value(QStringLiteral("category"));
            // The null check keeps a missing category from passing for category 0, which toInt
            // would make of it.
            if (!current.isNull() && current.toInt() == category)
                return;
            EmployeeInfo.Edit();
            EmployeeInfo.SetValue(QStringLiteral("category"), category);
            EmployeeInfo.DoPost();
            emit PlannerReloadRequested();
        } else {
            EmployeeInfo.Append();
            EmployeeInfo.SetValue(QStringLiteral("employee_id"), specialistId);
            EmployeeInfo.SetValue(QStringLiteral("category"), category);
            EmployeeInfo.DoPost();
        }
    });
}

// --- Appointments ---

void TDataModule1::AppointmentsBeforePost(TDataSet &dataSet)
{
    // By name, Value reads the edit buffer and so the new client. By row number it reads the
    // stored row, which still has the old one. The comparisons below rest on that difference.
    const int client = dataSet.Value(QStringLiteral("client_id")).toInt();
    if (dataSet.State() == TDataSetState::Insert) {
        dataSet.SetValue(QStringLiteral("time_stamp"), QDateTime::currentDateTime());
        m_pointFrom = 0;
    } else {
        m_pointFrom = dataSet.Value(dataSet.RecNo(), dataSet.FieldIndex(QStringLiteral("client_id"))).toInt();
    }
    m_pointTo = client;
    // AppointmentsAfterPost skips zeros, so an edit that keeps its client moves no point. Changing
    // client 5 to 8 leaves 5 and 8 here: one point less for 5, one more for 8.
    if (m_pointFrom == m_pointTo)
        m_pointFrom = m_pointTo = 0;
    // The ids this store names anew; one kept as it was stored is left alone.
    QVariantList named;
    // Keep this order of columns: RefuseWhatIsGone matches the ids to its queries and messages by
    // position alone.
    for (const QString &column : {QStringLiteral("client_id"), QStringLiteral("employee_id"), QStringLiteral("treatment_id")}) {
        const QVariant value = dataSet.Value(column);
        const bool kept = dataSet.State() != TDataSetState::Insert
                          && dataSet.Value(dataSet.RecNo(), dataSet.FieldIndex(column)) == value;
        // A kept id is replaced by null instead of being left out, so the ids after it stay in
        // place. The null reads as 0 and is not looked up.
        named.append(kept ? QVariant() : value);
    }
    // The list is captured by value, because it is a local of this method and the step may run
    // after the method has ended.
    dataSet.AddTransactionStep([this, named] { RefuseWhatIsGone(named); });
}

// Inside the write transaction: a client, specialist or treatment deleted at
// another desk since this desk read it is said so before the database
// refuses the appointment with words of its own.
void TDataModule1::RefuseWhatIsGone(const QVariantList &named) const
{
    // Entry i checks named[i], and its message is ChosenClientDeletedElsewhere + i. The three
    // texts must therefore follow one another in the catalogue as client, specialist, treatment.
    static const QStringList present = {
        QStringLiteral("SELECT 1 FROM person WHERE id = ? AND persontype_id = 2"),
        QStringLiteral("SELECT 1 FROM person WHERE id = ? AND persontype_id = 1"),
        QStringLiteral("SELECT 1 FROM treatment WHERE id = ?"),
    };
    for (int i = 0; i < present.size(); ++i) {
        // An id of 0 or null is not looked up. The first one whose row is missing ends the loop
        // with the exception, so one message is given even when several are gone. A person of the
        // wrong type counts as missing.
        if (named.at(i).toInt() != 0 && !m_session.Exec(present.at(i), {named.at(i)}).next())
            throw ERowChanged(GetText(Txt::ChosenClientDeletedElsewhere + i));
    }
}

void TDataModule1::ChangePointsAlongside(int clientId, int n)
{
    // The point is a side matter of the appointment: when the card cannot be
    // written (say its client was deleted at another desk) the appointment
    // change stays, the card stays as it was, and the error is shown once the
    // appointment is stored.
    const std::optional<EDatabaseError> failure =
        m_session.RunPart([&] { WriteCardPoints(clientId, ReadCardPoints(clientId) + n); });
    if (!failure)
        return;
    // WriteCardPoints closes this data set only at its end, so a failure may leave it open with a
    // change half made.
    ClientCardFiltered.Close();
    // The error is copied into the lambda, since failure is a local that is gone by the time the
    // lambda runs.
    m_session.AfterCommit([error = *failure] { throw error; });
}

// A point goes with its appointment: to a new one's client, and from the
// old client to the new one when the client changes.
void TDataModule1::AppointmentsAfterPost(TDataSet &)
{
    // Both clients were worked out by AppointmentsBeforePost, which has to run for this same post.
    // With the setting off neither card is touched.
    if (!AutoBonusOn())
        return;
    if (m_pointFrom > 0)
        ChangePointsAlongside(m_pointFrom, -1);
    if (m_pointTo > 0)
        ChangePointsAlongside(m_pointTo, 1);
}

void TDataModule1::AppointmentsBeforeDelete(TDataSet &dataSet)
{
    // Noted now because the row can no longer be read once it is deleted; AppointmentsAfterDelete
    // needs the client to take the point back.
    m_deletedClient = dataSet.Value(QStringLiteral("client_id")).toInt();
}

void TDataModule1::AppointmentsAfterDelete(TDataSet &)
{
    if (m_deletedClient > 0 && AutoBonusOn())
        ChangePointsAlongside(m_deletedClient, -1);
}

// --- Treatments ---

void TDataModule1::TreatmentsAfterInsert(TDataSet &dataSet)
{
    // Set when the new row is begun, so the user sees it while filling in the rest. Appointments
    // and persons get theirs only when they are posted.
    dataSet.SetValue(QStringLiteral("time_stamp"), QDateTime::currentDateTime());
}

void TDataModule1::TreatmentsAfterPost(TDataSet &)
{
    // Put off until the commit, so the planner does not read again while the change could still be
    // undone.
    m_session.AfterCommit([this] { ReloadPlannerIfItShows({QStringLiteral("treatment")}); });
}

void TDataModule1::TreatmentsBeforeDelete(TDataSet &dataSet)
{
    const int id = dataSet.Value(QStringLiteral("id")).toInt();
    // Without appointments there is nothing to ask or to clear, and the deletion goes on with no
    // added step.
    const int count = CountAppointments(CountAppForTreatment, id);
    if (count <= 0)
        return;
    // What follows relies on Abort not returning: after a "no", the step that clears the
    // appointments must not be added.
    if (!Ui().AskYesNo(GetText(Txt::ConfirmDeleteOperation),
                       GetText(Txt::ThereAre) + QString::number(count) + GetText(Txt::TreatmentHasAppointmentsDelete)))
        Abort();
    // Clearing runs as a step of the deletion's own transaction, so both are stored or neither.
    // The planner is told from within the step, but only once that transaction is committed.
    dataSet.AddTransactionStep([this, id] {
        RunStoredAction(QStringLiteral("ClearTreatment"), QStringLiteral("treatment_id"), id);
        m_session.AfterCommit([this] { emit PlannerReloadRequested(); });
    });
}

// --- Persons ---

void TDataModule1::PersonsBeforePost(TDataSet &dataSet)
{
    // Only a new person gets a time stamp; later edits leave the first one as it is.
    if (dataSet.State() == TDataSetState::Insert)
        dataSet.SetValue(QStringLiteral("time_stamp"), QDateTime::currentDateTime());
}

void TDataModule1::PersonsAfterPost(TDataSet &)
{
    // Clients and Hairdressers are data sets of their own and do not see what was stored through
    // Persons. Closing and opening them puts each on its first row, whereas Refresh would keep the
    // current one.
    m_session.AfterCommit([this] {
        Hairdressers.Close();
        Clients.Close();
        Hairdressers.DoOpen();
        Clients.DoOpen();
        ReloadPlannerIfItShows({QStringLiteral("person")});
    });
}

void TDataModule1::PersonsBeforeDelete(TDataSet &dataSet)
{
    const int type = dataSet.Value(PersonTypeField).toInt();
    const int id = dataSet.Value(QStringLiteral("id")).toInt();
    // A person of any other type keeps the count 0 and is deleted without a question.
    int question = 0;
    int count = 0;
    if (type == SpecialistType) {
        count = CountAppointments(CountAppForHairdresser, id);
        question = Txt::SpecialistHasAppointmentsDelete;
    } else if (type == ClientType) {
        count = CountAppointments(CountAppForClient, id);
        question = Txt::ClientHasAppointmentsDelete;
    }
    if (count <= 0)
        return;
    if (!Ui().AskYesNo(GetText(Txt::ConfirmDeleteOperation),
                       GetText(Txt::ThereAre) + QString::number(count) + GetText(question)))
        Abort();
    // Only a specialist needs a step here: the appointments stay and lose their specialist. A
    // client's appointments go with the client, which the database sees to itself.
    if (type == SpecialistType) {
        dataSet.AddTransactionStep([this, id] {
            RunStoredAction(QStringLiteral("ClearEmp"), QStringLiteral("emp_id"), id);
        });
    }
}

void TDataModule1::PersonsAfterDelete(TDataSet &)
{
    // The database removed a client's appointments and card, a specialist's
    // colour, and cleared the specialist of their appointments.
    m_session.AfterCommit([this] {
        for (TDataSet *dataSet : {&EmployeeInfo, &ClientCards, &Hairdressers, &Clients}) {
            // DoOpen leaves an open data set alone, so each has to be closed first to be read
            // anew.
            dataSet->Close();
            dataSet->DoOpen();
        }
        // Sent last, so that whoever draws the planner again finds all four data sets already
        // read.
        emit PlannerReloadRequested();
    });
}
