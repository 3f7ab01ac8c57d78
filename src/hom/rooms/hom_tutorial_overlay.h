#pragma once
// The overlay that shows a tutorial step's message panel ("tutorial" or "tutorial_over") over the room:
// the message in its bubble, the step's portrait, the panel moved where the step says. It lets the game
// and the overlays below run; a release closes it unless the step's white list names what was clicked.
#include <string>

#include "foundation/vec2.h"
#include "hom/actions/hom_overlay.h"

namespace tutorial {
struct TutorialInfo;
}
namespace ui {
class UIWidget;
}

namespace hom {

class HOMTutorialOverlay : public HOMOverlay {
public:
    // The step is not owned and must outlive the overlay; the panel is found by name.
    HOMTutorialOverlay(const tutorial::TutorialInfo* step, const std::string& panelName);

    bool IsModal() override { return false; }
    bool LetsOthersRun() override { return true; }
    void Open(const std::string& animation, const std::string& effect) override;
    void Close(const std::string& animation) override;
    // Keeps a panel that must stay in front (keepInFront) on top of the UI, popups included.
    void Tick(float step) override;
    // The UI manager draws the panel.
    void RenderContent(const math::Vec2& /*offset*/, float /*scale*/) override {}
    // The word stands beside the game: a hint asked for meanwhile is answered by what lies below.
    bool OnHintRequest(int /*mode*/) override { return false; }
    bool OnRelease(const math::Vec2& pos, bool rightButton) override;
    bool OnReleaseOverUI(const math::Vec2& pos, bool rightButton) override;

    // The panel while the UI manager still holds it; none otherwise.
    ui::UIWidget* GetPanel() const;

    const tutorial::TutorialInfo* step = nullptr;
    // A message over a close-up or a popup: the popup manager brings its top popup to the front every
    // frame, so the panel is brought back in front of it while the overlay is open.
    bool keepInFront = false;
    ui::UIWidget* movedWidget = nullptr;
    math::Vec2 savedPosition;

private:
    ui::UIWidget* panel = nullptr;
};

} // namespace hom
