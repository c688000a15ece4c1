// SPDX-License-Identifier: GPL-3.0-or-later
// What each data set reads and writes, and how its columns are shown.
#include "data/DataModule.h"

namespace {

// Sets up the data sets before any of them is opened: where rows are read from, which table and
// key changes go back to, and how each column is typed and shown. Small helpers build the field
// descriptions, DefineDataSets uses them for the tables, and DefineQueries adds the queries that
// take one parameter. Several data sets depend on each other, since lookup fields point at sibling
// data sets of the same module and some of them fetch a column that is itself calculated there.
// The module's constructor runs both methods once, ahead of connecting the record rules.
const QString PersonTable = QStringLiteral("person");

TField Column(const QString &name, const QString &label = {}, QMetaType::Type type = QMetaType::UnknownType)
{
    // C++20 accepts these designators only in the order in which TField declares its members, so a
    // new one has to go into its proper place. Members left out keep their defaults; an unknown
    // type means that none is stated here.
    return TField{.name = name, .type = type, .displayLabel = label};
}

// The column stays a declared part of the row, so keys that lookups and rules need can be present
// without being shown.
TField Hidden(const QString &name, QMetaType::Type type = QMetaType::UnknownType)
{
    return TField{.name = name, .type = type, .visible = false};
}

TField Formatted(const QString &name, const QString &label, const QString &format, QMetaType::Type type,
                 int width = 0)
{
    return TField{.name = name, .type = type, .displayLabel = label, .displayFormat = format, .displayWidth = width};
}

// For a value with no stored column behind it, hence read-only. The module's CalcFields functions
// supply such values by field name, so renaming a field here means changing the matching rule as
// well.
TField Calculated(const QString &name, QMetaType::Type type, int size = 0, int width = 0)
{
    return TField{.name = name,
                  .kind = TFieldKind::Calculated,
                  .type = type,
                  .displayWidth = width,
                  .readOnly = true,
                  .size = size};
}

// keyField is a column of the row being shown, sourceKeyField the column it is matched with in
// source, and resultField the one taken from the match. For an appointment with client_id 7, the
// Client field finds the row of Clients whose id is 7 and gives its full_name. Only the address of
// source is kept, so source must live as long as the field; here the sources are members of the
// same module.
TField LookupField(const QString &name, const TDataSet &source, const QString &keyField,
                   const QString &sourceKeyField, const QString &resultField)
{
    return TField{.name = name,
                  .kind = TFieldKind::Lookup,
                  .readOnly = true,
                  .lookup = {&source, keyField, sourceKeyField, resultField}};
}

// The stored person columns every person data set reads with their types.
void AddPersonTypes(TDataSet &dataSet)
{
    // Not shown but needed: id is the key under which changes are stored, and persontype_id is
    // filled in when a row is inserted.
    dataSet.AddField(Hidden(QStringLiteral("id"), QMetaType::Int));
    dataSet.AddField(Hidden(QStringLiteral("persontype_id"), QMetaType::Int));
    dataSet.AddField(Hidden(QStringLiteral("time_stamp"), QMetaType::QDateTime));
    dataSet.AddField(Hidden(QStringLiteral("ResourceID"), QMetaType::Int));
}

} // namespace

