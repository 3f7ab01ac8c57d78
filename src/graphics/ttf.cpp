/*
 * Finds a font file for a family name, scales it to a Windows-style cell height and draws single
 * characters into 32-bit surfaces. Face::Create asks the Registry first and fontconfig second,
 * then works out the ascent, descent and emboldening that Extent and Draw rely on. All faces share
 * one FreeType library, started on first use. Extent and Draw both load the character into the
 * face's single glyph slot, so one face must not be used from two threads at once.
 */
#include "graphics/ttf.h"

#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "foundation/log.h"
#include "foundation/string_util.h"

namespace ttf {

namespace {

FT_Library Library() {
    // Runs once: a failed start is kept as null and not tried again, so callers test for null.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            ELOG(MSG_ERROR) << "Unable to start the font library";
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return library;
}

// fontconfig answers with its closest font, not only an exact one, so an unknown family usually
// still yields a path, belonging to another family.
std::string FontconfigMatch(const std::string& family, bool bold) {
    if (!FcInit()) {
        return std::string();
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return std::string();
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been made on the pattern: the first applies
    // the configuration's rules, the second fills in defaults for what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        // file points into match, so the path has to be copied before match is destroyed.
        path = reinterpret_cast<const char*>(file);
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

} // namespace

void Surface32::FillRect(int left, int top, int right, int bottom, uint32_t value) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    for (int y = top; y < bottom; ++y) {
        std::fill(pixels.begin() + ptrdiff_t(y) * width + left, pixels.begin() + ptrdiff_t(y) * width + right,
                  value);
    }
}

Registry& Registry::Instance() {
    static Registry instance;
    return instance;
}

bool Registry::AddFontFile(const std::string& path) {
    FT_Library library = Library();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        return false;
    }
    Entry entry;
    entry.path = path;
    // family_name belongs to the face, so it is copied before FT_Done_Face.
    entry.family = face->family_name != nullptr ? face->family_name : "";
    entry.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    FT_Done_Face(face);
    // Leaves one entry per path. A file added again moves to the end of the list, which matters
    // because FindFile returns the first entry of the right weight.
    RemoveFontFile(path);
    entries.push_back(std::move(entry));
    return true;
}

void Registry::RemoveFontFile(const std::string& path) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.path == path; }),
                  entries.end());
}

std::string Registry::FindFile(const std::string& family, bool bold) const {
    const std::string wanted = util::ToLower(family);
    std::string any;
    for (const Entry& entry : entries) {
        if (util::ToLower(entry.family) != wanted) {
            continue;
        }
        if (entry.bold == bold) {
            return entry.path;
        }
        // Entries that get here have the other weight. A request for bold ends with the last
        // regular file of the family, a request for regular with the first bold one.
        if (any.empty() || !entry.bold) {
            any = entry.path;
        }
    }
    return any;
}

