#pragma once
// The game's save store: its version, default volumes and the prompts for a refused profile name.
#include <string>

#include "hom/data/hom_game_rms.h"

class MORVGameRMS : public HOMGameRMS {
public:
    static constexpr uint32_t kVersion = 0x01000082;

    MORVGameRMS(const std::string& saveFolder, const std::string& saveFileName);
    ~MORVGameRMS() override;

    void ReportError(int code) override;
    uint32_t GetVersion() override;
    float GetDefaultMusicVolume() override;
    float GetDefaultSoundVolume() override;

protected:
    // The popup manager's prompt box.
    virtual void ShowPrompt(const std::string& title, const std::string& messageKey,
                            const std::string& button);
};
