/*
 * Turns image bytes in memory into 32-bit pixels or into textures. The content is sniffed rather
 * than trusting a file name, then passed to libpng, libjpeg, the DDS reader or stb_image, which
 * fill a DecodedImage or an error text. For PNG and JPEG a context struct carries state between
 * the library callbacks, the body that decodes and a small function that holds the setjmp. The
 * same context can carry a device, in which case rows go into a new texture strip by strip. The
 * texture functions at the end choose between that direct route and decoding first, then scaling
 * if needed and uploading.
 */
#include "platform/gpu/image_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "foundation/byte_order.h"
#include "foundation/log.h"
#include "platform/gpu/dds_reader.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// stb_image refuses a wider or taller picture by itself; DecodeTgaBmp also checks against
// kMaxImageSide.
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace gfxdev {

// DXT data is stored in blocks of 4x4 pixels, so sides are rounded up to whole blocks: a 5x5 DXT1
// level is 2 * 2 * 8 = 32 bytes. A side of 0 still counts as one block there, while for other
// formats it gives 0 bytes. The product is 32-bit, so callers must keep the sides small enough for
// it to fit.
uint32_t LevelByteSize(uint32_t format, uint32_t width, uint32_t height) {
    if (IsDxtFormat(format))
        return std::max(1u, (width + 3) / 4) * std::max(1u, (height + 3) / 4) *
               (format == kFmtDxt1 ? 8u : 16u);
    const int bpp = format == kFmtR8G8B8 ? 3 : BytesPerPixel(format);
    return width * height * uint32_t(bpp);
}

// Each test checks the size before it reads the signature, so very short data falls through to the
// next. TGA has no signature at its start, which makes it the answer for whatever is not
// recognised; DecodeTgaBmp then has to refuse data that is no picture.
ImageKind SniffImage(const uint8_t* data, size_t size) {
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
        return ImageKind::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ImageKind::Jpeg;
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0)
        return ImageKind::Dds;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return ImageKind::Bmp;
    return ImageKind::Tga;
}

// The output is cleared first, so nothing from an earlier picture survives a failure. Bmp and Tga
// share the default case, because DecodeTgaBmp tells them apart again.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    out = {};
    if (!data || size == 0) {
        error = "empty image file";
        return false;
    }
    switch (SniffImage(data, size)) {
    case ImageKind::Png:
        return DecodePng(data, size, out, error);
    case ImageKind::Jpeg:
        return DecodeJpeg(data, size, out, error);
    case ImageKind::Dds:
        return DecodeDds(data, size, out, error);
    default:
        return DecodeTgaBmp(data, size, out, error);
    }
}

// ---------------------------------------------------------------------------------------------
// PNG. libpng reports errors by a long jump; everything that lives across it is in the context, so
// no destructor is skipped.

namespace {

struct PngContext {
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Never exceeds size: PngRead moves it only after checking that the bytes are there.
    size_t position = 0;
    char message[200] = {};
    uint32_t width = 0;
    uint32_t height = 0;
    bool alpha = false;
    // The whole picture; or, when decoding into a texture, one strip of rows.
    std::vector<uint32_t> pixels;
    std::vector<png_bytep> rows;
    // Set to decode straight into a new texture of this pool (an interlaced picture still comes whole).
    Device* device = nullptr;
    uint32_t pool = kPoolManaged;
    std::unique_ptr<Texture> texture;
    // Holds a texture failure, which is separate from a decoding failure: PngDecode still returns
    // true then, so a caller that sets device must look here too.
    Result created = kOk;
};

// A strip of decoded rows: small enough to come from the heap's free memory, not fresh from the system.
constexpr size_t kStripBytes = 64 * 1024;

void PngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    // Comparing with the bytes left avoids a sum that could overflow. With size 100 and position
    // 90, a request for 20 exceeds the 10 left and ends the decode.
    if (count > ctx->size - ctx->position)
        png_error(png, "file is truncated");
    std::memcpy(out, ctx->data + ctx->position, count);
    ctx->position += count;
}

