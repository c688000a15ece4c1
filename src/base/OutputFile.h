// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSaveFile>
#include <QString>

#include <memory>

class QTemporaryDir;
class TWholeWrites;

// Every file Veltrano writes for the user (PDFs, CSV, vCard and calendar
// files, backups and copies of the database) goes through TOutputFile:
//
//     TOutputFile out(path, TOutputFile::TKind::Pdf);
//     if (!out.Open())
//         return Fail(out.Error());
//     QPdfWriter writer(out.Device());      // or out.Device()->write(...)
//     ...
//     if (!out.Commit())                    // after the writer has finished
//         return Fail(out.Error());
//
// Open refuses a path that is a database this process uses (or one of its
// journal files), an existing file of another kind and anything that is not
// a regular file. The bytes go to a temporary file beside the target, which
// replaces it only when Commit finds every write and the flush to disk
// succeeded; otherwise (also when the object goes without Commit) the target
// stays as it was. A new file is readable by its owner only; an existing one
// keeps its rights. Error() is a sentence naming the file.
//
// A writer that makes the file itself by its name (SQLite's online backup)
// takes TWriter::ByName: Open makes a private work folder beside the target
// instead of a device, the writer makes WorkPath() there, and Commit gives
// it to its owner only, writes it to disk and renames it to the target.
class TOutputFile
{
public:
    enum class TWriter { Device, ByName };

    // What the file holds: an existing file is replaced only by its own kind.
    enum class TKind {
        Pdf,       // starts with "%PDF-"
        Text,      // CSV, vCard, calendar: no NUL bytes, not a PDF or a database
        Database,  // a SQLite file: backups and copies
    };

    TOutputFile(const QString &path, TKind kind, TWriter writer = TWriter::Device);
    ~TOutputFile();
    TOutputFile(const TOutputFile &) = delete;
    TOutputFile &operator=(const TOutputFile &) = delete;

    // A copy of source is never readable by more people than source is.
    void LimitRightsTo(const QString &source);
    // Open refuses an existing target, and Commit never replaces one made
    // meanwhile: a backup takes a name of its own.
    void NeverReplace() { m_neverReplace = true; }
    // A restore puts a backup in place of the database on purpose, also of
    // the program's own (it starts again on it) and of a damaged one (kept
    // as a copy first): the target may be any regular file.
    void ReplacesDatabase() { m_replacesDatabase = true; }

    bool Open();
    QIODevice *Device();
    // TWriter::ByName: the file the writer makes; empty before Open.
    QString WorkPath() const;
    bool Commit();

    QString Path() const { return m_path; }
    QString Error() const { return m_error; }

    // Marks path as a database of this process: no output may replace it.
    // Server addresses are ignored (there is no file).
    static void ProtectDatabase(const QString &path);

private:
    bool Fail(const QString &why);
    bool OpenWorkFolder();
    bool CommitByName();

    QString m_path;
    TKind m_kind;
    TWriter m_writer;
    bool m_neverReplace = false;
    bool m_replacesDatabase = false;
    QString m_rightsSource;
    std::unique_ptr<QTemporaryDir> m_workFolder;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<TWholeWrites> m_device;
    QString m_error;
};
