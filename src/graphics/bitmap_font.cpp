/*
 * Builds a font from a Lua file that names one picture and lists a rectangle for each character.
 * Create and Reload both go through Load, which runs the script, loads the picture through
 * Graphics and hands each usable glyph to the base font. Drawing then passes the text to the base
 * class's layout, and BindTexture supplies the picture.
 */
#include "graphics/bitmap_font.h"

#include "foundation/log.h"
#include "foundation/resman.h"
#include "foundation/scripthelper.h"
#include "graphics/graphics.h"
#include "graphics/image.h"

BitmapFont::BitmapFont(const std::string& fontName) : Font(fontName) {}

BitmapFont::~BitmapFont() = default;

// The face is the path of the font file. Size, weight and the rest are ignored, because the glyph
// sizes come from that file.
bool BitmapFont::Create(const std::string& newFace, int newWidth, int newHeight, bool newDropShadow,
                        uint8_t newCharset, int newWeight) {
    (void)newWidth, (void)newHeight, (void)newDropShadow, (void)newCharset, (void)newWeight;
    face = newFace;
    return Load(newFace);
}

void BitmapFont::DrawTextW(const std::wstring& text, const math::Vec2& position, const math::Vec2& box,
                           uint32_t flags, uint32_t argb, int reserved) {
    (void)reserved;
    // A box with no usable width leaves no room to break lines in, so nothing is drawn.
    if (box.x <= 0.00001f || text.empty()) {
        return;
    }
    BreakAndLayout(text, position, box, flags, argb, true);
}

void BitmapFont::UnloadTexture() {
    if (image != nullptr) {
        res::ResMan::Instance().UnloadResource(image->GetName());
    }
}

bool BitmapFont::Reload() {
    // The unload has to come first: Load replaces image, and with it the name to unload by.
    UnloadTexture();
    return Load(fontFile);
}

void BitmapFont::BindTexture() {
    if (image != nullptr) {
        image->Bind(0);
    }
}

// If the script cannot run, only fontFile has changed and the previous picture and metrics remain.
// Once it has run, success depends on the picture alone; a missing Font table or bad records still
// give true.
bool BitmapFont::Load(const std::string& file) {
    fontFile = file;
    lua_State* state = script::NewState(false);
    if (state == nullptr || !script::DoFile(state, file)) {
        ELOG(MSG_ERROR) << "Unable to load font file " << file << "!";
        if (state != nullptr) {
            script::CloseState(state);
        }
        return false;
    }
    bool loaded = false;
    {
        // The Lua values live in this block so that they are gone before the state is closed.
        script::LuaObject value;
        script::GetGlobal(value, state, "Offset");
        lineSpacing = value.IsNumber() ? int32_t(value.GetNumber()) : 0;
        script::GetGlobal(value, state, "PreOffset");
        linePreOffset = value.IsNumber() ? int32_t(value.GetNumber()) : 0;
        script::GetGlobal(value, state, "Img");
        imageFile = value.IsString() ? value.GetString() : std::string();

        Graphics* graphics = Graphics::Instance();
        std::unique_ptr<Image> picture;
        if (imageFile.empty()) {
            ELOG(MSG_ERROR) << "Font file " << file << " names no picture (Img)";
        } else if (graphics != nullptr) {
            picture.reset(graphics->LoadImage(imageFile));
        }
        if (picture != nullptr) {
            image = std::move(picture);
            // At least 1, because the texture coordinates below are divided by these sizes.
            textureWidth = image->GetWidth() > 0 ? image->GetWidth() : 1;
            textureHeight = image->GetHeight() > 0 ? image->GetHeight() : 1;
            loaded = true;

            script::LuaObject table;
            script::GetGlobal(table, state, "Font");
            const int count = table.IsTable() ? table.GetCount() : 0;
            bool first = true;
            for (int i = 1; i <= count; ++i) {
                const script::LuaObject entry = table.GetByIndex(i);
                if (!entry.IsTable()) {
                    continue;
                }
                auto glyph = std::make_unique<GlyphData>();
                // A missing field counts as 0, so a record without a size is an empty rectangle
                // and passes the check below.
                glyph->x = script::GetInt(entry, "x", 0);
                glyph->y = script::GetInt(entry, "y", 0);
                glyph->w = script::GetInt(entry, "w", 0);
                glyph->h = script::GetInt(entry, "h", 0);
                glyph->Offset = script::GetInt(entry, "Offset", 0);
                glyph->PreOffset = script::GetInt(entry, "PreOffset", 0);
                // A rectangle that is negative or leaves the picture would draw garbage or move the pen
                // backwards.
                if (glyph->w < 0 || glyph->h < 0 || glyph->x < 0 || glyph->y < 0 ||
                    int64_t(glyph->x) + glyph->w > textureWidth ||
                    int64_t(glyph->y) + glyph->h > textureHeight) {
                    // In a picture 256 wide, x 250 with width 6 just fits, while width 7 is
                    // dropped. The sums are 64-bit so that huge values cannot wrap around and
                    // pass. A bad record is skipped and the rest still load.
                    ELOG(MSG_WARNING)
                        << "Bad glyph record " << i << " in font file " << file << ": " << glyph->x << ", "
                        << glyph->y << " size " << glyph->w << " x " << glyph->h;
                    continue;
                }
                // The font's height is that of its tallest rectangle. The first one replaces any
                // earlier height, so a reload can also make it smaller. A record skipped below for
                // its code still counts.
                if (first || glyph->h > height) {
                    height = glyph->h;
                    first = false;
                }
                // Glyph wins over GlyphID. The byte 0xE9 is -23 as a signed value and becomes code
                // 0xFFE9, while plain ASCII such as "A" stays 65.
                std::string text;
                script::GetString(text, entry, "Glyph", "");
                int code = 0;
                if (!text.empty()) {
                    // The first byte as a signed 8-bit value widened to 16 bits.
                    code = int(uint16_t(int16_t(static_cast<signed char>(text[0]))));
                } else {
                    code = script::GetInt(entry, "GlyphID", 0);
                }
                // Codes must lie in 1 to 65535, since they are stored in 16 bits and 0 is not
                // accepted as a character.
                if ((code & 0xFFFF) == 0 || code < 0 || code > 0xFFFF) {
                    continue;
                }
                const int u1 = script::GetInt(entry, "u1", 0), v1 = script::GetInt(entry, "v1", 0);
                glyph->cellX = u1;
                glyph->cellY = v1;
                // The file gives the cell by its two corners, and it is kept as corner and size:
                // u1 10 and u2 18 make a width of 8.
                glyph->cellW = script::GetInt(entry, "u2", 0) - u1;
                glyph->cellH = script::GetInt(entry, "v2", 0) - v1;
                glyph->code = uint16_t(code);
                // Pixels become fractions of the picture: x 64 in a width of 256 gives 0.25.
                glyph->u = float(glyph->x) / float(textureWidth);
                glyph->v = float(glyph->y) / float(textureHeight);
                glyph->du = float(glyph->w) / float(textureWidth);
                glyph->dv = float(glyph->h) / float(textureHeight);
                // The font owns the glyph only once AddGlyph accepts it; a refused glyph is freed
                // at the end of this pass.
                if (AddGlyph(glyph.get())) {
                    glyph.release();
                }
            }
        }
    }
    script::CloseState(state);
    return loaded;
}
