#include "ui/ui_progress.h"

#include <algorithm>

namespace ui {

void UIProgress::SetProgress(float fraction) { progress = std::clamp(fraction, 0.0f, 1.0f); }

} // namespace ui
