#pragma once
// A swap puzzle about balance: every position belongs to a named group (the pans of a pair of scales),
// every piece carries a whole number, pieces are exchanged only between groups, and the puzzle is solved
// when every group adds up to the same sum.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/named_set.h"
#include "hom/minigame/hom_minigame_swapbase.h"

namespace hom {

struct HOMScaleGroup {
    std::string name;
    // Indices of the pieces that sit on this group's positions.
    std::vector<int> members;
    // Wide enough that many large weights cannot overflow.
    int64_t sum = 0;
};

class HOMMinigameScaleSwap : public HOMMinigameSwapBase {
public:
    explicit HOMMinigameScaleSwap(HOMRoom* room = nullptr);
    ~HOMMinigameScaleSwap() override;

    void SolveStep() override;
    void BuildPieces() override;
    bool CanSwap(HOMSwapPiece* a, HOMSwapPiece* b) override;
    void Shuffle() override;
    void SwapEntries(HOMSwapPiece* a, HOMSwapPiece* b) override;
    bool IsInPlace(HOMSwapPiece* piece, int index, bool rotated) override;
    bool IsCorrect(HOMSwapPiece* piece, int index) override;
    // No piece is ever singled out as misplaced, so the room gives the hint.
    int Hint(int /*mode*/) override { return 0; }

    virtual void RegisterPiece(HOMSwapPiece* piece);
    virtual void RecomputeSums();
    virtual void CheckBalance();

    // The group whose members hold the piece index, or none.
    HOMScaleGroup* FindGroup(int index) const;

    // Lookup by name, letter case ignored; groupOrder keeps the order they were met in.
    num::NamedSet<HOMScaleGroup> groups{true, true};
    std::vector<HOMScaleGroup*> groupOrder;
    std::vector<int> values;
    bool balanced = false;

private:
    void ClearGroups();
    bool IsHome(const HOMSwapPiece* piece, int index) const { return piece->slot == index; }
};

} // namespace hom
