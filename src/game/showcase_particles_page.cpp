// A showcase page with the sample particle systems side by side, each fed in its own small rectangle.
#include <memory>
#include <vector>

#include "game/showcase_page.h"
#include "graphics/font_manager.h"
#include "scene/part2d_cache.h"
#include "ui/sprite_set.h"

namespace showcase {
namespace {

// The systems are borrowed from the particle cache between Enter and Exit; the page keeps only
// pointers to them.
class ParticlesPage : public ShowcasePage {
public:
    // The rectangle that feeds one system, given by corner and size; the pointer is null outside
    // Enter and Exit.
    struct Shown {
        const char* file;
        const char* label;
        math::Vec2 corner;
        math::Vec2 size;
        part2d::ParticleSystem* system = nullptr;
    };

    void Enter() override {
        ui::SpriteSet::Instance().Load("effects/sprites.lua", true);
        for (Shown& shown : systems)
            shown.system = part2d::Part2DCache::Instance().Acquire(shown.file, 0);
    }
    void Exit() override {
        for (Shown& shown : systems) {
            part2d::Part2DCache::Instance().Release(shown.system);
            // Tick and RenderOverUI skip a null system, so a released one is not touched again.
            shown.system = nullptr;
        }
    }
    void Tick(float dt) override {
        for (Shown& shown : systems) {
            if (!shown.system)
                continue;
            // The middle of the rectangle: fire, with corner (0.10, 0.70) and size (0.04, 0.01),
            // sits at (0.12, 0.705).
            shown.system->position = shown.corner + shown.size * 0.5f;
            shown.system->EmitInRect(dt, shown.corner, shown.size);
            shown.system->Update(dt);
        }
    }
    void RenderOverUI() override {
        for (const Shown& shown : systems) {
            if (shown.system)
                shown.system->Render(math::Vec2(0.0f, 0.0f), 1.0f, math::Vec2(0.0f, 0.0f),
                                     math::Vec2(1.0f, 1.0f));
            // The label is drawn even without its system, centred under the rectangle and at the
            // same height for every entry. It goes through "%s" so that a percent sign in it would
            // not be read as a format.
            FontManager::Instance().PrintCentered(math::Vec2(shown.corner.x + shown.size.x * 0.5f, 0.88f),
                                                  "%s", shown.label);
        }
    }

private:
    std::vector<Shown> systems = {
        {"effects/fire.p2d", "fire", {0.10f, 0.70f}, {0.04f, 0.01f}},
        {"effects/sparkle.p2d", "sparkle", {0.30f, 0.40f}, {0.12f, 0.12f}},
        {"effects/trail.p2d", "trail (six forces)", {0.52f, 0.30f}, {0.02f, 0.05f}},
        {"effects/rebirth.p2d", "rebirth chain", {0.85f, 0.80f}, {0.03f, 0.01f}},
    };
};

} // namespace

SHOWCASE_PAGE(10, "particles", ParticlesPage);

} // namespace showcase
