#pragma once
// Repeat the sequence: each round the selection base draws a sequence, the game plays it back (the
// demo: each item lights up in turn) and the player clicks the items in that order. A click on any
// other item than the next one fails the round. The toggle kind deselects on a second click and keeps
// its marks until they are taken back. An item-list row with CustomData "_replay" names a control that
// shows the round's sequence again, so that the tune can be followed without its sound.
#include <string>
#include <utility>
#include <vector>

#include "hom/minigame/hom_minigame_selection.h"

namespace hom {

class HOMMinigameSimonSays : public HOMMinigameSelectionBase {
public:
    static constexpr float kDemoPause = 0.5f;
    static constexpr float kMarkSeconds = 0.75f;
    static constexpr float kWrongPhase = 0.5f;
    static constexpr const char* kReplayData = "_replay";

    explicit HOMMinigameSimonSays(HOMRoom* room = nullptr);
    ~HOMMinigameSimonSays() override;

    void Load(const MinigameInfo* data) override;
    using HOMMinigameSelectionBase::Load;
    void Stop() override;
    void Tick(float dt) override;
    int ClickItem(HOMMinigameItem& gameItem) override;
    int Hint(int mode) override;
    void OnWrongItem(HOMItem* item) override;
    std::wstring GetStartText() override;
    std::wstring GetCorrectText() override;
    std::wstring GetWrongText() override;
    std::wstring GetWinText() override;
    void BuildSets() override;
    void BuildCorrectSet() override;
    void Select(HOMSelectionEntry* entry) override;
    void MarkItem(HOMSelectionEntry* entry, bool on) override;
    bool FailsRoundOnWrong() override { return true; }
    bool IsCorrect(HOMSelectionEntry* entry) override;
    bool IsSelectionCorrect() override;

    // A mark goes off kMarkSeconds after it was set.
    virtual bool UsesTimedMarks() { return true; }
    // A message after the demo.
    virtual bool ShowsReadyMessage() { return false; }
    virtual void StartDemo();
    // The sequence shown again from its start, the answer so far taken back; false when there is nothing
    // to show again (no demo, a demo on its way, the round decided).
    virtual bool Replay();

    bool IsDemoRunning() const { return demoIndex >= 0; }
    bool IsReplayControl(const HOMItem* item) const;

    math::Counter demoTimer{kDemoPause, kDemoPause};
    // Index in the correct set of the item the demo shows; -1 when no demo runs.
    int demoIndex = -1;
    bool demoPending = false;
    bool disableDemo = false;
    bool wrongShown = false;
    math::Counter wrongHoldTimer{kWrongPhase, kWrongPhase};
    math::Counter wrongImageTimer{kWrongPhase, kWrongPhase};
    std::string wrongSuffix = "_wrong";
    HOMItem* wrongItem = nullptr;
    // Marked entries with the seconds their mark has left.
    std::vector<std::pair<HOMSelectionEntry*, float>> marks;
    // The controls that show the sequence again; not owned, not part of the tune.
    std::vector<HOMItem*> replayControls;

protected:
    void DemoStep(HOMSelectionEntry* entry);
    void AddMark(HOMSelectionEntry* entry);
    // Counts the marks down and takes off those that ran out.
    void TickMarks(float dt);
    // True holds the selection base's frame back.
    bool TickDemo(float dt);
    void ShowWrong(HOMItem* item);
    void TickWrong(float dt);
    void SetEntriesActive(bool on);
};

class HOMMinigameSimonSaysToggle : public HOMMinigameSimonSays {
public:
    using HOMMinigameSimonSays::HOMMinigameSimonSays;

    bool TogglesSelection() override { return true; }
    bool UsesTimedMarks() override { return false; }
};

} // namespace hom
