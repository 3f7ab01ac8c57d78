#pragma once
// Swap puzzles whose pieces belong to families named by their list entries' CustomData: "partswap" lets a
// piece change places only within its family, so every piece must go back to its own place; "groupswap"
// exchanges across families and counts a piece right anywhere among its family's places.
#include <string>
#include <vector>

#include "foundation/named_set.h"
#include "hom/minigame/hom_minigame_swapbase.h"

namespace hom {

// The pieces of the item list's entries that have CustomData, variations expanded; an entry without it is
// left out with a warning naming the kind.
void BuildFamilyPieces(HOMMinigameSwapBase& game, const char* kindName);
// The CustomData of the list entry that travels with the piece's current place; empty without one.
const std::string& PlaceCustomData(const HOMSwapPiece* piece);

class HOMMinigamePartSwap : public HOMMinigameSwapBase {
public:
    explicit HOMMinigamePartSwap(HOMRoom* room = nullptr) : HOMMinigameSwapBase(room) {}

    void BuildPieces() override;
    bool CanSwap(HOMSwapPiece* a, HOMSwapPiece* b) override;
};

class HOMMinigameGroupSwap : public HOMMinigameSwapBase {
public:
    struct Group {
        std::string name;
        // Home places of the pieces whose list entry carries the group's name.
        std::vector<int> slots;
    };

    explicit HOMMinigameGroupSwap(HOMRoom* room = nullptr) : HOMMinigameSwapBase(room) {}

    void BuildPieces() override;
    bool CanSwap(HOMSwapPiece* a, HOMSwapPiece* b) override;
    // Right in any place of the group its current place's entry names; rotation does not count.
    bool IsCorrect(HOMSwapPiece* piece, int index) override;
    // The automatic solving and the hints accept any place of the group too.
    bool IsInPlace(HOMSwapPiece* piece, int index, bool rotated) override;

    num::NamedSet<Group> groups{true, true};
};

} // namespace hom
