/*
 * Sliders that turn a pointer position into a value from 0 to 1 and draw an icon at the matching
 * spot. The base class loads, saves and draws the icon, while the two derived classes choose the
 * axis and handle input. An accepted input goes through ValueAt and SetValue before the change
 * event fires, and then on to the children. The horizontal slider also remembers that it was
 * pressed, so it can follow a pointer that has left its area.
 */
#include "ui/ui_slider.h"

#include <algorithm>

#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"

namespace ui {

namespace {

// Offers the children a drag between two points; true when one takes it.
bool ChildrenDrag(UIWidget& widget, const math::Vec2& a, const math::Vec2& b) {
    // Children are asked from last to first, and the first one to accept ends the search.
    for (int i = widget.GetChildCount() - 1; i >= 0; --i)
        if (widget.GetChild(i)->OnDrag(a, b))
            return true;
    return false;
}

} // namespace

void UISliderBase::SetValue(float v) {
    // Clamping here lets ValueAt return values past the ends: with pos.x 0.2 and size.x 0.4, a
    // point at 0.7 gives 1.25, which is stored as 1.
    value = std::clamp(v, 0.0f, 1.0f);
}

bool UISliderBase::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    std::string icon;
    script::GetString(icon, table, "SliderIcon", "");
    UISprite& sprite = sprites[kIconSprite];
    if (!icon.empty()) {
        sprite.Setup(icon, uv1, uv2, false);
        sprite.Update(0.0f);
    }
    // The size is reset first, so a slider without an icon image has a zero size and not one from
    // an earlier load.
    iconSize = math::Vec2(0.0f, 0.0f);
    if (sprite.HasImage())
        sprite.GetSize(iconSize, 1.0f);
    SetValue(script::GetFloat(table, "SliderValue", 0.0f));
    return true;
}

bool UISliderBase::SaveExtra(script::WriteLua& w) {
    w.WriteFloat("SliderValue", value);
    w.WriteVec2("SliderSize", iconSize);
    const UISprite& sprite = sprites[kIconSprite];
    if (sprite.HasImage())
        w.WriteString("SliderIcon", sprite.GetName());
    return true;
}

bool UISliderBase::Tick(float dt) {
    sprites[kIconSprite].Update(dt);
    UIWidget::Tick(dt);
    return true;
}

void UISliderBase::DrawIcon(const math::Vec2& centre) {
    UISprite& sprite = sprites[kIconSprite];
    // The icon is centred on the point, so at 0 and 1 half of it reaches past the end of the
    // slider.
    sprite.SetRect(centre - iconSize * 0.5f, iconSize, rotation, scale, color);
    sprite.Render();
}

// ---------------------------------------------------------------------------------------------------
// Vertical: 0 at the top, 1 at the bottom.

UIVerSlider::UIVerSlider(UIWidget* parent, const std::string& widgetName) : UISliderBase(parent, widgetName) {
    type = kTypeVerSlider;
}

float UIVerSlider::ValueAt(const math::Vec2& point) const {
    // A slider without height gives 0 instead of dividing by zero.
    return size.y > 0.0f ? (point.y - pos.y) / size.y : 0.0f;
}

bool UIVerSlider::Render(bool force) {
    if (!UIWidget::Render(force))
        return false;
    DrawIcon(math::Vec2(pos.x + size.x / 2.0f, pos.y + value * size.y));
    return true;
}

std::unique_ptr<UIWidget> UIVerSlider::Clone() {
    auto copy = std::make_unique<UIVerSlider>(parent, NextCloneName());
    CopyInto(*copy);
    copy->value = value;
    copy->iconSize = iconSize;
    return copy;
}

bool UIVerSlider::OnPress(const math::Vec2& point, int button) {
    if (!enabled || !visible || !HitTest(point))
        return false;
    SetValue(ValueAt(point));
    FireEvent(kEventSliderChange);
    // The slider has already changed its value, but the press counts as taken only if a child
    // accepts it.
    for (int i = GetChildCount() - 1; i >= 0; --i)
        if (GetChild(i)->OnPress(point, button))
            return true;
    return false;
}

