// The cost of a click in the game's hidden-object scene of 60 items, all of them listed: the item under
// the pointer found by pixel hit tests from the top item down, then the game's ClickItem (the misclick
// penalty's checks, the find, the list entry marked). Beside it the same clicks in a plain room: the same
// hit tests and the item's own click. "ratio" is scene time / plain time in wall-clock time, "cpu_ratio"
// the same in the calling thread's CPU time; the target is within 2.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "ho_bench_target.h"
#include "foundation/vec2.h"
#include "game/morv_minigame_ho.h"
#include "graphics/dx8_graphics.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_tables.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

using bench::Measure;
using bench::SetRatios;
using bench::Spent;

constexpr int kItems = 60;

class Scene {
public:
    Scene() : workspace("bench_ho_click", {"infos", "rooms"}) {
        bench::WriteBytes("rooms/ring.tga", bench::DiscTga(64, true, 0x40, 0x90, 0xD0));
        std::ofstream items("infos/items.lua");
        std::ofstream list("infos/itemlist.lua");
        std::ofstream file("rooms/hall.lua");
        items << "Items = {\n";
        list << "ItemList = {\n";
        file << "Layers = {\n";
        for (int i = 0; i < kItems; ++i) {
            items << "{ Name = 'item" << i << "', IsVisible = true, IsActive = true },\n";
            list << "{ Name = 'hall', Item = 'item" << i << "' },\n";
            // Overlapping, so that many clicks pass over items in front before they hit.
            file << "{ Name = 'item" << i << "', Image = 'ring.tga', X = " << (i * 37) % 900
                 << ", Y = " << (i * 53) % 640
                 << ", Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = " << (i * 7) % 50
                 << " },\n";
        }
        items << "}\n";
        list << "}\n";
        file << "}\n";
        items.close();
        list.close();
        file.close();
        std::ofstream("infos/room.lua") << "Room = { { Name = 'hall', File = 'rooms/hall.lua' } }";
        std::ofstream("infos/minigames.lua")
            << "Minigames = { { Name = 'hall', Type = 'ho_normal', ItemList = 'hall', ItemC = " << kItems
            << " } }";
        graphics = bench::OpenDevice();
        hooks = std::make_unique<hom::HOMSysOpt>();
        room = std::make_unique<hom::HOMRoom>();
        room->Load("hall");
        // Drawn once, so that the sprites' screen places are known to the hit tests.
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        graphics->EndScene();
        graphics->Present();
        game = NewGame();
    }

    std::unique_ptr<MORVMinigameHO> NewGame() {
        game.reset();
        auto made = std::make_unique<MORVMinigameHO>(room.get());
        made->Load(MinigameData::Instance().Find("hall"));
        made->Start();
        return made;
    }

    // A point of an unfound item that no item in front of it covers; a new game when all are found.
    math::Vec2 NextTarget() {
        math::Vec2 point;
        while (!bench::UncoveredTarget(*game, *room, point))
            game = NewGame();
        return point;
    }

    bench::Workspace workspace;
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<hom::HOMSysOpt> hooks;
    std::unique_ptr<hom::HOMRoom> room;
    std::unique_ptr<MORVMinigameHO> game;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_HOSceneClick(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    int found = 0;
    Spent clicks;
    std::vector<math::Vec2> points;
    for (auto _ : state) {
        state.PauseTiming();
        const math::Vec2 point = scene.NextTarget();
        points.push_back(point);
        state.ResumeTiming();
        clicks += Measure([&] {
            hom::HOMGameItem handle(scene.room->items.FindAt(point, 0, -1));
            found += scene.game->ClickItem(handle) == hom::HOMMinigameBase::kUsed;
        });
    }
    // The same points in the plain room: the hit tests and the item's own click.
    int hit = 0;
    const Spent plain = Measure([&] {
        for (const math::Vec2& p : points)
            if (hom::HOMItem* item = scene.room->items.FindAt(p, 0, -1)) {
                item->OnClick(0);
                ++hit;
            }
    });
    benchmark::DoNotOptimize(hit);
    SetRatios(state, clicks, plain);
    state.counters["click_us"] = clicks.wall * 1e6 / double(state.iterations());
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_HOSceneClick)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
