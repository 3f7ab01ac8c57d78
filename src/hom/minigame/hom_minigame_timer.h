#pragma once
// "timer": some room items move on their own (turning pieces, videos); the player must click each
// correct item while all of its moving parts stand inside their windows (an angle or a frame range),
// in the correct set's order with Ordered. A wrong click ends the round and every part runs again.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/creator_set.h"
#include "hom/minigame/hom_minigame_selection.h"

namespace hom {

class HOMTimerPart {
public:
    HOMTimerPart(const ItemListRow* entry, HOMItem* item) : entry(entry), item(item) {}
    virtual ~HOMTimerPart() = default;

    virtual void Start() { running = true; }
    virtual void Stop() { running = false; }
    virtual bool IsCorrect() = 0;
    virtual void Tick(float /*dt*/) {}

    const ItemListRow* entry = nullptr;
    HOMItem* item = nullptr;
    bool running = false;
};

// "rotate": the item turns once every Time seconds; correct while its angle lies in [Angle1, Angle2]
// (wrapping past 360 when Angle1 >= Angle2).
class HOMTimerRotatePart : public HOMTimerPart {
public:
    static constexpr float kDefaultTime = 5.0f;

    HOMTimerRotatePart(const ItemListRow* entry, HOMItem* item);

    bool IsCorrect() override;
    void Tick(float dt) override;

    float angle1 = 0.0f;
    float angle2 = 0.0f;
    math::Counter counter{kDefaultTime, kDefaultTime};
};

// "video": correct while the video item's frame lies in [Frame1, Frame2]; stopping pauses the video.
class HOMTimerVideoPart : public HOMTimerPart {
public:
    HOMTimerVideoPart(const ItemListRow* entry, HOMItem* item);

    void Start() override;
    void Stop() override;
    bool IsCorrect() override;

    int frame1 = 0;
    int frame2 = 0;
};

class HOMTimerPartFactory {
public:
    using Creator = HOMTimerPart* (*)(const ItemListRow* entry, HOMItem* item);

    static HOMTimerPartFactory& Instance();

    // The first creator registered under a name (without case) is kept unless replace is asked.
    void Register(const std::string& name, Creator creator, bool replace);
    // The new part, or none for a key the factory does not hold.
    HOMTimerPart* Create(const std::string& key, const ItemListRow* entry, HOMItem* item) const;

private:
    HOMTimerPartFactory();

    num::CreatorSet<Creator> creators;
};

struct HOMTimerEntry : HOMSelectionEntry {
    // The parts that belong to the entry, in order; not owned.
    std::vector<HOMTimerPart*> parts;
};

class HOMMinigameTimer : public HOMMinigameSelectionBase {
public:
    explicit HOMMinigameTimer(HOMRoom* room = nullptr) : HOMMinigameSelectionBase(room) {}

    void Load(const MinigameInfo* data) override;
    using HOMMinigameSelectionBase::Load;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    void Solve() override;
    // 2 once a hint is pending; 0 while the end delay runs, between rounds or after the last round.
    int Hint(int mode) override;
    void EndRound(bool skip, bool won) override;
    std::wstring GetStartText() override;
    std::wstring GetCorrectText() override;
    std::wstring GetWrongText() override;
    std::wstring GetWinText() override;
    HOMSelectionEntry* CreateEntry() override { return new HOMTimerEntry(); }
    void BuildSets() override;
    // An entry with a Timer value whose room item exists becomes a part, not a candidate.
    bool SkipListItem(const std::string& name, const ItemListRow& entry) override;
    bool FailsRoundOnWrong() override { return true; }
    bool AllowsDuplicates() override { return false; }
    // Stops the entry's parts when it is right now.
    bool IsCorrect(HOMSelectionEntry* entry) override;
    bool IsSelectionCorrect() override;

    std::vector<std::unique_ptr<HOMTimerPart>> parts;
    bool hintPending = false;
    bool ordered = false;
};

} // namespace hom
