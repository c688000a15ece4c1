// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;

// The backups a salon can go back to: the automatic ones in the backup
// folder, newest first, each with the moment it was taken, its size and
// how many clients and appointments it holds. "..." adds a backup file
// chosen by hand (one made with veltrano-db backup).
class TDialogRestoreBackup : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogRestoreBackup(const QString &folder, QWidget *parent = nullptr);

    // The backup chosen, and how the question names it.
    QString ChosenFile() const;
    QString ChosenDescription() const;
    int BackupCount() const;

private:
    void AddBackup(const QString &path, const QString &taken);
    void btnOtherClick();
    void UpdateButtons();

    QTableWidget *gridBackups = nullptr;
    QPushButton *btnRestore = nullptr;
    QPushButton *btnOther = nullptr;
    QPushButton *btnCancel = nullptr;
};
