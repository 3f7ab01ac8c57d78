// The framework's save data in the running sample game: a profile made in the create-profile popup gets
// its framework profile, and rooms, inventory, keywords and mini-game records follow the selected
// profile through deletions and restarts (each restart with the framework as a new process has it).
#include <gtest/gtest.h>

#include <string>

#include "app/app_harness.h"
#include "foundation/console.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/data/keyword_def_data.h"
#include "hom/rooms/hom_inventory.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using harness::AppHarness;

// What a new process starts without.
void ForgetFramework() {
    hom::ResetDataTablesForTests();
    HOMProfileData::ResetForTests();
    hom::HOMMinigameSaveData::ResetForTests();
    KeywordDefData::ResetForTests();
    hom::JournalEnabled = false;
    HOMGameRMS::SetSaveLevel(1);
}

class FrameworkSaves : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetFramework();
        ASSERT_TRUE(h.Start());
    }
    void TearDown() override {
        if (h.app)
            h.Stop();
        ForgetFramework();
    }

    void Restart() {
        h.Stop();
        gameflow::GameFlowManager::Instance().Reset();
        audio::AudioManager::ResetForTests();
        audio::BassAudio::ResetForTests();
        ForgetFramework();
        ASSERT_TRUE(h.Start());
    }
    bool PopupShown(const char* name) {
        for (int i = 0; i < 120; ++i) {
            const gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().FindPopup(name);
            if (box && box->IsVisible() && !box->GetPanel()->HasMovers())
                return true;
            if (!h.Frames(1))
                return false;
        }
        return false;
    }
    static void Console(const std::string& line) { console::Console::Instance().Execute(line); }

    static HOMGameRMS& Store() { return *HOMGameRMS::Instance(); }
    static hom::HOMProfile* Profile(int index) { return HOMProfileData::Instance().GetProfile(index); }
    static hom::HOMSubGame* Main(int index) {
        hom::HOMProfile* profile = Profile(index);
        return profile ? profile->subGames.Find("main") : nullptr;
    }
    // A hidden-object record of the current profile with one found item, as the scene stores it.
    static void StoreFoundItem(const std::string& game, const std::string& item) {
        auto* record = dynamic_cast<hom::HOMMinigameSaveRecordHO*>(
            hom::HOMMinigameSaveData::Instance().GetRecord("ho_normal", game));
        ASSERT_NE(record, nullptr);
        record->items.push_back({item, true, false});
        record->invalid = false;
    }
    static const hom::HOMMinigameSaveRecordHO* Record(const std::string& key) {
        return dynamic_cast<const hom::HOMMinigameSaveRecordHO*>(
            hom::HOMMinigameSaveData::Instance().FindRecord(key));
    }

    AppHarness h;
};

