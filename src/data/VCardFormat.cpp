// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/VCardFormat.h"

#include <QRegularExpression>
#include <QStringList>

namespace
{
using F = TPersonField;

// Converts person records to vCard 3.0 text and back. Writing escapes the field values, puts them
// behind their property names and folds each finished line to the allowed width. Reading goes the
// opposite way: it unfolds the whole text, cuts it into lines, parses each into name, types and
// value, and fills the current record until the card ends. Structured values such as names and
// addresses must be split while still escaped and unescaped part by part, or a semicolon inside a
// street would count as a separator.
QString Escape(QString value)
{
    // Backslashes go first; later they would double the ones added by the other replacements. CRLF
    // is reduced before the line feed is escaped, so a line break becomes one "\n".
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char(','), QStringLiteral("\\,"));
    value.replace(QLatin1Char(';'), QStringLiteral("\\;"));
    return value;
}

// Takes the character after a backslash literally, except n or N, which give a line break. A
// single backslash at the very end is kept as it is.
QString Unescape(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            text += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : next;
        } else {
            text += value.at(i);
        }
    }
    return text;
}

// Splits at the separator where it is not escaped; the parts stay escaped.
QStringList SplitEscaped(const QString &value, QChar separator)
{
    // Starts with one empty part, so an empty value gives one part and "a;;b" gives three.
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size()) {
            // The pair is copied whole, so an escaped separator is never compared with the
            // separator.
            parts.last() += value.at(i);
            parts.last() += value.at(++i);
        } else if (value.at(i) == separator) {
            parts << QString();
        } else {
            parts.last() += value.at(i);
        }
    }
    return parts;
}

// Lines of at most 75 octets, continued with a blank, never inside a character.
QByteArray Fold(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray folded;
    int width = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar lead = uchar(bytes[i]);
        // The lead byte tells how many bytes the character takes; a continuation byte gives 0 and
        // so never starts a new line.
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // The whole character must fit: at width 74 a one-byte character still goes on the line, a
        // two-byte one would make 76 and moves to the next.
        if (length > 0 && width + length > 75) {
            folded += "\r\n ";
            // The leading blank counts towards the 75.
            width = 1;
        }
        folded += bytes[i];
        ++width;
    }
    return folded + "\r\n";
}

// One unfolded line taken apart: Name and Types in upper case, Value still escaped.
struct TProperty
{
    QString Name;
    QStringList Types;
    QString Value;
};

// "item1.TEL;TYPE=work,voice:123" gives the name TEL, the types WORK and VOICE and the value 123.
// A line without a usable colon gives an empty name, which matches no property.
TProperty ParseLine(const QString &line)
{
    TProperty property;
    // The value starts after the first colon outside a quoted parameter.
    qsizetype colon = -1;
    // A quoted parameter may itself hold a colon, which must not end the head of the line.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (line.at(i) == QLatin1Char(':') && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0)
        return property;
    property.Value = line.mid(colon + 1);
    const QStringList head = line.left(colon).split(QLatin1Char(';'));
    // Drops a group prefix: only what follows the last dot is the name.
    property.Name = head.first().section(QLatin1Char('.'), -1).toUpper();
    for (qsizetype i = 1; i < head.size(); ++i) {
        QString parameter = head[i].toUpper();
        parameter.remove(QLatin1Char('"'));
        // Types come as "TYPE=HOME,FAX" or as bare words, as in ";HOME;FAX"; other parameters are
        // ignored.
        if (parameter.startsWith(QLatin1String("TYPE=")))
            property.Types << parameter.mid(5).split(QLatin1Char(','));
        else if (!parameter.contains(QLatin1Char('=')))
            property.Types << parameter;
    }
    return property;
}

// Never overwrites: the value goes to the first free field in the order given, and is dropped when
// none is free.
void SetFirstEmpty(TPersonRecord &person, std::initializer_list<F> fields, const QString &value)
{
    for (const F field : fields) {
        if (person[field].isEmpty()) {
            person[field] = value;
            return;
        }
    }
}

// CELL is tested before FAX and FAX before WORK, so a work fax doesn't land among the telephones.
// A second home number moves on to the work field, then to mobile; fax numbers only go to the fax
// fields.
void ReadTelephone(TPersonRecord &person, const TProperty &property, const QString &value)
{
    const auto has = [&](const char *type) { return property.Types.contains(QLatin1String(type)); };
    if (has("CELL"))
        SetFirstEmpty(person, {F::Mobile, F::TelPrivate, F::TelWork}, value);
    else if (has("FAX"))
        SetFirstEmpty(person, has("WORK") ? std::initializer_list<F>{F::FaxWork, F::FaxPrivate}
                                          : std::initializer_list<F>{F::FaxPrivate, F::FaxWork},
                      value);
    else if (has("WORK"))
        SetFirstEmpty(person, {F::TelWork, F::TelPrivate, F::Mobile}, value);
    else
        SetFirstEmpty(person, {F::TelPrivate, F::TelWork, F::Mobile}, value);
}

