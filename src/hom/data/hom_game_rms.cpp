#include "hom/data/hom_game_rms.h"

#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/log.h"
#include "foundation/vfs.h"

HOMGameRMS::HOMGameRMS(const std::string& saveFolder, const std::string& saveFileName)
    : GameRMS(saveFolder, saveFileName), keywords(this) {}

HOMGameRMS::~HOMGameRMS() = default;

HOMGameRMS* HOMGameRMS::Instance() {
    return dynamic_cast<HOMGameRMS*>(GameRMS::Instance());
}

bool HOMGameRMS::ReadExtra(vfs::FileData& reader) {
    const char* failed = nullptr;
    if (!ReadProfileData(reader)) {
        failed = "Error loading HOMProfileData!";
    } else if (!keywords.Read(reader)) {
        failed = "Error loading Keywords!";
    } else if (!ReadMinigameData(reader)) {
        failed = "Error loading Minigame Data!";
    } else if (!ReadTutorial(reader)) {
        failed = "Error loading Tutorial Data!";
    }
    if (failed == nullptr) {
        return true;
    }
    ELOG(MSG_ERROR) << failed;
    Reset();
    return false;
}

bool HOMGameRMS::WriteExtra(util::AbstractFile& file) {
    const char* failed = nullptr;
    if (!WriteProfileData(file)) {
        failed = "Error saving HOMProfileData!";
    } else if (!keywords.Write(file)) {
        failed = "Error saving Keywords!";
    } else if (!WriteMinigameData(file)) {
        failed = "Error saving Minigame Data!";
    } else if (!WriteTutorial(file)) {
        failed = "Error saving Tutorial Data!";
    }
    if (failed == nullptr) {
        return true;
    }
    ELOG(MSG_ERROR) << failed;
    return false;
}

void HOMGameRMS::ResetProfileData(int index) {
    keywords.ClearProfile(index);
}

void HOMGameRMS::OnProfileDeleted(int index) {
    keywords.OnProfileDeleted(index);
}

void HOMGameRMS::ResetExtra() {
    keywords.ClearAll();
    savedTutorialStep.clear();
}

bool HOMGameRMS::ReadProfileData(vfs::FileData& reader) {
    uint32_t magic = 0;
    uint32_t count = 0;
    return util::ReadU32(reader, magic) && magic == kProfileDataMagic && util::ReadU32(reader, count) &&
           count == 0;
}

bool HOMGameRMS::WriteProfileData(util::AbstractFile& file) {
    return util::WriteU32(file, kProfileDataMagic) && util::WriteU32(file, 0);
}

// With no mini-game kind registered the block is empty: nothing is written or read.
bool HOMGameRMS::ReadMinigameData(vfs::FileData&) {
    return true;
}
bool HOMGameRMS::WriteMinigameData(util::AbstractFile&) {
    return true;
}

bool HOMGameRMS::ReadTutorial(vfs::FileData& reader) {
    uint32_t magic = 0;
    if (!util::ReadU32(reader, magic) || magic != kTutorialMagic) {
        return false;
    }
    char field[kTextSize];
    uint32_t end = 0;
    if (!reader.Read(field, kTextSize) || !util::ReadU32(reader, end) || end != kTutorialEnd) {
        return false;
    }
    const size_t length = strnlen(field, kTextSize);
    if (length == static_cast<size_t>(kTextSize)) {
        return false;
    }
    savedTutorialStep.assign(field, length);
    return true;
}

bool HOMGameRMS::WriteTutorial(util::AbstractFile& file) {
    char field[kTextSize] = {};
    std::memcpy(field, savedTutorialStep.data(), std::min<size_t>(savedTutorialStep.size(), kTextSize - 1));
    return util::WriteU32(file, kTutorialMagic) && file.Write(field, kTextSize) &&
           util::WriteU32(file, kTutorialEnd);
}
