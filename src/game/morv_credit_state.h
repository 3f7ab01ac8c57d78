#pragma once
// The credits: fifteen text rows carry the lines of the credits file up the screen in an endless loop,
// fading at the top and the bottom; the profile's play time shows; return goes back where they were
// entered from.
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "hom/rooms/hom_game_state.h"

namespace ui {
class UIWidget;
}

class MORVCreditState : public HOMGameState {
public:
    static constexpr int kSlots = 15;
    // Seconds a row takes from the bottom edge to above the top: about 40 pixels a second on a 768-line
    // screen, a pace to read at.
    static constexpr float kScrollTime = 21.0f;
    static constexpr const char* kPanelFile = "ui/credits.ui";
    static constexpr const char* kCreditsFile = "scripts/credits.lua";

    struct Slot {
        ui::UIWidget* widget = nullptr;
        math::Counter timer{kScrollTime, kScrollTime};
    };
    // 0 plain, 1 sub-heading ("*"), 2 heading ("#").
    struct Line {
        std::string text;
        int style = 0;
    };

    explicit MORVCreditState(camera::AbstractCamera* camera);

    bool Enter() override;
    bool Exit() override;
    bool Update(float step) override;
    // The credits load no room.
    void LoadRoom(const std::string&) override {}
    void UpdateHUD(float, bool) override {}

    static void OnReturnClicked(void* object, int event, ui::UIWidget* widget);

    Slot slots[kSlots];
    std::vector<Line> lines;
    int nextLine = 0;
    // Set by the main menu's entry, cleared by the game screen's.
    bool returnToMenu = true;
    math::Vec2 scrollRange{-0.1f, 1.0f};
    ui::UIWidget* playTimeLabel = nullptr;

private:
    void ReadCredits();
    void ShowNextLine(Slot& slot);
};