// libpng requires that its error handler does not return. The text is cut to fit the context, and
// the jump lands in PngGuarded, from where PngDecode reports it.
void PngError(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->message, sizeof ctx->message, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

// Warnings are dropped, and libpng carries on with the picture.
void PngWarning(png_structp, png_const_charp) {}

// Runs only under the setjmp in PngGuarded. A libpng error abandons this frame, so its locals must
// stay plain values; anything that owns memory belongs in the context.
void PngBody(png_structp png, png_infop info, PngContext& ctx) {
    png_set_read_fn(png, &ctx, &PngRead);
    // Set before the header is read, so that png_read_info itself fails on a larger picture.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);
    ctx.width = png_get_image_width(png, info);
    ctx.height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    // Read before the transforms are set up: a tRNS chunk gives transparency without an alpha
    // colour type, and png_set_expand turns it into a real alpha channel.
    ctx.alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    // Deflate packs at most about 1032 to 1, and a pixel takes at least one bit: a file too small for
    // its size is damaged, and is refused before the picture's memory is taken.
    if (uint64_t(ctx.width) * ctx.height > uint64_t(ctx.size) * 8 * 1040)
        png_error(png, "file is too small for its picture size");
    // Pixels as stored: no gamma, 16 bits cut to 8, palettes and grey expanded to BGRA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Without alpha the expanded pixel has only 3 bytes. The filler adds a fourth, opaque one, so
    // both cases fill exactly one uint32_t per pixel.
    if (!ctx.alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Gives 1 for a plain picture and 7 for an interlaced one, and has to come before
    // png_read_update_info. Interlaced passes return to the same rows, so the strip buffer, which
    // is overwritten as decoding moves down, cannot serve them.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The buffers below are sized at 4 bytes per pixel; a longer row would be written past their
    // end.
    if (png_get_rowbytes(png, info) != size_t(ctx.width) * 4)
        png_error(png, "unexpected row size");
    if (ctx.device && passes == 1) {
        // A strip of rows at a time into the texture: no picture-sized buffer to fill and copy.
        ctx.created = ctx.device->CreateTexture(
            ctx.width, ctx.height, 1, 0, ctx.alpha ? kFmtA8R8G8B8 : kFmtX8R8G8B8, ctx.pool, ctx.texture);
        // A plain return, not a jump: the failure stays in ctx.created and PngDecode reports
        // success.
        if (Failed(ctx.created))
            return;
        // A width of 1024 takes 4096 bytes a row, so 65536 / 4096 = 16 rows. A width of 100 would
        // give 163 and is held to 64, and a row longer than the strip still gets 1. libpng refuses
        // a zero width, so the divisor is not zero.
        const uint32_t stripRows = uint32_t(std::clamp<size_t>(kStripBytes / (size_t(ctx.width) * 4), 1, 64));
        ctx.pixels.resize(size_t(ctx.width) * stripRows);
        ctx.rows.resize(stripRows);
        // The pointers go into ctx.pixels, so it must not be resized after this. The same rows
        // serve each strip.
        for (uint32_t i = 0; i < stripRows; ++i)
            ctx.rows[i] = reinterpret_cast<png_bytep>(ctx.pixels.data() + size_t(i) * ctx.width);
        for (uint32_t top = 0; top < ctx.height;) {
            // The last strip may be shorter: with 100 rows in strips of 16, the one at row 96 has
            // 4.
            const uint32_t count = std::min(stripRows, ctx.height - top);
            png_read_rows(png, ctx.rows.data(), nullptr, count);
            ctx.created = ctx.texture->WriteRows(top, count, ctx.pixels.data(), ctx.width * 4);
            if (Failed(ctx.created))
                return;
            top += count;
        }
        // Reads on to the end chunk, so a file damaged after its pixels is still refused, even
        // though the texture is already filled.
        png_read_end(png, nullptr);
        return;
    }
    // Reached without a device or for an interlaced picture. ctx.texture stays empty, which tells
    // the caller to take the pixels instead.
    ctx.pixels.resize(size_t(ctx.width) * ctx.height);
    ctx.rows.resize(ctx.height);
    for (uint32_t y = 0; y < ctx.height; ++y)
        ctx.rows[y] = reinterpret_cast<png_bytep>(ctx.pixels.data() + size_t(y) * ctx.width);
    png_read_image(png, ctx.rows.data());
    png_read_end(png, nullptr);
}

// Keeps the setjmp in a frame of its own, with no objects to destroy and no locals changed after
// it. Both outcomes return normally from here, so PngDecode can clean up in one place.
bool PngGuarded(png_structp png, png_infop info, PngContext& ctx) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    PngBody(png, info, ctx);
    return true;
}

bool PngDecode(PngContext& ctx, const uint8_t* data, size_t size, std::string& error) {
    ctx.data = data;
    ctx.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, &PngError, &PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Also handles the case where only the info struct failed; libpng accepts a null png here.
        png_destroy_read_struct(&png, &info, nullptr);
        error = "out of memory";
        return false;
    }
    const bool ok = PngGuarded(png, info, ctx);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        error = std::string("PNG: ") + ctx.message;
    return ok;
}

} // namespace

