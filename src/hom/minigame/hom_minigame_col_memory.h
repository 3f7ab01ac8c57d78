#pragma once
// "col_memory": pairs of cards laid face down; a click turns a card up, a second click turns its partner
// candidate up. A pair stays up (or leaves for the found area); two unmatched cards turn back after a
// second, or at once when a third card is clicked.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/named_set.h"
#include "hom/minigame/hom_minigame_collection.h"

namespace hom {

struct HOMMemoryCard {
    int32_t pairId = 0;
    std::string front;
    std::string back;
    // The first slot of the pair in slot order; the other one shows the "_pair" pictures.
    HOMCollectionSlot* firstSlot = nullptr;
};

struct HOMFaceUpCard {
    HOMCollectionSlot* slot = nullptr;
    HOMMemoryCard* card = nullptr;
};

// A matched pair waiting to be deleted.
struct TimedPair {
    HOMCollectionSlot* first = nullptr;
    HOMCollectionSlot* second = nullptr;
    math::Counter counter;
};

class HOMMinigameColMemory : public HOMMinigameCollection {
public:
    static constexpr float kTurnBackSeconds = 1.0f;

    explicit HOMMinigameColMemory(HOMRoom* room);
    ~HOMMinigameColMemory() override;

    void Load(const MinigameInfo* data) override;
    void Stop() override;
    void Tick(float dt) override;
    int ClickItem(HOMMinigameItem& item) override;
    int Hint(int mode) override;
    // Two cards up turn back within a second and the hint shows nothing meanwhile: a press waits for them.
    bool HintWaits() override { return faceUp.size() >= 2 || HOMMinigameCollection::HintWaits(); }
    bool MovesToFoundArea() override { return enableAnimation; }
    bool FreesSlotOnCollect() override { return enableAnimation; }
    bool HoldsCursorLock() override { return false; }
    int GetSlotCount() override;
    void Deal(bool redeal) override;
    bool IsMatch(HOMCollectionSlot* first, HOMCollectionSlot* second) override;
    bool WinsWhenDone() override;
    bool DealEntryAs(const std::string& name, const std::string& text, int32_t tag, int count,
                     std::vector<HOMLayoutWaypoint*>& waypoints, int type) override;
    void CollectItems(HOMCollectionSlot* first, HOMCollectionSlot* second) override;

    // Turns the card over.
    void Flip(HOMCollectionSlot* slot);
    void TurnAllDown();
    bool FindFaceUp(HOMCollectionSlot* slot, size_t* outIndex) const;
    bool IsDeletingItem(const HOMItem* item) const;
    HOMMemoryCard* FindCard(const HOMCollectionSlot* slot) const;
    // The picture the slot's card shows face up or face down.
    std::string FrontImage(const HOMCollectionSlot* slot) const;
    std::string BackImage(const HOMCollectionSlot* slot) const;

    num::NamedSet<HOMMemoryCard> cards{true, true};
    std::vector<HOMFaceUpCard> faceUp;
    std::vector<std::unique_ptr<TimedPair>> pendingDeletions;
    math::Counter turnBack{kTurnBackSeconds, -1.0f};
    bool nonMatchingPair = false;
    bool matchingBacks = false;
    bool deletePairs = false;
    float deleteDelay = 1.0f;

private:
    void ShowImage(HOMCollectionSlot* slot, const std::string& image);
};

} // namespace hom
