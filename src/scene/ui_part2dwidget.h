#pragma once
// The widget kind "part2d": a 2D particle system that emits inside the widget's rectangle, drawn in the
// normal pass or, with ForceOnTop, in the overlay pass over the other panels. It draws only while the
// UI manager has a current camera.
#include <memory>
#include <string>

#include "ui/ui_widget.h"

namespace part2d {
class ParticleSystem;
}

namespace ui {

class UIPart2DWidget : public UIWidget {
public:
    // A group whose emission falls due more often than this in one tick gets no more particles that
    // tick: a rate of almost nothing in a damaged file must not stall the frame.
    static constexpr int kMaxSpawnsPerTick = 1000;

    explicit UIPart2DWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIPart2DWidget() override;

    bool Load(const script::LuaObject& table) override;
    bool SaveExtra(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    void RenderOverlay() override;
    std::unique_ptr<UIWidget> Clone() override;

    void SetParticleSystem(const std::string& file);
    part2d::ParticleSystem* GetParticleSystem() const { return system.get(); }

    bool forceOnTop = false;

private:
    void DrawSystem();

    std::unique_ptr<part2d::ParticleSystem> system;
};

} // namespace ui
