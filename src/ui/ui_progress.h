#pragma once
#include "ui/ui_widget.h"

namespace ui {

// A bar filled to a fraction.
class UIProgress : public UIWidget {
public:
    UIProgress() { type = kTypeProgress; }
    void SetProgress(float fraction);
    float GetProgress() const { return progress; }

    float progress = 0.0f;
};

} // namespace ui
