#pragma once
// The developer's hidden-object cheat: Ctrl+A in a hidden-object game closes it and opens a copy of it
// ("CHEAT_" + its name) that lists every item, in a panel of its own. Behind a switch that the system
// never turns on.
#include <cstdint>
#include <string>

#include "hom/minigame/hom_minigame_panels.h"

struct MinigameInfo;

namespace ui {
class UIWidget;
}

namespace hom {

class HOMMinigameBase;
class HOMRoom;

// The hidden-object list panel of the cheat game, bound to the cheat panel widget whatever panel the
// record names.
class HOMCheatHOUI : public HOMHOUI {
public:
    using HOMHOUI::HOMHOUI;
    static HOMMinigameUIBase* Create(HOMRoom* room, ui::UIWidget* panel);

    void Show() override;
    void Hide() override;
};

class HOMCheatMinigameHO {
public:
    static constexpr const char* kPanelName = "__cheat_ho_panel_";
    static constexpr const char* kUIType = "cheat_ho";
    static constexpr const char* kRecordPrefix = "CHEAT_";
    static constexpr int kCheatKey = 65; // A, with Ctrl
    static constexpr int kCheatItemCount = 999;
    static constexpr int kListRows = 9;

    static HOMCheatMinigameHO& Instance();
    // Tests only: back to idle, the subscription dropped, the switch off.
    static void ResetForTests();

    // The hidden-object game's key hook asks this first.
    static bool IsCheatKey(int key);
    // Closes the game and opens its cheat copy once it has gone.
    void Open(HOMMinigameBase* game);
    // The "CHEAT_" record of the mini-game table for the record, made on first use.
    MinigameInfo* MakeCheatRecord(const MinigameInfo& record);
    void BuildPanel();
    static void OnMinigameEvent(HOMMinigameBase* game, HOMMinigameBase* other, int32_t key, void* context);

    static inline bool PanelSwitch = false;

    ui::UIWidget* panel = nullptr;
    HOMMinigameBase* cheatGame = nullptr;
    const MinigameInfo* pendingRecord = nullptr;

private:
    void Subscribe();
    void Unsubscribe();
    void Clear();

    bool subscribed = false;
};

} // namespace hom
