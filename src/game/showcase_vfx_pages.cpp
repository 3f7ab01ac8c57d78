// Showcase pages of the render-target effects: a book turning between two panels, a splash and ink-blot
// reveal, floating texts, blur, lights over a dark room and a magnifier following the mouse.
#include <array>
#include <memory>
#include <string>

#include "foundation/screen_values.h"
#include "game/showcase_page.h"
#include "game/showcase_vfx_common.h"
#include "graphics/graphics.h"
#include "scene/vfx_blur.h"
#include "scene/vfx_book.h"
#include "scene/vfx_lighting.h"
#include "scene/vfx_simpletext.h"
#include "scene/vfx_splashtrans.h"
#include "scene/vfx_zoom.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace showcase {
namespace {

// Turns the page of a book between two spreads (two UI panels), forward and back in turn. The new
// spread is drawn beneath the turn, so whatever the turn leaves open shows the new page.
class BookPage : public ShowcasePage {
public:
    static constexpr float kTurnTime = 1.6f;
    static constexpr float kPause = 0.8f;

    void Enter() override {
        ui::UIManager& ui = ui::UIManager::Instance();
        for (int i = 0; i < 2; ++i) {
            spreads[size_t(i)] = ui.LoadPanel("effects/book_spread_" + std::to_string(i + 1) + ".ui");
            // Drawn by the page, under the turn, not by the UI.
            if (spreads[size_t(i)])
                spreads[size_t(i)]->SetVisible(false);
        }
        VFXBookUIObj first(Name(0), "");
        book.SetupFromObject(first);
    }
    void Exit() override {
        for (ui::UIWidget*& panel : spreads)
            if (panel)
                ui::UIManager::Instance().RemovePanel(panel, true);
        spreads = {};
    }
    void Tick(float dt) override {
        book.Tick(dt);
        if (!book.IsTurning() && !turnDue) {
            wait -= dt;
            turnDue = wait < 0.0f;
        }
    }
    void RenderUnderUI() override {
        if (turnDue) {
            // Snapshots need a frame to draw in. Forward (direction 1) the leaf goes right to left: the
            // front page is the old spread, the back page the new one. Back (direction 0) the leaf comes
            // left to right: the new spread is the front page, the old one the back page.
            const int old = shown;
            shown = 1 - shown;
            book.DrawFrontPage(Name(direction == 1 ? old : shown), "");
            book.DrawBackPage(Name(direction == 1 ? shown : old), "");
            book.StartTurn(kTurnTime, direction);
            direction = 1 - direction;
            turnDue = false;
            wait = kPause;
        }
        if (ui::UIWidget* live = spreads[size_t(shown)])
            live->Render(true);
        if (book.IsTurning())
            book.Render({0.0f, 0.0f}, 1.0f);
    }

private:
    static std::string Name(int index) { return "book_spread_" + std::to_string(index + 1); }

    std::array<ui::UIWidget*, 2> spreads{};
    vfx::VFXBook book;
    int shown = 0;
    int direction = 1;
    float wait = 0.5f;
    bool turnDue = false;
};

// The water picture revealed over the dark room by a growing circle and spreading ink blots; a click
// drops another blot. It starts again every few seconds.
class SplashPage : public ShowcasePage {
public:
    static constexpr float kRound = 9.0f;

    void Enter() override {
        from.Show("effects/dark_room.png");
        to.Show("effects/water_bg.png");
        Restart();
    }
    void Tick(float dt) override {
        step += dt;
        age += dt;
        if (age > kRound)
            Restart();
    }
    void RenderUnderUI() override {
        splash->RenderToTarget(step);
        step = 0.0f;
        splash->Render({0.0f, 0.0f}, 1.0f);
    }
    void OnMouseDown(int, const math::Vec2& pos) override { Blot(pos, 0.3f, 2.5f, 2.0f); }

private:
    void Restart() {
        splash = std::make_unique<vfx::VFXSplash>(int(screen::values.width), int(screen::values.height));
        splash->SetSprites(&from.sprite, &to.sprite);
        if (vfx::VFXSplashPrimitive* circle = splash->AddPrimitive("circle")) {
            circle->SetPosition({0.5f, 0.45f});
            circle->SetFade(0.5f, 9.0f, 4.0f);
        }
        Blot({0.22f, 0.68f}, 0.5f, 3.0f, 3.0f);
        age = 0.0f;
    }
    void Blot(const math::Vec2& pos, float from, float to, float seconds) {
        if (vfx::VFXSplashPrimitive* blot = splash->AddPrimitive("inkblot")) {
            blot->SetPosition(pos);
            blot->SetFade(from, to, seconds);
        }
    }

