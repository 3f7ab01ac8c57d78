// The sample game played from its data archive alone: the built content folder packed by arcpack, in a
// game folder holding the archive and only the files the engine opens by their own path.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/vfs.h"
#include "playthrough.h"

namespace {

namespace fs = std::filesystem;
using playthrough::Act;
using playthrough::Step;

const fs::path kContent = fs::path(ENGINE_BINARY_DIR) / "content";
const fs::path kArchive = fs::path(ENGINE_BINARY_DIR) / "content_archive" / MORVApp::kDataArchive;

// What stays beside the archive: the configuration, which is also how the game knows its folder (the
// player may edit it), and the files the engine finds by scanning the disk or hands to a library by path:
// TrueType faces, animated cursors, videos.
bool StaysLoose(const fs::path& relative) {
    const std::string extension = relative.extension().string();
    return relative == "config.ini" || extension == ".ttf" || extension == ".ani" || extension == ".avi";
}

// A new profile under the offered name, the platform, the tutorial's first steps, a page of the journal
// and a pickup: scripts, interface files, string table, pictures and sounds all come from the archive.
const std::vector<Step> kFirstSteps = {
    {Act::kWait, "", "popup:CreateProfile"},
    {Act::kWidget, "createprofile/OKWidget", "!popup:CreateProfile"},
    {Act::kWidget, "main_menu/start_bg", "room:rm001"},
    // The opening, passed in a hurry: the slideshow skipped, the card left to go by itself.
    {Act::kWidget, "story/btn_skip", "page:-;open:chapterchange"},
    {Act::kWait, "", "!open:chapterchange;tutorial:tut_start;popup:YesNo"},
    {Act::kWidget, "YesNo/YesWidget", "tutorial:tut_note;message"},
    {Act::kClick, "rm001_note", "journal:open;tutorial:tut_journal"},
    {Act::kWidget, "journal/close_btn", "journal:closed;tutorial:tut_goals"},
    {Act::kWidget, "tutorial_over/main_panel", "tutorial:tut_take;message"},
    {Act::kClick, "rm001_umbrella", "inventory:umbrella;tutorial:tut_bar"},
};

class PackedArchive : public playthrough::Playthrough {
protected:
    void SetUp() override {
        harness::TutorialSteps() = true;
        Playthrough::SetUp();
    }
    void TearDown() override {
        Playthrough::TearDown();
        vfs::VFS::ResetForTests();
        harness::TutorialSteps() = false;
    }

    // The game folder: the archive and the files that stay loose, nothing else of the built content.
    fs::path ArchiveFolder() {
        const fs::path folder = harness->root / "packed_game";
        fs::create_directories(folder);
        fs::copy_file(kArchive, folder / kArchive.filename());
        for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
            const fs::path relative = fs::relative(entry.path(), kContent);
            if (!entry.is_regular_file() || relative.begin()->string() == "CMakeFiles" ||
                !StaysLoose(relative))
                continue;
            fs::create_directories((folder / relative).parent_path());
            fs::copy_file(entry.path(), folder / relative);
        }
        return folder;
    }
};

TEST_F(PackedArchive, TheFirstStepsPlayFromTheArchiveWithTheLooseFilesAbsent) {
    ASSERT_TRUE(fs::is_regular_file(kArchive)) << kArchive << " is made by the content_pack target";
    const auto start = std::chrono::steady_clock::now();
    const fs::path folder = ArchiveFolder();
    for (const char* packed : {"rm001/rm001.lua", "ui/main_menu.ui", "localization/english.bin", "infos"})
        ASSERT_FALSE(fs::exists(folder / packed)) << packed;
    ASSERT_TRUE(StartGame(folder.string()));
    EXPECT_EQ(vfs::VFS::Instance().GetArchiveCount(), 1) << "the game mounts its archive";
    const std::string failure = Run("the archive's first steps", kFirstSteps);
    ASSERT_TRUE(failure.empty()) << failure;
    EXPECT_EQ(LogFaults(), "");
    PrintFigures("packed archive", start);
}

} // namespace
