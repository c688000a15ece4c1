// SPDX-License-Identifier: GPL-3.0-or-later
// The real program entry, driven from inside once its window exists: each
// argument NAME=TEXT types TEXT into the box NAME and leaves it,
// paste:NAME=TEXT puts TEXT into it as a paste does, click:NAME clicks the
// check box NAME, pick:NAME=TEXT chooses TEXT in the list NAME. Then it
// prints what the window uses (one "what<TAB>value" line each) and quits,
// before and after the steps, so tests can start the program twice and compare.
#include "base/Catalogue.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/formMain.h"
#include "planner/VpDayView.h"
#include "startup/Application.h"
#include "support/ScriptedUiServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Lines before the steps start with "was ".
bool g_stepsDone = false;

void Print(const char *what, const QString &value)
{
    std::printf("%s%s\t%s\n", g_stepsDone ? "" : "was ", what, qPrintable(value));
}

void Leave(TMain &main, QWidget *box)
{
    auto *database = main.findChild<QLineEdit *>(QStringLiteral("lDB"));
    QWidget *other = box == database ? main.findChild<QLineEdit *>(QStringLiteral("lCompName")) : database;
    other->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([other] { return QApplication::focusWidget() == other; }))
        qFatal("%s does not take the focus", qPrintable(other->objectName()));
}

void Focus(QWidget *box)
{
    box->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }))
        qFatal("%s does not take the focus", qPrintable(box->objectName()));
}

void Step(TMain &main, const QString &step)
{
    QString how;
    QString rest = step;
    for (const QString &prefix : {QStringLiteral("click:"), QStringLiteral("pick:"), QStringLiteral("paste:")}) {
        if (rest.startsWith(prefix)) {
            how = prefix.chopped(1);
            rest = rest.mid(prefix.size());
        }
    }
    const qsizetype equals = rest.indexOf(QLatin1Char('='));
    const QString name = rest.left(equals);
    const QString text = equals < 0 ? QString() : rest.mid(equals + 1);
    if (how == QStringLiteral("click")) {
        auto *box = main.findChild<QCheckBox *>(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    } else if (how == QStringLiteral("pick")) {
        auto *list = main.findChild<QComboBox *>(name);
        Focus(list);
        for (int i = 0; i < list->count() && list->currentText() != text; ++i)
            QTest::keyClick(list, list->currentIndex() < list->findText(text) ? Qt::Key_Down : Qt::Key_Up);
        Leave(main, list);
    } else {
        auto *box = main.findChild<QLineEdit *>(name);
        Focus(box);
        box->selectAll();
        if (how == QStringLiteral("paste")) {
            box->insert(text);
        } else {
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, text);
        }
        Leave(main, box);
    }
}

void Report(TMain &main)
{
    Print("title", main.windowTitle());
    Print("hours", QStringLiteral("%1 %2").arg(main.AppointmentsPage()->DayView()->Style().ActiveStartHour)
                       .arg(main.AppointmentsPage()->DayView()->Style().ActiveEndHour));
    Print("drag", QString::number(int(main.AppointmentsPage()->DayView()->DraggingAllowed())));
    Print("margins", QStringLiteral("%1 %2 %3 %4").arg(main.PrintMargins.top()).arg(main.PrintMargins.bottom())
                         .arg(main.PrintMargins.left()).arg(main.PrintMargins.right()));
    Print("language", LanguageCode());
    Print("specialist", TermValue(Term::EMP));
}

// Once the window shows, as the splash screen shows it.
void DriveWhenReady()
{
    TMain *main = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        main = main ? main : qobject_cast<TMain *>(window);
    if (!main || !main->isVisible()) {
        QTimer::singleShot(50, DriveWhenReady);
        return;
    }
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main))
        qFatal("the window does not become active");
    main->ShowView(TMain::AdminFolder, TMain::SettingsItem);
    Report(*main);
    g_stepsDone = true;
    const QStringList steps = QCoreApplication::arguments().mid(1);
    for (const QString &step : steps)
        Step(*main, step);
    Report(*main);
    std::fflush(stdout);
    QCoreApplication::quit();
}

void Start()
{
    QTimer::singleShot(0, DriveWhenReady);
}
Q_COREAPP_STARTUP_FUNCTION(Start)

} // namespace

int main(int argc, char **argv)
{
    TScriptedUiServices ui;
    return RunVeltrano(argc, argv);
}
