/*
 * Builds swap pieces from an item list and decides which exchanges and places count, going by the
 * CustomData text of the list entries. Both games fill their pieces through BuildFamilyPieces and
 * read the family back with PlaceCustomData, so a piece's slotData must point to an ItemListRow
 * that is still alive. The group game also indexes places by family once the pieces exist, and its
 * correctness test relies on that index.
 */
#include "hom/minigame/hom_minigame_partswap.h"

#include <algorithm>
#include <memory>

#include "foundation/log.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

bool SameText(const std::string& a, const std::string& b) {
    return util::ToLower(a) == util::ToLower(b);
}

} // namespace

void BuildFamilyPieces(HOMMinigameSwapBase& game, const char* kindName) {
    if (game.itemList == nullptr) {
        return;
    }
    for (const auto& owned : game.itemList->Entries) {
        if (!owned) {
            continue;
        }
        const ItemListRow& entry = *owned;
        if (entry.CustomData.empty()) {
            ELOG(MSG_WARNING) << "Warning: List item " << entry.Item
                              << " does not contain CustomData; excluding from " << kindName << " game!";
            continue;
        }
        if (entry.VariationC < 2) {
            game.AddSwapItem(entry.Item, &entry);
            continue;
        }
        // Numbers run from 1 up to and including VariationC: with 3, indices 1, 2 and 3 give three
        // pieces sharing one entry, and so one family.
        for (int k = 1; k <= entry.VariationC; ++k) {
            game.AddSwapItem(FormatIndexedName(entry.Item, -1, k), &entry);
        }
    }
}

const std::string& PlaceCustomData(const HOMSwapPiece* piece) {
    static const std::string none;
    const auto* entry = piece != nullptr ? static_cast<const ItemListRow*>(piece->slotData) : nullptr;
    return entry != nullptr ? entry->CustomData : none;
}

// --- partswap ---

void HOMMinigamePartSwap::BuildPieces() {
    BuildFamilyPieces(*this, "partswap");
}

bool HOMMinigamePartSwap::CanSwap(HOMSwapPiece* a, HOMSwapPiece* b) {
    // Without this test two pieces lacking an entry would both yield the empty name and pass as
    // one family.
    if (a == nullptr || b == nullptr || a->slotData == nullptr || b->slotData == nullptr) {
        return false;
    }
    return SameText(PlaceCustomData(a), PlaceCustomData(b));
}

// --- groupswap ---

void HOMMinigameGroupSwap::BuildPieces() {
    // The slots are indices into pieces, so groups from an earlier build must go before places are
    // recorded again.
    groups.Clear();
    BuildFamilyPieces(*this, "groupswap");
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& name = PlaceCustomData(pieces[i].get());
        Group* group = groups.Find(name);
        if (group == nullptr) {
            auto created = std::make_unique<Group>();
            created->name = name;
            group = created.get();
            // After a failed Add the raw group pointer must not be used, so the place stays
            // ungrouped.
            if (!groups.Add(name, created)) {
                continue;
            }
        }
        group->slots.push_back(int(i));
    }
}

bool HOMMinigameGroupSwap::CanSwap(HOMSwapPiece* a, HOMSwapPiece* b) {
    if (sameGroupSwap) {
        return true;
    }
    if (a == nullptr || b == nullptr) {
        return false;
    }
    return !SameText(PlaceCustomData(a), PlaceCustomData(b));
}

bool HOMMinigameGroupSwap::IsCorrect(HOMSwapPiece* piece, int index) {
    if (index < 0) {
        index = IndexOfItem(piece);
    }
    if (piece == nullptr || index < 0) {
        return false;
    }
    if (piece->slot == index) {
        return true;
    }
    // With slots 0, 3 and 5 in the group, a piece whose slot is 0 is also right at index 3 or 5,
    // but not at 4.
    const Group* group = groups.Find(PlaceCustomData(piece));
    return group != nullptr &&
           std::find(group->slots.begin(), group->slots.end(), index) != group->slots.end();
}

bool HOMMinigameGroupSwap::IsInPlace(HOMSwapPiece* piece, int index, bool /*rotated*/) {
    return IsCorrect(piece, index);
}

} // namespace hom
