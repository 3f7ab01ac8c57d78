/*
 * Runs the base widget's tick and draw first, then returns what the user's function returns; an
 * unforced draw of a hidden or dragged widget skips that function.
 */
#include "ui/ui_flexeffect.h"

namespace ui {

UIFlexEffect::UIFlexEffect(UIWidget* owner, const std::string& widgetName) : UIWidget(owner, widgetName) {
    type = kTypeFlexEffect;
}

UIFlexEffect::~UIFlexEffect() = default;

bool UIFlexEffect::Tick(float dt) {
    UIWidget::Tick(dt);
    return tickFunction ? tickFunction(dt) : true;
}

bool UIFlexEffect::Render(bool force) {
    UIWidget::Render(force);
    if (!force && (!visible || IsDragged()))
        return false;
    return renderFunction ? renderFunction(force) : true;
}

} // namespace ui
