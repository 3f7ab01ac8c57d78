/*
 * Draws a sprite along a line whose ends are screen fractions. Render either hands the whole line
 * to RenderSingle or has BuildSegments cut it into rotated tiles and draws each with the same
 * sprite. Tiles are measured in pixels, so that lengths and angles hold on a screen that is not
 * square, and go back to fractions at the end.
 */
#include "scene/vfx_texturedline.h"

#include <cmath>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/graphics.h"
#include "scene/vfx_common.h"

namespace vfx {

VFXTexturedLine::~VFXTexturedLine() {
    sprite.Release();
}

// A failed load leaves mode and width as they were. Width is half a tile's drawn thickness, so
// without a positive newWidth half the picture's natural width is taken.
bool VFXTexturedLine::Load(const std::string& image, int newMode, float newWidth) {
    sprite.Setup(image, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    if (!sprite.HasImage())
        return false;
    mode = newMode;
    if (newWidth > 0.0f) {
        width = newWidth;
    } else {
        math::Vec2 natural;
        sprite.GetSize(natural, 1.0f);
        width = natural.x * 0.5f;
    }
    return true;
}

void VFXTexturedLine::SetEnds(const math::Vec2& newFrom, const math::Vec2& newTo) {
    if (newFrom == newTo && !(from == to && from == newFrom))
        ELOG(MSG_WARNING) << "Textured line of no length: nothing is drawn";
    from = newFrom;
    to = newTo;
}

void VFXTexturedLine::Tick(float dt) {
    sprite.Update(dt);
}

void VFXTexturedLine::BuildSegments(std::vector<Segment>& out, const math::Vec2& offset, float scale) {
    out.clear();
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    const math::Vec2 fa = (from - offset) * scale;
    const math::Vec2 fb = (to - offset) * scale;
    const math::Vec2 a(fa.x * W, fa.y * H);
    const math::Vec2 b(fb.x * W, fb.y * H);
    math::Vec2 natural;
    sprite.GetSize(natural, 1.0f);
    const float tile = natural.y * scale * H;
    float o = overlap ? W * width : 0.0f;
    const float step = tile - o;
    const float L = (b - a).Length();
    // A step under 2 pixels, a line shorter than half the width in pixels and a line of no length
    // give no tiles; the negated tests also catch NaN.
    if (!(step >= 2.0f) || W * width * 0.5f > L || !(L > 0.0f))
        return;
    const math::Vec2 dir = (b - a) / L;
    const float angle = std::atan2(dir.x, dir.y) * 57.2957f + 180.0f;
    const float count = L / step;
    // Capped before the conversion, which is undefined for floats past the int range.
    int n = count < 2147483520.0f ? int(count) : 2147483520;
    float first, middle, last;
    // A line of 250 with tiles of 100 and no overlap gets two: 125 each when stretched, 150 and
    // 100 from the end, 100 and 150 from the start.
    if (n < 1) {
        n = 1;
        first = middle = last = L;
        o = 0.0f;
    } else if (mode == kTileFromEnd) {
        middle = last = tile;
        first = L - float(n - 1) * tile;
    } else if (mode == kTileFromStart) {
        first = middle = tile;
        last = L - float(n - 1) * tile;
    } else {
        first = middle = last = L / float(n);
    }
    out.reserve(size_t(n));
    float g = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float e = i == 0 ? first : g + (i == n - 1 ? last : middle);
        const math::Vec2 mid = a + dir * ((g + e) * 0.5f);
        Segment s;
        s.centre = math::Vec2(mid.x / W, mid.y / H);
        // The overlap adds to a tile's length but does not shift its centre, so half of it sticks
        // out at either end.
        s.size = math::Vec2(2.0f * width, (e - g + o) / H);
        s.rotation = angle;
        out.push_back(s);
        g = e;
    }
}

void VFXTexturedLine::Render(const math::Vec2& offset, float scale) {
    PixelSnapScope snap(false);
    if (mode == kSingleQuad) {
        RenderSingle(offset, scale);
        return;
    }
    std::vector<Segment> segments;
    BuildSegments(segments, offset, scale);
    for (const Segment& s : segments) {
        sprite.SetRect(s.centre, s.size, s.rotation, 0.0f, color);
        sprite.RenderRotated();
    }
}

void VFXTexturedLine::RenderSingle(const math::Vec2& offset, float scale) {
    Graphics* g = Graphics::Instance();
    if (!g || from == to)
        return;
    gfx::Vertex* v = gfx::ScratchVertices();
    gfx::BuildLineQuad((from - offset) * scale, (to - offset) * scale, width * scale, color, color, v);
    g->SetTexture(0, sprite.GetImage());
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
}

} // namespace vfx