void TDataModule1::DefineDataSets()
{
    const QString id = QStringLiteral("id");
    const QString fullName = QStringLiteral("full_name");

    EmployeeInfo.SetTableSource(QStringLiteral("EmployeeInfo"));
    // The last argument is false where the key is given from outside, as here with the employee's
    // id, and true for the tables keyed by an id of their own.
    EmployeeInfo.SetUpdateTable(QStringLiteral("EmployeeInfo"), QStringLiteral("employee_id"), false);
    EmployeeInfo.AddField(Column(QStringLiteral("employee_id"), {}, QMetaType::Int));
    EmployeeInfo.AddField(Column(QStringLiteral("category"), {}, QMetaType::Int));

    ClientCards.SetTableSource(QStringLiteral("clientcard"));
    ClientCards.SetUpdateTable(QStringLiteral("clientcard"), QStringLiteral("person_id"), false);
    ClientCards.AddField(Column(QStringLiteral("person_id"), {}, QMetaType::Int));
    ClientCards.AddField(Column(QStringLiteral("points"), {}, QMetaType::Int));

    // Clients: shown initials, first and last name, title, birthday, address, full name.
    Clients.SetTableSource(QStringLiteral("Clients"), {QStringLiteral("lastname")});
    // Rows are read from Clients but changes go to the person table, which Hairdressers and
    // Persons write to as well.
    Clients.SetUpdateTable(PersonTable, id, true);
    Clients.SetHideUndeclared(true);
    Clients.AddField(Column(QStringLiteral("initials"), QStringLiteral("Initials")));
    Clients.AddField(Column(QStringLiteral("firstname"), QStringLiteral("First Name")));
    Clients.AddField(Column(QStringLiteral("lastname"), QStringLiteral("Last Name")));
    Clients.AddField(Column(QStringLiteral("title")));
    Clients.AddField(Column(QStringLiteral("birthday"), QStringLiteral("Date of birth"), QMetaType::QDateTime));
    Clients.AddField(Column(QStringLiteral("address"), QStringLiteral("Address")));
    // Appointments and ClientHistory name this field as the result of their lookups, so it has to
    // stay declared although no column stores it.
    Clients.AddField(Calculated(fullName, QMetaType::QString, 42));
    AddPersonTypes(Clients);
    // Clients and specialists share one table, and this number tells them apart: 2 for a client, 1
    // for a specialist. The insert hook sets it, so the screens need not.
    Clients.AfterInsert = [](TDataSet &d) { d.SetValue(QStringLiteral("persontype_id"), 2); };

    Hairdressers.SetTableSource(QStringLiteral("Hairdressers"), {QStringLiteral("lastname")});
    Hairdressers.SetUpdateTable(PersonTable, id, true);
    Hairdressers.SetHideUndeclared(true);
    Hairdressers.AddField(Calculated(fullName, QMetaType::QString, 42, 50));
    Hairdressers.AddField(TField{.name = QStringLiteral("initials"), .displayLabel = QStringLiteral("Initials"), .displayWidth = 12});
    Hairdressers.AddField(TField{.name = QStringLiteral("firstname"), .displayLabel = QStringLiteral("First Name"), .displayWidth = 24});
    Hairdressers.AddField(TField{.name = QStringLiteral("lastname"), .displayLabel = QStringLiteral("Last Name"), .displayWidth = 24});
    Hairdressers.AddField(Column(QStringLiteral("title")));
    Hairdressers.AddField(Hidden(QStringLiteral("birthday"), QMetaType::QDateTime));
    AddPersonTypes(Hairdressers);
    // Must agree with the number Persons gives a new row while its source is Hairdressers.
    Hairdressers.AfterInsert = [](TDataSet &d) { d.SetValue(QStringLiteral("persontype_id"), 1); };

    Tasks.SetTableSource(QStringLiteral("Tasks"));
    Tasks.SetUpdateTable(QStringLiteral("Tasks"), QStringLiteral("RecordID"), true);
    for (const char *column : {"RecordID", "ResourceID", "Category", "Priority"})
        Tasks.AddField(Column(QString::fromLatin1(column), {}, QMetaType::Int));
    // SQLite has no boolean or date-time storage type of its own, so the type stated here, and for
    // the dates below, says what the stored value means.
    Tasks.AddField(Column(QStringLiteral("Complete"), {}, QMetaType::Bool));
    for (const char *column : {"CreatedOn", "CompletedOn", "DueDate"})
        Tasks.AddField(Column(QString::fromLatin1(column), {}, QMetaType::QDateTime));

    Treatments.SetTableSource(QStringLiteral("treatment"));
    Treatments.SetUpdateTable(QStringLiteral("treatment"), id, true);
    Treatments.AddField(Hidden(id, QMetaType::Int));
    Treatments.AddField(TField{.name = QStringLiteral("description_short"), .displayLabel = QStringLiteral("Treatment"), .displayWidth = 42});
    Treatments.AddField(TField{.name = QStringLiteral("description_long"), .displayLabel = QStringLiteral("Description"), .visible = false});
    Treatments.AddField(Formatted(QStringLiteral("price"), QStringLiteral("Price"), QStringLiteral("#,##0.00"), QMetaType::Double, 12));
    // The unit belongs to the format only: a duration is stored as a plain number of minutes, such
    // as 45.
    Treatments.AddField(Formatted(QStringLiteral("duration"), QStringLiteral("Duration"), QStringLiteral("##0 min."), QMetaType::Int, 12));
    Treatments.AddField(TField{.name = QStringLiteral("time_stamp"), .type = QMetaType::QDateTime, .displayLabel = QStringLiteral("Created on"), .displayWidth = 24});

    Resources.SetTableSource(QStringLiteral("Resources"));
    Resources.SetUpdateTable(QStringLiteral("Resources"), QStringLiteral("ResourceID"), true);
    Resources.AddField(Column(QStringLiteral("ResourceID"), {}, QMetaType::Int));
    Resources.AddField(Column(QStringLiteral("ImageIndex"), {}, QMetaType::Int));
    Resources.AddField(Column(QStringLiteral("Active"), {}, QMetaType::Bool));

    // Persons: the planner's contacts, one row source at a time.
    Persons.SetTableSource(QStringLiteral("Clients"));
    Persons.SetUpdateTable(PersonTable, id, true);
    AddPersonTypes(Persons);
    Persons.AddField(Column(QStringLiteral("birthday"), {}, QMetaType::QDateTime));
    // Whole numbers without a stored column, supplied by the calculation rule for persons.
    for (const char *kind : {"CONST_TEL_PRIVATE", "CONST_FAX_PRIVAT", "CONST_TEL_WORK", "CONST_FAX_WORK", "CONST_MOBILE"})
        Persons.AddField(Calculated(QString::fromLatin1(kind), QMetaType::Int));
    // The person's own id serves as the employee's id here, whereas Appointments goes through its
    // employee_id column.
    Persons.AddField(LookupField(QStringLiteral("EmployeeCategory"), EmployeeInfo, id, QStringLiteral("employee_id"), QStringLiteral("category")));
    Persons.AfterInsert = [](TDataSet &d) {
        // The source is asked for at the moment of the insert, because it may have changed since
        // this hook was set: after SwitchPersons to Hairdressers a new row gets 1, after switching
        // back it gets 2. Fixing the number here would file new people under the wrong kind.
        d.SetValue(QStringLiteral("persontype_id"), d.RowSource() == QLatin1String("Hairdressers") ? 1 : 2);
        d.SetValue(QStringLiteral("ResourceID"), 1);
    };

    Appointments.SetTableSource(QStringLiteral("appointment"));
    Appointments.SetUpdateTable(QStringLiteral("appointment"), id, true);
    Appointments.AddField(Column(id, {}, QMetaType::Int));
    Appointments.AddField(Column(QStringLiteral("date"), {}, QMetaType::QDateTime));
    for (const char *column : {"client_id", "employee_id", "treatment_id", "ResourceId"})
        Appointments.AddField(Column(QString::fromLatin1(column), {}, QMetaType::Int));
    Appointments.AddField(Formatted(QStringLiteral("duration"), {}, QStringLiteral("# min."), QMetaType::Int));
    Appointments.AddField(Formatted(QStringLiteral("price"), QStringLiteral("Price"), QStringLiteral("#,###.00 €"), QMetaType::Double));
    Appointments.AddField(Column(QStringLiteral("note")));
    Appointments.AddField(Column(QStringLiteral("time_stamp"), {}, QMetaType::QDateTime));
    // The name comes from the rows Clients holds, not from a join, so Clients has to be read
    // before it can be shown. A full refresh keeps to that: EmployeeInfo, Hairdressers, Clients
    // and Treatments all come ahead of Appointments.
    Appointments.AddField(LookupField(QStringLiteral("Client"), Clients, QStringLiteral("client_id"), id, fullName));
    Appointments.AddField(LookupField(QStringLiteral("Hairdresser"), Hairdressers, QStringLiteral("employee_id"), id, fullName));
    Appointments.AddField(LookupField(QStringLiteral("EmployeeCategory"), EmployeeInfo, QStringLiteral("employee_id"), QStringLiteral("employee_id"), QStringLiteral("category")));
    Appointments.AddField(LookupField(QStringLiteral("Treatment"), Treatments, QStringLiteral("treatment_id"), id, QStringLiteral("description_short")));
    // This field and Description are derived from the row by the calculation rule for
    // appointments; the table has no columns for them.
    Appointments.AddField(Calculated(QStringLiteral("end_time"), QMetaType::QDateTime));
    Appointments.AddField(Calculated(QStringLiteral("Description"), QMetaType::QString, 255, 20));

    // ClientHistory: read-only; the history view narrows it to its clients.
    ClientHistory.SetTableSource(QStringLiteral("appointment"), {QStringLiteral("client_id ASC"), QStringLiteral("date DESC")});
    ClientHistory.SetHideUndeclared(true);
    // In the order of the history grid's columns.
    ClientHistory.AddField(LookupField(QStringLiteral("Client"), Clients, QStringLiteral("client_id"), id, fullName));
    ClientHistory.AddField(TField{.name = QStringLiteral("date"), .type = QMetaType::QDateTime, .displayLabel = QStringLiteral("Date/Time"), .displayWidth = 18});
    // Hidden, yet the lookup after it depends on it, as the Treatment lookup does on treatment_id.
    ClientHistory.AddField(Hidden(QStringLiteral("employee_id"), QMetaType::Int));
    // Gives the last name alone, where Appointments shows the full name.
    ClientHistory.AddField(LookupField(QStringLiteral("Hairdresser"), Hairdressers, QStringLiteral("employee_id"), id, QStringLiteral("lastname")));
    ClientHistory.AddField(Hidden(QStringLiteral("treatment_id"), QMetaType::Int));
    ClientHistory.AddField(LookupField(QStringLiteral("Treatment"), Treatments, QStringLiteral("treatment_id"), id, QStringLiteral("description_short")));
    ClientHistory.AddField(Formatted(QStringLiteral("duration"), QStringLiteral("Duration"), QStringLiteral("# min."), QMetaType::Int));
    ClientHistory.AddField(Formatted(QStringLiteral("price"), QStringLiteral("Price"), QStringLiteral("#,###.00"), QMetaType::Double));
    ClientHistory.AddField(TField{.name = QStringLiteral("note"), .displayLabel = QStringLiteral("Note"), .visible = false});
    ClientHistory.AddField(TField{.name = QStringLiteral("time_stamp"), .type = QMetaType::QDateTime, .displayLabel = QStringLiteral("Created on"), .displayWidth = 18});
    // client_id is the key of the Client lookup declared first; lookups name their key, so it may
    // follow later and leave the column order to the grid.
    for (const char *column : {"client_id", "id", "ResourceId"})
        ClientHistory.AddField(Hidden(QString::fromLatin1(column), QMetaType::Int));

    // No fields are declared, so the columns come as the table has them.
    Settings.SetTableSource(QStringLiteral("Settings"));
    Settings.SetUpdateTable(QStringLiteral("Settings"), QStringLiteral("Setting"), false);
}

