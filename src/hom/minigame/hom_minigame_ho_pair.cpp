/*
 * Runs a hidden-object round in which items are found two at a time. BuildItemSet groups room
 * items by their CustomData text, draws complete pairs at random and hands their items to the base
 * game; LoadState rebuilds the pairs from the items still unfound. ClickItem keeps the open
 * selection in currentPair, and CompletePair marks both halves found and drops the pair.
 * currentPair points into pairs, which owns the objects, so it must be reset whenever its pair
 * goes.
 */
#include "hom/minigame/hom_minigame_ho_pair.h"

#include <algorithm>
#include <cctype>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

// Sizes are compared first because std::equal would otherwise read past a shorter b. The casts
// matter too: tolower is undefined for a negative char.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

using PairSet = std::vector<std::unique_ptr<HOMHOPair>>;

// The result stays owned by the set and is valid until that pair is erased; growing the vector
// moves the unique_ptrs, not the pairs.
HOMHOPair* FindIn(const PairSet& set, const std::string& name) {
    for (const auto& pair : set) {
        if (SameName(pair->name, name)) {
            return pair.get();
        }
    }
    return nullptr;
}

} // namespace

HOMMinigameHOPair::HOMMinigameHOPair(HOMRoom* room) : HOMMinigameHO(room) {}

HOMMinigameHOPair::~HOMMinigameHOPair() = default;

void HOMMinigameHOPair::ReadParams() {
    HOMMinigameHO::ReadParams();
    // The fallback of -1 leaves both options off; a parameter has to be above 0 to switch one on.
    toggleSelection = GetParam("ToggleSelection", -1.0f) > 0.0f;
    resetOnWrong = GetParam("ResetOnWrong", -1.0f) > 0.0f;
}

HOMHOPair* HOMMinigameHOPair::FindPairByName(const std::string& name) const {
    return FindIn(pairs, name);
}

// Null is refused first, because a half-filled pair holds null in second and would otherwise match
// it.
HOMHOPair* HOMMinigameHOPair::FindPairOf(const HOMItem* item) const {
    if (!item) {
        return nullptr;
    }
    for (const auto& pair : pairs) {
        if (pair->first == item || pair->second == item) {
            return pair.get();
        }
    }
    return nullptr;
}

void HOMMinigameHOPair::BuildItemSet() {
    if (!record || !room || !itemList) {
        return;
    }
    groupCount = 0;
    listedGroupCount = 0;
    currentPair = nullptr;
    pairs.clear();

    PairSet statics;
    PairSet others;
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& entry = *owned;
        // The CustomData text is the only link between two partners, so an entry without it cannot
        // be paired.
        if (entry.CustomData.empty()) {
            ELOG(MSG_WARNING) << "Warning: Itemlist item " << entry.Item << " does not have any CustomData!!";
            continue;
        }
        if (entry.IsExternal || entry.IsGroup) {
            ELOG(MSG_WARNING) << "Warning: HO Pairs minigame does not support IsExternal or IsGroup for item "
                              << entry.Item << " !!";
            continue;
        }
        HOMItem* item = room->items.FindByName(entry.Item);
        if (!item) {
            ELOG(MSG_WARNING) << "Warning: Could not find item " << entry.Item << " in room!!";
            continue;
        }
        // Static and other entries are gathered apart, so two entries with the same text but
        // different IsStatic do not become partners.
        PairSet& set = entry.IsStatic ? statics : others;
        HOMHOPair* pair = FindIn(set, entry.CustomData);
        if (!pair) {
            // The first item with a text opens the pair and the second completes it; a third is
            // logged and left out.
            set.push_back(std::make_unique<HOMHOPair>(HOMHOPair{entry.CustomData, item, nullptr}));
        } else if (!pair->second) {
            pair->second = item;
        } else {
            ELOG(MSG_WARNING) << "Warning: Item pair " << entry.CustomData << " has more than 2 items!!";
        }
    }

    std::vector<HOMItem*> chosen;
    int remaining = record->ItemC;
    while (remaining > 0) {
        // Static pairs are used up before others are touched. With ItemC 3, two complete static
        // pairs and five others, both static pairs and one random other are chosen.
        PairSet& set = !statics.empty() ? statics : others;
        if (set.empty()) {
            break;
        }
        const size_t at = size_t(util::Rand()) % set.size();
        std::unique_ptr<HOMHOPair> pair = std::move(set[at]);
        // Taking the drawn pair out of the set stops it from being drawn again and guarantees that
        // the loop ends. An incomplete pair is dropped without lowering remaining, so another is
        // drawn in its place.
        set.erase(set.begin() + long(at));
        if (!pair->IsComplete()) {
            ELOG(MSG_WARNING) << "Warning!! Item pair " << pair->name << " is incomplete!!";
            continue;
        }
        chosen.push_back(pair->first);
        chosen.push_back(pair->second);
        pairs.push_back(std::move(pair));
        --remaining;
    }
    // Also reached when ItemC is 0 or less, since the loop then never runs.
    if (chosen.empty()) {
        ELOG(MSG_FATAL) << "No suitable items found for HO Pair game " << record->Name << " !!";
        locked = true;
        return;
    }
    AddItems(chosen);
}

