// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/formMain.h"

#include "data/DataModule.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/PersonsPage.h"
#include "mainwindow/Pictures.h"
#include "mainwindow/TextBoxCommands.h"
#include "mainwindow/TreatmentsPage.h"
#include "planner/VpContactGrid.h"
#include "planner/VpDayView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

// Creates the window's actions, hangs them in the menu bar and the tool bar, and keeps their
// enabled state in step with the page shown, the selection and the focused text box. CreateActions
// has to run first, since CreateMenu and CreateToolBar add the pointers it fills. Keys, clicks,
// focus changes and the clipboard ask for an update through RequestUpdateActions, which starts
// m_updateTimer. UpdateActions works the rules out afresh from the live widgets. RouteMenuKey
// calls it directly, so that a shortcut is judged by the state at the moment of the key.
void TMain::CreateActions()
{
    // Takes the member by reference, so the new action lands in the window's own pointer; the
    // window as parent deletes it. A null picture leaves the action without an icon.
    const auto action = [this](QAction *&member, const char *name, const char *picture) {
        member = new QAction(this);
        member->setObjectName(QLatin1String(name));
        if (picture)
            member->setIcon(Picture(picture));
    };
    action(actNewAppointment, "actNewAppointment", "act-newappointment");
    action(actNewClient, "actNewClient", "act-newclient");
    action(actNewHairdresser, "actNewHairdresser", "act-newhairdresser");
    action(actNewTreatment, "actNewTreatment", "act-newtreatment");
    action(actViewAppointmants, "actViewAppointmants", "act-appointments");
    action(actViewClients, "actViewClients", "act-clients");
    action(actViewTreatments, "actViewTreatments", "act-treatments");
    action(actViewHairdressers, "actViewHairdressers", "act-hairdressers");
    action(actViewHistory, "actViewHistory", "act-history");
    action(actViewSettings, "actViewSettings", "act-settings");
    action(actEdit, "actEdit", "act-edit");
    action(actDelete, "actDelete", "act-delete");
    action(actPreview, "actPreview", "act-preview");
    action(actPrint, "actPrint", "act-print");
    action(actRefresh, "actRefresh", "act-refresh");
    action(actAbout, "actAbout", "act-about");
    action(actCurrentClientHistory, "actCurrentClientHistory", nullptr);
    action(EditCut1, "EditCut1", "act-cut");
    action(EditCopy1, "EditCopy1", "act-copy");
    action(EditPaste1, "EditPaste1", "act-paste");
    action(EditSelectAll1, "EditSelectAll1", nullptr);
    action(EditDelete1, "EditDelete1", nullptr);
    action(FileExit1, "FileExit1", nullptr);
    action(actRestoreBackup, "actRestoreBackup", nullptr);
    action(actExportClients, "actExportClients", nullptr);
    action(actExportSpecialists, "actExportSpecialists", nullptr);
    action(actImportClients, "actImportClients", nullptr);
    action(actExportCalendar, "actExportCalendar", nullptr);
    // The object names of these two differ from their members, so a lookup by name has to use the
    // name given here.
    action(actHelpTopics, "o1", nullptr);
    action(actWebSite, "N01", nullptr);

    // The first menu entry carrying a key takes it, so Ctrl+A and Ctrl+C
    // belong to New Appointment and New Client, not to Select All and Copy.
    actNewAppointment->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actNewClient->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // The actions given a key in this block are the same six that RouteMenuKey lists. A shortcut
    // added here alone could still be claimed by a focused text box.
    EditCut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    EditPaste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    EditDelete1->setShortcut(QKeySequence(Qt::Key_Delete));
    actHelpTopics->setShortcut(QKeySequence(Qt::Key_F1));

    // actNewAppointment is connected in ConnectAppointmentsPage, actNewClient and
    // actNewHairdresser in ConnectContactPages. Connecting them here as well would run each
    // command twice.
    connect(actViewAppointmants, &QAction::triggered, this, &TMain::actViewAppointmantsExecute);
    connect(actViewClients, &QAction::triggered, this, &TMain::actViewClientsExecute);
    connect(actViewTreatments, &QAction::triggered, this, &TMain::actViewTreatmentsExecute);
    connect(actViewHairdressers, &QAction::triggered, this, &TMain::actViewHairdressersExecute);
    connect(actViewHistory, &QAction::triggered, this, &TMain::actViewHistoryExecute);
    connect(actViewSettings, &QAction::triggered, this, &TMain::actViewSettingsExecute);
    connect(actEdit, &QAction::triggered, this, &TMain::actEditExecute);
    connect(actDelete, &QAction::triggered, this, &TMain::actDeleteExecute);
    connect(actRefresh, &QAction::triggered, this, &TMain::actRefreshExecute);
    connect(actPreview, &QAction::triggered, this, &TMain::actPreviewExecute);
    connect(actPrint, &QAction::triggered, this, &TMain::actPrintExecute);
    connect(FileExit1, &QAction::triggered, this, &QWidget::close);
    connect(actRestoreBackup, &QAction::triggered, this, &TMain::actRestoreBackupExecute);
    // The lambda fixes the argument. Connected directly, the checked flag of triggered would
    // arrive as specialists, and it is false for an action that is not checkable.
    connect(actExportClients, &QAction::triggered, this, [this] { ExportPeopleExecute(false); });
    connect(actExportSpecialists, &QAction::triggered, this, [this] { ExportPeopleExecute(true); });
    connect(actImportClients, &QAction::triggered, this, &TMain::actImportClientsExecute);
    connect(actExportCalendar, &QAction::triggered, this, &TMain::actExportCalendarExecute);
    connect(actHelpTopics, &QAction::triggered, this, &TMain::o1Click);
    connect(actWebSite, &QAction::triggered, this, &TMain::N01Click);
    connect(actAbout, &QAction::triggered, this, &TMain::actAboutExecute);

    const std::pair<QAction *, TTextBoxCommand> textBoxActions[] = {
        {EditCut1, TTextBoxCommand::Cut},
        {EditCopy1, TTextBoxCommand::Copy},
        {EditPaste1, TTextBoxCommand::Paste},
        {EditDelete1, TTextBoxCommand::Delete},
        {EditSelectAll1, TTextBoxCommand::SelectAll}};
    for (const auto &[textAction, command] : textBoxActions)
        connect(textAction, &QAction::triggered, this, [this, command] {
            // The box is looked up when the command runs, not when it is connected, so it follows
            // the focus.
            RunTextBoxCommand(FocusedTextBox(this), command);
            RequestUpdateActions();
        });
    // Another program can change the clipboard without any event reaching this window, and Paste
    // depends on it.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TMain::RequestUpdateActions);
}

