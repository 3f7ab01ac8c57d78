/*
 * Builds small PNG, JPEG, BMP, TGA and DDS files as byte vectors, so that a test can feed a
 * decoder without touching the disk. The PNG and JPEG builders hand the pixels to libpng and
 * libjpeg; the other formats are laid out field by field through Put16 and Put32, which fix the
 * byte order. Callers must pass w * h pixels, or w * h * 3 bytes for JPEG; the count is not
 * checked.
 */
#pragma once
// Small image files made in memory for the codec, surface and fuzz tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace imagetest {

using Bytes = std::vector<uint8_t>;

// Low byte first whatever the host's order; higher bits are dropped, so 0x12345 is stored as 45
// 23.
inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// format: PNG_FORMAT_BGRA, PNG_FORMAT_BGR, PNG_FORMAT_GRAY ...; pixels in that layout.
inline Bytes Png(uint32_t w, uint32_t h, uint32_t format, const void* pixels, const void* colormap = nullptr,
                 int colormapEntries = 0) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = format;
    image.colormap_entries = uint32_t(colormapEntries);
    // The first call has no buffer and only reports the size needed; the second one writes the
    // file.
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap);
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap))
        return {};
    out.resize(size);
    return out;
}

// A PNG of 0xAARRGGBB pixels with alpha.
inline Bytes PngArgb(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb) {
    // On a little-endian machine 0xAARRGGBB lies in memory as B, G, R, A, the layout this format
    // names.
    return Png(w, h, PNG_FORMAT_BGRA, argb.data());
}

// The same, interlaced (Adam7): its rows come in seven passes over the picture.
inline Bytes PngArgbInterlaced(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb) {
    Bytes out;
    std::vector<png_bytep> rows(h);
    for (uint32_t y = 0; y < h; ++y)
        rows[y] = reinterpret_cast<png_bytep>(const_cast<uint32_t*>(argb.data() + size_t(y) * w));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error in any later call by jumping back to here, which ends in an empty
    // result. The test of info comes first because png may be null, and then has no jump buffer.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    // Makes all seven passes itself, reading the same row pointers each time.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

inline Bytes Jpeg(uint32_t w, uint32_t h, const std::vector<uint8_t>& rgb, int quality = 95) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The standard handler ends the process on a fatal error, so there is no failure result.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // With mem null the library allocates the buffer and leaves it to the caller to free.
    jpeg_mem_dest(&info, &mem, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < h) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(info.next_scanline) * w * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&info);
    free(mem);
    return out;
}

// 24-bit BMP, rows bottom-up, of 0x00RRGGBB pixels given top row first.
inline Bytes Bmp24(uint32_t w, uint32_t h, const std::vector<uint32_t>& rgb) {
    // Rows are padded to 4 bytes: w = 2 gives 6 bytes, rounded up to 8.
    const uint32_t pitch = (w * 3 + 3) & ~3u;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, 54 + pitch * h);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h);
    Put16(b, 1);
    Put16(b, 24);
    for (int i = 0; i < 6; ++i)
        Put32(b, 0);
    // Tests y before lowering it, so the unsigned counter stops after row 0.
    for (uint32_t y = h; y-- > 0;) {
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = rgb[y * w + x];
            b.push_back(uint8_t(p));
            b.push_back(uint8_t(p >> 8));
            b.push_back(uint8_t(p >> 16));
        }
        for (uint32_t i = w * 3; i < pitch; ++i)
            b.push_back(0);
    }
    return b;
}

// Uncompressed 32-bit TGA, top-left origin, of 0xAARRGGBB pixels.
inline Bytes Tga32(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb) {
    Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(b, w);
    Put16(b, h);
    b.push_back(32);
    b.push_back(0x28); // 8 alpha bits, top-left origin
    for (uint32_t p : argb)
        Put32(b, p);
    return b;
}

// A DDS header; pixel-format flags, fourCC, bit count and masks as given.
inline Bytes DdsHeader(uint32_t w, uint32_t h, uint32_t mips, uint32_t pfFlags, uint32_t fourCC,
                       uint32_t bits, uint32_t r, uint32_t g, uint32_t bl, uint32_t a, bool cube = false) {
    Bytes b = {'D', 'D', 'S', ' '};
    Put32(b, 124);
    // Caps, height, width and pixel format are always marked present, the mip count only above
    // one.
    Put32(b, 0x1007 | (mips > 1 ? 0x20000 : 0));
    Put32(b, h);
    Put32(b, w);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, mips);
    for (int i = 0; i < 11; ++i)
        Put32(b, 0);
    Put32(b, 32);
    Put32(b, pfFlags);
    Put32(b, fourCC);
    Put32(b, bits);
    Put32(b, r);
    Put32(b, g);
    Put32(b, bl);
    Put32(b, a);
    Put32(b, 0x1000);
    Put32(b, cube ? 0xFE00 : 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    return b;
}

// Each face adds its number to every pixel so that faces can be told apart: 0xFF102030 becomes
// 0xFF102035 on face 5. A blue of 0xFF would carry into green.
inline Bytes DdsArgb(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb, bool cube = false) {
    Bytes b = DdsHeader(w, h, 1, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, cube);
    for (int face = 0; face < (cube ? 6 : 1); ++face)
        for (uint32_t p : argb)
            Put32(b, p + uint32_t(face));
    return b;
}

// First character in the lowest byte, so Put32 writes the four back in reading order.
inline uint32_t FourCC(const char* s) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

} // namespace imagetest