    Backdrop from, to;
    std::unique_ptr<vfx::VFXSplash> splash;
    float step = 0.0f;
    float age = 0.0f;
};

// Short texts that rise and fade where something was found: one now and then, and one at every click.
class TextsPage : public ShowcasePage {
public:
    void Enter() override { room.Show("effects/dark_room.png"); }
    void Tick(float dt) override {
        texts.Tick(dt);
        wait -= dt;
        if (wait < 0.0f) {
            static const math::Vec2 kSpots[] = {{0.3f, 0.6f}, {0.72f, 0.3f}, {0.45f, 0.45f}, {0.8f, 0.7f}};
            static const wchar_t* kWords[] = {L"Found!", L"+100", L"A brass key", L"Well spotted"};
            texts.AddTextW(kWords[next % 4], kSpots[next % 4], 0xFFFFE7A0u);
            ++next;
            wait = 0.7f;
        }
    }
    void RenderUnderUI() override {
        room.Render();
        texts.Render({0.0f, 0.0f}, 1.0f);
    }
    void OnMouseDown(int, const math::Vec2& pos) override { texts.AddTextW(L"Click!", pos, 0xFFB8E0FFu); }

private:
    Backdrop room;
    vfx::SimpleTextSFX texts{0, "title", 2.0f, 16, true};
    float wait = 0.0f;
    int next = 0;
};

// The dark room captured at half resolution, blurred with a 5 x 5 box once a second (a lamp moves
// across it between captures) and drawn over the whole screen; a sharp inset at the top left.
class BlurPage : public ShowcasePage {
public:
    void Enter() override {
        room.Show("effects/dark_room.png");
        lamp.Show("effects/light_warm.png");
        blur.Init(int(screen::values.width), int(screen::values.height), 32, 0.5f, 5);
    }
    void Tick(float dt) override {
        time += dt;
        wait -= dt;
    }
    void RenderUnderUI() override {
        if (wait < 0.0f || blur.needsCapture) {
            // Drawn at the target's half resolution.
            blur.BeginCapture();
            room.Render({0.0f, 0.0f}, {0.5f, 0.5f});
            const float x = 0.1f + 0.3f * float(int(time) % 3);
            lamp.Render({x * 0.5f, 0.1f}, {0.15f, 0.2f});
            if (blur.EndCapture())
                wait = 1.0f;
        }
        blur.Draw({0.0f, 0.0f}, 1.0f);
        room.Render({0.02f, 0.03f}, {0.3f, 0.3f});
    }

private:
    Backdrop room, lamp;
    vfx::VFXBlur blur;
    float time = 0.0f;
    float wait = 0.0f;
};

// The dark room under a light map: a warm lamp and a cool window that pulse, and a torch at the mouse.
class LightsPage : public ShowcasePage {
public:
    void Enter() override {
        room.Show("effects/dark_room.png");
        lights.Init(1024, 1024, 32);
        lights.ambient = 0xFF18181Eu;
        if (vfx::LightingScene::Light* lamp =
                lights.AddLight("effects/light_warm.png", {0.36f, 0.55f}, 0xFFFFFFFFu, false)) {
            lamp->pulsing = true;
            lamp->pulseSpeed = 3.0f;
            lamp->pulseAmount = 0.08f;
            lamp->scale = 1.6f;
        }
        if (vfx::LightingScene::Light* window =
                lights.AddLight("effects/light_cool.png", {0.73f, 0.31f}, 0xC0FFFFFFu, false)) {
            window->pulsing = true;
            window->pulseSpeed = 0.8f;
            window->pulseAmount = 0.15f;
            window->scale = 1.4f;
        }
        torch = lights.AddLight("effects/light_warm.png", {0.5f, 0.8f}, 0xFFFFFFFFu, true);
        if (torch)
            torch->scale = 0.8f;
    }
    void OnMouseMove(const math::Vec2&, const math::Vec2& to) override {
        if (torch)
            torch->position = to;
    }
    void RenderUnderUI() override {
        lights.RenderLights({0.0f, 0.0f}, 1.0f);
        room.Render();
        lights.Apply();
    }

private:
    Backdrop room;
    vfx::LightingScene lights;
    vfx::LightingScene::Light* torch = nullptr;
};

// A round magnifier over a page of the book, twice as large, following the mouse.
class ZoomPage : public ShowcasePage {
public:
    static constexpr float kSource = 0.15f;
    static constexpr float kDest = 0.3f;

    void Enter() override {
        page.Show("effects/book_1.png");
        zoom.Setup({0.0f, 0.0f}, {kSource, kSource}, {0.0f, 0.0f}, {kDest, kDest}, "effects/zoom_mask.png");
        zoom.mask.size = {kDest, kDest};
        zoom.SetMaskCentre({kDest * 0.5f, kDest * 0.5f});
    }
    void OnMouseMove(const math::Vec2&, const math::Vec2& to) override { centre = to; }
    void RenderUnderUI() override {
        page.Render();
        // The area under the magnifier, into the source target at its origin.
        if (zoom.sourceTarget && zoom.sourceTarget->Begin()) {
            zoom.sourceTarget->Clear(0xFF000000u);
            const math::Vec2 corner = centre - math::Vec2(kSource, kSource) * 0.5f;
            page.Render(math::Vec2(0.0f, 0.0f) - corner, {1.0f, 1.0f});
            zoom.sourceTarget->End();
        }
        zoom.Capture(0.0f);
        zoom.SetDestPosition(centre - math::Vec2(kDest, kDest) * 0.5f);
        zoom.Draw({0.0f, 0.0f}, 1.0f);
    }

private:
    Backdrop page;
    vfx::VFXZoom zoom;
    math::Vec2 centre{0.5f, 0.45f};
};

} // namespace

SHOWCASE_PAGE(100, "book", BookPage);
SHOWCASE_PAGE(101, "splash", SplashPage);
SHOWCASE_PAGE(102, "texts", TextsPage);
SHOWCASE_PAGE(103, "blur", BlurPage);
SHOWCASE_PAGE(104, "lights", LightsPage);
SHOWCASE_PAGE(105, "zoom", ZoomPage);

} // namespace showcase
