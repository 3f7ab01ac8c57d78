/*
 * Turns positions given as fractions of the design area into back-buffer vertices, and holds the
 * one Graphics object with its screen size, borders, render targets and device events. The quad
 * builders take size and margins from screen::values, so those must be set before any geometry is
 * built. They write six vertices, two triangles, to the caller's array and return that count so
 * that quads can be appended one after another. The static Graphics calls go through a single slot
 * that may be empty.
 */
#include "graphics/graphics.h"

#include "foundation/color.h"
#include "foundation/screen_values.h"
#include "graphics/image.h"
#include "graphics/screen_border.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx {

namespace {
// Shared by everyone who asks for them, so the contents last only until the next user writes. Fill
// them and draw before calling other code that may use them, such as DrawScreenBorders.
Vertex scratchVertices[kScratchVertices];
uint16_t scratchIndices[kScratchIndices];

// The values are listed in the order of Vertex's fields, so a change to that struct has to be
// carried over here.
void Put(Vertex& v, float x, float y, uint32_t color, float u, float t) {
    v = {x, y, 0.0f, 1.0f, color, u, t};
}

float OffsetX() {
    return float(screen::values.offsetX);
}
float OffsetY() {
    return float(screen::values.offsetY);
}

// Corners of an axis-aligned quad in back-buffer pixels, with the half-pixel shift.
void QuadEdges(const math::Vec2& p, const math::Vec2& s, float& left, float& top, float& right,
               float& bottom) {
    const float w = screen::values.Width();
    const float h = screen::values.Height();
    float px, py, sw, sh;
    if (screen::values.pixelSnap) {
        // With snapping, the position is rounded to the nearest pixel and the size is rounded up.
        // On a width of 1024 without margin, x 0.25 and width 0.1 give px 256 and sw 103, from
        // 102.4, so the edges lie at 255.5 and 358.5.
        px = math::Floor(p.x * w + 0.5f);
        py = math::Floor(p.y * h + 0.5f);
        // The small amount taken off keeps float noise from adding a pixel: 64.0001 becomes 64,
        // where a plain Ceil would give 65.
        sw = math::Ceil(s.x * w - 0.0005f);
        sh = math::Ceil(s.y * h - 0.0005f);
    } else {
        px = p.x * w;
        py = p.y * h;
        sw = s.x * w;
        sh = s.y * h;
    }
    left = px - 0.5f + OffsetX();
    right = px + sw - 0.5f + OffsetX();
    top = py - 0.5f + OffsetY();
    bottom = py + sh - 0.5f + OffsetY();
}
} // namespace

Vertex* ScratchVertices() {
    return scratchVertices;
}
uint16_t* ScratchIndices() {
    return scratchIndices;
}

int BuildQuad(const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1, const math::Vec2& uv2,
              uint32_t color, Vertex* out) {
    return BuildGradientQuad(pos, size, uv1, uv2, color, color, color, color, out);
}

int BuildGradientQuad(const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1,
                      const math::Vec2& uv2, uint32_t colorTopLeft, uint32_t colorTopRight,
                      uint32_t colorBottomRight, uint32_t colorBottomLeft, Vertex* out) {
    float l, t, r, b;
    QuadEdges(pos, size, l, t, r, b);
    // The triangles are bottom-left, top-left, bottom-right and then top-right, bottom-right,
    // top-left, both clockwise on screen. They share the diagonal from top-left to bottom-right,
    // along which a gradient of four different colors is split.
    Put(out[0], l, b, colorBottomLeft, uv1.x, uv2.y);
    Put(out[1], l, t, colorTopLeft, uv1.x, uv1.y);
    Put(out[2], r, b, colorBottomRight, uv2.x, uv2.y);
    Put(out[3], r, t, colorTopRight, uv2.x, uv1.y);
    Put(out[4], r, b, colorBottomRight, uv2.x, uv2.y);
    Put(out[5], l, t, colorTopLeft, uv1.x, uv1.y);
    return 6;
}

