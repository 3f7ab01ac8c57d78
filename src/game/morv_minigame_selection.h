#pragma once
// The game's selection puzzles: the switch box whose lamps light one per switch pressed in order, the
// safe whose keypad fills the display slots with the pressed symbols, the telegraph's Simon Says that
// paces its rounds, lights an indicator per round won and ducks the music while it is open, and the
// clock levers whose hint rings the lever to pull next.
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "hom/minigame/hom_minigame_simonsays.h"
#include "hom/minigame/hom_minigame_timer.h"

namespace hom {
class HOMMinigameFactory;
}

class MORVMinigameLightSwitch : public hom::HOMMinigameSelectionBase {
public:
    using hom::HOMMinigameSelectionBase::HOMMinigameSelectionBase;

    void Load(const MinigameInfo* data) override;
    using hom::HOMMinigameSelectionBase::Load;
    void RenderBack(const math::Vec2& /*offset*/, float /*zoom*/) override {}
    int ClickItem(hom::HOMMinigameItem& gameItem) override;
    void BuildCorrectSet() override;
    bool FailsRoundOnWrong() override { return true; }
    bool IsCorrect(hom::HOMSelectionEntry* entry) override;
    bool IsSelectionCorrect() override;
    // As many lamps burn as switches have been pressed correctly in this round.
    virtual void UpdateLamps();

    // Not owned; appended to each round, emptied only with the game.
    std::vector<hom::HOMItem*> lamps;
};

class MORVMinigameSafe : public hom::HOMMinigameSelectionBase {
public:
    static constexpr const char* kOpenedText = "SAFE_OPENED_TXT";
    static constexpr float kOpenedSeconds = 4.0f;

    using hom::HOMMinigameSelectionBase::HOMMinigameSelectionBase;

    void Load(const MinigameInfo* data) override;
    using hom::HOMMinigameSelectionBase::Load;
    void RenderBack(const math::Vec2& /*offset*/, float /*zoom*/) override {}
    int ClickItem(hom::HOMMinigameItem& gameItem) override;
    int Hint(int mode) override;
    // The same key may be pressed any number of times.
    bool AllowsDuplicates() override { return true; }
    bool IsCorrect(hom::HOMSelectionEntry* entry) override;
    bool IsSelectionCorrect() override;
    // A display slot's or the submit button's CustomData is the safe's own, not a code value.
    bool ReadsOwnEntry(const ItemListRow& entry) const override;
    // The line then says the safe opened, not how its code is found.
    void OnComplete() override;

    bool hasSubmit = false;
    // The display slots' common name start, up to and including its last "_" ("safedisp_").
    std::string displayPrefix;

private:
    // Puts every display slot back to its initial symbol.
    void ResetDisplays();
    void DrawDisplays();
    // The code is checked: the round is won, or the selection cleared.
    void Submit();
};

// The row of switches: the framework's toggling tune game in words of switches and their order rather
// than a tune.
class MORVMinigameSwitchOrder : public hom::HOMMinigameSimonSaysToggle {
public:
    explicit MORVMinigameSwitchOrder(hom::HOMRoom* room = nullptr);
};

class MORVMinigameSimonSays : public hom::HOMMinigameSimonSays {
public:
    static constexpr float kPacing = 1.0f;

    explicit MORVMinigameSimonSays(hom::HOMRoom* room = nullptr);
    ~MORVMinigameSimonSays() override;

    void Tick(float dt) override;
    int ClickItem(hom::HOMMinigameItem& gameItem) override;
    std::wstring GetCorrectText() override;
    void BuildSets() override;

    // The music volume the player had set when the game opened.
    float savedMusicVolume = 0.0f;
    math::Counter pacing{kPacing, kPacing};
    // Not owned.
    std::vector<hom::HOMItem*> indicators;

private:
    void ShowIndicators();
};

class MORVMinigameClockTimer : public hom::HOMMinigameTimer {
public:
    using hom::HOMMinigameTimer::HOMMinigameTimer;

    // The framework's hint, which pulls the next lever once its parts stand right, and a ring on that
    // lever meanwhile: the press shows at once what it will do.
    int Hint(int mode) override;
    // The entry of the correct set pulled next (in order with Ordered); none when all are pulled.
    hom::HOMSelectionEntry* NextEntry() const;
};

// The four kinds under their content names, without replacing a kind of the same name.
void RegisterMORVSelectionKinds(hom::HOMMinigameFactory& factory);