// Leaves ctx.device null, so PngBody puts the whole picture into ctx.pixels, which is then moved
// out as the single face.
bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    out = {};
    PngContext ctx;
    if (!PngDecode(ctx, data, size, error))
        return false;
    out.width = ctx.width;
    out.height = ctx.height;
    out.format = ctx.alpha ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
    out.faces.push_back(std::move(ctx.pixels));
    return true;
}

// ---------------------------------------------------------------------------------------------
// JPEG, with the same care around libjpeg's long jump.

namespace {

struct JpegContext {
    // Must stay the first member: libjpeg hands back only a pointer to it, and JpegErrorExit casts
    // that to the whole context.
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    uint32_t width = 0;
    uint32_t height = 0;
    // The whole picture; or, when decoding into a texture, one strip of rows.
    std::vector<uint32_t> pixels;
    // Set to decode straight into a new texture of this pool.
    Device* device = nullptr;
    uint32_t pool = kPoolManaged;
    std::unique_ptr<Texture> texture;
    Result created = kOk;
};

// libjpeg requires that this does not return. The message is formatted into the context before the
// jump, because the library state is destroyed before JpegDecode builds the error text.
void JpegErrorExit(j_common_ptr info) {
    auto* ctx = reinterpret_cast<JpegContext*>(info->err);
    info->err->format_message(info, ctx->message);
    std::longjmp(ctx->jump, 1);
}

// The default handler writes to stderr; this one keeps the library silent.
void JpegOutputMessage(j_common_ptr) {}

// A file that ends early is damaged; the library would fill the rest of the picture and go on.
void JpegEmitMessage(j_common_ptr info, int level) {
    // Negative levels are warnings and the others are trace messages. Apart from the early end of
    // data, both are ignored and decoding goes on.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        JpegErrorExit(info);
}

// Runs under the setjmp in JpegGuarded, so the same rule holds as for PngBody: only plain locals
// here, owned memory in the context.
void JpegBody(jpeg_decompress_struct& info, JpegContext& ctx, const uint8_t* data, size_t size) {
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Checked after the header but before jpeg_start_decompress, so an oversized picture is
    // refused before its buffers are taken.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageSide ||
        info.image_height > kMaxImageSide) {
        // These refusals do not pass through JpegErrorExit, so the message has to be written
        // before the jump.
        std::snprintf(ctx.message, sizeof ctx.message, "bad size %ux%u", info.image_width, info.image_height);
        std::longjmp(ctx.jump, 1);
    }
    // libjpeg cannot convert these colour spaces to BGRA.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        std::snprintf(ctx.message, sizeof ctx.message, "CMYK pictures are not supported");
        std::longjmp(ctx.jump, 1);
    }
    // A libjpeg-turbo extension giving 4 bytes per pixel, one uint32_t each. It has to be set
    // between reading the header and starting the decompression.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    ctx.width = info.output_width;
    ctx.height = info.output_height;
    if (ctx.device) {
        // A strip of rows at a time into the texture: no picture-sized buffer to fill and copy.
        ctx.created =
            ctx.device->CreateTexture(ctx.width, ctx.height, 1, 0, kFmtX8R8G8B8, ctx.pool, ctx.texture);
        if (Failed(ctx.created)) {
            jpeg_abort_decompress(&info);
            return;
        }
        // At least 16 rows, or more if the library recommends it; the loop then caps each strip at
        // 64, the length of the rows array.
        const uint32_t stripRows = std::max(16, info.rec_outbuf_height);
        ctx.pixels.resize(size_t(ctx.width) * stripRows);
        JSAMPROW rows[64];
        while (info.output_scanline < info.output_height) {
            // Taken before reading, since output_scanline advances with each row delivered and
            // WriteRows needs the strip's first row.
            const uint32_t top = info.output_scanline;
            const uint32_t count = std::min(std::min(stripRows, 64u), info.output_height - top);
            for (uint32_t i = 0; i < count; ++i)
                rows[i] = reinterpret_cast<JSAMPROW>(ctx.pixels.data() + size_t(i) * ctx.width);
            // A call may deliver fewer rows than asked. If it gives 2 of 16, the next one starts
            // at rows + 2 and asks for 14.
            for (uint32_t done = 0; done < count;)
                done += jpeg_read_scanlines(&info, rows + done, count - done);
            ctx.created = ctx.texture->WriteRows(top, count, ctx.pixels.data(), ctx.width * 4);
            if (Failed(ctx.created)) {
                // jpeg_finish_decompress raises an error while rows are unread, so a decode
                // stopped halfway is aborted instead.
                jpeg_abort_decompress(&info);
                return;
            }
        }
        jpeg_finish_decompress(&info);
        return;
    }
    ctx.pixels.resize(size_t(ctx.width) * ctx.height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(ctx.pixels.data() + size_t(info.output_scanline) * ctx.width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
}

// Returns false when JpegBody jumps out, with the reason already in ctx.message. A texture failure
// comes back as true, with the result in ctx.created.
bool JpegGuarded(jpeg_decompress_struct& info, JpegContext& ctx, const uint8_t* data, size_t size) {
    if (setjmp(ctx.jump))
        return false;
    JpegBody(info, ctx, data, size);
    return true;
}

} // namespace

