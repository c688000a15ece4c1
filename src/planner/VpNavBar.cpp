// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpNavBar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Draws and drives a bar of stacked folder buttons with the active folder's items between them.
// Positions are not stored: FolderButtonRect, ItemsArea and ItemRect work them out from the folder
// list, the active folder, the font and the widget size, and both painting and hit testing use
// them, so a change there moves the picture and the clickable areas together. The mouse handlers
// record hovered and pressed indices and ask for a repaint, which reads them back. A click is
// completed on release, which then changes the active folder or the selection. Hovered and pressed
// items are indices into the active folder, while the selected item is paired with its own folder.
const QColor BarGrey(128, 128, 128);
const QColor Highlight(255, 255, 255);
const QColor Shadow(64, 64, 64);
const QColor ButtonFace(212, 208, 200);
const QColor ButtonShadow(128, 128, 128);

// ItemHeight and PaintItem both take this off each side of the width; if they differed, a caption
// could wrap into more lines than its item has room for.
constexpr int TextMargin = 4;
constexpr int IconFrame = 4;

// A two-line bevel: raised when light is on the top-left, sunken otherwise.
void DrawBevel(QPainter &painter, const QRect &rect, bool raised)
{
    const QColor topLeft = raised ? Highlight : Shadow;
    const QColor bottomRight = raised ? Shadow : Highlight;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

TVpNavBar::TVpNavBar(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // show.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent must cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void TVpNavBar::SetImages(const QList<QIcon> &images)
{
    m_images = images;
    update();
}

void TVpNavBar::ClearFolders()
{
    // The indices below refer to the list being emptied, so they go back to -1 with it. The images
    // stay.
    m_folders.clear();
    m_activeFolder = -1;
    m_selectedFolder = -1;
    m_selectedItem = -1;
    m_hoverItem = -1;
    m_pressedItem = -1;
    m_pressedFolder = -1;
    updateGeometry();
    update();
}

int TVpNavBar::AddFolder(const QString &caption)
{
    m_folders.append(Folder{caption, {}});
    // The first folder becomes active, so a bar that has folders also has a valid active one.
    if (m_activeFolder < 0)
        m_activeFolder = 0;
    updateGeometry();
    update();
    return int(m_folders.size()) - 1;
}

void TVpNavBar::AddItem(int folder, const QString &caption, int iconIndex)
{
    // An unknown folder is ignored silently. The icon number is stored unchecked and tested only
    // when painting.
    if (folder < 0 || folder >= m_folders.size())
        return;
    m_folders[folder].items.append(Item{caption, iconIndex});
    updateGeometry();
    update();
}

int TVpNavBar::ItemCount(int folder) const
{
    // An invalid folder counts as empty, so callers that test an item against this count reject a
    // bad folder by the same test.
    return folder >= 0 && folder < m_folders.size() ? int(m_folders[folder].items.size()) : 0;
}

QString TVpNavBar::FolderCaption(int folder) const
{
    return folder >= 0 && folder < m_folders.size() ? m_folders[folder].caption : QString();
}

QString TVpNavBar::ItemCaption(int folder, int item) const
{
    if (item < 0 || item >= ItemCount(folder))
        return {};
    return m_folders[folder].items[item].caption;
}

int TVpNavBar::ItemIcon(int folder, int item) const
{
    if (item < 0 || item >= ItemCount(folder))
        return -1;
    return m_folders[folder].items[item].iconIndex;
}

void TVpNavBar::SetActiveFolder(int folder)
{
    if (folder < 0 || folder >= m_folders.size() || folder == m_activeFolder)
        return;
    m_activeFolder = folder;
    // Both are indices into the folder being left; kept, they would highlight an unrelated item of
    // the new one.
    m_hoverItem = -1;
    m_pressedItem = -1;
    update();
}

int TVpNavBar::SelectedItemIn(int folder) const
{
    return folder >= 0 && m_selectedFolder == folder ? m_selectedItem : -1;
}

void TVpNavBar::SetSelectedItem(int item)
{
    // With three items this accepts -1 to 2, where -1 clears the selection.
    if (item < -1 || item >= ItemCount(m_activeFolder))
        return;
    // Folder and item change together, so either both are -1 or both name an existing item.
    m_selectedFolder = item < 0 ? -1 : m_activeFolder;
    m_selectedItem = item;
    update();
}

int TVpNavBar::ButtonHeight() const
{
    return fontMetrics().height() + 10;
}

// The folder buttons up to the active one stand at the top, the others at the
// bottom; the items of the active folder fill the space between.
QRect TVpNavBar::FolderButtonRect(int folder) const
{
    if (folder < 0 || folder >= m_folders.size())
        return {};
    const int h = ButtonHeight();
    // With four folders, folder 1 active, buttons 23 high and a widget 400 high, folders 0 and 1
    // start at 0 and 23, folders 2 and 3 at 354 and 377.
    if (folder <= m_activeFolder)
        return QRect(0, folder * h, width(), h);
    const int fromBottom = int(m_folders.size()) - folder;
    return QRect(0, height() - fromBottom * h, width(), h);
}

QRect TVpNavBar::ItemsArea() const
{
    const int h = ButtonHeight();
    const int top = (m_activeFolder + 1) * h;
    const int bottom = height() - (int(m_folders.size()) - m_activeFolder - 1) * h;
    // In the example of FolderButtonRect this runs from 46 for 308 pixels. When the two stacks
    // meet or overlap, the height is 0 and no item can be hit.
    return QRect(0, top, width(), qMax(0, bottom - top));
}

int TVpNavBar::ItemHeight(int item) const
{
    // The height is merely ample; the width alone decides where the caption wraps.
    const QRect textBox(0, 0, width() - 2 * TextMargin, 10000);
    const int textHeight =
        fontMetrics()
            .boundingRect(textBox, Qt::AlignHCenter | Qt::TextWordWrap,
                          ItemCaption(m_activeFolder, item))
            .height();
    return IconFrame + m_iconSize + IconFrame + textHeight;
}

QRect TVpNavBar::ItemRect(int item) const
{
    if (item < 0 || item >= ItemCount(m_activeFolder))
        return {};
    // Captions wrap to different heights, so the items above are added up. With the area's top at
    // 46 and heights 55 and 68, the items start at 51 and 111. The result may reach below
    // ItemsArea.
    int y = ItemsArea().top() + ItemSpacing;
    for (int i = 0; i < item; ++i)
        y += ItemHeight(i) + ItemSpacing;
    return QRect(0, y, width(), ItemHeight(item));
}

int TVpNavBar::FolderAt(const QPoint &pos) const
{
    for (int f = 0; f < m_folders.size(); ++f)
        if (FolderButtonRect(f).contains(pos))
            return f;
    return -1;
}

int TVpNavBar::ItemAt(const QPoint &pos) const
{
    // Items that overrun the area lie under the lower folder buttons; without this test their
    // hidden parts would react to the mouse.
    if (!ItemsArea().contains(pos))
        return -1;
    for (int i = 0; i < ItemCount(m_activeFolder); ++i)
        if (ItemRect(i).contains(pos))
            return i;
    return -1;
}

QSize TVpNavBar::sizeHint() const
{
    return QSize(89, 400);
}

// Room for the folder buttons and one item; further items are cut off in a
// very low window rather than forcing the window to grow.
QSize TVpNavBar::minimumSizeHint() const
{
    // Three buttons of 23 and a first item of 55 give 69 + 5 + 55 + 5 = 134.
    int h = int(m_folders.size()) * ButtonHeight() + ItemSpacing;
    if (ItemCount(m_activeFolder) > 0)
        h += ItemHeight(0) + ItemSpacing;
    return QSize(m_iconSize + 2 * IconFrame + 2 * TextMargin, h);
}

void TVpNavBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), BarGrey);
    // Keeps overrunning items inside their area; the clip must be off again before the buttons,
    // which lie outside it.
    painter.setClipRect(ItemsArea());
    for (int i = 0; i < ItemCount(m_activeFolder); ++i)
        PaintItem(painter, i);
    painter.setClipping(false);
    for (int f = 0; f < m_folders.size(); ++f)
        PaintFolderButton(painter, f);
}

