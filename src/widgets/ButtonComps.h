// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QDialog;

// The program's own flat push button with a mouse-over look. It never takes
// the keyboard focus, so forms reach their Default and Cancel buttons through
// their own key handling (ClickFormButton).
class TEncartaButton : public QWidget
{
    Q_OBJECT

public:
    enum class TLook { Normal, Over, Down };

    explicit TEncartaButton(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &value);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &value);
    QColor ColorBorder() const { return m_colorBorder; }
    void SetColorBorder(const QColor &value);
    QColor ColorOver() const { return m_colorOver; }
    void SetColorOver(const QColor &value);
    QColor ColorDown() const { return m_colorDown; }
    void SetColorDown(const QColor &value);
    bool ShowCaption() const { return m_showCaption; }
    void SetShowCaption(bool value);
    QPixmap Glyph() const { return m_glyph; }
    void SetGlyph(const QPixmap &value);
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int value) { m_modalResult = value; }
    bool Default() const { return m_default; }
    void SetDefault(bool value) { m_default = value; }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool value) { m_cancel = value; }
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool value) { m_showHint = value; }

    TLook Look() const;

    // Sets the owning dialog's result to ModalResult, then emits Clicked; a
    // non-zero result still standing after the handlers closes the dialog.
    // A disabled button does nothing.
    void Click();

    // Enter clicks the form's visible, enabled Default button, Escape its
    // Cancel button. False when key is neither or no such button exists.
    static bool ClickFormButton(QWidget *form, int key);

    QSize sizeHint() const override;
    // Never narrower than its caption.
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void Clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SetOver(bool value);

    QString m_caption;
    QColor m_color{210, 210, 210};
    QColor m_colorBorder{153, 143, 130};
    QColor m_colorOver{228, 228, 228};
    QColor m_colorOverCaption{Qt::black};
    QColor m_colorDown{242, 242, 242};
    bool m_showCaption = true;
    QPixmap m_glyph;
    int m_modalResult = 0;
    bool m_default = false;
    bool m_cancel = false;
    bool m_showHint = true;
    bool m_over = false;
    bool m_pressed = false;
};

// A flat push button with a picture. The style draws no focus mark on a flat
// button, so this one draws its own while it holds the keyboard focus;
// otherwise it looks as the style draws it.
class TFlatButton : public QPushButton
{
    Q_OBJECT

public:
    TFlatButton(const QIcon &icon, const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
