/*
 * Lets a test play a collection game with a predictable deal and read back what happened. Deal
 * gives the slots of one entry a common tag, and IsMatch looks at nothing but slots and tags, so
 * the two must keep to the same numbering. The answers to some of the base class's questions come
 * from public fields that a test can set. Apart from Deal, which does all its own work, the
 * logging overrides write their line first and then hand on to the base class, so its behaviour
 * stays in force.
 */
#pragma once
// A test-only collection kind, never registered in the game: it deals each listed entry as a pair
// (static entries once, matching on their own) and records what it is asked and the effects it plays.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/screen_values.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_collection.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"

namespace collection_test {

// Pairs are tagged from 0 and static entries from here, so the second static entry gets 1001. The
// ranges stay apart below 1000 pairs.
constexpr int32_t kSingleTag = 1000;

class TestCollection : public hom::HOMMinigameCollection {
public:
    using HOMMinigameCollection::HOMMinigameCollection;

    int GetSlotCount() override { return slotCount; }
    void Deal(bool redeal) override {
        calls.push_back(redeal ? "Deal redeal" : "Deal");
        // Placements are removed before the slots are cleared, since the waypoints are found
        // through the slots. Slots without an item are passed over.
        if (layout) {
            for (const auto& slot : slots) {
                if (slot->item != nullptr) {
                    layout->RemovePlacement(slot->waypoint, true);
                }
            }
        }
        // Slot pointers handed out earlier, as by Tagged, must not be used after this.
        slots.clear();
        // A new round counts its matches from nothing.
        if (!redeal) {
            matchedCount = 0;
        }
        std::vector<const ItemListRow*> regular;
        std::vector<const ItemListRow*> statics;
        GatherEntries(&regular, &statics);
        std::vector<hom::HOMLayoutWaypoint*> free;
        GetSlotWaypoints(free);
        neededCount = 0;
        // The shorter of list and ItemC decides: two entries with ItemC 5 give two pairs. Without
        // a record there are no pairs, but static entries are still dealt.
        const int pairs = record ? std::min(int(regular.size()), record->ItemC) : 0;
        for (int i = 0; i < pairs; ++i) {
            // Counts entries and not items: two pairs dealt need two matches for their four slots.
            // An entry that DealEntry refuses is not counted, so the round does not wait for it.
            neededCount += DealEntry(regular[size_t(i)]->Item, i, 2, free, -1) ? 1 : 0;
        }
        for (size_t i = 0; i < statics.size(); ++i) {
            neededCount += DealEntry(statics[i]->Item, kSingleTag + int32_t(i), 1, free, -1) ? 1 : 0;
        }
    }
    bool IsMatch(hom::HOMCollectionSlot* first, hom::HOMCollectionSlot* second) override {
        // A null second asks whether the first slot matches alone, which holds just for static
        // entries.
        if (second == nullptr) {
            return first->tag >= kSingleTag;
        }
        // The slot itself is ruled out, as its tag would always equal its own.
        return first != second && first->tag == second->tag;
    }
    // Items of a fixed size on their waypoints, so that the pointer can find them.
    void OnSlotDealt(hom::HOMCollectionSlot* slot) override {
        hom::HOMItem* item = slot->item;
        const float width = screen::values.Width();
        const float height = screen::values.Height();
        // GetTopLeft takes the size as a share of the screen, so 64 pixels are divided by width
        // and height, and the result is scaled back. Adding 0.5 rounds to the nearest pixel: 0.2
        // of a width of 1024 is 204.8 and becomes 205.
        const math::Vec2 topLeft = slot->waypoint->GetTopLeft(math::Vec2(64.0f / width, 64.0f / height));
        item->Init(item->name, item->image, int(topLeft.x * width + 0.5f), int(topLeft.y * height + 0.5f), 64,
                   64, slot->waypoint->Layer, item->GetExtra());
        item->persistent = false;
    }
    int PlayEffect(const std::string& suffix, hom::HOMItem* item, const math::Vec2& pos) override {
        char at[64];
        std::snprintf(at, sizeof(at), "%.3f,%.3f", pos.x, pos.y);
        effects.push_back(suffix + "@" + at);
        return HOMMinigameCollection::PlayEffect(suffix, item, pos);
    }
    void OnWrongItem(hom::HOMItem* item) override {
        // A null item is noted as "-" and still passed on.
        calls.push_back("Wrong " + (item ? item->name : std::string("-")));
        HOMMinigameCollection::OnWrongItem(item);
    }
    void OnCorrectItem(hom::HOMItem* item, bool playSound) override {
        calls.push_back("Correct " + (item ? item->name : std::string("-")));
        HOMMinigameCollection::OnCorrectItem(item, playSound);
    }
    void EndRound(bool skip, bool won) override {
        // The digits are skip, then won: "EndRound 01" is a round won without skipping.
        calls.push_back(std::string("EndRound ") + (skip ? "1" : "0") + (won ? "1" : "0"));
        HOMMinigameCollection::EndRound(skip, won);
    }
    bool HoldsCursorLock() override { return holdsLock; }
    bool EndsRoundOnMatch() override { return endsRound; }

    // The slots dealt with the tag, in slot order.
    std::vector<hom::HOMCollectionSlot*> Tagged(int32_t tag) const {
        std::vector<hom::HOMCollectionSlot*> found;
        for (const auto& slot : slots) {
            if (slot->tag == tag) {
                found.push_back(slot.get());
            }
        }
        return found;
    }

    int slotCount = 0;
    bool holdsLock = true;
    bool endsRound = false;
    // Deal does not clear the logs, so they run over all rounds of one game and a test can count
    // the deals.
    std::vector<std::string> calls;
    std::vector<std::string> effects;
};

} // namespace collection_test