TEST_F(FrameworkSaves, ProfilesKeepTheirDataThroughDeletionsAndRestarts) {
    // The first profile, through the popup "Change Player" opens while there is none.
    ASSERT_NE(HOMGameRMS::Instance(), nullptr);
    EXPECT_EQ(HOMGameRMS::GetSaveLevel(), 2);
    ui::UIWidget* menu = ui::UIManager::Instance().FindPanel("main_menu");
    ui::UIWidget* changeUser = menu ? menu->FindChild("CHANGE_USER") : nullptr;
    ASSERT_NE(changeUser, nullptr);
    changeUser->FireEvent(ui::kEventLmbRelease);
    ASSERT_TRUE(PopupShown("CreateProfile"));
    // The box offers "Player"; the player rubs it out first.
    for (int i = 0; i < 6; ++i) {
        h.KeyDown(8);
        h.KeyUp(8);
    }
    ASSERT_TRUE(h.Frames(1));
    h.Type(u"Ada");
    ASSERT_TRUE(h.Frames(1));
    ui::UIWidget* ok =
        gameflow::UIPopupManager::Instance().FindPopup("CreateProfile")->FindWidget("OKWidget");
    ASSERT_NE(ok, nullptr);
    ok->FireEvent(ui::kEventLmbRelease);
    ASSERT_TRUE(h.Frames(1));
    ASSERT_EQ(HOMProfileData::Instance().GetCount(), 1);
    ASSERT_EQ(HOMProfileData::Instance().GetCurrent(), Profile(0));
    EXPECT_EQ(Profile(0)->name, "Ada");
    ASSERT_NE(Main(0), nullptr);
    EXPECT_EQ(Profile(0)->currentSubGame, Main(0));
    EXPECT_EQ(Main(0)->inventory->GetEntryCount(), 0);
    ASSERT_NE(Main(0)->journal, nullptr);
    EXPECT_TRUE(Main(0)->journal->entries.empty());
    EXPECT_EQ(Profile(0)->itemRecords->Count(), 0);

    // Ada's progress: a room, an item carried, her own keyword and a shared one, a half-done scene.
    Profile(0)->SetCurrentRoom("rm001", false);
    ItemInfo* umbrella = ItemData::Instance().Find("rm001_umbrella");
    ASSERT_NE(umbrella, nullptr);
    auto entry = std::make_unique<hom::HOMInventoryEntry>();
    entry->item = umbrella;
    entry->count = 1;
    Main(0)->inventory->entries.push_back(std::move(entry));
    Console("SetKeywords('rm001_ruvel_appear, intro_seen')");
    StoreFoundItem("ho001a", "rm001_note");

    // Ben and Cy; Cy has a keyword and a scene record of her own.
    ASSERT_TRUE(Store().AddProfile("Ben", "english", ""));
    ASSERT_TRUE(Store().AddProfile("Cy", "english", ""));
    ASSERT_EQ(HOMProfileData::Instance().GetCurrent(), Profile(2));
    EXPECT_FALSE(Store().TestKeywords("rm001_ruvel_appear"));
    EXPECT_TRUE(Store().TestKeywords("intro_seen"));
    Console("SetKeywords('rm003_key[+2]')");
    StoreFoundItem("ho001a", "rm001_umbrella");
    ASSERT_NE(Record("ho_normal_ho001a_3"), nullptr);

    // Ben goes: Cy moves down, with her keyword and her record.
    Store().DeleteProfile(1);
    ASSERT_EQ(HOMProfileData::Instance().GetCount(), 2);
    EXPECT_EQ(Profile(1)->name, "Cy");
    EXPECT_EQ(Record("ho_normal_ho001a_3"), nullptr);
    ASSERT_NE(Record("ho_normal_ho001a_2"), nullptr);

    Store().SelectProfile(0);
    Restart();

    // Ada comes back as she was left.
    ASSERT_EQ(HOMProfileData::Instance().GetCount(), 2);
    ASSERT_EQ(HOMProfileData::Instance().GetCurrent(), Profile(0));
    EXPECT_EQ(Profile(0)->name, "Ada");
    ASSERT_NE(Main(0), nullptr);
    EXPECT_EQ(Main(0)->currentRoom, "rm001");
    ASSERT_EQ(Main(0)->inventory->GetEntryCount(), 1);
    EXPECT_EQ(Main(0)->inventory->GetEntry(0)->item, ItemData::Instance().Find("rm001_umbrella"));
    EXPECT_TRUE(Store().TestKeywords("rm001_ruvel_appear; intro_seen"));
    EXPECT_FALSE(Store().TestKeywords("rm003_key"));
    // The records were read: the start-up registered their kinds before the store read its file.
    const hom::HOMMinigameSaveRecordHO* ada = Record("ho_normal_ho001a_1");
    ASSERT_NE(ada, nullptr);
    ASSERT_EQ(ada->items.size(), 1u);
    EXPECT_EQ(ada->items[0].name, "rm001_note");
    const hom::HOMMinigameSaveRecordHO* cy = Record("ho_normal_ho001a_2");
    ASSERT_NE(cy, nullptr);
    ASSERT_EQ(cy->items.size(), 1u);
    EXPECT_EQ(cy->items[0].name, "rm001_umbrella");
    EXPECT_FALSE(h.LogText().find("Error loading") != std::string::npos) << h.LogText();

    // Picking Cy switches everything the game asks for.
    Store().SelectProfile(1);
    EXPECT_EQ(HOMProfileData::Instance().GetCurrent(), Profile(1));
    EXPECT_EQ(hom::HOMInventory::Instance(), Main(1)->inventory.get());
    EXPECT_EQ(hom::HOMInventory::Instance()->GetEntryCount(), 0);
    EXPECT_TRUE(Store().TestKeywords("rm003_key[2], intro_seen"));
    EXPECT_FALSE(Store().TestKeywords("rm001_ruvel_appear"));
    EXPECT_EQ(hom::HOMMinigameSaveData::Instance().GetRecord("ho_normal", "ho001a"), cy);
}

} // namespace