int BuildCornerQuad(Vertex* out, const math::Vec2 corners[4], const math::Vec2* uvs, const uint32_t* colors) {
    // Corners come in the order top-left, bottom-left, top-right, bottom-right, and uvs and colors
    // must match it. Without uvs the whole texture is used, and without colors the quad is white.
    static const math::Vec2 kDefaultUvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    const float w = screen::values.Width();
    const float h = screen::values.Height();
    // Gives the same triangle order and winding as BuildGradientQuad. The corners are not snapped
    // to pixels.
    static const int kOrder[6] = {1, 0, 3, 2, 3, 0};
    for (int i = 0; i < 6; ++i) {
        const int c = kOrder[i];
        const math::Vec2& uv = uvs ? uvs[c] : kDefaultUvs[c];
        Put(out[i], corners[c].x * w - 0.5f + OffsetX(), corners[c].y * h - 0.5f + OffsetY(),
            colors ? colors[c] : 0xFFFFFFFFu, uv.x, uv.y);
    }
    return 6;
}

int BuildRotatedQuad(const math::Vec2& center, const math::Vec2& size, float degrees, const math::Vec2& uv1,
                     const math::Vec2& uv2, uint32_t color, Vertex* out) {
    const float w = screen::values.Width();
    const float h = screen::values.Height();
    const float a = degrees * 0.01745f;
    const float sn = std::sin(a);
    // Adding a quarter turn to the angle makes the sine a cosine.
    const float cs = std::sin(a + 1.57079f);
    auto corner = [&](float dx, float dy, float u, float v, Vertex& vert) {
        // Offsets are fractions of different lengths on each axis, so the h / w and w / h factors
        // are needed to turn the quad in pixels without skewing it. At 1600 by 800 and 90 degrees,
        // an offset of 0.05 to the right, 80 pixels, becomes 0.1 upwards, also 80 pixels. Positive
        // angles therefore turn counterclockwise on screen.
        const float tx = cs * dx + sn * dy * h / w;
        const float ty = cs * dy - sn * dx * w / h;
        Put(vert, (center.x + tx) * w + OffsetX(), (center.y + ty) * h + OffsetY(), color, u, v);
    };
    const float hx = size.x / 2.0f;
    const float hy = size.y / 2.0f;
    corner(-hx, -hy, uv1.x, uv1.y, out[0]);
    corner(hx, -hy, uv2.x, uv1.y, out[1]);
    corner(hx, hy, uv2.x, uv2.y, out[2]);
    corner(-hx, -hy, uv1.x, uv1.y, out[3]);
    corner(hx, hy, uv2.x, uv2.y, out[4]);
    corner(-hx, hy, uv1.x, uv2.y, out[5]);
    return 6;
}

int BuildOrientedQuad(int orientation, const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1,
                      const math::Vec2& uv2, uint32_t color, Vertex* out) {
    // Swapping the two texture corners mirrors both axes, which equals a half turn, so the edges
    // can stay where they are.
    if (orientation == 2)
        return BuildQuad(pos, size, uv2, uv1, color, out);
    if (orientation != 1 && orientation != 3)
        return BuildQuad(pos, size, uv1, uv2, color, out);
    const float w = screen::values.Width();
    const float h = screen::values.Height();
    // A quarter turn exchanges the sides in pixels, not in fractions. At 1600 by 800, a size of
    // 0.2 by 0.1 is 320 by 80 pixels; across becomes 0.05 and down 0.4, which is 80 by 320. The
    // top-left corner stays at pos.
    const float across = size.y * h / w;
    const float down = size.x * w / h;
    const math::Vec2 corners[4] = {
        pos, {pos.x, pos.y + down}, {pos.x + across, pos.y}, {pos.x + across, pos.y + down}};
    const uint32_t colors[4] = {color, color, color, color};
    // Orientation 1 puts the texture's top-left at the screen's top-right, a clockwise quarter
    // turn. Orientation 3, below, puts it at the bottom-left, a counterclockwise one.
    if (orientation == 1) {
        const math::Vec2 uvs[4] = {{uv1.x, uv2.y}, {uv2.x, uv2.y}, {uv1.x, uv1.y}, {uv2.x, uv1.y}};
        return BuildCornerQuad(out, corners, uvs, colors);
    }
    const math::Vec2 uvs[4] = {{uv2.x, uv1.y}, {uv1.x, uv1.y}, {uv2.x, uv2.y}, {uv1.x, uv2.y}};
    return BuildCornerQuad(out, corners, uvs, colors);
}