void ReadProperty(TPersonRecord &person, const TProperty &property)
{
    const QString &name = property.Name;
    const QString value = Unescape(property.Value);
    if (name == QLatin1String("N")) {
        // Split from the raw value, not the unescaped one. Missing parts read as empty; part 2,
        // the additional names, is not read.
        const QStringList parts = SplitEscaped(property.Value, QLatin1Char(';'));
        person[F::LastName] = Unescape(parts.value(0));
        person[F::FirstName] = Unescape(parts.value(1));
        person[F::Title] = Unescape(parts.value(3));
    } else if (name == QLatin1String("BDAY")) {
        // Ten characters keep the date and drop a time after it: "1980-05-01T00:00:00" gives
        // "1980-05-01". The compact "19800501" gets its hyphens here.
        const QString digits = value.left(10);
        person[F::Birthday] = digits.size() == 8 && !digits.contains(QLatin1Char('-'))
                                  ? digits.left(4) + QLatin1Char('-') + digits.mid(4, 2) + QLatin1Char('-') + digits.mid(6, 2)
                                  : digits;
    } else if (name == QLatin1String("TEL")) {
        ReadTelephone(person, property, value);
    } else if (name == QLatin1String("EMAIL")) {
        SetFirstEmpty(person, {F::Email}, value);
    } else if (name == QLatin1String("URL")) {
        SetFirstEmpty(person, {F::Website}, value);
    } else if (name == QLatin1String("ADR")) {
        // Parts 0 and 1, the post office box and the extended address, are not read; WriteVCards
        // leaves them empty.
        const QStringList parts = SplitEscaped(property.Value, QLatin1Char(';'));
        person[F::Address] = Unescape(parts.value(2));
        person[F::City] = Unescape(parts.value(3));
        person[F::State] = Unescape(parts.value(4));
        person[F::Zip] = Unescape(parts.value(5));
        person[F::Country] = Unescape(parts.value(6));
    } else if (name == QLatin1String("NOTE")) {
        person[F::Note] = value;
    } else if (name == QLatin1String("X-VELTRANO-INITIALS")) {
        person[F::Initials] = value;
    } else if (name == QLatin1String("X-VELTRANO-PREFIX")) {
        person[F::Prefix] = value;
    } else if (name == QLatin1String("X-VELTRANO-POINTS")) {
        person[F::Points] = value;
    }
}

// Only for the FN line; reading ignores FN and takes the names from N. Blank fields are left out,
// so no double spaces arise.
QString FullName(const TPersonRecord &person)
{
    QStringList parts;
    for (const F field : {F::Title, F::FirstName, F::Prefix, F::LastName})
        if (!person[field].trimmed().isEmpty())
            parts << person[field].trimmed();
    return parts.join(QLatin1Char(' '));
}
} // namespace

QByteArray WriteVCards(const QList<TPersonRecord> &people)
{
    QByteArray text;
    for (const TPersonRecord &person : people) {
        const auto line = [&text](const QString &content) { text += Fold(content); };
        // An empty field writes no line at all. The property text may carry its types, since only
        // the value is escaped.
        const auto optional = [&](const char *property, F field) {
            if (!person[field].isEmpty())
                line(QLatin1String(property) + QLatin1Char(':') + Escape(person[field]));
        };
        line(QStringLiteral("BEGIN:VCARD"));
        line(QStringLiteral("VERSION:3.0"));
        // The three values are filled in by one arg call, so a "%1" inside a name is not taken for
        // a place marker.
        line(QStringLiteral("N:%1;%2;;%3;").arg(Escape(person[F::LastName]), Escape(person[F::FirstName]),
                                                Escape(person[F::Title])));
        line(QStringLiteral("FN:") + Escape(FullName(person)));
        // Initials, prefix, and points further down, use names of this program's own, which
        // ReadProperty must match exactly.
        optional("X-VELTRANO-INITIALS", F::Initials);
        optional("X-VELTRANO-PREFIX", F::Prefix);
        optional("BDAY", F::Birthday);
        optional("TEL;TYPE=HOME,VOICE", F::TelPrivate);
        optional("TEL;TYPE=HOME,FAX", F::FaxPrivate);
        optional("TEL;TYPE=WORK,VOICE", F::TelWork);
        optional("TEL;TYPE=WORK,FAX", F::FaxWork);
        optional("TEL;TYPE=CELL", F::Mobile);
        optional("EMAIL;TYPE=INTERNET", F::Email);
        optional("URL", F::Website);
        // One filled address field is enough for the line; the others then stay as empty parts, so
        // the positions hold.
        if (!(person[F::Address] + person[F::City] + person[F::State] + person[F::Zip] + person[F::Country]).isEmpty())
            line(QStringLiteral("ADR;TYPE=HOME:;;%1;%2;%3;%4;%5")
                     .arg(Escape(person[F::Address]), Escape(person[F::City]), Escape(person[F::State]),
                          Escape(person[F::Zip]), Escape(person[F::Country])));
        optional("NOTE", F::Note);
        optional("X-VELTRANO-POINTS", F::Points);
        line(QStringLiteral("END:VCARD"));
    }
    return text;
}

QList<TPersonRecord> ReadVCards(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A byte order mark left in front would hide the first BEGIN and lose that card.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Must come before unfolding, whose pattern knows only the bare line feed.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    static const QRegularExpression folding(QStringLiteral("\n[ \t]"));
    // Joins folded lines again before the split; otherwise the rest of a long value would be
    // parsed as a property.
    text.remove(folding);
    QList<TPersonRecord> people;
    TPersonRecord person;
    bool inCard = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const TProperty property = ParseLine(line);
        if (property.Name == QLatin1String("BEGIN") && property.Value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            // Starts afresh, so nothing carries over from the card before. A card still open at
            // this point is discarded, as is one whose END never comes.
            person = TPersonRecord();
            inCard = true;
        } else if (property.Name == QLatin1String("END") && inCard) {
            people << person;
            inCard = false;
        } else if (inCard) {
            ReadProperty(person, property);
        }
    }
    return people;
}
