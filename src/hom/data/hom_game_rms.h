#pragma once
// The hidden-object layer's save store: the engine store plus the framework's blocks in the file's tail
// (profile data, keywords, mini-game records, tutorial progress, in that order).
#include <string>

#include "app/game_rms.h"
#include "app/keywords.h"

class HOMGameRMS : public GameRMS {
public:
    static constexpr uint32_t kProfileDataMagic = 0x48505203;
    static constexpr uint32_t kTutorialMagic = 0x484d4701;
    static constexpr uint32_t kTutorialEnd = 0x454f4301;

    HOMGameRMS(const std::string& saveFolder, const std::string& saveFileName);
    ~HOMGameRMS() override;

    // The application's store when it is a hidden-object store, else null.
    static HOMGameRMS* Instance();

    bool ReadExtra(vfs::FileData& reader) override;
    bool WriteExtra(util::AbstractFile& file) override;
    void ResetProfileData(int index) override;
    void OnProfileDeleted(int index) override;
    void ResetExtra() override;

    Keywords& GetKeywords() { return keywords; }
    // Name of the tutorial step in progress, carried by the last block.
    const std::string& GetSavedTutorialStep() const { return savedTutorialStep; }
    void SetSavedTutorialStep(const std::string& step) { savedTutorialStep = step; }

private:
    // The profile data and mini-game records are kept by their own subsystems once those exist; until
    // then their blocks are written empty and read back as empty.
    bool ReadProfileData(vfs::FileData& reader);
    bool WriteProfileData(util::AbstractFile& file);
    bool ReadMinigameData(vfs::FileData& reader);
    bool WriteMinigameData(util::AbstractFile& file);
    bool ReadTutorial(vfs::FileData& reader);
    bool WriteTutorial(util::AbstractFile& file);

    Keywords keywords;
    std::string savedTutorialStep;
};
