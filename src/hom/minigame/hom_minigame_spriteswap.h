#pragma once
// "spriteswap": the pieces stay where they are and their pictures change places. A piece's picture is its
// list entry's name plus the suffix of the piece whose home it occupies, its own suffix once it is home.
#include <string>

#include "foundation/named_set.h"
#include "hom/minigame/hom_minigame_swapbase.h"

namespace hom {

class HOMMinigameSpriteSwap : public HOMMinigameSwapBase {
public:
    struct Sprite {
        // Base name + suffix: the piece's item and its picture at home.
        std::string key;
        std::string name;
        std::string group;
        std::string suffix;
    };

    explicit HOMMinigameSpriteSwap(HOMRoom* room = nullptr) : HOMMinigameSwapBase(room) {}

    void BuildPieces() override;
    bool CanSwap(HOMSwapPiece* a, HOMSwapPiece* b) override;
    bool SwapMovesItems() override { return false; }
    void ApplyRotation(HOMSwapPiece* piece) override;

    const Sprite* FindSprite(const HOMSwapPiece* piece) const;

    // By the piece's item name.
    num::NamedSet<Sprite> sprites{true, true};
};

} // namespace hom
