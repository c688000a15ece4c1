// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLineEdit>

// The program's own single-line edit: a chosen text alignment, a background
// that tells whether the box has the focus, and an optional key filter for
// numbers. The filter looks at single typed characters, not at the number
// they make; what is typed is checked where the value is taken.
class TLsAlignEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum class TAlignment { Left, Right, Center };

    explicit TLsAlignEdit(QWidget *parent = nullptr);

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    // Background while the box does not have the focus (default: the window colour).
    QColor ColorNormal() const { return m_colorNormal; }
    void SetColorNormal(const QColor &value);
    // Background while it has the focus (default: the tool-tip colour).
    QColor ColorFocused() const { return m_colorFocused; }
    void SetColorFocused(const QColor &value);
    // Switches the key filter on: digits, backspace, decimal separators and
    // the minus sign only; a typed "." or "," becomes the locale's separator.
    bool RealValueOnly() const { return m_realValueOnly; }
    void SetRealValueOnly(bool value) { m_realValueOnly = value; }
    // With the filter on: no decimal separator.
    bool IntegerOnly() const { return m_integerOnly; }
    void SetIntegerOnly(bool value) { m_integerOnly = value; }
    // With the filter on: no minus sign.
    bool PositiveOnly() const { return m_positiveOnly; }
    void SetPositiveOnly(bool value) { m_positiveOnly = value; }
    // All text is selected when the focus comes by keyboard.
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool value) { m_autoSelect = value; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void ShowBackground(bool focused);
    // The character the key types, mapped to the locale's decimal separator;
    // a null character when the filter refuses it.
    QChar FilteredCharacter(QChar typed) const;

    TAlignment m_alignment = TAlignment::Left;
    QColor m_colorNormal;
    QColor m_colorFocused;
    bool m_realValueOnly = false;
    bool m_integerOnly = false;
    bool m_positiveOnly = false;
    bool m_autoSelect = true;
};
