// strc: the string-table source, the compiled table, and the engine reading back what it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_test_support.h"
#include "graphics/strman.h"
#include "strtable_writer.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScratchDir;

// ParseSource's own result is dropped; the tests judge a parse by the entries and by what was
// added to errors.
std::vector<strc::Entry> Parse(const std::string& source, std::vector<std::string>& errors) {
    std::vector<strc::Entry> entries;
    strc::ParseSource(source, entries, errors);
    return entries;
}

TEST(Strc, ParsesEntriesCommentsAndEscapes) {
    std::vector<std::string> errors;
    // The source opens with a UTF-8 byte order mark, mixes both kinds of line end and has no
    // newline at its end. Spaces around the key and the first equals sign are dropped, and later
    // equals signs belong to the text.
    const auto entries = Parse("\xEF\xBB\xBF# comment\n\nOK_TXT = OK\r\n  TWO_LINES=first\\nsecond \\\\ \\t end\n"
                               "EQUALS = a = b\nNO_NEWLINE_AT_END = \xC3\xA9t\xC3\xA9",
                               errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "OK_TXT");
    EXPECT_EQ(entries[0].text, "OK");
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[1].text, "first\nsecond \\ \t end");
    EXPECT_EQ(entries[2].text, "a = b");
    EXPECT_EQ(entries[3].text, "\xC3\xA9t\xC3\xA9");
}

TEST(Strc, ReportsBadSourceLinesAndEntries) {
    std::vector<std::string> errors;
    // Three lines are wrong: one without an equals sign, one ending in a lone backslash and one
    // with an unknown escape. Parsing goes on past a bad line, so a single run reports them all.
    Parse("GOOD = x\nno equals here\nBAD = trailing \\\nBAD2 = \\q\n", errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("line 2"), std::string::npos);

    std::vector<uint8_t> table;
    // Cleared so that the count below covers the writer's errors alone.
    errors.clear();
    // Four of the six are refused: the empty key, the empty text, "a" as a repeat of "A" with case
    // ignored, and the key of 1024 characters. A text of 1023 is within the limit, as the next
    // test shows.
    const std::vector<strc::Entry> entries = {
        {"A", "x", 1}, {"", "x", 2}, {"B", "", 3}, {"a", "again", 4}, {std::string(1024, 'K'), "x", 5},
        {"C", std::string(1023, 'y'), 6}};
    EXPECT_FALSE(strc::WriteTable(entries, table, errors));
    EXPECT_EQ(errors.size(), 4u);
}

TEST(Strc, EngineReadsBackTheToolsTable) {
    LogCapture log;
    std::vector<std::string> errors;
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows; unsplit, it would read as \xA9e, too large for a char.
    const auto entries = Parse("OK_TXT = OK\nFR = Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9""e\nJA = \xE3\x81\xAD\xE3\x82\x8B\n"
                               "EMOJI = \xF0\x9F\x98\x80\nMULTI = a\\nb\nLONG = " + std::string(1023, 'z') + "\n",
                               errors);
    std::vector<uint8_t> table;
    ASSERT_TRUE(strc::WriteTable(entries, table, errors));
    ASSERT_TRUE(lang::StrMan::Instance().LoadFromMemory(table.data(), table.size(), "written.bin"));
    EXPECT_FALSE(log.Contains("Error in reading Loc file!"));
    auto& table_ = lang::StrMan::Instance();
    EXPECT_EQ(table_.Count(), 6);
    // Keys are looked up without regard to case.
    EXPECT_EQ(table_.GetText("ok_txt"), L"OK");
    EXPECT_EQ(table_.GetText("FR"), L"Cr\u00e8me br\u00fbl\u00e9e");
    EXPECT_EQ(table_.GetText("JA"), L"\u306d\u308b");
    // This character takes four bytes in UTF-8 and lies beyond 16 bits, so it tests the longest
    // form the decoder meets.
    EXPECT_EQ(table_.GetText("EMOJI"), std::wstring(L"\U0001F600"));
    EXPECT_EQ(table_.GetText("MULTI"), L"a\nb");
    EXPECT_EQ(table_.GetText("LONG"), std::wstring(1023, L'z'));
}

TEST(Strc, ProgramWritesTheTableFile) {
    ScratchDir dir;
    dir.Write("english.txt", "OK_TXT = OK\nHELLO = Hi\n");
    const std::string tool = std::string(ENGINE_BINARY_DIR) + "/tools/strc/strc";
    const std::string out = dir.Path("english.bin");
    ASSERT_EQ(std::system((tool + " " + dir.Path("english.txt") + " " + out).c_str()), 0);
    ASSERT_TRUE(lang::StrMan::Instance().Load(out));
    EXPECT_EQ(lang::StrMan::Instance().GetText("HELLO"), L"Hi");

    // The first line is good and the second has no equals sign: one bad line must fail the whole
    // run and leave no table behind.
    dir.Write("broken.txt", "OK_TXT = OK\nnothing\n");
    EXPECT_NE(std::system((tool + " " + dir.Path("broken.txt") + " " + dir.Path("broken.bin") + " 2>/dev/null")
                              .c_str()),
              0);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("broken.bin")));
}

TEST(Strc, SampleContentTablesLoad) {
    for (const char* language : {"english", "french"}) {
        SCOPED_TRACE(language);
        const std::string path = std::string(ENGINE_BINARY_DIR) + "/content/localization/" + language + ".bin";
        if (!std::filesystem::exists(path)) {
            // Skipping returns from the test at once, so a missing English table means the French
            // one is not looked at.
            GTEST_SKIP() << "content not built";
        }
        ASSERT_TRUE(lang::StrMan::Instance().Load(path));
        EXPECT_FALSE(lang::StrMan::Instance().GetText("OK_TXT").empty());
        EXPECT_FALSE(lang::StrMan::Instance().GetText("DUPLICATE_NAME_TXT").empty());
    }
}

} // namespace
