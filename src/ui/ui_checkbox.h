#pragma once
// The widget kind "checkbox": toggles between a checked and an unchecked image on release.
#include "ui/ui_widget.h"

namespace ui {

class UICheckBox : public UIWidget {
public:
    static constexpr int kCheckedSprite = 7;
    static constexpr int kUncheckedSprite = 8;

    explicit UICheckBox(UIWidget* parent = nullptr, const std::string& name = std::string());

    void SetChecked(bool on) { checked = on; }
    bool IsChecked() const { return checked; }

    bool Load(const script::LuaObject& table) override;
    bool SaveExtra(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    std::unique_ptr<UIWidget> Clone() override;
    bool OnRelease(const math::Vec2& point, int button) override;

    bool checked = false;
};

} // namespace ui
