/*
 * Turns a list of values into curve heights on the screen and draws them as band, columns, level
 * lines, points and marks. ComputeArea derives the drawing rectangle from pos, size and the
 * offsets; ComputeHeights maps the nodes into it, scaled by levelValue; Render only reads the
 * results. Tick moves levelValue between 0 and 1 while rising or dropping and recomputes the
 * heights. After a change to the position or size both must run, ComputeArea first, as SetNodes
 * does.
 */
#include "ui/ui_graph.h"

#include <algorithm>
#include <cmath>

#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "graphics/graphics.h"

namespace ui {

namespace {

// Scales only the alpha, so columns, level lines and marks fade along with levelValue.
uint32_t ScaledAlpha(const math::Color& c, float factor) {
    return math::PackColor(c.r, c.g, c.b, c.a * factor);
}

// A quad whose key is absent gets no image here, and Render skips the parts whose quad has none.
void LoadQuad(TrSprite& quad, const script::LuaObject& table, const char* key) {
    std::string image;
    script::GetString(image, table, key, "");
    if (!image.empty())
        quad.Load(image);
}

} // namespace

// Sizes are fractions of the screen, so pixel defaults are divided by its size: 4 pixels on a
// width of 1024 are about 0.0039.
UIGraph::UIGraph(UIWidget* parent, const std::string& widgetName)
    : UIWidget(parent, widgetName), pointSize(4.0f / screen::values.Width(), 4.0f / screen::values.Height()),
      columnWidth(1.0f / screen::values.Width()), levelHeight(1.0f / screen::values.Height()),
      markSize(8.0f / screen::values.Width(), 8.0f / screen::values.Height()) {
    type = kTypeGraph;
}

bool UIGraph::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    heightSpeed = script::GetFloat(table, "HeightSpeed", 1.0f);
    speed = heightSpeed;
    heightAcceleration = script::GetFloat(table, "HeightAxeleration", 1.0f);
    script::GetVec2(tlOffset, table, "TLOffset", math::Vec2(0.0f, 0.0f));
    script::GetVec2(brOffset, table, "BROffset", math::Vec2(0.0f, 0.0f));
    rangeAuto = script::GetBool(table, "RangeAuto", true);
    script::GetVec2(range, table, "Range", math::Vec2(0.0f, 100.0f));
    const script::LuaObject list = table.GetByName("Nodes");
    // A curve needs two points, so a shorter list is ignored and the present nodes stay.
    if (list.IsTable() && list.GetCount() > 1) {
        nodes.clear();
        const int count = list.GetCount();
        for (int i = 1; i <= count; ++i)
            nodes.push_back(script::ToFloat(list.GetByIndex(i), 0.0f));
    }
    zeroHeight = script::GetFloat(table, "ZeroHeight", 0.0f);
    LoadQuad(fill, table, "GraphFillImage");
    LoadQuad(point, table, "GraphPointImage");
    LoadQuad(column, table, "GraphColumnImage");
    LoadQuad(level, table, "GraphLevelImage");
    LoadQuad(mark, table, "GraphMarkImage");
    math::Color c;
    script::GetColor(c, table, "GraphFillColor", math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    fill.SetColor(math::PackColor(c));
    script::GetColor(c, table, "GraphPointColor", math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    point.SetColor(math::PackColor(c));
    fill.additive = script::GetBool(table, "GraphFillAdditive", false);
    point.additive = script::GetBool(table, "GraphPointAdditive", false);
    column.additive = script::GetBool(table, "GraphColumnAdditive", false);
    // A missing point size keeps the four-pixel default; a given one is taken as written.
    script::GetVec2(pointSize, table, "GraphPointSize", pointSize);
    script::GetColor(columnColor, table, "GraphColumnColor", math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    columnWidth = script::GetFloat(table, "GraphColumnWidth", 1.0f / W);
    columnEvery = script::GetInt(table, "GraphColumnEvery", 1000);
    levelHeight = script::GetFloat(table, "GraphLevelHeight", 1.0f / H);
    levelShift = script::GetFloat(table, "GraphLevelYShift", 0.0f);
    script::GetVec2(markSize, table, "GraphMarkSize", math::Vec2(8.0f / W, 8.0f / H));
    ComputeArea();
    ComputeHeights();
    return true;
}

void UIGraph::ComputeArea() {
    areaLeft = pos.x + tlOffset.x;
    areaTop = pos.y + tlOffset.y;
    areaWidth = size.x - tlOffset.x - brOffset.x;
    // zeroHeight is the strip between the lowest value and the baseline, which lies at areaTop +
    // areaHeight + zeroHeight.
    areaHeight = size.y - tlOffset.y - brOffset.y - zeroHeight;
    areaValid = areaWidth > 0.0f && areaHeight - zeroHeight > 0.0f;
}

// With an invalid area or fewer than two nodes, the heights of the last run stay.
void UIGraph::ComputeHeights() {
    if (!areaValid || nodes.size() < 2)
        return;
    if (rangeAuto) {
        const auto [lo, hi] = std::minmax_element(nodes.begin(), nodes.end());
        range = math::Vec2(*lo, *hi);
    }
    float span = range.y - range.x;
    // Equal values give a span of 0; dividing by 1 instead puts the whole curve on the lower edge
    // of the value area. Written as a negation, the test catches NaN too.
    if (!(span > 0.0f))
        span = 1.0f;
    const float baseline = areaTop + areaHeight + zeroHeight;
    heights.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Screen y grows downwards, hence the 1 minus. With range 0 to 100, areaTop 0.2 and
        // areaHeight 0.4, a node of 25 has its full height at 0.5; at levelValue 0.5 and a
        // baseline of 0.6 it is drawn at 0.55.
        const float full = areaTop + (1.0f - (nodes[i] - range.x) / span) * areaHeight;
        heights[i] = (1.0f - levelValue) * baseline + levelValue * full;
    }
    // Level lines take their full height at once and fade in instead of rising.
    for (LevelLine& line : levelLines)
        line.y = areaTop + (1.0f - (line.value - range.x) / span) * areaHeight;
}

void UIGraph::SetNodes(const std::vector<float>& values) {
    nodes = values;
    ComputeArea();
    ComputeHeights();
}

// levelValue is kept, so a rise started during a drop goes on from the height reached; only the
// speed starts afresh.
void UIGraph::StartRise() {
    graphState = kRising;
    speed = heightSpeed;
}

void UIGraph::StartDrop() {
    graphState = kDropping;
    speed = heightSpeed;
}

void UIGraph::AddLevelLine(float value, const math::Color& c, bool additive) {
    levelLines.push_back({value, 0.0f, c, additive});
    ComputeHeights();
}

// The node index is not checked here: Render skips a mark outside the curve, so marks may be added
// before their nodes.
void UIGraph::AddMark(int node, const math::Color& c, bool additive) {
    marks.push_back({node, c, additive});
}

bool UIGraph::Tick(float dt) {
    UIWidget::Tick(dt);
    if (graphState == kRising) {
        if (levelValue < 1.0f) {
            // Speed grows before it is used: from speed 1 with acceleration 1, a step of 0.1 makes
            // it 1.1 and adds 0.11 to the level.
            speed += dt * heightAcceleration;
            levelValue += dt * speed;
        }
        if (levelValue >= 1.0f) {
            levelValue = 1.0f;
            // The state changes before the event, so a handler may call StartDrop without being
            // overruled, and the event fires once per rise.
            graphState = kRisen;
            FireEvent(kEventGraphRisen);
        }
        ComputeHeights();
    } else if (graphState == kDropping) {
        if (levelValue > 0.0f) {
            speed += dt * heightAcceleration;
            levelValue -= dt * speed;
        }
        if (levelValue <= 0.0f) {
            levelValue = 0.0f;
            graphState = kDropped;
            FireEvent(kEventGraphDropped);
        }
        ComputeHeights();
    }
    return true;
}

bool UIGraph::Render(bool force) {
    UIWidget::Render(force);
    if (!force && (!visible || IsDragged()))
        return true;
    if (!areaValid || heights.size() < 2)
        return true;
    const float W = screen::values.Width();
    const float H = screen::values.Height();
    const size_t n = heights.size();
    // The check above guarantees two heights, so the divisor is at least 1.
    const float step = areaWidth / float(n - 1);
    const float baseline = areaTop + areaHeight + zeroHeight;
    auto x = [&](size_t i) { return areaLeft + float(i) * step; };

    if (fill.GetImage()) {
        for (size_t i = 0; i + 1 < n; ++i) {
            fill.corners[TrSprite::kTopLeft] = math::Vec2(x(i), heights[i]);
            fill.corners[TrSprite::kTopRight] = math::Vec2(x(i + 1), heights[i + 1]);
            fill.corners[TrSprite::kBottomRight] = math::Vec2(x(i + 1), baseline);
            fill.corners[TrSprite::kBottomLeft] = math::Vec2(x(i), baseline);
            // The texture spans the whole area: each band shows its own slice of it.
            fill.uv1 = math::Vec2(float(i) / float(n - 1),
                                  (std::min(heights[i], heights[i + 1]) - areaTop) / areaHeight);
            // The lower edge goes past 1 when zeroHeight is positive, because the area height
            // leaves that strip out. Across, band 1 of a curve with five nodes shows u from 0.25
            // to 0.5.
            fill.uv2 = math::Vec2(float(i + 1) / float(n - 1), (baseline - areaTop) / areaHeight);
            fill.Render();
        }
    }
    if (fill.GetImage() && column.GetImage() && levelValue > 0.0f) {
        column.SetColor(ScaledAlpha(columnColor, levelValue));
        // A step of 0 or less would break the modulo below and counts as 1. The first and last
        // node keep their columns whatever the step: with 8 nodes and a step of 3, columns stand
        // at 0, 3, 6 and 7.
        const int every = columnEvery > 0 ? columnEvery : 1;
        for (size_t i = 0; i < n; ++i) {
            if (i != 0 && i != n - 1 && int(i) % every != 0)
                continue;
            column.SetPosSize(math::Vec2(columnWidth, baseline - heights[i]),
                              math::Vec2(x(i) - columnWidth / 2.0f, heights[i]));
            column.Render();
        }
    }
    if (level.GetImage() && levelValue > 0.0f) {
        for (const LevelLine& line : levelLines) {
            level.SetPosSize(math::Vec2(areaWidth, levelHeight), math::Vec2(areaLeft, line.y));
            for (math::Vec2& corner : level.corners)
                corner.y += levelShift;
            level.SetColor(ScaledAlpha(line.color, levelValue));
            level.additive = line.additive;
            level.Render();
        }
    }
    if (point.GetImage()) {
        for (size_t i = 0; i + 1 < n; ++i) {
            // One point per pixel along the longer side of the segment, plus two, leaves no gaps:
            // 20 pixels across and 50 down give 52 points.
            const float samples =
                std::max({step * W + 2.0f, std::fabs(heights[i] - heights[i + 1]) * H + 2.0f, 2.0f});
            const int count = std::min(int(samples), 100000);
            for (int k = 0; k < count; ++k) {
                // t stops short of 1, as the next segment starts on that node.
                const float t = float(k) / float(count);
                const math::Vec2 centre(x(i) * (1.0f - t) + x(i + 1) * t - 0.5f / W,
                                        heights[i] * (1.0f - t) + heights[i + 1] * t - 0.5f / H);
                point.SetCentred(pointSize, centre);
                point.Render();
            }
        }
    }
    if (mark.GetImage()) {
        for (const Mark& m : marks) {
            if (m.node < 0 || size_t(m.node) >= n)
                continue;
            mark.SetCentred(markSize * 0.5f, math::Vec2(x(size_t(m.node)), heights[size_t(m.node)]));
            mark.SetColor(ScaledAlpha(m.color, levelValue));
            mark.additive = m.additive;
            mark.Render();
        }
    }
    return true;
}

} // namespace ui
