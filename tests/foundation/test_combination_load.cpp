/*
 * These tests write small Lua files to a temporary folder, load them into a dial set and check the
 * resulting dials and the log. Loading adds a dial for each usable entry of the Combinations
 * table, warns about tables it can't use, and reports failure if the file or the table is missing
 * or nothing usable is found. The fixture resets the shared log, script state cache and file
 * system before each test and catches log text through a hook. Dials already in a set survive a
 * failed load.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/combination.h"
#include "foundation/log.h"
#include "foundation/state_cache.h"
#include "foundation/vfs.h"

namespace {

class CombinationLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        util::Log::ResetForTests();
        script::StateCache::ResetForTests();
        vfs::VFS::ResetForTests();
        captured().clear();
        util::Log::Instance().firstHook = [](const char* text) { captured() += text; };
        // Lower case only: the file system warns about names with capitals.
        std::string name = "combination_load_" + std::to_string(::getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : name) {
            // The cast to unsigned char matters because tolower is undefined for negative values
            // other than EOF, and plain char may be signed.
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        // The process id and test name in the folder name keep test processes running side by side
        // out of each other's files.
        folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        script::StateCache::ResetForTests();
        util::Log::ResetForTests();
        std::error_code ignored;
        // The error_code overload reports a failed cleanup through its argument, so it doesn't
        // throw out of TearDown.
        std::filesystem::remove_all(folder, ignored);
    }

    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::path path = folder / name;
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the caller loads it. Binary mode keeps line ends as written.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    static std::string& captured() {
        static std::string text;
        return text;
    }
    static bool Logged(const std::string& piece) { return captured().find(piece) != std::string::npos; }
    // The entry holding the piece, with its level tag.
    static std::string EntryWith(const std::string& piece) {
        // The first match is widened to its whole line. In "a\nbc\nd", looking for "c" matches at
        // 3; the line begins at 2 and ends before 4, giving "bc". Without a match the result is
        // empty, so a search for a level tag in it fails the test.
        size_t at = captured().find(piece);
        if (at == std::string::npos) {
            return std::string();
        }
        size_t begin = captured().rfind('\n', at);
        begin = begin == std::string::npos ? 0 : begin + 1;
        size_t end = captured().find('\n', at);
        return captured().substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }

    std::filesystem::path folder;
};

TEST_F(CombinationLoadTest, ReadsEveryUsableEntry) {
    // Of the five entries, two become dials. The second has too few positions, the third is no
    // table, and the fourth has no number in its sequence.
    const std::string file = Write("locks.lua", R"(
Combinations = {
    { Name = "Left", Positions = 10, StartIdx = 4, Combination = { 3, 7.9, "skip", 1 } },
    { Name = "Broken", Positions = 1, Combination = { 0 } },
    "not a table",
    { Name = "Empty", Positions = 6, Combination = { "x" } },
    { Positions = 8, StartIdx = 99, Combination = { 2 } },
}
)");
    num::CombinationSet set;
    EXPECT_TRUE(set.Load(file));
    ASSERT_EQ(set.Count(), 2);

    num::Combination* left = set.Find("left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetPositionCount(), 10);
    // 7.9 is cut to 7 and the string is dropped, leaving three of the four values in their order.
    EXPECT_EQ(left->GetSequence(), (std::vector<int>{3, 7, 1}));
    EXPECT_EQ(left->GetPosition(), 4);
    EXPECT_EQ(left->GetIndex(), 0);

    num::Combination* unnamed = set.GetAt(1);
    EXPECT_EQ(unnamed->GetName().rfind("combination_item_", 0), 0u);
    // The start 99 lies outside 0..7, so the position is random and just its upper limit can be
    // checked.
    EXPECT_LT(unnamed->GetPosition(), 8);

    // Log indexes count places in the Lua table from 1, skipped entries included. The unnamed dial
    // is therefore index 5 in the log but 1 in the set. The element count covers the numbers kept.
    EXPECT_NE(EntryWith("Read combination index 1 with 10 positions and 3 elements").find("[MSG_COMMENT]"),
              std::string::npos);
    EXPECT_NE(EntryWith("Could not read combination index 2 !!").find("[MSG_WARNING]"), std::string::npos);
    EXPECT_FALSE(Logged("combination index 3 ")) << "entries that are not tables are skipped silently";
    EXPECT_TRUE(Logged("Could not read combination index 4 !!"));
    EXPECT_TRUE(Logged("Read combination index 5 with 8 positions and 1 elements"));
}

// Sequence numbers from the file are truncated toward zero and kept inside the int range.
TEST_F(CombinationLoadTest, SequenceNumbersAreTruncatedWithinTheIntRange) {
    // The limits have to apply before the conversion, since casting a double outside the int range
    // is undefined in C++. 0/0 is NaN, fits neither limit and becomes 0. The values are not
    // limited to the dial's four positions on loading.
    const std::string file = Write("wide.lua", R"(
Combinations = {
    { Name = "Wide", Positions = 4, Combination = { -2.7, 1e12, -1e12, 0/0, 2147483647.5 } },
}
)");
    num::CombinationSet set;
    EXPECT_TRUE(set.Load(file));
    num::Combination* wide = set.Find("wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetSequence(), (std::vector<int>{-2, INT_MAX, INT_MIN, 0, INT_MAX}));
}

TEST_F(CombinationLoadTest, FailuresAreLoggedAndReported) {
    const struct {
        const char* title;
        const char* text; // null: no file at all
        std::vector<std::string> logged;
    } cases[] = {
        {"missing file", nullptr, {"Could not load combination set from file ", "[MSG_ERROR]"}},
        {"syntax error", "Combinations = {", {"Could not load combination set from file "}},
        {"no table",
         "Combinations = 5",
         {"Could not find table header 'Combinations' from file ", "No combinations loaded from file "}},
        {"nothing usable",
         "Combinations = { { Positions = 1, Combination = { 1 } } }",
         {"Could not read combination index 1 !!", "No combinations loaded from file "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Cases share some messages, so text left from the previous case could satisfy this one's
        // checks.
        captured().clear();
        // The cases with text reuse one path, so each load must see the newly written text; a
        // result kept from the previous case would log the wrong messages.
        const std::string file =
            c.text != nullptr ? Write("case.lua", c.text) : (folder / "does_not_exist.lua").string();
        // The set starts empty for each case, which the "No combinations loaded" message depends
        // on.
        num::CombinationSet set;
        EXPECT_FALSE(set.Load(file));
        EXPECT_EQ(set.Count(), 0);
        for (const std::string& piece : c.logged) {
            EXPECT_TRUE(Logged(piece)) << piece << "\nlog was:\n" << captured();
        }
        if (c.text == nullptr) {
            EXPECT_TRUE(Logged(file + " !!"));
        }
    }
}

TEST_F(CombinationLoadTest, DialsReadBeforeAFailureStay) {
    num::CombinationSet set;
    set.CreateCombination(5, "kept");
    EXPECT_FALSE(set.Load((folder / "missing.lua").string()));
    EXPECT_TRUE(set.Has("kept"));
    // A file without the table still fails, but the set is not empty so only the header is reported.
    captured().clear();
    // This file is valid Lua and runs without error, so the failure comes from the absent table
    // and not from loading the script.
    EXPECT_FALSE(set.Load(Write("none.lua", "Other = {}")));
    EXPECT_TRUE(Logged("Could not find table header 'Combinations'"));
    EXPECT_FALSE(Logged("No combinations loaded"));
    EXPECT_EQ(set.Count(), 1);
}

} // namespace
