#pragma once
// Makes a bitmap font from a TrueType face: every character is rendered with FreeType, packed into
// one picture (white, coverage in alpha) and described by a Lua font file the engine reads.
//
// Each glyph's rectangle spans its whole advance (so a space has a width), the line's full height
// from ascender to descender, and any ink that overhangs the advance; the overhang to the left is
// the glyph's PreOffset and the advance minus the rectangle's width its Offset.
#include <cstdint>
#include <string>
#include <vector>

namespace bmfont {

struct Options {
    std::string fontFile;
    // Pixel size of the face's em.
    int size = 16;
    // The picture's name as the Lua file's Img (a path the engine opens, e.g. "fonts/smallfont.png").
    std::string imageName;
    // Characters to include, as inclusive ranges.
    std::vector<std::pair<uint32_t, uint32_t>> ranges = {{32, 126}, {160, 255}};
    // Extra advance after every glyph and the font's line spacing, pixels.
    int tracking = 0;
    int lineSpacing = 0;
};

struct Glyph {
    uint32_t code = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int Offset = 0;
    int PreOffset = 0;
};

struct BitmapFont {
    int width = 0;
    int height = 0;
    // 0xAARRGGBB, top row first.
    std::vector<uint32_t> pixels;
    std::vector<Glyph> glyphs;
    int lineHeight = 0;
};

// "32-126,160-255,8364": ranges and single codes; false on anything else.
bool ParseRanges(const std::string& text, std::vector<std::pair<uint32_t, uint32_t>>& ranges);

// False with a message when the face cannot be read or nothing fits.
bool Make(const Options& options, BitmapFont& out, std::string& error);

// The Lua font file's text.
std::string LuaText(const Options& options, const BitmapFont& font);

// The picture as the bytes of an RGBA PNG file.
bool EncodePng(const BitmapFont& font, std::vector<uint8_t>& bytes, std::string& error);

} // namespace bmfont
