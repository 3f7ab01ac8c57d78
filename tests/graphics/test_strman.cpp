// The string table: file format, damaged files, lookups and the localize hook.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/file_test_support.h"
#include "foundation/string_util.h"
#include "graphics/strman.h"

namespace {

using testsupport::LogCapture;

// A string-table file built in memory. The layout is a magic number, then records of key length,
// key, text length and text. The appenders return the object itself, so a file can be written as
// one chain.
class Bytes {
public:
    Bytes& U32(uint32_t v) {
        // Lowest byte first: 1024 is stored as 00 04 00 00.
        for (int i = 0; i < 4; ++i) {
            data.push_back(uint8_t(v >> (8 * i)));
        }
        return *this;
    }
    Bytes& Units(const std::u16string& s) {
        for (char16_t c : s) {
            data.push_back(uint8_t(c & 0xFF));
            data.push_back(uint8_t(c >> 8));
        }
        return *this;
    }
    // Lengths count UTF-16 units, not bytes, and no terminator is written: "OK_TXT" gives the
    // length 6 followed by 12 bytes.
    Bytes& Record(const std::u16string& key, const std::u16string& text) {
        return U32(uint32_t(key.size())).Units(key).U32(uint32_t(text.size())).Units(text);
    }
    Bytes& Raw(std::initializer_list<uint8_t> raw) {
        data.insert(data.end(), raw);
        return *this;
    }
    std::vector<uint8_t> data;
};

// Returning by value copies the bytes out of the temporary that the chain refers to.
Bytes Table() { return Bytes().U32(lang::StrMan::kMagic); }

// Loads into the one shared table, so a test sees what it loaded last and must load before it
// looks anything up.
bool LoadBytes(const Bytes& b) {
    return lang::StrMan::Instance().LoadFromMemory(b.data.data(), b.data.size(), "test.bin");
}

std::wstring Text(const char* key) { return lang::StrMan::Instance().GetText(key); }

TEST(StrMan, ReadsRecordsAndResolvesKeysIgnoringCase) {
    LogCapture log;
    // "Title" and "TITLE" are the same key when case is ignored. The first one wins, so four
    // records leave a count of 3.
    ASSERT_TRUE(LoadBytes(Table().Record(u"OK_TXT", u"Okay").Record(u"Title", u"First").Record(u"TITLE", u"Second")
                              .Record(u"E_ACUTE", u"\u00e9t\u00e9 \u306d\u308b")));
    EXPECT_EQ(Text("OK_TXT"), L"Okay");
    EXPECT_EQ(Text("ok_txt"), L"Okay");
    EXPECT_EQ(Text("title"), L"First");
    EXPECT_EQ(Text("E_ACUTE"), L"\u00e9t\u00e9 \u306d\u308b");
    EXPECT_EQ(lang::StrMan::Instance().GetTextW(L"Ok_Txt"), L"Okay");
    EXPECT_EQ(lang::StrMan::Instance().Count(), 3);
    EXPECT_FALSE(log.Contains("Error in reading Loc file!"));
}

TEST(StrMan, MissingAndEmptyKeysGiveEmptyText) {
    ASSERT_TRUE(LoadBytes(Table().Record(u"A", u"x").Record(u"EMPTY", u"")));
    EXPECT_EQ(Text(""), L"");
    EXPECT_EQ(Text("NOT_THERE"), L"");
    EXPECT_EQ(Text("EMPTY"), L"");
    EXPECT_EQ(lang::StrMan::Instance().GetTextW(L""), L"");
}

TEST(StrMan, FieldsEndAtTheirFirstNul) {
    // The explicit lengths keep the embedded NULs in the file: the stored lengths are 5 and 8,
    // while the key and text that come out are "AB" and "hi".
    ASSERT_TRUE(LoadBytes(Table().Record(std::u16string(u"AB\0XY", 5), std::u16string(u"hi\0there", 8))));
    EXPECT_EQ(Text("AB"), L"hi");
    EXPECT_EQ(Text("AB\0XY"), L"hi");
}

TEST(StrMan, SurrogatePairsBecomeOneCharacter) {
    // The emoji takes two UTF-16 units, so the stored text length is 3 although two characters are
    // expected back.
    ASSERT_TRUE(LoadBytes(Table().Record(u"EMOJI", u"\U0001F600!")));
    EXPECT_EQ(Text("EMOJI"), std::wstring(L"\U0001F600!"));
}

TEST(StrMan, RejectsUnreadableOrForeignFiles) {
    LogCapture log;
    // Three ways to fail before any record is read: a different magic in front of a good record,
    // two bytes where four are needed, and a path that does not exist. Each adds one log line.
    EXPECT_FALSE(LoadBytes(Bytes().Raw({0x6C, 0x6F, 0x63, 0x62}).Record(u"A", u"b")));
    EXPECT_FALSE(LoadBytes(Bytes().Raw({0x62, 0x63})));
    EXPECT_FALSE(lang::StrMan::Instance().Load("localization/no_such_language.bin"));
    EXPECT_EQ(log.Count("Unable to load Language file "), 3);
    EXPECT_TRUE(log.Contains("Unable to load Language file localization/no_such_language.bin!"));
    EXPECT_EQ(lang::StrMan::Instance().Count(), 0);
}

// Damaged record streams keep what came before and still count as loaded.
TEST(StrMan, DamagedRecordsKeepEarlierRecords) {
    struct Case {
        const char* name;
        Bytes tail;
        bool logged;
    };
    // The 1024 cases carry all their data, so the length itself is refused, not a short file.
    // Doubling 0x80000000 to get bytes would wrap to 0 in 32 bits. Ending right after a key length
    // is the one case that logs nothing.
    const Case cases[] = {
        {"key length 1024", Bytes().U32(1024).Units(std::u16string(1024, u'K')).U32(1).Units(u"t"), true},
        {"key beyond file", Bytes().U32(50).Units(u"KEY"), true},
        {"text length missing", Bytes().U32(1).Units(u"K"), true},
        {"text length 1024", Bytes().U32(1).Units(u"K").U32(1024).Units(std::u16string(1024, u't')), true},
        {"text beyond file", Bytes().U32(1).Units(u"K").U32(9).Units(u"abc"), true},
        {"odd text bytes", Bytes().U32(1).Units(u"K").U32(2).Raw({'a', 0, 'b'}), true},
        {"huge length", Bytes().U32(0xFFFFFFFF).Units(u"KEY"), true},
        {"huge text length", Bytes().U32(1).Units(u"K").U32(0x80000000).Units(u"t"), true},
        {"one stray byte", Bytes().Raw({1}), true},
        {"three stray bytes", Bytes().Raw({1, 2, 3}), true},
        {"ends after a key length", Bytes().U32(7), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // A good record comes first, so a count of 1 proves both that it survived and that the
        // damaged tail added nothing.
        Bytes file = Table().Record(u"FIRST", u"one");
        file.data.insert(file.data.end(), c.tail.data.begin(), c.tail.data.end());
        EXPECT_TRUE(LoadBytes(file));
        EXPECT_EQ(Text("FIRST"), L"one");
        EXPECT_EQ(lang::StrMan::Instance().Count(), 1);
        EXPECT_EQ(log.Contains("Error in reading Loc file!"), c.logged);
    }
}

TEST(StrMan, MagicAloneIsAnEmptyDamagedTable) {
    LogCapture log;
    // Loaded first so that the second load has something to clear.
    ASSERT_TRUE(LoadBytes(Table().Record(u"OLD", u"gone")));
    EXPECT_TRUE(LoadBytes(Table()));
    EXPECT_TRUE(log.Contains("Error in reading Loc file!"));
    EXPECT_EQ(lang::StrMan::Instance().Count(), 0);
    EXPECT_EQ(Text("OLD"), L"");
}

TEST(StrMan, LoadsThroughTheFileSystemAndFeedsLocalizeParams) {
    testsupport::ScratchDir dir;
    const Bytes b = Table().Record(u"HELLO_TXT", u"Hello %PARAM%!");
    dir.Write("localization/english.bin", std::string(b.data.begin(), b.data.end()));
    ASSERT_TRUE(lang::StrMan::Instance().Load(dir.Path("localization/english.bin")));
    // The call names no table: the text comes from the shared one loaded just above, and "Ann"
    // takes the place of %PARAM%.
    EXPECT_EQ(util::LocalizeParams("HELLO_TXT", 1, "Ann"), L"Hello Ann!");
}

} // namespace
