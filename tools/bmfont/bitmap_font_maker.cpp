/*
 * Renders the wanted characters of a font face into coverage bitmaps, lays them out on one
 * power-of-two picture, and turns the result into Lua text and PNG bytes. Make does the rendering
 * and the layout and fills a BitmapFont; LuaText and EncodePng only read that structure, so they
 * come after it and in either order. ParseRanges prepares the character ranges that Make walks.
 * Failures come back as false, with a message from Make and EncodePng.
 */
#include "bitmap_font_maker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <png.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace bmfont {

namespace {

// 163 switches the highlight colour and 183 is a non-breaking space in the engine's texts: neither
// is ever drawn from the picture.
bool Reserved(uint32_t code) {
    // Besides the two engine codes this drops the control characters: those below 32, and 127 to
    // 159.
    return code < 32 || code == 163 || code == 183 || (code >= 127 && code < 160);
}

// The smallest power of two not below the value: 181 gives 256, 256 stays 256, and zero or less
// gives 1.
int NextPowerOfTwo(int value) {
    int p = 1;
    while (p < value)
        p <<= 1;
    return p;
}

// Frees the FreeType handles on every return from Make. The face goes first, because closing the
// library also destroys the faces it still owns.
struct Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

struct Rendered {
    Glyph glyph;
    // Coverage of the glyph's rectangle, w x h.
    std::vector<uint8_t> coverage;
};

bool ParseNumber(const std::string& text, uint32_t& value) {
    // Seven digits at most keep the sum below 10,000,000, so it cannot overflow before the range
    // check at the end.
    if (text.empty() || text.size() > 7)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint32_t(c - '0');
    }
    return value <= 0xFFFF;
}

// libpng calls this with each piece of output; the io pointer is the vector that WriteRows
// registered.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// libpng reports errors by a long jump: nothing with a destructor may live in this frame.
bool WriteRows(png_structp png, png_infop info, std::vector<uint8_t>* out, int width, int height,
               png_bytep* rows) {
    // An error in any libpng call below comes back here with a nonzero value, so the jump has to
    // be set before them.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, AppendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool ParseRanges(const std::string& text, std::vector<std::pair<uint32_t, uint32_t>>& ranges) {
    ranges.clear();
    size_t start = 0;
    // The test is <= so that an empty item at the end is still seen: "65," reaches start 3 with
    // size 3, and ParseNumber refuses the empty text. For "65-90,8364" the items are 65-90 and
    // 8364, then start becomes 11, past the size of 10, and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        const size_t dash = item.find('-');
        uint32_t low = 0, high = 0;
        if (dash == std::string::npos) {
            if (!ParseNumber(item, low))
                return false;
            high = low;
        } else if (!ParseNumber(item.substr(0, dash), low) || !ParseNumber(item.substr(dash + 1), high) ||
                   high < low) {
            return false;
        }
        ranges.emplace_back(low, high);
        start = end + 1;
    }
    return !ranges.empty();
}

