// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

#include <optional>

// One line of scrolling text with its mark-up read: tags in square brackets
// ([b], [i], [u], [size=N], [font=Name], [color=N], [center]) apply to the
// whole line wherever they stand; any other tag is ignored; a "[" without
// its "]" hides the rest of the line; a lone "]" is dropped.
struct TScrollLine {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool centred = false;
    std::optional<int> pointSize;
    std::optional<QString> fontName;
    std::optional<QColor> color;

    bool operator==(const TScrollLine &) const = default;
};

TScrollLine ParseScrollLine(const QString &line);

// A colour written as the decimal value of 0x00BBGGRR (so 255 is red).
std::optional<QColor> ColorFromBgrValue(const QString &decimal);
