// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;
class TLsAlignEdit;

// The pieces the Settings page is laid out with.
namespace SettingsFields {

enum class TKeys { Any, Number, PositiveNumber };

// The longest value the Settings table keeps.
constexpr int SettingValueLength = 50;

// A bold centred title between two horizontal lines; the title is returned.
QLabel *SectionTitle(const QString &name, QGridLayout *grid, int row);
// A control with its label above it, in one cell of the grid.
QLabel *Labelled(QWidget *control, const QString &labelName, QGridLayout *grid, int row, int column,
                 QWidget *beside = nullptr, int columnSpan = 1);
QLineEdit *TextEdit(const QString &name, int width);
// For boxes stored in the machine settings file, which keeps one value a
// line and must stay text: a control character is refused as typed or pasted.
void RefuseControlCharacters(QLineEdit *edit);
// Leaving box stores it only when the user changed it: a box showing what
// the page put there (say 17 after a refused hour) must not overwrite what
// is stored.
void OnEdited(QLineEdit *box, std::function<void()> handler);
// The numeric boxes: left-aligned, the info-tip colour while focused. A
// paste through the window's Edit menu passes the key filter.
TLsAlignEdit *NumberEdit(const QString &name, TKeys keys);
// The label of a control, as its accessible name.
void SetLabelText(QWidget *control, const QString &text);

} // namespace SettingsFields
