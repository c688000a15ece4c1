// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QMainWindow>
#include <QMarginsF>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPrinter;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolBar;
class TAppointmentEdit;
class TAppointmentsPage;
class TDataModule1;
class TDialogAppointment;
class TEncartaButton;
class TOfflineMark;
class THistoryPage;
class TPersonsPage;
class TSettingsPage;
class TSplashScreen;
class TTasksPage;
class TTreatmentsPage;
class TVpContactGrid;
class TVpClock;
class TVpDayView;
class TVpEvent;
class TVpNavBar;
class TVpPrinter;

// The main window: the navigation bar on the left chooses one of seven views,
// the title bar above them shows the view's name and options, the menu and the
// tool bar carry the commands. The frame's controls and the commands are
// public under their form names; a page that is a class of its own keeps its
// controls, which keep their form names as object names.
class TMain : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the window hidden; as its last step the splash screen given
    // (on the screen already) or else a new one takes it over, and shows it
    // 1400 ms after the splash appeared.
    explicit TMain(TDataModule1 &data, TSplashScreen *splash = nullptr, QWidget *parent = nullptr);
    ~TMain() override;

    // The navigation bar's folders and items.
    enum TFolder { MainFolder = 0, AdminFolder = 1 };
    enum TMainItem { AppointmentsItem = 0, ClientsItem, TreatmentsItem, SpecialistsItem, HistoryItem };
    enum TAdminItem { SettingsItem = 0, TasksItem };

    // Puts the catalogue texts and the current terms into the window.
    void ApplyTexts();
    // Gives the navigation bar its folders and items anew; the view stays.
    void BuildNavigationBar();
    // Shows the view of the navigation bar's active folder and selected item.
    void ShowSelectedView();
    // Puts the stored salon settings into effect.
    void ApplySalonSettings();
    // Selects folder and item in the navigation bar, then ShowSelectedView.
    void ShowView(int folder, int item);

    // True while an appointment dialog is open: the New commands, the History
    // and Settings view commands and Refresh are disabled meanwhile.
    bool AppointmentDialogOpen() const { return m_appointmentDialogOpen; }
    void SetAppointmentDialogOpen(bool open);

    // Recomputes which commands are enabled. Runs by itself (from a zero
    // timer) after every input event and state change; tests may call it.
    void UpdateActions();

    // --- State ---
    // Print margins in millimetres, from the settings at ApplySalonSettings.
    QMarginsF PrintMargins;
    // The last confirmed report setup of the run; the "Description" print
    // variable reports its dates.
    struct TPrintJob
    {
        QDate StartDate;
        QDate EndDate;
        int FormatIndex = -1; // 0 daily, 1 weekly, -1 none chosen
    };
    TPrintJob PrintJob;
    // The printer the schedule prints on, as the report setup and the
    // printer setup leave it.
    std::unique_ptr<QPrinter> PrinterSetupDialog1;
    // Both contact grids sort by last name, then first name, when true.
    bool SortContactsByLastName = true;

    // --- Commands ---
    QAction *actNewAppointment;
    QAction *actNewClient;
    QAction *actNewHairdresser;
    QAction *actNewTreatment;
    QAction *actViewAppointmants;
    QAction *actViewClients;
    QAction *actViewTreatments;
    QAction *actViewHairdressers;
    QAction *actViewHistory;
    QAction *actViewSettings;
    QAction *actEdit;
    QAction *actDelete;
    QAction *actPreview;
    QAction *actPrint;
    QAction *actRefresh;
    QAction *actAbout;
    QAction *actCurrentClientHistory;
    QAction *EditCut1;
    QAction *EditCopy1;
    QAction *EditPaste1;
    QAction *EditSelectAll1;
    QAction *EditDelete1;
    QAction *FileExit1;
    QAction *actRestoreBackup;
    QAction *actExportClients;
    QAction *actExportSpecialists;
    QAction *actImportClients;
    QAction *actExportCalendar;
    QAction *actHelpTopics;
    QAction *actWebSite; // the maker's

    // --- Menu and tool bar ---
    QToolBar *ToolBar1;
    QMenu *File1;
    QMenu *FileNew1;
    QMenu *Edit1;
    QMenu *View1;
    QMenu *Extra1;
    QMenu *Help1;

    // --- Frame ---
    QFrame *pnlMenu;
    TVpNavBar *VpNavBar1;
    TVpClock *VpClock1;
    QSplitter *splNavigation; // the navigation panel | the rest
    QFrame *pnlMainHolder;
    QSplitter *splTitle; // the title bar above the pages
    QFrame *pnlTitle;
    QLabel *pnlCaption;
    QFrame *pnlPlanerOptions;
    QLabel *pnlFilterHistoryState;
    QFrame *pnlTasksOptions;
    QLabel *pnlFilterAppState;
    // Shown while the connection to the salon's server is lost.
    TOfflineMark *lblOffline;
    QFrame *pnlPersonSorting;
    QRadioButton *rbLastNameFirst;
    QRadioButton *rbFirstNameFirst;
    QFrame *pnlSelectButton;
    TEncartaButton *btnSelect;

    // --- Views ---
    QStackedWidget *PageControl1;
    TAppointmentsPage *AppointmentsPage() const { return m_appointments; }
    TPersonsPage *ClientsPage() const { return m_clients; }
    TTreatmentsPage *TreatmentsPage() const { return m_treatments; }
    TPersonsPage *SpecialistsPage() const { return m_specialists; }
    THistoryPage *HistoryPage() const { return m_history; }
    TSettingsPage *SettingsPage() const { return m_settings; }
    TTasksPage *TasksPage() const { return m_tasks; }

    TSplashScreen *SplashScreen = nullptr;

