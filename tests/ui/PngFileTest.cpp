// Window pictures written by our PNG writer read back pixel for pixel, with
// and without an alpha channel; a file that cannot be written says so.
#include "ui/detail/PngFile.h"
#include "support/TempFolder.h"
#include "ui/QtTestApp.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage Picture(QImage::Format format) {
    QImage image(97, 41, format); // an odd width: rows without padding
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 2, y * 6, (x + y) % 256, x < 50 ? 255 : 3 * y));
    return image;
}

TEST(PngFile, PicturesReadBackAsTheyWere) {
    tq::test::EnsureApp();
    tq::test::TempFolder folder;
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage image = Picture(format);
        const QString path = QString::fromStdString(folder.String() + "/picture.png");
        ASSERT_TRUE(Tessel::detail::SavePng(image, path)) << format;
        const QImage read(path, "PNG");
        ASSERT_EQ(read.size(), image.size()) << format;
        EXPECT_EQ(read.hasAlphaChannel(), image.hasAlphaChannel()) << format;
        EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32),
                  image.convertToFormat(QImage::Format_ARGB32))
            << format;
    }
    const QString unwritable = QString::fromStdString(folder.String() + "/none/picture.png");
    EXPECT_FALSE(Tessel::detail::SavePng(Picture(QImage::Format_RGB32), unwritable));
    EXPECT_FALSE(QFile::exists(unwritable));
}

} // namespace
