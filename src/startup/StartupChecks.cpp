// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/StartupChecks.h"

#include "base/Catalogue.h"
#include "base/DatabaseAddress.h"
#include "base/DatabaseLocation.h"
#include "base/LanguageChoice.h"
#include "base/MachineStore.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "dataadmin/DatabaseSchema.h"
#include "dataadmin/DatabaseUpgrade.h"
#include "dataadmin/NetworkDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The folder is the owner's alone, so the new file is never readable by
// others, not even before its own rights are narrowed.
bool CreateFirstDatabase(const QString &path, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // An existing folder is used with the rights it has. Otherwise mkpath makes the parents with
    // the usual rights, and only the last folder is made for the owner alone.
    if (!QFileInfo(folder).isDir()
        && !(QDir().mkpath(QFileInfo(folder).absolutePath())
             && QDir().mkdir(folder, ownerOnly | QFileDevice::ExeOwner))) {
        *error = QStringLiteral("The folder %1 cannot be made.").arg(folder);
        return false;
    }
    if (!CreateDatabase(path, error))
        return false;
    QFile::setPermissions(path, ownerOnly);
    return true;
}

} // namespace

bool IsNewerVersion(const QString &stored)
{
    QString digits = stored;
    digits.remove(QLatin1Char('.'));
    bool isNumber = false;
    // The conversion also fails on empty text and on a number too large for 64 bits, and both then
    // count as newer. StartupChecks therefore tests for an empty version before it calls this.
    const qulonglong storedNumber = digits.toULongLong(&isNumber);
    const qulonglong ownNumber = QString::fromLatin1(ProgramVersion).remove(QLatin1Char('.')).toULongLong();
    return !isNumber || storedNumber > ownNumber;
}

QString DatabaseStructureRefusal(const QString &databaseFile)
{
    using TStatus = TDatabaseCheck::TStatus;
    const bool server = IsServerAddress(databaseFile);
    // The address itself is judged first, so a refused one is never handed to the structure check.
    if (const QString refusal = DatabaseAddressRefusal(databaseFile); !refusal.isEmpty())
        return refusal;
    const TDatabaseCheck check = CheckDatabaseStructure(databaseFile);
    const QString name = DatabaseDisplayName(databaseFile);
    // Cases that return have a message of their own or let the database pass; those that break
    // share the general message after the switch.
    switch (check.Status) {
    case TStatus::Ok:
        return {};
    case TStatus::NewerVersion:
        return GetText(Txt::DatabaseFileMadeNewer).arg(name, QString::number(check.Version),
                                 QString::number(DatabaseSchemaVersion));
    case TStatus::Damaged:
        // Missing tables or views are named when the check lists them; the detail text is used
        // only for a file with nothing listed.
        if (!check.Missing.isEmpty())
            return GetText(Txt::DatabaseFileNotComplete).arg(name, check.Missing.join(QStringLiteral(", ")));
        if (!server)
            return GetText(Txt::DatabaseFileDamagedUnreadable).arg(databaseFile, check.Detail);
        break;
    case TStatus::Missing:
        return GetText(Txt::DatabaseFileCannotFound).arg(databaseFile);
    case TStatus::Unreachable:
        return GetText(Txt::DatabaseServerCannotReached).arg(name, check.Detail);
    case TStatus::LoginRefused:
        return GetText(Txt::DatabaseServerRefusedLogin).arg(name, check.Detail);
    case TStatus::NotADatabase:
        if (server)
            return GetText(Txt::DatabaseHoldsNoVeltrano).arg(name, check.Detail);
        break;
    case TStatus::OlderVersion:
        // A file is upgraded at start; a server shared by other desks is not.
        if (!server)
            return {};
        return GetText(Txt::ServerStructureOlder)
            .arg(name, QString::number(check.Version), QString::number(DatabaseSchemaVersion), databaseFile);
    }
    // Names the settings store as well, because that is where the DBFILE entry pointing at this
    // file is kept.
    return GetText(Txt::FileNotVeltranoDatabase).arg(databaseFile, MachineStorePath());
}

void WarnOfNetworkDrive(const QString &databaseFile)
{
    if (IsServerAddress(databaseFile))
        return;
    const QString fileSystem = NetworkFileSystemOf(databaseFile);
    if (!fileSystem.isEmpty())
        Ui().MessageBox(ProgramTitle(), GetText(Txt::DatabaseFileLiesNetwork).arg(databaseFile, fileSystem),
                        TUiServices::Icon::Warning, TUiServices::Buttons::Ok);
}

