#pragma once
#include "ui/ui_widget.h"

namespace ui {

// A value from 0 to 1 set by dragging a knob.
class UISlider : public UIWidget {
public:
    UISlider() { type = kTypeSlider; }
    void SetValue(float newValue);
};

} // namespace ui