namespace {

bool JpegDecode(JpegContext& ctx, const uint8_t* data, size_t size, std::string& error) {
    jpeg_decompress_struct info;
    // jpeg_std_error fills the whole manager with defaults, so the handlers below are replaced
    // after it, and before the library is first used.
    info.err = jpeg_std_error(&ctx.manager);
    ctx.manager.error_exit = &JpegErrorExit;
    ctx.manager.output_message = &JpegOutputMessage;
    ctx.manager.emit_message = &JpegEmitMessage;
    jpeg_create_decompress(&info);
    const bool ok = JpegGuarded(info, ctx, data, size);
    // Runs after success, abort and error alike, since a jump out of JpegBody ends in JpegGuarded.
    jpeg_destroy_decompress(&info);
    if (!ok)
        error = std::string("JPEG: ") + ctx.message;
    return ok;
}

} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    out = {};
    JpegContext ctx;
    if (!JpegDecode(ctx, data, size, error))
        return false;
    // libjpeg-turbo fills the fourth byte of BGRA output with 0xFF: the pixels are opaque already.
    out.width = ctx.width;
    out.height = ctx.height;
    out.format = kFmtX8R8G8B8;
    out.faces.push_back(std::move(ctx.pixels));
    return true;
}

// ---------------------------------------------------------------------------------------------

namespace {

// The decoder reads zeros past the end of a file; a file shorter than its picture needs is refused here.
bool LongEnough(const uint8_t* d, size_t size) {
    // 30 bytes cover the fields up to the bit count at offset 28; the compression field ends at
    // byte 34 and counts as 0 in a shorter file.
    if (size >= 30 && d[0] == 'B' && d[1] == 'M') {
        const uint64_t offset = util::GetU32(d + 10);
        // Height may be negative for rows stored top down, so magnitudes are used below. Holding
        // them in 64 bits lets even the lowest 32-bit value be negated.
        const int64_t w = int32_t(util::GetU32(d + 18)), h = int32_t(util::GetU32(d + 22));
        const uint32_t bits = util::GetU16(d + 28), compression = size >= 34 ? util::GetU32(d + 30) : 0;
        if (compression != 0 && compression != 3 && compression != 6)
            return true; // refused by the decoder itself
        // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 =
        // 16 bytes.
        const uint64_t pitch = (uint64_t(w < 0 ? -w : w) * bits + 31) / 32 * 4;
        return offset + pitch * uint64_t(h < 0 ? -h : h) <= size;
    }
    if (size < 18)
        return false;
    const uint32_t type = d[2], w = util::GetU16(d + 12), h = util::GetU16(d + 14),
                   pixelBytes = (d[16] + 7u) / 8;
    // Pixels follow the 18-byte header, the id text and the palette, if there is one. An id of 10
    // bytes and 256 entries of 24 bits give 18 + 10 + 768 = 796.
    const uint64_t start =
        18 + uint64_t(d[0]) + (d[1] ? uint64_t(util::GetU16(d + 5)) * ((d[7] + 7u) / 8) : 0);
    // Must come before the subtraction below, which would wrap around.
    if (start > size)
        return false;
    const uint64_t pixels = uint64_t(w) * h, available = size - start;
    // Uncompressed types, whose pixel data has an exact length.
    if (type == 1 || type == 2 || type == 3)
        return pixels * pixelBytes <= available;
    // Run-length types have no fixed length, so the least possible is used: 4096 pixels of 3 bytes
    // need at least 32 packets of 4 bytes, 128 in all.
    if (type == 9 || type == 10 || type == 11)
        return (pixels + 127) / 128 * (1 + pixelBytes) <= available; // a packet covers 128 pixels at most
    // Other types are left for stb_image to judge.
    return true;
}

} // namespace

