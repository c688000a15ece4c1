// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Qt's own texts (standard buttons, file, print and page setup dialogs) in
// the language of the catalogue: "N" loads Qt's Dutch translation, any other
// code takes it away again. Does nothing before the application object exists.
void FollowLanguageInQt(const QString &code);