int BuildLineQuad(const math::Vec2& from, const math::Vec2& to, float halfWidth, uint32_t color1,
                  uint32_t color2, Vertex* out) {
    return BuildThickLine(from, to, halfWidth, color1, color2, {0.0f, 0.5f}, {1.0f, 0.5f}, out);
}

uint32_t PackColor(float r, float g, float b, float a) {
    return math::PackColor(r, g, b, a);
}

// Coordinates are already back-buffer pixels: neither the margins nor the half-pixel shift is
// added.
void SetScreenVertex(Vertex& out, uint32_t color, int x, int y, float u, float v) {
    Put(out, float(x), float(y), color, u, v);
}

// Source rows are tightly packed, while destination rows start destPitch bytes apart. With 3
// pixels of 4 bytes and a pitch of 16, rows are read at 0, 12, 24 and written at 0, 16, 32, and
// the 4 padding bytes of each row are left alone. A width or row count of zero succeeds and copies
// nothing.
bool CopyPixelRows(uint8_t* dest, const uint8_t* src, int width, int rows, int destPitch, int bytesPerPixel) {
    if (!dest || !src || width < 0 || rows < 0 || bytesPerPixel <= 0)
        return false;
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    // The sign is tested before the cast, since a negative pitch would turn into a huge size_t and
    // pass the comparison.
    if (destPitch < 0 || size_t(destPitch) < rowBytes)
        return false;
    if (size_t(destPitch) == rowBytes) {
        std::memcpy(dest, src, rowBytes * size_t(rows));
        return true;
    }
    for (int y = 0; y < rows; ++y)
        std::memcpy(dest + size_t(y) * size_t(destPitch), src + size_t(y) * rowBytes, rowBytes);
    return true;
}

} // namespace gfx

namespace {
std::unique_ptr<Graphics>& InstanceSlot() {
    static std::unique_ptr<Graphics> instance;
    return instance;
}
} // namespace

Graphics::Graphics() = default;

Graphics::~Graphics() = default;

// Null until SetInstance has supplied an object and again after DestroyInstance, so callers have
// to check it.
Graphics* Graphics::Instance() {
    return InstanceSlot().get();
}

void Graphics::SetInstance(std::unique_ptr<Graphics> graphics) {
    InstanceSlot() = std::move(graphics);
}

void Graphics::DestroyInstance() {
    InstanceSlot().reset();
}

bool Graphics::SetScreenSize(int w, int h) {
    // The members hold 16 bits, while the shared screen values receive the full numbers.
    width = uint16_t(w);
    height = uint16_t(h);
    SetScreenGlobals(uint32_t(w), uint32_t(h));
    return true;
}

void Graphics::SetScreenGlobals(uint32_t w, uint32_t h) {
    // A zero size would make the reciprocals infinite; keep the last good values.
    if (w == 0 || h == 0)
        return;
    screen::SetScreenSize(w, h);
}

void Graphics::GetScreenOffset(int32_t& x, int32_t& y) const {
    x = marginX;
    y = marginY;
}

// Additive mode adds the source, scaled by its alpha, to what is already there. Passing false sets
// ordinary alpha blending with the alpha test on, so it serves as the way back after additive
// drawing.
void Graphics::SetAdditiveBlend(bool on) {
    SetRenderState(gfx::kRsAlphaTest, on ? 0 : 1);
    SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha);
    SetRenderState(gfx::kRsDestBlend, on ? gfx::kBlendOne : gfx::kBlendInvSrcAlpha);
}

