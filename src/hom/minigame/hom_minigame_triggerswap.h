#pragma once
// "triggerswap": the pieces change places only through trigger items, each exchanging whatever lies on its
// two places. The puzzle is scrambled by trigger moves, so the triggers can always undo it.
#include <vector>

#include "hom/minigame/hom_minigame_swapbase.h"

namespace hom {

class HOMMinigameTriggerSwap : public HOMMinigameSwapBase {
public:
    static constexpr int kScrambleMoves = 25;

    struct Trigger {
        HOMSwapPiece* piece = nullptr;
        int slotA = -1;
        int slotB = -1;
    };

    explicit HOMMinigameTriggerSwap(HOMRoom* room = nullptr) : HOMMinigameSwapBase(room) {}

    void Load(const MinigameInfo* data) override;
    void Stop() override;
    int ClickItem(HOMMinigameItem& handle) override;
    int Hint(int /*mode*/) override { return 0; }
    void BuildPieces() override;
    bool CanSwap(HOMSwapPiece* /*a*/, HOMSwapPiece* /*b*/) override { return true; }
    bool IsSelectable(HOMSwapPiece* piece) override { return FindTrigger(piece) != nullptr; }
    void Shuffle() override;

    const Trigger* FindTrigger(const HOMSwapPiece* piece) const;
    // The piece whose current place is the slot, null for none.
    HOMSwapPiece* PieceAt(int slot) const;

    std::vector<Trigger> triggers;
};

} // namespace hom
