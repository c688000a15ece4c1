// SPDX-License-Identifier: GPL-3.0-or-later
// Going back to a backup from the window: the list, the question, the
// restore, and a start on the restored file.

#include "mainwindow/formMain.h"

#include "base/Catalogue.h"
#include "base/DatabaseAddress.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/DataModule.h"
#include "dataadmin/AutoBackup.h"
#include "dataadmin/DatabaseBackup.h"
#include "dialogs/formRestoreBackup.h"

// Walks through the restore as a chain of early returns: a server database, a closed dialog or any
// answer but Yes ends it before RestoreDatabase is called. The database is therefore touched in
// one place only, and the method does not use m_data after that call. Success ends in
// RestartRequested, failure in an error message and no restart.
void TMain::actRestoreBackupExecute()
{
    const QString databaseFile = m_data.DatabaseFile();
    if (IsServerAddress(databaseFile)) {
        Ui().MessageBox(GetText(Txt::RestoreBackupTitle), GetText(Txt::DatabaseServerKeepsOwn),
                        TUiServices::Icon::Information, TUiServices::Buttons::Ok);
        return;
    }
    TDialogRestoreBackup dialog(AutomaticBackupFolder(databaseFile, m_data.GetSetting(QStringLiteral("BACKUPDIR"))),
                                this);
    // Accepting without a chosen file counts as cancelling.
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty())
        return;
    const QString backup = dialog.ChosenFile();
    const QString taken = dialog.ChosenDescription();
    if (Ui().MessageBox(GetText(Txt::RestoreBackupTitle), GetText(Txt::PutBackupPlaceSalons).arg(taken),
                        TUiServices::Icon::Question, TUiServices::Buttons::YesNo)
        != TUiServices::Answer::Yes)
        return;
    const TRestoreResult result = RestoreDatabase(backup, databaseFile);
    if (!result.IsOk()) {
        Ui().ShowError(GetText(Txt::BackupNotRestoredNothing).arg(result.Error));
        return;
    }
    Ui().MessageBox(GetText(Txt::RestoreBackupTitle), GetText(Txt::BackupRestoredDataKept).arg(taken, result.KeptCopy),
                    TUiServices::Icon::Information, TUiServices::Buttons::Ok);
    // Comes last, so the user has read where the replaced data is kept before the restart is asked
    // for.
    emit RestartRequested();
}
