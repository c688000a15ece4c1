// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ButtonComps.h"

#include "base/ColourContrast.h"

#include <QBitmap>
#include <QDialog>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The two edge colours trade places between the raised and the sunken look in paintEvent.
const QColor EdgeLight(248, 244, 237);
const QColor EdgeDark(79, 79, 79);
constexpr int GlyphSpacing = 4;
// Room between the caption and the button's edges.
constexpr int CaptionPadding = 6;

} // namespace

TEncartaButton::TEncartaButton(QWidget *parent) : QWidget(parent)
{
    // The button never takes the keyboard focus; Enter and Escape reach it through
    // ClickFormButton.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events come only while a mouse button is held, and m_over would not
    // follow a plain hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    QFont face(QStringLiteral("MS Sans Serif"));
    face.setPixelSize(11);
    setFont(face);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    resize(sizeHint());
}

QSize TEncartaButton::sizeHint() const
{
    // Wide enough for its caption in every language; the designed size at least.
    const bool withCaption = m_showCaption && !m_caption.isEmpty();
    const int glyphWidth = m_glyph.isNull() ? 0 : m_glyph.width();
    // The gap counts only when glyph and caption are both there. A 16 pixel glyph with a 60 pixel
    // caption needs 16 + 4 + 60 + 12 = 92; the caption alone needs 72 and gets the minimum of 86.
    const int content = glyphWidth + (glyphWidth > 0 && withCaption ? GlyphSpacing : 0)
                        + (withCaption ? QFontMetrics(font()).horizontalAdvance(m_caption) : 0);
    return {std::max(86, content + 2 * CaptionPadding), 22};
}

void TEncartaButton::SetCaption(const QString &value)
{
    m_caption = value;
    // Caption, glyph and ShowCaption change the size hint, so their setters tell the layout; the
    // colour setters only repaint.
    updateGeometry();
    update();
}

void TEncartaButton::SetColor(const QColor &value)
{
    m_color = value;
    update();
}

void TEncartaButton::SetColorBorder(const QColor &value)
{
    m_colorBorder = value;
    update();
}

void TEncartaButton::SetColorOver(const QColor &value)
{
    m_colorOver = value;
    update();
}

void TEncartaButton::SetColorDown(const QColor &value)
{
    m_colorDown = value;
    update();
}

void TEncartaButton::SetShowCaption(bool value)
{
    m_showCaption = value;
    updateGeometry();
    update();
}

void TEncartaButton::SetGlyph(const QPixmap &value)
{
    m_glyph = value;
    // A null pixmap has no top-left pixel to take the colour from, so it is stored without a mask.
    if (!m_glyph.isNull()) {
        // The colour of the top-left pixel is the transparent one.
        const QColor transparent = m_glyph.toImage().pixelColor(0, 0);
        m_glyph.setMask(m_glyph.createMaskFromColor(transparent, Qt::MaskInColor));
    }
    updateGeometry();
    update();
}

TEncartaButton::TLook TEncartaButton::Look() const
{
    // A press dragged off the button looks normal but keeps m_pressed, so moving back in shows it
    // down again.
    if (!isEnabled() || !m_over)
        return TLook::Normal;
    return m_pressed ? TLook::Down : TLook::Over;
}

void TEncartaButton::Click()
{
    if (!isEnabled())
        return;
    auto *dialog = qobject_cast<QDialog *>(window());
    // Set before the signal so that a handler can read or change it. With a modal result of 1, a
    // handler that sets 0 keeps the dialog open and one that sets 2 closes it with 2; a dialog the
    // handler has already closed is no longer visible and is not ended twice.
    if (dialog && m_modalResult != 0)
        dialog->setResult(m_modalResult);
    emit Clicked();
    // The handler may have taken the result back to keep the dialog open.
    if (dialog && m_modalResult != 0 && dialog->result() != 0 && dialog->isVisible())
        dialog->done(dialog->result());
}

bool TEncartaButton::ClickFormButton(QWidget *form, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape)
        return false;
    const auto buttons = form->findChildren<TEncartaButton *>();
    // Enter looks for a Default button and Escape for a Cancel one, in nested widgets too. Hidden
    // and disabled buttons are passed over and the first match wins; false tells the caller that
    // the key was not used.
    for (TEncartaButton *button : buttons) {
        if ((enter ? button->Default() : button->Cancel()) && button->isVisible()
            && button->isEnabled()) {
            button->Click();
            return true;
        }
    }
    return false;
}