bool DecodeTgaBmp(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    out = {};
    if (!data || !LongEnough(data, size)) {
        error = "TGA/BMP: file is truncated";
        return false;
    }
    // stb_image takes the length as an int.
    if (size > size_t(INT32_MAX)) {
        error = "file too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so the sides are checked before memory for the picture is taken.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels) || w <= 0 || h <= 0 ||
        uint32_t(w) > kMaxImageSide || uint32_t(h) > kMaxImageSide) {
        const char* reason = stbi_failure_reason();
        error = std::string("TGA/BMP: ") + (reason ? reason : "bad size");
        return false;
    }
    // Asks for 4 channels whatever the file holds; channels still receives the file's own count,
    // which decides the format below.
    stbi_uc* rgba = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!rgba) {
        const char* reason = stbi_failure_reason();
        error = std::string("TGA/BMP: ") + (reason ? reason : "cannot decode");
        return false;
    }
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        // stb_image gives bytes in the order R, G, B, A, while a pixel here is 0xAARRGGBB: 11 22
        // 33 FF becomes 0xFF112233.
        pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    out.width = uint32_t(w);
    out.height = uint32_t(h);
    // 2 channels are grey with alpha and 4 are colour with alpha; 1 and 3 have none.
    out.format = (channels == 2 || channels == 4) ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
    out.faces.push_back(std::move(pixels));
    return true;
}

// ---------------------------------------------------------------------------------------------

std::vector<uint32_t> ScalePixels(const std::vector<uint32_t>& src, uint32_t width, uint32_t height,
                                  uint32_t newWidth, uint32_t newHeight) {
    if (width == newWidth && height == newHeight)
        return src;
    std::vector<uint32_t> out(size_t(newWidth) * newHeight);
    for (uint32_t y = 0; y < newHeight; ++y) {
        // Picks the nearest source row at or before the exact position, without blending: 4 rows
        // to 2 takes rows 0 and 2, and 2 to 4 takes 0, 0, 1, 1. The result stays below height
        // because y is below newHeight, and the 64-bit product cannot overflow.
        const uint32_t sy = uint32_t(uint64_t(y) * height / newHeight);
        for (uint32_t x = 0; x < newWidth; ++x)
            out[size_t(y) * newWidth + x] =
                src[size_t(sy) * width + uint32_t(uint64_t(x) * width / newWidth)];
    }
    return out;
}

// Accepts only a 32-bit texture whose size matches the pixel count exactly, since the pixels are
// written as tightly packed rows with no conversion.
Result UploadPixels(Texture* texture, const std::vector<uint32_t>& argb) {
    if (!texture)
        return kErrInvalidCall;
    const SurfaceDesc& d = texture->Desc();
    if (BytesPerPixel(d.format) != 4 || argb.size() != size_t(d.width) * d.height)
        return kErrInvalidCall;
    return texture->WriteRows(0, d.height, argb.data(), d.width * 4);
}

namespace {

// The texture format a decoded picture is stored in: 32-bit, with alpha when the picture may have it.
uint32_t StorageFormat(const DecodedImage& image) {
    // Lists the formats that carry no alpha. A format not named here, DXT included, is stored with
    // alpha.
    return image.format == kFmtX8R8G8B8 || image.format == kFmtR8G8B8 || image.format == kFmtR5G6B5 ||
                   image.format == kFmtX1R5G5B5 || image.format == kFmtL8
               ? kFmtX8R8G8B8
               : kFmtA8R8G8B8;
}

// Logs the reason for a failure, so callers need only return an error code.
bool DecodeForTexture(const void* data, uint32_t size, DecodedImage& image) {
    std::string error;
    if (DecodeImage(static_cast<const uint8_t*>(data), size, image, error))
        return true;
    ELOG(MSG_WARNING) << "Unable to decode image file: " << error;
    return false;
}

} // namespace

