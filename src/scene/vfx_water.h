#pragma once
// A rippling water surface over a region: a grid of integer heights runs the two-buffer ripple
// recurrence at 30 steps a second; a mesh over the visible part of the grid refracts the background
// (rendered by the owner into a screen-sized 16-bit cache) by the height slopes and shades it by them.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "graphics/graphics.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace vfx {

class VFXWater {
public:
    static constexpr float kStepTime = 0.033333335f;
    static constexpr int kMaxHeight = 75;

    struct Range {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    VFXWater(const math::Vec2& position, const math::Vec2& size);
    virtual ~VFXWater();
    VFXWater(const VFXWater&) = delete;
    VFXWater& operator=(const VFXWater&) = delete;

    virtual void Tick(float dt, const math::Vec2& offset);
    virtual void Render(const math::Vec2& offset, float scale);
    virtual void RenderDebug(const math::Vec2& offset, float scale);
    virtual void Reserved(float, float) {}

    bool Create(int columns, int rows, const std::string& backgroundImage);
    void ClearGround();
    void Disturb(const math::Vec2& point, float strength);
    void SetHeight(int row, int value, int column);
    bool UpdateCache(const math::Vec2& offset);
    void EndCache();

    // The cells simulated and meshed for an offset.
    Range VisibleRange(const math::Vec2& offset) const;
    // One simulation step over the visible range.
    void Step(const math::Vec2& offset);
    // Fills the vertex array for an offset; the number of vertices built.
    int BuildMesh(const math::Vec2& offset);

    bool IsCreated() const { return !current.empty(); }
    int Height(int row, int column) const { return current[size_t(column + columns * row)]; }
    int PreviousHeight(int row, int column) const { return previous[size_t(column + columns * row)]; }

    int cacheWidth = 0;
    int cacheHeight = 0;
    int columns = 0;
    int rows = 0;
    std::vector<int32_t> current;
    std::vector<int32_t> previous;
    float stepAccumulator = 0.0f;
    ui::UISprite background;
    std::vector<uint8_t> ground; // the owner marks cells that do not move
    math::Vec2 position;
    math::Vec2 size;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    std::vector<uint16_t> indices;
    std::vector<gfx::Vertex> vertices;
    int visibleColumns = 0;
    int visibleRows = 0;
    int indexCount = 0;
    ImageCache* cache = nullptr;
    float baseRed = 200.0f;
    float baseGreen = 200.0f;
    float baseBlue = 200.0f;
};

} // namespace vfx
