// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/formMain.h"

#include "base/PixelFont.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/PersonsPage.h"
#include "mainwindow/Pictures.h"
#include "mainwindow/SettingsPage.h"
#include "mainwindow/TasksPage.h"
#include "mainwindow/TreatmentsPage.h"
#include "planner/VpClock.h"
#include "planner/VpNavBar.h"
#include "widgets/ButtonComps.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Builds the window's fixed skeleton: a horizontal splitter with the navigation panel on the left
// and, on the right, a vertical splitter with the title bar above the stacked pages. CreateFrame
// drives the work and calls CreateTitleBar before CreatePages, because pages are handed title bar
// panels by reference. Each widget is created with a parent, which deletes it, so the members are
// plain pointers. MakePanel and TextPanel give the title bar parts their shared grey look.
const QColor PanelGrey(128, 128, 128);

// Grey with white writing; a lowered two-pixel bevel unless told otherwise.
void MakePanel(QFrame *panel, const QString &name, bool bevel = true)
{
    panel->setObjectName(name);
    // Without this a plain frame does not paint its own background and the Window colour set below
    // would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, PanelGrey);
    palette.setColor(QPalette::WindowText, Qt::white);
    // Light and Dark colour the edges of the bevel, so they are set even though the text never
    // uses them.
    palette.setColor(QPalette::Light, QColor(224, 224, 224));
    palette.setColor(QPalette::Dark, QColor(64, 64, 64));
    palette.setColor(QPalette::Mid, QColor(96, 96, 96));
    panel->setPalette(palette);
    if (bevel) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(2);
    }
}

QLabel *TextPanel(const QString &name, QWidget *parent)
{
    auto *panel = new QLabel(parent);
    MakePanel(panel, name);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text keeps Qt from guessing at rich text, so angle brackets in a caption appear as
    // typed.
    panel->setTextFormat(Qt::PlainText);
    return panel;
}

} // namespace

void TMain::CreateFrame()
{
    setWindowTitle(QStringLiteral(" "));
    setWindowIcon(Picture("act-appointments"));
    setMinimumSize(800, 540);
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));

    splNavigation = new QSplitter(Qt::Horizontal, this);
    splNavigation->setObjectName(QStringLiteral("Splitter1"));
    splNavigation->setHandleWidth(5);
    // Stops the user from dragging a side down to nothing; the panel's minimum size holds instead.
    splNavigation->setChildrenCollapsible(false);
    setCentralWidget(splNavigation);

    pnlMenu = new QFrame(splNavigation);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    // The clock is as high as the panel is wide; a limit keeps it reasonable.
    pnlMenu->setMaximumWidth(240);
    auto *menuLayout = new QVBoxLayout(pnlMenu);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(0);
    VpNavBar1 = new TVpNavBar(pnlMenu);
    VpNavBar1->setObjectName(QStringLiteral("VpNavBar1"));
    // Positions as the navigation table gives them; 3 and 6 are not used.
    VpNavBar1->SetImages({Picture("nav-clients"), Picture("act-treatments"),
                          Picture("act-hairdressers"), QIcon(), Picture("act-appointments"),
                          Picture("act-history"), QIcon(), Picture("act-settings"),
                          Picture("nav-tasks")});
    connect(VpNavBar1, &TVpNavBar::ItemClick, this, &TMain::VpNavBar1ItemClick);
    menuLayout->addWidget(VpNavBar1, 1);
    VpClock1 = new TVpClock(pnlMenu);
    VpClock1->setObjectName(QStringLiteral("VpClock1"));
    menuLayout->addWidget(VpClock1);
    // Sends the panel's resizes to eventFilter, which calls pnlMenuResize.
    pnlMenu->installEventFilter(this);
    pnlMenu->resize(89, pnlMenu->height());
    // Called by hand because Qt holds back the resize event of a widget not yet shown. The clock
    // has to exist by now.
    pnlMenuResize();

    pnlMainHolder = new QFrame(splNavigation);
    pnlMainHolder->setObjectName(QStringLiteral("pnlMainHolder"));
    // Horizontal: a docked appointment editor stands at its right, beside every page.
    auto *holderLayout = new QHBoxLayout(pnlMainHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    splTitle = new QSplitter(Qt::Vertical, pnlMainHolder);
    splTitle->setObjectName(QStringLiteral("Splitter2"));
    splTitle->setHandleWidth(5);
    splTitle->setChildrenCollapsible(false);
    holderLayout->addWidget(splTitle, 1);

    // The order matters: TAppointmentsPage and TTasksPage take references to panels made by
    // CreateTitleBar.
    CreateTitleBar();
    CreatePages();

    // Stretch 0 keeps the navigation panel's width when the window grows, and stretch 1 gives the
    // gain to the pages. The title splitter below does the same with heights.
    splNavigation->setStretchFactor(0, 0);
    splNavigation->setStretchFactor(1, 1);
    // The sizes are weights as much as pixels: QSplitter spreads any difference from the real
    // width over both sides.
    splNavigation->setSizes({89, 1000});
    splTitle->setStretchFactor(0, 0);
    splTitle->setStretchFactor(1, 1);
    splTitle->setSizes({41, 1000});

    // The size and place the window takes when it is not maximised.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // At most 1024 by 720, cut to the screen, but never under the minimum: 1920 by 1040 free
        // gives 1024 by 720, while 780 by 500 gives 800 by 540.
        resize(available.size().boundedTo(QSize(1024, 720)).expandedTo(minimumSize()));
        // Centres the window: with 1920 by 1040 free from the origin the centres are (959, 519)
        // and (511, 359), so it moves to (448, 160).
        move(available.center() - rect().center());
    }
}

