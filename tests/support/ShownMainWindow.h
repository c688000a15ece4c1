// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extras/Splash.h"
#include "mainwindow/formMain.h"

#include <QTest>

#include <memory>

// The real main window on the data module, shown and exposed; nullptr when
// it never came up. The splash screen is hidden at once, since it would stay
// the active window until its timer runs.
inline std::unique_ptr<TMain> ShownMainWindow(TDataModule1 &data)
{
    auto main = std::make_unique<TMain>(data);
    main->SplashScreen->hide();
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()))
        return nullptr;
    return main;
}
