// A hidden-object scene listing 100 items among the 300 masked items of its room, with the text-list
// panel: the time of Start (the set drawn by difficulty, the list built), of one click (the target found
// through the masks, its entry marked, the list refreshed) and of one frame (room update and drawing, the
// scene's tick, the panel's list). Each sits beside a raw baseline: the frame beside the same quads built
// into one buffer and drawn in one call; the click beside a plain program doing the click's visible job
// over flat arrays, by turns with the scene's click: the front-most shown item under the point through
// the same masks, its listed entry marked found and the item hidden, its flight to its place in the list
// begun and its "correct" sound looked up, and the list's rows written again (the unfound names, wide,
// four to a row, each measured and centred in its cell); both sides must find the same items. The list's
// rewriting is also measured apart ("list_us", "plain_list_us"; "cpu_ratio_without_list" leaves it out).
// "ratio" is scene time / baseline time in wall-clock time, "cpu_ratio" the same in the calling thread's CPU
// time.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "bench_support.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics.h"
#include "graphics/surface.h"
#include "ho_bench_target.h"
#include "hom/actions/hom_item_transition.h"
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
        // The found items' flights of the last game end before the next one starts, as they would in play.
        hom::HOMItemTransitionManager::Instance().Clear();
        game.reset();
        panel.reset(hom::HOMMinigameUIFactory::Instance().Create("ui_ho", room.get(), panelWidget));
        auto made = std::make_unique<hom::HOMMinigameHO>(room.get());
        if (panel) {
            panel->game = made.get();
            made->panel = panel.get();
        }
        made->Load(MinigameData::Instance().Find("hall"));
        made->Start();
        ++games;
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
    int games = 0; // how many were started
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

// The flat hit test: from the front, the shown item boxes (the point turned about a turned item's centre,
// as the items turn it) and the mask bit.
struct FlatItem {
    math::Vec2 pos;
    math::Vec2 size;
    float rotation;
    const HitMask* mask;
    bool shown;
};

size_t FlatHit(const std::vector<FlatItem>& items, const math::Vec2& p) {
    const float w = screen::values.Width(), h = screen::values.Height();
    for (size_t i = items.size(); i-- > 0;) {
        const FlatItem& item = items[i];
        if (!item.mask || !item.shown)
            continue;
        float dx = (p.x - item.pos.x - item.size.x * 0.5f) * w;
        float dy = (p.y - item.pos.y - item.size.y * 0.5f) * h;
        if (item.rotation != 0.0f) {
            const float a = item.rotation * 0.0174533f;
            const float x = dx * std::cos(a) - dy * std::sin(a);
            dy = dx * std::sin(a) + dy * std::cos(a);
            dx = x;
        }
        const float mx = (dx / (item.size.x * w) + 0.5f) * float(item.mask->width);
        const float my = (dy / (item.size.y * h) + 0.5f) * float(item.mask->height);
        // The mask pixel two right of and below the point, as the items test it.
        const int x = int(mx) + 2, y = int(my) + 2;
        if (mx < 0.0f || my < 0.0f || x >= item.mask->width || y >= item.mask->height)
            continue;
        if (item.mask->Test(x, y))
            return i;
    }
    return SIZE_MAX;
}

// The click's visible job in a plain program: its own list of the wanted items, its own flights and its
// own rows of text.
class PlainClicks {
public:
    struct Entry {
        std::string name;
        size_t item;
        bool found;
    };
    struct Flight {
        size_t item;
        math::Vec2 from, to;
        double start;
    };
    struct Cell {
        std::wstring text;
        uint32_t colour;
        float left; // where the text starts in its cell
    };
    static constexpr int kColumns = 4;
    static constexpr float kCellWidth = 0.74f * 1024.0f / kColumns;

