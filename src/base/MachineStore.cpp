// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MachineStore.h"

#include "base/MachineSettingsText.h"
#include "base/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The store as it lies on disk; the file is only ever opened for reading.
struct TStoreContents {
    TMachineStoreState state = TMachineStoreState::Missing;
    std::optional<TMachineSettingsText> text;
};

TStoreContents ReadStore(const QString &path)
{
    TStoreContents contents;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return contents;
    contents.state = TMachineStoreState::Unreadable;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return contents;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return contents;
    contents.text = TMachineSettingsText::Decode(bytes);
    contents.state = contents.text ? TMachineStoreState::Readable : TMachineStoreState::NotText;
    return contents;
}

// Replaces the file as a whole (a new file renamed over the old one), so a
// crash leaves the old file or the new one, never half of either.
bool WriteStore(const QString &path, const TMachineSettingsText &text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    TOutputFile file(path, TOutputFile::TKind::Text);
    if (!file.Open())
        return false;
    const QByteArray bytes = text.Encode();
    return file.Device()->write(bytes) == bytes.size() && file.Commit();
}

// Creates the store when it is missing, as the registry key was created on
// first use. A store that exists is never opened for writing here.
void CreateMissingStore(const QString &path)
{
    TMachineSettingsText empty = *TMachineSettingsText::Decode(QByteArrayLiteral("[Veltrano]\n"));
    WriteStore(path, empty);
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

TMachineStoreState MachineStoreState()
{
    return ReadStore(MachineStorePath()).state;
}

QString ReadRegistryValue(const QString &name)
{
    const QString path = MachineStorePath();
    const TStoreContents contents = ReadStore(path);
    if (contents.state == TMachineStoreState::Missing)
        CreateMissingStore(path);
    return contents.text ? contents.text->Value(name) : QString();
}

void WriteRegistryValue(const QString &name, const QString &value)
{
    if (value.isEmpty())
        return;
    const QString path = MachineStorePath();
    TStoreContents contents = ReadStore(path);
    if (contents.state == TMachineStoreState::Missing)
        contents.text = TMachineSettingsText::Decode(QByteArray());
    else if (!contents.text || !QFileInfo(path).isWritable())
        return;
    if (contents.text->SetValue(name, value))
        WriteStore(path, *contents.text);
}