bool UpgradeOlderDatabaseFile(const QString &databaseFile)
{
    // Checked again here because DatabaseStructureRefusal lets an older file pass with the same
    // empty answer as a current one.
    const TDatabaseCheck check = CheckDatabaseStructure(databaseFile);
    if (check.Status != TDatabaseCheck::TStatus::OlderVersion || IsServerAddress(databaseFile))
        return true;
    const TDatabaseUpgrade upgrade = UpgradeDatabase(databaseFile);
    const QString from = QString::number(check.Version);
    const QString to = QString::number(DatabaseSchemaVersion);
    // The three outcomes are tested in turn: an error ends the start, a finished upgrade is told,
    // and an upgrade that reports neither goes on silently to the check below.
    if (!upgrade.Error.isEmpty()) {
        Ui().ShowError(GetText(Txt::StructureUpgradeFailed).arg(databaseFile, from, to, upgrade.Error));
        return false;
    }
    if (upgrade.Done) {
        // Names the copy kept from before the upgrade. Appointments listed as unlinked are added
        // to the same message and turn its icon into a warning.
        QString message = GetText(Txt::DatabaseFileMadeOlder).arg(databaseFile, from, to, upgrade.Backup);
        if (!upgrade.Unlinked.isEmpty())
            message += QStringLiteral("\n\n")
                + GetText(Txt::AppointmentsNameClientSpecialist).arg(UnlinkedIds(upgrade.Unlinked));
        Ui().MessageBox(ProgramTitle(), message,
                        upgrade.Unlinked.isEmpty() ? TUiServices::Icon::Information : TUiServices::Icon::Warning,
                        TUiServices::Buttons::Ok);
    }
    // What the upgrade could not look at before: every table in place.
    const QString refusal = DatabaseStructureRefusal(databaseFile);
    if (!refusal.isEmpty()) {
        Ui().ShowError(refusal);
        return false;
    }
    return true;
}

bool StartupChecks()
{
    // Comes before the first GetText, so that the messages below appear in the chosen language.
    ChooseLanguage();

    // Without its settings Veltrano would quietly book into the default file.
    switch (MachineStoreState()) {
    case TMachineStoreState::Unreadable:
        Ui().ShowError(GetText(Txt::MachineSettingsUnreadable).arg(MachineStorePath()));
        return false;
    case TMachineStoreState::NotText:
        Ui().ShowError(GetText(Txt::MachineSettingsNotText).arg(MachineStorePath()));
        return false;
    // A missing store is the normal state of a new workstation: DBFILE then reads as empty and the
    // default file is used.
    case TMachineStoreState::Readable:
    case TMachineStoreState::Missing:
        break;
    }

    QString databaseFile = ReadRegistryValue(QStringLiteral("DBFILE"));
    if (databaseFile.isEmpty()) {
        databaseFile = DefaultDatabaseFile();
        // A new database is made only at the default path, and only when nothing is there. A path
        // set in DBFILE that does not exist is refused further down instead, so a mistyped path or
        // an absent drive does not lead to an empty database.
        if (!QFileInfo::exists(databaseFile)) {
            QString error;
            if (!CreateFirstDatabase(databaseFile, &error)) {
                Ui().ShowError(GetText(Txt::DatabaseFileCannotMade).arg(databaseFile, error));
                return false;
            }
            Ui().MessageBox(ProgramTitle(), GetText(Txt::WelcomeVeltranoNewEmpty).arg(databaseFile),
                            TUiServices::Icon::Information, TUiServices::Buttons::Ok);
        }
    }
    // Tested before the isFile check, which a folder would fail too and so be reported as not
    // found.
    if (!IsServerAddress(databaseFile) && QFileInfo(databaseFile).isDir()) {
        Ui().ShowError(GetText(Txt::FolderNotDatabaseFile).arg(databaseFile, MachineStorePath()));
        return false;
    }
    if (!IsServerAddress(databaseFile) && !QFileInfo(databaseFile).isFile()) {
        Ui().ShowError(GetText(Txt::DatabaseFileCannotFound).arg(databaseFile));
        return false;
    }
    // This check only reads. It must come before UpgradeOlderDatabaseFile, which writes to the
    // file and trusts that newer, damaged and foreign databases have been turned away.
    const QString refusal = DatabaseStructureRefusal(databaseFile);
    if (!refusal.isEmpty()) {
        Ui().ShowError(refusal);
        return false;
    }
    WarnOfNetworkDrive(databaseFile);

    const QString stored = ReadRegistryValue(QStringLiteral("version"));
    const bool sameProgram = stored == QLatin1String(ProgramVersion);
    // An empty version means that no start has been recorded here yet, so it passes. The test
    // stands before the upgrade so that a program older than the recorded one leaves the file's
    // structure as it is.
    if (!sameProgram && !stored.isEmpty() && IsNewerVersion(stored)) {
        Ui().ShowError(GetText(Txt::NewerVersionInstalled));
        return false;
    }
    if (!UpgradeOlderDatabaseFile(databaseFile))
        return false;
    // Recorded only after every check and the upgrade have succeeded, so a start that stops
    // earlier leaves the old entry. If this program were 1.3, a stored 1.2 would compare as 12
    // against 13, pass, and be replaced here.
    if (!sameProgram)
        WriteRegistryValue(QStringLiteral("version"), QString::fromLatin1(ProgramVersion));
    return true;
}
