// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;
class QPaintDevice;
struct TReportPage;

// Paints a laid-out page with the paper's top-left corner at the painter's
// origin, millimetres turned into the device's dots.
void PaintReportPage(QPainter &painter, const TReportPage &page);

// The lines a word-wrapped element prints: text broken at blanks (inside a
// word only when the word alone is wider than width), measured on device.
QStringList WrapLines(const QString &text, const QFont &font, double widthMm, QPaintDevice *device);
