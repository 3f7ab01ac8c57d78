// A tripeaks frame with all 52 cards in flight (each flight stepped, its position and turn computed, the
// card drawn with its shadow, turned about its centre) beside 52 plain sprites of the same pictures drawn
// at the same places. "ratio" is table time / plain time in wall-clock time, "cpu_ratio" the same in the
// calling thread's CPU time; the target is within 1.3.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_tripeaks_data.h"
#include "hom/minigame/hom_minigame_tabletop.h"
#include "hom/minigame/hom_tripeaks.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/sprite_set.h"
#include "ui/ui_sprite.h"

namespace {

using bench::Measure;
using bench::SetRatios;
using bench::Spent;

// Weighs the card table's own frame against a bare sprite loop, on one shared scene built on first
// use. Setting up writes pictures, a layout and an animation script into a scratch folder, loads a
// game from them and ticks it once so that the flights are under way. Each turn then runs 20 table
// frames and 20 plain ones; the plain side reads the cards' places from the table, so it follows
// it. Without a device the table stays null, and the benchmark checks for that before it uses
// either.
constexpr int kCards = 52;

struct Table {
    Table() {
        graphics = bench::OpenDevice();
        if (!graphics) {
            return;
        }
        bench::WriteBytes("card.tga", bench::DiscTga(64, false, 0xF0, 0xF0, 0xF0));
        bench::WriteBytes("shadow.tga", bench::DiscTga(64, false, 0x20, 0x20, 0x20));
        ui::SpriteSet& sprites = ui::SpriteSet::Instance();
        sprites.AddSprite("back", "card.tga", 1, 10, false, false, 0, 0, false, -1, false);
        sprites.AddSprite("shadow", "shadow.tga", 1, 10, false, false, 0, 0, false, -1, false);
        for (int suit = 1; suit <= 4; ++suit) {
            for (int rank = 1; rank <= 13; ++rank) {
                char name[32];
                // Both numbers are padded to three digits: suit 1, rank 1 gives face001_001 and
                // suit 4, rank 13 gives face004_013. That makes 4 x 13 = 52 names, as many as
                // kCards, on one picture file.
                std::snprintf(name, sizeof name, "face%03d_%03d", suit, rank);
                sprites.AddSprite(name, "card.tga", 1, 10, false, false, 0, 0, false, -1, false);
            }
        }
        // 52 places on four layers, the deck far right; every card flies for a long time, turning.
        std::string tiles[4];
        for (int i = 0; i < kCards; ++i) {
            // Thirteen cards to a layer, two cells apart, with odd layers shifted one cell to the
            // right. Card 30 is number 4 of layer 2, so X = 8 and Y = 5. The largest values are X
            // = 25 and Y = 7, inside the 30 x 14 table.
            const int layer = i / 13;
            tiles[layer] += "{ X = " + std::to_string(2 * (i % 13) + layer % 2) +
                            ", Y = " + std::to_string(2 * layer + 1) + ", Name = 'card' },";
        }
        std::ofstream("levels/b.lua") << "TableTop = { Width = 30, Height = 14, Layers = { { Tiles = {"
                                      << tiles[0] << "} }, { Tiles = {" << tiles[1] << "} }, { Tiles = {"
                                      << tiles[2] << "} }, { Tiles = {" << tiles[3] << "} } } }";
        // The timed frames step the table by 0.0001 each, tiny beside these durations, so a long
        // run does not use the flights up.
        std::ofstream("tripeaks/anim.lua") << "Anim = { { Name = 'deal', Duration = 1000, RotateC = 100 }, { "
                                              "Name = 'deal_stack', Duration = 1000 } }";
        std::ofstream("infos/tripeaks.lua")
            << "Tripeaks = { { Name = 'b', File = 'levels/b.lua', CardBack = 'back', CardFace = 'face', "
               "CardShadow = 'shadow', PileC = 0, DeckOffsetX = 0, DeckOffsetY = 0 } }";
        std::ofstream("infos/minigames.lua") << "Minigames = {}";
        hooks = std::make_unique<hom::HOMSysOpt>();
        room = std::make_unique<hom::HOMRoom>();
        record.Name = "bench";
        record.CustomData = "b";
        game = std::make_unique<hom::HOMMinigameTripeaks>(room.get());
        game->Load(&record);
        table = game->GetTable();
        // Past the start of every flight.
        table->Tick(0.01f);
        for (int i = 0; i < kCards; ++i) {
            plain.push_back(std::make_unique<ui::UISprite>());
            plain.back()->Setup("face001_001", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        }
    }
    int Flying() const {
        int n = 0;
        table->ForEachObject(
            [&](table::CellSlot& slot, table::TableBoard*, void*) {
                // The cast gives null for an object that is not a card, and such an object adds
                // nothing to the count.
                auto* card = dynamic_cast<hom::HOMTripeaksCard*>(slot.get());
                n += card != nullptr && card->IsFlying();
            },
            nullptr, 0);
        return n;
    }

    // Members are destroyed from the last to the first: the game goes before the record and the
    // room it was given, and the scratch folder goes after everything that was loaded from it.
    bench::Workspace workspace{"bench_tripeaks", {"infos", "levels", "tripeaks"}};
    Dx8Graphics* graphics = nullptr;
    std::unique_ptr<hom::HOMSysOpt> hooks;
    std::unique_ptr<hom::HOMRoom> room;
    MinigameInfo record;
    std::unique_ptr<hom::HOMMinigameTripeaks> game;
    hom::HOMTripeaksTable* table = nullptr;
    std::vector<std::unique_ptr<ui::UISprite>> plain;
};

Table& TheTable() {
    static Table table;
    return table;
}

Spent TableFrames(Table& t, int64_t iterations) {
    return Measure([&] {
        for (int64_t n = 0; n < iterations; ++n) {
            t.graphics->BeginScene();
            t.graphics->SetDefaultRenderStates();
            t.table->Tick(0.0001f);
            t.table->Render(false);
            t.graphics->EndScene();
            t.graphics->Present();
        }
    });
}

// The same pictures at the cards' places: a shadow and a face per card, plain quads.
Spent PlainFrames(Table& t, int64_t iterations) {
    // The places are read once, before the clock starts, so the walk over the table is not charged
    // to the plain side. The cards do not move meanwhile, as only TableFrames ticks the table.
    std::vector<math::Vec2> places;
    t.table->ForEachObject(
        [&](table::CellSlot& slot, table::TableBoard*, void*) { places.push_back(slot->GetScreenPos()); },
        nullptr, 0);
    const math::Vec2 size = t.table->CellSize(1, 1);
    ui::UISprite shadow;
    shadow.Setup("shadow", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    return Measure([&] {
        for (int64_t n = 0; n < iterations; ++n) {
            t.graphics->BeginScene();
            t.graphics->SetDefaultRenderStates();
            for (size_t i = 0; i < t.plain.size() && i < places.size(); ++i) {
                shadow.SetRect(places[i] + math::Vec2(0.005f, 0.005f), size, 0.0f, 0.0f, 0xFFFFFFFFu);
                shadow.Render();
                t.plain[i]->SetRect(places[i], size, 0.0f, 0.0f, 0xFFFFFFFFu);
                t.plain[i]->Render();
            }
            t.graphics->EndScene();
            t.graphics->Present();
        }
    });
}

void BM_TripeaksFlightFrame(benchmark::State& state) {
    Table& t = TheTable();
    if (!t.graphics || !t.table) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    Spent table;
    Spent plain;
    for (auto _ : state) {
        // The table side runs first and moves the cards; the plain side then draws at the places
        // they have just reached. Both sides draw the same number of frames, so the ratio needs no
        // scaling.
        const Spent a = TableFrames(t, 20);
        const Spent b = PlainFrames(t, 20);
        table += a;
        plain += b;
    }
    // Counted after the last turn: 52 here shows that no card landed during the run and that the
    // ratio is for a full flight.
    state.counters["flying"] = double(t.Flying());
    SetRatios(state, table, plain);
}
BENCHMARK(BM_TripeaksFlightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
