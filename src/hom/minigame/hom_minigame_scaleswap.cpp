/*
 * Reads weights and group names from the item list, lets pieces trade across groups and decides
 * when the sums agree. BuildPieces makes the pieces, and RegisterPiece files each one's weight in
 * values and its index in a group. After that SwapEntries changes the layout: it trades the
 * indices between groups, then RecomputeSums and CheckBalance refresh the balanced flag that
 * IsCorrect reports. Shuffle and SolveStep both go through SwapEntries, the first to move pieces
 * off their home slots, the second to bring them back.
 */
#include "hom/minigame/hom_minigame_scaleswap.h"

#include <algorithm>
#include <charconv>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

namespace {

// A whole decimal number and nothing else; atoi would read "3kg" as 3 and "x" as 0.
bool ParseWhole(const std::string& text, int& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped by hand.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    const auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

HOMMinigameScaleSwap::HOMMinigameScaleSwap(HOMRoom* room) : HOMMinigameSwapBase(room) {}

HOMMinigameScaleSwap::~HOMMinigameScaleSwap() = default;

void HOMMinigameScaleSwap::ClearGroups() {
    // groupOrder holds bare pointers to the groups in the set, so the two must be emptied
    // together.
    groupOrder.clear();
    groups.Clear();
}

void HOMMinigameScaleSwap::BuildPieces() {
    ClearGroups();
    values.clear();
    balanced = false;
    if (itemList == nullptr) {
        return;
    }
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& entry = *owned;
        if (entry.CustomData.empty()) {
            if (!ReadsOwnEntry(entry)) {
                ELOG(MSG_WARNING) << "Warning: List item " << entry.Item
                                  << " does not contain CustomData; excluding from groupswap game!";
            }
            continue;
        }
        if (entry.VariationC < 2) {
            AddSwapItem(entry.Item, &entry);
            continue;
        }
        // Each variation becomes a piece of its own backed by the same row, so "left|5" with
        // VariationC 3 gives three pieces of weight 5 in group "left".
        for (int k = 1; k <= entry.VariationC; ++k) {
            AddSwapItem(FormatIndexedName(entry.Item, -1, k), &entry);
        }
    }
    // RegisterPiece pushes one value on every path, so going through the pieces in order makes
    // values[i] belong to pieces[i].
    for (const auto& piece : pieces) {
        RegisterPiece(piece.get());
    }
}

void HOMMinigameScaleSwap::RegisterPiece(HOMSwapPiece* piece) {
    const auto* entry = piece != nullptr ? static_cast<const ItemListRow*>(piece->slotData) : nullptr;
    if (entry == nullptr) {
        values.push_back(0);
        return;
    }
    // CustomData reads "group|weight": "left|5" puts weight 5 into group "left", and parts after
    // the second are ignored.
    const std::vector<std::string> parts = util::Split(entry->CustomData, "|", true);
    int value = 0;
    if (parts.size() < 2 || !ParseWhole(parts[1], value)) {
        ELOG(MSG_WARNING) << "Warning: List item " << entry->Item
                          << " does not contain proper CustomData for scaleswap.";
        // The 0 keeps later values lined up with their pieces; this piece joins no group, so
        // CanSwap refuses it.
        values.push_back(0);
        return;
    }
    values.push_back(value);
    HOMScaleGroup* group = groups.Find(parts[0]);
    if (group == nullptr) {
        auto created = std::make_unique<HOMScaleGroup>();
        created->name = parts[0];
        group = created.get();
        if (!groups.Add(parts[0], created)) {
            return;
        }
        groupOrder.push_back(group);
    }
    group->members.push_back(piece->slot);
}

HOMScaleGroup* HOMMinigameScaleSwap::FindGroup(int index) const {
    for (HOMScaleGroup* group : groupOrder) {
        if (std::find(group->members.begin(), group->members.end(), index) != group->members.end()) {
            return group;
        }
    }
    return nullptr;
}

bool HOMMinigameScaleSwap::CanSwap(HOMSwapPiece* a, HOMSwapPiece* b) {
    const HOMScaleGroup* groupA = FindGroup(IndexOfItem(a));
    const HOMScaleGroup* groupB = FindGroup(IndexOfItem(b));
    // A piece that belongs to no group takes no part in the balance and is never moved.
    if (groupA == nullptr || groupB == nullptr) {
        return false;
    }
    // A trade inside one group could not change any sum, so it is refused.
    return groupA != groupB && !EqualNoCase(groupA->name, groupB->name);
}

void HOMMinigameScaleSwap::SwapEntries(HOMSwapPiece* a, HOMSwapPiece* b) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    const int ia = IndexOfItem(a);
    const int ib = IndexOfItem(b);
    // Both looked up first: once ib joins a's group it would be found there.
    HOMScaleGroup* groupA = FindGroup(ia);
    HOMScaleGroup* groupB = FindGroup(ib);
    const auto replace = [](HOMScaleGroup* group, int from, int to) {
        if (group == nullptr) {
            return;
        }
        auto& members = group->members;
        members.erase(std::remove(members.begin(), members.end(), from), members.end());
        members.push_back(to);
    };
    // If left holds {0, 1} and right {2, 3}, trading 0 and 2 gives {1, 2} and {3, 0}. With weights
    // 5, 1, 2, 4 the sums go from 6 and 6 to 3 and 9. Two pieces of the same group leave the
    // members as they are.
    if (groupA != groupB) {
        replace(groupA, ia, ib);
        replace(groupB, ib, ia);
    }
    HOMMinigameSwapBase::SwapEntries(a, b);
    RecomputeSums();
}