// Clears the output first and fills it only once the layout has succeeded, so a failure leaves an
// empty font. Characters the face lacks or cannot render are passed over silently; it is an error
// only when none remain.
bool Make(const Options& options, BitmapFont& out, std::string& error) {
    out = BitmapFont();
    if (options.size < 4 || options.size > 256) {
        error = "size must be 4 to 256 pixels";
        return false;
    }
    Library ft;
    if (FT_Init_FreeType(&ft.library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    if (FT_New_Face(ft.library, options.fontFile.c_str(), 0, &ft.face) != 0) {
        error = "cannot read the font " + options.fontFile;
        return false;
    }
    FT_Select_Charmap(ft.face, FT_ENCODING_UNICODE);
    if (FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(options.size)) != 0) {
        error = "the font has no size " + std::to_string(options.size);
        return false;
    }
    // Face metrics are in 1/64 pixel. Rounding outwards keeps the line from being cut: an ascender
    // of 928 (14.5) gives 15, a descender of -232 (-3.625) gives -4, and the height is 19.
    const int ascent = int(std::ceil(double(ft.face->size->metrics.ascender) / 64.0));
    const int descent = int(std::floor(double(ft.face->size->metrics.descender) / 64.0));
    const int height = std::max(1, ascent - descent);

    std::vector<Rendered> glyphs;
    for (const auto& [low, high] : options.ranges) {
        for (uint32_t code = low; code <= high; ++code) {
            if (Reserved(code) || FT_Get_Char_Index(ft.face, code) == 0)
                continue;
            // Ranges may overlap; the first occurrence of a code is kept, so the Lua table has one
            // entry for each.
            if (std::any_of(glyphs.begin(), glyphs.end(),
                            [&](const Rendered& r) { return r.glyph.code == code; }))
                continue;
            if (FT_Load_Char(ft.face, code, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot slot = ft.face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            // The copy below reads one byte of coverage per pixel, so other pixel formats are
            // skipped. A glyph without rows, such as a space, has nothing to copy and is let
            // through.
            if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows != 0)
                continue;
            // Adding 32 rounds 1/64 pixels to the nearest whole one: 600 (9.375) gives 9, 608
            // (9.5) gives 10.
            const int advance = int((slot->advance.x + 32) >> 6);
            const int left = slot->bitmap_left;
            const int inkWidth = int(bitmap.width);
            // The box covers both the advance and the ink. With left -2, ink 9 wide and advance 6
            // it runs from -2 to 7: w is 9, PreOffset -2 and, without tracking, Offset -3. Then w
            // + Offset is again the advance of 6.
            const int boxLeft = std::min(0, left);
            const int boxRight = std::max(advance, left + inkWidth);
            Rendered r;
            r.glyph.code = code;
            r.glyph.w = boxRight - boxLeft;
            r.glyph.h = height;
            r.glyph.PreOffset = boxLeft;
            r.glyph.Offset = advance - r.glyph.w + options.tracking;
            // A character with neither advance nor ink has no rectangle to place.
            if (r.glyph.w <= 0)
                continue;
            r.coverage.assign(size_t(r.glyph.w) * size_t(height), 0);
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const int y = ascent - slot->bitmap_top + int(row);
                // Ink above the ascender or below the descender is cut off, since every glyph has
                // the same line height. Columns need no such test, because the box was widened to
                // hold all the ink.
                if (y < 0 || y >= height)
                    continue;
                // pitch is signed; the cast keeps the product signed instead of turning it into an
                // unsigned number.
                const unsigned char* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const int x = left - boxLeft + int(col);
                    r.coverage[size_t(y) * size_t(r.glyph.w) + size_t(x)] = source[col];
                }
            }
            glyphs.push_back(std::move(r));
        }
    }
    if (glyphs.empty()) {
        error = "the font has none of the characters asked for";
        return false;
    }

    // Shelves of one line height, one pixel apart, in the narrowest power-of-two width that keeps
    // the picture no taller than wide.
    int pictureWidth = 64;
    int pictureHeight = 0;
    // Each pass lays out all glyphs afresh, overwriting the positions of the narrower try. For 100
    // glyphs 9 wide and 19 high, width 64 holds 6 a row and needs height 512, width 128 holds 12
    // and needs 256, and width 256 holds 25 in 4 rows: y ends at 60, 81 rounds up to 128, and the
    // search stops.
    for (;; pictureWidth *= 2) {
        int x = 0, y = 0;
        for (Rendered& r : glyphs) {
            // One glyph too wide ends the pass early and leaves the layout incomplete; placed
            // below then refuses this width.
            if (r.glyph.w + 1 > pictureWidth)
                break;
            if (x + r.glyph.w + 1 > pictureWidth) {
                x = 0;
                y += height + 1;
            }
            // The extra 1 leaves an empty column and row before each glyph, the picture's left and
            // top edges included.
            r.glyph.x = x + 1;
            r.glyph.y = y + 1;
            x += r.glyph.w + 1;
        }
        pictureHeight = NextPowerOfTwo(y + height + 2);
        const bool placed = glyphs.back().glyph.w + 1 <= pictureWidth &&
                            std::all_of(glyphs.begin(), glyphs.end(),
                                        [&](const Rendered& r) { return r.glyph.w + 1 <= pictureWidth; });
        if (placed && pictureHeight <= pictureWidth)
            break;
        if (pictureWidth >= 4096) {
            error = "the glyphs do not fit a 4096-pixel picture";
            return false;
        }
    }
    out.width = pictureWidth;
    out.height = pictureHeight;
    out.lineHeight = height;
    // Empty pixels are white with zero alpha, not black, so smoothing at a glyph's edge does not
    // mix in a dark colour.
    out.pixels.assign(size_t(pictureWidth) * size_t(pictureHeight), 0x00FFFFFFu);
    for (const Rendered& r : glyphs) {
        for (int y = 0; y < r.glyph.h; ++y) {
            for (int x = 0; x < r.glyph.w; ++x) {
                const uint32_t a = r.coverage[size_t(y) * size_t(r.glyph.w) + size_t(x)];
                out.pixels[size_t(r.glyph.y + y) * size_t(pictureWidth) + size_t(r.glyph.x + x)] =
                    a << 24 | 0x00FFFFFFu;
            }
        }
        out.glyphs.push_back(r.glyph);
    }
    return true;
}

