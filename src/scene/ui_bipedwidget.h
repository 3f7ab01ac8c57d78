#pragma once
// The widget kind "biped": a skeletal biped animation played inside the widget's rectangle, scaled to
// fit it unless a scale is given, standing at its bottom centre or centred in it.
#include <string>

#include "scene/biped.h"
#include "ui/ui_widget.h"

namespace ui {

class UIBipedWidget : public UIWidget {
public:
    explicit UIBipedWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIBipedWidget() override;

    bool Load(const script::LuaObject& table) override;
    bool SaveExtra(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    std::unique_ptr<UIWidget> Clone() override;

    // An empty name clears the biped; the room code changes a character's animation through it.
    void SetAnimation(const std::string& name);
    bones::Biped& GetBiped() { return biped; }
    bool IsLayoutDirty() const { return layoutDirty; }

    math::Vec2 bipedOffset;
    float bipedScale = 1.0f; // 0 or less: fitted to the widget
    bool centerBiped = false;

private:
    void LayOut();

    bones::Biped biped;
    math::Vec2 laidPos;
    math::Vec2 laidSize;
    bool layoutDirty = true;
};

} // namespace ui
