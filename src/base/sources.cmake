# SPDX-License-Identifier: GPL-3.0-or-later
# What everything below the windows needs: texts, machine settings, display
# formats, the UI services, the clock, where the database is and how files
# are written.
target_sources(veltrano_base PRIVATE
    base/Catalogue.cpp base/Catalogue.h
    base/ColourContrast.cpp base/ColourContrast.h
    base/DatabaseAddress.cpp base/DatabaseAddress.h
    base/DatabaseLocation.cpp base/DatabaseLocation.h
    base/DisplayFormat.cpp base/DisplayFormat.h
    base/LanguageChoice.cpp base/LanguageChoice.h
    base/MachineSettingsText.cpp base/MachineSettingsText.h
    base/MachineStore.cpp base/MachineStore.h
    base/OutputFile.cpp base/OutputFile.h
    base/PixelFont.cpp base/PixelFont.h
    base/ProgramVersion.h
    base/QtTranslation.cpp base/QtTranslation.h
    base/QtUiServices.cpp base/QtUiServices.h
    base/TextCatalogue.cpp base/TextCatalogue.h
    base/TypedNumber.cpp base/TypedNumber.h
    base/UiServices.cpp base/UiServices.h
    base/WallClock.cpp base/WallClock.h)
