/*
 * Breaks text into lines, places its glyphs in pixels and draws them as textured triangles. Narrow
 * strings are widened first; measuring and drawing both run BreakLines and then LayoutText over
 * arrays of lines and glyph pointers held on the caller's stack. LayoutText leaves the bounds in
 * textBox, so a new layout overwrites the last result and MeasureTextW reads it back at once.
 * Positions and boxes are fractions of the screen at the interface and pixels inside. Line and
 * character counts must start at 0, since BreakLines leaves them alone when it gives up on a long
 * text.
 */
#include "graphics/font.h"

#include <algorithm>
#include <cmath>

#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "graphics/graphics.h"
#include "graphics/lang_rules.h"

namespace {

// Moves the pen on by kTabWidth: from 10, (10 / 30 + 1) * 30 gives 40.
float TabStop(float x) { return (x / Font::kTabWidth + 1.0f) * Font::kTabWidth; }

// Multiplies each channel by its factor and drops the fraction: 0xFF at 0.5 gives 0x7F. Factors
// belong in 0 to 1, because a larger product is masked to its low byte, not clamped.
uint32_t Tint(uint32_t argb, const math::Color& tint) {
    const auto channel = [&](int shift, float factor) {
        return uint32_t(float((argb >> shift) & 0xFF) * factor) & 0xFF;
    };
    return channel(24, tint.a) << 24 | channel(16, tint.r) << 16 | channel(8, tint.g) << 8 | channel(0, tint.b);
}

} // namespace

Font::Font(const std::string& fontName) : name(fontName) {
    // LayoutText skips characters without a glyph record, so the highlight marker needs one of its
    // own to be noticed there. It has no size and is never drawn.
    auto* marker = new GlyphData();
    marker->code = kHighlightMarker;
    marker->control = true;
    AddGlyph(marker);
}

Font::~Font() = default;

bool Font::AddGlyph(GlyphData* glyph) { return glyphs.AddHashed(glyph->code, glyph); }

Font::GlyphData* Font::FindGlyph(uint16_t code) { return glyphs.FindHashed(code); }

bool Font::Create(const std::string& newFace, int newWidth, int newHeight, bool newDropShadow,
                  uint8_t newCharset, int newWeight) {
    // The settings are stored before OnCreate runs, so an override can read them from the members.
    // They stay stored when it fails, and Reload uses them again.
    face = newFace;
    width = newWidth;
    height = newHeight;
    dropShadow = newDropShadow;
    charset = newCharset;
    weight = newWeight;
    return OnCreate();
}

void Font::Build(const std::string&, int, int, int, uint8_t, bool) {}

// Passes face to a function that assigns it to face; std::string allows self-assignment, so the
// name survives.
bool Font::Reload() { return Create(face, width, height, dropShadow, charset, weight); }

void Font::DrawText(const std::string& text, const math::Vec2& position, const math::Vec2& box, uint32_t flags,
                    uint32_t argb, int reserved) {
    DrawTextW(util::ToWide(text), position, box, flags, argb, reserved);
}

void Font::DrawTextCenteredW(const std::wstring& text, const math::Vec2& position, const math::Vec2& box,
                             uint32_t flags, uint32_t argb, int reserved) {
    math::Vec2 origin(0.0f, 0.0f);
    math::Vec2 size(0.0f, 0.0f);
    // kMeasureFlags has no alignment bit set, so the text is laid out from the top-left corner and
    // only its size matters.
    MeasureTextW(text, math::Vec2(1.0f, 1.0f), origin, size, kMeasureFlags);
    // The measured size does not include scale, so it is applied here. A width of 0.2 at scale 1
    // centred on 0.5 starts at 0.4.
    const math::Vec2 at(position.x - size.x * 0.5f * scale, position.y - size.y * 0.5f * scale);
    DrawTextW(text, at, box, flags, argb, reserved);
}

