// The sample game's infos/ files through the tables, and the record dump that the developer console
// shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <lua.hpp>
#include <string>
#include <vector>

#include "foundation/scripthelper.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_item_data.h"
#include "hom_data/data_test_support.h"

using testsupport::LogCapture;

namespace {

// Collects every finding of the tables.
struct Findings : hom::DataReport {
    // Registering in the constructor and clearing in the destructor ties the report pointer to
    // this object's lifetime, so the tables are never left pointing at a listener that has gone
    // out of scope.
    Findings() { hom::SetDataReport(this); }
    ~Findings() override { hom::SetDataReport(nullptr); }
    void Finding(const std::string& file, int row, const std::string& text) override {
        texts.push_back(file + " row " + std::to_string(row) + ": " + text);
    }
    std::vector<std::string> texts;
};

// Runs its tests from inside the content folder, because the table files are named by relative
// paths such as infos/items.lua.
class SampleContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables load on first use and then stay loaded, so they are reset here to make the
        // test read the sample files and not rows left over from an earlier test.
        hom::ResetDataTablesForTests();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(std::string(ENGINE_SOURCE_DIR) + "/content");
    }
    void TearDown() override {
        hom::ResetDataTablesForTests();
        std::filesystem::current_path(previous);
    }
    std::filesystem::path previous;
};

TEST_F(SampleContent, EveryTableLoadsWithoutAFinding) {
    // The listener has to stand before the loop below, since a table reads its file when its
    // instance is first asked for and would report its findings at that moment.
    Findings findings;
    LogCapture log;
    for (const hom::DataTableEntry& table : hom::DataTables()) {
        EXPECT_GT(table.instance().GetRecordCount(), 0) << table.name;
    }
    // Turning each finding into a failure of its own lets one run list them all, where a single
    // assertion would only tell that there were some.
    for (const std::string& text : findings.texts) {
        ADD_FAILURE() << text;
    }
    EXPECT_FALSE(log.Contains("[MSG_WARNING]"));
    EXPECT_FALSE(log.Contains("[MSG_ERROR]"));
}

TEST_F(SampleContent, TheHiddenObjectSceneFindsItsListItemsAndGroup) {
    const MinigameInfo* game = MinigameData::Instance().Find("ho001a");
    ASSERT_NE(game, nullptr);
    const ItemListInfo* list = ItemListData::Instance().Find(game->ItemList);
    ASSERT_NE(list, nullptr);
    int groups = 0;
    for (const auto& entry : list->Entries) {
        // A group entry names a record in GroupData and any other entry names one in ItemData, so
        // the lookup depends on this flag.
        if (entry->IsGroup) {
            ++groups;
            EXPECT_NE(GroupData::Instance().Find(entry->Item), nullptr) << entry->Item;
            EXPECT_TRUE(entry->Matches("ho001a_ticket002"));
        } else {
            EXPECT_NE(ItemData::Instance().Find(entry->Item), nullptr) << entry->Item;
        }
    }
    // Also proves that the group branch above ran; a list without groups would otherwise pass it
    // by.
    EXPECT_EQ(groups, 1);
    EXPECT_NE(ItemData::Instance().Find(game->RewardItem), nullptr);
    EXPECT_NE(RoomData::Instance().Find(game->Room), nullptr);
}

TEST_F(SampleContent, TheConsoleCommandLogsOneRecord) {
    lua_State* state = script::NewState(false);
    ASSERT_NE(state, nullptr);
    hom::RegisterDataConsoleCommands(state);
    LogCapture log;
    EXPECT_EQ(script::DoString(state, "DumpRecord('items', 'RM001_UMBRELLA')"), 0);
    EXPECT_TRUE(log.Contains("infos/items.lua: RM001_UMBRELLA  [MSG_COMMENT]"));
    EXPECT_TRUE(log.Contains("   Name = \"rm001_umbrella\"  [MSG_COMMENT]"));
    EXPECT_TRUE(log.Contains("   AddInventory = \"umbrella\"  [MSG_COMMENT]"));
    EXPECT_TRUE(log.Contains("   MaxQuantity = 1  [MSG_COMMENT]"));
    // Without clearing, text from the previous dump could satisfy the checks that follow.
    log.Clear();
    EXPECT_EQ(script::DoString(state, "DumpRecord('ActionData', 'rm001_note_first_read')"), 0);
    EXPECT_TRUE(log.Contains("Row 3:"));
    EXPECT_TRUE(log.Contains("Action = \"ACTIVATE_INVENTORY\""));
    log.Clear();
    // All three bad calls share one chunk, so each must log its complaint without raising a Lua
    // error: an error in the first would stop the chunk before the other two.
    EXPECT_EQ(
        script::DoString(state, "DumpRecord('items', 'nothing') DumpRecord('nonsense', 'x') DumpRecord()"),
        0);
    EXPECT_TRUE(log.Contains("No record nothing in infos/items.lua"));
    EXPECT_TRUE(log.Contains("No data table nonsense"));
    EXPECT_TRUE(log.Contains("DumpRecord(table, key)"));
    script::CloseState(state);
}

// A thing whose glow draws it (the game's "InnerGlow" keeps the thing from drawing itself) needs a picture
// of its own name among the sprites, or it vanishes while it glows.
TEST_F(SampleContent, EveryThingAGlowDrawsHasAPictureOfItsName) {
    lua_State* state = script::NewState(false);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(script::DoString(state, "dofile('img/sprites.lua')"), 0);
    // Gathers the picture names into a Lua set by walking the array from 1 to its first empty
    // slot, so the loop below needs one lookup per item.
    ASSERT_EQ(script::DoString(state,
                               "names = {} local i = 1 while Sprites[i] do names[Sprites[i].Name] = true "
                               "i = i + 1 end"),
              0);
    int glowing = 0;
    ItemData::Instance().records.ForEach([&](ItemInfo* item) {
        // This return leaves only the lambda, so ForEach goes on with the next record.
        if (!item || item->GlowFX != "InnerGlow")
            return;
        ++glowing;
        ASSERT_EQ(script::DoString(state, "found = names['" + item->Name + "'] ~= nil"), 0);
        lua_getglobal(state, "found");
        EXPECT_TRUE(lua_toboolean(state, -1))
            << item->Name << " glows, and img/sprites.lua has no picture of that name";
        // Takes off the value that lua_getglobal pushed, so the Lua stack does not grow with the
        // number of glowing items.
        lua_pop(state, 1);
    });
    // With no glowing item the checks above would never run and the test would pass without having
    // looked at anything.
    EXPECT_GT(glowing, 0);
    script::CloseState(state);
}

} // namespace
