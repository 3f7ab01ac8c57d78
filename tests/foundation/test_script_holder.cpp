// State holders, data tables with their registry, and the script constants.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "foundation/script_test_support.h"
#include "foundation/state_holder.h"
#include "platform/os/stop_signals.h"

using testsupport::LogCapture;
using testsupport::ScriptFolder;

namespace {

struct HintRecord {
    std::string item;
    math::Vec2 offset;
};

// A small data table of the kind the program reads from scripts. It copies the entries into
// records while the state is open, and lookups then work without any Lua state.
class HintTable : public script::StateDataAbstract<HintRecord> {
public:
    explicit HintTable(std::string file) : file(std::move(file)) {
        // The virtual call reaches this class's own LoadData because the constructor body runs
        // once its members are set. LoadData uses the member, as the parameter of the same name
        // has been moved from. The state can be closed right after, since the records hold copies.
        LoadData();
        CloseState();
    }
    void LoadData() override {
        // LoadTable calls this once for each entry that is a table. The callback fills the record
        // and returns the name it is filed under.
        LoadTable(file, "HintOffset", [](const script::LuaObject& entry, HintRecord& record) {
            script::GetString(record.item, entry, "Item", "");
            script::GetVec2(record.offset, entry, "Offset", math::Vec2());
            return record.item;
        });
    }

private:
    std::string file;
};

TEST(StateHolder, LoadScriptKeepsTheStateOrLogsAndDropsIt) {
    ScriptFolder folder;
    folder.Write("config.ini", "Config = { SaveFile = 'corvane', Windowed = 1 }");
    folder.Write("broken.lua", "Config = {");
    LogCapture log;
    script::StateHolder holder;
    script::LuaObject object;
    // Asking before any script is loaded is allowed: the object comes back nil and a warning names
    // it.
    holder.GetObject(object, "Config");
    EXPECT_TRUE(object.IsNil());
    EXPECT_TRUE(log.Contains("Unable to find Object Config : Invalid script file  [MSG_WARNING]"));

    // The extension plays no part, as the contents are run as Lua.
    ASSERT_TRUE(holder.LoadScript("config.ini"));
    std::string save;
    // The first argument is the default, the second receives the result.
    holder.GetObjectString("x", save, "Config", "SaveFile");
    EXPECT_EQ(save, "corvane");
    holder.GetObjectString("x", save, "Nothing", "SaveFile");
    EXPECT_EQ(save, "x");
    // Windowed is the number 1 in the script, which counts as true.
    EXPECT_TRUE(holder.GetObjectBool(false, "Config", "Windowed"));
    EXPECT_TRUE(holder.GetObjectBool(true, "Nothing", "Windowed"));

    // Loading again over a held state replaces it (the old one is closed, not lost).
    EXPECT_FALSE(holder.LoadScript("broken.lua"));
    // A failed load leaves the holder without a state. The earlier configuration is not kept, so
    // callers have to check the result before reading on.
    EXPECT_EQ(holder.GetState(), nullptr);
    EXPECT_TRUE(log.Contains("Unable to load Script from broken.lua!  [MSG_ERROR]"));
}

// A script that only grows is stopped at the state's memory budget with the file named; the holder then
// loads a sound file as before. (The start-up test grows a configuration by doubling a string.)
TEST(StateHolder, AScriptThatOutgrowsTheMemoryBudgetIsStoppedAndNamed) {
    ScriptFolder folder;
    // Sixteen doublings make a string of 65536 bytes, and each pass stores another one of about
    // that size. Some 4096 of them fill 256 MB, so the limit is reached by the sum of many modest
    // allocations and not by one large request.
    folder.Write("tables.lua", "local s, t, i = 'x', {}, 1\nfor n = 1, 16 do s = s .. s end\n"
                               "while true do t[i] = s .. i i = i + 1 end\n");
    folder.Write("config.ini", "Config = { SaveFile = 'kept' }");
    LogCapture log;
    script::StateHolder holder;
    EXPECT_FALSE(holder.LoadScript("tables.lua"));
    EXPECT_EQ(holder.GetState(), nullptr);
    EXPECT_TRUE(log.Contains("Script tables.lua stopped: it took more than 256 MB of memory  [MSG_ERROR]"));
    EXPECT_TRUE(log.Contains("Unable to load Script from tables.lua!  [MSG_ERROR]"));
    // The limit belongs to the state and not to the holder, which starts again with a new one.
    ASSERT_TRUE(holder.LoadScript("config.ini"));
    std::string save;
    holder.GetObjectString("x", save, "Config", "SaveFile");
    EXPECT_EQ(save, "kept");
}

// A request to end the program (SIGTERM) stops a script file that would not end by itself, however it
// was started; the console's commands still run on the way out.
TEST(StateHolder, ARequestToEndStopsARunningScriptFile) {
    ScriptFolder folder;
    folder.Write("loop.lua", "while true do end\n");
    // Must come before the raise. Without a handler installed, SIGTERM would end the test program.
    os::InstallStopSignals();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    LogCapture log;
    script::StateHolder holder;
    // The script loops without end, so a missing check for the request would show as a hang and
    // not as a failed expectation.
    EXPECT_FALSE(holder.LoadScript("loop.lua"));
    EXPECT_TRUE(log.Contains("Script loop.lua stopped: the program is ending  [MSG_WARNING]"));
    // The same file is started through DoFile on a state without a holder, to show that the stop
    // doesn't depend on how it was run.
    lua_State* bare = script::NewState(false);
    EXPECT_FALSE(script::DoFile(bare, "loop.lua"));
    // The request to end is still pending here, yet text given to DoString runs to its end, and n
    // must reach the full 5000.
    EXPECT_EQ(script::DoString(bare, "n = 0 for i = 1, 5000 do n = n + 1 end"), 0);
    EXPECT_EQ(testsupport::Global(bare, "n").GetNumber(), 5000.0);
    script::CloseState(bare);
    os::RemoveStopSignals();
}

TEST(StateDataAbstract, ReadsTableEntriesKeepingTheFirstOfANameAndSkippingNonTables) {
    ScriptFolder folder;
    folder.Write("infos/hintoffset.lua", R"(
        HintOffset = {
            { Item = "Key", Offset = { 0.1, 0.2 } },
            "not a table",
            { Item = "key", Offset = { 9, 9 } },
            { Item = "Lamp" },
            [7] = { Item = "Beyond" },
        }
    )");
    LogCapture log;
    HintTable table("infos/hintoffset.lua");
    EXPECT_EQ(table.GetState(), nullptr);
    // Key and Lamp. The second "key" is a duplicate apart from its case, and the plain string is
    // passed over without ending the walk.
    EXPECT_EQ(table.records.Count(), 2);
    ASSERT_NE(table.Find("KEY"), nullptr);
    EXPECT_FLOAT_EQ(table.Find("key")->offset.x, 0.1f);
    // An entry without an Offset is still stored, with the default vector in its place.
    EXPECT_NE(table.Find("Lamp"), nullptr);
    // Five entries are counted, so index 5 (nil) is the last one looked at.
    EXPECT_EQ(table.Find("Beyond"), nullptr);
}

TEST(StateDataAbstract, FailuresLeaveAnEmptyTable) {
    ScriptFolder folder;
    folder.Write("infos/wrong.lua", "HintOffset = 5");
    // The table is complete before the last line fails. Since the script as a whole did not load,
    // the finished entry A is not taken either.
    folder.Write("infos/half.lua", "HintOffset = { { Item = 'A' } }\nerror_here()");
    LogCapture log;
    HintTable missing("infos/none.lua");
    EXPECT_EQ(missing.records.Count(), 0);
    HintTable wrong("infos/wrong.lua");
    EXPECT_EQ(wrong.records.Count(), 0);
    HintTable half("infos/half.lua");
    EXPECT_EQ(half.records.Count(), 0);
    EXPECT_TRUE(log.Contains("Unable to load Script from infos/half.lua!"));
}

TEST(StateDataRegistry, TracksLiveTablesInOrder) {
    ScriptFolder folder;
    LogCapture log;
    auto& list = script::StateDataRegistry::Instance();
    // Tables made elsewhere may be registered already, so positions are counted from the present
    // size.
    const size_t before = list.size();
    {
        // The file doesn't exist, but a table is registered for as long as it lives, whether or
        // not it loaded.
        HintTable a("a.lua");
        {
            HintTable b("b.lua");
            ASSERT_EQ(list.size(), before + 2);
            EXPECT_EQ(list[before], &a);
            EXPECT_EQ(list[before + 1], &b);
        }
        // Leaving the inner scope destroys b, which takes itself off the list. A pointer left
        // behind would dangle for anyone walking the registry.
        ASSERT_EQ(list.size(), before + 1);
        EXPECT_EQ(list[before], &a);
    }
    EXPECT_EQ(list.size(), before);
}

TEST(ScriptConstants, ReadsNamedValuesWithTheFirstOfANameKept) {
    ScriptFolder folder;
    folder.Write("infos/constants.lua", R"(
        Constants = {
            { Name = "GLINT_TIMER", Data = 12 },
            { Name = "glint_timer", Data = 99 },
            { Name = "NO_DATA" },
            { Name = "", Data = 3 },
            { Data = 4 },
            "skip",
        }
    )");
    LogCapture log;
    // The constants are shared and read once, so the reset makes the next lookup read this test's
    // file.
    script::ScriptConstants::ResetForTests();
    EXPECT_FLOAT_EQ(script::GetConstant("GLINT_TIMER", 15.0f), 12.0f);
    EXPECT_FLOAT_EQ(script::GetConstant("Glint_Timer", 15.0f), 12.0f);
    // The name is there but has no Data, so it is stored as 0 and that wins over the caller's 5.
    // The default is meant for names that are absent, as on the next line.
    EXPECT_FLOAT_EQ(script::GetConstant("NO_DATA", 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(script::GetConstant("HINT_RELOAD_TIME", 15.0f), 15.0f);
    // GLINT_TIMER and NO_DATA. The duplicate, the empty name, the entry without a name and the
    // plain string add nothing.
    EXPECT_EQ(script::ScriptConstants::Instance().values.Count(), 2);
    EXPECT_EQ(script::ScriptConstants::Instance().GetState(), nullptr);
    // Keeps these values from reaching later tests, which would otherwise find 12 for GLINT_TIMER.
    script::ScriptConstants::ResetForTests();
}

TEST(ScriptConstants, MissingFileGivesDefaults) {
    ScriptFolder folder;
    LogCapture log;
    script::ScriptConstants::ResetForTests();
    // The first lookup triggers the load. Its failure is logged and the caller still gets a usable
    // number.
    EXPECT_FLOAT_EQ(script::GetConstant("SKIP_RELOAD_TIME", 30.0f), 30.0f);
    EXPECT_TRUE(log.Contains("Unable to load Script from infos/constants.lua!"));
    script::ScriptConstants::ResetForTests();
}

} // namespace
