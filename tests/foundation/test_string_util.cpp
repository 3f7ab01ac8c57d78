/*
 * Checks the string helpers in util against fixed inputs and expected results: conversion between
 * UTF-8, wide and UTF-16 text, number and time formatting, splitting, trimming, and path and name
 * rules. The LocalizeParams tests depend on shared state: their fixture installs a lookup function
 * before a test and removes it afterwards. Wide text is compared with one element per code point,
 * so the expected values need a wchar_t that can hold 0x1F600.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/string_util.h"

namespace {

TEST(StringUtilTest, WideConversionRoundTripsEveryPlane) {
    // The literal is split before the e because a hex escape takes in every hex digit that
    // follows, so \x9Fe would be read as one escape.
    const std::string narrow = "Gr\xC3\xBC\xC3\x9F"
                               "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80!";
    const std::wstring wide = util::ToWide(narrow);
    EXPECT_EQ(wide, (std::wstring{L'G', L'r', 0xFC, 0xDF, L'e', L' ', 0x65E5, 0x672C, L' ', 0x1F600, L'!'}));
    EXPECT_EQ(util::ToNarrow(wide), narrow);
    EXPECT_EQ(util::ToWide(""), L"");
    EXPECT_EQ(util::ToNarrow(L""), "");
    const std::u16string units = util::ToUtf16(wide);
    // 0x1F600 takes two UTF-16 units, so the 11 wide characters become 12 units.
    EXPECT_EQ(units.size(), wide.size() + 1); // one surrogate pair
    EXPECT_EQ(util::FromUtf16(units.data(), units.size()), wide);
}

TEST(StringUtilTest, MalformedUtf8BecomesReplacementCharacters) {
    const struct {
        std::string in;
        std::wstring out;
    } cases[] = {
        {"a\xFFz", {L'a', 0xFFFD, L'z'}}, {"a\xC3", {L'a', 0xFFFD}}, // cut short at the end
        {"\xE6\x97z", {0xFFFD, L'z'}},                               // cut short before a plain byte
        {"\xC0\xAF", {0xFFFD}},                                      // overlong
        {"\xED\xA0\x80", {0xFFFD}},                                  // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD}},                              // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        // A broken sequence yields one 0xFFFD as a whole, not one per byte: the four bytes F4 90
        // 80 80 give a single replacement. The byte that cuts a sequence short is kept, so E6 97 z
        // gives 0xFFFD and then z.
        EXPECT_EQ(util::ToWide(c.in), c.out) << c.in;
    }
}

TEST(StringUtilTest, LongTextConvertsWithoutSharedBufferAndNarrowIsCut) {
    const std::wstring wide(2000, L'x');
    // The cut is no plain cap at 1014, since 1024 characters come back whole while 2000 come back
    // as 1014.
    EXPECT_EQ(util::ToNarrow(wide).size(), 1014u);
    EXPECT_EQ(util::ToNarrow(std::wstring(1024, L'y')).size(), 1024u);
    EXPECT_EQ(util::ToWide(std::string(3000, 'q')).size(), 3000u);

    // Loader threads convert at the same time as the main thread.
    auto convert = [](char c, bool* ok) {
        const std::string text(600, c);
        for (int i = 0; i < 2000; ++i) {
            // A buffer shared between calls would let one thread's letters turn up in the other's
            // result.
            if (util::ToWide(text) != std::wstring(600, static_cast<wchar_t>(c))) {
                *ok = false;
            }
        }
    };
    bool okA = true;
    bool okB = true;
    std::thread a(convert, 'a', &okA);
    std::thread b(convert, 'b', &okB);
    a.join();
    b.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

TEST(StringUtilTest, GroupedIntegers) {
    EXPECT_EQ(util::FormatGroupedInt(3, ',', -1234), "-1,234");
    EXPECT_EQ(util::FormatGroupedInt(3, ',', 999), "999");
    EXPECT_EQ(util::FormatGroupedInt(3, ',', 1000), "1,000");
    EXPECT_EQ(util::FormatGroupedInt(3, ',', 0), "0");
    EXPECT_EQ(util::FormatGroupedInt(0, ',', 1234), "1234");
    EXPECT_EQ(util::FormatGroupedInt(3, 0, 1234), "1234");
    EXPECT_EQ(util::FormatGroupedInt(2, '.', 123456), "12.34.56");
    // INT32_MIN has no positive counterpart in 32 bits, so negating it as an int before making the
    // digits would overflow.
    EXPECT_EQ(util::FormatGroupedInt(3, ',', INT32_MIN), "-2,147,483,648");
    EXPECT_EQ(util::IntToString(1234567, true), "1,234,567");
    EXPECT_EQ(util::IntToString(-1234567, false), "-1234567");
}

std::wstring TestLookup(const char* key) {
    const std::string k(key);
    if (k == "ONE_PARAM_TXT") {
        return L"You found %PARAM% items";
    }
    if (k == "TWO_PARAM_TXT") {
        return L"%PARAM% of %PARAM%";
    }
    // An empty result stands for an unknown key, and LocalizeParams then returns the key itself.
    return L"";
}

class LocalizeParamsTest : public ::testing::Test {
protected:
    void SetUp() override { util::SetStringLookup(&TestLookup); }
    void TearDown() override { util::SetStringLookup(nullptr); }
};

TEST_F(LocalizeParamsTest, ReplacesInTurnAndStopsWhenDone) {
    // Values fill the markers from left to right and spare ones are dropped, here the 7.
    EXPECT_EQ(util::LocalizeParams("ONE_PARAM_TXT", 2, "5", "7"), L"You found 5 items");
    EXPECT_EQ(util::LocalizeParams("TWO_PARAM_TXT", 2, "3", "\xC3\xBC"), L"3 of \u00FC");
    // An empty value ends the replacement, so the 9 after it is not used either.
    EXPECT_EQ(util::LocalizeParams("TWO_PARAM_TXT", 2, "", "9"), L"%PARAM% of %PARAM%");
    EXPECT_EQ(util::LocalizeParams("TWO_PARAM_TXT", 0), L"%PARAM% of %PARAM%");
    EXPECT_EQ(util::LocalizeParams("MISSING_TXT", 1, "x"), L"MISSING_TXT");
    util::SetStringLookup(nullptr);
    EXPECT_EQ(util::LocalizeParams("ONE_PARAM_TXT", 1, "5"), L"ONE_PARAM_TXT");
}

TEST(StringUtilTest, FormatTime) {
    EXPECT_EQ(util::FormatTime(3725), "1:02:05");
    EXPECT_EQ(util::FormatTime(59), "0:00:59");
    EXPECT_EQ(util::FormatTime(0), "0:00:00");
    EXPECT_EQ(util::FormatTime(36000), "10:00:00");
}

TEST(StringUtilTest, SplitSkipsEmptyPieces) {
    using V = std::vector<std::string>;
    // The third argument trims each piece before the test for emptiness: the blank middle piece is
    // dropped when trimming and kept as one space when not.
    EXPECT_EQ(util::Split(" a, ,b ", ",", true), (V{"a", "b"}));
    EXPECT_EQ(util::Split(",,x", ",", false), (V{"x"}));
    EXPECT_EQ(util::Split(" a, ,b ", ",", false), (V{" a", " ", "b "}));
    EXPECT_EQ(util::Split("a;b|c", ";|", false), (V{"a", "b", "c"}));
    EXPECT_TRUE(util::Split("", ",", true).empty());
    EXPECT_TRUE(util::Split(",,,", ",", true).empty());
}

TEST(StringUtilTest, SplitEnclosed) {
    const struct {
        const char* text;
        const char* head;
        const char* inner;
    } cases[] = {
        {"name[value]", "name", "value"}, {"[value]", "[value]", ""}, {"name[a]b]", "name", "a]b"},
        {"name]x[", "name]x[", ""},       {"plain", "plain", ""},     {"n[]", "n", ""},
    };
    for (const auto& c : cases) {
        // The old values prove that both outputs are overwritten. The inner text runs to the last
        // closing bracket, so name[a]b] gives a]b, and [value] stays whole because nothing stands
        // before its bracket.
        std::string head = "old";
        std::string inner = "old";
        util::SplitEnclosed(c.text, head, inner, '[', ']');
        EXPECT_EQ(head, c.head) << c.text;
        EXPECT_EQ(inner, c.inner) << c.text;
    }
}

TEST(StringUtilTest, ParseIntRanges) {
    using R = std::vector<std::pair<int, int>>;
    // A reversed pair is put in order, 5-3 becoming {3, 5}, and a piece with two dashes is
    // dropped.
    EXPECT_EQ(util::ParseIntRanges("1, 5-3; 7-2-9"), (R{{1, 1}, {3, 5}}));
    // Spaces, bars and slashes separate pieces too, so 10 - 12 is no range but three pieces, the
    // lone dash reading as 0.
    EXPECT_EQ(util::ParseIntRanges("-5|4-|x|2/10 - 12"),
              (R{{-5, -5}, {0, 0}, {2, 2}, {10, 10}, {0, 0}, {12, 12}}));
    EXPECT_EQ(util::ParseIntRanges("3-3"), (R{{3, 3}}));
    EXPECT_TRUE(util::ParseIntRanges("").empty());
}

TEST(StringUtilTest, CaseTrimAndFileTitle) {
    EXPECT_EQ(util::ToLower("AbC-\xC3\x84Z"), "abc-\xC3\x84z");
    EXPECT_EQ(util::TrimRight(" a b \t "), " a b");
    EXPECT_EQ(util::TrimLeft("\t a b "), "a b ");
    EXPECT_EQ(util::TrimLeft(" \t "), "");
    EXPECT_EQ(util::TrimRight(" \t "), "");
    EXPECT_EQ(util::GetFileTitle("c:\\game\\data\\door.png", true), "door.png");
    EXPECT_EQ(util::GetFileTitle("c:\\game\\data\\door.png", false), "door");
    // A drive colon ends the folder part as a slash does, and only the last extension is removed.
    EXPECT_EQ(util::GetFileTitle("c:door.tar.gz", false), "door.tar");
    EXPECT_EQ(util::GetFileTitle("saves/readme", true), "readme");
}

TEST(StringUtilTest, PlainNames) {
    const std::vector<std::string> plain = {"english", "Save_01-b", std::string(249, 'a')};
    const std::vector<std::string> refused = {
        "", "../secret", "a b", "x.lua", "name'", std::string(250, 'a'), "\xC3\xA9t\xC3\xA9"};
    for (const std::string& name : plain)
        EXPECT_TRUE(util::IsPlainName(name)) << name;
    for (const std::string& name : refused)
        EXPECT_FALSE(util::IsPlainName(name)) << name;
}

} // namespace
