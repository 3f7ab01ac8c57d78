#pragma once
// The game's mini-game panels. They live on the game screen itself: hidden-object lists in its
// "panel_minigame_ho" bar, the other kinds in its "panel_minigame" bar with a skip button that becomes
// available once a meter has filled. Each is a thin layer over the framework panel of the same sort that
// slides the game screen's bars, plays the win sting and, for the pair game, writes one summary line.
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "hom/minigame/hom_minigame_panels.h"

namespace hom {
class HOMMinigameUIFactory;
}
namespace ui {
class UIProgress;
class UIWidget;
} // namespace ui

// The skip button's recharge: "skip_progress" fills over SKIP_RELOAD_TIME, then the skip button shows.
struct MORVSkipMeter {
    MORVSkipMeter();
    // Restarts the meter; with a root finds "skip_progress" and, when found, shows it and hides the skip
    // button until the meter has filled.
    void Show(ui::UIWidget* root, ui::UIWidget* skipButton);
    // `won` freezes the meter; a developer profile fills it at once.
    void Tick(float dt, bool won, ui::UIWidget* skipButton);

    ui::UIProgress* progress = nullptr;
    math::Counter timer;
    bool running = true;
};

// Generic panel with the skip meter; the bar "panel_minigame".
class MORVMiniGenUI : public hom::HOMGenUI {
public:
    using hom::HOMGenUI::HOMGenUI;
    ~MORVMiniGenUI() override;

    void Show() override;
    void Hide() override;
    void Tick(float dt) override;
    void OnMinigameComplete() override;
    // The generic panel lists nothing.
    void SetItemList(std::vector<hom::HOMItemListEntry>& /*entries*/, int /*count*/, bool /*sort*/) override {
    }

    MORVSkipMeter skip;
};

namespace hom {
// The selection puzzles' panel: the generic one under its own type.
class MORVSelectionUI : public MORVMiniGenUI {
public:
    using MORVMiniGenUI::MORVMiniGenUI;
    ~MORVSelectionUI() override;
};
} // namespace hom

// Hidden-object text list; the bar "panel_minigame_ho".
class MORVHOUI : public hom::HOMHOUI {
public:
    using hom::HOMHOUI::HOMHOUI;
    ~MORVHOUI() override;

    void Show() override;
    void Hide() override;
    void OnMinigameComplete() override;
};

// The pair game's list: with two or more columns one line tells how many pairs are left.
class MORVHOPairUI : public hom::HOMHOUI {
public:
    using hom::HOMHOUI::HOMHOUI;
    ~MORVHOPairUI() override;

    void Show() override;
    void Hide() override;
    void SetItemList(std::vector<hom::HOMItemListEntry>& entries, int count, bool sort) override;
    // With the summary line every entry handed in still counts as listed, so hints reach all pairs.
    bool HasItem(const std::string& name) override;

    // The summary text for n entries not yet found, from the text ids under `key`.
    static std::wstring SummaryText(const std::string& key, int unfound);

private:
    bool summary = false;
    std::vector<std::string> summarized;
};

// Hidden-object picture row; the bar "panel_minigame_ho".
class MORVHOSpriteUI : public hom::HOMHOSpriteUI {
public:
    using hom::HOMHOSpriteUI::HOMHOSpriteUI;
    ~MORVHOSpriteUI() override;

    void Show() override;
    void Hide() override;
};

// Simon-says panel with the skip meter, which keeps running after a win; the bar "panel_minigame".
class MORVSimonsaysUI : public hom::HOMSimonSaysUI {
public:
    using hom::HOMSimonSaysUI::HOMSimonSaysUI;
    ~MORVSimonsaysUI() override;

    void Show() override;
    void Hide() override;
    void Tick(float dt) override;
    void OnMinigameComplete() override;

    MORVSkipMeter skip;
};

// Adds the six kinds to the mini-game UI factory.
void RegisterMORVMinigameUIs(hom::HOMMinigameUIFactory& factory);