void Graphics::DrawScreenBorders() {
    const int32_t w = width, h = height;
    const int32_t mx = screen::values.offsetX, my = screen::values.offsetY;
    if (mx <= 0 && my <= 0)
        return;
    ScreenRect left, right, top, bottom;
    if (mx > 0) {
        // With margins on both axes the side bars run the back buffer's full height: bars only as high
        // as the design area would leave the corners open, and a room wider than the screen shows there.
        const int32_t barHeight = h + 2 * std::max(my, 0);
        // With a 1024 by 768 design and margins of 128 and 16, the side bars are 128 by 800 at x 0
        // and 1152. The top and bottom bars run only from 128 to 1152, so the bars meet at the
        // corners without overlapping.
        left = {0, 0, mx, barHeight};
        right = {w + mx, 0, mx, barHeight};
    }
    if (my > 0) {
        top = {mx, 0, w, my};
        bottom = {mx, h + my, w, my};
    }
    // The border object gets the first chance to draw. Plain black bars follow when there is none
    // or its Setup returns false.
    if (screenBorder && screenBorder->Setup(left, right, top, bottom)) {
        screenBorder->Render();
        return;
    }
    gfx::Vertex* v = gfx::ScratchVertices();
    // The lambda advances this count by six for each bar, so four bars use 24 scratch vertices in
    // a single draw call.
    int n = 0;
    auto bar = [&](const ScreenRect& r) {
        const int x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        const uint32_t black = 0xFF000000u;
        gfx::SetScreenVertex(v[n++], black, x0, y0, 0.0f, 0.0f);
        gfx::SetScreenVertex(v[n++], black, x1, y0, 0.0f, 0.0f);
        gfx::SetScreenVertex(v[n++], black, x1, y1, 0.0f, 0.0f);
        gfx::SetScreenVertex(v[n++], black, x0, y0, 0.0f, 0.0f);
        gfx::SetScreenVertex(v[n++], black, x1, y1, 0.0f, 0.0f);
        gfx::SetScreenVertex(v[n++], black, x0, y1, 0.0f, 0.0f);
    };
    // The same conditions as above, because a rectangle is filled in only when its axis has a
    // margin.
    if (mx > 0) {
        bar(left);
        bar(right);
    }
    if (my > 0) {
        bar(top);
        bar(bottom);
    }
    SetTexture(0, nullptr);
    DrawPrimitive(v, uint32_t(n), gfx::kTriangleList);
}

// Gives null when there is no Graphics object or no pool. File, function and line are passed on to
// the pool unchanged.
ImageCache* Graphics::AcquireRenderTarget(int w, int h, int format, const char* file, const char* function,
                                          int line) {
    Graphics* g = Instance();
    if (!g || !g->renderTargetPool)
        return nullptr;
    return g->renderTargetPool->Acquire(w, h, format, file, function, line);
}

void Graphics::ReleaseRenderTarget(ImageCache* target) {
    Graphics* g = Instance();
    // A release that arrives after the Graphics object or its pool is gone is ignored.
    if (!g || !g->renderTargetPool)
        return;
    g->renderTargetPool->Release(target);
}

// Only records the request and captures nothing here. A later call replaces both the path and the
// size choice.
void Graphics::RequestScreenshot(const std::string& pathWithoutExtension, bool halfSize) {
    screenshotPath = pathWithoutExtension;
    screenshotHalf = halfSize;
}

// OnDeviceReset is the counterpart and visits the pool and the videos in the same order. The
// videos are plain pointers used without a null check, so an image has to leave the list before it
// is destroyed.
void Graphics::OnDeviceLost() {
    if (renderTargetPool)
        renderTargetPool->ReleaseAll();
    for (Image* video : videos)
        video->OnDeviceLost();
}

void Graphics::OnDeviceReset() {
    if (renderTargetPool)
        renderTargetPool->RestoreAll();
    for (Image* video : videos)
        video->OnDeviceReset();
}
