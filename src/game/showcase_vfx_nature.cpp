// Showcase pages of the particle and strip effects: a fountain of cyclic particles, snow in layers,
// water rippling under the mouse, smoke and mist, lightning, textured lines in each mode and a particle
// grid tracing a sign.
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "game/showcase_page.h"
#include "game/showcase_vfx_common.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "scene/vfx_cyclic.h"
#include "scene/vfx_lightning.h"
#include "scene/vfx_partgrid.h"
#include "scene/vfx_smoke.h"
#include "scene/vfx_snow.h"
#include "scene/vfx_texturedline.h"
#include "scene/vfx_water.h"

namespace showcase {
namespace {

// Runs an effect's clock ahead so that a page opens on a scene already under way.
template <typename Step> void WarmUp(float seconds, Step step) {
    for (float t = 0.0f; t < seconds; t += 0.1f)
        step(0.1f);
}

// A fountain: a ring of 240 glowing drops reborn every 3 seconds, thrown up and falling back, turning
// from white through gold to a fading red.
class FountainPage : public ShowcasePage {
public:
    FountainPage() : fountain(240) {}
    void Enter() override {
        room.Show("effects/dark_room.png");
        fountain.Load("img/circle.png");
        fountain.cycle = 3.0f;
        fountain.gravity = 0.45f;
        fountain.origin = {0.5f, 0.85f};
        fountain.spawnFunction = &Spawn;
        fountain.ClearColours();
        fountain.AddColourKey(1.0f, 1.0f, 1.0f, 1.0f, 0.0f);
        fountain.AddColourKey(1.0f, 0.8f, 0.3f, 0.9f, 0.4f);
        fountain.AddColourKey(0.9f, 0.2f, 0.1f, 0.0f, 1.0f);
        fountain.BuildColours();
        WarmUp(3.0f, [&](float dt) { Tick(dt); });
    }
    void Tick(float dt) override {
        fountain.Tick(dt);
        fountain.Spawn(dt);
    }
    void RenderUnderUI() override {
        room.Render();
        fountain.Render({0.0f, 0.0f}, 1.0f);
    }

private:
    static void Spawn(vfx::CyclicFX::Particle& p, void*) {
        util::Random& random = util::Random::Instance();
        p.position = {random.Float(-0.01f, 0.01f), 0.0f};
        p.velocity = {random.Float(-0.08f, 0.08f), random.Float(-0.75f, -0.55f)};
        p.size = random.Float(0.2f, 0.45f);
        p.rotation = 0.0f;
        p.rotationSpeed = 0.0f;
        p.life = 2.6f;
        p.timer = math::Counter(p.life, p.life);
    }

    Backdrop room;
    vfx::CyclicFX fountain;
};

// Three layers of snow, small and slow at the back, large at the front, under a gusty wind.
class SnowPage : public ShowcasePage {
public:
    void Enter() override {
        room.Show("effects/dark_room.png");
        for (int flakes : {160, 100, 50}) {
            snow.flakesPerLayer = flakes;
            snow.AddLayer("img/snow.png");
        }
        snow.SetWind({0.05f, 0.0f});
        WarmUp(25.0f, [&](float dt) { snow.Tick(dt); });
    }
    void Tick(float dt) override { snow.Tick(dt); }
    void RenderUnderUI() override {
        room.Render();
        snow.Render({0.0f, 0.0f}, 1.0f);
    }

private:
    Backdrop room;
    vfx::VFXSnow snow;
};

// A pond over the lower part of the screen: ripples follow the mouse and rain drops fall now and then.
class WaterPage : public ShowcasePage {
public:
    static constexpr float kTop = 0.4f;

