// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ExchangeCommands.h"

#include "data/CalendarExport.h"
#include "data/ClientExchange.h"
#include "data/DataModule.h"
#include "data/PeopleFile.h"
#include "dialogs/formExportCalendar.h"
#include "dialogs/formImportClients.h"
#include "mainwindow/CalendarFolderSync.h"
#include "mainwindow/FocusExit.h"
#include "mainwindow/formMain.h"
#include "startup/Catalogue.h"
#include "startup/UiServices.h"

#include <QAction>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace
{
// Adds the import and export commands to the File menu and a calendar folder box to the Settings
// page. The constructor builds the actions, then the folder sync, then the box, and sets the texts
// last. Each command asks for its file or choices through dialogs, hands the database work to the
// data functions and reports the outcome; cancelling a dialog ends it without a message. Leaving
// the folder box stores the setting and has the sync write at once.
const QString CalendarKey = QStringLiteral("CALENDARDIR");
// Below the Settings page's own rows, above its closing stretch.
constexpr int CalendarFolderRow = 90;
} // namespace

TExchangeCommands::TExchangeCommands(TMain &main, TDataModule1 &data) : QObject(&main), m_main(main), m_data(data)
{
    const auto action = [this](QAction *&member, const char *name) {
        member = new QAction(this);
        member->setObjectName(QLatin1String(name));
    };
    action(actExportClients, "actExportClients");
    action(actExportSpecialists, "actExportSpecialists");
    action(actImportClients, "actImportClients");
    action(actExportCalendar, "actExportCalendar");
    // Both calls insert before actRestoreBackup, so the order matters: the four actions go in
    // first and the separator then lands between them and that entry.
    m_main.File1->insertActions(m_main.actRestoreBackup, {actExportClients, actExportSpecialists, actImportClients,
                                                          actExportCalendar});
    m_main.File1->insertSeparator(m_main.actRestoreBackup);
    connect(actExportClients, &QAction::triggered, this, [this] { ExportPeopleExecute(false); });
    connect(actExportSpecialists, &QAction::triggered, this, [this] { ExportPeopleExecute(true); });
    connect(actImportClients, &QAction::triggered, this, &TExchangeCommands::actImportClientsExecute);
    connect(actExportCalendar, &QAction::triggered, this, &TExchangeCommands::actExportCalendarExecute);
    // The language and the terms may change on the Settings page meanwhile.
    connect(m_main.File1, &QMenu::aboutToShow, this, &TExchangeCommands::ApplyTexts);

    // The sync comes before the folder box, whose exit handler calls it.
    CalendarSync = new TCalendarFolderSync(m_data, this);
    // ApplyTexts labels the box only if it exists, so the row has to be added first.
    AddCalendarFolderRow();
    ApplyTexts();
}

void TExchangeCommands::AddCalendarFolderRow()
{
    // The group is found by its object name, so the Settings page must already be built when this
    // object is constructed. Without the group or its grid layout, lCalendarDir stays null and
    // only the menu commands are available.
    auto *group = m_main.findChild<QGroupBox *>(QStringLiteral("GroupBox1"));
    auto *grid = group ? qobject_cast<QGridLayout *>(group->layout()) : nullptr;
    if (!grid)
        return;
    // Created without a parent only after the grid is known to exist; addWidget below gives the
    // cell to the widget that owns the grid.
    auto *cell = new QWidget;
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 12, 4);
    layout->setSpacing(2);
    auto *label = new QLabel(cell);
    label->setObjectName(QStringLiteral("lCalendarDirLabel"));
    lCalendarDir = new QLineEdit(cell);
    lCalendarDir->setObjectName(QStringLiteral("lCalendarDir"));
    lCalendarDir->setFixedWidth(360);
    // The box shows the platform's separators, while the setting keeps forward slashes;
    // lCalendarDirExit converts back.
    lCalendarDir->setText(QDir::toNativeSeparators(m_data.GetSetting(CalendarKey).trimmed()));
    label->setBuddy(lCalendarDir);
    layout->addWidget(label);
    layout->addWidget(lCalendarDir);
    // One row high and two columns wide, starting at column 1.
    grid->addWidget(cell, CalendarFolderRow, 1, 1, 2);
    OnExit(lCalendarDir, [this] { lCalendarDirExit(); });
}

void TExchangeCommands::ApplyTexts()
{
    actExportClients->setText(GetText(3777));
    actExportSpecialists->setText(GetText(3778));
    actImportClients->setText(GetText(3779));
    actExportCalendar->setText(GetText(3797));
    if (!lCalendarDir)
        return;
    // The cell holds a single QLabel, so a search by type alone finds the caption.
    lCalendarDir->parentWidget()->findChild<QLabel *>()->setText(GetText(3799));
    lCalendarDir->setAccessibleName(GetText(3799));
    lCalendarDir->setToolTip(GetText(3801));
}

