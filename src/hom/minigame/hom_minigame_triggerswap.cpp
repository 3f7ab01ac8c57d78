/*
 * Exchanges pieces through clickable trigger pieces. BuildPieces first fills the piece list and
 * then reads triggers from the pieces' CustomData; Shuffle plays random triggers, and ClickItem
 * plays the one that was clicked. A trigger stores two slot numbers, not the pieces on them,
 * because the occupants change with every exchange. It also points at its own piece, so triggers
 * must be cleared whenever the pieces are rebuilt or dropped.
 */
#include "hom/minigame/hom_minigame_triggerswap.h"

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"

namespace hom {

namespace {

// The cast holds because BuildPieces hands AddSwapItem the address of an ItemListRow as the slot
// data.
const ItemListRow* EntryOf(const HOMSwapPiece* piece) {
    return piece != nullptr ? static_cast<const ItemListRow*>(piece->slotData) : nullptr;
}

} // namespace

void HOMMinigameTriggerSwap::Load(const MinigameInfo* data) {
    HOMMinigameSwapBase::Load(data);
    // Set after the base has loaded, so these values stand whatever the base chose.
    lockCorrect = false;
    dragItems = false;
}

void HOMMinigameTriggerSwap::Stop() {
    // The triggers point into the pieces the base drops.
    triggers.clear();
    HOMMinigameSwapBase::Stop();
}

// Null marks a piece that is no trigger; ClickItem and IsSelectable both rely on that.
const HOMMinigameTriggerSwap::Trigger* HOMMinigameTriggerSwap::FindTrigger(const HOMSwapPiece* piece) const {
    if (piece == nullptr) {
        return nullptr;
    }
    for (const Trigger& trigger : triggers) {
        if (trigger.piece == piece) {
            return &trigger;
        }
    }
    return nullptr;
}

// Searches by current slot, since the index in pieces gives the home place and stays the same when
// a piece moves.
HOMSwapPiece* HOMMinigameTriggerSwap::PieceAt(int slot) const {
    for (const auto& piece : pieces) {
        if (piece->slot == slot) {
            return piece.get();
        }
    }
    return nullptr;
}

void HOMMinigameTriggerSwap::BuildPieces() {
    triggers.clear();
    // All pieces must exist before any trigger is read, because a trigger may name a piece that
    // comes later in the list.
    ForEachListItem(
        this, itemList,
        [this](const std::string& name, const ItemListRow& entry) { AddSwapItem(name, &entry); },
        kListRoundFilter);
    // The place whose home piece's CustomData is the name, -1 for none.
    auto slotNamed = [this](const std::string& name) {
        const std::string wanted = util::ToLower(name);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const ItemListRow* entry = EntryOf(pieces[i].get());
            if (entry != nullptr && util::ToLower(entry->CustomData) == wanted) {
                return int(i);
            }
        }
        return -1;
    };
    for (const auto& owned : pieces) {
        HOMSwapPiece* piece = owned.get();
        const ItemListRow* entry = EntryOf(piece);
        if (piece->item == nullptr || entry == nullptr) {
            continue;
        }
        if (entry->CustomData.empty()) {
            ELOG(MSG_WARNING) << "Warning! ItemList entry " << entry->Item
                              << "does not have any CustomData assigned!!!";
            continue;
        }
        std::string head;
        std::string inner;
        // For example, "trig[red,blue]" names the pieces whose CustomData is "red" and "blue"; if
        // these are pieces 0 and 3, the trigger exchanges slots 0 and 3.
        util::SplitEnclosed(entry->CustomData, head, inner, '[', ']');
        head = util::ToLower(head);
        // Other CustomData is no error: it is the name by which triggers refer to an ordinary
        // piece.
        if (head != "trigger" && head != "trig") {
            continue;
        }
        const std::vector<std::string> names = util::Split(inner, ",", true);
        // Two names are needed; further ones are ignored.
        if (names.size() < 2) {
            ELOG(MSG_WARNING) << "Warning! Trigger item " << entry->Item << " contains invalid CustomData!!!";
            continue;
        }
        const int a = slotNamed(names[0]);
        const int b = slotNamed(names[1]);
        // An unknown name gives -1, and two equal places would leave nothing to exchange.
        if (a < 0 || b < 0 || a == b) {
            ELOG(MSG_WARNING) << "Warning! Trigger item " << entry->Item
                              << " contains incorrect CustomData!!!";
            continue;
        }
        triggers.push_back(Trigger{piece, a, b});
    }
    if (triggers.empty()) {
        ELOG(MSG_WARNING) << "Warning! No triggers found in minigame "
                          << (record ? record->Name : std::string()) << " !!!";
    }
}

void HOMMinigameTriggerSwap::Shuffle() {
    if (triggers.empty()) {
        return;
    }
    shuffling = true;
    // An exchange undoes itself when repeated, so playing the same triggers in reverse order leads
    // back to the start.
    for (int move = 0; move < kScrambleMoves; ++move) {
        const Trigger& trigger = triggers[size_t(util::Rand()) % triggers.size()];
        HOMSwapPiece* a = PieceAt(trigger.slotA);
        HOMSwapPiece* b = PieceAt(trigger.slotB);
        if (a != nullptr && b != nullptr && a != b) {
            SwapEntries(a, b);
        }
    }
    shuffling = false;
    // Rotation and placement are applied once per piece after the scramble, not after each of its
    // moves.
    for (size_t i = 0; i < pieces.size(); ++i) {
        HOMSwapPiece* piece = pieces[i].get();
        if (piece->item == nullptr) {
            continue;
        }
        ApplyRotation(piece);
        if (itemAnim) {
            itemAnim->OnItemPlaced(piece->item, IsCorrect(piece, int(i)) ? 1 : 0, 0);
        }
    }
}

// The order of the checks decides the answer: a finished or locked game leaves the click unused, a
// click during the end delay skips that delay, and an animating item asks for a retry. Only then
// is the trigger looked up.
int HOMMinigameTriggerSwap::ClickItem(HOMMinigameItem& handle) {
    HOMItem* item = handle.item;
    if (done || exitRequested || locked ||
        HOMCursorManager::Instance().IsLocked(HOMCursorManager::kLockSceneClick)) {
        return kNotUsed;
    }
    if (IsEnding()) {
        SkipEndDelay(false);
        return kRetry;
    }
    if (IsItemAnimating(item, 0)) {
        return kRetry;
    }
    const Trigger* trigger = FindTrigger(FindPiece(item));
    if (trigger == nullptr) {
        return kNotUsed;
    }
    HOMSwapPiece* a = PieceAt(trigger->slotA);
    HOMSwapPiece* b = PieceAt(trigger->slotB);
    // Both places must be occupied by pieces at rest, or the click changes nothing.
    if (a == nullptr || b == nullptr || IsItemAnimating(a->item, 0) || IsItemAnimating(b->item, 0)) {
        return kNotUsed;
    }
    if (a == b) {
        return kUsed;
    }
    ExchangeNow(a, b, false);
    RefreshUI();
    return kUsed;
}

} // namespace hom