void TMain::CreateMenu()
{
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const auto menu = [MainMenu1](QMenu *&member, const char *name) {
        member = MainMenu1->addMenu(QString());
        member->setObjectName(QLatin1String(name));
    };
    menu(File1, "File1");
    FileNew1 = File1->addMenu(QString());
    FileNew1->setObjectName(QStringLiteral("FileNew1"));
    // Menu and tool bar share the same QAction objects, so one setEnabled call changes both
    // places.
    FileNew1->addActions({actNewAppointment, actNewClient, actNewTreatment, actNewHairdresser});
    File1->addActions({actEdit, actDelete});
    File1->addSeparator();
    File1->addActions({actPrint, actPreview});
    File1->addSeparator();
    File1->addActions({actExportClients, actExportSpecialists, actImportClients, actExportCalendar});
    File1->addSeparator();
    File1->addAction(actRestoreBackup);
    File1->addSeparator();
    File1->addAction(FileExit1);

    menu(Edit1, "Edit1");
    Edit1->addActions({EditCopy1, EditCut1, EditPaste1, EditDelete1});
    Edit1->addSeparator();
    Edit1->addAction(EditSelectAll1);

    menu(View1, "View1");
    View1->addActions({actViewAppointmants, actViewClients, actViewTreatments, actViewHairdressers});
    View1->addSeparator();
    View1->addAction(actViewHistory);

    menu(Extra1, "Extra1");
    // With no entry before it, QMenu's default collapsing keeps this separator from being drawn.
    Extra1->addSeparator();
    Extra1->addAction(actViewSettings);

    menu(Help1, "Help1");
    Help1->addAction(actHelpTopics);
    Help1->addSeparator();
    Help1->addAction(actWebSite);
    Help1->addSeparator();
    Help1->addAction(actAbout);
}

void TMain::CreateToolBar()
{
    ToolBar1 = addToolBar(QString());
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Hiding the toggle entry and turning off the window's context menu, which would list the tool
    // bars, leaves the user no built-in way to hide the bar.
    ToolBar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    ToolBar1->addActions({EditCopy1, EditCut1, EditPaste1});
    ToolBar1->addSeparator();
    ToolBar1->addActions({actPreview, actPrint});
    ToolBar1->addSeparator();
    ToolBar1->addActions({actViewAppointmants, actViewClients, actViewTreatments,
                          actViewHairdressers, actViewHistory});
    ToolBar1->addSeparator();
    ToolBar1->addActions({actEdit, actDelete});
    ToolBar1->addSeparator();
    ToolBar1->addActions({actNewAppointment, actNewClient, actNewTreatment, actNewHairdresser});
    ToolBar1->addSeparator();
    ToolBar1->addAction(actViewSettings);
    ToolBar1->addSeparator();
    ToolBar1->addAction(actRefresh);
    ToolBar1->addSeparator();
    ToolBar1->addAction(actAbout);
}

void TMain::RequestUpdateActions()
{
    // A running timer is left alone: start() would begin the interval again, and a steady run of
    // keys could then put the update off for as long as it lasts. Ten requests within one interval
    // cost one update.
    if (!m_updateTimer->isActive())
        m_updateTimer->start();
}