void TDataModule1::DefineQueries()
{
    // Finds the card of one client. Unlike the counts below it has an update table, so points can
    // be changed through the row it returns.
    ClientCardFiltered.SetCommandText(QStringLiteral("SELECT person_id, points FROM clientcard WHERE person_id = ?"));
    ClientCardFiltered.SetUpdateTable(QStringLiteral("clientcard"), QStringLiteral("person_id"), false);
    ClientCardFiltered.AddField(Column(QStringLiteral("person_id"), {}, QMetaType::Int));
    ClientCardFiltered.AddField(Column(QStringLiteral("points"), {}, QMetaType::Int));

    // CountAppointments reads the result under the name cnt, so all three counts must keep that
    // alias. Each is closed until asked for and takes the id as its only parameter.
    CountAppForTreatment.SetCommandText(QStringLiteral("SELECT count(*) AS cnt FROM appointment WHERE treatment_id = ?"));
    CountAppForHairdresser.SetCommandText(QStringLiteral("SELECT count(*) AS cnt FROM appointment WHERE employee_id = ?"));
    CountAppForClient.SetCommandText(QStringLiteral("SELECT count(*) AS cnt FROM appointment WHERE client_id = ?"));

    // Keys are stored upper-cased; other capitals written by hand still match.
    SettingsFiltered.SetCommandText(QStringLiteral("SELECT Setting, Value FROM Settings WHERE UPPER(Setting) = ?"));
    SettingsFiltered.SetUpdateTable(QStringLiteral("Settings"), QStringLiteral("Setting"), false);
}