void Font::DrawTextCentered(const std::string& text, const math::Vec2& position, const math::Vec2& box,
                            uint32_t flags, uint32_t argb, int reserved) {
    DrawTextCenteredW(util::ToWide(text), position, box, flags, argb, reserved);
}

void Font::MeasureText(const std::string& text, const math::Vec2& box, math::Vec2& position, math::Vec2& size,
                       uint32_t flags, int* lineCount) {
    MeasureTextW(util::ToWide(text), box, position, size, flags, lineCount);
}

std::wstring Font::Clip(const std::wstring& text) {
    return text.size() > size_t(kMaxChars) ? text.substr(0, size_t(kMaxChars)) : text;
}

void Font::MeasureTextW(const std::wstring& fullText, const math::Vec2& box, math::Vec2& position,
                        math::Vec2& size, uint32_t flags, int* lineCount) {
    // Empty text leaves position, size, lineCount and textBox as they were, so callers should set
    // their outputs beforehand.
    if (fullText.empty()) {
        return;
    }
    const std::wstring text = Clip(fullText);
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    float boxWidth = W * box.x;
    float boxHeight = H * box.y;
    // A box of one pixel or less counts as no limit in that direction and becomes the full screen.
    if (boxWidth <= 1.0f) {
        boxWidth = W;
    }
    if (boxHeight <= 1.0f) {
        boxHeight = H;
    }
    Line lines[kMaxLines];
    GlyphData* table[kMaxChars] = {};
    int count = 0;
    int chars = 0;
    BreakLines(text, boxWidth, lines, table, count, chars);
    LayoutText(position, math::Vec2(boxWidth / W, boxHeight / H), 0xFFFFFFFF, lines, table, count, chars,
               flags, false);
    // If no glyph was placed, textBox is all zero, and position becomes zero too instead of
    // keeping its input.
    position = math::Vec2(textBox[0] / W, textBox[1] / H);
    size = math::Vec2((textBox[2] - textBox[0]) / W, (textBox[3] - textBox[1]) / H);
    if (lineCount != nullptr) {
        *lineCount = count;
    }
}

// Either output may be null. For an unknown code both are left untouched.
bool Font::GetGlyphOffsets(uint16_t code, int* offset, int* preOffset) {
    const GlyphData* glyph = FindGlyph(code);
    if (glyph == nullptr) {
        return false;
    }
    if (offset != nullptr) {
        *offset = glyph->Offset;
    }
    if (preOffset != nullptr) {
        *preOffset = glyph->PreOffset;
    }
    return true;
}

// A fraction of the screen height. lineSpacing is not included, though LayoutText adds it to the
// step between lines.
float Font::GetLineHeight() { return float(height) / screen::values.Height(); }

// Adds up the advances of the characters from start up to, but not including, end. Line feeds,
// highlight markers and characters without a glyph add nothing; a non-breaking space is as wide as
// a plain one.
float Font::LineWidth(const std::wstring& text, const Line& line, GlyphData* const* table) {
    const GlyphData* space = FindGlyph(32);
    float w = 0.0f;
    const int end = std::min<int>(line.end, int(text.size()));
    for (int i = std::max(line.start, 0); i < end; ++i) {
        const GlyphData* glyph = table[i];
        const wchar_t c = glyph != nullptr ? wchar_t(glyph->code) : text[size_t(i)];
        if (c == 9) {
            w = TabStop(w);
        } else if (c == 10 || c == kHighlightMarker) {
        } else if (c == kNonBreakingSpace) {
            w += space != nullptr ? float(space->w) : 0.0f;
        } else if (glyph != nullptr) {
            w += float(glyph->Offset + glyph->w);
        }
    }
    return w;
}

