// A frame of a mini-game that is opening with its zoom (the overlay animation captures the game's
// content into a render target every tick and draws that picture) against a frame of the same mini-game
// drawn directly, without the overlay (target: within 1.5x). The game shows a room of 100 sprite items.
// "ratio" is zoom / direct in wall-clock time, "cpu_ratio" the same in the calling thread's CPU time.
#include <fstream>
#include <memory>

#include "bench_support.h"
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
    const bench::Spent zoom = bench::Measure([&] {
        for (auto _ : state)
            scene.Frame([&] {
                overlay.HOMOverlay::Tick(kStep);
                overlay.RenderContent({0.0f, 0.0f}, 1.0f);
            });
    });
    overlay.animation.reset();
    overlay.animating = false;
    const bench::Spent direct = bench::Measure([&] {
        for (int64_t n = 0; n < state.iterations(); ++n)
            scene.Frame([&] { overlay.RenderContent({0.0f, 0.0f}, 1.0f); });
    });
    bench::SetRatios(state, zoom, direct);
}
BENCHMARK(BM_OpeningMinigameFrame)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