    WaterPage() : water({0.0f, kTop}, {1.0f, 1.0f - kTop}) {}
    void Enter() override {
        floor.Show("effects/water_bg.png");
        water.Create(128, 64, "effects/water_bg.png");
    }
    void Tick(float dt) override {
        water.Tick(dt, {0.0f, 0.0f});
        rain -= dt;
        if (rain < 0.0f) {
            util::Random& random = util::Random::Instance();
            water.Disturb({random.Float(0.05f, 0.95f), random.Float(kTop + 0.05f, 0.9f)}, 75.0f);
            rain = 0.35f;
        }
    }
    void OnMouseMove(const math::Vec2&, const math::Vec2& to) override { water.Disturb(to, 40.0f); }
    void OnMouseDown(int, const math::Vec2& pos) override { water.Disturb(pos, 75.0f); }
    void RenderUnderUI() override {
        floor.Render();
        if (water.UpdateCache({0.0f, 0.0f})) {
            water.EndCache();
            water.Render({0.0f, 0.0f}, 1.0f);
        }
    }

private:
    Backdrop floor;
    vfx::VFXWater water;
    float rain = 0.0f;
};

// Mist rising from two places of the dark room: slow large puffs and a quicker thin plume.
class SmokePage : public ShowcasePage {
public:
    void Enter() override {
        room.Show("effects/dark_room.png");
        slow.Setup(0.5f, 5, "mist", 4);
        slow.emitPosition = {0.3f, 0.9f};
        quick.Setup(0.25f, 3, "mist", 4);
        quick.emitPosition = {0.72f, 0.88f};
        WarmUp(8.0f, [&](float dt) { Tick(dt); });
    }
    void Tick(float dt) override {
        slow.Tick(dt);
        quick.Tick(dt);
        for (auto& puff : slow.puffs)
            puff->position.y -= dt * 0.03f;
        for (auto& puff : quick.puffs)
            puff->position.y -= dt * 0.06f;
    }
    void RenderUnderUI() override {
        room.Render();
        slow.Render({0.0f, 0.0f}, 1.0f);
        quick.Render({0.0f, 0.0f}, 1.0f);
    }

private:
    Backdrop room;
    vfx::SmokeGenerator slow, quick;
};

// Lightning strikes from the sky to the ground every second and a half, and to the mouse on a click;
// each flash of a strike lights up the screen.
class LightningPage : public ShowcasePage {
public:
    void Enter() override {
        sky.Show("effects/water_bg.png");
        bolt.rayWidth = 2.0f;
        bolt.color = {0.85f, 0.9f, 1.0f, 1.0f};
        Strike({0.45f, 0.85f});
    }
    void Tick(float dt) override {
        bolt.Tick(dt);
        flash = std::max(0.0f, flash - dt * 3.0f);
        wait -= dt;
        if (wait < 0.0f) {
            util::Random& random = util::Random::Instance();
            Strike({random.Float(0.2f, 0.8f), random.Float(0.75f, 0.9f)});
        }
    }
    void OnMouseDown(int, const math::Vec2& pos) override { Strike(pos); }
    void RenderUnderUI() override {
        sky.sprite.color = 0xFF404050u;
        sky.Render();
        if (flash > 0.0f) {
            Graphics* g = Graphics::Instance();
            gfx::Vertex v[6];
            gfx::BuildQuad({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                           gfx::PackColor(0.8f, 0.85f, 1.0f, flash * 0.35f), v);
            g->SetTexture(0, nullptr);
            g->DrawPrimitive(v, 6, gfx::kTriangleList);
        }
        bolt.Render({0.0f, 0.0f}, 1.0f);
    }

private:
    void Strike(const math::Vec2& to) {
        bolt.AddStrike({to.x + util::Random::Instance().Float(-0.15f, 0.15f), 0.02f}, to, &OnFlash, this);
        wait = 1.5f;
    }
    static void OnFlash(const math::Vec2&, const math::Vec2&, int, void* context) {
        static_cast<LightningPage*>(context)->flash = 1.0f;
    }

    Backdrop sky;
    vfx::Lightning bolt{0};
    float wait = 0.0f;
    float flash = 0.0f;
};

// Four ropes from pegs to swinging weights, one per mode: stretched, tiled from the end, tiled from the
// start, and one quad.
class LinesPage : public ShowcasePage {
public:
    void Enter() override {
        room.Show("effects/dark_room.png");
        for (int mode = 0; mode < 4; ++mode)
            ropes[size_t(mode)].Load("effects/rope.png", mode, 0.0f);
        Place();
    }
    void Tick(float dt) override {
        time += dt;
        for (auto& rope : ropes)
            rope.Tick(dt);
        Place();
    }
    void RenderUnderUI() override {
        room.Render();
        static const char* kNames[] = {"stretch", "tile from end", "tile from start", "single quad"};
        for (int mode = 0; mode < 4; ++mode) {
            ropes[size_t(mode)].Render({0.0f, 0.0f}, 1.0f);
            FontManager::Instance().PrintCentered(Peg(mode) - math::Vec2(0.0f, 0.04f), "%s", kNames[mode]);
        }
    }

private:
    static math::Vec2 Peg(int mode) { return {0.14f + 0.24f * float(mode), 0.12f}; }
    void Place() {
        for (int mode = 0; mode < 4; ++mode) {
            const float swing = 0.08f * std::sin(time * 1.3f + float(mode));
            ropes[size_t(mode)].SetEnds(Peg(mode),
                                        Peg(mode) + math::Vec2(swing, 0.55f + 0.1f * float(mode % 2)));
        }
    }

    Backdrop room;
    std::array<vfx::VFXTexturedLine, 4> ropes;
    float time = 0.0f;
};

// A particle grid tracing a star and its frame with sparks, a glowing dot riding the star's point.
class GridPage : public ShowcasePage {
public:
    void Enter() override {
        room.Show("effects/dark_room.png");
        grids.Load("effects/sign_grid.lua");
        if (vfx::VFXPartGrid* star = grids.GetGrid(0))
            star->SetSprite("img/circle.png");
    }
    void Tick(float dt) override { grids.Tick(dt); }
    void RenderUnderUI() override {
        room.sprite.color = 0xFF606060u;
        room.Render();
        grids.Render({0.0f, 0.0f}, 1.0f);
    }

private:
    Backdrop room;
    vfx::VFXGridSet grids;
};

} // namespace

SHOWCASE_PAGE(106, "fountain", FountainPage);
SHOWCASE_PAGE(107, "snow", SnowPage);
SHOWCASE_PAGE(108, "water", WaterPage);
SHOWCASE_PAGE(109, "smoke", SmokePage);
SHOWCASE_PAGE(110, "lightning", LightningPage);
SHOWCASE_PAGE(111, "lines", LinesPage);
SHOWCASE_PAGE(112, "grid", GridPage);

} // namespace showcase
