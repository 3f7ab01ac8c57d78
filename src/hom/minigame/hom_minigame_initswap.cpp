#include "hom/minigame/hom_minigame_initswap.h"

#include <memory>
#include <vector>

#include "foundation/log.h"
#include "hom/data/hom_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"

namespace hom {

void HOMMinigameInitSwap::AddSwapItem(const std::string& name, const void* slotData) {
    if (room == nullptr) {
        return;
    }
    HOMItem* item = room->items.FindByName(name);
    if (item == nullptr) {
        ELOG(MSG_WARNING) << "Warning: Item " << name << " does not exist in room!";
        return;
    }
    item->SetActive(true);
    std::unique_ptr<HOMSwapPiece> piece(NewEntry());
    piece->item = item;
    piece->slotData = slotData;
    piece->slot = -1;
    pieces.push_back(std::move(piece));
}

void HOMMinigameInitSwap::BuildPieces() {
    if (itemList == nullptr) {
        return;
    }
    for (const auto& owned : itemList->Entries) {
        if (owned) {
            AddSwapItem(owned->Item, owned.get());
        }
    }
    // A piece whose place is no piece's home is dropped; the places are then found again among the rest,
    // so that every place a piece keeps is the home of a piece still in the game.
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (size_t k = pieces.size(); k-- > 0;) {
            HOMSwapPiece* piece = pieces[k].get();
            const math::Vec2 at = piece->item->GetPos(true);
            piece->slot = -1;
            for (size_t j = 0; j < pieces.size(); ++j) {
                const math::Vec2 d = pieces[j]->item->initialPosition - at;
                if (d.x * d.x + d.y * d.y <= kSamePlace * kSamePlace) {
                    piece->slot = int(j);
                    break;
                }
            }
        }
        for (size_t k = pieces.size(); k-- > 0;) {
            if (pieces[k]->slot >= 0) {
                continue;
            }
            ELOG(MSG_ERROR) << (record ? record->Name : std::string()) << " cannot find correct position for "
                            << pieces[k]->item->name << ", item will be ignored.";
            pieces.erase(pieces.begin() + std::ptrdiff_t(k));
            dropped = true;
        }
    }
    // The list entry travels with the place: each piece starts with the entry of the home it stands on.
    std::vector<const void*> homeEntries;
    for (const auto& piece : pieces) {
        homeEntries.push_back(piece->slotData);
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        HOMSwapPiece* piece = pieces[i].get();
        piece->slotData = homeEntries[size_t(piece->slot)];
        if (piece->slot == int(i)) {
            piece->item->SetActive(false);
        }
    }
}

} // namespace hom
