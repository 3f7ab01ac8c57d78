/*
 * Queues lines, boxes, circles and splines during a frame and draws them in one pass. The Add
 * calls cull or cap a shape and fill the next slot of its pool; Flush sets the render states, lets
 * the queued shapes render into one shared RenderContext, and resets the counters so the slots are
 * used again. The context turns normalised points into pixel vertices and batches them as lines;
 * filled shapes push out the pending lines first, because both use the same vertex buffer. Nothing
 * here locks, so adding and flushing must not overlap between threads.
 */
#include "graphics/debug_draw.h"

#include "foundation/matrix4.h"
#include "foundation/screen_values.h"
#include "foundation/spline2d.h"

#include <cmath>
#include <cstring>

namespace dd {

namespace {

constexpr int kCircleSegments = 16;
// About 2 pi / 16 radians, so step 16 comes back round to the start and closes the circle. Must
// change together with kCircleSegments.
constexpr float kCircleStep = 0.39269876f;
// Half-size of a control-point marker: about 13 pixels square on the design area.
constexpr float kMarkerHalfWidth = 0.00625f;
constexpr float kMarkerHalfHeight = 0.008333334f;

// Both points beyond the same edge of the design area.
bool OffScreen(const math::Vec2& a, const math::Vec2& b) {
    // Only a shared edge counts, so some invisible lines pass: (-0.1, 0.05) to (0.05, -0.1) misses
    // the corner but is still queued. Point order does not matter, so boxes with swapped corners
    // can use the same test.
    return (a.x < 0.0f && b.x < 0.0f) || (a.x > 1.0f && b.x > 1.0f) || (a.y < 0.0f && b.y < 0.0f) ||
           (a.y > 1.0f && b.y > 1.0f);
}

// The next shape of a pool: pools grow as far as a frame queues shapes and keep their size, so frames
// like the ones before allocate nothing.
template <class Shape> Shape& Next(std::vector<Shape>& pool, int& count) {
    if (size_t(count) == pool.size())
        pool.emplace_back();
    // A reused slot still holds an earlier frame's shape, so the caller must set every field that
    // Render will read. The reference lasts only until the pool next grows, since emplace_back may
    // move the elements.
    return pool[size_t(count++)];
}

void Outline(RenderContext& context, const math::Vec2& min, const math::Vec2& max, uint32_t color) {
    context.AddLine(min, {max.x, min.y}, color);
    context.AddLine(min, {min.x, max.y}, color);
    context.AddLine(max, {min.x, max.y}, color);
    context.AddLine(max, {max.x, min.y}, color);
}

} // namespace

void RenderContext::Put(const math::Vec2& p, uint32_t color) {
    // No bounds check: AddLine makes room beforehand, and DrawTriangles relies on its callers for
    // that.
    gfx::Vertex& v = lines[count++];
    v.x = p.x * width + static_cast<float>(screen::values.offsetX);
    v.y = p.y * height + static_cast<float>(screen::values.offsetY);
    v.z = 0.0f;
    v.rhw = 1.0f;
    v.color = color;
    v.u = 0.0f;
    v.v = 0.0f;
}

void RenderContext::FlushLines() {
    if (count > 0 && graphics)
        graphics->DrawPrimitive(lines, static_cast<uint32_t>(count), gfx::kLineList);
    count = 0;
}

void RenderContext::AddLine(const math::Vec2& from, const math::Vec2& to, uint32_t color) {
    // With a capacity of 3000 the buffer is drawn once 2998 vertices are pending, after 1499
    // lines; 5000 plain lines go out in four draws. Both ends of a line stay in the same batch.
    if (count > 0 && count >= capacity - 2)
        FlushLines();
    Put(from, color);
    Put(to, color);
}

void RenderContext::DrawTriangles(const math::Vec2* points, int n, uint32_t color) {
    // Puts the triangles at the start of the buffer and keeps earlier lines beneath them. n must
    // not exceed the capacity; the shapes here pass 6 and 48.
    FlushLines();
    for (int i = 0; i < n; ++i)
        Put(points[i], color);
    if (graphics)
        graphics->DrawPrimitive(lines, static_cast<uint32_t>(count), gfx::kTriangleList);
    count = 0;
}

void Line2D::Render(RenderContext& context) {
    context.AddLine(from, to, color);
    // Points 0 and 2 are the tip itself, so the visible barbs come from 1 and 3.
    if (arrow)
        for (const math::Vec2& p : arrowPoints)
            context.AddLine(to, p, color);
}

void Box2D::Render(RenderContext& context) {
    if (filled) {
        // The corners may come in either order; sorting them gives the two triangles the same
        // winding every time.
        const float left = std::fmin(min.x, max.x);
        const float right = std::fmax(min.x, max.x);
        const float top = std::fmin(min.y, max.y);
        const float bottom = std::fmax(min.y, max.y);
        const math::Vec2 quad[6] = {{left, top}, {right, top},    {right, bottom},
                                    {left, top}, {right, bottom}, {left, bottom}};
        context.DrawTriangles(quad, 6, DebugDraw::kBoxFill);
    }
    // After the fill, so that the fill does not tint the outline.
    Outline(context, min, max, color);
}

void Circle2D::Render(RenderContext& context) {
    math::Vec2 points[kCircleSegments + 1];
    const float rx = radius * screen::values.heightRatio; // same radius in pixels both ways
    for (int k = 0; k <= kCircleSegments; ++k) {
        const float a = static_cast<float>(k) * kCircleStep;
        points[k] = {centre.x + std::cos(a) * rx, centre.y + std::sin(a) * radius};
    }
    if (filled) {
        // Separate triangles that repeat the centre, because the context draws a triangle list.
        math::Vec2 fan[kCircleSegments * 3];
        for (int k = 0; k < kCircleSegments; ++k) {
            fan[k * 3] = centre;
            fan[k * 3 + 1] = points[k];
            fan[k * 3 + 2] = points[k + 1];
        }
        context.DrawTriangles(fan, kCircleSegments * 3, DebugDraw::kCircleFill);
    }
    for (int k = 0; k < kCircleSegments; ++k)
        context.AddLine(points[k], points[k + 1], color);
}

void Spline2::Render(RenderContext& context) {
    // With offset (0.25, 0) and scale 2, the point (0.5, 0.25) maps to (0.5, 0.5).
    auto map = [&](const math::Vec2& p) { return (p - offset) * scale; };
    // Not written as size() - 1, which would wrap round for an empty curve.
    for (size_t i = 0; i + 1 < curve.size(); ++i)
        context.AddLine(map(curve[i]), map(curve[i + 1]), color);
    if (showControlPoints) {
        const math::Vec2 half(kMarkerHalfWidth * scale, kMarkerHalfHeight * scale);
        for (const math::Vec2& point : controls) {
            const math::Vec2 c = map(point);
            Outline(context, c - half, c + half, color);
        }
    }
}

DebugDraw& DebugDraw::Instance() {
    static DebugDraw instance;
    return instance;
}

DebugDraw::DebugDraw() = default;

void DebugDraw::AddLine2D(const math::Vec2& from, const math::Vec2& to, uint32_t color, bool arrow) {
    if (lineCount >= kMaxLines || OffScreen(from, to))
        return;
    Line2D& line = Next(lines, lineCount);
    line.color = color;
    line.from = from;
    line.to = to;
    line.arrow = arrow;
    if (arrow) {
        // The head scales with the line.
        const math::Vec2 d = to - from;
        // n is d turned a quarter, so the barbs sit either side of the line. From (0.2, 0.5) to
        // (0.7, 0.5), d is (0.5, 0) and n is (0, -0.5), which puts the barbs at (0.6, 0.45) and
        // (0.6, 0.55).
        const math::Vec2 n(d.y, -d.x);
        line.arrowPoints[0] = to;
        line.arrowPoints[1] = to - d * 0.2f + n * 0.1f;
        line.arrowPoints[2] = to;
        line.arrowPoints[3] = to - d * 0.2f - n * 0.1f;
    }
}

void DebugDraw::AddBox2D(const math::Vec2& min, const math::Vec2& max, uint32_t color, bool filled) {
    if (boxCount >= kMaxBoxes || OffScreen(min, max))
        return;
    Box2D& box = Next(boxes, boxCount);
    box.color = color;
    box.min = min;
    box.max = max;
    box.filled = filled;
}

void DebugDraw::AddCircle2D(const math::Vec2& centre, float radius, uint32_t color, bool filled) {
    // A circle that just touches an edge is kept: centre.x -0.1 is dropped with radius 0.05 but
    // not with 0.1.
    if (circleCount >= kMaxCircles || centre.x + radius < 0.0f || centre.y + radius < 0.0f ||
        centre.x - radius > 1.0f || centre.y - radius > 1.0f)
        return;
    Circle2D& circle = Next(circles, circleCount);
    circle.color = color;
    circle.centre = centre;
    circle.radius = radius;
    circle.filled = filled;
}

void DebugDraw::AddSpline(const math::Spline2D* spline, float size, uint32_t color, bool showControlPoints,
                          const math::Vec2& offset, float scale) {
    if (!spline || splineCount >= kMaxSplines)
        return;
    Spline2& shape = Next(splines, splineCount);
    shape.color = color;
    shape.offset = offset;
    shape.size = size;
    shape.scale = scale;
    shape.showControlPoints = showControlPoints;
    // The slot may hold an older spline; clearing before the early return below is what makes a
    // too short spline draw nothing.
    shape.controls.clear();
    shape.curve.clear();
    const int count = spline->GetPointCount();
    if (count < 2)
        return; // takes its place in the pool and draws nothing
    for (int i = 0; i < count; ++i) {
        const math::Spline2D::Point* p = spline->GetPoint(i);
        shape.controls.emplace_back(p->x, p->y);
    }
    const std::vector<math::Vec2>& c = shape.controls;
    const unsigned samples = spline->samplesPerSegment;
    shape.curve.push_back(c[0]);
    for (int i = 0; i + 1 < count; ++i) {
        // The end segments have no outer neighbour, so their own end point stands in for it.
        const math::Vec2& p0 = c[i > 0 ? i - 1 : 0];
        const math::Vec2& p3 = i + 2 < count ? c[i + 2] : c[i + 1];
        // Starts at 1 because the previous segment, or the push of c[0], already gave the starting
        // point. Four control points with 10 samples make 1 + 3 * 10 = 31 points; with 0 samples
        // the loop never divides and no line results.
        for (unsigned k = 1; k <= samples; ++k)
            shape.curve.push_back(spline->Interpolate(p0, c[i], c[i + 1], p3,
                                                      static_cast<float>(k) / static_cast<float>(samples)));
    }
}

// Depth testing is off so that the shapes land on top, and blending makes the alpha of their
// colours count. The states are not put back afterwards.
void DebugDraw::SetStates(Graphics& graphics) {
    graphics.SetTransform(gfx::kWorld, math::Matrix4{});
    graphics.SetTexture(0, nullptr);
    graphics.SetRenderState(gfx::kRsDepthTest, 0);
    graphics.SetRenderState(gfx::kRsDepthWrite, 0);
    graphics.SetRenderState(gfx::kRsLighting, 0);
    graphics.SetRenderState(gfx::kRsAlphaBlend, 1);
    graphics.SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcAlpha);
    graphics.SetRenderState(gfx::kRsDestBlend, gfx::kBlendInvSrcAlpha);
    // Select the vertex colour for colour and alpha: 3 = select-argument-1, 6 = diffuse, 8 = texture.
    graphics.SetStageOp(0, gfx::kColorOp, 3);
    graphics.SetStageOp(0, gfx::kColorArg1, 6);
    graphics.SetStageOp(0, gfx::kColorArg2, 8);
    graphics.SetStageOp(0, gfx::kAlphaOp, 3);
    graphics.SetStageOp(0, gfx::kAlphaArg1, 6);
    graphics.SetStageOp(0, gfx::kAlphaArg2, 8);
    graphics.SetStageOp(1, gfx::kColorOp, 5); // disabled
}

