#pragma once
// The game's save store: its save level, version, default volumes, the prompts for a refused profile
// name and a failed save, and the main menu's refresh after a profile is picked or changed.
#include <string>

#include "hom/data/hom_game_rms.h"

class MORVGameRMS : public HOMGameRMS {
public:
    static constexpr uint32_t kVersion = 0x01000082;

    MORVGameRMS(const std::string& saveFolder, const std::string& saveFileName);
    ~MORVGameRMS() override;

    void ReportError(int code) override;
    bool OnProfileSelected(int index) override;
    void OnProfileChanged(int index) override;
    uint32_t GetVersion() override;
    float GetDefaultMusicVolume() override;
    float GetDefaultSoundVolume() override;

protected:
    // Runs while the main menu is the current state; its profile widgets come with the game's own menu.
    virtual void RefreshMainMenu();
    // The popup manager's prompt box.
    virtual void ShowPrompt(const std::string& title, const std::string& messageKey,
                            const std::string& button);
    // In the prompt box while the game's screens run; before they do and after the last frame, in the
    // platform's box.
    void ShowSaveFailedMessage(const std::string& caption, const std::string& message) override;
};
