/*
 * Holds the helpers that the effects build their draws from: sizing and returning render targets,
 * turning screen fractions into vertices, and drawing textured quads. ScreenVertex does the
 * conversion for BuildExactQuad, while DrawTargetQuad goes through the graphics layer's own quad
 * builder. PixelSnapScope changes a global switch for the length of a scope.
 */
#include "scene/vfx_common.h"

#include <cstdio>

#include "foundation/screen_values.h"
#include "graphics/image_cache.h"

namespace vfx {

// For 614 the loop passes over 512 and returns 1024; an exact power is returned as it is. Callers
// have to test for 0 before asking for a target.
int NextPowerOfTwo(int n) {
    for (int i = 1; i < 31; ++i) {
        const int p = 1 << i;
        if (p >= n)
            return p;
    }
    // 2^31 does not fit a signed 32-bit value: nothing larger than 2^30 has a size.
    return 0;
}

gfx::Vertex ScreenVertex(const math::Vec2& p, uint32_t color, const math::Vec2& uv) {
    gfx::Vertex v;
    // On a 1024 pixel wide screen with no offset, x 0.5 becomes 511.5.
    v.x = p.x * screen::values.Width() - 0.5f + float(screen::values.offsetX);
    v.y = p.y * screen::values.Height() - 0.5f + float(screen::values.offsetY);
    v.z = 0.0f;
    v.rhw = 1.0f;
    v.color = color;
    v.u = uv.x;
    v.v = uv.y;
    return v;
}

void BuildExactQuad(const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1,
                    const math::Vec2& uv2, uint32_t color, gfx::Vertex* out) {
    const gfx::Vertex tl = ScreenVertex(pos, color, uv1);
    const gfx::Vertex tr = ScreenVertex({pos.x + size.x, pos.y}, color, {uv2.x, uv1.y});
    const gfx::Vertex bl = ScreenVertex({pos.x, pos.y + size.y}, color, {uv1.x, uv2.y});
    const gfx::Vertex br = ScreenVertex(pos + size, color, uv2);
    // The winding of the quad builder.
    out[0] = bl;
    // The two triangles share the diagonal from top left to bottom right and wind the same way, so
    // culling treats them alike. The caller provides room for six vertices.
    out[1] = tl;
    out[2] = br;
    out[3] = tr;
    out[4] = br;
    out[5] = tl;
}

void DrawTargetQuad(ImageCache* target, const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1,
                    const math::Vec2& uv2, uint32_t color) {
    Graphics* g = Graphics::Instance();
    if (!g || !target)
        return;
    gfx::Vertex* v = gfx::ScratchVertices();
    gfx::BuildQuad(pos, size, target->MapTexCoord(uv1), target->MapTexCoord(uv2), color, v);
    target->Bind(0);
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
}

// The old value is read before the body overwrites it, so nested scopes unwind in order.
PixelSnapScope::PixelSnapScope(bool on) : previous(screen::values.pixelSnap) {
    screen::values.pixelSnap = on;
}

PixelSnapScope::~PixelSnapScope() {
    screen::values.pixelSnap = previous;
}

std::string FloatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

void ReleaseTarget(ImageCache*& target) {
    if (target)
        Graphics::ReleaseRenderTarget(target);
    // Emptying the caller's pointer makes a second release do nothing, as when Setup is followed
    // by the destructor.
    target = nullptr;
}

} // namespace vfx
