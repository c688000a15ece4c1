// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PagePreview.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "widgets/PagePrinting.h"
#include "widgets/PageSource.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows the pages of a source one at a time in a dialog, with controls for paging, zooming,
// printing and saving as PDF. Paging and zooming each go through one setter, which clamps its
// input, brings the controls in line with signals blocked, and redraws. Drawing turns the zoom
// mode into dots per millimetre, paints the current page into an image of that scale and puts it
// in a label inside the scroll area. Reload has to be called when the source's pages change,
// because the page range and count text are set there.
constexpr double MmPerInch = 25.4;
// A page as big as it is on paper, on a screen of that many dots per inch.
constexpr double ScreenDpi = 96.0;
const int ZoomPercents[] = {50, 75, 100, 150, 200};

// SP_CustomBase stands for "no icon" and gives a text button. The tool tip and accessible name
// drop the "&" that marks the shortcut letter in the text.
QToolButton *ToolButton(const char *name, const QString &text, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(QString(text).remove(QLatin1Char('&')));
    button->setAccessibleName(button->toolTip());
    if (icon != QStyle::SP_CustomBase) {
        button->setIcon(parent->style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return button;
}

} // namespace

TPagePreview::TPagePreview(const TPageSource &source, QWidget *parent)
    : QDialog(parent)
    , m_source(source)
{
    setObjectName(QStringLiteral("PagePreview"));
    setWindowTitle(GetText(Txt::PreviewPrintPreview));
    setModal(true);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *toolRow = new QWidget(this);
    m_tools = new QHBoxLayout(toolRow);
    m_tools->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(toolRow);

    btnFirst = ToolButton("btnFirst", GetText(Txt::FirstPage), QStyle::SP_MediaSkipBackward, this);
    btnPrior = ToolButton("btnPrior", GetText(Txt::PreviousPage), QStyle::SP_MediaSeekBackward, this);
    edtPage = new QSpinBox(this);
    edtPage->setObjectName(QStringLiteral("edtPage"));
    edtPage->setAccessibleName(GetText(Txt::PreviewPage));
    auto *lblPage = new QLabel(GetText(Txt::PreviewPage), this);
    lblPage->setBuddy(edtPage);
    lblPageCount = new QLabel(this);
    lblPageCount->setObjectName(QStringLiteral("lblPageCount"));
    btnNext = ToolButton("btnNext", GetText(Txt::NextPage), QStyle::SP_MediaSeekForward, this);
    btnLast = ToolButton("btnLast", GetText(Txt::LastPage), QStyle::SP_MediaSkipForward, this);
    cbZoom = new QComboBox(this);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->setAccessibleName(GetText(Txt::Zoom));
    cbZoom->setToolTip(GetText(Txt::Zoom));
    cbZoom->addItem(GetText(Txt::WholePage));
    cbZoom->addItem(GetText(Txt::PageWidth));
    // The percentage is stored as item data, from which cbZoomChange reads it and by which SetZoom
    // finds the row. The two fitting modes above have no data and are known by their index, 0 and
    // 1.
    for (int percent : ZoomPercents)
        cbZoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    // Chosen before the signal is connected, so nothing is drawn while the scroll area and page
    // label do not exist yet.
    cbZoom->setCurrentIndex(1);
    btnPrint = ToolButton("btnPrint", GetText(Txt::PreviewPrint), QStyle::SP_CustomBase, this);
    btnSavePdf = ToolButton("btnSavePdf", GetText(Txt::PreviewSavePdfDots), QStyle::SP_CustomBase, this);
    btnClose = ToolButton("btnClose", GetText(Txt::PreviewClose), QStyle::SP_CustomBase, this);

    for (QWidget *widget : {static_cast<QWidget *>(btnFirst), static_cast<QWidget *>(btnPrior),
                            static_cast<QWidget *>(lblPage), static_cast<QWidget *>(edtPage),
                            static_cast<QWidget *>(lblPageCount), static_cast<QWidget *>(btnNext),
                            static_cast<QWidget *>(btnLast), static_cast<QWidget *>(cbZoom),
                            static_cast<QWidget *>(btnPrint), static_cast<QWidget *>(btnSavePdf)})
        m_tools->addWidget(widget);
    m_tools->addStretch(1);
    m_tools->addWidget(btnClose);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageLabel = new QLabel(m_scroll);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setAccessibleName(GetText(Txt::PreviewPage));
    m_scroll->setWidget(m_pageLabel);
    layout->addWidget(m_scroll, 1);

    connect(btnFirst, &QToolButton::clicked, this, [this] { SetPage(0); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { SetPage(m_page - 1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { SetPage(m_page + 1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { SetPage(m_source.PageCount() - 1); });
    // The spin box counts from 1, m_page from 0.
    connect(edtPage, &QSpinBox::valueChanged, this, [this](int value) { SetPage(value - 1); });
    connect(cbZoom, &QComboBox::currentIndexChanged, this, &TPagePreview::cbZoomChange);
    connect(btnPrint, &QToolButton::clicked, this, &TPagePreview::btnPrintClick);
    connect(btnSavePdf, &QToolButton::clicked, this, [this] { SaveAsPdf(m_source, m_documentName); });
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);

    resize(800, 600);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Comes last because it fills in and draws through the controls made above.
    Reload();
}

void TPagePreview::AddControl(QWidget *widget)
{
    // Inserting at the index of btnClose puts the widget between the stretch and Close, so added
    // controls stand at the right in the order of the calls.
    m_tools->insertWidget(m_tools->indexOf(btnClose), widget);
}

void TPagePreview::Reload()
{
    // A source without pages still counts as one here, which keeps the range valid and shows a
    // blank sheet.
    const int count = qMax(1, m_source.PageCount());
    // setRange can move the value and would otherwise call SetPage halfway through.
    const QSignalBlocker block(edtPage);
    edtPage->setRange(1, count);
    lblPageCount->setText(GetText(Txt::Of).arg(count));
    const int keep = m_page;
    // SetPage returns early for an unchanged page; -1 makes it redraw even when the number stays
    // the same. If page index 4 was shown and 3 pages are left, index 2 is shown next.
    m_page = -1;
    SetPage(qBound(0, keep, count - 1));
}

void TPagePreview::SetPage(int page)
{
    // The inner qMax keeps the upper bound at 0 when there are no pages, so callers may pass
    // m_page - 1 or m_page + 1 unchecked.
    page = qBound(0, page, qMax(0, m_source.PageCount() - 1));
    if (page == m_page)
        return;
    m_page = page;
    {
        const QSignalBlocker block(edtPage);
        edtPage->setValue(page + 1);
    }
    // Without pages this compares 0 with -1 and is true, so all four paging buttons are disabled.
    const bool last = page >= m_source.PageCount() - 1;
    btnFirst->setEnabled(page > 0);
    btnPrior->setEnabled(page > 0);
    btnNext->setEnabled(!last);
    btnLast->setEnabled(!last);
    Render();
}

void TPagePreview::SetZoom(TZoom zoom, int percent)
{
    m_zoom = zoom;
    m_percent = qBound(10, percent, 400);
    // Changing the row would otherwise come back through cbZoomChange and set the zoom a second
    // time.
    const QSignalBlocker block(cbZoom);
    if (zoom == TZoom::WholePage)
        cbZoom->setCurrentIndex(0);
    else if (zoom == TZoom::PageWidth)
        cbZoom->setCurrentIndex(1);
    else if (const int index = cbZoom->findData(m_percent); index >= 0)
        cbZoom->setCurrentIndex(index);
    Render();
}

void TPagePreview::cbZoomChange(int index)
{
    if (index == 0)
        SetZoom(TZoom::WholePage);
    else if (index == 1)
        SetZoom(TZoom::PageWidth);
    else
        SetZoom(TZoom::Percent, cbZoom->itemData(index).toInt());
}

// The scale in pixels per millimetre of paper. For a 210 x 297 mm page in a viewport of 856 x 610,
// the room is 840 x 594: the width allows 4, the height 2, so the whole page is shown at 2.
double TPagePreview::DotsPerMm() const
{
    const QSizeF paper = m_source.PageSizeMm();
    const QSize room = m_scroll->viewport()->size() - QSize(16, 16);
    const double width = room.width() / paper.width();
    switch (m_zoom) {
    case TZoom::WholePage:
        // The floor of 0.5 keeps the scale positive when the viewport is smaller than the 16 pixel
        // margin.
        return qMax(0.5, qMin(width, room.height() / paper.height()));
    case TZoom::PageWidth:
        // Leaves space for the vertical scroll bar, whether or not it is showing; a bar 21 pixels
        // wide lowers the 4 of the example to 3.9.
        return qMax(0.5, width - m_scroll->verticalScrollBar()->sizeHint().width() / paper.width());
    case TZoom::Percent:
        break;
    }
    // At 100 percent this is 96 / 25.4, about 3.78, which makes a 210 mm page 794 pixels wide.
    return ScreenDpi / MmPerInch * m_percent / 100.0;
}

void TPagePreview::Render()
{
    if (m_page < 0)
        return;
    const double dotsPerMm = DotsPerMm();
    const QSizeF paper = m_source.PageSizeMm();
    m_image = QImage(qMax(1, qRound(paper.width() * dotsPerMm)), qMax(1, qRound(paper.height() * dotsPerMm)),
                     QImage::Format_RGB32);
    // Set before the painter opens, since fonts sized in points take their pixel size from the
    // image's resolution.
    m_image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    m_image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    m_image.fill(Qt::white);
    if (m_page < m_source.PageCount()) {
        QPainter painter(&m_image);
        m_source.PaintPage(m_page, painter);
    }
    m_pageLabel->setPixmap(QPixmap::fromImage(m_image));
    // The scroll area does not resize its widget by default, so the label must be given the
    // image's size for the scroll bars to fit.
    m_pageLabel->resize(m_image.size());
}

void TPagePreview::btnPrintClick()
{
    // A handler, when set, replaces the built-in print dialog entirely.
    if (m_printHandler) {
        m_printHandler();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    PrintWithDialog(m_source, printer, m_documentName);
}

void TPagePreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Layout settles the viewport's size when the dialog is shown, so the page drawn from the
    // constructor may have the wrong scale.
    Render();
}

void TPagePreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A fixed percentage does not depend on the window's size, so its image stays valid.
    if (m_zoom != TZoom::Percent)
        Render();
}
