#pragma once
// The widget kind "polyline": a line of axis-aligned segments through a list of points; a diagonal
// step between two points is left as a gap.
#include <vector>

#include "foundation/color.h"
#include "ui/tr_sprite.h"
#include "ui/ui_widget.h"

namespace ui {

class UIPolyLine : public UIWidget {
public:
    explicit UIPolyLine(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIPolyLine() override;

    bool Load(const script::LuaObject& table) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;

    math::Vec2 lineWidth;
    // Offsets from the widget's position.
    std::vector<math::Vec2> points;
    TrSprite segment;
    math::Color segmentColor{1.0f, 1.0f, 1.0f, 1.0f};
    float alpha = 1.0f;
};

} // namespace ui