// Tracking is already part of each glyph's Offset, so only the line spacing is written on its own,
// as the file's top-level Offset.
std::string LuaText(const Options& options, const BitmapFont& font) {
    std::string text;
    const auto slash = options.fontFile.find_last_of('/');
    const std::string source =
        slash == std::string::npos ? options.fontFile : options.fontFile.substr(slash + 1);
    text +=
        "-- Bitmap font made by bmfont from " + source + " at " + std::to_string(options.size) + " pixels.\n";
    std::string image;
    for (char c : options.imageName) {
        // Backslashes and quotes would change or end the Lua string: fonts\a.png is written as
        // fonts\\a.png.
        if (c == '\\' || c == '"')
            image += '\\';
        image += c;
    }
    text += "Img = \"" + image + "\"\n";
    text += "Offset = " + std::to_string(options.lineSpacing) + "\n";
    text += "PreOffset = 0\n";
    text += "Font = {\n";
    for (const Glyph& g : font.glyphs) {
        // Only ASCII letters and digits are written as characters. Everything else goes by number,
        // so quotes, backslashes and codes above one byte need no escaping.
        const bool plain = (g.code >= 'A' && g.code <= 'Z') || (g.code >= 'a' && g.code <= 'z') ||
                           (g.code >= '0' && g.code <= '9');
        std::string entry = "    { ";
        entry += plain ? "Glyph = \"" + std::string(1, char(g.code)) + "\""
                       : "GlyphID = " + std::to_string(g.code);
        entry += ", x = " + std::to_string(g.x) + ", y = " + std::to_string(g.y) +
                 ", w = " + std::to_string(g.w) + ", h = " + std::to_string(g.h) +
                 ", Offset = " + std::to_string(g.Offset) + ", PreOffset = " + std::to_string(g.PreOffset) +
                 " },\n";
        text += entry;
    }
    text += "}\n";
    return text;
}

// Expects pixels to hold exactly width times height values, as Make leaves them. After a failure
// bytes may hold the start of a picture and should not be used.
bool EncodePng(const BitmapFont& font, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        error = "cannot start the PNG writer";
        return false;
    }
    std::vector<uint8_t> rows(size_t(font.width) * size_t(font.height) * 4);
    for (size_t i = 0; i < font.pixels.size(); ++i) {
        const uint32_t p = font.pixels[i];
        // PNG wants the bytes as red, green, blue, alpha: 0x80FFFFFF becomes FF FF FF 80.
        rows[i * 4 + 0] = uint8_t(p >> 16);
        rows[i * 4 + 1] = uint8_t(p >> 8);
        rows[i * 4 + 2] = uint8_t(p);
        rows[i * 4 + 3] = uint8_t(p >> 24);
    }
    // Both vectors live here and not in WriteRows, so a libpng error jump skips no destructor. The
    // pointers refer into rows, which must not be resized before the picture is written.
    std::vector<png_bytep> pointers(size_t(font.height));
    for (int y = 0; y < font.height; ++y)
        pointers[size_t(y)] = rows.data() + size_t(y) * size_t(font.width) * 4;
    const bool written = WriteRows(png, info, &bytes, font.width, font.height, pointers.data());
    // Reached after success and failure alike, since WriteRows turns the error jump into a plain
    // return.
    png_destroy_write_struct(&png, &info);
    if (!written)
        error = "cannot encode the PNG picture";
    return written;
}

} // namespace bmfont
