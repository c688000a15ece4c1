// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/winslhlp.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Runs the help window: clicking a topic word puts its text into the read-only box. Each topic is
// known by its tag, which the constructor stores as a property on the label and which turns into
// catalogue ids by adding a base. The labels have no class of their own; the window filters their
// mouse events for the hover colour and the click. ShowBeside sizes the window to the screen and
// places it with HelpWindowPlace, which is plain arithmetic on rectangles.
const QColor HelpBackground(185, 220, 255);
const QColor TopicColor(Qt::blue);
const QColor TopicHoverColor(Qt::white);
// Topic n (1 to 10) has its word and help text at these bases + n; manual
// topic tag n (11 to 18) likewise.
constexpr int TopicTagBase = Txt::General - 1;
constexpr int HelpTextBase = Txt::GeneralInformationText - 1;
constexpr int ManualHeading = Txt::Manual;
// The manual's tags start at 11, so 11 is taken off here: tag 11 gives Booking itself, tag 13 the
// id two after it.
constexpr int ManualTagBase = Txt::Booking - 11;
constexpr int ManualTextBase = Txt::BookingText - 11;
constexpr int AllTopicCount = TWinSlHelp::TopicCount + TWinSlHelp::ManualTopicCount;
// Room for a help text at a size people read without leaning in.
const QSize ReadableSize(460, 640);

// Expects a tag from 1 to 18 and does not check it. Tag 10 is the last to use the first base.
// TopicTextId splits at the same place, so word and text stay paired.
int TopicWordId(int tag)
{
    return tag <= TWinSlHelp::TopicCount ? TopicTagBase + tag : ManualTagBase + tag;
}

int TopicTextId(int tag)
{
    return tag <= TWinSlHelp::TopicCount ? HelpTextBase + tag : ManualTextBase + tag;
}

void SetTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

// On a screen 1920 wide, a help window of 470 beside a main window from 300 to 1299 does not fit
// on the left (300 - 470 = -170) and goes to 1300. Beside a maximised main window 1920 + 470 is
// too far right, so it ends at 1920 - 470 = 1450.
QPoint HelpWindowPlace(const QRect &mainFrame, const QSize &helpFrame, const QRect &screen)
{
    int left = mainFrame.left() - helpFrame.width();
    if (left < screen.left()) {
        // QRect::right() is the last pixel inside, one less than left plus width, hence the + 1
        // here and below.
        left = mainFrame.right() + 1;
        if (left + helpFrame.width() > screen.right() + 1)
            left = screen.right() + 1 - helpFrame.width();
    }
    // Moves the window up when its lower edge would pass the bottom of the screen.
    const int top = std::min(mainFrame.top(), screen.bottom() + 1 - helpFrame.height());
    // The left and top edges win over the others: a window larger than the area keeps its top left
    // corner visible.
    return {std::max(left, screen.left()), std::max(top, screen.top())};
}