void Font::BreakLines(const std::wstring& fullText, float limit, Line* lines, GlyphData** table,
                      int& lineCount, int& charCount) {
    if (fullText.empty()) {
        return;
    }
    const std::wstring text = Clip(fullText);
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        // Glyph codes have 16 bits. A wider wchar_t value gets no glyph, since cutting it down
        // would find some other character.
        table[i] = text[size_t(i)] <= 0xFFFF ? FindGlyph(uint16_t(text[size_t(i)])) : nullptr;
    }
    SetGdiMode(true);
    const GlyphData* space = FindGlyph(32);
    const lang::RuleData* rule = lang::Rules::Instance().GetRule();

    int count = 1;
    // breakAt is the last space seen on the current line; while it equals lineStart there is no
    // place to break yet.
    int breakAt = 0;
    int lineStart = 0;
    float pen = 0.0f;
    lines[0] = Line{};
    int i = 0;
    while (i < n) {
        const GlyphData* glyph = table[i];
        const wchar_t code = glyph != nullptr ? wchar_t(glyph->code) : text[size_t(i)];
        if (code == 10) {
            lines[count - 1].end = i;
            lines[count - 1].width = pen;
            // Gives up before the last array entry would be used, without writing the counts. A
            // caller that started them at 0 then lays out nothing, not a partial text.
            if (count + 1 >= kMaxLines) {
                return;
            }
            ++count;
            lineStart = breakAt = i + 1;
            lines[count - 1] = Line{lineStart, lineStart, 0.0f, 0.0f, 0.0f};
            pen = 0.0f;
            ++i;
            continue;
        }
        if (code == 9) {
            pen = TabStop(pen);
        } else if (code == kHighlightMarker) {
        } else if (code == kNonBreakingSpace) {
            pen += space != nullptr ? float(space->w) : 0.0f;
        } else if (glyph != nullptr) {
            if (code == 32) {
                breakAt = i;
            }
            // Such a glyph would not fit on a line of its own either, so the whole text is given
            // up with zero lines.
            if (float(glyph->w) > limit) {
                lines[count - 1].end = 0;
                lines[count - 1].width = 0.0f;
                lineCount = 0;
                charCount = 0;
                return;
            }
            // PreOffset counts for the fit because it shifts the drawn glyph, but not for the pen,
            // which moves by Offset plus width only.
            if (pen + float(glyph->Offset + glyph->PreOffset + glyph->w) <= limit) {
                pen += float(glyph->Offset + glyph->w);
            } else {
                // The line is full.
                bool forced = false;
                if (breakAt == lineStart) {
                    // No break position since the line began: the character before this one starts the
                    // next line; a line always keeps at least one character.
                    breakAt = std::max(i - 1 > lineStart ? i - 1 : i, lineStart + 1);
                    forced = true;
                }
                if (rule != nullptr) {
                    const int refined = rule->FindBreak(text, lineStart, breakAt);
                    if (refined != breakAt) {
                        // The break left the space: the next line starts at the new position, skipping
                        // a character only when that one is a space too.
                        forced = refined >= n || text[size_t(refined)] != L' ';
                        breakAt = refined;
                    }
                }
                lines[count - 1].end = breakAt;
                // The pen has already run past the break, so the width is added up again for the
                // part that stays on the line.
                lines[count - 1].width = LineWidth(text, lines[count - 1], table);
                if (count + 1 >= kMaxLines) {
                    return;
                }
                ++count;
                // A break at a space drops that space: in "ab cd" the first line is 0 to 2 and the
                // next starts at 3. A forced break has no space to drop.
                lineStart = forced ? breakAt : breakAt + 1;
                breakAt = lineStart;
                lines[count - 1] = Line{lineStart, lineStart, 0.0f, 0.0f, 0.0f};
                pen = 0.0f;
                i = lineStart + 1;
                continue;
            }
        }
        ++i;
    }
    // The last line is closed here even when empty, so "a" followed by a line feed counts as two
    // lines.
    lines[count - 1].end = n;
    lines[count - 1].width = LineWidth(text, lines[count - 1], table);
    charCount = n;
    lineCount = count;
}

