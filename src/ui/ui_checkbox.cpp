/*
 * A two-state widget that flips its checked flag when the button is released over it. Load and
 * SaveExtra use the same keys for the flag and the two image names, and Render picks the sprite
 * that matches the flag. Flipping the flag is enough to change the picture at the next draw.
 */
#include "ui/ui_checkbox.h"

#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "ui/ui_manager.h"

namespace ui {

UICheckBox::UICheckBox(UIWidget* parent, const std::string& widgetName) : UIWidget(parent, widgetName) {
    type = kTypeCheckBox;
}

bool UICheckBox::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    checked = script::GetBool(table, "IsChecked", false);
    std::string unchecked, checkedImage;
    script::GetString(unchecked, table, "UncheckedImg", "");
    script::GetString(checkedImage, table, "CheckedImg", "");
    const math::Vec2 uvA(0.0f, 0.0f), uvB(1.0f, 1.0f);
    // An image left out of the table leaves its sprite as it was.
    if (!unchecked.empty())
        sprites[kUncheckedSprite].Setup(unchecked, uvA, uvB, false);
    if (!checkedImage.empty())
        sprites[kCheckedSprite].Setup(checkedImage, uvA, uvB, false);
    return true;
}

bool UICheckBox::SaveExtra(script::WriteLua& w) {
    w.WriteInt("IsChecked", checked ? 1 : 0);
    w.WriteString("UncheckedImg", sprites[kUncheckedSprite].GetName());
    w.WriteString("CheckedImg", sprites[kCheckedSprite].GetName());
    return true;
}

bool UICheckBox::Tick(float dt) {
    UIWidget::Tick(dt);
    // Both sprites advance, including the one not shown, so their animation time keeps running
    // across a toggle.
    sprites[kCheckedSprite].Update(dt);
    sprites[kUncheckedSprite].Update(dt);
    return true;
}

std::unique_ptr<UIWidget> UICheckBox::Clone() {
    auto copy = std::make_unique<UICheckBox>(parent, NextCloneName());
    CopyInto(*copy);
    copy->checked = checked;
    return copy;
}

bool UICheckBox::OnRelease(const math::Vec2& point, int button) {
    if (!enabled || !visible || !HitTest(point))
        return false;
    // Flipped before the event fires, so a handler reads the new state.
    checked = !checked;
    manager->PlayUISound("button_press");
    for (int i = GetChildCount() - 1; i >= 0; --i)
        if (GetChild(i)->OnPress(point, button))
            return true;
    FireEvent(kEventLmbRelease);
    return false;
}

bool UICheckBox::Render(bool force) {
    // Forcing skips the visibility and drag tests for this widget only; the children are rendered
    // without it.
    if (!force && (!visible || IsDragged()))
        return false;
    mouseInside = false;
    ++manager->widgetsDrawn;
    UISprite& image = sprites[checked ? kCheckedSprite : kUncheckedSprite];
    // The rectangle is handed over on each draw, so moves, scaling and colour changes need no
    // separate update.
    image.SetRect(pos, size, rotation, scale, color);
    image.Render();
    for (const auto& e : Entries())
        e.item->Render(false);
    return true;
}

} // namespace ui