// Keeps the FreeType types out of the header and releases the face together with its owner.
struct Face::Impl {
    FT_Face face = nullptr;
    ~Impl() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Face::~Face() = default;

std::unique_ptr<Face> Face::Create(int height, int width, int weight, const std::string& faceName) {
    FT_Library library = Library();
    if (library == nullptr || faceName.empty() || height <= 0) {
        return nullptr;
    }
    // Weights follow the Windows scale, where 400 is regular and 700 is bold.
    const bool bold = weight >= 600;
    std::string path = Registry::Instance().FindFile(faceName, bold);
    if (path.empty()) {
        path = FontconfigMatch(faceName, bold);
    }
    if (path.empty()) {
        return nullptr;
    }
    std::unique_ptr<Face> made(new Face());
    made->impl = std::make_unique<Impl>();
    if (FT_New_Face(library, path.c_str(), 0, &made->impl->face) != 0) {
        // Keeps ~Impl from releasing a face that was not opened.
        made->impl->face = nullptr;
        return nullptr;
    }
    FT_Face face = made->impl->face;
    made->file = path;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // A Windows cell height spans the face's ascent and descent, not its em.
    double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    double winAscent = face->ascender;
    // FreeType gives the descender as a negative number below the baseline; here it is turned into
    // a height.
    double winDescent = -face->descender;
    double avgWidth = 0.0;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        // The OS/2 table's Windows metrics replace the general ones unless both are 0.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
        }
        avgWidth = os2->xAvgCharWidth;
    }
    if (winAscent + winDescent <= 0) {
        winAscent = unitsPerEm * 0.8;
        winDescent = unitsPerEm * 0.2;
    }
    // With 1000 units per em, winAscent 900, winDescent 300 and height 24, the em is 24 * 1000 /
    // 1200 = 20 pixels.
    const double emY = double(height) * unitsPerEm / (winAscent + winDescent);
    double emX = emY;
    if (width > 0 && avgWidth > 0) {
        // Scales the em so that the average character becomes width pixels wide. With avgWidth 500
        // of 1000 units and emY 20 the average is 10 pixels, so width 8 gives emX 16.
        emX = emY * double(width) / (avgWidth * emY / unitsPerEm);
    }
    // Sizes are 26.6 fixed point, and at 72 dpi one point is one pixel: 20 pixels are passed as
    // 1280.
    if (FT_Set_Char_Size(face, FT_F26Dot6(std::lround(emX * 64.0)), FT_F26Dot6(std::lround(emY * 64.0)), 72, 72) !=
        0) {
        return nullptr;
    }
    made->ascent = int(std::lround(winAscent * emY / unitsPerEm));
    // Taking the remainder instead of rounding winDescent keeps ascent + descent equal to height,
    // as long as ascent does not exceed it: 18 and 6 for the height of 24 above.
    made->descent = std::max(0, height - made->ascent);
    // Bold was asked for but the file found is not bold, so glyphs are thickened when they are
    // loaded.
    made->embolden = bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    return made;
}

// Glyph index 0 stands for a missing character.
bool Face::Coverage(uint32_t code) const { return impl && impl->face && FT_Get_Char_Index(impl->face, code) != 0; }

void Face::Extent(uint32_t code, int& cx, int& cy) const {
    cx = 0;
    cy = ascent + descent;
    // A character that cannot be loaded gets width 0 but keeps the full cell height.
    if (!impl || !impl->face || FT_Load_Char(impl->face, code, FT_LOAD_DEFAULT) != 0) {
        return;
    }
    if (embolden) {
        // Emboldening also widens the advance, so it has to come before the advance is read.
        FT_GlyphSlot_Embolden(impl->face->glyph);
    }
    // The advance is in 1/64 pixel, and adding 32 rounds it to the nearest: 672 (10.5 pixels)
    // gives 704 >> 6 = 11.
    cx = int((impl->face->glyph->advance.x + 32) >> 6);
}

void Face::Draw(Surface32& surface, int x, int y, uint32_t code) const {
    if (!impl || !impl->face || FT_Load_Char(impl->face, code, FT_LOAD_DEFAULT) != 0) {
        return;
    }
    FT_GlyphSlot slot = impl->face->glyph;
    if (embolden) {
        FT_GlyphSlot_Embolden(slot);
    }
    // A face with embedded bitmaps may deliver a finished bitmap, which needs no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    // The loop below reads one byte per pixel, so other layouts, such as 1-bit bitmaps, are not
    // drawn.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return;
    }
    const int left = x + slot->bitmap_left;
    // y + ascent is the baseline, and bitmap_top is how far the bitmap reaches above it: y 0,
    // ascent 18 and bitmap_top 14 put the first row at 4.
    const int top = y + ascent - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int py = top + int(row);
        if (py < 0 || py >= surface.height) {
            continue;
        }
        // Rows are pitch bytes apart, which may be more than the bitmap's width.
        const unsigned char* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int px = left + int(col);
            if (px < 0 || px >= surface.width) {
                continue;
            }
            // Grey coverage in the three colour bytes; the top byte stays 0 as in a GDI surface.
            uint32_t& pixel = surface.pixels[size_t(py) * size_t(surface.width) + size_t(px)];
            // Keeping the larger value stops a glyph's empty edge from erasing a neighbour it
            // overlaps. Coverage 0x90 over 0x40 gives 0x00909090.
            const uint32_t value = std::max<uint32_t>(pixel & 0xFF, source[col]);
            pixel = value | value << 8 | value << 16;
        }
    }
}

} // namespace ttf