void Font::LayoutText(const math::Vec2& position, const math::Vec2& box, uint32_t argb, Line* lines,
                      GlyphData* const* table, int lineCount, int charCount, uint32_t flags, bool draw) {
    const bool scaling = scale <= 0.999999f || scale >= 1.000001f;
    const bool rotating = rotation <= -0.000001f || rotation >= 0.000001f;
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    const float x0 = W * position.x;
    const float y0 = H * position.y;
    const float boxWidth = W * box.x;
    const float boxHeight = H * box.y;
    const float advance = float(height + lineSpacing);
    const float ox = float(screen::values.offsetX);
    const float oy = float(screen::values.offsetY);

    float minX = 1000000.0f, minY = 1000000.0f, maxX = -1000000.0f, maxY = -1000000.0f;
    float firstY = y0;
    if (flags & kBottom) {
        // With a box 100 high, two lines of 20, scale 1 and y0 at 10, bottom alignment starts at
        // 70 and centring at 40. kBottom wins when both flags are set.
        firstY = boxHeight - float(lineCount) * advance * scale + y0;
    } else if (flags & kVCenter) {
        firstY = (boxHeight - float(lineCount) * advance * scale) * 0.5f + y0;
    }
    firstY += float(linePreOffset);

    Graphics* graphics = draw ? Graphics::Instance() : nullptr;
    if (draw) {
        BindTexture();
    }
    gfx::Vertex* out = gfx::ScratchVertices();
    int made = 0;
    bool placed = false;
    const GlyphData* space = FindGlyph(32);
    const uint32_t plain = Tint(argb, color);
    const uint32_t marked = Tint(highlightColor, color);
    // Declared outside the line loop, so a highlight opened on one line carries on over a wrap
    // until the next marker.
    bool highlighted = false;
    charCount = std::min(charCount, kMaxChars);

    for (int k = 0; k < lineCount; ++k) {
        Line& line = lines[k];
        // Line steps and glyph advances stay unscaled here; the finished vertices are scaled
        // together further down.
        const float y = firstY + float(k) * advance;
        float x = x0;
        if (flags & kCenter) {
            x = (boxWidth - line.width * scale) * 0.5f + x0;
        } else if (flags & kRight) {
            x = boxWidth - line.width * scale + x0;
        }
        line.x = x;
        line.y = y;
        const int end = std::min(line.end, charCount);
        for (int i = std::max(line.start, 0); i < end; ++i) {
            const GlyphData* glyph = table[i];
            if (glyph == nullptr) {
                continue;
            }
            if (glyph->code == 9) {
                x = TabStop(x);
            } else if (glyph->code == 10) {
            } else if (glyph->code == kHighlightMarker) {
                highlighted = !highlighted;
            } else if (glyph->code == kNonBreakingSpace) {
                x += space != nullptr ? float(space->w) : 0.0f;
            } else {
                // Only the drawn position is rounded down. The pen x keeps its fraction, so
                // rounding errors do not add up along the line.
                const float gx = std::floor(x + float(glyph->PreOffset));
                const float gy = std::floor(y);
                const float gw = std::floor(float(glyph->w));
                const float gh = std::floor(float(glyph->h));
                // When the vertex buffer is full, further glyphs are not drawn but still widen the
                // bounds below.
                if (draw && made + 6 <= gfx::kScratchVertices) {
                    const float left = ox + gx + 0.5f, right = ox + gx + gw + 0.5f;
                    const float top = oy + gy + 0.5f, bottom = oy + gy + gh + 0.5f;
                    const float uL = glyph->u, vT = glyph->v;
                    // The right and bottom texture coordinates come from the glyph's pixel size:
                    // 16 pixels in a texture 256 wide span 0.0625. textureWidth and textureHeight
                    // must match the bound texture.
                    const float uR = glyph->u + gw / float(textureWidth);
                    const float vB = glyph->v + gh / float(textureHeight);
                    const uint32_t c = highlighted ? marked : plain;
                    const gfx::Vertex quad[6] = {
                        {left, bottom, 0, 1, c, uL, vB},  {left, top, 0, 1, c, uL, vT},
                        {right, bottom, 0, 1, c, uR, vB}, {right, top, 0, 1, c, uR, vT},
                        {right, bottom, 0, 1, c, uR, vB}, {left, top, 0, 1, c, uL, vT}};
                    std::copy(std::begin(quad), std::end(quad), out + made);
                    made += 6;
                }
                // Bounds are gathered whether or not anything is drawn, which is what measuring
                // relies on. They leave out the screen offset.
                minX = std::min(minX, gx);
                minY = std::min(minY, gy);
                maxX = std::max(maxX, gx + gw);
                maxY = std::max(maxY, gy + gh);
                placed = true;
                x += float(glyph->Offset) + gw;
            }
        }
    }

    if (made > 0 && (scaling || rotating)) {
        // The pivot is the centre of the box after scaling, so scaling has to come first. From 100
        // to 200 at scale 0.5 it lies at 125.
        const float pivotX = minX + (maxX - minX) * scale * 0.5f;
        const float pivotY = minY + (maxY - minY) * scale * 0.5f;
        // 0.01745 turns degrees into radians. Subtracting from 360 makes a positive rotation turn
        // counter-clockwise on screen, where y grows downwards.
        const float angle = (360.0f - rotation) * 0.01745f;
        const float cs = std::cos(angle), sn = std::sin(angle);
        for (int v = 0; v < made; ++v) {
            if (scaling) {
                out[v].x = minX + (out[v].x - minX) * scale;
                out[v].y = minY + (out[v].y - minY) * scale;
            }
            if (rotating) {
                // Both distances are taken before x is overwritten, because the new y needs the
                // old x as well.
                const float dx = out[v].x - pivotX, dy = out[v].y - pivotY;
                out[v].x = dx * cs - dy * sn + pivotX;
                out[v].y = dy * cs + dx * sn + pivotY;
            }
        }
    }
    if (graphics != nullptr && made > 0) {
        graphics->DrawPrimitive(out, uint32_t(made), gfx::kTriangleList);
    }
    // Without a placed glyph the bounds still hold their start values, which would give a negative
    // size.
    if (!placed || lineCount <= 0) {
        minX = minY = maxX = maxY = 0.0f;
    }
    textBox[0] = minX;
    textBox[1] = minY;
    textBox[2] = maxX;
    textBox[3] = maxY;

    if (graphics != nullptr && underline && lineCount > 0) {
        int quads = 0;
        // Reuses the glyphs' vertex buffer, so it must come after they are drawn. Each line gets a
        // strip one pixel high at three quarters of the font height, opaque black whatever the
        // text colour.
        for (int k = 0; k < lineCount && (quads + 6) <= gfx::kScratchVertices; ++k) {
            quads += gfx::BuildQuad(math::Vec2(lines[k].x / W, (lines[k].y + float(height) * 0.75f) / H),
                                    math::Vec2(lines[k].width / W, 1.0f / H), math::Vec2(0.0f, 0.0f),
                                    math::Vec2(1.0f, 1.0f), 0xFF000000, out + quads);
        }
        // A plain line, not one cut from the glyph texture.
        graphics->SetTexture(0, nullptr);
        graphics->DrawPrimitive(out, uint32_t(quads), gfx::kTriangleList);
    }
}

void Font::BreakAndLayout(const std::wstring& fullText, const math::Vec2& position, const math::Vec2& box,
                          uint32_t flags, uint32_t argb, bool draw) {
    const std::wstring text = Clip(fullText);
    Line lines[kMaxLines];
    GlyphData* table[kMaxChars] = {};
    int count = 0;
    int chars = 0;
    // A tiny box is not widened here as it is in MeasureTextW: at width 0 the first glyph with any
    // width ends the breaking, and nothing is drawn.
    BreakLines(text, screen::values.Width() * box.x, lines, table, count, chars);
    LayoutText(position, box, argb, lines, table, count, chars, flags, draw);
}
