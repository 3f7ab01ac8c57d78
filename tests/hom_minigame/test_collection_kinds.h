#pragma once
// Shared by the collection kinds' tests: a board with eight slots (type 0), four found places (type 1)
// and three places of each pair type (2 and 3), entries with pictures, and a room that notes the items
// it is asked to hint.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "test_collection_fixture.h"

namespace collection_test {

constexpr const char* kKindsLayout = R"(Waypoints = {
    { UID = 1, Pos = { 0.10, 0.20 }, Type = 0, Layer = 10 },
    { UID = 2, Pos = { 0.25, 0.20 }, Type = 0, Layer = 10 },
    { UID = 3, Pos = { 0.40, 0.20 }, Type = 0, Layer = 10 },
    { UID = 4, Pos = { 0.55, 0.20 }, Type = 0, Layer = 10 },
    { UID = 5, Pos = { 0.70, 0.20 }, Type = 0, Layer = 10 },
    { UID = 6, Pos = { 0.85, 0.20 }, Type = 0, Layer = 10 },
    { UID = 7, Pos = { 0.10, 0.35 }, Type = 0, Layer = 10 },
    { UID = 8, Pos = { 0.25, 0.35 }, Type = 0, Layer = 10 },
    { UID = 9, Pos = { 0.20, 0.85 }, Type = 1, Layer = 20 },
    { UID = 10, Pos = { 0.40, 0.85 }, Type = 1, Layer = 20 },
    { UID = 11, Pos = { 0.60, 0.85 }, Type = 1, Layer = 20 },
    { UID = 12, Pos = { 0.80, 0.85 }, Type = 1, Layer = 20 },
    { UID = 13, Pos = { 0.20, 0.50 }, Type = 2, Layer = 10 },
    { UID = 14, Pos = { 0.40, 0.50 }, Type = 2, Layer = 10 },
    { UID = 15, Pos = { 0.60, 0.50 }, Type = 2, Layer = 10 },
    { UID = 16, Pos = { 0.20, 0.65 }, Type = 3, Layer = 10 },
    { UID = 17, Pos = { 0.40, 0.65 }, Type = 3, Layer = 10 },
    { UID = 18, Pos = { 0.60, 0.65 }, Type = 3, Layer = 10 },
}
)";

// The list's entries beyond the base fixture's four, and the reward.
constexpr const char* kMoreEntries[] = {"key", "ring", "pin", "bead", "medal"};

class HintRoom : public hom::HOMRoom {
public:
    void HintItem(hom::HOMItem* item, int mode) override {
        hinted.push_back(item != nullptr ? item->name : std::string("-"));
        HOMRoom::HintItem(item, mode);
    }
    std::vector<std::string> hinted;
};

class KindsFixture : public CollectionFixture {
protected:
    void SetUp() override {
        CollectionFixture::SetUp();
        ui::SpriteSet& sprites = ui::SpriteSet::Instance();
        sprites.deferredLoading = true;
        for (const char* name : kMoreEntries) {
            sprites.AddSprite(name, "none.png", 1, 1, false, false, 0, 0, false, 0, false);
        }
        sprites.deferredLoading = false;
        Write("layouts/pairs.lua", kKindsLayout);
        auto hints = std::make_unique<HintRoom>();
        hints->name = "scene";
        hintRoom = hints.get();
        room = std::move(hints);
    }
    void TearDown() override {
        games.clear();
        CollectionFixture::TearDown();
    }
    // One record "col" of the kind over the rows (default: the eight entries, plain) with these fields;
    // the items table knows the reward "medal".
    void WriteKind(const std::string& kind, const std::string& fields, const std::string& rows = "") {
        std::string list = rows;
        if (list.empty()) {
            for (const char* name : {"shell", "stamp", "coin", "button", "key", "ring", "pin", "bead"}) {
                list += std::string("{ Name = 'col_list', Item = '") + name + "' },";
            }
        }
        WriteTables("{ Name = 'medal' },", list,
                    "{ Name = 'col', Type = '" + kind + "', ItemList = 'col_list', Layout = 'pairs', " +
                        fields + " },");
    }
    template <typename T> T* MakeKind() {
        auto game = std::make_unique<T>(room.get());
        T* raw = game.get();
        raw->Load(MinigameData::Instance().Find("col"));
        games.push_back(std::move(game));
        return raw;
    }
    using CollectionFixture::Click;
    static int Click(hom::HOMMinigameBase& game, hom::HOMItem* item) {
        return SceneFixture::Click(game, item);
    }
    // Through the factory, as the holder makes it.
    hom::HOMMinigameCollection* MakeByName(const std::string& kind) {
        hom::HOMMinigameBase* made = hom::HOMMinigameFactory::Instance().Create(
            kind, MinigameData::Instance().Find("col"), room.get(), nullptr);
        games.emplace_back(made);
        return dynamic_cast<hom::HOMMinigameCollection*>(made);
    }
    static std::vector<hom::HOMCollectionSlot*> WithTag(hom::HOMMinigameCollection& game, int32_t tag) {
        std::vector<hom::HOMCollectionSlot*> found;
        for (const auto& slot : game.slots) {
            if (slot->tag == tag) {
                found.push_back(slot.get());
            }
        }
        return found;
    }
    static hom::HOMCollectionSlot* Named(hom::HOMMinigameCollection& game, const std::string& name) {
        for (const auto& slot : game.slots) {
            if (slot->item != nullptr && slot->item->name == name) {
                return slot.get();
            }
        }
        return nullptr;
    }
    static std::vector<int32_t> Tags(hom::HOMMinigameCollection& game) {
        std::vector<int32_t> tags;
        for (const auto& slot : game.slots) {
            tags.push_back(slot->tag);
        }
        std::sort(tags.begin(), tags.end());
        return tags;
    }
    // Slots still on the board (item present and not collected).
    static int OnBoard(hom::HOMMinigameCollection& game) {
        int count = 0;
        for (const auto& slot : game.slots) {
            count += slot->item != nullptr && !slot->collected ? 1 : 0;
        }
        return count;
    }
    // Items of pair id 0 and up that the player can still see.
    static int VisibleCopies(hom::HOMMinigameCollection& game) {
        int count = 0;
        for (const auto& slot : game.slots) {
            count += slot->item != nullptr && !slot->collected && slot->tag >= 0 && slot->item->IsVisible()
                         ? 1
                         : 0;
        }
        return count;
    }
    // Ticks until the pending new set is laid out.
    static void Settle(hom::HOMMinigameBase& game) {
        for (int i = 0; i < 200; ++i) {
            game.Tick(0.02f);
        }
    }

    HintRoom* hintRoom = nullptr;
};

} // namespace collection_test
