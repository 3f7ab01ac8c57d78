#pragma once
// Test-only slider and layer kinds, never registered in the game. The slider's tiles are the listed room
// items, tile n correct in cell (n % columns, n / columns); parameter "Push" makes tiles push the others,
// "NoGrid" drags without a grid. The layer kind's entry n is correct on layer lowest + n.
#include <string>

#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_layer.h"
#include "hom/minigame/hom_minigame_slider.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace slider_test {

class TestSlider : public hom::HOMMinigameSliderBase {
public:
    using HOMMinigameSliderBase::HOMMinigameSliderBase;

    void ReadParams() override {
        pushes = GetParam("Push", -1.0f) > 0.0f;
        grid = GetParam("NoGrid", -1.0f) <= 0.0f;
    }
    void BuildTiles() override {
        if (itemList == nullptr || room == nullptr) {
            return;
        }
        int value = 0;
        for (const auto& row : itemList->Entries) {
            if (hom::HOMItem* item = room->items.FindByName(row->Item)) {
                AddTile(item, value);
            }
            ++value;
        }
    }
    void Shuffle() override { ++shuffles; }
    bool IsTileCorrect(hom::HOMSliderTile* tile) override {
        return columns > 0 && tile->column == tile->value % columns && tile->row == tile->value / columns;
    }
    bool AllCorrect() override {
        for (const auto& tile : tiles) {
            if (tile->item != nullptr && !IsTileCorrect(tile.get())) {
                return false;
            }
        }
        return !tiles.empty();
    }
    bool UsesGrid() override { return grid; }
    bool PushesOthers(hom::HOMSliderTile* /*tile*/) override { return pushes; }

    hom::HOMSliderTile* Tile(const std::string& name) const {
        for (const auto& tile : tiles) {
            if (tile->item != nullptr && tile->item->name == name) {
                return tile.get();
            }
        }
        return nullptr;
    }

    bool pushes = false;
    bool grid = true;
    int shuffles = 0;
};

class TestLayer : public hom::HOMMinigameLayerBase {
public:
    using HOMMinigameLayerBase::HOMMinigameLayerBase;

    void BuildEntries() override {
        if (itemList == nullptr) {
            return;
        }
        int value = 0;
        for (const auto& row : itemList->Entries) {
            AddLayerItem(row->Item, value++);
        }
        ComputeLayerRange();
    }
    void Shuffle() override { ++shuffles; }
    bool CanSelect(hom::HOMLayerEntry* /*entry*/) override { return true; }
    bool IsEntryCorrect(hom::HOMLayerEntry* entry) override {
        return entry->item != nullptr && entry->item->depth == lowestLayer + entry->value;
    }
    bool AllCorrect() override {
        for (const auto& entry : entries) {
            if (!IsEntryCorrect(entry.get())) {
                return false;
            }
        }
        return !entries.empty();
    }

    int shuffles = 0;
};

} // namespace slider_test