bool DebugDraw::Flush() {
    Graphics* graphics = Graphics::Instance();
    context.count = 0;
    if (graphics) {
        context.graphics = graphics;
        context.width = screen::values.Width();
        context.height = screen::values.Height();
        // Allocated at the first flush that has shapes, then kept. While it is null the loops
        // below have nothing to render, so no vertex is written.
        if (!lineBuffer && lineCount + splineCount + boxCount + circleCount > 0) {
            lineBuffer = std::make_unique<gfx::Vertex[]>(kLineBufferVertices);
            std::memset(lineBuffer.get(), 0, sizeof(gfx::Vertex) * kLineBufferVertices);
            context.lines = lineBuffer.get();
            context.capacity = kLineBufferVertices;
        }
        SetStates(*graphics);
        // With no depth test, later kinds paint over earlier ones: lines, splines, boxes, then
        // circles.
        for (int i = 0; i < lineCount; ++i)
            lines[i].Render(context);
        for (int i = 0; i < splineCount; ++i)
            splines[i].Render(context);
        for (int i = 0; i < boxCount; ++i)
            boxes[i].Render(context);
        for (int i = 0; i < circleCount; ++i)
            circles[i].Render(context);
        context.FlushLines();
    }
    // Also reached without a graphics object; otherwise the queues would fill to their limits and
    // refuse new shapes.
    lineCount = 0;
    boxCount = 0;
    circleCount = 0;
    splineCount = 0;
    return true;
}

} // namespace dd
