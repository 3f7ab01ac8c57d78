// The framework's save data in the running game: made at start-up in the order the store needs, and
// profiles with their keywords, inventory, item records and mini-game records kept across restarts and
// deletions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_harness.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/console.h"
#include "gameflow/game_flow_manager.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/data/keyword_def_data.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/rooms/hom_inventory.h"
#include "support/full_disk.h"

namespace {

using harness::AppHarness;
namespace fs = std::filesystem;

// The stream's buffer copied whole: a character at a time through iterators costs a call each unoptimised.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The built game folder, linked, with the first half of one file of one of its folders ("infos/items.lua")
// in place of the whole, or with `text` in its place when one is given.
std::string ContentWithFileCut(const fs::path& folder, const std::string& file, const char* text = nullptr) {
    const fs::path content = fs::path(ENGINE_BINARY_DIR) / "content";
    const fs::path damaged(file);
    const fs::path inner = damaged.parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder / inner);
    for (const auto& entry : fs::directory_iterator(content))
        if (entry.path().filename() != inner)
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(content / inner))
        if (entry.path().filename() != damaged.filename())
            fs::create_symlink(entry.path(), folder / inner / entry.path().filename());
    const std::string whole = FileText(content / damaged);
    std::ofstream(folder / damaged, std::ios::binary)
        << (text ? std::string(text) : whole.substr(0, whole.size() / 2));
    return folder.string();
}

void ResetFramework() {
    hom::ResetDataTablesForTests();
    HOMProfileData::ResetForTests();
    hom::HOMMinigameSaveData::ResetForTests();
    KeywordDefData::ResetForTests();
    hom::JournalEnabled = false;
    HOMGameRMS::SetSaveLevel(1);
}

class SaveRestart : public ::testing::Test {
protected:
    void SetUp() override { ResetFramework(); }
    void TearDown() override {
        if (h.app) {
            h.Stop();
        }
        ResetFramework();
    }
    void Restart() {
        h.Stop();
        ForgetTheRun();
        ASSERT_TRUE(h.Start());
    }
    // What a new process would start without.
    static void ForgetTheRun() {
        gameflow::GameFlowManager::Instance().Reset();
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        ResetFramework();
    }
    static HOMGameRMS& Store() { return *HOMGameRMS::Instance(); }

    // A player as the profile menu makes one, with a keyword set from the console, an item in the
    // inventory, a changed room item and a half-done scene of their own.
    void AddPlayer(const std::string& name) {
        ASSERT_TRUE(Store().AddProfile(name, "english", ""));
        console::Console::Instance().Execute("SetKeywords('seen_" + name + ", visits[+2]')");
        hom::HOMInventory* inventory = hom::HOMInventory::Instance();
        ASSERT_NE(inventory, nullptr);
        auto entry = std::make_unique<hom::HOMInventoryEntry>();
        entry->item = ItemData::Instance().Find("rm001_umbrella");
        ASSERT_NE(entry->item, nullptr);
        entry->count = 1;
        inventory->entries.push_back(std::move(entry));
        auto record = std::make_unique<hom::HOMItemSaveRecord>();
        record->key = "rm001_" + name;
        record->room = "rm001";
        HOMProfileData::Instance().GetItemSaveData()->Add(std::move(record));
        hom::HOMMinigameHO scene;
        hom::HOMMinigameSaveRecord* saved =
            hom::HOMMinigameSaveData::Instance().GetRecord("ho_normal", "ho001a");
        ASSERT_NE(saved, nullptr);
        saved->StoreFrom(scene);
        saved->invalid = false;
    }
    void ExpectPlayers(const std::vector<std::string>& names) {
        ASSERT_EQ(Store().header.profileCount, static_cast<int>(names.size()));
        ASSERT_EQ(HOMProfileData::Instance().GetCount(), static_cast<int>(names.size()));
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            Store().SelectProfile(static_cast<int>(i));
            EXPECT_EQ(HOMProfileData::Instance().GetCurrent()->name, names[i]);
            EXPECT_TRUE(Store().TestKeywords("seen_" + names[i] + ", visits[2]"));
            EXPECT_FALSE(Store().TestKeywords("visits[3]"));
            ASSERT_NE(hom::HOMInventory::Instance(), nullptr);
            EXPECT_EQ(hom::HOMInventory::Instance()->GetEntryCount(), 1);
            EXPECT_NE(HOMProfileData::Instance().GetItemSaveData()->Find("rm001_" + names[i]), nullptr);
            EXPECT_NE(
                hom::HOMMinigameSaveData::Instance().FindRecord("ho_normal_ho001a_" + std::to_string(i + 1)),
                nullptr);
        }
    }

    AppHarness h;
};

