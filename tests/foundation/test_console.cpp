#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <lua.hpp>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "foundation/console.h"
#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = testing::TempDir() + "console_test_" + std::to_string(::getpid()) + ".lua";
        std::ofstream(path)
            << "Console = { TextHeight = 0.5 }\nfunction Count() counter = (counter or 0) + 1 end\n";
        // The log hook feeds the single console, so the tests use it.
        console = &console::Console::Instance();
        console->visible = console->locked = false;
        console->echo = true;
        console->history.clear();
        console->historyPosition = 0;
        console->bindings.clear();
        console->commandLine.clear();
        console->textHeight = 0.35f;
        console->Init(path);
    }
    void TearDown() override {
        console->Shutdown();
        std::remove(path.c_str());
    }
    void Press(int code) {
        input::KeyState key;
        key.code = code;
        key.down = true;
        console->OnKeyDown(key);
    }
    void Type(const std::string& text) {
        for (char c : text)
            console->OnChar(static_cast<unsigned char>(c));
    }
    std::string path;
    console::Console* console = nullptr;
};

TEST_F(ConsoleTest, SettingsAndEchoOrder) {
    EXPECT_FLOAT_EQ(console->textHeight, 0.5f);
    EXPECT_FLOAT_EQ(console->backgroundHeight, 0.45f);
    Press(console::Console::kKeyToggle);
    ASSERT_TRUE(console->visible);
    Type("print(1)");
    Press(console::Console::kKeyEnter);
    const std::vector<std::string> lines = console->GetLines();
    ASSERT_GE(lines.size(), 3u);
    // The command, the printed log entry (through the log hook), the echo.
    EXPECT_EQ(lines[lines.size() - 3], "print(1)");
    EXPECT_NE(lines[lines.size() - 2].find("1"), std::string::npos);
    EXPECT_EQ(lines.back(), "print(1)");
    EXPECT_TRUE(console->commandLine.empty());
}

TEST_F(ConsoleTest, HistoryWalksAndStopsAtEnds) {
    Press(console::Console::kKeyToggle);
    Press(console::Console::kKeyUp); // empty history
    EXPECT_TRUE(console->commandLine.empty());
    for (const char* command : {"a=1", "b=2", "c=3"}) {
        Type(command);
        Press(console::Console::kKeyEnter);
    }
    for (const char* expected : {"c=3", "b=2", "a=1", "a=1"}) {
        Press(console::Console::kKeyUp);
        EXPECT_EQ(console->commandLine, expected);
    }
    Press(console::Console::kKeyDown);
    Press(console::Console::kKeyDown);
    Press(console::Console::kKeyDown);
    EXPECT_EQ(console->commandLine, "c=3");
}

TEST_F(ConsoleTest, EmptyEnterAddsHistoryOnly) {
    Press(console::Console::kKeyToggle);
    const size_t before = console->GetLines().size();
    Press(console::Console::kKeyEnter);
    EXPECT_EQ(console->GetLines().size(), before);
    ASSERT_EQ(console->history.size(), 1u);
    EXPECT_EQ(console->history[0], "");
}

TEST_F(ConsoleTest, BindingsRunHiddenAndLockedButLockBlocksToggle) {
    console->BindKey(27, "Count()");
    console->BindKey(27, "Count() Count()"); // replaces
    console->SetLocked(true);
    Press(27);
    Press(console::Console::kKeyToggle);
    EXPECT_FALSE(console->visible);
    console->SetLocked(false);
    Press(27);
    console->echo = false;
    console->Execute("result = counter");
    console->Execute("print(result)");
    EXPECT_NE(console->GetLines().back().find("4"), std::string::npos);
    ASSERT_EQ(console->bindings.size(), 1u);
}

