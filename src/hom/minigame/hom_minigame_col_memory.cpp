/*
 * Plays a memory game in which the two slots of a pair share one card, found by the pair id in the
 * slot's tag. Deal fills the cards and shows their backs; clicks then reach IsMatch, which turns
 * cards as a side effect of comparing them. faceUp is the record of which unmatched cards are
 * turned up, and Flip both reads and changes it. Two cards that do not match wait there until Tick
 * or the next click turns them down, while a match empties the list and may queue the pair for
 * timed deletion. cards, faceUp and pendingDeletions refer to dealt slots, so Stop and Deal clear
 * them together.
 */
#include "hom/minigame/hom_minigame_col_memory.h"

#include <cmath>

#include "foundation/random.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_col_common.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"

namespace hom {

HOMMinigameColMemory::HOMMinigameColMemory(HOMRoom* room) : HOMMinigameCollection(room) {}

HOMMinigameColMemory::~HOMMinigameColMemory() = default;

void HOMMinigameColMemory::Load(const MinigameInfo* data) {
    HOMMinigameCollection::Load(data);
    nonMatchingPair = GetParam("NonMatchingPair", -1.0f) > 0.0f;
    matchingBacks = GetParam("MatchingBacks", -1.0f) > 0.0f;
    deletePairs = GetParam("DeletePairs", -1.0f) > 0.0f;
    deleteDelay = GetParam("DeleteDelay", 1.0f);
    // An infinite or NaN delay would give a deletion timer that cannot run out properly, so it
    // falls back to one second.
    if (!std::isfinite(deleteDelay)) {
        deleteDelay = 1.0f;
    }
    disableToggle = true;
    shuffleIncorrect = false;
    // With animation on, matched cards move to the found area and free their slots instead, so the
    // timed deletion must not take them as well.
    if (enableAnimation) {
        deletePairs = false;
    }
}

void HOMMinigameColMemory::Stop() {
    HOMMinigameCollection::Stop();
    cards.Clear();
    faceUp.clear();
    pendingDeletions.clear();
}

int HOMMinigameColMemory::GetSlotCount() {
    if (record == nullptr) {
        collection::LogNoRecord();
        return 0;
    }
    // A pair needs two slots, so 3 scaled pairs ask for 6.
    return 2 * collection::ScaledPairs(*this, collection::CurrentRound(*this));
}

HOMMemoryCard* HOMMinigameColMemory::FindCard(const HOMCollectionSlot* slot) const {
    return slot != nullptr ? cards.FindHashed(uint32_t(slot->tag)) : nullptr;
}

std::string HOMMinigameColMemory::BackImage(const HOMCollectionSlot* slot) const {
    const HOMMemoryCard* card = FindCard(slot);
    if (card == nullptr) {
        return std::string();
    }
    // The slot that is not firstSlot counts as the second card. For an entry "cup" with
    // nonMatchingPair set, the fronts are "cup" and "cup_pair" and the backs "cup_back" and
    // "cup_back_pair"; matchingBacks gives both cards "cup_back".
    const bool second = card->firstSlot != slot;
    return nonMatchingPair && !matchingBacks && second ? card->back + "_pair" : card->back;
}

std::string HOMMinigameColMemory::FrontImage(const HOMCollectionSlot* slot) const {
    const HOMMemoryCard* card = FindCard(slot);
    if (card == nullptr) {
        return std::string();
    }
    return nonMatchingPair && card->firstSlot != slot ? card->front + "_pair" : card->front;
}

void HOMMinigameColMemory::ShowImage(HOMCollectionSlot* slot, const std::string& image) {
    if (slot == nullptr || slot->item == nullptr || image.empty()) {
        return;
    }
    // The image is set directly when there is no animation object or when it does not take the
    // change.
    if (!itemAnim || !itemAnim->ChangeImage(slot->item, image, 0, 0)) {
        slot->item->SetImage(image);
    }
}

bool HOMMinigameColMemory::DealEntryAs(const std::string& name, const std::string& text, int32_t tag,
                                       int count, std::vector<HOMLayoutWaypoint*>& waypoints, int type) {
    // AddPair reaches this override once for each half with the same tag, so the first call
    // creates the card and the second finds it. The set takes over the card through release().
    if (cards.FindHashed(uint32_t(tag)) == nullptr) {
        auto card = std::make_unique<HOMMemoryCard>();
        card->pairId = tag;
        card->front = name;
        card->back = name + "_back";
        cards.AddHashed(uint32_t(tag), card.release());
    }
    return HOMMinigameCollection::DealEntryAs(name, text, tag, count, waypoints, type);
}

void HOMMinigameColMemory::Deal(bool /*redeal*/) {
    int count = GetSlotCount();
    std::vector<HOMLayoutWaypoint*> waypoints;
    GetSlotWaypoints(waypoints);
    matchedCount = 0;
    neededCount = 0;
    ResetItems();
    // The face-up list holds raw pointers to cards and slots, and the pending deletions hold
    // slots, so none of them may outlive the round they came from.
    cards.Clear();
    faceUp.clear();
    pendingDeletions.clear();
    std::vector<const ItemListRow*> plain;
    std::vector<const ItemListRow*> statics;
    GatherEntries(&plain, &statics);

    int32_t pairId = 1;
    for (const ItemListRow* entry : statics) {
        // The tests run in order, so AddPair is tried only while slots are still wanted and two
        // waypoints are left.
        if (count <= 0 || waypoints.size() < 2 ||
            !collection::AddPair(*this, entry->Item, pairId, waypoints)) {
            break;
        }
        ++pairId;
        ++neededCount;
        count -= 2;
    }
    while (!plain.empty() && count > 0 && waypoints.size() >= 2) {
        const size_t index = size_t(util::Rand()) % plain.size();
        if (!collection::AddPair(*this, plain[index]->Item, pairId, waypoints)) {
            break;
        }
        // Erasing the entry once its pair is dealt keeps it from being drawn for a second pair.
        plain.erase(plain.begin() + long(index));
        ++pairId;
        ++neededCount;
        count -= 2;
    }
    if (layout) {
        layout->PlaceItems();
    }
    // Every card starts face down.
    for (const auto& slot : slots) {
        HOMMemoryCard* card = FindCard(slot.get());
        if (slot->item == nullptr || card == nullptr) {
            continue;
        }
        // firstSlot has to be set before BackImage is asked, because that comparison decides which
        // half gets the "_pair" picture. Slots without an item are passed over and cannot become
        // the first slot.
        if (card->firstSlot == nullptr) {
            card->firstSlot = slot.get();
        }
        ShowImage(slot.get(), BackImage(slot.get()));
    }
}

bool HOMMinigameColMemory::FindFaceUp(HOMCollectionSlot* slot, size_t* outIndex) const {
    for (size_t i = 0; i < faceUp.size(); ++i) {
        if (faceUp[i].slot == slot) {
            if (outIndex != nullptr) {
                *outIndex = i;
            }
            return true;
        }
    }
    return false;
}

// Membership in faceUp decides the direction: a listed card is removed and shows its back, an
// unlisted one is appended and shows its front. The front of the list is therefore the card that
// was turned up earliest.
void HOMMinigameColMemory::Flip(HOMCollectionSlot* slot) {
    HOMMemoryCard* card = FindCard(slot);
    if (card == nullptr || slot->item == nullptr) {
        return;
    }
    size_t index = 0;
    if (FindFaceUp(slot, &index)) {
        faceUp.erase(faceUp.begin() + long(index));
        ShowImage(slot, BackImage(slot));
        if (itemAnim) {
            itemAnim->HideItem(slot->item, 0);
        }
    } else {
        faceUp.push_back(HOMFaceUpCard{slot, card});
        ShowImage(slot, FrontImage(slot));
        if (itemAnim) {
            itemAnim->ShowItem(slot->item, 0);
        }
    }
    // The countdown is refilled while fewer than two cards are up, so it starts in full when the
    // second one is turned.
    if (faceUp.size() < 2) {
        turnBack.remaining = turnBack.duration;
    }
}

void HOMMinigameColMemory::TurnAllDown() {
    while (!faceUp.empty()) {
        HOMCollectionSlot* slot = faceUp.front().slot;
        // The item's selection mark is removed here because the selected and hovered pointers are
        // dropped after the loop.
        if ((slot == selected || slot == hovered) && slot->item != nullptr) {
            slot->item->SetSelected(false, false, false);
        }
        Flip(slot);
        // A card that cannot be turned (no item left) must not hold the loop.
        if (!faceUp.empty() && faceUp.front().slot == slot) {
            faceUp.erase(faceUp.begin());
        }
    }
    selected = nullptr;
    hovered = nullptr;
}

// Comparing also turns cards, and Flip is a toggle, so a repeated call for the same cards would
// turn them back down. Passing the same slot twice changes nothing.
bool HOMMinigameColMemory::IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) {
    if (first == nullptr) {
        return false;
    }
    if (second == nullptr) {
        // The selecting click turns the first card up.
        Flip(first);
        return false;
    }
    if (first == second) {
        return false;
    }
    // The second card is turned up before the tags are compared, so the player sees it even when
    // it does not match.
    Flip(second);
    return first->tag == second->tag;
}