TEST_F(SaveRestart, ProfilesAndTheirRecordsSurviveRestartsAndDeletions) {
    ASSERT_TRUE(h.Start());
    // Start-up made the record kinds and journals before the store read its file, and the game's level.
    EXPECT_TRUE(hom::HOMMinigameSaveData::Instance().HasKinds());
    EXPECT_TRUE(hom::JournalEnabled);
    EXPECT_EQ(HOMGameRMS::GetSaveLevel(), 2);
    ASSERT_NE(HOMGameRMS::Instance(), nullptr);
    EXPECT_EQ(HOMProfileData::Instance().GetCount(), 0); // no placeholder profile

    for (const char* name : {"Ada", "Bob", "Cy"}) {
        AddPlayer(name);
    }
    ASSERT_NE(hom::HOMJournal::Current(), nullptr);
    Restart();
    ExpectPlayers({"Ada", "Bob", "Cy"});

    Store().SelectProfile(2);
    Store().DeleteProfile(1);
    EXPECT_EQ(HOMProfileData::Instance().GetCurrent()->name, "Cy");
    Restart();
    ExpectPlayers({"Ada", "Cy"});
    EXPECT_EQ(hom::HOMMinigameSaveData::Instance().GetRecordCount(), 2);
}

// A file the game cannot run without that does not load (or a menu that lacks a button the game binds)
// stops the game before it reads the saves, with a message that names the file; the saves stay as they
// were and play on once the file is whole again.
TEST_F(SaveRestart, AFileTheGameCannotRunWithoutStopsItBeforeTheSavesAreRead) {
    ASSERT_TRUE(h.Start());
    AddPlayer("Ada");
    const std::string savePath = Store().GetSavePath();
    const std::string backupPath = Store().GetBackupName();
    h.Stop();
    const std::string save = FileText(savePath);
    const std::string backup = FileText(backupPath);
    ASSERT_FALSE(save.empty());
    ASSERT_FALSE(backup.empty());

    const fs::path folder = h.root / "damaged_game";
    const std::pair<const char*, const char*> damages[] = {
        {"infos/items.lua", nullptr},
        {"infos/room.lua", nullptr},
        {"infos/actions.lua", nullptr},
        {"ui/main_menu.ui", nullptr},
        {"ui/game_screen.ui", nullptr},
        {"ui/main_menu.ui", "Panel = { Name = \"main_menu\", Pos = {0,0}, Size = {1,1} }"},
    };
    for (const auto& [file, text] : damages) {
        SCOPED_TRACE(std::string(file) + (text ? " without its buttons" : ""));
        ForgetTheRun();
        AppHarness::Options options;
        options.contentDir = ContentWithFileCut(folder, file, text);
        h.messages.clear();
        EXPECT_FALSE(h.Start(options));
        ASSERT_EQ(h.messages.size(), 1u);
        EXPECT_NE(h.messages[0].find(file), std::string::npos) << h.messages[0];
        EXPECT_EQ(h.app->GetRMS(), nullptr);
        h.Stop();
        EXPECT_TRUE(FileText(savePath) == save);
        EXPECT_TRUE(FileText(backupPath) == backup);
    }
    ForgetTheRun();
    ASSERT_TRUE(h.Start());
    fs::remove_all(folder);
    ExpectPlayers({"Ada"});
}

// A save the disk refuses is told once in the prompt box, with the reason; the saves on disk stay as they
// were. After a save that worked, the next refusal is told again.
TEST_F(SaveRestart, ASaveTheDiskRefusesIsToldOnceUntilASaveWorksAgain) {
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.AcceptFirstProfile());
    ASSERT_TRUE(Store().Save());
    const std::string save = FileText(Store().GetSavePath());
    const std::string backup = FileText(Store().GetBackupName());
    gameflow::UIPopup* prompt = gameflow::UIPopupManager::Instance().FindPopup("Prompt");
    ASSERT_NE(prompt, nullptr);
    auto promptOpens = [&] {
        return h.FramesUntil([&] { return prompt->IsVisible() && !prompt->GetPanel()->HasMovers(); }, 120);
    };
    auto closePrompt = [&] {
        prompt->FindWidget("btn_ok")->FireEvent(ui::kEventLmbRelease);
        return h.FramesUntil([&] { return !prompt->IsVisible(); }, 120);
    };
    {
        // Smaller than a save: the writes past it fail as on a full disk.
        testsupport::FullDisk full(100000);
        ASSERT_TRUE(full.IsActive());
        EXPECT_FALSE(Store().Save());
        ASSERT_TRUE(promptOpens());
        EXPECT_EQ(prompt->FindWidget("namebox")->GetText(), "Game Not Saved");
        EXPECT_NE(prompt->FindWidget("messagebox")->GetText().find("could not be saved: the disk is full"),
                  std::string::npos);
        ASSERT_TRUE(closePrompt());
        EXPECT_FALSE(Store().Save());
        h.Frames(30);
        EXPECT_FALSE(prompt->IsVisible());
    }
    EXPECT_TRUE(FileText(Store().GetSavePath()) == save);
    EXPECT_TRUE(FileText(Store().GetBackupName()) == backup);
    EXPECT_TRUE(h.messages.empty());

    ASSERT_TRUE(Store().Save());
    {
        testsupport::FullDisk full(100000);
        EXPECT_FALSE(Store().Save());
        EXPECT_TRUE(promptOpens());
    }
    ASSERT_TRUE(closePrompt());
}

} // namespace
