# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(veltrano_extras PRIVATE
    extras/aboutbox1.cpp extras/aboutbox1.h
    extras/MovieScroll.cpp extras/MovieScroll.h
    extras/MovieScrollMarkup.cpp extras/MovieScrollMarkup.h
    extras/PictureBlend.cpp extras/PictureBlend.h
    extras/Splash.cpp extras/Splash.h
    extras/winslhlp.cpp extras/winslhlp.h)