// On failure out is left empty. info describes the decoded picture, not the texture, and is filled
// even when creating the texture fails.
Result CreateTextureFromFileInMemoryEx(Device* device, const void* data, uint32_t size, uint32_t width,
                                       uint32_t height, uint32_t pool, ImageInfo* info,
                                       std::unique_ptr<Texture>& out) {
    out.reset();
    if (!device || !data)
        return kErrInvalidCall;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Both sides must be 0 for the direct route. If just one is, the picture takes the general
    // path, which replaces that side with the picture's own.
    const bool ownSize = width == 0 && height == 0;
    if (ownSize && SniffImage(bytes, size) == ImageKind::Jpeg) {
        // At the file's own size a JPEG is decoded straight into its texture.
        JpegContext ctx;
        ctx.device = device;
        ctx.pool = pool;
        std::string error;
        if (!JpegDecode(ctx, bytes, size, error)) {
            ELOG(MSG_WARNING) << "Unable to decode image file: " << error;
            return kErrInvalidCall;
        }
        if (info)
            *info = {ctx.width, ctx.height, kFmtX8R8G8B8};
        if (Succeeded(ctx.created))
            out = std::move(ctx.texture);
        return ctx.created;
    }
    DecodedImage image;
    if (ownSize && SniffImage(bytes, size) == ImageKind::Png) {
        // So is a PNG, unless it is interlaced: then its rows come whole, as from any other file.
        PngContext ctx;
        ctx.device = device;
        ctx.pool = pool;
        std::string error;
        if (!PngDecode(ctx, bytes, size, error)) {
            ELOG(MSG_WARNING) << "Unable to decode image file: " << error;
            return kErrInvalidCall;
        }
        const uint32_t format = ctx.alpha ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
        // No texture and no failure means the PNG was interlaced: its pixels are in the context,
        // and they join the general path below.
        if (ctx.texture || Failed(ctx.created)) {
            if (info)
                *info = {ctx.width, ctx.height, format};
            if (Succeeded(ctx.created))
                out = std::move(ctx.texture);
            return ctx.created;
        }
        image.width = ctx.width;
        image.height = ctx.height;
        image.format = format;
        image.faces.push_back(std::move(ctx.pixels));
    } else if (!DecodeForTexture(data, size, image)) {
        return kErrInvalidCall;
    }
    if (info)
        *info = {image.width, image.height, image.format};
    // A missing side is not scaled in proportion: a 256x64 picture asked for at width 128 and
    // height 0 becomes 128x64.
    const uint32_t w = width ? width : image.width;
    const uint32_t h = height ? height : image.height;
    Result r = device->CreateTexture(w, h, 1, 0, StorageFormat(image), pool, out);
    if (Failed(r))
        return r;
    // Scaled only when the caller asked for another size; otherwise the decoded pixels go up as they are.
    r = (w == image.width && h == image.height)
            ? UploadPixels(out.get(), image.faces[0])
            : UploadPixels(out.get(), ScalePixels(image.faces[0], image.width, image.height, w, h));
    // The texture exists by now but its contents were not written, so it is not handed out.
    if (Failed(r))
        out.reset();
    return r;
}

Result CreateCubeTextureFromFileInMemory(Device* device, const void* data, uint32_t size,
                                         std::unique_ptr<CubeTexture>& out) {
    out.reset();
    if (!device || !data)
        return kErrInvalidCall;
    DecodedImage image;
    if (!DecodeForTexture(data, size, image))
        return kErrInvalidCall;
    // The PNG, JPEG and TGA/BMP decoders do not set this flag, so it has to come from the DDS
    // reader.
    if (!image.cube)
        return kErrInvalidCall;
    // Built locally and handed over only when complete: if a later face fails, the earlier ones
    // are released with it and out stays empty.
    auto cube = std::make_unique<CubeTexture>();
    cube->size = image.width;
    cube->format = image.format;
    for (int face = 0; face < 6; ++face) {
        Result r = device->CreateTexture(image.width, image.height, 1, 0, StorageFormat(image), kPoolManaged,
                                         cube->faces[face]);
        // Indexing relies on a cube image having six faces. UploadPixels refuses one whose pixel
        // count does not match the texture.
        if (Succeeded(r))
            r = UploadPixels(cube->faces[face].get(), image.faces[size_t(face)]);
        if (Failed(r))
            return r;
    }
    out = std::move(cube);
    return kOk;
}

} // namespace gfxdev