TWinSlHelp::TWinSlHelp(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
    , Label1(new QLabel(this))
    , Label4(new QLabel(this))
    , Image1(new QLabel(this))
    , GroupBox1(new QFrame(this))
    , lblManual(new QLabel(this))
    , Memo1(new QPlainTextEdit(this))
    , Button1(new QPushButton(this))
{
    setObjectName(QStringLiteral("WinSlHelp"));
    setWindowTitle(QStringLiteral("Help"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, HelpBackground);
    setPalette(palette);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Veltrano   -   Help"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Label4->setMinimumHeight(41);
    SetTextColor(Label4, Qt::red);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(windowTitle());
    Image1->setPixmap(QIcon(QStringLiteral(":/resources/pictures/help.svg")).pixmap(32, 32));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFrameShape(QFrame::HLine);
    GroupBox1->setFrameShadow(QFrame::Sunken);

    QFont topicFont = font;
    topicFont.setBold(true);
    topicFont.setUnderline(true);
    // Tags run from 1 without a break and are appended in order; Topic() relies on this when it
    // looks up index tag - 1.
    for (int tag = 1; tag <= AllTopicCount; ++tag) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label2_%1").arg(tag));
        label->setProperty("tag", tag);
        label->setFont(topicFont);
        label->setCursor(Qt::PointingHandCursor);
        // Without tracking, a label gets move events only while a button is held, and the hover
        // colour would not appear.
        label->setMouseTracking(true);
        label->installEventFilter(this);
        SetTextColor(label, TopicColor);
        Topics.append(label);
    }

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Tab moves on to the next control, so the keyboard does not get stuck in the text box.
    Memo1->setTabChangesFocus(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Memo1->setMinimumSize(214, 120);
    // The text itself in the desktop's own font, not the window's 11 pixels.
    Memo1->setFont(QApplication::font());
    lblManual->setObjectName(QStringLiteral("lblManual"));
    QFont headingFont = font;
    headingFont.setBold(true);
    lblManual->setFont(headingFont);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedSize(70, 20);
    connect(Button1, &QPushButton::clicked, this, &TWinSlHelp::Button1Click);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    layout->addWidget(Label1);
    auto *heading = new QGridLayout;
    heading->addWidget(Label4, 0, 0);
    // Shares the cell with Label4, so the picture lies in the middle over that label.
    heading->addWidget(Image1, 0, 0, Qt::AlignCenter);
    layout->addLayout(heading);
    layout->addWidget(GroupBox1);
    auto *topics = new QGridLayout;
    topics->setContentsMargins(4, 4, 4, 4);
    topics->setVerticalSpacing(3);
    constexpr int TopicsPerColumn = TopicCount / 2;
    // Fills column by column, five to each: i = 7, tag 8, goes to row 2 of the second column.
    for (int i = 0; i < TopicCount; ++i)
        topics->addWidget(Topics.at(i), i % TopicsPerColumn, i / TopicsPerColumn);
    topics->addWidget(lblManual, TopicsPerColumn, 0, 1, 2);
    constexpr int ManualPerColumn = ManualTopicCount / 2;
    // Starts one row below the heading, which has row 5 to itself. With four to a column, i = 5,
    // tag 16, goes to row 5 + 1 + 1 = 7 of the second column.
    for (int i = 0; i < ManualTopicCount; ++i)
        topics->addWidget(Topics.at(TopicCount + i), TopicsPerColumn + 1 + i % ManualPerColumn, i / ManualPerColumn);
    topics->setRowMinimumHeight(TopicsPerColumn, 24);
    layout->addLayout(topics);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Button1, 0, Qt::AlignRight);

    FormCreate();
    // The words of the moment may ask for more room than the default size.
    ensurePolished();
    resize(ReadableSize.expandedTo(minimumSizeHint()));
}

void TWinSlHelp::ShowBeside(const QWidget &main)
{
    const QScreen *screen = main.screen() ? main.screen() : QApplication::primaryScreen();
    // With no screen at all the area is the window's own size at the origin, so the resize below
    // changes nothing.
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
    // A window taller than the screen would hide its Close button.
    resize(size().boundedTo(area.size()));
    const QRect frame = main.frameGeometry();
    // Its frame is known only once it is shown: placed before, corrected after.
    move(HelpWindowPlace(frame, frameGeometry().size(), area));
    show();
    move(HelpWindowPlace(frame, frameGeometry().size(), area));
}

// Runs once, from the constructor, after Topics is filled; the words are not looked up again
// afterwards.
void TWinSlHelp::FormCreate()
{
    Button1->setText(GetText(Txt::HelpClose));
    Memo1->setPlainText(QStringLiteral("\n\n") + GetText(Txt::ClickBlueWordsAbove));
    Memo1->setAccessibleName(GetText(Txt::HelpText));
    lblManual->setText(GetText(ManualHeading));
    lblManual->setAccessibleName(lblManual->text());
    for (QLabel *label : std::as_const(Topics)) {
        const QString text = GetText(TopicWordId(label->property("tag").toInt()));
        label->setText(text);
        label->setAccessibleName(text);
    }
}

bool TWinSlHelp::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    // The test against Topics keeps Label1, Label4 and other labels out of the topic handling.
    if (!label || !Topics.contains(label))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        Label2MouseMove(label);
        break;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        Label2MouseUp(label);
        // Qt sends the release to the label that was pressed even when the pointer has left it.
        // Testing the position lets the user call off a click by dragging away.
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint()))
            Label2Click(label->property("tag").toInt());
        break;
    }
    case QEvent::Leave:
        Label2MouseLeave(label);
        break;
    default:
        break;
    }
    // The event is only watched, not used up: the base class decides, and the label still gets it.
    return QWidget::eventFilter(watched, event);
}

// ShowTopic comes through here too, so a topic opened by the program and one clicked show the same
// text.
void TWinSlHelp::Label2Click(int tag)
{
    Memo1->setPlainText(GetText(TopicTextId(tag)));
}

void TWinSlHelp::Label2MouseMove(QLabel *label)
{
    SetTextColor(label, TopicHoverColor);
}

void TWinSlHelp::Label2MouseUp(QLabel *label)
{
    SetTextColor(label, TopicColor);
}

void TWinSlHelp::Label2MouseLeave(QLabel *label)
{
    SetTextColor(label, TopicColor);
}

void TWinSlHelp::Button1Click()
{
    close();
}
