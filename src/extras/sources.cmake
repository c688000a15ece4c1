target_sources(veltrano_core PRIVATE
    extras/PictureBlend.cpp extras/PictureBlend.h
    extras/Splash.cpp extras/Splash.h
    extras/winslhlp.cpp extras/winslhlp.h)