// Clears the selection on the items only; currentPair is left to the caller.
void HOMMinigameHOPair::Deselect(HOMHOPair* pair) {
    if (!pair) {
        return;
    }
    for (HOMItem* item : {pair->first, pair->second}) {
        if (item) {
            item->SetSelected(false, true, false);
        }
    }
}

// Destroys the pair at the end, so the caller must not use the pointer afterwards.
void HOMMinigameHOPair::CompletePair(HOMHOPair* pair) {
    for (HOMItem* item : {pair->first, pair->second}) {
        auto it = std::find_if(items.begin(), items.end(),
                               [item](const auto& entry) { return item && entry->item == item; });
        if (it == items.end()) {
            ELOG(MSG_FATAL) << "--- PROGRAMMER ASSERT!!! ---";
            continue;
        }
        (*it)->found = true;
        CollectItem(item, nullptr);
        if (itemAnim) {
            itemAnim->HideItem(item, 0);
        }
    }
    // Has to come before the erase, which would leave currentPair dangling.
    if (currentPair == pair) {
        currentPair = nullptr;
    }
    std::erase_if(pairs, [pair](const auto& owned) { return owned.get() == pair; });
}

int HOMMinigameHOPair::ClickItem(HOMMinigameItem& gameItem) {
    HOMItem* item = gameItem.item;
    if (const int early = PrecheckClick(item); early >= 0) {
        return early;
    }
    const bool listed = std::any_of(items.begin(), items.end(), [item](const auto& entry) {
        return !entry->found && entry->item == item;
    });
    if (!listed) {
        return kNotUsed;
    }
    if (!CanFind(item)) {
        return kRetry;
    }
    // With no selection open, the clicked item becomes the first half, whichever of the two it is.
    if (!currentPair) {
        HOMHOPair* pair = FindPairOf(item);
        if (!pair) {
            RefreshUI();
            return kRetry;
        }
        currentPair = pair;
        item->SetSelected(true, true, false);
        RefreshUI();
        return kUsed;
    }
    // An unselected item is either the missing partner or a wrong choice; a selected one is the
    // first half clicked again.
    if (!item->IsSelected()) {
        if (item == currentPair->first || item == currentPair->second) {
            HOMHOPair* pair = currentPair;
            // Both items are reported and deselected while the pair still exists; CompletePair
            // comes last because it frees it.
            OnCorrectItem(pair->first, true);
            OnCorrectItem(pair->second, true);
            Deselect(pair);
            CompletePair(pair);
            currentPair = nullptr;
            RefreshUI();
            return kUsed;
        }
        OnWrongItem(item);
        // Without resetOnWrong the first half stays selected and the player may try another
        // partner.
        if (resetOnWrong) {
            Deselect(currentPair);
            currentPair = nullptr;
        }
        RefreshUI();
        return kRetry;
    }
    if (toggleSelection) {
        item->SetSelected(false, true, false);
        currentPair = nullptr;
        RefreshUI();
        return kUsed;
    }
    RefreshUI();
    return kRetry;
}

// A click on nothing counts like a wrong partner: it ends the selection only with resetOnWrong.
void HOMMinigameHOPair::OnClickEmpty() {
    if (currentPair && resetOnWrong) {
        Deselect(currentPair);
        currentPair = nullptr;
    }
}

// With a selection open the hint goes to the missing partner, otherwise to the base game's choice.
// A caller that passes target gets the item there and no hint is shown in the room.
int HOMMinigameHOPair::HintTarget(std::unique_ptr<HOMGameItem>* target) {
    if (!currentPair || !currentPair->IsComplete()) {
        return HOMMinigameHO::HintTarget(target);
    }
    HOMItem* partner = currentPair->first->IsSelected() ? currentPair->second : currentPair->first;
    if (target) {
        *target = std::make_unique<HOMGameItem>(partner);
    } else if (room) {
        room->HintItem(partner, 0);
    }
    return 2;
}

void HOMMinigameHOPair::Solve() {
    for (auto& entry : items) {
        entry->found = true;
    }
    for (auto& entry : groups) {
        entry->found = entry->count;
    }
    Deselect(currentPair);
}

bool HOMMinigameHOPair::LoadState(const MinigameInfo& data) {
    if (!HOMMinigameHO::LoadState(data)) {
        return false;
    }
    // Pairs are not read from the saved state but rebuilt from the items the base class restored.
    pairs.clear();
    currentPair = nullptr;
    for (const auto& entry : items) {
        // CompletePair marks both halves found together, so a found item needs no pair.
        if (entry->found || !entry->item || !entry->info) {
            continue;
        }
        const ItemListRow* listed = nullptr;
        if (!FindListEntry(entry->info->Name, &listed) || !listed || listed->CustomData.empty()) {
            ELOG(MSG_FATAL) << "Invalid item " << entry->info->Name << " loaded for minigame " << data.Name
                            << " !!";
            if (room) {
                room->ResetItems();
            }
            return false;
        }
        // The first unfound item with a text opens a pair and the next one with that text fills
        // second.
        if (HOMHOPair* pair = FindPairByName(listed->CustomData)) {
            pair->second = entry->item;
        } else {
            pairs.push_back(std::make_unique<HOMHOPair>(HOMHOPair{listed->CustomData, entry->item, nullptr}));
        }
    }
    return true;
}

} // namespace hom
