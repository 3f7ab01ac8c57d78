// A hidden-object scene listing 100 items among the 300 masked items of its room, with the text-list
// panel: the time of Start (the set drawn by difficulty, the list built), of one click (the target found
// through the masks, its entry marked, the list refreshed) and of one frame (room update and drawing, the
// scene's tick, the panel's list). Each sits beside a raw baseline: the frame beside the same quads built
// into one buffer and drawn in one call, the click beside a flat loop over the same masks. "ratio" is
// scene time / baseline time in wall-clock time, "cpu_ratio" the same in the calling thread's CPU time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "ho_bench_target.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics.h"
#include "graphics/surface.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_difficulty.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_panels.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace fs = std::filesystem;

namespace {

using bench::Measure;
using bench::SetRatios;
using bench::Spent;

constexpr int kSide = 64;
constexpr int kRoomItems = 300;
constexpr int kListed = 100;

class Scene {
public:
    Scene() : workspace("bench_ho_scene", {"infos", "rooms", "ui"}) {
        bench::WriteBytes("rooms/ring.tga", bench::DiscTga(kSide, true, 0x40, 0x90, 0xD0));
        std::ofstream items("infos/items.lua");
        std::ofstream list("infos/itemlist.lua");
        std::ofstream file("rooms/hall.lua");
        items << "Items = {\n";
        list << "ItemList = {\n";
        file << "Layers = {\n";
        for (int i = 0; i < kRoomItems; ++i) {
            items << "{ Name = 'item" << i << "', IsVisible = true, IsActive = true, Difficulty = " << i % 3
                  << " },\n";
            // Every third item is listed and the set draws 100 of those 100: each listed item is wanted.
            if (i % 3 == 0 && i / 3 < kListed)
                list << "{ Name = 'hall', Item = 'item" << i << "' },\n";
            file << "{ Name = 'item" << i << "', Image = 'ring.tga', X = " << (i * 37) % 960
                 << ", Y = " << (i * 53) % 700
                 << ", Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, "
                 << "LayerID = " << (i * 7) % 50 << " },\n";
        }
        items << "}\n";
        list << "}\n";
        file << "}\n";
        items.close();
        list.close();
        file.close();
        std::ofstream("infos/room.lua") << "Room = { { Name = 'hall', File = 'rooms/hall.lua' } }";
        std::ofstream("infos/minigames.lua")
            << "Minigames = { { Name = 'hall', Type = 'ho_normal', ItemList = 'hall', ItemC = " << kListed
            << ", Param1 = 'ColumnC', Value1 = 4, Param2 = 'AlwaysReset', Value2 = 1 } }";
        std::ofstream("infos/difficulty.lua")
            << "Difficulty = { { Difficulty = 'easy', easy = 0.34, medium = 0.33, hard = 0.33 } }";
        std::ofstream("ui/ho.ui")
            << "Panel = { Name = 'ho', Pos = { 0, 0 }, Size = { 1, 0.14 }, Children = { "
               "{ Name = 'ho_list', Type = 'list', Pos = { 0.13, 0.01 }, Size = { 0.74, 0.12 }, "
               "ListType = 'table', ColumnC = 4, AutoRowHeight = false, RowHeight = 0.03 } } }";
        graphics = bench::OpenDevice();
        hooks = std::make_unique<hom::HOMSysOpt>();
        room = std::make_unique<hom::HOMRoom>();
        room->Load("hall");
        for (int i = 0; i < room->items.Count(); i += 3)
            room->items[i]->rotation = 30.0f;
        // Drawn once, so that the sprites' screen places are known to the hit tests.
        Frame();
        panelWidget = ui::UIManager::Instance().LoadPanel("ui/ho.ui");
        game = NewGame();
    }
    ~Scene() {
        game.reset();
        panel.reset();
    }

    // A fresh scene on the room with its list panel, started.
    std::unique_ptr<hom::HOMMinigameHO> NewGame() {
        game.reset();
        panel.reset(hom::HOMMinigameUIFactory::Instance().Create("ui_ho", room.get(), panelWidget));
        auto made = std::make_unique<hom::HOMMinigameHO>(room.get());
        if (panel) {
            panel->game = made.get();
            made->panel = panel.get();
        }
        made->Load(MinigameData::Instance().Find("hall"));
        made->Start();
        return made;
    }

    void Frame() {
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        room->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        if (panelWidget)
            panelWidget->Render(false);
        graphics->EndScene();
        graphics->Present();
    }