void TVpNavBar::PaintFolderButton(QPainter &painter, int folder) const
{
    const QRect r = FolderButtonRect(folder);
    // The button looks pressed until the release, even when the pointer has moved off it.
    const bool pressed = folder == m_pressedFolder;
    painter.fillRect(r, ButtonFace);
    // A raised button: light outer edge top-left, shadows bottom-right.
    const QRect outer = r.adjusted(0, 0, -1, -1);
    const QRect inner = r.adjusted(1, 1, -2, -2);
    painter.setPen(pressed ? Shadow : Highlight);
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(pressed ? Highlight : Shadow);
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());
    painter.setPen(ButtonShadow);
    if (pressed) {
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
    } else {
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
    }
    painter.setPen(Qt::black);
    painter.drawText(r.translated(pressed ? 1 : 0, pressed ? 1 : 0),
                     Qt::AlignCenter | Qt::TextSingleLine, m_folders[folder].caption);
}

void TVpNavBar::PaintItem(QPainter &painter, int item) const
{
    const QRect r = ItemRect(item);
    // At a width of 89 with 32 pixel icons the frame starts at 28 - 4 = 24 and is 40 wide.
    const QRect iconBox((r.width() - m_iconSize) / 2 - IconFrame, r.top(),
                        m_iconSize + 2 * IconFrame, m_iconSize + 2 * IconFrame);
    const bool selected = item == SelectedItem();
    // Dragging off the item drops the sunken look and dragging back restores it, in line with what
    // the release will accept as a click.
    const bool pressed = item == m_pressedItem && item == m_hoverItem;
    if (selected || pressed)
        DrawBevel(painter, iconBox.adjusted(0, 0, -1, -1), false);
    else if (item == m_hoverItem)
        DrawBevel(painter, iconBox.adjusted(0, 0, -1, -1), true);

    const int iconIndex = m_folders[m_activeFolder].items[item].iconIndex;
    // A number outside the image list leaves the item with its caption only.
    if (iconIndex >= 0 && iconIndex < m_images.size()) {
        const int shift = (selected || pressed) ? 1 : 0;
        const QRect iconRect = iconBox.adjusted(IconFrame, IconFrame, -IconFrame, -IconFrame)
                                   .translated(shift, shift);
        m_images[iconIndex].paint(&painter, iconRect);
    }

    const QRect textRect(TextMargin, iconBox.bottom() + 1, r.width() - 2 * TextMargin,
                         r.bottom() - iconBox.bottom());
    painter.setPen(Qt::white);
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     m_folders[m_activeFolder].items[item].caption);
}

void TVpNavBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedFolder = FolderAt(event->position().toPoint());
    // Folder buttons come first, so at most one of the two pressed indices is set.
    m_pressedItem = m_pressedFolder < 0 ? ItemAt(event->position().toPoint()) : -1;
    update();
}

void TVpNavBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // The press is copied and cleared before acting, so no pressed state is left when the
    // receivers of ItemClick run.
    const int folder = m_pressedFolder;
    const int item = m_pressedItem;
    m_pressedFolder = -1;
    m_pressedItem = -1;
    update();
    // A press that leaves the button before the release is no click.
    if (folder >= 0 && FolderAt(pos) == folder) {
        SetActiveFolder(folder);
    } else if (item >= 0 && ItemAt(pos) == item) {
        // Selecting before the signal lets a receiver read the new selection.
        SetSelectedItem(item);
        emit ItemClick(item);
    }
}

void TVpNavBar::mouseMoveEvent(QMouseEvent *event)
{
    const int hover = ItemAt(event->position().toPoint());
    // Tracking reports every small movement; only a change of item needs a repaint.
    if (hover != m_hoverItem) {
        m_hoverItem = hover;
        update();
    }
}

void TVpNavBar::leaveEvent(QEvent *)
{
    // No move event follows once the pointer is outside, so the highlight has to be dropped here.
    m_hoverItem = -1;
    update();
}

void TVpNavBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // Button and item heights come from the font, so the minimum size changes with it.
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
