// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/formRestoreBackup.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "dataadmin/BackupRotation.h"
#include "dataadmin/DatabaseBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// Lists backup files in a table and tells the caller which one was picked; it restores nothing
// itself. The constructor adds a row for each automatic backup, and btnOtherClick adds files
// chosen by hand through the same AddBackup. The table is the only record: the path travels as
// hidden data on the first cell of a row, where ChosenFile finds it again. Each change of the
// selection runs UpdateButtons, which ties the restore button to a selected row.
enum TColumn { ColumnTaken, ColumnSize, ColumnClients, ColumnAppointments, ColumnCount };

// The flags leave out editing, so a cell can be selected but not changed. The table owns the item
// once it has been set.
QTableWidgetItem *Cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}
} // namespace

TDialogRestoreBackup::TDialogRestoreBackup(const QString &folder, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogRestoreBackup"));
    setWindowTitle(GetText(Txt::RestoreBackupTitle));
    auto *layout = new QVBoxLayout(this);
    auto *where = new QLabel(QDir::toNativeSeparators(folder), this);
    where->setObjectName(QStringLiteral("lFolder"));
    layout->addWidget(where);

    gridBackups = new QTableWidget(0, ColumnCount, this);
    gridBackups->setObjectName(QStringLiteral("gridBackups"));
    gridBackups->setAccessibleName(GetText(Txt::RestoreBackupTitle));
    gridBackups->setHorizontalHeaderLabels(
        {GetText(Txt::Taken), GetText(Txt::Size), GetText(Txt::Clients), GetText(Txt::BackupAppointments)});
    gridBackups->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridBackups->setSelectionMode(QAbstractItemView::SingleSelection);
    gridBackups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridBackups->verticalHeader()->hide();
    gridBackups->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gridBackups->horizontalHeader()->setStretchLastSection(true);
    gridBackups->setMinimumSize(520, 260);
    layout->addWidget(gridBackups);
    where->setBuddy(gridBackups);

    auto *buttons = new QHBoxLayout;
    btnOther = new QPushButton(QStringLiteral("..."), this);
    btnOther->setObjectName(QStringLiteral("btnOther"));
    btnOther->setAccessibleName(GetText(Txt::RestoreBackupTitle) + QStringLiteral(" ..."));
    btnRestore = new QPushButton(GetText(Txt::Restore), this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnRestore->setDefault(true);
    btnCancel = new QPushButton(GetText(Txt::PreviewCancel), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOther);
    buttons->addStretch(1);
    buttons->addWidget(btnRestore);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnOther, &QPushButton::clicked, this, &TDialogRestoreBackup::btnOtherClick);
    connect(btnRestore, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the rows are added, so the selection made below already reaches
    // UpdateButtons.
    connect(gridBackups, &QTableWidget::itemSelectionChanged, this, &TDialogRestoreBackup::UpdateButtons);
    connect(gridBackups, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    for (const TBackupEntry &backup : ListAutomaticBackups(folder))
        AddBackup(backup.Path, QLocale().toString(backup.Taken, QLocale::ShortFormat));
    // The first backup is selected beforehand, so Enter takes it. With none, the folder label
    // turns into the message, which still names the folder.
    if (gridBackups->rowCount() > 0)
        gridBackups->selectRow(0);
    else
        where->setText(GetText(Txt::NoBackupsWereFound).arg(QDir::toNativeSeparators(folder)));
    // An empty table sends no selection signal, so the button has to be disabled by this call.
    UpdateButtons();
}

// The text for the first column comes from the caller: the moment for an automatic backup, the
// file name for one chosen by hand. ChosenDescription later returns that same text.
void TDialogRestoreBackup::AddBackup(const QString &path, const QString &taken)
{
    const TBackupSummary summary = ReadBackupSummary(path);
    const QLocale locale;
    const int row = gridBackups->rowCount();
    gridBackups->insertRow(row);
    auto *first = Cell(taken);
    // Must stay on the cell in ColumnTaken, the one ChosenFile reads.
    first->setData(Qt::UserRole, path);
    first->setToolTip(QDir::toNativeSeparators(path));
    gridBackups->setItem(row, ColumnTaken, first);
    // Rounds up to whole kilobytes: 2048 bytes give 2, 2049 give 3, and a single byte shows as 1
    // instead of 0.
    gridBackups->setItem(row, ColumnSize,
                         Cell(GetText(Txt::Kb).arg(locale.toString((summary.Size + 1023) / 1024)), Qt::AlignRight));
    // A file that could not be read keeps its row but shows question marks, since a 0 would look
    // like an empty database.
    const auto count = [&](qint64 value) { return summary.Readable ? locale.toString(value) : QStringLiteral("?"); };
    gridBackups->setItem(row, ColumnClients, Cell(count(summary.Clients), Qt::AlignRight));
    gridBackups->setItem(row, ColumnAppointments, Cell(count(summary.Appointments), Qt::AlignRight));
}

void TDialogRestoreBackup::btnOtherClick()
{
    const QString chosen = Ui().OpenFileName(GetText(Txt::RestoreBackupTitle), QString(),
                                             GetText(Txt::DatabaseFiles) + QStringLiteral(" (*.db)"));
    if (chosen.isEmpty())
        return;
    AddBackup(chosen, QFileInfo(chosen).fileName());
    // AddBackup appends, so the new row is the last one; selecting it replaces the earlier choice.
    gridBackups->selectRow(gridBackups->rowCount() - 1);
}

void TDialogRestoreBackup::UpdateButtons()
{
    btnRestore->setEnabled(!gridBackups->selectedItems().isEmpty());
}

// Whole rows are selected, so any selected cell gives the row, and the path is then taken from its
// first cell. Empty when nothing is selected.
QString TDialogRestoreBackup::ChosenFile() const
{
    const QList<QTableWidgetItem *> selected = gridBackups->selectedItems();
    return selected.isEmpty() ? QString() : gridBackups->item(selected.first()->row(), ColumnTaken)->data(Qt::UserRole).toString();
}

QString TDialogRestoreBackup::ChosenDescription() const
{
    const QList<QTableWidgetItem *> selected = gridBackups->selectedItems();
    return selected.isEmpty() ? QString() : gridBackups->item(selected.first()->row(), ColumnTaken)->text();
}

// Counts every row, those added by hand included.
int TDialogRestoreBackup::BackupCount() const
{
    return gridBackups->rowCount();
}
