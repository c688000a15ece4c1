/*
 * Keeps named text values in one section of an INI file whose path comes from the environment or
 * the user's configuration folder. Reads and writes first open the file plainly for both, which
 * creates it when missing, and give up quietly if that fails; only then does a QSettings made for
 * that one call touch it. Values are trimmed on reading, not on writing.
 */
#include "startup/MachineStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char *const SectionName = "Veltrano";

// The part before the slash becomes the INI section: "version" is kept as "Veltrano/VERSION".
QString StoredName(const QString &name)
{
    return QStringLiteral("%1/%2").arg(QLatin1String(SectionName), name.toUpper());
}

// Opens the store for reading and writing, creating it when missing, as the
// registry key was. Returns false when the file cannot be opened that way.
bool OpenStore(const QString &path)
{
    QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadWrite);
}

QString TrimBlanksAndControls(const QString &text)
{
    // The kept text is the half-open range [first, last): " ab " gives 1 and 3, so mid(1, 2). In
    // all-blank text first reaches last and the result is empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= ' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= ' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

QString MachineStorePath()
{
    const QString overridden = qEnvironmentVariable("VELTRANO_MACHINE_SETTINGS");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Orvane/Veltrano.ini");
}

QString ReadRegistryValue(const QString &name)
{
    const QString path = MachineStorePath();
    if (!OpenStore(path))
        return {};
    QSettings store(path, QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return {};
    return TrimBlanksAndControls(store.value(StoredName(name)).toString());
}

void WriteRegistryValue(const QString &name, const QString &value)
{
    const QString path = MachineStorePath();
    if (!OpenStore(path) || value.isEmpty())
        return;
    QSettings store(path, QSettings::IniFormat);
    store.setValue(StoredName(name), value);
    store.sync();
}
