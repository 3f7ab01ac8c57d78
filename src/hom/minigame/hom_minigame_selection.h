#pragma once
// The base of the puzzles in which the player selects room items and the game checks the selection
// against a hidden correct set: one entry per usable item of the item list, a correct set drawn per round
// (growing by RoundScaling up to MaxScaling), ordered by values from the list's CustomData, clicks that
// select, deselect or count as wrong, start/correct/wrong/win messages, rounds counted by the game itself
// and hints that click a right item for the player. What "correct" means is each kind's business.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "hom/minigame/hom_minigame_base.h"

namespace hom {

struct HOMSelectionEntry {
    virtual ~HOMSelectionEntry() = default;

    // The values for the round (counted from 0); the first round's when the round is outside the
    // record's rounds.
    const std::vector<int>& ValuesFor(int round) const;

    HOMItem* item = nullptr;
    const ItemListRow* listEntry = nullptr;
    // Image suffix while selected (CustomSprite).
    std::string spriteName;
    bool hasRoundValues = false;
    // The values by round (counted from 0); a round without values has no list. Kept by round so
    // that a record naming very many rounds costs nothing.
    std::map<int, std::vector<int>> roundValues;
    // The record's Rounds.
    int rounds = 1;
};

// An item list's CustomData read for the selection: "suffix[r:v, v, ...]" with CustomSprite, else the
// tokens alone. Bad tokens are left out and named in `bad`.
struct HOMSelectionData {
    std::string spriteName;
    bool hasRoundValues = false;
    std::map<int, std::vector<int>> roundValues;
    std::vector<std::string> bad;

    static HOMSelectionData Parse(const std::string& text, bool customSprite, int rounds);
};

class HOMMinigameSelectionBase : public HOMMinigameBase {
public:
    static constexpr int kKindCode = 8;
    static constexpr float kMessageDelay = 0.5f;

    explicit HOMMinigameSelectionBase(HOMRoom* room = nullptr);
    ~HOMMinigameSelectionBase() override;

    bool CanCheatSolve() override { return !cheatSolveBlocked; }
    void Load(const MinigameInfo* data) override;
    using HOMMinigameBase::Load;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    void Solve() override;
    // The game counts its rounds itself.
    bool NextRound(int /*round*/) override { return false; }
    int ClickItem(HOMMinigameItem& gameItem) override;
    // 2 when a target was chosen, else 0.
    int Hint(int mode) override;
    void OnClickOutside() override;
    void OnComplete() override;
    void OnWrongItem(HOMItem* item) override;
    bool IsBusy() override;
    // A round over waits for its message and the next round's set.
    bool HintWaits() override { return roundOver || IsBusy(); }

    virtual bool IsEntryInRound(int min, int max);
    virtual void OnCorrectSelect(HOMItem* item);
    virtual std::wstring GetStartText() { return startText; }
    virtual std::wstring GetCorrectText() { return correctText; }
    virtual std::wstring GetWrongText() { return wrongText; }
    virtual std::wstring GetWinText() { return winText; }
    virtual HOMSelectionEntry* CreateEntry() { return new HOMSelectionEntry(); }
    virtual void BuildSets();
    virtual void BuildCorrectSet();
    virtual void ArrangeCorrectSet();
    virtual void Select(HOMSelectionEntry* entry);
    virtual void Deselect(HOMSelectionEntry* entry);
    virtual void MarkItem(HOMSelectionEntry* entry, bool on);
    virtual bool SkipListItem(const std::string& /*name*/, const ItemListRow& /*entry*/) { return false; }
    virtual bool FailsRoundOnWrong() { return false; }
    virtual bool TogglesSelection() { return false; }
    virtual bool AllowsDuplicates() { return allowDuplicates; }
    virtual bool SelectsWrongItems() { return false; }
    virtual bool AlwaysEndDelay() { return false; }
    virtual bool IsCorrect(HOMSelectionEntry* entry) = 0;
    virtual bool IsSelectionCorrect() = 0;
    virtual bool CanWin() { return true; }

    void DeselectAll();
    bool IsSelected(const HOMSelectionEntry* entry) const;
    bool IsInCorrectSet(const HOMSelectionEntry* entry) const;
    HOMSelectionEntry* FindEntry(const HOMItem* item) const;
    int RoundCount() const;

    std::vector<std::unique_ptr<HOMSelectionEntry>> entries;
    // Not owned; an entry may stand more than once with duplicates.
    std::vector<HOMSelectionEntry*> correctSet;
    std::vector<HOMSelectionEntry*> selection;
    int roundScaling = 0;
    int maxScaling = 0;
    int round = 0;
    bool resetAllRounds = false;
    bool customSprite = false;
    bool disableMessage = false;
    bool allowDuplicates = false;
    bool roundOver = false;
    bool cheatSolveBlocked = false;
    bool enableFX = false;
    bool enableWrong = false;
    std::wstring startText;
    std::wstring correctText;
    std::wstring wrongText;
    std::wstring winText;
    // Waiting to be shown; empty when none.
    std::wstring message;
    math::Counter messageTimer{kMessageDelay, kMessageDelay};

protected:
    // The message waits the timer's full delay.
    void QueueMessage(const std::wstring& text);
    // A decided round gives way to the next: the selection cleared and a new correct set drawn.
    void StartNextRound();
    // Counts the pending message's delay down by dt; true once the message is due to go (at once when
    // messages are off). Kinds that do not show the text still pace themselves on it.
    bool MessageDue(float dt);
    // The entry's key for its occurrence in `arranged` (the count of it there with duplicates, else 0).
    bool KeyOf(HOMSelectionEntry* entry, const std::vector<HOMSelectionEntry*>& arranged, size_t before,
               int& key) const;
    void AddEntry(const std::string& name, const ItemListRow& listEntry);
    // Effects named by the record's Name and the suffix, at the item.
    void PlayItemEffect(const std::string& suffix, HOMItem* item);
};

} // namespace hom
