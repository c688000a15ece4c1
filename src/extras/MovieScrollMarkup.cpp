// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/MovieScrollMarkup.h"

namespace {

// Reads a line of scrolling text in one pass, collecting plain characters as text and handing each
// closed tag to ApplyTag, which sets the matching field of the result. Tag names are
// case-sensitive, and when a tag is repeated the last valid value wins, as a bad value leaves the
// field untouched.
void ApplyTag(const QString &tag, TScrollLine &line)
{
    static const QString Size = QStringLiteral("size=");
    static const QString Font = QStringLiteral("font=");
    static const QString Color = QStringLiteral("color=");
    if (tag == QLatin1String("b")) {
        line.bold = true;
    } else if (tag == QLatin1String("i")) {
        line.italic = true;
    } else if (tag == QLatin1String("u")) {
        line.underline = true;
    } else if (tag == QLatin1String("center")) {
        line.centred = true;
    } else if (tag.startsWith(Size)) {
        bool ok = false;
        const int size = tag.mid(Size.size()).toInt(&ok);
        // A size that is no positive whole number is ignored: no font has it.
        if (ok && size > 0)
            line.pointSize = size;
    } else if (tag.startsWith(Font)) {
        const QString name = tag.mid(Font.size());
        if (!name.isEmpty())
            line.fontName = name;
    } else if (tag.startsWith(Color)) {
        if (const auto color = ColorFromBgrValue(tag.mid(Color.size())))
            line.color = color;
    }
}

} // namespace

// The lowest byte is red: 33023 is 0x0080FF, which gives red 255, green 128 and blue 0. Text that
// is no number, or a value outside 24 bits, gives no colour.
std::optional<QColor> ColorFromBgrValue(const QString &decimal)
{
    bool ok = false;
    const qlonglong value = decimal.toLongLong(&ok);
    if (!ok || value < 0 || value > 0xFFFFFF)
        return std::nullopt;
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// "[b]Hello [size=12]you" gives the text "Hello you", bold, at 12 points. A second "[" inside a
// tag is skipped, so "[si[ze=12]" works as well.
TScrollLine ParseScrollLine(const QString &line)
{
    TScrollLine result;
    bool inTag = false;
    QString tag;
    for (const QChar c : line) {
        if (inTag) {
            if (c == QLatin1Char(']')) {
                ApplyTag(tag, result);
                tag.clear();
                inTag = false;
            } else if (c != QLatin1Char('[')) {
                tag.append(c);
            }
        } else if (c == QLatin1Char('[')) {
            inTag = true;
        } else if (c != QLatin1Char(']')) {
            result.text.append(c);
        }
    }
    return result;
}