bool TEncartaButton::event(QEvent *event)
{
    // Returning true ends the event here, so no tooltip is shown and the parent is not asked for
    // one.
    if (event->type() == QEvent::ToolTip && !m_showHint)
        return true;
    return QWidget::event(event);
}

void TEncartaButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TLook look = Look();
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the frame is
    // made smaller by one to keep the right and bottom lines inside the widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);

    QColor face = m_color;
    QColor text = palette().color(QPalette::WindowText);
    if (look == TLook::Over) {
        face = m_colorOver;
        text = m_colorOverCaption;
    } else if (look == TLook::Down) {
        face = m_colorDown;
        text = m_colorOverCaption;
    }
    // The caption colour comes from the palette the button inherits, which
    // need not suit its own face (white on light grey under a dark theme).
    text = ReadableOn(face, text);
    painter.fillRect(rect(), face);
    painter.setPen(m_colorBorder);
    painter.drawRect(frame);

    if (look != TLook::Normal) {
        const QRect edge = rect().adjusted(1, 1, -1, -1);
        const QColor topLeft = look == TLook::Over ? EdgeLight : EdgeDark;
        const QColor bottomRight = look == TLook::Over ? EdgeDark : EdgeLight;
        painter.setPen(topLeft);
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        painter.drawLine(edge.topRight(), edge.bottomRight());
    }

    // Glyph and caption are centred together, the glyph on the left.
    const bool withCaption = m_showCaption && !m_caption.isEmpty();
    const QFontMetrics metrics(font());
    const int captionWidth = withCaption ? metrics.horizontalAdvance(m_caption) : 0;
    const int glyphWidth = m_glyph.isNull() ? 0 : m_glyph.width();
    const int spacing = glyphWidth > 0 && withCaption ? GlyphSpacing : 0;
    const int shift = look == TLook::Down ? 1 : 0;
    // For a width of 86, a 16 pixel glyph and a 40 pixel caption, x is (86 - 16 - 4 - 40) / 2 = 13
    // and the caption starts at 33. When pressed, both move one pixel right and down.
    int x = (width() - glyphWidth - spacing - captionWidth) / 2 + shift;
    if (glyphWidth > 0) {
        painter.drawPixmap(x, (height() - m_glyph.height()) / 2 + shift, m_glyph);
        x += glyphWidth + spacing;
    }
    if (withCaption) {
        painter.setPen(text);
        painter.drawText(QRect(x, shift, captionWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         m_caption);
    }
}

void TEncartaButton::SetOver(bool value)
{
    // Move events arrive in a stream; only a real change costs a repaint.
    if (m_over == value)
        return;
    m_over = value;
    update();
}

void TEncartaButton::enterEvent(QEnterEvent *event)
{
    SetOver(true);
    QWidget::enterEvent(event);
}

void TEncartaButton::leaveEvent(QEvent *event)
{
    SetOver(false);
    QWidget::leaveEvent(event);
}

void TEncartaButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_over = rect().contains(event->position().toPoint());
    update();
}

void TEncartaButton::mouseMoveEvent(QMouseEvent *event)
{
    SetOver(rect().contains(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TEncartaButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only after a left press on this button, and changeEvent clears that press
    // when the button is disabled or enabled meanwhile.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    const bool inside = rect().contains(event->position().toPoint());
    m_over = inside;
    update();
    // Last on purpose: the handler may close the dialog or run one of its own, so the pressed
    // state has to be settled before it.
    if (inside)
        Click();
}

void TEncartaButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // A disabled button sees no mouse, so find out afresh where it is.
        m_pressed = false;
        m_over = isEnabled() && underMouse();
        update();
    }
    QWidget::changeEvent(event);
}

TFlatButton::TFlatButton(const QIcon &icon, const QString &text, QWidget *parent)
    : QPushButton(icon, text, parent)
{
    setFlat(true);
    // In a dialog a QPushButton is auto-default unless told otherwise, and Enter could then click
    // it.
    setAutoDefault(false);
}

void TFlatButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // Leaves two pixels free on each side: at a width of 80 the dotted lines stand at x = 2 and x
    // = 77.
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
}
