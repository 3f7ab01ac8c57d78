#include "scene/vfx_water.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/debug_draw.h"
#include "graphics/image.h"
#include "graphics/image_cache.h"
#include "scene/vfx_common.h"

namespace vfx {

namespace {

// A cell index from a float, clamped to [lo, hi] before the conversion so no value overflows.
int ClampCell(float value, int lo, int hi) {
    if (!(value >= float(lo)))
        return lo;
    if (value >= float(hi))
        return hi;
    return std::clamp(int(value), lo, hi);
}

// 16-bit indices and the renderer's buffers take at most this many vertices or indices per draw.
constexpr int kMaxPerDraw = 65536;

} // namespace

VFXWater::VFXWater(const math::Vec2& pos, const math::Vec2& sz) : position(pos), size(sz) {}

VFXWater::~VFXWater() {
    ELOG(MSG_COMMENT) << "   Erasing grid";
    current.clear();
    ELOG(MSG_COMMENT) << "   Erasing last grid";
    previous.clear();
    ELOG(MSG_COMMENT) << "   Erasing Ground-definition";
    ground.clear();
    ELOG(MSG_COMMENT) << "   Erasing Index Array";
    indices.clear();
    ELOG(MSG_COMMENT) << "   Erasing Vertex Array";
    vertices.clear();
    ELOG(MSG_COMMENT) << "   Erasing Texture Cache";
    ReleaseTarget(cache);
    background.Release();
}

bool VFXWater::Create(int newColumns, int newRows, const std::string& backgroundImage) {
    // The recurrence needs a cell inside the never-moving border.
    if (newColumns < 3 || newRows < 3 || !(size.x > 0.0f) || !(size.y > 0.0f)) {
        ELOG(MSG_ERROR) << "Unable to make water of " << newColumns << " x " << newRows << " cells and size "
                        << FloatText(size.x) << " x " << FloatText(size.y);
        return false;
    }
    columns = newColumns;
    rows = newRows;
    cellWidth = size.x / float(columns);
    cellHeight = size.y / float(rows);
    const size_t cells = size_t(columns) * size_t(rows);
    current.assign(cells, 0);
    previous.assign(cells, 0);
    ground.assign(cells, 0);
    ELOG(MSG_COMMENT) << "    Grid reset";
    ClearGround();
    ELOG(MSG_COMMENT) << "    Ground Cleared";
    background.Setup(backgroundImage, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    ELOG(MSG_COMMENT) << "    Background texture " << backgroundImage;
    cacheWidth = NextPowerOfTwo(int(screen::values.width));
    cacheHeight = NextPowerOfTwo(int(screen::values.height));
    ReleaseTarget(cache);
    cache =
        Graphics::AcquireRenderTarget(cacheWidth, cacheHeight, 16, "vfx_water", "vfx::VFXWater::Create", 156);
    if (cache)
        cache->Clear(0xFF00FF);
    ELOG(MSG_COMMENT) << "    cache Cleared";
    // The window's size: what fits on a screen whose corner is the water's (for water at the room's
    // corner, the offset 0).
    const Range r = VisibleRange(position);
    visibleColumns = r.x1 - r.x0 + 1;
    visibleRows = r.y1 - r.y0 + 1;
    ELOG(MSG_COMMENT) << "    Extents calculated : " << visibleColumns << "x" << visibleRows;
    vertices.assign(size_t(visibleColumns) * size_t(visibleRows), gfx::Vertex{});
    indices.clear();
    indices.reserve(size_t(visibleRows - 1) * size_t(visibleColumns - 1) * 6);
    // Row by row, so that the first rows' indices serve any band of rows the mesh is drawn in.
    const int w = visibleColumns;
    for (int j = 0; j < visibleRows - 1; ++j) {
        for (int i = 0; i < visibleColumns - 1; ++i) {
            for (int k : {w * j + i, w * j + i + 1, w * (j + 1) + i + 1, w * j + i, w * (j + 1) + i + 1,
                          w * (j + 1) + i})
                indices.push_back(uint16_t(k));
        }
    }
    indexCount = int(indices.size());
    ELOG(MSG_COMMENT) << "    Index buffer setup";
    return true;
}

void VFXWater::ClearGround() {
    std::fill(ground.begin(), ground.end(), uint8_t(0));
}

void VFXWater::Disturb(const math::Vec2& point, float strength) {
    if (!IsCreated())
        return;
    const float c = std::floor((point.x - position.x) / cellWidth + 0.5f);
    const float r = std::floor((point.y - position.y) / cellHeight + 0.5f);
    if (!(c >= 0.0f && c < float(columns) && r >= 0.0f && r < float(rows)))
        return;
    // Anything past the cap ends at the cap; converting first could overflow.
    const float value = std::clamp(strength, -1.0f, float(kMaxHeight));
    SetHeight(int(r), int(value), int(c));
}

void VFXWater::SetHeight(int row, int value, int column) {
    if (!IsCreated() || row <= 0 || column <= 0 || row >= rows - 1 || column >= columns - 1)
        return;
    const size_t d = size_t(column) + size_t(columns) * size_t(row);
    if (ground[d])
        return;
    current[d] = value < 0 ? 0 : std::min(value, kMaxHeight);
}

VFXWater::Range VFXWater::VisibleRange(const math::Vec2& offset) const {
    Range r;
    if (!IsCreated())
        return r;
    // Cells whose screen place (position + cell - offset) lies from 0.05 before the screen's edge to 1.1
    // screens on. The position counts against the offset: water away from the room's corner is meshed
    // from its first visible cell, not from as far inside it as it lies from the corner.
    r.x0 = ClampCell((offset.x - position.x - 0.05f) / cellWidth, 1, columns - 2);
    r.x1 = ClampCell((offset.x - position.x + 1.1f) / cellWidth, 1, columns - 2);
    r.y0 = ClampCell((offset.y - position.y - 0.05f) / cellHeight, 1, rows - 2);
    r.y1 = ClampCell((offset.y - position.y + 1.1f) / cellHeight, 1, rows - 2);
    return r;
}

bool VFXWater::UpdateCache(const math::Vec2& offset) {
    Graphics* g = Graphics::Instance();
    if (!g || !cache || !cache->Begin())
        return false;
    cache->Clear(0x00000000);
    Image* image = background.GetImage();
    if (image && image->GetWidth() > 0 && image->GetHeight() > 0) {
        const math::Vec2 uv(screen::values.Width() / float(image->GetWidth()),
                            screen::values.Height() / float(image->GetHeight()));
        const math::Vec2 start(uv.x * offset.x, uv.y * offset.y);
        gfx::Vertex* v = gfx::ScratchVertices();
        // The picture runs from the scrolled start one screen on (the end is start + (u, v)).
        gfx::BuildQuad({0.0f, 0.0f}, {1.0f, 1.0f}, start, start + uv, 0xFFFFFFFFu, v);
        g->SetTexture(0, image);
        g->SetRenderState(gfx::kRsAlphaBlend, 0);
        g->DrawPrimitive(v, 6, gfx::kTriangleList);
        g->SetRenderState(gfx::kRsAlphaBlend, 1);
    }
    return true;
}

void VFXWater::EndCache() {
    if (cache)
        cache->End();
}

void VFXWater::Tick(float dt, const math::Vec2& offset) {
    background.Update(dt);
    stepAccumulator += dt;
    if (stepAccumulator > kStepTime) {
        Step(offset);
        stepAccumulator = 0.0f;
    }
}

namespace {

// Four cells at once (the compiler's vector extension: plain SSE2 on x86-64). A step of a full screen's
// water runs every frame; cell by cell it costs half again as much.
using FourCells = int32_t __attribute__((vector_size(16)));

FourCells LoadFour(const int32_t* at) {
    FourCells v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

} // namespace

void VFXWater::Step(const math::Vec2& offset) {
    if (!IsCreated())
        return;
    const Range r = VisibleRange(offset);
    const int c = columns;
    int32_t* cur = current.data();
    int32_t* prev = previous.data();
    const uint8_t* solid = ground.data();
    for (int i = r.y0; i < r.y1; ++i) {
        int b = r.x0 + c * i;
        const int end = r.x1 + c * i;
        for (; b + 4 <= end; b += 4) {
            const FourCells around =
                LoadFour(cur + b - c) + LoadFour(cur + b + c) + LoadFour(cur + b - 1) + LoadFour(cur + b + 1);
            FourCells h = (around >> 1) - LoadFour(prev + b);
            h -= h >> 6;
            uint32_t solidFour;
            std::memcpy(&solidFour, solid + b, sizeof solidFour);
            if (solidFour == 0) {
                std::memcpy(prev + b, &h, sizeof h);
            } else {
                // Ground keeps its value.
                for (int k = 0; k < 4; ++k)
                    if (!solid[b + k])
                        prev[b + k] = h[k];
            }
        }
        for (; b < end; ++b) {
            int32_t h = ((cur[b - c] + cur[b + c] + cur[b - 1] + cur[b + 1]) >> 1) - prev[b];
            h -= h >> 6;
            if (!solid[b])
                prev[b] = h;
        }
    }
    current.swap(previous);
}

int VFXWater::BuildMesh(const math::Vec2& offset) {
    if (!IsCreated() || visibleColumns < 1 || visibleRows < 1)
        return 0;
    const Range r = VisibleRange(offset);
    // The window keeps its size, moved back inside the grid where the range would run past its edge, so
    // every vertex the indices name is built.
    const int xs = std::clamp(r.x0, 1, std::max(1, columns - 1 - visibleColumns));
    const int ys = std::clamp(r.y0, 1, std::max(1, rows - 1 - visibleRows));
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    const float TW = float(cacheWidth > 0 ? cacheWidth : 1);
    const float TH = float(cacheHeight > 0 ? cacheHeight : 1);
    const float ox = float(screen::values.offsetX);
    const float oy = float(screen::values.offsetY);
    const int32_t* h = current.data();
    const float colStep = size.x / float(columns);
    const float rowStep = size.y / float(rows);
    int n = 0;
    for (int row = ys; row < ys + visibleRows; ++row) {
        for (int col = xs; col < xs + visibleColumns; ++col) {
            const int d = col + columns * row;
            const float x = colStep * float(col - 1) + position.x - offset.x;
            const float y = rowStep * float(row - 1) + position.y - offset.y;
            const float sx = float(h[d - 1] - h[d + 1]);
            const float sy = float(h[d - columns] - h[d + columns]);
            float u = sx * 0.1f / float(columns) + x * W / TW;
            float v = sy * 0.1f / float(rows) + y * H / TH;
            u = std::clamp(u, 1.0f / TW, (TW - 1.0f) / TW);
            v = std::clamp(v, 1.0f / TH, (TH - 1.0f) / TH);
            uint32_t colour = 0;
            if (!ground[size_t(d)]) {
                const auto shade = [sx](float base) { return uint32_t(std::clamp(sx + base, 0.0f, 255.0f)); };
                colour = 0xFF000000u | shade(baseRed) << 16 | shade(baseGreen) << 8 | shade(baseBlue);
            }
            gfx::Vertex& vert = vertices[size_t(n++)];
            vert.x = x * W + ox;
            vert.y = y * H + oy;
            vert.z = 0.0f;
            vert.rhw = 1.0f;
            vert.color = colour;
            vert.u = u;
            vert.v = v;
        }
    }
    return n;
}

void VFXWater::Render(const math::Vec2& offset, float) {
    const int built = BuildMesh(offset);
    Graphics* g = Graphics::Instance();
    if (built == 0 || !cache || !g || visibleColumns < 2 || visibleRows < 2)
        return;
    cache->Bind(0);
    // Large grids go in bands of rows that each fit 16-bit indices; the first rows' indices fit any band.
    const int w = visibleColumns;
    const int perRow = (w - 1) * 6;
    const int bandRows = std::max(1, std::min({visibleRows - 1, kMaxPerDraw / perRow, kMaxPerDraw / w - 1}));
    for (int j0 = 0; j0 < visibleRows - 1; j0 += bandRows) {
        const int band = std::min(bandRows, visibleRows - 1 - j0);
        g->DrawIndexedPrimitive(vertices.data() + size_t(w) * size_t(j0), uint32_t(w * (band + 1)),
                                indices.data(), uint32_t(band * perRow), gfx::kTriangleList);
    }
}

void VFXWater::RenderDebug(const math::Vec2& offset, float) {
    if (!IsCreated())
        return;
    for (int i = 0; i <= visibleColumns - 2 && i < columns; ++i) {
        for (int j = 0; j <= visibleRows - 2 && j < rows; ++j) {
            const math::Vec2 from(float(i) * cellWidth + position.x - offset.x,
                                  float(j) * cellHeight + position.y - offset.y);
            const uint32_t colour =
                ground[size_t(i) + size_t(j) * size_t(columns)] ? 0xFF0000FFu : 0xFFFFFFFFu;
            dd::DebugDraw::Instance().AddBox2D(from, from + math::Vec2(cellWidth, cellHeight), colour, false);
        }
    }
}

} // namespace vfx