TEST_F(ConsoleTest, CharactersAndLineLimits) {
    Press(console::Console::kKeyToggle);
    console->OnChar(200);
    console->OnChar(0x141); // low byte in range, but not a plain character
    console->OnChar(31);
    Type("ab");
    Press(console::Console::kKeyBackspace);
    EXPECT_EQ(console->commandLine, "a");
    console->AddLine("with newline\n");
    EXPECT_EQ(console->GetLines().back(), "with newline");
    for (int i = 0; i < 120; ++i)
        console->AddLine("line " + std::to_string(i));
    const auto lines = console->GetLines();
    ASSERT_EQ(lines.size(), console::Console::kMaxLines);
    EXPECT_EQ(lines.back(), "line 119"); // the newest lines stay
    EXPECT_EQ(lines.front(), "line 70");
}

TEST_F(ConsoleTest, CommandsLeaveNothingOnTheScriptStack) {
    console->echo = false;
    lua_State* state = console->GetState();
    ASSERT_NE(state, nullptr);
    const int top = lua_gettop(state);
    for (int i = 0; i < 300; ++i) {
        console->Execute("return 1, 2, 3, 'results'");
        console->Execute("error('a failing command')");
        console->Execute("this is not lua");
    }
    EXPECT_EQ(lua_gettop(state), top);
    console->Execute("print('still working')");
    EXPECT_NE(console->GetLines().back().find("still working"), std::string::npos);
}

// A command that fills its state to the memory budget inside pcall and returns leaves the state at the
// budget. The engine's own reads still get their memory, the next command that grows fails as a script
// error, and one that lets go of the hoard brings the console back.
TEST_F(ConsoleTest, AStateAtItsMemoryBudgetRefusesScriptsAndGoesOn) {
    console->echo = false;
    lua_State* state = console->GetState();
    ASSERT_NE(state, nullptr);
    // Large blocks first, then bare tables, so that not even a small block is left under the budget.
    console->Execute("hoard, n = {}, 0\n"
                     "for _, size in ipairs({65536, 1024, 16}) do\n"
                     "  local s = string.rep('x', size)\n"
                     "  pcall(function() while true do n = n + 1 hoard = {hoard, s .. n} end end)\n"
                     "end\n"
                     "for _ = 1, 4 do pcall(function() while true do hoard = {hoard} end end) end\n");
    EXPECT_NE(console->GetLines().back().find("not enough memory"), std::string::npos);

    // A name the state has never seen is a new string in it.
    script::LuaObject value;
    script::GetGlobal(value, state, std::string(200, 'q'));
    EXPECT_TRUE(value.IsNil());
    script::GetGlobal(value, state, "hoard");
    EXPECT_TRUE(value.IsTable());

    console->Execute("print('the next command')");
    console->Execute("grown = #string.rep('y', 1000000)");
    script::GetGlobal(value, state, "grown");
    EXPECT_TRUE(value.IsNil());
    EXPECT_NE(console->GetLines().back().find("not enough memory"), std::string::npos);

    console->Execute("hoard = nil collectgarbage()");
    console->Execute("grown = #string.rep('y', 1000000)");
    script::GetGlobal(value, state, "grown");
    EXPECT_EQ(value.GetNumber(), 1000000.0);
}

// Loader threads write log entries (and so console lines) while the main thread reads the lines.
TEST_F(ConsoleTest, LinesFromAnotherThreadWhileTheFrameReadsThem) {
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 5000; ++i)
            console->AddLine("loader line " + std::to_string(i));
        done = true;
    });
    size_t reads = 0;
    // At least one read, even when the writer is done before this loop starts.
    do {
        const std::vector<std::string> lines = console->GetLines();
        EXPECT_LE(lines.size(), console::Console::kMaxLines);
        ++reads;
    } while (!done);
    writer.join();
    EXPECT_GT(reads, 0u);
    EXPECT_EQ(console->GetLines().back(), "loader line 4999");
}

TEST(ConsoleBeforeInit, CommandsAreIgnored) {
    console::Console console;
    console.Execute("x = 1");
    EXPECT_TRUE(console.GetLines().empty());
}

} // namespace
