// The profanity filter: list loading and replacement.
#include <gtest/gtest.h>

#include <string>

#include "foundation/file_test_support.h"
#include "graphics/swear.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScratchDir;

// The filter is a single instance shared by the whole test program, so the list is cleared both
// before and after each test; entries loaded by one test would otherwise still filter text in the
// next.
class SwearTest : public ::testing::Test {
protected:
    void SetUp() override { lang::SwearFilter::Instance().Clear(); }
    void TearDown() override { lang::SwearFilter::Instance().Clear(); }

    bool LoadList(const std::string& script) {
        dir.Write("scripts/swear.lua", script);
        return lang::SwearFilter::Instance().Load(dir.Path("scripts/swear.lua"));
    }
    std::wstring Apply(const std::wstring& in) {
        // The output starts as "junk", so an Apply that appended to it, or left it alone when no
        // word matches, would fail the comparison.
        std::wstring out = L"junk";
        lang::SwearFilter::Instance().Apply(in, out);
        return out;
    }

    ScratchDir dir;
};

TEST_F(SwearTest, LoadsEntriesAndSkipsEmptyOrForeignOnes) {
    ASSERT_TRUE(LoadList("Swear = {\n"
                         "{ From = { 'bad', '' }, To = '***' },\n"
                         "'not a table',\n"
                         "{ From = '' },\n"
                         "{ From = { 5, '' } },\n"
                         "{ From = 'b?d' , To = '#' },\n"
                         "{ From = 'worse' },\n"
                         "{ From = '\xC3\xA9vil', To = '\xE2\x98\x85' },\n"
                         "}"));
    const auto& entries = lang::SwearFilter::Instance().GetEntries();
    // Seven rows give four entries: "bad", "b?d", "worse" and the accented word. A row is dropped
    // when it is no table or when no non-empty string is left in From.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].words.size(), 1u);
    EXPECT_EQ(entries[2].replacement, L"-");
    EXPECT_EQ(Apply(L"BAD bad"), L"*** ***");
    // The ? stands for any one character, so "bed" fits "b?d". "bad" fits it too, yet becomes ***
    // above because its own entry comes earlier in the list.
    EXPECT_EQ(Apply(L"a bed here"), L"a # here");
    EXPECT_EQ(Apply(L"so worse"), L"so -");
    EXPECT_EQ(Apply(L"nice words"), L"nice words");
    EXPECT_EQ(Apply(L"\u00e9vil"), L"\u2605");
    EXPECT_EQ(Apply(L"\u00c9vil"), L"\u00c9vil"); // only A to Z fold
    std::string narrow;
    lang::SwearFilter::Instance().ApplyUtf8("Bad \xC3\xA9vil", narrow);
    EXPECT_EQ(narrow, "*** \xE2\x98\x85");
}

TEST_F(SwearTest, MatchRules) {
    using F = lang::SwearFilter;
    EXPECT_TRUE(F::MatchesAt(L"bad", 0, L"b?d"));
    EXPECT_TRUE(F::MatchesAt(L"xBED", 1, L"b?d"));
    EXPECT_FALSE(F::MatchesAt(L"ba", 0, L"b?d"));  // too short: no overread
    // Position 4 lies past the end of the three-character text and must give no match.
    EXPECT_FALSE(F::MatchesAt(L"b?d", 4, L"b?d"));
    EXPECT_EQ(F::FindWord(L"a bAd", L"BAD"), 2u);
    EXPECT_EQ(F::FindWord(L"", L"bad"), std::wstring::npos);
}

// A replacement holding its own word would make the search from the start endless.
TEST_F(SwearTest, ReplacementHoldingItsWordIsRefused) {
    LogCapture log;
    ASSERT_TRUE(LoadList(R"(Swear = {
        { From = { "darn", "heck" }, To = "DARN!" },
        { From = "x", To = "xx" },
    })"));
    const auto& entries = lang::SwearFilter::Instance().GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    // The check ignores case: "DARN!" contains "darn", so that word alone is refused and "heck"
    // stays. The "x" row loses its only word and makes no entry.
    EXPECT_EQ(entries[0].words, std::vector<std::wstring>{L"heck"});
    EXPECT_EQ(log.Count("is part of its own replacement"), 2);
    EXPECT_EQ(Apply(L"darn heck"), L"darn DARN!");
}

TEST_F(SwearTest, RepeatsFromTheStartUntilNoMatchRemains) {
    ASSERT_TRUE(LoadList(R"(Swear = { { From = "ab", To = "a" } })"));
    // The text goes aaabbb, aaabb, aaab, aaa. A single pass that went on after the replaced text
    // would stop at aaabb.
    EXPECT_EQ(Apply(L"aaabbb"), L"aaa"); // each replacement makes a new match
}

TEST_F(SwearTest, FailuresLeaveTheListUnchanged) {
    LogCapture log;
    ASSERT_TRUE(LoadList(R"(Swear = { { From = "bad" } })"));
    EXPECT_FALSE(LoadList("Swear = {"));
    EXPECT_TRUE(log.Contains("Unable to load swear words "));
    // A script that runs but yields no Swear table counts as loaded, and the earlier entry stays
    // in place.
    EXPECT_TRUE(LoadList("Swear = 7"));
    EXPECT_TRUE(LoadList("Other = {}"));
    EXPECT_FALSE(lang::SwearFilter::Instance().Load(dir.Path("scripts/missing.lua")));
    EXPECT_EQ(lang::SwearFilter::Instance().GetEntries().size(), 1u);
    EXPECT_EQ(Apply(L"bad"), L"-");
}

} // namespace
