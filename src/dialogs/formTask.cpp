// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/formTask.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "planner/VpTask.h"
#include "planner/VpTaskStore.h"
#include "widgets/ButtonComps.h"
#include "widgets/KeyPreview.h"
#include "widgets/LengthLimit.h"
#include "widgets/LimitedTextBox.h"
#include "widgets/WholeCharacters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>

namespace {

// Edits one planner task in a modal dialog and saves it after OK. Execute prepares the window,
// lets FillFrom copy the task into the widgets, and after a confirmed run has CopyTo write them
// back before the store posts the tasks. While the dialog is open it keeps a pointer to the task,
// used only to mark it as changed when the user types; Execute settles that mark from the outcome.
// The date below stands for "no due date": FillFrom and CopyTo translate it in opposite
// directions, so it never reaches the task.
const QDate NoDueDate(1899, 12, 30);

QFrame *Line(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel *Picture(QStyle::StandardPixmap which, QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setPixmap(parent->style()->standardIcon(which).pixmap(24, 24));
    return picture;
}

TEncartaButton *FlatButton(const QString &name, QWidget *parent)
{
    auto *button = new TEncartaButton(parent);
    button->setObjectName(name);
    button->SetColor(QColor(210, 210, 210));
    button->SetColorBorder(QColor(153, 143, 130));
    button->SetColorOver(QColor(228, 228, 228));
    button->SetColorDown(QColor(242, 242, 242));
    button->setFixedSize(75, 25);
    return button;
}

// Drops the time of day; only the date is shown.
QString ShortDate(const QDateTime &moment)
{
    return QLocale().toString(moment.date(), QLocale::ShortFormat);
}

} // namespace

TMyDialogTask::TMyDialogTask(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MyDialogTask"));
    setMinimumSize(545, 340);
    setWindowTitle(GetText(Txt::GlobalTask));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    tabTask = new QWidget;
    tabTask->setObjectName(QStringLiteral("tabTask"));
    PageControl->addTab(tabTask, GetText(Txt::Task));

    DescriptionEdit = new QLineEdit(tabTask);
    DescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    DescriptionEdit->setMaxLength(MaxDescription);
    KeepWholeCharacters(DescriptionEdit);
    SayLengthLimitOf(DescriptionEdit);
    DescriptionEdit->setAccessibleName(GetText(Txt::Task));
    DueDateLbl = new QLabel(GetText(Txt::DueDate), tabTask);
    DueDateLbl->setObjectName(QStringLiteral("DueDateLbl"));
    DueDateEdit = new QDateEdit(tabTask);
    DueDateEdit->setObjectName(QStringLiteral("DueDateEdit"));
    DueDateEdit->setCalendarPopup(true);
    DueDateEdit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    // The first day the picker knows stands for "no due date" and shows empty.
    DueDateEdit->setMinimumDate(NoDueDate);
    // A blank and not an empty string, because Qt takes an empty special text as none and would
    // show the minimum date itself.
    DueDateEdit->setSpecialValueText(QStringLiteral(" "));
    DueDateLbl->setBuddy(DueDateEdit);
    CompleteCB = new QCheckBox(GetText(Txt::Complete), tabTask);
    CompleteCB->setObjectName(QStringLiteral("CompleteCB"));
    CreatedOnLbl = new QLabel(tabTask);
    CreatedOnLbl->setObjectName(QStringLiteral("CreatedOnLbl"));
    CompletedOnLbl = new QLabel(tabTask);
    CompletedOnLbl->setObjectName(QStringLiteral("CompletedOnLbl"));
    DetailsMemo = new TLimitedTextBox(MaxDetails, tabTask);
    DetailsMemo->setObjectName(QStringLiteral("DetailsMemo"));
    DetailsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DetailsMemo->setAccessibleName(GetText(Txt::Task) + QLatin1Char(' ') + GetText(Txt::Complete));

    auto *grid = new QGridLayout(tabTask);
    grid->addWidget(DescriptionEdit, 0, 0, 1, 5);
    grid->addWidget(Line(tabTask), 1, 0, 1, 5);
    grid->addWidget(Picture(QStyle::SP_FileDialogDetailedView, tabTask), 2, 0);
    grid->addWidget(DueDateLbl, 2, 1);
    grid->addWidget(DueDateEdit, 2, 2);
    grid->addWidget(CreatedOnLbl, 2, 4);
    grid->addWidget(Picture(QStyle::SP_DialogApplyButton, tabTask), 3, 0);
    grid->addWidget(CompleteCB, 3, 1, 1, 2);
    grid->addWidget(CompletedOnLbl, 3, 4);
    grid->addWidget(Line(tabTask), 4, 0, 1, 5);
    grid->addWidget(DetailsMemo, 5, 0, 1, 5);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    OKBtn = FlatButton(QStringLiteral("OKBtn"), buttons);
    OKBtn->SetCaption(QStringLiteral("OK"));
    OKBtn->SetDefault(true);
    CancelBtn = FlatButton(QStringLiteral("CancelBtn"), buttons);
    CancelBtn->SetCaption(GetText(Txt::DialogCancel));
    CancelBtn->SetCancel(true);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->addStretch(1);
    buttonLayout->addWidget(OKBtn);
    buttonLayout->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addWidget(buttons);

    connect(OKBtn, &TEncartaButton::Clicked, this, &TMyDialogTask::OKBtnClick);
    connect(CancelBtn, &TEncartaButton::Clicked, this, &QDialog::reject);
    // textEdited is sent for typing but not for setText, so filling the box does not mark the
    // task.
    connect(DescriptionEdit, &QLineEdit::textEdited, this, [this] {
        if (m_task)
            m_task->SetChanged(true);
    });
    // Unlike the signal above, textChanged is also sent when the program sets the text, which is
    // why FillFrom clears m_task first.
    connect(DetailsMemo, &QPlainTextEdit::textChanged, this, &TMyDialogTask::DetailsMemoChange);
    // The label follows the tick at once, before anything is saved.
    connect(CompleteCB, &QCheckBox::toggled, CompletedOnLbl, &QLabel::setVisible);
    new TKeyPreview(this, [this](QKeyEvent *event) { return TEncartaButton::ClickFormButton(this, event->key()); });
}

// Keeps the task's address, so the task must outlive the dialog's use of it.
void TMyDialogTask::FillFrom(TVpTask &task)
{
    // Setting the details below runs DetailsMemoChange; with no task set, that does not count as a
    // change by the user.
    m_task = nullptr;
    DescriptionEdit->setText(task.Description());
    DueDateEdit->setDate(task.DueDate().isValid() ? task.DueDate() : NoDueDate);
    DetailsMemo->setPlainText(task.Details());
    CompleteCB->setChecked(task.Complete());
    // An unfinished task has no date to show, so ticking the box brings up the bare word.
    CompletedOnLbl->setText(task.CompletedOn().isValid()
                                ? GetText(Txt::Completed) + QLatin1Char(' ') + ShortDate(task.CompletedOn())
                                : GetText(Txt::Completed));
    // toggled is sent only when the tick changes. For an unfinished task the box stays unticked
    // and no signal would hide the label.
    CompletedOnLbl->setVisible(task.Complete());
    CreatedOnLbl->setText(GetText(Txt::TaskCreated) + QLatin1Char(' ') + ShortDate(task.CreatedOn()));
    m_task = &task;
}

void TMyDialogTask::CopyTo(TVpTask &task) const
{
    task.SetDescription(DescriptionEdit->text());
    task.SetDueDate(DueDateEdit->date() == NoDueDate ? QDate() : DueDateEdit->date());
    task.SetDetails(DetailsMemo->toPlainText());
    task.SetComplete(CompleteCB->isChecked());
}

// Cuts text that grew beyond MaxDetails, for example by pasting, and marks the task as changed.
void TMyDialogTask::DetailsMemoChange()
{
    const QString text = DetailsMemo->toPlainText();
    if (text.size() > MaxDetails) {
        QTextCursor cursor = DetailsMemo->textCursor();
        // Read before the text is replaced, because setPlainText puts the cursor at the start. It
        // is limited to the new length, as the old position may lie in the part cut off.
        const int position = qMin(cursor.position(), int(MaxDetails));
        DetailsMemo->setPlainText(text.left(MaxDetails));
        cursor = DetailsMemo->textCursor();
        cursor.setPosition(position);
        DetailsMemo->setTextCursor(cursor);
        // setPlainText above has already run this method again with the shortened text, and that
        // inner call marked the task.
        return;
    }
    if (m_task)
        m_task->SetChanged(true);
}

// The table keeps 255 characters of details: longer ones are refused here
// with a message rather than by the database.
void TMyDialogTask::OKBtnClick()
{
    // Counted the same way as in DetailsMemoChange, but against StoredDetails, the limit of what
    // can be saved.
    const int length = int(DetailsMemo->toPlainText().size());
    if (length > StoredDetails) {
        Ui().MessageBox(GetText(Txt::GlobalTask),
                        GetText(Txt::DetailsHoldMostCharacters).arg(StoredDetails).arg(length),
                        TUiServices::Icon::Error, TUiServices::Buttons::Ok);
        DetailsMemo->setFocus();
        return;
    }
    // Execute reads this flag, so every other way of closing the dialog counts as cancelled.
    m_cancelled = false;
    accept();
}

// The owner is also the parent of each dialog. The starting size equals the minimum size
// TMyDialogTask sets for itself.
TMyTaskEditDialog::TMyTaskEditDialog(QWidget *owner)
    : QObject(owner), m_owner(owner), m_size(545, 340)
{
}

// True means that the user confirmed with OK. Without a task, a store or a selected resource no
// dialog opens.
bool TMyTaskEditDialog::Execute(TVpTask *task)
{
    if (!task || !m_dataStore || m_dataStore->ResourceID() < 0)
        return false;
    // An id of -1 marks a task not stored yet. It is given tomorrow as due date before FillFrom
    // reads it, replacing any date it had.
    if (task->RecordID() == -1)
        task->SetDueDate(QDate::currentDate().addDays(1));

    TMyDialogTask form(m_owner);
    // The form lives on the stack, so the pointer is valid only until the reset at the end.
    m_form = &form;
    if (m_options & Sizeable)
        form.setSizeGripEnabled(true);
    else
        form.setFixedSize(m_size);
    form.resize(m_size);
    // Centring needs the final size, so it follows resize. With 1920 by 1040 available from the
    // origin and a form of 545 by 340, the corner goes to 687, 350.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    // An ordinary window would open behind one that stays on top. The flag is set before exec
    // because changing flags hides a window already shown.
    if (QWidget *active = QApplication::activeWindow();
        active && active->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        form.setWindowFlag(Qt::WindowStaysOnTopHint);

    const QString title = task->Description().isEmpty() ? GetText(Txt::PlannerNew) : task->Description();
    form.setWindowTitle(title + QStringLiteral(" - ") + GetText(Txt::Task));
    form.FillFrom(*task);
    form.DescriptionEdit->setFocus();
    // Sent once the form is filled and before exec, which returns only when the dialog closes.
    emit FormShown(&form);
    form.exec();

    const bool result = !form.Cancelled();
    // Typing may have marked the task already: a cancel takes the mark back, and OK sets it even
    // when only the date or the tick changed, which no handler marks.
    task->SetChanged(result);
    if (result) {
        form.CopyTo(*task);
        m_dataStore->PostTasks();
    }
    m_form = nullptr;
    return result;
}
