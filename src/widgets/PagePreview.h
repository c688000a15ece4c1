// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QImage>

#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QHBoxLayout;
class TPageSource;

// The modal preview of any page source: one page at a time, page
// navigation, zoom, Print and Save as PDF; callers may add a control of
// their own to its tool row.
class TPagePreview : public QDialog
{
    Q_OBJECT

public:
    enum class TZoom { WholePage, PageWidth, Percent };

    // source must outlive the preview.
    explicit TPagePreview(const TPageSource &source, QWidget *parent = nullptr);

    // Puts widget in the tool row, before the Close button.
    void AddControl(QWidget *widget);
    // What Print does; without one, the print dialog and the job.
    void SetPrintHandler(std::function<void()> handler) { m_printHandler = std::move(handler); }
    // What Save as PDF and a print to a file offer as the file's name.
    void SetDocumentName(const QString &name) { m_documentName = name; }
    // The source's pages changed: show them again, on the same page if it is still there.
    void Reload();

    int Page() const { return m_page; }  // 0-based
    void SetPage(int page);
    void SetZoom(TZoom zoom, int percent = 100);
    TZoom Zoom() const { return m_zoom; }
    // The page as shown, at the zoom's resolution.
    const QImage &PageImage() const { return m_image; }

    QToolButton *btnFirst;
    QToolButton *btnPrior;
    QSpinBox *edtPage;
    QLabel *lblPageCount;
    QToolButton *btnNext;
    QToolButton *btnLast;
    QComboBox *cbZoom;
    QToolButton *btnPrint;
    QToolButton *btnSavePdf;
    QToolButton *btnClose;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Render();
    double DotsPerMm() const;
    void cbZoomChange(int index);
    void btnPrintClick();

    const TPageSource &m_source;
    std::function<void()> m_printHandler;
    QString m_documentName;
    QHBoxLayout *m_tools;
    QScrollArea *m_scroll;
    QLabel *m_pageLabel;
    QImage m_image;
    int m_page = 0;
    TZoom m_zoom = TZoom::PageWidth;
    int m_percent = 100;
};