bool UIVerSlider::OnDrag(const math::Vec2& previous, const math::Vec2& current) {
    // The earlier point is tested, not the current one. A step that leaves the slider still counts
    // and is clamped to an end if it passes one; a later step that begins outside is ignored.
    if (!enabled || !visible || !HitTest(previous))
        return false;
    SetValue(ValueAt(current));
    FireEvent(kEventSliderChange);
    return ChildrenDrag(*this, previous, current);
}

bool UIVerSlider::OnDragEnd(const math::Vec2& start, const math::Vec2& end, UIWidget*) {
    if (!enabled || !visible || !HitTest(start))
        return false;
    // The final value is set before both events, and the change is reported before the release.
    SetValue(ValueAt(end));
    FireEvent(kEventSliderChange);
    FireEvent(kEventLmbRelease);
    return ChildrenDrag(*this, start, end);
}

// ---------------------------------------------------------------------------------------------------
// Horizontal: 0 at the left end.

UISlider::UISlider(UIWidget* parent, const std::string& widgetName) : UISliderBase(parent, widgetName) {
    type = kTypeSlider;
}

float UISlider::ValueAt(const math::Vec2& point) const {
    return size.x > 0.0f ? (point.x - pos.x) / size.x : 0.0f;
}

bool UISlider::Load(const script::LuaObject& table) {
    UISliderBase::Load(table);
    followWhileDown = script::GetBool(table, "FollowWhileDown", true);
    return true;
}

bool UISlider::Render(bool force) {
    if (!UIWidget::Render(force))
        return false;
    DrawIcon(math::Vec2(pos.x + value * size.x, pos.y + size.y / 2.0f));
    return true;
}

std::unique_ptr<UIWidget> UISlider::Clone() {
    auto copy = std::make_unique<UISlider>(parent, NextCloneName());
    CopyInto(*copy);
    copy->value = value;
    copy->iconSize = iconSize;
    return copy;
}

bool UISlider::OnClick(const math::Vec2& point, int button) {
    if (!enabled || !visible)
        return false;
    // The press is remembered before the children are asked, so it holds even when one of them
    // takes the click.
    if (HitTest(point))
        pressed = true;
    for (int i = GetChildCount() - 1; i >= 0; --i)
        if (GetChild(i)->OnClick(point, button))
            return true;
    return false;
}

bool UISlider::OnPress(const math::Vec2& point, int button) {
    // No active or visible test here: a slider that went down keeps following, as it always did.
    if ((followWhileDown && pressed) || HitTest(point)) {
        // The event fires on each accepted call, even when the value stays the same, as it does
        // for a pointer held still or beyond an end.
        SetValue(ValueAt(point));
        FireEvent(kEventSliderChange);
    }
    for (int i = GetChildCount() - 1; i >= 0; --i)
        if (GetChild(i)->OnPress(point, button))
            return true;
    return false;
}

bool UISlider::OnRelease(const math::Vec2& point, int button) {
    if (!enabled || !visible)
        return false;
    // A release after a press on the slider is reported by the drag end; only a release that did not
    // start here fires the event.
    if (!pressed && HitTest(point))
        FireEvent(kEventLmbRelease);
    // Cleared after the test above, which needs the old state, and before the loop, which can
    // return early.
    pressed = false;
    for (int i = GetChildCount() - 1; i >= 0; --i)
        if (GetChild(i)->OnRelease(point, button))
            return true;
    return false;
}

bool UISlider::OnDragEnd(const math::Vec2& start, const math::Vec2& end, UIWidget*) {
    if (!enabled || !visible)
        return false;
    // Either a remembered press or a start point on the slider is enough. The flag is left alone
    // here; OnRelease clears it.
    if (!((followWhileDown && pressed) || HitTest(start)))
        return false;
    SetValue(ValueAt(end));
    FireEvent(kEventSliderChange);
    FireEvent(kEventLmbRelease);
    if (ChildrenDrag(*this, start, end))
        return true;
    // When no child takes the drag, blockAll decides whether it counts as handled.
    return blockAll;
}

} // namespace ui
