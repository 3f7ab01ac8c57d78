// The cost of a click in the game's hidden-object scene of 60 items, all of them listed: the item under
// the pointer found by pixel hit tests from the top item down, then the game's ClickItem (the misclick
// penalty's checks, the find, the list entry marked, the found item's flight to the list begun and its
// "correct" sound event played). Beside it the same clicks in a plain room doing the same visible job
// plainly: the same hit tests and the item's own click, then the item hidden and its flight begun as a
// record in a plain list (where from, where to, when, its picture) and its sound looked up in a plain
// table by name. "ratio" is scene time / plain time in wall-clock time, "cpu_ratio" the same in the
// calling thread's CPU time. Each side's flight and sound are also measured apart ("flight_us",
// "sound_us"; "plain_flight_us" for both plain steps); "cpu_ratio_without_flight_and_sound" leaves them
// out of both sides. No click looks a file up on disk: a picture's prepared twin is resolved when the
// scene loads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_support.h"
#include "foundation/vec2.h"
#include "game/morv_minigame_ho.h"
#include "graphics/dx8_graphics.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_item_transition.h"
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

// The points of every unfound listed item that no item in front covers. Finding an item only hides it,
// so each point still hits its item after the clicks before it.
std::vector<math::Vec2> Targets(Scene& scene) {
    std::vector<math::Vec2> points;
    for (const auto& entry : scene.game->items) {
        hom::HOMItem* item = entry->item;
        if (entry->found || item == nullptr)
            continue;
        for (int g = 0; g < 64; ++g) {
            const math::Vec2 p = item->position + math::Vec2(item->size.x * (float(g % 8) + 0.5f) / 8.0f,
                                                             item->size.y * (float(g / 8) + 0.5f) / 8.0f);
            if (scene.room->items.FindAt(p, 0, -1) == item) {
                points.push_back(p);
                break;
            }
        }
    }
    return points;
}

// The plain room's own flights and sounds.
struct PlainFlights {
    struct Flight {
        hom::HOMItem* item;
        math::Vec2 from, to;
        double start;
        const void* picture;
    };
    std::vector<Flight> flights;
    std::unordered_map<std::string, int> sounds; // the items' "correct" sounds: none in this room
    double clock = 0.0;
    int played = 0;

    void Found(hom::HOMItem* item) {
        item->SetVisible(false);
        flights.push_back({item, item->position, {0.5f, 0.95f}, clock, item});
        clock += 1.0 / 60.0;
        const auto sound = sounds.find(item->name);
        if (sound != sounds.end())
            played += ++sound->second;
    }
};

// Each iteration clicks every item of a fresh game in one timed stretch (a click is too short to time
// alone), then the same points in the plain room, in the same fresh state.
void BM_HOSceneClick(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    hom::HOMItemTransitionManager& transitions = hom::HOMItemTransitionManager::Instance();
    const std::string flight = scene.game->GetFoundTransition();
    int found = 0, hit = 0;
    int64_t clickCount = 0;
    PlainFlights plainFlights;
    Spent clicks, plain, flights, sounds, plainApart;
    for (auto _ : state) {
        scene.game = scene.NewGame();
        const std::vector<math::Vec2> points = Targets(scene);
        std::vector<hom::HOMItem*> clicked(points.size(), nullptr);
        clicks += Measure([&] {
            for (size_t i = 0; i < points.size(); ++i) {
                hom::HOMGameItem handle(scene.room->items.FindAt(points[i], 0, -1));
                found += scene.game->ClickItem(handle) == hom::HOMMinigameBase::kUsed;
                clicked[i] = handle.item;
            }
        });
        clickCount += int64_t(points.size());
        // The found items' flights end before the next game, as they would in play.
        transitions.Clear();
        // The plain room: the same hit tests, the item's own click, its flight and its sound.
        scene.game = scene.NewGame();
        plainFlights.flights.clear();
        plain += Measure([&] {
            for (const math::Vec2& p : points)
                if (hom::HOMItem* item = scene.room->items.FindAt(p, 0, -1)) {
                    item->OnClick(0);
                    plainFlights.Found(item);
                    ++hit;
                }
        });
        // The plain flights and sounds again, measured apart.
        plainFlights.flights.clear();
        plainApart += Measure([&] {
            for (hom::HOMItem* item : clicked)
                if (item)
                    plainFlights.Found(item);
        });
        // The game's own: each found item's flight to the list (its picture set up from the one resolved
        // at load, the item's hidden state stored), measured apart.
        flights += Measure([&] {
            for (hom::HOMItem* item : clicked)
                if (item)
                    scene.room->CreateItemTransition(item, flight);
        });
        transitions.Clear();
        // And its "correct" sound event.
        sounds += Measure([&] {
            for (hom::HOMItem* item : clicked)
                if (item)
                    hom::HOMAudioManager::Instance().PlayItemEvent(item, hom::kSoundOnCorrect);
        });
    }
    benchmark::DoNotOptimize(plainFlights.played);
    if (hit != found) {
        state.SkipWithError("the two sides did not find the same items");
        return;
    }
    SetRatios(state, clicks, plain);
    const double n = double(std::max<int64_t>(clickCount, 1));
    state.counters["click_us"] = clicks.wall * 1e6 / n;
    state.counters["plain_us"] = plain.wall * 1e6 / n;
    state.counters["flight_us"] = flights.wall * 1e6 / n;
    state.counters["sound_us"] = sounds.wall * 1e6 / n;
    state.counters["plain_flight_us"] = plainApart.wall * 1e6 / n;
    state.counters["cpu_ratio_without_flight_and_sound"] =
        (clicks.cpu - flights.cpu - sounds.cpu) / (plain.cpu - plainApart.cpu);
    state.counters["found"] = double(found) / n;
}
BENCHMARK(BM_HOSceneClick)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