    // A point of an unfound listed item that no item in front of it covers; restarts the scene when no
    // such item is left.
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
    ui::UIWidget* panelWidget = nullptr;
    std::unique_ptr<hom::HOMMinigameUIBase> panel;
    std::unique_ptr<hom::HOMMinigameHO> game;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The raw drawing: every item's quad in one buffer, one texture, one call.
Spent RawDraw(Scene& scene, int64_t iterations) {
    hom::HOMRoom& room = *scene.room;
    std::vector<gfx::Vertex> vertices(size_t(room.items.Count()) * 6);
    auto* first = static_cast<hom::HOMSpriteItem*>(room.items[0]);
    return Measure([&] {
        for (int64_t n = 0; n < iterations; ++n) {
            gfx::Vertex* out = vertices.data();
            for (hom::HOMItem* item : room.items) {
                if (!item->IsVisible())
                    continue;
                if (std::fabs(item->rotation) > 1e-6f)
                    out += gfx::BuildRotatedQuad(item->position + item->size * 0.5f, item->size,
                                                 item->rotation, math::Vec2(0.0f, 0.0f),
                                                 math::Vec2(1.0f, 1.0f), 0xFFFFFFFFu, out);
                else
                    out += gfx::BuildQuad(item->position, item->size, math::Vec2(0.0f, 0.0f),
                                          math::Vec2(1.0f, 1.0f), 0xFFFFFFFFu, out);
            }
            scene.graphics->BeginScene();
            scene.graphics->SetDefaultRenderStates();
            first->GetSprite().BindTexture();
            scene.graphics->DrawPrimitive(vertices.data(), uint32_t(out - vertices.data()),
                                          gfx::kTriangleList);
            scene.graphics->EndScene();
            scene.graphics->Present();
        }
    });
}

// The flat loop: from the front, the item boxes (turned back for turned items) and the mask bit.
struct FlatItem {
    math::Vec2 pos;
    math::Vec2 size;
    float rotation;
    const HitMask* mask;
};

const FlatItem* FlatHit(const std::vector<FlatItem>& items, const math::Vec2& p) {
    const float w = screen::values.Width(), h = screen::values.Height();
    for (size_t i = items.size(); i-- > 0;) {
        const FlatItem& item = items[i];
        if (!item.mask)
            continue;
        float dx = (p.x - item.pos.x - item.size.x * 0.5f) * w;
        float dy = (p.y - item.pos.y - item.size.y * 0.5f) * h;
        if (item.rotation != 0.0f) {
            const float a = -item.rotation * 0.0174533f;
            const float x = dx * std::cos(a) - dy * std::sin(a);
            dy = dx * std::sin(a) + dy * std::cos(a);
            dx = x;
        }
        const float mx = (dx / (item.size.x * w) + 0.5f) * float(item.mask->width);
        const float my = (dy / (item.size.y * h) + 0.5f) * float(item.mask->height);
        if (mx < 0.0f || my < 0.0f || mx >= float(item.mask->width) || my >= float(item.mask->height))
            continue;
        if (item.mask->Test(int(mx), int(my)))
            return &item;
    }
    return nullptr;
}

void BM_HOStart(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    for (auto _ : state)
        scene.game = scene.NewGame();
    state.counters["listed"] = double(scene.game->items.size());
}
BENCHMARK(BM_HOStart)->Unit(benchmark::kMicrosecond);

void BM_HOClick(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    int used = 0;
    int hits = 0;
    double clickWall = 0.0, clickCpu = 0.0;
    std::vector<math::Vec2> points;
    for (auto _ : state) {
        state.PauseTiming();
        const math::Vec2 point = scene.NextTarget();
        points.push_back(point);
        state.ResumeTiming();
        hom::HOMItem* target = nullptr;
        const Spent one = Measure([&] {
            target = scene.room->items.FindAt(point, 0, -1);
            hom::HOMGameItem handle(target);
            used += scene.game->ClickItem(handle) == 1;
        });
        hits += target != nullptr;
        clickWall += one.wall;
        clickCpu += one.cpu;
    }
    std::vector<FlatItem> flat;
    for (hom::HOMItem* item : scene.room->items) {
        auto* sprite = static_cast<hom::HOMSpriteItem*>(item);
        flat.push_back({item->position, item->size, item->rotation, sprite->GetSprite().GetHitMask()});
    }
    int flatFound = 0;
    const Spent flatSpent = Measure([&] {
        for (const math::Vec2& p : points)
            flatFound += FlatHit(flat, p) != nullptr;
    });
    benchmark::DoNotOptimize(flatFound);
    SetRatios(state, {clickWall, clickCpu}, flatSpent);
    state.counters["click_ms"] = clickWall * 1000.0 / double(state.iterations());
    state.counters["used"] = double(used) / double(state.iterations());
    state.counters["hits"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_HOClick)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HOFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    input::Mouse::Instance().position = math::Vec2(2.0f, 2.0f);
    const Spent spent = Measure([&] {
        for (auto _ : state) {
            scene.room->Update(1.0f / 60.0f);
            scene.game->Tick(1.0f / 60.0f);
            scene.game->CheckDone();
            scene.Frame();
        }
    });
    SetRatios(state, spent, RawDraw(scene, state.iterations()));
}
BENCHMARK(BM_HOFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawDraw(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.graphics) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    for (auto _ : state)
        RawDraw(scene, 1);
}
BENCHMARK(BM_RawDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
