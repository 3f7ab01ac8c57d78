#pragma once
// Shared by the collection tests: a fixture for the test kind with a layout of slots (type 0), a found
// area (type 1) and two extra types (2, 3).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/screen_values.h"
#include "hom/minigame/hom_content_report.h"
#include "hom/minigame/hom_minigame_collection.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_layout.h"
#include "test_collection_kind.h"
#include "test_ho_fixture.h"
#include "ui/sprite_set.h"

namespace collection_test {

// Slots at y 0.3 (type 0), a found area at y 0.8 (type 1), two of type 2 and one of type 3.
constexpr const char* kLayout = R"(Waypoints = {
    { UID = 1, Pos = { 0.20, 0.30 }, Type = 0, Rot = 0, Layer = 10 },
    { UID = 2, Pos = { 0.40, 0.30 }, Type = 0, Rot = 10, Layer = 10 },
    { UID = 3, Pos = { 0.60, 0.30 }, Type = 0, Rot = 0, Layer = 10 },
    { UID = 4, Pos = { 0.80, 0.30 }, Type = 0, Rot = 0, Layer = 10 },
    { UID = 5, Pos = { 0.30, 0.80 }, Type = 1, Rot = 0, Layer = 20 },
    { UID = 6, Pos = { 0.70, 0.80 }, Type = 1, Rot = 0, Layer = 20 },
    { UID = 7, Pos = { 0.20, 0.55 }, Type = 2, Rot = 0, Layer = 10 },
    { UID = 8, Pos = { 0.40, 0.55 }, Type = 2, Rot = 0, Layer = 10 },
    { UID = 9, Pos = { 0.60, 0.55 }, Type = 3, Rot = 0, Layer = 10 },
}
)";

constexpr const char* kEntries[] = {"shell", "stamp", "coin", "button"};

class CollectionFixture : public ho_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Pictures as sprite entries without files: the items exist without a renderer.
        ui::SpriteSet& sprites = ui::SpriteSet::Instance();
        sprites.deferredLoading = true;
        for (const char* name : kEntries) {
            sprites.AddSprite(name, "none.png", 1, 1, false, false, 0, 0, false, 0, false);
        }
        sprites.deferredLoading = false;
        Write("layouts/board.lua", kLayout);
        Write("layouts/tiny.lua", "Waypoints = { { UID = 1, Pos = { 0.5, 0.3 }, Type = 0 },"
                                  " { UID = 2, Pos = { 0.5, 0.8 }, Type = 1 } }\n");
    }
    void TearDown() override {
        games.clear();
        ui::SpriteSet::ResetForTests();
        hom::HOMContentReport::CheckSwitch = false;
        hom::HOMContentReport::Instance().entries.clear();
        SceneFixture::TearDown();
    }
    // One game record "col" with these extra fields, over the list "col_list" of these rows.
    void WriteGame(const std::string& fields,
                   const std::string& listRows = "{ Name = 'col_list', Item = 'shell' },"
                                                 "{ Name = 'col_list', Item = 'stamp' },") {
        WriteTables("", listRows,
                    "{ Name = 'col', Type = 'test_collection', ItemList = 'col_list', " + fields + " },");
    }
    TestCollection* Make() {
        auto game = std::make_unique<TestCollection>(room.get());
        TestCollection* raw = game.get();
        raw->Load(MinigameData::Instance().Find("col"));
        games.push_back(std::move(game));
        return raw;
    }
    static int Click(hom::HOMMinigameBase& game, hom::HOMCollectionSlot* slot) {
        return SceneFixture::Click(game, slot->item);
    }
    static void Ticks(hom::HOMMinigameBase& game, float seconds, float step = 0.01f) {
        const int count = int(seconds / step + 0.5f);
        for (int i = 0; i < count; ++i) {
            game.Tick(step);
        }
    }
    static int Lock7() { return hom::HOMCursorManager::Instance().GetLock(7); }
};

} // namespace collection_test
