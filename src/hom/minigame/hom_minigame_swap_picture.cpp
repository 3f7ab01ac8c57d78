/*
 * A swap game whose pieces can show a different picture once they are correct. Load reads two
 * switches, BuildPieces makes one or several pieces per list row, and ApplyRotation chooses the
 * picture after each placement.
 */
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_swapbase.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_sys_opt.h"

namespace hom {

HOMMinigamePictureSwap::HOMMinigamePictureSwap(HOMRoom* room) : HOMMinigameSwapBase(room) {}

void HOMMinigamePictureSwap::Load(const MinigameInfo* data) {
    HOMMinigameSwapBase::Load(data);
    customCorrectSprite = GetParam("CustomCorrectSprite", -1.0f) > 0.0f;
    correctAfterComplete = GetParam("CorrectAfterComplete", -1.0f) > 0.0f;
}

void HOMMinigamePictureSwap::BuildPieces() {
    if (itemList == nullptr) {
        return;
    }
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& entry = *owned;
        if (entry.VariationC < 2) {
            AddSwapItem(entry.Item, &entry);
            continue;
        }
        // A row with VariationC 3 gives three pieces, numbered 1 to 3, which share the row as slot
        // data.
        for (int k = 1; k <= entry.VariationC; ++k) {
            AddSwapItem(FormatIndexedName(entry.Item, -1, k), &entry);
        }
    }
}

void HOMMinigamePictureSwap::ApplyRotation(HOMSwapPiece* piece) {
    HOMMinigameSwapBase::ApplyRotation(piece);
    if (!customCorrectSprite || piece == nullptr || piece->item == nullptr) {
        return;
    }
    const bool correct = IsCorrect(piece, -1);
    const auto* entry = static_cast<const ItemListRow*>(piece->slotData);
    std::string image = piece->item->name;
    // The slot data travels with the slot, so a correct piece reads its own row: "vase" with "_ok"
    // becomes "vase_ok".
    if (correct && (!correctAfterComplete || IsEnding()) && entry != nullptr) {
        image += entry->CustomData;
    }
    if (!itemAnim || !itemAnim->ChangeImage(piece->item, image, correct ? 1 : 0, 0)) {
        piece->item->SetImage(image);
    }
}

// Pictures held back until the ending are chosen again here for the whole set.
void HOMMinigamePictureSwap::OnSolved() {
    if (!correctAfterComplete) {
        return;
    }
    for (const auto& piece : pieces) {
        if (piece->item != nullptr) {
            ApplyRotation(piece.get());
        }
    }
}

} // namespace hom