bool HOMMinigameColMemory::IsDeletingItem(const HOMItem* item) const {
    if (item == nullptr) {
        return false;
    }
    for (const auto& pending : pendingDeletions) {
        if ((pending->first != nullptr && pending->first->item == item) ||
            (pending->second != nullptr && pending->second->item == item)) {
            return true;
        }
    }
    return false;
}

int HOMMinigameColMemory::ClickItem(HOMMinigameItem& gameItem) {
    // Cards waiting for deletion are still on the board, but a click on them must not start a new
    // pair with a slot that is about to lose its item.
    if (IsDeletingItem(gameItem.item)) {
        return kSwallowed;
    }
    // Turning the old pair down also clears the selection, so the base handles this click as the
    // first card of a new pair.
    if (faceUp.size() >= 2) {
        TurnAllDown();
    }
    return HOMMinigameCollection::ClickItem(gameItem);
}

void HOMMinigameColMemory::CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second) {
    if (deletePairs && first != nullptr && second != nullptr) {
        auto pending = std::make_unique<TimedPair>();
        pending->first = first;
        pending->second = second;
        // Each pair gets its own counter, so several matches made in quick succession run out
        // independently.
        pending->counter = math::Counter(deleteDelay);
        pendingDeletions.push_back(std::move(pending));
    }
    // Matched cards stay up and are no longer turned back.
    faceUp.clear();
    turnBack.remaining = turnBack.duration;
    HOMMinigameCollection::CollectItems(first, second);
}

