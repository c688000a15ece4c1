// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/PictureBlend.h"

#include <QImage>
#include <QTest>

// Checks the blending of a mask into a picture, done in place on each colour byte. The expected
// values follow ((256 - mask) * target + mask) div 256, so a black mask leaves the target alone
// and a white one brings it down to 0 or 1. The tests cover the arithmetic, the separate channels,
// the limits of width and rows, clipping to the smaller picture and the change of pixel format.
class TestPictureBlend : public QObject
{
    Q_OBJECT

    static QImage Filled(int w, int h, QColor color)
    {
        // Three bytes a pixel, with each row padded to a multiple of four bytes: 5 pixels take 15
        // bytes in a row of 16.
        QImage image(w, h, QImage::Format_RGB888);
        image.fill(color);
        return image;
    }

private slots:
    void blendsEveryByte_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("result");
        QTest::newRow("black mask keeps 0") << 0 << 0 << 0;
        QTest::newRow("black mask keeps 200") << 200 << 0 << 200;
        QTest::newRow("black mask keeps 255") << 255 << 0 << 255;
        // (1 * 255 + 255) div 256 = 1, so white under a white mask ends just above black.
        QTest::newRow("white mask on 255 gives 1") << 255 << 255 << 1;
        QTest::newRow("white mask on 128 gives 1") << 128 << 255 << 1;
        QTest::newRow("white mask on 0 gives 0") << 0 << 255 << 0;
        // (128 * 200 + 128) div 256 = 100
        QTest::newRow("half mask halves") << 200 << 128 << 100;
        // (246 * 10 + 10) div 256 = 9
        QTest::newRow("faint mask") << 10 << 10 << 9;
    }
    void blendsEveryByte()
    {
        QFETCH(int, target);
        QFETCH(int, mask);
        QFETCH(int, result);
        // Grey gives all three bytes the same value, so one table row checks every channel at
        // once.
        QImage picture = Filled(4, 3, QColor(target, target, target));
        PictureBlend(picture, Filled(4, 3, QColor(mask, mask, mask)), 4, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(picture.pixelColor(x, y), QColor(result, result, result));
    }

    void channelsBlendSeparately()
    {
        QImage picture = Filled(1, 1, QColor(255, 100, 0));
        PictureBlend(picture, Filled(1, 1, QColor(0, 255, 128)), 1, 1);
        // (1 * 100 + 255) div 256 = 1; (128 * 0 + 128) div 256 = 0
        QCOMPARE(picture.pixelColor(0, 0), QColor(255, 1, 0));
    }

    void onlyTheGivenWidthAndRowsChange()
    {
        QImage picture = Filled(5, 4, Qt::white);
        PictureBlend(picture, Filled(5, 4, Qt::white), 2, 3);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                // Pixel (1, 2) is the last one blended; column 2 and row 3 keep their 255.
                const int expected = (x < 2 && y < 3) ? 1 : 255;
                QCOMPARE(picture.pixelColor(x, y).red(), expected);
            }
    }

    void sizesBeyondThePicturesAreClipped()
    {
        QImage picture = Filled(3, 2, Qt::white);
        // The picture is 3 by 2 and the mask 2 by 5, so they share 2 by 2. Pixel (1, 1) is the
        // last inside and (2, 1) lies outside the mask.
        PictureBlend(picture, Filled(2, 5, Qt::white), 643, 312);
        QCOMPARE(picture.pixelColor(1, 1).green(), 1);
        QCOMPARE(picture.pixelColor(2, 1).green(), 255);
    }

    void otherFormatsAreTakenAs24Bit()
    {
        QImage picture(2, 2, QImage::Format_ARGB32);
        picture.fill(QColor(255, 255, 255));
        QImage mask(2, 2, QImage::Format_RGB32);
        mask.fill(Qt::white);
        PictureBlend(picture, mask, 2, 2);
        // The caller's own image is converted, so it has no alpha channel afterwards.
        QCOMPARE(picture.format(), QImage::Format_RGB888);
        QCOMPARE(picture.pixelColor(0, 0), QColor(1, 1, 1));
    }
};

QTEST_GUILESS_MAIN(TestPictureBlend)
#include "test_pictureblend.moc"