// Needs the actions and the pages to exist, as neither is tested for null. It only reads state and
// sets flags, so extra calls do no harm.
void TMain::UpdateActions()
{
    const auto enable = [](QAction *action, bool rule) { action->setEnabled(rule); };
    // actActionUpdateDoNotInterupt and actRefreshUpdate
    const bool noDialog = !m_appointmentDialogOpen;
    // These stay off while the appointment dialog is open. The page switches in the next list stay
    // on, because that dialog stands beside the pages.
    for (QAction *action : {actNewAppointment, actNewClient, actNewHairdresser, actNewTreatment,
                            actViewHistory, actViewSettings, actRefresh, actRestoreBackup, actImportClients})
        enable(action, noDialog);
    for (QAction *action : {actViewAppointmants, actViewClients, actViewTreatments, actViewHairdressers, actAbout,
                            FileExit1, actHelpTopics, actWebSite, actExportClients, actExportSpecialists,
                            actExportCalendar})
        enable(action, true);
    // The pointer converts to bool: no active card, no history command. The page is not looked at
    // here; actCurrentClientHistoryExecute checks it.
    enable(actCurrentClientHistory, m_clients->Grid()->ActiveContact());
    // actDeleteUpdate
    const bool editable = EditableItemShown();
    // actEditExecute and actDeleteExecute test the same rule again before they act, so the three
    // have to stay in agreement.
    enable(actEdit, editable);
    enable(actDelete, editable);
    const QWidget *page = PageControl1->currentWidget();
    const bool printable = page == m_appointments || page == m_history;
    enable(actPreview, printable);
    enable(actPrint, printable);
    UpdateTextBoxActions();
}

bool TMain::EditableItemShown() const
{
    // Only the page in front counts: an event still marked in the day view does not enable Edit
    // while another page is shown.
    const QWidget *page = PageControl1->currentWidget();
    if (page == m_appointments) {
        const TVpDayView *view = m_appointments->DayView();
        return view->ActiveEvent() && !view->ReadOnly();
    }
    // ShownContactGrid returns null for pages other than Clients and Specialists, so the
    // treatments page falls through to its own test and a page such as Settings ends at false.
    if (const TVpContactGrid *grid = ShownContactGrid())
        return grid->ActiveContact() && !grid->ReadOnly();
    if (page == m_treatments)
        return m_treatments->HasEditableTreatment();
    return false;
}

void TMain::UpdateTextBoxActions()
{
    // One lookup serves the five rules, so they are judged against the same box, found the same
    // way as when a command runs.
    const QWidget *box = FocusedTextBox(this);
    EditCut1->setEnabled(TextBoxAllows(box, TTextBoxCommand::Cut));
    EditCopy1->setEnabled(TextBoxAllows(box, TTextBoxCommand::Copy));
    EditPaste1->setEnabled(TextBoxAllows(box, TTextBoxCommand::Paste));
    EditDelete1->setEnabled(TextBoxAllows(box, TTextBoxCommand::Delete));
    EditSelectAll1->setEnabled(TextBoxAllows(box, TTextBoxCommand::SelectAll));
}

// Stops only the keys that RouteMenuKey claims; other events go on to QMainWindow and their
// receiver.
bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlMenu && event->type() == QEvent::Resize)
        pnlMenuResize();
    switch (event->type()) {
    // Qt sends ShortcutOverride before it tries shortcuts, and a KeyPress follows if none ran.
    // Both pass through RouteMenuKey, which treats them differently.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (RouteMenuKey(watched, event))
            return true;
        // The filter runs before the receiver handles the event, so updating at once would read
        // the old selection or focus. The timer lets the event take effect first.
        RequestUpdateActions();
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
        RequestUpdateActions();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A key that a menu entry carries goes to the menu before the focused control
// sees it: a text box must not claim Ctrl+C or Ctrl+A for itself, and a
// disabled entry takes its key too and does nothing.
bool TMain::RouteMenuKey(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // Objects that are not widgets, and widgets in other windows such as a separate dialog, keep
    // their keys.
    if (!widget || widget->window() != this)
        return false;
    // The cast holds because eventFilter passes on only ShortcutOverride and KeyPress, which are
    // both QKeyEvent.
    const auto *key = static_cast<QKeyEvent *>(event);
    // The modifiers are part of the comparison: Ctrl+Shift+C is not Ctrl+C and stays with the
    // focused control.
    const QKeySequence pressed(key->keyCombination());
    // Ctrl+C in a text box matches actNewClient: the override is kept from the box and the
    // shortcut opens a new client. If that action is disabled, no shortcut runs, the KeyPress
    // comes here next and ends here.
    for (const QAction *action : {actNewAppointment, actNewClient, EditCut1, EditPaste1,
                                  EditDelete1, actHelpTopics}) {
        if (action->shortcut() != pressed)
            continue;
        if (event->type() == QEvent::ShortcutOverride) {
            // Left unaccepted, so the window's shortcut runs the entry when
            // it is enabled by the state of this very moment.
            UpdateActions();
            event->ignore();
            // True keeps the override from the text box, which could otherwise accept it and get
            // the key as ordinary input.
            return true;
        }
        // The shortcut did not run, so the entry is disabled: it takes the key all the same.
        event->accept();
        return true;
    }
    return false;
}