    explicit PlainClicks(const hom::HOMRoom& shownRoom) : room(shownRoom) {
        for (size_t c = 0; c < advances.size(); ++c)
            advances[c] = 5.0f + float(c % 7);
        for (hom::HOMItem* item : room.items) {
            auto* sprite = static_cast<hom::HOMSpriteItem*>(item);
            index.emplace(item, items.size());
            items.push_back({item->position, item->size, item->rotation, sprite->GetSprite().GetHitMask(),
                             item->IsVisible()});
        }
    }
    // A new game: the items the game shows, the list as the game lists it.
    void Reset(const hom::HOMMinigameHO& game) {
        for (size_t i = 0; i < items.size(); ++i)
            items[i].shown = room.items[int(i)]->IsVisible();
        entries.clear();
        for (const auto& entry : game.items)
            if (entry->item && entry->info)
                entries.push_back({entry->info->Name, index.at(entry->item), entry->found});
        flights.clear();
        WriteList();
    }
    bool Click(const math::Vec2& p) {
        const size_t hit = FlatHit(items, p);
        if (hit == SIZE_MAX)
            return false;
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& entry = entries[i];
            if (entry.found || entry.item != hit)
                continue;
            entry.found = true;
            items[hit].shown = false;
            const float row = float(shownBefore[i] / kColumns), column = float(shownBefore[i] % kColumns);
            flights.push_back({hit, items[hit].pos, {0.13f + 0.185f * column, 0.01f + 0.03f * row}, clock});
            clock += 1.0 / 60.0;
            const auto sound = sounds.find(entry.name);
            if (sound != sounds.end())
                ++sound->second;
            WriteList();
            return true;
        }
        return false;
    }
    // The rows again: each unfound name, wide, measured with the font's advances and centred in its cell.
    void WriteList() {
        cells.clear();
        shownBefore.assign(entries.size(), 0);
        for (size_t i = 0; i < entries.size(); ++i) {
            shownBefore[i] = int(cells.size());
            if (entries[i].found)
                continue;
            Cell cell{std::wstring(entries[i].name.begin(), entries[i].name.end()), 0xFFFFFFFFu, 0.0f};
            float width = 0.0f;
            for (wchar_t c : cell.text)
                width += advances[size_t(c) & 0x7F];
            cell.left = (kCellWidth - width) * 0.5f;
            cells.push_back(std::move(cell));
        }
    }

    const hom::HOMRoom& room;
    std::vector<FlatItem> items;
    std::unordered_map<const hom::HOMItem*, size_t> index;
    std::vector<Entry> entries;
    std::vector<int> shownBefore; // each entry's cell in the list
    std::vector<Flight> flights;
    std::vector<Cell> cells;                     // row by row, four to a row
    std::unordered_map<std::string, int> sounds; // the items' "correct" sounds: none in this room
    std::array<float, 128> advances{};           // the list font's glyph widths in pixels
    double clock = 0.0;
};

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
    hom::HOMItemTransitionManager& transitions = hom::HOMItemTransitionManager::Instance();
    PlainClicks plain(*scene.room);
    int current = -1;
    int used = 0, plainFound = 0;
    Spent clicks, plainSpent, list, plainList;
    for (auto _ : state) {
        state.PauseTiming();
        const math::Vec2 point = scene.NextTarget();
        if (scene.games != current) {
            current = scene.games;
            plain.Reset(*scene.game);
        }
        state.ResumeTiming();
        clicks += Measure([&] {
            hom::HOMGameItem handle(scene.room->items.FindAt(point, 0, -1));
            used += scene.game->ClickItem(handle) == 1;
        });
        plainSpent += Measure([&] { plainFound += plain.Click(point); });
        // The list's rows written again, measured apart (each side once more, changing nothing).
        list += Measure([&] { scene.game->RefreshUI(); });
        plainList += Measure([&] { plain.WriteList(); });
    }
    transitions.Clear();
    if (used != plainFound || used != int(state.iterations())) {
        state.SkipWithError("the two sides did not find the same items");
        return;
    }
    SetRatios(state, clicks, plainSpent);
    state.counters["click_us"] = clicks.wall * 1e6 / double(state.iterations());
    state.counters["plain_us"] = plainSpent.wall * 1e6 / double(state.iterations());
    state.counters["list_us"] = list.wall * 1e6 / double(state.iterations());
    state.counters["plain_list_us"] = plainList.wall * 1e6 / double(state.iterations());
    state.counters["cpu_ratio_without_list"] = (clicks.cpu - list.cpu) / (plainSpent.cpu - plainList.cpu);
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