// An emptied box keeps no calendars; the store drops an empty value, so a blank marks it.
void TExchangeCommands::lCalendarDirExit()
{
    const QString folder = QDir::fromNativeSeparators(lCalendarDir->text().trimmed());
    // Both sides are trimmed, so a stored blank equals an emptied box, and leaving the box
    // unchanged neither saves nor writes.
    if (folder == m_data.GetSetting(CalendarKey).trimmed())
        return;
    m_data.SetSetting(CalendarKey, folder.isEmpty() ? QStringLiteral(" ") : folder);
    // Written without the timer's delay, so a folder that can't be used is reported as soon as the
    // box is left. For an emptied box WriteNow returns at once.
    CalendarSync->WriteNow();
}

void TExchangeCommands::ExportPeopleExecute(bool specialists)
{
    // The dialog title is the menu caption without its mnemonic mark and dots: a caption "E&xport
    // clients..." would become "Export clients".
    const QString path = Ui().SaveFileName(GetText(specialists ? 3778 : 3777).remove(QLatin1Char('&')).remove(QStringLiteral("...")),
                                           specialists ? QStringLiteral("specialists.csv") : QStringLiteral("clients.csv"),
                                           GetText(3780));
    if (path.isEmpty())
        return;
    int count = 0;
    QString error;
    QSqlDatabase db = m_data.Session().Database();
    if (!ExportPeople(db, specialists ? TPersonKind::Specialists : TPersonKind::Clients, path,
                      &count, &error)) {
        Ui().ShowError(GetText(3782).arg(error));
        return;
    }
    Ui().MessageBox(QStringLiteral("Veltrano"), GetText(3781).arg(path).arg(count), TUiServices::Icon::Information,
                    TUiServices::Buttons::Ok);
}

void TExchangeCommands::actImportClientsExecute()
{
    const QString path = Ui().OpenFileName(GetText(3770), QString(), GetText(3780));
    if (path.isEmpty())
        return;
    TPeopleSource source;
    QString error;
    if (!ReadPeopleFile(path, &source, &error)) {
        Ui().ShowError(GetText(3785).arg(error));
        return;
    }
    QSqlDatabase db = m_data.Session().Database();
    // The dialog plans through this callback, so it can plan again for other people without
    // knowing the database. The lambda holds db by reference; db is declared before the dialog and
    // so outlives it.
    TDialogImportClients dialog(
        source, [&db](const QList<TPersonRecord> &people, TImportPlan *plan, QString *why) { return PlanImport(db, people, plan, why); },
        &m_main);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // What gets applied is the plan the dialog holds when accepted, not a new one worked out here.
    if (!ApplyImport(db, dialog.Plan(), &error)) {
        Ui().ShowError(GetText(3784).arg(error));
        return;
    }
    // The import wrote through the database session directly, so the window's refresh command runs
    // before the result is reported.
    m_main.actRefresh->trigger();
    Ui().MessageBox(QStringLiteral("Veltrano"), GetText(3783).arg(dialog.Plan().Report()), TUiServices::Icon::Information,
                    TUiServices::Buttons::Ok);
}

void TExchangeCommands::actExportCalendarExecute()
{
    QList<TSpecialistCalendar> calendars;
    QString error;
    QSqlDatabase db = m_data.Session().Database();
    // Read before the dialog opens, because its choice of specialists is built from this list; a
    // failure here ends the command.
    if (!ReadSpecialistCalendars(db, &calendars, &error)) {
        Ui().ShowError(error);
        return;
    }
    QList<QPair<qint64, QString>> specialists;
    for (const TSpecialistCalendar &calendar : calendars)
        specialists.append({calendar.SpecialistId, calendar.Name});
    TDialogExportCalendar dialog(specialists, QDate::currentDate(), &m_main);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The file is asked for last, so cancelling either dialog leaves nothing written.
    const QString path = Ui().SaveFileName(GetText(3790), QStringLiteral("calendar.ics"), GetText(3798));
    if (path.isEmpty())
        return;
    int count = 0;
    if (!ExportCalendar(db, path, dialog.From(), dialog.To(), dialog.SpecialistId(), dialog.WithNotes(), &count, &error)) {
        Ui().ShowError(GetText(3782).arg(error));
        return;
    }
    Ui().MessageBox(QStringLiteral("Veltrano"), GetText(3802).arg(path).arg(count), TUiServices::Icon::Information,
                    TUiServices::Buttons::Ok);
}
