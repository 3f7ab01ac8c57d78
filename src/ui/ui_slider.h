#pragma once
// The widget kinds "slider" (horizontal) and "verslider" (vertical): a value from 0 to 1 shown by a
// thumb icon, changed by the mouse, reported through "slider_change".
#include "ui/ui_widget.h"

namespace ui {

// What both kinds share: the value, and the thumb icon that shows it.
class UISliderBase : public UIWidget {
public:
    static constexpr int kIconSprite = 5;

    void SetValue(float value);
    float GetValue() const { return value; }

    bool Load(const script::LuaObject& table) override;
    bool SaveExtra(script::WriteLua& writer) override;
    bool Tick(float dt) override;

    float value = 0.0f;
    math::Vec2 iconSize;

protected:
    UISliderBase(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {}
    void DrawIcon(const math::Vec2& centre);
};

class UIVerSlider : public UISliderBase {
public:
    explicit UIVerSlider(UIWidget* parent = nullptr, const std::string& name = std::string());

    bool Render(bool force) override;
    std::unique_ptr<UIWidget> Clone() override;
    bool OnPress(const math::Vec2& point, int button) override;
    bool OnDrag(const math::Vec2& previous, const math::Vec2& current) override;
    bool OnDragEnd(const math::Vec2& start, const math::Vec2& end, UIWidget* dragged) override;

private:
    float ValueAt(const math::Vec2& point) const;
};

class UISlider : public UISliderBase {
public:
    explicit UISlider(UIWidget* parent = nullptr, const std::string& name = std::string());

    bool Load(const script::LuaObject& table) override;
    bool Render(bool force) override;
    std::unique_ptr<UIWidget> Clone() override;
    bool OnClick(const math::Vec2& point, int button) override;
    bool OnPress(const math::Vec2& point, int button) override;
    bool OnRelease(const math::Vec2& point, int button) override;
    bool OnDragEnd(const math::Vec2& start, const math::Vec2& end, UIWidget* dragged) override;

    bool pressed = false;
    bool followWhileDown = true;

private:
    float ValueAt(const math::Vec2& point) const;
};

} // namespace ui
