#pragma once
// Debug shapes queued from anywhere during a frame and drawn on top of it once, at the flush. Shapes
// live in pools that grow as they are first filled and keep their size, so queueing as many shapes as
// an earlier frame did allocates nothing. Coordinates are screen-normalised: (0, 0) is
// the top-left and (1, 1) the bottom-right of the design area.
#include "foundation/vec2.h"
#include "graphics/graphics.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace math {
class Spline2D;
}

namespace dd {

// What every shape renders into: the renderer and one vertex buffer shared by all lines.
struct RenderContext {
    Graphics* graphics = nullptr;
    gfx::Vertex* lines = nullptr;
    int capacity = 0;
    int count = 0;
    float width = 0.0f;
    float height = 0.0f;

    // Appends a line, drawing the buffer first when it is (nearly) full.
    void AddLine(const math::Vec2& from, const math::Vec2& to, uint32_t color);
    // Draws the pending vertices as a line list and empties the buffer.
    void FlushLines();
    // Draws triangles of one colour through the same buffer, after the pending lines.
    void DrawTriangles(const math::Vec2* points, int count, uint32_t color);

private:
    void Put(const math::Vec2& p, uint32_t color);
};

class PrimitiveBase2D {
public:
    virtual ~PrimitiveBase2D() = default;
    virtual void Render(RenderContext& context) { (void)context; }
};

class Line2D : public PrimitiveBase2D {
public:
    void Render(RenderContext& context) override;

    uint32_t color = 0;
    math::Vec2 from;
    math::Vec2 to;
    bool arrow = false;
    math::Vec2 arrowPoints[4];
};

class Box2D : public PrimitiveBase2D {
public:
    void Render(RenderContext& context) override;

    uint32_t color = 0;
    math::Vec2 min;
    math::Vec2 max;
    bool filled = false;
};

class Circle2D : public PrimitiveBase2D {
public:
    void Render(RenderContext& context) override;

    uint32_t color = 0;
    math::Vec2 centre;
    float radius = 0.0f; // in units of the screen height
    bool filled = false;
};

class Spline2 : public PrimitiveBase2D {
public:
    void Render(RenderContext& context) override;

    uint32_t color = 0;
    math::Vec2 offset;
    // Copied when queued: the path a spline belongs to may be freed before the flush (an editor closed
    // by a change of state). The vectors keep their capacity from frame to frame.
    std::vector<math::Vec2> curve;    // the sampled curve, in the spline's own space
    std::vector<math::Vec2> controls; // the control points
    float size = 0.0f;
    float scale = 1.0f;
    bool showControlPoints = false;
};

class DebugDraw {
public:
    static constexpr int kMaxLines = 5000;
    static constexpr int kMaxBoxes = 4000;
    static constexpr int kMaxCircles = 1000;
    static constexpr int kMaxSplines = 400;
    static constexpr int kLineBufferVertices = 3000;

    // Fill colours, whatever the shape's own colour.
    static constexpr uint32_t kBoxFill = 0x80FF3A3A;
    static constexpr uint32_t kCircleFill = 0x3AFF3A3A;

    static DebugDraw& Instance();

    // Shapes wholly off the design area are dropped, as are shapes beyond a full pool.
    void AddLine2D(const math::Vec2& from, const math::Vec2& to, uint32_t color, bool arrow);
    void AddBox2D(const math::Vec2& min, const math::Vec2& max, uint32_t color, bool filled);
    void AddCircle2D(const math::Vec2& centre, float radius, uint32_t color, bool filled);
    // Drawn as the spline stands when queued.
    void AddSpline(const math::Spline2D* spline, float size, uint32_t color, bool showControlPoints,
                   const math::Vec2& offset, float scale);

    // Draws everything queued since the last flush through the graphics instance and empties the
    // queues. Without a graphics object the queued shapes are dropped.
    bool Flush();

    int LineCount() const { return lineCount; }
    int BoxCount() const { return boxCount; }
    int CircleCount() const { return circleCount; }
    int SplineCount() const { return splineCount; }

    DebugDraw();
    DebugDraw(const DebugDraw&) = delete;
    DebugDraw& operator=(const DebugDraw&) = delete;

private:
    void SetStates(Graphics& graphics);

    int lineCount = 0;
    int boxCount = 0;
    int circleCount = 0;
    int splineCount = 0;
    std::unique_ptr<gfx::Vertex[]> lineBuffer;
    RenderContext context;
    std::vector<Line2D> lines;
    std::vector<Box2D> boxes;
    std::vector<Circle2D> circles;
    std::vector<Spline2> splines;
};

} // namespace dd
