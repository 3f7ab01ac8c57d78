/*
 * Plays a skeletal animation inside a widget and places it lazily. Changes of animation, position
 * or size only mark the layout dirty, and the next Render measures the biped, then sets its scale
 * and position before drawing. Tick advances the animation and notices moves by comparing the
 * rectangle with the one last laid out. Load and Clone may therefore set the animation before or
 * after the scale and centring fields, since nothing is measured until drawing.
 */
#include "scene/ui_bipedwidget.h"

#include <algorithm>

#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "ui/ui_manager.h"

namespace ui {

UI_WIDGET_KIND("biped", UIBipedWidget);

UIBipedWidget::UIBipedWidget(UIWidget* owner, const std::string& widgetName) : UIWidget(owner, widgetName) {
    type = kTypeBiped;
}

UIBipedWidget::~UIBipedWidget() = default;

// Both branches mark the layout dirty, because the extent used for fitting and centring depends on
// the animation.
void UIBipedWidget::SetAnimation(const std::string& animation) {
    if (animation.empty()) {
        biped.Clear();
    } else {
        biped.SetAnimation(animation, false);
        biped.LoadImages();
    }
    layoutDirty = true;
}

bool UIBipedWidget::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    std::string animation;
    script::GetString(animation, table, "Biped", "");
    SetAnimation(animation);
    script::GetVec2(bipedOffset, table, "BipedOffset", math::Vec2(0.0f, 0.0f));
    bipedScale = script::GetFloat(table, "BipedScale", 1.0f);
    centerBiped = script::GetInt(table, "CenterBiped", 0) != 0;
    return true;
}

bool UIBipedWidget::SaveExtra(script::WriteLua& w) {
    w.WriteString("Biped", biped.GetAnimationName());
    w.WriteVec2("BipedOffset", bipedOffset);
    w.WriteFloat("BipedScale", bipedScale);
    w.WriteInt("CenterBiped", centerBiped ? 1 : 0);
    return true;
}

bool UIBipedWidget::Tick(float dt) {
    // When the base tick returns false the animation stands still, and a move is noticed only by a
    // later tick that gets past this point.
    if (!UIWidget::Tick(dt))
        return false;
    biped.Tick(dt);
    if (pos.x != laidPos.x || pos.y != laidPos.y || size.x != laidSize.x || size.y != laidSize.y)
        layoutDirty = true;
    return true;
}

// Resetting the scale first keeps an earlier fit out of the new measurement. With a bipedScale of
// 0, a 200 x 100 widget and a 50 x 80 extent give min(4, 1.25) = 1.25. If the widget or the extent
// has an empty side, the scale stays 1.
void UIBipedWidget::LayOut() {
    // The biped's extent at scale 1: the larger span of its animation's bounds and of its parts.
    biped.scale = 1.0f;
    math::Vec2 animMin, animMax, partMin, partMax;
    math::Vec2 extent(0.0f, 0.0f);
    if (biped.GetAnimationBounds(animMin, animMax))
        extent = animMax - animMin;
    if (biped.GetBounds(partMin, partMax))
        extent =
            math::Vec2(std::max(extent.x, partMax.x - partMin.x), std::max(extent.y, partMax.y - partMin.y));
    const bool sized = size.x > 0.0f && size.y > 0.0f;
    if (bipedScale > 0.0f) {
        biped.scale = bipedScale;
    } else if (sized && extent.x > 0.0f && extent.y > 0.0f) {
        // Fitted: the widget over the extent on the tighter axis, so that the biped fills the
        // rectangle without leaving it.
        biped.scale = std::min(size.x / extent.x, size.y / extent.y);
    }
    // The position is the point the biped stands on, so centring puts it half the drawn height
    // below the middle: height 100 and a drawn height of 60 give y = 80, leaving 20 above and
    // below.
    if (centerBiped && sized)
        biped.position = pos + math::Vec2(size.x / 2.0f, (size.y + extent.y * biped.scale) / 2.0f);
    else
        biped.position = pos + math::Vec2(size.x / 2.0f, size.y);
    laidPos = pos;
    laidSize = size;
    layoutDirty = false;
}

bool UIBipedWidget::Render(bool force) {
    if (!UIWidget::Render(force))
        return false;
    if (layoutDirty)
        LayOut();
    // The offset is applied at drawing time, so changing it needs no new layout.
    biped.Render(bipedOffset);
    return true;
}

std::unique_ptr<UIWidget> UIBipedWidget::Clone() {
    auto copy = std::make_unique<UIBipedWidget>(parent, NextCloneName());
    CopyInto(*copy);
    copy->bipedOffset = bipedOffset;
    copy->bipedScale = bipedScale;
    copy->centerBiped = centerBiped;
    copy->SetAnimation(biped.GetAnimationName());
    return copy;
}

} // namespace ui
