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
class UIWidget;
}

// Generic panel with the skip meter; the bar "panel_minigame".
class MORVMiniGenUI : public hom::HOMGenUI {
public:
    MORVMiniGenUI(hom::HOMRoom* room, ui::UIWidget* panel);
    ~MORVMiniGenUI() override;

    void Show() override;
    void Hide() override;
    void Tick(float dt) override;
    void OnMinigameComplete() override;
    // The generic panel lists nothing.
    void SetItemList(std::vector<hom::HOMItemListEntry>& /*entries*/, int /*count*/, bool /*sort*/) override {}

    ui::UIWidget* skipProgress = nullptr;
    math::Counter skipTimer;
    bool skipRunning = true;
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

    // The summary text for n entries not yet found, from the text ids under `key`.
    static std::wstring SummaryText(const std::string& key, int unfound);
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
    MORVSimonsaysUI(hom::HOMRoom* room, ui::UIWidget* panel);
    ~MORVSimonsaysUI() override;

    void Show() override;
    void Hide() override;
    void Tick(float dt) override;
    void OnMinigameComplete() override;

    ui::UIWidget* skipProgress = nullptr;
    math::Counter skipTimer;
    bool skipRunning = true;
};

// Adds the six kinds to the mini-game UI factory.
void RegisterMORVMinigameUIs(hom::HOMMinigameUIFactory& factory);
