// A frame of a mini-game that is opening with its zoom (the overlay animation captures the game's
// content into a render target every tick and draws that picture) against the same job done by hand: the
// game's content drawn into a cleared screen-sized target and that target drawn as one quad (target:
// within 1.5x). The two sides take turns frame by frame. The game shows a room of 100 sprite items.
// "direct_*" is the game drawn straight to the screen, for scale.
// "ratio" is zoom / by hand in wall-clock time, "cpu_ratio" the same in the calling thread's CPU time.
#include <fstream>
#include <memory>

#include "bench_support.h"
#include "graphics/image_cache.h"
#include "hom/actions/hom_overlay.h"
#include "hom/actions/hom_overlay_anims.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct GameScene {
    GameScene() {
        bench::WriteBytes("rooms/disc.tga", bench::DiscTga(64, false, 0x60, 0xA0, 0xE0));
        std::ofstream("infos/items.lua") << "Items = {}\n";
        std::ofstream("infos/room.lua") << "Room = { { Name = 'r', File = 'rooms/r.lua' } }\n";
        std::ofstream file("rooms/r.lua");
        file << "Layers = {\n";
        for (int i = 0; i < 100; ++i)
            file << "{ Name = 'item" << i << "', Image = 'disc.tga', X = " << (i * 37) % 960
                 << ", Y = " << (i * 53) % 700
                 << ", Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = "
                 << 10 + (i * 7) % 50 << " },\n";
        file << "}\n";
        file.close();
        graphics = bench::OpenDevice();
        hooks = std::make_unique<hom::HOMSysOpt>();
        hom::HOMMinigameOverlayAnim::RegisterProperties();
        if (!graphics)
            return;
        room = std::make_unique<hom::HOMRoom>();
        room->Load("r");
        room->SortItems(true);
        overlay = std::make_unique<hom::HOMMinigameOverlay>(nullptr, false);
        auto game = std::make_unique<hom::HOMMinigameBase>(nullptr);
        game->playMin = {0.0f, 0.0f};
        game->playMax = {1.0f, 1.0f};
        overlay->GetHolder()->game = std::move(game);
        // The game's own room (not a pooled one): drawn with the game.
        overlay->GetHolder()->room = room.get();
        overlay->open = true;
    }
    ~GameScene() {
        if (overlay)
            overlay->GetHolder()->room = nullptr;
        overlay.reset();
        room.reset();
    }

    template <typename Draw> void Frame(Draw&& draw) {
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        draw();
        graphics->EndScene();
        graphics->Present();
    }

    bench::Workspace workspace{"bench_minigame_overlay"};
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<hom::HOMSysOpt> hooks;
    std::unique_ptr<hom::HOMRoom> room;
    std::unique_ptr<hom::HOMMinigameOverlay> overlay;
};

GameScene& TheScene() {
    static GameScene scene;
    return scene;
}

void BM_OpeningMinigameFrame(benchmark::State& state) {
    GameScene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    hom::HOMMinigameOverlay& overlay = *scene.overlay;
    // A zoom long enough to stay running for the whole measurement.
    overlay.SetAnim("gamestart[time[100000]|rotate[0]]");
    if (!overlay.animation) {
        state.SkipWithError("no zoom");
        return;
    }
    ImageCache* target =
        Graphics::AcquireRenderTarget(1024, 1024, 32, "bench", "bench_minigame_overlay", __LINE__);
    if (!target) {
        state.SkipWithError("no render target");
        return;
    }
    auto zoomFrame = [&] {
        scene.Frame([&] {
            overlay.HOMOverlay::Tick(kStep);
            overlay.RenderContent({0.0f, 0.0f}, 1.0f);
        });
    };
    // The content into the target, then the target drawn where and as large as the zoom has it now.
    const auto* anim = dynamic_cast<const hom::HOMMinigameOverlayAnim*>(overlay.animation.get());
    auto byHandFrame = [&] {
        target->Clear(0x00000000u);
        if (target->Begin()) {
            scene.room->Render({0.0f, 0.0f}, 1.0f);
            target->End();
        }
        const math::Vec2 size = math::Vec2(1.0f, 1.0f) * (anim ? anim->GetZoom() : 1.0f);
        const math::Vec2 centre = anim ? anim->GetPosition() : math::Vec2(0.5f, 0.5f);
        scene.Frame([&] {
            gfx::Vertex* v = gfx::ScratchVertices();
            gfx::BuildQuad(centre - size * 0.5f, size, {0.0f, 0.0f}, {1.0f, 768.0f / 1024.0f}, 0xFFFFFFFFu,
                           v);
            target->Bind(0);
            scene.graphics->DrawPrimitive(v, 6, gfx::kTriangleList);
            scene.graphics->SetTexture(0, nullptr);
        });
    };
    for (int i = 0; i < 10; ++i) {
        zoomFrame();
        byHandFrame();
    }
    bench::Spent zoom, byHand;
    for (auto _ : state) {
        zoom += bench::Measure(zoomFrame);
        byHand += bench::Measure(byHandFrame);
    }
    Graphics::ReleaseRenderTarget(target);
    overlay.animation.reset();
    overlay.animating = false;
    const bench::Spent direct = bench::Measure([&] {
        for (int64_t n = 0; n < state.iterations(); ++n)
            scene.Frame([&] { overlay.RenderContent({0.0f, 0.0f}, 1.0f); });
    });
    const double frames = double(state.iterations());
    state.counters["zoom_us"] = zoom.wall * 1e6 / frames;
    state.counters["by_hand_us"] = byHand.wall * 1e6 / frames;
    state.counters["direct_us"] = direct.wall * 1e6 / frames;
    state.counters["direct_cpu_us"] = direct.cpu * 1e6 / frames;
    bench::SetRatios(state, zoom, byHand);
}
BENCHMARK(BM_OpeningMinigameFrame)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
