#include "extras/winslhlp.h"

#include "startup/Catalogue.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor HelpBackground(185, 220, 255);
const QColor TopicColor(Qt::blue);
const QColor TopicHoverColor(Qt::white);
constexpr int TopicTagBase = 901;  // topic word n is text 901 + n
constexpr int HelpTextBase = 911;  // help text of topic n is text 911 + n

void SetTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

TWinSlHelp::TWinSlHelp(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
    , Label1(new QLabel(this))
    , Label4(new QLabel(this))
    , Image1(new QLabel(this))
    , GroupBox1(new QFrame(this))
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
    for (int tag = 1; tag <= TopicCount; ++tag) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label2_%1").arg(tag));
        label->setProperty("tag", tag);
        label->setFont(topicFont);
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        SetTextColor(label, TopicColor);
        Topics.append(label);
    }

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Memo1->setMinimumSize(214, 120);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedSize(70, 20);
    connect(Button1, &QPushButton::clicked, this, &TWinSlHelp::Button1Click);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    layout->addWidget(Label1);
    auto *heading = new QGridLayout;
    heading->addWidget(Label4, 0, 0);
    heading->addWidget(Image1, 0, 0, Qt::AlignCenter);
    layout->addLayout(heading);
    layout->addWidget(GroupBox1);
    auto *topics = new QGridLayout;
    topics->setContentsMargins(4, 4, 4, 4);
    topics->setVerticalSpacing(3);
    constexpr int TopicsPerColumn = TopicCount / 2;
    for (int i = 0; i < TopicCount; ++i)
        topics->addWidget(Topics.at(i), i % TopicsPerColumn, i / TopicsPerColumn);
    layout->addLayout(topics);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Button1, 0, Qt::AlignRight);

    FormCreate();
    // The words of the moment may ask for more room than the default size.
    ensurePolished();
    resize(QSize(224, 430).expandedTo(minimumSizeHint()));
}

void TWinSlHelp::FormCreate()
{
    Button1->setText(GetText(900));
    Memo1->setPlainText(QStringLiteral("\n\n") + GetText(901));
    Memo1->setAccessibleName(GetText(3400));
    for (QLabel *label : std::as_const(Topics)) {
        const QString text = GetText(TopicTagBase + label->property("tag").toInt());
        label->setText(text);
        label->setAccessibleName(text);
    }
}

bool TWinSlHelp::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label || !Topics.contains(label))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        Label2MouseMove(label);
        break;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        Label2MouseUp(label);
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
    return QWidget::eventFilter(watched, event);
}

void TWinSlHelp::Label2Click(int tag)
{
    Memo1->setPlainText(GetText(HelpTextBase + tag));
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
