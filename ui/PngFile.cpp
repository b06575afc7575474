#include "ui/detail/PngFile.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

namespace Tessel::detail {

namespace {

// libpng reports errors by longjmp: nothing here owns anything the jump
// would skip, the caller frees the structures and closes the file.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, const QImage& image, bool alpha,
               png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER); // the rows' fourth byte is not written
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

} // namespace

bool SavePng(const QImage& image, const QString& path) {
    if (image.isNull())
        return false;
    const bool alpha = image.hasAlphaChannel();
    // Bytes in R, G, B (, A) order on every machine, not premultiplied.
    const QImage rgba =
        image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    std::vector<png_bytep> rows(static_cast<size_t>(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(rgba.constScanLine(y));
    const QByteArray name = QFile::encodeName(path);
    std::FILE* file = std::fopen(name.constData(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = info != nullptr && WriteRows(png, info, file, rgba, alpha, rows.data());
    png_destroy_write_struct(&png, &info);
    written = std::fclose(file) == 0 && written;
    if (!written)
        std::remove(name.constData());
    return written;
}

} // namespace Tessel::detail
