// The showcase's first page: the demo background scene, scrolled by resting the mouse at a screen edge.
#include "foundation/frame_timer.h"
#include "foundation/mouse.h"
#include "game/showcase_page.h"
#include "scene/bg_scene.h"
#include "ui/sprite_set.h"

namespace showcase {
namespace {

class ScenePage : public ShowcasePage {
public:
    static constexpr const char* kSceneFile = "backgrounds/demo.lua";

    void Enter() override {
        // The twinkle particles are a sprite-set entry.
        ui::SpriteSet::Instance().Load("effects/sprites.lua", true);
        scene.Load(kSceneFile);
    }
    void Tick(float dt) override {
        scene.EdgeScroll(input::Mouse::Instance().GetPosition(), util::FrameTimer::Instance().GetDt());
        scene.Tick(dt);
    }
    void RenderUnderUI() override { scene.RenderBackground(1.0f); }
    void RenderOverUI() override { scene.RenderForeground(1.0f); }
    void OnMouseDown(int button, const math::Vec2& pos) override { scene.OnMouseDown(button, pos); }
    void OnMouseUp(int button, const math::Vec2& pos) override { scene.OnMouseUp(button, pos); }
    void OnMouseMove(const math::Vec2& from, const math::Vec2& to) override { scene.OnMouseMove(from, to); }
    void OnWheel(int direction, const math::Vec2& pos) override { scene.OnMouseWheel(direction, pos); }
    bool OnKeyDown(int key) override { return scene.OnKeyDown(key); }

private:
    background::BGScene scene;
};

} // namespace

SHOWCASE_PAGE(0, "scene", ScenePage);

} // namespace showcase
