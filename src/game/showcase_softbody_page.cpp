// A showcase page with the sample soft bodies: the flag as a mesh and the banner as a strip. D shows
// their nodes and springs.
#include "game/showcase_page.h"
#include "graphics/font_manager.h"
#include "scene/sfx_softbody.h"

namespace showcase {
namespace {

class SoftbodyPage : public ShowcasePage {
public:
    static constexpr int kDebugKey = 'D';

    void Enter() override {
        flag.Load("effects/flag.sbd");
        flag.origin = math::Vec2(0.15f, 0.25f);
        flag.renderScale = 2.0f;
        banner.Load("effects/banner.sbd");
        banner.origin = math::Vec2(0.68f, 0.15f);
        banner.renderScale = 2.0f;
    }
    void Tick(float dt) override {
        flag.Tick(dt);
        banner.Tick(dt);
    }
    void RenderOverUI() override {
        flag.Render(math::Vec2(0.0f, 0.0f), 1.0f);
        banner.Render(math::Vec2(0.0f, 0.0f), 1.0f);
        if (debug) {
            flag.RenderDebug(math::Vec2(0.0f, 0.0f), 1.0f);
            banner.RenderDebug(math::Vec2(0.0f, 0.0f), 1.0f);
        }
        FontManager::Instance().Print(math::Vec2(0.15f, 0.8f),
                                      "flag: cloth mesh, wind and wave   (D: nodes)");
        FontManager::Instance().Print(math::Vec2(0.6f, 0.8f), "banner: strip");
    }
    bool OnKeyDown(int key) override {
        if (key != kDebugKey)
            return false;
        debug = !debug;
        return true;
    }

private:
    vfx::SFXSoftbody flag{true};
    vfx::SFXSoftbody banner{true};
    bool debug = false;
};

} // namespace

SHOWCASE_PAGE(12, "softbody", SoftbodyPage);

} // namespace showcase
