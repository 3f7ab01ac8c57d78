// The save-file dumper and its damaged fixtures, and how the game's store loads each fixture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_inventory.h"
#include "save_dump.h"
#include "save_test_support.h"

namespace {

namespace fs = std::filesystem;
using savetest::FrameworkTest;

// Builds one well-filled save through the store itself, then gives its bytes to the dumper, the
// fixture maker and the command-line tool.
class SaveDumpTest : public FrameworkTest {
protected:
    // Two players; the second with an item, a journal page, a changed room item, a chapter sub-game
    // and an unfinished scene; shared and own keywords; a tutorial step.
    std::vector<uint8_t> GoodFile() {
        store->AddProfile("ann", "english", "");
        // The profile added last becomes the current one, which is why GetCurrent on the next line
        // returns ben and the dump expects "current 1".
        store->AddProfile("ben", "english", "");
        hom::HOMProfile& ben = *HOMProfileData::Instance().GetCurrent();
        ben.SetCurrentRoom("rm002", false);
        auto entry = std::make_unique<hom::HOMInventoryEntry>();
        entry->item = ItemData::Instance().Find("umbrella");
        entry->count = 1;
        ben.currentSubGame->inventory->entries.push_back(std::move(entry));
        auto page = std::make_unique<hom::HOMJournalEntry>(ben.currentSubGame->journal.get(),
                                                           JournalData::Instance().Find("jn001"));
        // These numbers come back in the dump as "states 2 1".
        page->pageStates = {2, 1};
        ben.currentSubGame->journal->entries.push_back(std::move(page));
        hom::HOMItemSaveRecord record;
        record.key = "rm002_box";
        record.room = "rm002";
        record.state = "open";
        ben.itemRecords->Add(std::make_unique<hom::HOMItemSaveRecord>(record));
        // Selecting chapter2 adds a second sub-game to the profile, and selecting main again
        // leaves the game where the inventory and journal were filled. The dump therefore counts 2
        // sub-games.
        ben.SelectSubGame("chapter2");
        ben.SelectSubGame("main");
        // A bare keyword is stored as 1 and "[+3]" adds to a count that starts from nothing, so
        // the dump shows door_open = 1 and visits = 3.
        store->SetKeywords("door_open, visits[+3]", false, nullptr, false);
        savetest::StandInRoom room;
        savetest::StandInHO game(&room);
        auto item = std::make_unique<hom::HOMHOItemEntry>();
        item->info = ItemData::Instance().Find("ticket_a");
        item->found = true;
        game.items.push_back(std::move(item));
        hom::HOMMinigameSaveRecord* scene =
            hom::HOMMinigameSaveData::Instance().GetRecord("ho_normal", "ho001a");
        scene->StoreFrom(game);
        // Set by hand after StoreFrom, so the saved record counts as valid whatever state that
        // call leaves the flag in.
        scene->invalid = false;
        store->SetSavedTutorialStep("tut_use");
        // EXPECT is needed here because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(store->Save());
        return ReadSave();
    }
};

TEST_F(SaveDumpTest, DumpShowsEveryBlock) {
    const std::vector<uint8_t> good = GoodFile();
    std::string text;
    savedump::Layout layout;
    ASSERT_TRUE(savedump::Dump(good, text, &layout)) << text;
    EXPECT_TRUE(layout.complete);
    // The parse must end exactly at the last byte, which the dump also states as "0 left over".
    EXPECT_EQ(layout.end, good.size());
    // Each text is searched for on its own, so neither the order of the blocks nor the text
    // between them is checked.
    for (const char* line :
         {"checksum 0x", "(ok)", "2 profiles, current 1", "profile 1: \"ben\", language \"english\"",
          "profile data (offset 285549): 2 profiles", "profile 1 \"ben\": 2 sub-games",
          "sub-game \"main\": current room \"rm002\", previous room \"\"", "umbrella: count 1, uses 0",
          "jn001: page 0, states 2 1", "rm002_box: room rm002", "state \"open\"", "door_open = 1",
          "visits = 3", "mini-game records (offset",
          "ho_normal_ho001a_2: kind ho_normal, mini-game ho001a, profile 1", "ticket_a: found 1, absent 1",
          "tutorial (offset", "step \"tut_use\"", "0 left over"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    // A damaged file says where it stops.
    std::vector<uint8_t> cut(good.begin(), good.end() - 10);
    std::string partial;
    // Ten bytes short, the file breaks off in its closing tutorial step. Dump returns false but
    // still fills the text, and its error names the block and the offset.
    EXPECT_FALSE(savedump::Dump(cut, partial));
    EXPECT_NE(partial.find("error: tutorial step at offset"), std::string::npos) << partial;
}

// Each fixture, with no backup, loads through the damaged-file path: the player is told, the store
// starts empty and the damaged file is kept; with a backup the backup comes back.
TEST_F(SaveDumpTest, EveryFixtureLoadsAsADamagedFile) {
    // The good bytes are held in memory because the loop below deletes the save files before each
    // round.
    const std::vector<uint8_t> good = GoodFile();
    std::vector<savedump::Fixture> fixtures;
    std::string error;
    ASSERT_TRUE(savedump::MakeFixtures(good, fixtures, error)) << error;
    // The messages below are matched to the fixtures by index, so a changed number of fixtures
    // must stop the test here.
    ASSERT_EQ(fixtures.size(), 4u);
    // The third fixture is reported for its mini-game data, not its profiles, yet without a backup
    // it must leave the store with no profiles either.
    const char* messages[] = {"Error loading HOMProfileData!", "Error loading HOMProfileData!",
                              "Error loading Minigame Data!", "Error loading HOMProfileData!"};
    for (size_t i = 0; i < fixtures.size(); ++i) {
        SCOPED_TRACE(fixtures[i].name);
        for (bool withBackup : {false, true}) {
            SCOPED_TRACE(withBackup ? "with backup" : "without backup");
            for (const auto& entry : fs::directory_iterator(folder.Path())) {
                // rfind with position 0 tests for a prefix. It removes the save, its backup and
                // the damaged copies of the round before, so that a leftover backup cannot rescue
                // the round that is meant to have none.
                if (entry.path().filename().string().rfind("morv_test", 0) == 0) {
                    fs::remove(entry.path());
                }
            }
            WriteSave(fixtures[i].bytes);
            if (withBackup) {
                // The backup bears the name of the save with an underscore added.
                folder.Write("morv_test.rms_", std::string(good.begin(), good.end()));
            }
            boxes.clear();
            boxTexts.clear();
            log.Clear();
            auto next = Reopen();
            // Load succeeds just when the backup could be restored, so the loop flag is itself the
            // expected result.
            EXPECT_EQ(next->Load(), withBackup);
            store = std::move(next);
            EXPECT_TRUE(log.Contains(messages[i]));
            EXPECT_EQ(boxes, (std::vector<std::string>{"Saved Game Corrupted"}));
            // The reset text only when nothing came back; where the damaged file went, either way.
            const std::string kept = store->GetDamagedName();
            EXPECT_EQ(
                boxTexts,
                (std::vector<std::string>{
                    withBackup ? "Your saved game was damaged. It has been kept as " + kept +
                                     ", and its last backup has been restored."
                               : "Your profile has been corrupted, and is being reset.\nThe damaged file "
                                 "has been kept as " +
                                     kept + "."}));
            // The kept copy must match the damaged file byte for byte, also when a backup has
            // taken its place.
            EXPECT_EQ(testsupport::ScratchDir::ReadAll(store->GetDamagedName()),
                      std::string(fixtures[i].bytes.begin(), fixtures[i].bytes.end()));
            if (withBackup) {
                EXPECT_EQ(store->header.profileCount, 2);
                EXPECT_EQ(HOMProfileData::Instance().GetCount(), 2);
                EXPECT_EQ(hom::HOMMinigameSaveData::Instance().GetRecordCount(), 1);
            } else {
                // The header and the profile table hold separate counts, and both must be back at
                // zero.
                EXPECT_EQ(store->header.profileCount, 0);
                EXPECT_EQ(HOMProfileData::Instance().GetCount(), 0);
            }
        }
    }
}

TEST_F(SaveDumpTest, ProgramDumpsAndMakesFixturesAndSeeds) {
    // Called for its side effect: it leaves a valid save on disk for the tool to read, and the
    // returned bytes are not needed.
    GoodFile();
    const std::string tool = std::string(ENGINE_BINARY_DIR) + "/tools/savedump/savedump";
    if (!fs::exists(tool)) {
        GTEST_SKIP() << "savedump not built";
    }
    // Runs the tool through the shell with its error output joined to the normal output, so one
    // string holds both. The pipe is read to its end before pclose collects the exit status; -1
    // means the tool could not be started.
    auto run = [&](const std::string& arguments, std::string& output) {
        FILE* pipe = popen((tool + " " + arguments + " 2>&1").c_str(), "r");
        char buffer[4096];
        output.clear();
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        return pipe != nullptr ? WEXITSTATUS(pclose(pipe)) : -1;
    };
    std::string output;
    EXPECT_EQ(run(store->GetSavePath(), output), 0);
    EXPECT_EQ(output.rfind("file: ", 0), 0u) << output;
    const std::string out = folder.Path("fixtures");
    fs::create_directories(out);
    EXPECT_EQ(run("--make-fixtures " + store->GetSavePath() + " " + out, output), 0) << output;
    EXPECT_TRUE(fs::exists(out + "/eight_profiles.rms"));
    // Exit statuses are told apart throughout: 0 for success, 1 for a file that cannot be read as
    // a save, 2 for a call without arguments.
    EXPECT_EQ(run(out + "/unknown_record_kind.rms", output), 1);
    EXPECT_NE(output.find("unknown record kind \"no_such_kind\""), std::string::npos) << output;
    EXPECT_EQ(run("--make-seeds " + store->GetSavePath() + " " + out, output), 0) << output;
    // The seed leaves out the first 285549 bytes, the offset at which the dump finds the profile
    // data, and has one byte more. A save of 286000 bytes would give a seed of 452.
    EXPECT_EQ(fs::file_size(out + "/good.seed"), fs::file_size(store->GetSavePath()) - 285549 + 1);
    EXPECT_EQ(run("", output), 2);
    // A folder is no save file: said so, with a failure status, for the dump and the fixtures alike.
    for (const std::string& arguments : {out, "--make-fixtures " + out + " " + out}) {
        EXPECT_EQ(run(arguments, output), 1) << arguments;
        EXPECT_NE(output.find("savedump: " + out + " is not a save file"), std::string::npos) << output;
    }
}

} // namespace
