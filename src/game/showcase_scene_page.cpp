// The showcase's first page: the demo background scene.
#include "game/showcase_page.h"
#include "graphics/font_manager.h"

namespace showcase {
namespace {

class ScenePage : public ShowcasePage {
public:
    void RenderOverUI() override {
        FontManager::Instance().PrintCentered(math::Vec2(0.5f, 0.5f), "The demo scene comes here");
    }
};

} // namespace

SHOWCASE_PAGE(0, "scene", ScenePage);

} // namespace showcase
