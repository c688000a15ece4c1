// SPDX-License-Identifier: GPL-3.0-or-later
// Settings by key: the salon's in the database table Settings, this
// workstation's in the machine store, each with its default.
#include "data/DataModule.h"

#include "base/Catalogue.h"
#include "base/DatabaseLocation.h"
#include "base/MachineStore.h"
#include "base/TextIds.h"

#include <QHash>

#include <pwd.h>
#include <unistd.h>

namespace {

// Where a setting is kept and what it reads as while nothing is stored. The default is a plain
// Latin-1 literal, turned into a QString when it is asked for.
struct TSettingKey {
    TDataModule1::TSettingStorage storage;
    const char *defaultValue;
};

// The table is built at the first call and kept. Its keys are in capitals and QHash compares
// exactly, so callers pass the key through toUpper first.
const QHash<QString, TSettingKey> &SettingKeys()
{
    using S = TDataModule1::TSettingStorage;
    // A key without an entry here is not refused: it is kept in the machine store and defaults to
    // "0". A setting the whole salon shares therefore needs its entry with S::Database.
    static const QHash<QString, TSettingKey> keys = {
        {QStringLiteral("DBFILE"), {S::Registry, ""}},
        {QStringLiteral("BACKUPDIR"), {S::Registry, ""}},
        {QStringLiteral("CALENDARDIR"), {S::Registry, ""}},
        {QStringLiteral("LANGUAGE"), {S::Registry, "0"}},
        {QStringLiteral("AUTO_BONUS"), {S::Database, "0"}},
        {QStringLiteral("APPDRAG"), {S::Registry, "0"}},
        {QStringLiteral("APPDAYS"), {S::Registry, "1"}},
        {QStringLiteral("GRANUL"), {S::Registry, "5"}},
        {QStringLiteral("EMPCOLS"), {S::Registry, "0"}},
        {QStringLiteral("DAY_START"), {S::Database, "9"}},
        {QStringLiteral("DAY_END"), {S::Database, "18"}},
        {QStringLiteral("HEAD_SCALE"), {S::Registry, "8"}},
        {QStringLiteral("DESC_SCALE"), {S::Registry, "8"}},
        {QStringLiteral("HEAD_SCALR"), {S::Registry, "8"}},
        {QStringLiteral("DESC_SCALR"), {S::Registry, "7"}},
        {QStringLiteral("TMARGIN"), {S::Registry, "5"}},
        {QStringLiteral("BMARGIN"), {S::Registry, "5"}},
        {QStringLiteral("LMARGIN"), {S::Registry, "5"}},
        {QStringLiteral("RMARGIN"), {S::Registry, "5"}},
        {QStringLiteral("TRADENAME"), {S::Database, ""}},
        {QStringLiteral("TREAT"), {S::Database, ""}},
        {QStringLiteral("TREATS"), {S::Database, ""}},
        {QStringLiteral("EMP"), {S::Database, ""}},
        {QStringLiteral("EMPS"), {S::Database, ""}},
        {QStringLiteral("CUST"), {S::Database, ""}},
        {QStringLiteral("CUSTS"), {S::Database, ""}},
    };
    return keys;
}

// The full name of the user account (the first field of its GECOS entry),
// standing in for the name the system is registered to.
QString RegisteredOwner()
{
    // The entry belongs to the C library and must not be freed; a later call may overwrite it. It
    // is null when the user has no account entry.
    const passwd *entry = getpwuid(getuid());
    if (!entry || !entry->pw_gecos)
        return {};
    // Of "Jane Doe,Room 4,555" only "Jane Doe" is kept.
    return QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
}

} // namespace

TDataModule1::TSettingStorage TDataModule1::SettingStorage(const QString &key)
{
    const auto found = SettingKeys().constFind(key.toUpper());
    return found == SettingKeys().cend() ? TSettingStorage::Registry : found->storage;
}

// The defaults that are worked out come first and win over the table's entry: the database file,
// the trade name and the terms. Only then is the table asked, and an unknown key ends as "0".
QString TDataModule1::SettingDefault(const QString &key)
{
    const QString name = key.toUpper();
    if (name == QLatin1String("DBFILE"))
        return DefaultDatabaseFile();
    if (name == QLatin1String("TRADENAME"))
        return RegisteredOwner();
    // The position in TermKeys is added to the first text id, so the term at position 2 gets
    // DefaultTreatment + 2. The catalogue texts must stand in the same order as TermKeys.
    const int term = int(TermKeys().indexOf(name));
    if (term >= 0)
        return GetText(Txt::DefaultTreatment + term);
    const auto found = SettingKeys().constFind(name);
    return found == SettingKeys().cend() ? QStringLiteral("0") : QString::fromLatin1(found->defaultValue);
}

// Database settings are searched in the rows already read, without a query and without moving the
// current row. While Settings is closed no row matches and the default is given.
QString TDataModule1::GetSetting(const QString &key) const
{
    const QString name = key.toUpper();
    QString value;
    if (SettingStorage(name) == TSettingStorage::Database) {
        const int keyField = Settings.FieldIndex(QStringLiteral("Setting"));
        const int valueField = Settings.FieldIndex(QStringLiteral("Value"));
        for (int row = 0; row < Settings.RecordCount(); ++row) {
            if (Settings.Value(row, keyField).toString().compare(name, Qt::CaseInsensitive) == 0) {
                value = Settings.Value(row, valueField).toString();
                break;
            }
        }
    } else {
        value = ReadRegistryValue(name);
    }
    // An empty value counts as not set, so storing an empty text brings the default back.
    return value.isEmpty() ? SettingDefault(name) : value;
}

bool TDataModule1::SetSetting(const QString &key, const QString &value)
{
    const QString name = key.toUpper();
    if (SettingStorage(name) == TSettingStorage::Registry) {
        WriteRegistryValue(name, value);
        return true;
    }
    // The write goes through SettingsFiltered, which holds just the row of this key. Settings
    // itself keeps its place and is only refreshed afterwards.
    const bool stored = m_session.Guard([&] {
        SettingsFiltered.Close();
        SettingsFiltered.SetParams({name});
        SettingsFiltered.DoOpen();
        if (SettingsFiltered.RecordCount() == 1) {
            // The same value is not written again. This return only leaves the lambda, so the
            // lines after Guard still run.
            if (SettingsFiltered.Value(QStringLiteral("Value")).toString() == value)
                return;
            SettingsFiltered.Edit();
        } else {
            SettingsFiltered.Append();
            SettingsFiltered.SetValue(QStringLiteral("Setting"), name);
        }
        SettingsFiltered.SetValue(QStringLiteral("Value"), value);
        SettingsFiltered.DoPost();
    });
    // Closed outside the lambda, so it also happens after the early return and after a failed
    // write.
    SettingsFiltered.Close();
    // Later reads go to the Settings data set, so it must see the value.
    if (stored && Settings.Active())
        Settings.Refresh();
    return stored;
}