void TMain::CreateTitleBar()
{
    pnlTitle = new QFrame(splTitle);
    MakePanel(pnlTitle, QStringLiteral("pnlTitle"), false);
    pnlTitle->setFont(PixelFont(QStringLiteral("Microsoft Sans Serif"), 21));
    pnlTitle->setMinimumHeight(41);
    auto *layout = new QHBoxLayout(pnlTitle);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlCaption = TextPanel(QStringLiteral("pnlCaption"), pnlTitle);
    pnlCaption->setFixedWidth(192);
    layout->addWidget(pnlCaption);

    pnlPlanerOptions = new QFrame(pnlTitle);
    MakePanel(pnlPlanerOptions, QStringLiteral("pnlPlanerOptions"));
    pnlPlanerOptions->setFixedWidth(400);
    layout->addWidget(pnlPlanerOptions);

    // The four panels from here on share the middle of the bar. A hidden one takes no room in the
    // layout, so whichever is shown fills it.
    const QFont stateFont = PixelFont(QStringLiteral("Microsoft Sans Serif"), 13, true);
    pnlFilterHistoryState = TextPanel(QStringLiteral("pnlFilterHistoryState"), pnlTitle);
    pnlFilterHistoryState->setFont(stateFont);
    pnlTasksOptions = new QFrame(pnlTitle);
    MakePanel(pnlTasksOptions, QStringLiteral("pnlTasksOptions"));
    pnlFilterAppState = TextPanel(QStringLiteral("pnlFilterAppState"), pnlTitle);
    pnlFilterAppState->setFont(stateFont);
    pnlFilterAppState->setIndent(8);

    pnlPersonSorting = new QFrame(pnlTitle);
    MakePanel(pnlPersonSorting, QStringLiteral("pnlPersonSorting"));
    pnlPersonSorting->setFont(stateFont);
    auto *sorting = new QHBoxLayout(pnlPersonSorting);
    sorting->setContentsMargins(10, 0, 10, 0);
    sorting->setSpacing(24);
    rbLastNameFirst = new QRadioButton(pnlPersonSorting);
    // The object names of the two radio buttons differ from their members, which matters for a
    // lookup by name.
    rbLastNameFirst->setObjectName(QStringLiteral("rbContacts1"));
    rbFirstNameFirst = new QRadioButton(pnlPersonSorting);
    rbFirstNameFirst->setObjectName(QStringLiteral("rbContacts2"));
    sorting->addWidget(rbLastNameFirst);
    sorting->addWidget(rbFirstNameFirst);
    sorting->addStretch(1);
    // One connection covers both buttons: radio buttons with the same parent exclude each other,
    // so choosing the other one toggles this one off and the signal still comes.
    connect(rbLastNameFirst, &QRadioButton::toggled, this, &TMain::rbContacts1Click);

    // The casts give the list a single element type; QLabel and QFrame pointers together would not
    // deduce one.
    for (QFrame *middle : {static_cast<QFrame *>(pnlFilterHistoryState), pnlTasksOptions,
                           static_cast<QFrame *>(pnlFilterAppState), pnlPersonSorting})
        layout->addWidget(middle, 1);
    // Keeps the select button on the right when no middle panel is shown.
    layout->addStretch(0);

    pnlSelectButton = new QFrame(pnlTitle);
    MakePanel(pnlSelectButton, QStringLiteral("pnlSelectButton"), false);
    pnlSelectButton->setFixedWidth(129);
    auto *selectLayout = new QHBoxLayout(pnlSelectButton);
    selectLayout->setContentsMargins(0, 0, 0, 0);
    btnSelect = new TEncartaButton(pnlSelectButton);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->setFixedSize(122, 33);
    btnSelect->setFont(PixelFont(QStringLiteral("Arial"), 11));
    selectLayout->addWidget(btnSelect, 0, Qt::AlignCenter);
    layout->addWidget(pnlSelectButton);
}

void TMain::CreatePages()
{
    PageControl1 = new QStackedWidget(splTitle);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Has to come first: both person pages below borrow its data store and control link. As the
    // first widget added, it is also the page the stack shows to begin with.
    m_appointments = new TAppointmentsPage(m_data, *pnlPlanerOptions, *pnlFilterAppState, PageControl1);
    PageControl1->addWidget(m_appointments);
    m_clients = new TPersonsPage(TPersonsPage::TKind::Clients, *m_appointments->DataStore(),
                                 *m_appointments->ControlLink(), PageControl1);
    PageControl1->addWidget(m_clients);
    m_treatments = new TTreatmentsPage(m_data, PageControl1);
    PageControl1->addWidget(m_treatments);
    // Same class as the Clients page and the same store and link; only the kind tells them apart.
    m_specialists = new TPersonsPage(TPersonsPage::TKind::Specialists, *m_appointments->DataStore(),
                                     *m_appointments->ControlLink(), PageControl1);
    PageControl1->addWidget(m_specialists);
    m_history = new THistoryPage(m_data, PageControl1);
    PageControl1->addWidget(m_history);
    m_settings = new TSettingsPage(m_data, PageControl1);
    PageControl1->addWidget(m_settings);
    // Puts its options in the title bar panel, so that panel has to live as long as the page uses
    // it.
    m_tasks = new TTasksPage(m_data, *pnlTasksOptions, PageControl1);
    PageControl1->addWidget(m_tasks);
}
