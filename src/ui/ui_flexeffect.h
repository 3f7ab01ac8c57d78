#pragma once
// The widget kind "flexeffect": hands its ticking and drawing to two functions set by the code that
// uses it; without them it ticks and draws as a plain widget.
#include <functional>

#include "ui/ui_widget.h"

namespace ui {

class UIFlexEffect : public UIWidget {
public:
    using TickFunction = std::function<bool(float dt)>;
    using RenderFunction = std::function<bool(bool force)>;

    explicit UIFlexEffect(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIFlexEffect() override;

    bool Tick(float dt) override;
    bool Render(bool force) override;

    TickFunction tickFunction;
    RenderFunction renderFunction;
};

} // namespace ui
