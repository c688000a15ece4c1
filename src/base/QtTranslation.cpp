// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

// The one translator of Qt's texts; installed while the language is Dutch.
std::unique_ptr<QTranslator> &Installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

void FollowLanguageInQt(const QString &code)
{
    if (!QCoreApplication::instance())
        return;
    std::unique_ptr<QTranslator> &installed = Installed();
    const bool dutch = code == QLatin1String("N");
    if (dutch == bool(installed))
        return;
    if (!dutch) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    // Without Debian's translation files Qt's texts stay English.
    if (translator->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        installed = std::move(translator);
    }
}
