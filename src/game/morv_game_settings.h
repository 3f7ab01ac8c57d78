#pragma once
// The game's settings screens: the string table's "DEFAULT_NAME" ("Player" without one) offered as a new
// profile's name and the selected profile's play time on the profile panel.
#include <string>

#include "app/game_settings.h"

namespace ui {
class UIWidget;
}

class MORVGameSettings : public GameSettings {
public:
    static constexpr const char* kDefaultPlayerName = "Player";
    static std::string DefaultPlayerName();

    // The main menu calls it on each entry: the panels may have been loaded again.
    void FindWidgets();

    void OnSystemCursorChanged(bool systemCursor) override;
    void SetUpProfileMenu(gameflow::UIPopup* popup, bool bind) override;
    void SetUpCreateProfileMenu(gameflow::UIPopup* popup, bool bind) override;

    ui::UIWidget* nameWidget = nullptr;
    ui::UIWidget* playTimeWidget = nullptr;
};

// The current profile's integers of the application's save store; 0 without a store or a profile.
int MORVGetProfileInt(int index);
void MORVSetProfileInt(int index, int value);
// The current profile's play time as "h:mm:ss"; empty without a loaded store and a valid profile.
std::string MORVFormatPlayTime();
