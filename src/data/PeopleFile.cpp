// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/PeopleFile.h"

#include "base/OutputFile.h"
#include "data/CsvFormat.h"
#include "data/VCardFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

// Carries people between the database and vCard or CSV files, with the file name's suffix choosing
// the format in both directions. Export reads the records, turns them into bytes and commits them
// to an output file. Import only fills a TPeopleSource; its People() makes the records on demand,
// so for CSV a changed column mapping takes effect at the next call.
TPeopleFormat PeopleFormatFor(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard") ? TPeopleFormat::VCard
                                                                               : TPeopleFormat::Csv;
}

QByteArray PeopleFileBytes(const QList<TPersonRecord> &people, TPeopleFormat format)
{
    // The CSV separator follows the default locale, so the same people can give different bytes
    // under another one.
    return format == TPeopleFormat::VCard ? WriteVCards(people)
                                          : WriteCsv(PeopleToCsv(people), CsvSeparatorFor(QLocale()));
}

bool ExportPeople(QSqlDatabase &db, TPersonKind kind, const QString &path, int *count, QString *error)
{
    QList<TPersonRecord> people;
    // People are read before the output file is opened, so a failed read never touches path.
    if (!ReadPeople(db, kind, &people, error))
        return false;
    TOutputFile out(path, TOutputFile::TKind::Text);
    if (!out.Open()) {
        *error = out.Error();
        return false;
    }
    // A short write shows in Commit.
    out.Device()->write(PeopleFileBytes(people, PeopleFormatFor(path)));
    if (!out.Commit()) {
        *error = out.Error();
        return false;
    }
    *count = int(people.size());
    return true;
}

QList<TPersonRecord> TPeopleSource::People() const
{
    return Format == TPeopleFormat::VCard ? Cards : PeopleFromCsv(Table, Columns, HasHeader);
}

bool ReadPeopleFile(const QString &path, TPeopleSource *source, QString *error)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, QFileInfo::exists(path) ? file.errorString()
                                                                                           : QStringLiteral("no such file"));
        return false;
    }
    const QByteArray bytes = file.readAll();
    source->Format = PeopleFormatFor(path);
    if (source->Format == TPeopleFormat::VCard) {
        source->Cards = ReadVCards(bytes);
        return true;
    }
    source->Table = ReadCsv(bytes);
    // value(0) gives an empty record when the file has none, where at(0) would be out of range.
    source->Columns = GuessColumns(source->Table.Records.value(0));
    // One recognised column is enough to take the first record as a header; a negative entry marks
    // a column without a field.
    source->HasHeader = std::any_of(source->Columns.cbegin(), source->Columns.cend(), [](int field) { return field >= 0; });
    if (!source->HasHeader) {
        // Without a header the columns are taken in TPersonField order: column 0 is field 0,
        // column 1 is field 1.
        source->Columns.clear();
        for (int field = 0; field < PersonFieldCount; ++field)
            source->Columns << field;
    }
    return true;
}