void HOMMinigameScaleSwap::RecomputeSums() {
    for (HOMScaleGroup* group : groupOrder) {
        group->sum = 0;
        for (const int member : group->members) {
            if (member >= 0 && size_t(member) < values.size()) {
                group->sum += values[size_t(member)];
            }
        }
    }
    CheckBalance();
}

void HOMMinigameScaleSwap::CheckBalance() {
    // Each group is compared with the first, so sums of 7, 7 and 9 fail at the third. With one
    // group or none the flag stays true.
    balanced = true;
    for (const HOMScaleGroup* group : groupOrder) {
        if (group->sum != groupOrder.front()->sum) {
            balanced = false;
            return;
        }
    }
}

// Correctness belongs to the whole board, so all known pieces turn correct or wrong together. The
// piece itself is looked up only when index is negative.
bool HOMMinigameScaleSwap::IsCorrect(HOMSwapPiece* piece, int index) {
    if (index < 0 && IndexOfItem(piece) < 0) {
        return false;
    }
    return balanced;
}

bool HOMMinigameScaleSwap::IsInPlace(HOMSwapPiece* piece, int index, bool /*rotated*/) {
    return IsCorrect(piece, index);
}

void HOMMinigameScaleSwap::Shuffle() {
    const int count = int(pieces.size());
    if (count < 2) {
        ELOG(MSG_WARNING) << "Warning: too few items for scaleswap to shuffle!";
        return;
    }
    shuffling = true;
    // A quarter of the pieces, rounded down: 10 pieces give 2 exchanges.
    const int wanted = count / 4;
    std::vector<HOMSwapPiece*> movable;
    std::vector<HOMSwapPiece*> partners;
    const auto partnersOf = [&](HOMSwapPiece* piece) {
        partners.clear();
        for (int j = 0; j < count; ++j) {
            HOMSwapPiece* other = pieces[size_t(j)].get();
            // Leaving out displaced pieces keeps a later exchange from undoing an earlier one.
            if (other != piece && other->item != nullptr && IsHome(other, j) && CanSwap(piece, other)) {
                partners.push_back(other);
            }
        }
    };
    for (int made = 0; made < wanted; ++made) {
        // Drawing only among home pieces that have a partner gives the same odds as drawing again after a
        // miss, and stops when none is left instead of drawing for ever.
        movable.clear();
        for (int i = 0; i < count; ++i) {
            HOMSwapPiece* piece = pieces[size_t(i)].get();
            if (piece->item == nullptr || !IsHome(piece, i)) {
                continue;
            }
            partnersOf(piece);
            if (!partners.empty()) {
                movable.push_back(piece);
            }
        }
        if (movable.empty()) {
            ELOG(MSG_WARNING) << "Warning: scaleswap could make only " << made << " of " << wanted
                              << " exchanges while shuffling!";
            break;
        }
        HOMSwapPiece* drawn = movable[size_t(util::Rand()) % movable.size()];
        // partners still holds the list of the last piece tested above, so it is built again for
        // the drawn one.
        partnersOf(drawn);
        HOMSwapPiece* partner =
            partners.size() == 1 ? partners.front() : partners[size_t(util::Rand()) % partners.size()];
        SwapEntries(drawn, partner);
    }
    shuffling = false;
    for (int i = 0; i < count; ++i) {
        HOMSwapPiece* piece = pieces[size_t(i)].get();
        if (piece->item == nullptr) {
            continue;
        }
        ApplyRotation(piece);
        if (itemAnim) {
            itemAnim->OnItemPlaced(piece->item, IsCorrect(piece, i) ? 1 : 0, 0);
        }
    }
}

void HOMMinigameScaleSwap::SolveStep() {
    if (pieces.empty()) {
        return;
    }
    // Taken as finished until a displaced piece turns up. One that is still moving keeps solving
    // true even though it cannot be swapped yet.
    solving = false;
    const int count = int(pieces.size());
    for (int i = 0; i < count; ++i) {
        HOMSwapPiece* piece = pieces[size_t(i)].get();
        if (piece->item == nullptr || IsHome(piece, i)) {
            continue;
        }
        solving = true;
        if (IsItemAnimating(piece->item, 1)) {
            continue;
        }
        // The slot names the index to trade with: for slots 1, 2, 0, index 0 looks to index 1.
        // Searching upward is enough while the slots are a permutation, because the lowest
        // displaced index then always points to a later one.
        for (int j = i + 1; j < count; ++j) {
            HOMSwapPiece* later = pieces[size_t(j)].get();
            if (later->item == nullptr || IsHome(later, j) || piece->slot != j) {
                continue;
            }
            if (!IsItemAnimating(later->item, 1)) {
                SwapEntries(piece, later);
                for (HOMSwapPiece* landed : {piece, later}) {
                    if (IsCorrect(landed, -1)) {
                        landed->pendingCorrect = true;
                    }
                }
            }
            // The index matching the slot has been found, so the search ends even if that partner
            // is still moving; a later call tries again.
            break;
        }
    }
}

} // namespace hom
