#include "ui/ui_slider.h"

#include <algorithm>

namespace ui {

void UISlider::SetValue(float newValue) { value = std::clamp(newValue, 0.0f, 1.0f); }

} // namespace ui