void HOMMinigameColMemory::Tick(float dt) {
    HOMMinigameCollection::Tick(dt);
    if (faceUp.size() >= 2) {
        turnBack.Tick(dt);
        if (turnBack.IsDone()) {
            // The counter is refilled before the cards are turned, ready for the next two.
            turnBack.remaining = turnBack.duration;
            TurnAllDown();
        }
    }
    // Running backwards lets a finished pair be erased without shifting the entries still to be
    // visited.
    for (size_t i = pendingDeletions.size(); i-- > 0;) {
        TimedPair& pending = *pendingDeletions[i];
        pending.counter.Tick(dt);
        if (!pending.counter.IsDone()) {
            continue;
        }
        for (HOMCollectionSlot* slot : {pending.first, pending.second}) {
            size_t index = 0;
            if (FindFaceUp(slot, &index)) {
                faceUp.erase(faceUp.begin() + long(index));
            }
            if (slot->item == nullptr) {
                continue;
            }
            if (itemAnim) {
                itemAnim->ResetItem(slot->item, 0);
            }
            // The slot itself stays in the list but loses its item, which is how FreeSlots and the
            // other scans know to pass over it. The animation is reset first, while the item
            // pointer is still available.
            slot->item = nullptr;
            if (layout) {
                layout->RemovePlacement(slot->waypoint, true);
            }
        }
        pendingDeletions.erase(pendingDeletions.begin() + long(i));
    }
}

bool HOMMinigameColMemory::WinsWhenDone() {
    if (!enableAnimation) {
        // The cards stay on the board: the end delay is the only sign of the win.
        Win(false);
    }
    return true;
}

int HOMMinigameColMemory::Hint(int /*mode*/) {
    if (IsEnding() || room == nullptr) {
        return 0;
    }
    // With two cards up there is no single card to find a partner for, so nothing is hinted until
    // they have turned back.
    if (faceUp.size() >= 2) {
        return 3;
    }
    std::vector<HOMCollectionSlot*> candidates;
    for (HOMCollectionSlot* slot : collection::FreeSlots(*this)) {
        // FreeSlots returns only slots that have an item, so the item can be used without a test.
        if (slot->item->IsVisible()) {
            candidates.push_back(slot);
        }
    }
    if (candidates.size() < 2) {
        return 0;
    }
    // A card already turned up is taken as the first half, so the hint shows where its partner
    // lies. Otherwise a random free card is chosen and its pair is hinted.
    HOMCollectionSlot* first = !faceUp.empty() ? faceUp.front().slot : nullptr;
    if (first == nullptr) {
        first = candidates[size_t(util::Rand()) % candidates.size()];
    }
    HOMCollectionSlot* partner = nullptr;
    for (HOMCollectionSlot* slot : candidates) {
        if (slot != first && slot->tag == first->tag) {
            partner = slot;
            break;
        }
    }
    std::vector<HOMItem*> hinted{first->item};
    if (partner != nullptr) {
        hinted.push_back(partner->item);
    }
    room->HintItems(hinted);
    return 2;
}

} // namespace hom
