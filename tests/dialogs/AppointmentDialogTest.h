// SPDX-License-Identifier: GPL-3.0-or-later
// The appointment dialog's tests share this: a planner as the main window
// lends it to the dialog, and a small salon.
#pragma once

#include "support/DataModuleFixture.h"

#include "dialogs/AppointmentEdit.h"
#include "dialogs/AppointmentValues.h"
#include "dialogs/formAppointment.h"
#include "planner/VpControlLink.h"
#include "planner/VpDayPainter.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "base/Catalogue.h"
#include "support/ScriptedUiServices.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

inline const QDate Day(2026, 3, 10);
constexpr int SlotsPerHour = 4;  // granularity position 3: 15 minutes

// The parts of the main window the appointment dialog works with: the day
// view on its data store and control link, the calendar column with its
// splitter, and the holder the docked editor goes into.
struct TPlanner
{
    QWidget window;
    QHBoxLayout *holderLayout = new QHBoxLayout(&window);
    TVpDayView *view = new TVpDayView(&window);
    QWidget *splitter = new QWidget(&window);
    QWidget *calendar = new QWidget(&window);
    TVpFlexDataStore store;
    TVpControlLink link;
    std::function<void(int)> clientHook;
    std::function<void(int)> specialistHook;
    std::function<void()> treatmentHook;
    // When set, the editor docks here instead (as in the main window, where
    // the planner and the calendar column share one splitter).
    QSplitter *dockSplitter = nullptr;
    TDialogAppointment *dialog = nullptr;
    std::function<void(TDialogAppointment &)> script;
    int dialogsOpened = 0;

    explicit TPlanner(TDataModule1 &data)
    {
        holderLayout->addWidget(view, 1);
        holderLayout->addWidget(splitter);
        holderLayout->addWidget(calendar);
        splitter->setFixedWidth(9);
        calendar->setFixedWidth(174);
        store.SetEventsDataSet(&data.Appointments);
        using F = TVpEventField;
        store.EventMappings = {
            {"id", F::RecordID}, {"date", F::StartTime}, {"end_time", F::EndTime, true},
            {"Description", F::Description, true}, {"ResourceId", F::ResourceID}, {"note", F::Note},
            {"EmployeeCategory", F::Category, true}};
        store.EventMappings.append(AppointmentUserFieldMappings());
        store.SetDate(Day);
        store.SetResourceID(1);
        link.SetDataStore(&store);
        view->SetControlLink(&link);
        view->SetGranularity(3);
        view->SetNumDays(1);
        view->SetDraggingAllowed(true);
        view->OwnerChanges =
            AppointmentChanges(data, [this](TVpDayView &, TAppointmentEdit &edit) { return Edit(edit); });
        window.resize(900, 600);
        window.show();
    }

    TAppointmentHost Host()
    {
        TAppointmentHost host;
        host.DayView = view;
        host.CalendarColumn = calendar;
        host.CalendarSplitter = splitter;
        host.MainHolder = &window;
        if (dockSplitter) {
            host.MainHolder = dockSplitter;
            host.CalendarColumn = dockSplitter->widget(1);
            host.CalendarSplitter = nullptr;
        }
        host.ClientContactChanged = &clientHook;
        host.SpecialistContactChanged = &specialistHook;
        host.TreatmentDblClick = &treatmentHook;
        return host;
    }

    // What the main window's owner edit does, with the script driving the
    // open dialog; a script that does not end the dialog leaves it cancelled.
    bool Edit(TAppointmentEdit &edit)
    {
        TDialogAppointment editor(Host(), &window);
        dialog = &editor;
        ++dialogsOpened;
        QTimer::singleShot(0, &editor, [this, &editor] {
            if (!QTest::qWaitFor([&] { return editor.isVisible() || editor.Docked(); }))
                return;
            // Focus moves between its boxes only in the active window.
            if (editor.isVisible()) {
                editor.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&editor));
            }
            if (script)
                script(editor);
            if (!editor.IsClosed())
                editor.CancelBtn->click();
        });
        const bool accepted = editor.EditAppointment(edit);
        dialog = nullptr;
        return accepted;
    }

    void NewAt(int hour, int minute = 0)
    {
        view->SelectSlot(Day, hour * SlotsPerHour + minute / 15);
        view->AddEventAtSelection();
    }

    void EditStored(int recordId)
    {
        for (TVpEvent *event : store.Events()) {
            if (event->RecordID() == recordId)
                view->SetActiveEvent(event);
        }
        view->EditActiveEvent();
    }

    // The centre of the slot at time on the day shown first.
    QPoint SlotPoint(const QTime &time) const
    {
        const TVpDayGeometry g = view->Painter().Geometry(view->PlannerRect());
        const int row = VpTime::RowOfTime(time, view->Granularity());
        return QPoint(g.dayColumns.at(0).center().x(), g.scale.RowToY(row) + g.scale.rowHeight / 2);
    }

    void Drag(const QTime &from, const QTime &to)
    {
        const auto mouse = [this](QEvent::Type type, const QPoint &point, Qt::MouseButtons buttons) {
            QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        mouse(QEvent::MouseButtonPress, SlotPoint(from), Qt::LeftButton);
        mouse(QEvent::MouseMove, SlotPoint(from) + QPoint(0, 10), Qt::LeftButton);
        mouse(QEvent::MouseMove, SlotPoint(to), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, SlotPoint(to), Qt::NoButton);
    }

    TVpEvent *EventAt(const QDateTime &start) const
    {
        for (TVpEvent *event : store.Events()) {
            if (event->StartTime() == start)
                return event;
        }
        return nullptr;
    }
};

inline void Pick(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    QTest::keyClicks(combo, text);
}

inline void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The salon of every test: two clients, a specialist, three treatments.
class TAppointmentDialogTest : public QObject
{
protected:
    TTestEnvironment env;
    std::unique_ptr<TDataModuleFixture> salon;
    std::unique_ptr<TScriptedUiServices> ui;
    std::unique_ptr<TPlanner> planner;
    int jansen = 0, pieters = 0, anna = 0, cut = 0, colour = 0, perm = 0;
    QLocale locale;

    int StoredCount() const { return salon->Count(QStringLiteral("appointment")); }

    void OpenSalon()
    {
        SetLanguageCode(QStringLiteral("E"));
        salon = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(salon->Start(QStringLiteral("salon"), false));
        jansen = salon->AddClient(QStringLiteral("Jansen"), QStringLiteral("Piet"));
        pieters = salon->AddClient(QStringLiteral("Pieters"), QStringLiteral("Mia"));
        anna = salon->AddSpecialist(QStringLiteral("Aalders"), QStringLiteral("Anna"), 4);
        cut = salon->AddTreatment(QStringLiteral("Cut"), 27.50, 45);
        colour = salon->AddTreatment(QStringLiteral("Colour"), 60, 90);
        perm = salon->AddTreatment(QStringLiteral("Perm"), 1234.56, 120);
        ui = std::make_unique<TScriptedUiServices>();
        QVERIFY(salon->dm->RefreshAll());
        planner = std::make_unique<TPlanner>(*salon->dm);
    }

    void CloseSalon()
    {
        QLocale::setDefault(locale);
        planner.reset();
        ui.reset();
        salon.reset();
    }
};