signals:
    // A backup has been put in place of the database: the program starts
    // again on it.
    void RestartRequested();
    // The contact sort order changed (rbContacts1Click); the contact grids follow it.
    void ContactSortingChanged(bool byLastName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // formMainLayout.cpp
    void CreateFrame();
    void CreateTitleBar();
    void CreatePages();
    // formMainActions.cpp
    void CreateActions();
    void CreateMenu();
    void CreateToolBar();
    bool EditableItemShown() const;
    void UpdateTextBoxActions();
    void RequestUpdateActions();
    bool RouteMenuKey(QObject *watched, QEvent *event);
    // formMainCommands.cpp
    void actViewAppointmantsExecute();
    void actViewClientsExecute();
    void actViewTreatmentsExecute();
    void actViewHairdressersExecute();
    void actViewHistoryExecute();
    void actViewSettingsExecute();
    void actEditExecute();
    void actDeleteExecute();
    void actRefreshExecute();
    // formMainAppointments.cpp
    void ConnectAppointmentsPage();
    void btnSelectClick();
    void actNewAppointmentExecute();
    // Asked by the day view to edit an appointment: opens the appointment
    // dialog unless one is open; true when the user accepted.
    bool VpDayView1OwnerEditEvent(TVpDayView &view, TAppointmentEdit &edit);
    // formMainHelp.cpp
    void o1Click();
    void N01Click();
    void actAboutExecute();
    // Before the window closes: asks what to do with an appointment being
    // edited and with appointments that were not stored. False keeps the
    // window open (a close may follow by itself once the planner has stored).
    bool PlannerMayClose();
    // formMainContacts.cpp
    void ConnectContactPages();
    void actNewClientExecute();
    void actNewHairdresserExecute();
    int AddClientForAppointment();
    // The contact grid of the page shown, or null.
    TVpContactGrid *ShownContactGrid() const;
    // formMainBackup.cpp
    void actRestoreBackupExecute();
    // formMainExchange.cpp
    void ExportPeopleExecute(bool specialists);
    void actImportClientsExecute();
    void actExportCalendarExecute();
    // formMain.cpp
    void FormCreate();
    void FormActivate();
    void VpNavBar1ItemClick(int index);
    void pnlMenuResize();
    void rbContacts1Click();
    void ShowPersons(const QString &rowSource);
    // formMainPages.cpp: the Treatments, History and Settings pages.
    void ConnectTreatmentsPage();
    void ConnectHistoryPage();
    void ConnectSettingsPage();
    void SettingsLanguageChanged();
    void SettingsTermChanged(int term);
    // formMainHistory.cpp
    void SelectHistoryClients();
    // The client list's current client: its history on the History page.
    void actCurrentClientHistoryExecute();
    void HistoryPreview();
    void HistoryPrint();
    // formMainPrint.cpp
    TVpPrinter &ScheduleEngine() const;
    void SetUpSchedulePrinting();
    void ApplyPrintTexts();
    void ApplyPrintSalonSettings();
    void VpControlLink1GetVariable(const QString &name, QString &value, bool &change);
    // The report setup and the engine's set-up; false when cancelled or
    // nothing is to be printed. start and end are the page dates to print.
    bool SetupSchedulePrint(bool print, QDate &start, QDate &end);
    void PrintSchedule(const QDate &start, const QDate &end);
    void actPreviewExecute();
    void actPrintExecute();

    TDataModule1 &m_data;
    TAppointmentsPage *m_appointments;
    TPersonsPage *m_clients;
    TPersonsPage *m_specialists;
    TTreatmentsPage *m_treatments = nullptr;
    THistoryPage *m_history = nullptr;
    TSettingsPage *m_settings = nullptr;
    TTasksPage *m_tasks = nullptr;
    bool m_appointmentDialogOpen = false;
    TDialogAppointment *m_appointmentDialog = nullptr;
    bool m_shown = false;
    // The planner's card file holds the persons Persons shows.
    bool m_contactsRead = false;
    QTimer *m_updateTimer;
};

// The program's main window (the one created at start-up), or nullptr.
TMain *Main();
