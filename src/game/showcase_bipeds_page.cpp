// A showcase page with the demo character in both of its animations, the second one mirrored.
#include "game/showcase_page.h"
#include "graphics/font_manager.h"
#include "scene/biped.h"

namespace showcase {
namespace {

// Both bipeds are members and live as long as the page; Enter sets them up before the first Tick
// or render.
class BipedsPage : public ShowcasePage {
public:
    void Enter() override {
        Place(walker, "walk", math::Vec2(0.3f, 0.75f), false);
        Place(waver, "wave", math::Vec2(0.7f, 0.75f), true);
    }
    void Tick(float dt) override {
        walker.Tick(dt);
        waver.Tick(dt);
    }
    void RenderOverUI() override {
        walker.Render(math::Vec2(0.0f, 0.0f));
        waver.Render(math::Vec2(0.0f, 0.0f));
        // Each caption repeats its biped's x and adds 0.05 to the y of 0.75 given in Enter, so a
        // biped and its caption must be moved together.
        FontManager::Instance().PrintCentered(math::Vec2(0.3f, 0.8f), "walk");
        FontManager::Instance().PrintCentered(math::Vec2(0.7f, 0.8f), "wave (flipped)");
    }

private:
    // The two calls differ only in animation, place and mirroring; the doubled scale is shared.
    static void Place(bones::Biped& biped, const char* animation, const math::Vec2& at, bool flipped) {
        biped.SetAnimation(animation, false);
        biped.LoadImages();
        biped.position = at;
        biped.scale = 2.0f;
        biped.SetFlipped(flipped);
    }

    bones::Biped walker;
    bones::Biped waver;
};

} // namespace

SHOWCASE_PAGE(11, "bipeds", BipedsPage);

} // namespace showcase
