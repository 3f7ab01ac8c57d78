/*
 * Draws a chain of points as copies of one sprite, one rectangle for each horizontal or vertical
 * step. Load reads the points, the line width and the segment picture from a script table, and
 * Render turns each neighbouring pair of points into a rectangle. The points are stored as offsets
 * and the widget's position is added while drawing, so moving the widget moves the whole line.
 */
#include "ui/ui_polyline.h"

#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"

namespace ui {

UIPolyLine::UIPolyLine(UIWidget* owner, const std::string& widgetName)
    : UIWidget(owner, widgetName), lineWidth(1.0f / screen::values.Width(), 1.0f / screen::values.Height()) {
    type = kTypePolyLine;
}

UIPolyLine::~UIPolyLine() = default;

bool UIPolyLine::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    script::GetVec2(lineWidth, table, "LineWidth",
                    math::Vec2(1.0f / screen::values.Width(), 1.0f / screen::values.Height()));
    const script::LuaObject list = table.GetByName("Points");
    // A list with fewer than two points makes no segment; it is ignored and the points already
    // held stay.
    if (list.IsTable() && list.GetCount() > 1) {
        points.clear();
        const int count = list.GetCount();
        for (int i = 1; i <= count; ++i) {
            math::Vec2 point;
            script::ToVec2(point, list.GetByIndex(i), math::Vec2(0.0f, 0.0f));
            points.push_back(point);
        }
    }
    std::string image;
    script::GetString(image, table, "SegmentImage", "");
    if (!image.empty())
        segment.Load(image);
    script::GetColor(segmentColor, table, "SegmentColor", math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    segment.additive = script::GetBool(table, "SegmentAdditive", false);
    segment.uv1 = math::Vec2(0.0f, 0.0f);
    segment.uv2 = math::Vec2(1.0f, 1.0f);
    return true;
}

bool UIPolyLine::Tick(float dt) {
    UIWidget::Tick(dt);
    return true;
}

bool UIPolyLine::Render(bool force) {
    if (!UIWidget::Render(force))
        return false;
    if (!force && (!visible || IsDragged()))
        return false;
    math::Color c = segmentColor;
    c.a *= alpha;
    segment.SetColor(math::PackColor(c));
    const math::Vec2 half = lineWidth * 0.5f;
    for (size_t i = 1; i < points.size(); ++i) {
        const math::Vec2 a = points[i - 1] + pos;
        const math::Vec2 b = points[i] + pos;
        math::Vec2 from, to;
        if (a.x == b.x && a.y != b.y) {
            // from must hold the smaller coordinate: the half width is subtracted from it and
            // added to the other corner, which would shorten the segment if they were swapped.
            from = a.y < b.y ? a : b;
            to = a.y < b.y ? b : a;
        } else if (a.y == b.y && a.x != b.x) {
            from = a.x < b.x ? a : b;
            to = a.x < b.x ? b : a;
        } else {
            continue; // diagonal steps and repeated points draw nothing
        }
        // Growing by half the width on both axes gives the thickness and fills the corner where
        // two segments meet. A step from (0.2, 0.5) to (0.6, 0.5) with width 0.01 covers x 0.195
        // to 0.605 and y 0.495 to 0.505.
        segment.SetRectCorners(from - half, to + half);
        segment.Render();
    }
    return true;
}

} // namespace ui
