/*
 * Builds pieces that exchange pictures while their items stay put. BuildPieces stores a sprite for
 * each usable list row under the name of the piece's room item, which is how FindSprite later gets
 * from a piece to its name, group and suffix. CanSwap compares groups, and ApplyRotation picks the
 * picture from the slot the piece holds, so a swap made by the base class shows up once that
 * method runs on both pieces.
 */
#include "hom/minigame/hom_minigame_spriteswap.h"

#include <memory>

#include "foundation/log.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"

namespace hom {

void HOMMinigameSpriteSwap::BuildPieces() {
    sprites.Clear();
    ForEachListItem(
        this, itemList,
        [this](const std::string& name, const ItemListRow& entry) {
            if (entry.CustomData.empty()) {
                ELOG(MSG_WARNING) << "Warning! ItemList entry " << entry.Item
                                  << " does not have CustomData! Ignoring for spriteswap minigame...";
                return;
            }
            std::string group;
            std::string suffix;
            util::SplitEnclosed(entry.CustomData, group, suffix, '[', ']');
            if (suffix.empty() && group == entry.CustomData) {
                // No brackets: the whole text is the suffix.
                suffix = group;
                group.clear();
            }
            auto sprite = std::make_unique<Sprite>();
            // The key must also be a room item's name: "cup" with the suffix "_a" needs an item
            // "cup_a", since AddSwapItem looks the item up by this key.
            sprite->key = name + suffix;
            sprite->name = name;
            sprite->group = group;
            sprite->suffix = suffix;
            // Taken before the sprite is handed to the set, because the key is still needed
            // afterwards.
            const std::string key = sprite->key;
            if (sprites.Find(key) != nullptr || !sprites.Add(key, sprite)) {
                ELOG(MSG_WARNING) << "Warning! Duplicate item " << key
                                  << " found! Ignoring for spriteswap minigame...";
                return;
            }
            AddSwapItem(key, &entry);
        },
        kListRoundFilter);
}

const HOMMinigameSpriteSwap::Sprite* HOMMinigameSpriteSwap::FindSprite(const HOMSwapPiece* piece) const {
    return piece != nullptr && piece->item != nullptr ? sprites.Find(piece->item->name) : nullptr;
}

bool HOMMinigameSpriteSwap::CanSwap(HOMSwapPiece* a, HOMSwapPiece* b) {
    const Sprite* first = FindSprite(a);
    const Sprite* second = FindSprite(b);
    if (first == nullptr || second == nullptr) {
        return false;
    }
    // Two ungrouped pieces may swap, but a grouped and an ungrouped one may not: "" differs from
    // "a".
    if (first->group.empty() && second->group.empty()) {
        return true;
    }
    return util::ToLower(first->group) == util::ToLower(second->group);
}

void HOMMinigameSpriteSwap::ApplyRotation(HOMSwapPiece* piece) {
    if (const Sprite* sprite = FindSprite(piece)) {
        // If piece 0 is "cup" with "_a" and holds slot 2, whose home piece has "_c", it shows
        // "cup_c"; back in slot 0 it shows its key, "cup_a". Without a sprite for the slot's home
        // piece it keeps its own suffix.
        const int home = IndexOfItem(piece);
        const bool atHome = piece->slot == home;
        std::string image = sprite->key;
        if (!atHome) {
            // The picture of the place it holds: its home piece's suffix on this piece's name.
            const HOMSwapPiece* owner = piece->slot >= 0 && size_t(piece->slot) < pieces.size()
                                            ? pieces[size_t(piece->slot)].get()
                                            : nullptr;
            const Sprite* ownerSprite = FindSprite(owner);
            image = sprite->name + (ownerSprite != nullptr ? ownerSprite->suffix : sprite->suffix);
        }
        // Called again once a piece lands home: a picture it already shows is not slid in a second time.
        if (piece->item->GetImage() != image &&
            (!itemAnim || !itemAnim->ChangeImage(piece->item, image, atHome ? 1 : 0, 0))) {
            piece->item->SetImage(image);
        }
    }
    HOMMinigameSwapBase::ApplyRotation(piece);
}

} // namespace hom
