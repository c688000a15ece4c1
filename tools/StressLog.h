// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QHash>
#include <QString>

#include <optional>

// One line of a stress log. A run starts with "run TAG key=value...". Each
// change is announced by "try N OP key=value..." before it starts and then
// settled by "ok N [key=value...]" once the program said it is stored, or by
// "fail N TEXT" when it was refused. Values never hold blanks; TEXT is the
// rest of its line.
struct TStressLine
{
    enum class TKind { Run, Try, Ok, Fail };

    TKind Kind = TKind::Try;
    QString Tag{};                  // Run
    qint64 Number = 0;              // Try, Ok, Fail
    QString Op{};                   // Try
    QHash<QString, QString> Values{}; // Run, Try, Ok
    QString Text{};                 // Fail

    QString Value(const QString &key) const { return Values.value(key); }
    qint64 Integer(const QString &key) const { return Values.value(key).toLongLong(); }
};

QString FormatStressLine(const TStressLine &line);
// Empty for a line that is not one of the four forms.
std::optional<TStressLine> ParseStressLine(const QString &text);

// The log a stress run appends to: each line reaches the operating system
// before Write returns, so a killed run loses none it wrote.
class TStressLog
{
public:
    // An empty path logs nothing.
    explicit TStressLog(const QString &path);
    bool IsOpen() const { return m_path.isEmpty() || m_file.isOpen(); }
    QString Error() const { return m_file.errorString(); }
    bool Write(const TStressLine &line);

private:
    QString m_path;
    QFile m_file;
};
