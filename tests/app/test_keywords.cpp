/*
 * Checks the keyword store on its own and as one block of the save file. A small log hook gathers
 * printed lines, and byte helpers build or reseal binary images to compare with what the store
 * writes and reads. The first tests drive a keyword object whose profile sets follow the current
 * index in a store header. The later ones save to a temporary folder, damage or shorten the file,
 * load it through a second store, and look at the outcome, the logged message and the recorded
 * boxes. Log, string lookup and message sink are process-wide, so the fixtures set them before
 * each test and put them back after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_rms.h"
#include "app/keywords.h"
#include "app/temp_data.h"
#include "foundation/file_io.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "game/morv_game_rms.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "platform/window/message_box.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using app_test::TempData;

// Global so that the log hook, a lambda without captures, can reach it. It keeps growing until
// cleared, so a test that needs only the lines of one step clears it just before that step.
std::vector<std::string> gLines;

// Resets the log first, then adds the hook bit to each route, keeping the routes already set, so
// that messages of each routed kind reach gLines. Decoration is switched off because the tests
// compare the plain text.
void CaptureLog() {
    util::Log::ResetForTests();
    gLines.clear();
    auto& log = util::Log::Instance();
    for (uint32_t& route : log.routing) {
        route |= util::LOG_ROUTE_HOOK1;
    }
    log.decorated = false;
    log.firstHook = [](const char* text) { gLines.emplace_back(text); };
}

// Substring search over everything gathered since the last clear, so a piece of a line is enough
// and padding or a line end does not matter.
bool Logged(const std::string& piece) {
    for (const std::string& line : gLines) {
        if (line.find(piece) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Copies the bytes out of the memory file before that file goes out of scope. A failed write marks
// the test as failed but still returns what was written.
std::vector<uint8_t> WriteBlock(Keywords& keywords) {
    util::MemoryFile file;
    file.Open("memory", 0);
    EXPECT_TRUE(keywords.Write(file));
    return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

bool ReadBlock(Keywords& keywords, const std::vector<uint8_t>& bytes) {
    vfs::FileData data;
    data.Assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return keywords.Read(data);
}

// Lowest byte first, whatever the machine's own order: 258 (0x102) becomes 02 01 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Stores the checksum of the whole image (its own field taken as zero) at offset 12.
void SealImage(std::vector<uint8_t>& image) {
    // Without 16 bytes there is no complete checksum field, so such an image is left as it is.
    if (image.size() < 16) {
        return;
    }
    // The old checksum has to go before hashing, as the field counts as zero; otherwise the result
    // would depend on what stood there before.
    for (size_t i = 12; i < 16; ++i) {
        image[i] = 0;
    }
    // Unsigned arithmetic wraps at 32 bits, and the multiplication makes byte order matter. With a
    // first byte of 1, h goes from 17 to 17 * 65599 = 1115183, then xor 1 gives 1115182.
    uint32_t h = 17;
    for (uint8_t b : image) {
        h = (h * 65599u) ^ b;
    }
    for (size_t i = 0; i < 4; ++i) {
        image[12 + i] = static_cast<uint8_t>(h >> (8 * i));
    }
}

// One entry is 254 bytes: the name padded with zeros to 250, then the value. The name must not
// exceed 250 bytes or the copy overruns the field; at most 249 leaves the terminating zero. A
// negative value goes out as two's complement, so -3 becomes FD FF FF FF.
void PutEntry(std::vector<uint8_t>& out, const std::string& name, int32_t value) {
    std::vector<uint8_t> field(250, 0);
    std::memcpy(field.data(), name.data(), name.size());
    out.insert(out.end(), field.begin(), field.end());
    Put32(out, static_cast<uint32_t>(value));
}

// The keyword object is given the address of the store, so store must stay declared before it:
// members are built in declaration order and destroyed in reverse. The tests on this fixture never
// load or save the store; it only supplies the current profile index.
class KeywordsTest : public ::testing::Test {
protected:
    KeywordsTest() : store("/nonexistent/", "unused"), keywords(&store) {}
    void SetUp() override { CaptureLog(); }
    void TearDown() override { util::Log::ResetForTests(); }
    // Writes the header field directly, with no profile behind it, which lets tests use any slot
    // and also indices outside the valid range.
    void SetCurrent(int index) { store.header.currentProfile = index; }

    GameRMS store;
    Keywords keywords;
};

// The second argument of SetValue picks the profile set, the last one adds to the old value
// instead of replacing it. The return is the resulting value: Door is set to 5, then 3 is added
// under another spelling, giving 8.
TEST_F(KeywordsTest, SetFindAndGetIgnoreCase) {
    EXPECT_EQ(keywords.SetValue("Door", false, 5, false), 5);
    ASSERT_NE(keywords.Find("DOOR", false), nullptr);
    EXPECT_EQ(keywords.GetValue("door", false, true), 5);
    EXPECT_EQ(keywords.SetValue("DOOR", false, 3, true), 8);
    EXPECT_EQ(keywords.SetValue("Missing", false, 4, true), 4); // created at 0, then added
    // Door and DOOR share one entry, so with Missing there are two.
    EXPECT_EQ(keywords.GetSet(0).Count(), 2);
    EXPECT_EQ(keywords.SetValue("Big", false, 0x7FFFFFFF, false), 0x7FFFFFFF);
    EXPECT_EQ(keywords.SetValue("Big", false, 1, true), INT32_MIN); // not limited: wraps
    // The limit is inclusive: a value of 8 passes for 8 and fails for 9.
    EXPECT_TRUE(keywords.IsAtLeast("door", 8, false, true));
    EXPECT_FALSE(keywords.IsAtLeast("door", 9, false, true));
    EXPECT_EQ(keywords.GetValue("nothing", true, true), 0);
}

// Set 0 is the global one and profile index p uses set p + 1, so index 2 fills set 3. The last
// argument of GetValue allows the global set to answer when the profile set has no such name.
TEST_F(KeywordsTest, ProfileSetComesFirstAndFollowsTheCurrentIndex) {
    SetCurrent(2);
    keywords.SetValue("Key", false, 1, false);
    keywords.SetValue("Key", true, 7, false);
    EXPECT_EQ(keywords.GetValue("key", true, true), 7);
    EXPECT_EQ(keywords.GetValue("key", false, true), 1);
    EXPECT_EQ(keywords.GetSet(3).Count(), 1);
    SetCurrent(4);
    // Profile 4 has no Key: with the fallback the global 1 answers, without it the result is 0.
    EXPECT_EQ(keywords.GetValue("key", true, true), 1);
    EXPECT_EQ(keywords.GetValue("key", true, false), 0);

    // Valid indices are 0 to 6, so 7 is the first one too high. Find returns null here although a
    // global Key exists, as it does not fall back.
    for (int bad : {7, -1}) {
        SetCurrent(bad);
        EXPECT_EQ(keywords.SetValue("Key", true, 5, false), 0);
        EXPECT_EQ(keywords.Find("Key", true), nullptr);
        EXPECT_EQ(keywords.GetValue("key", true, false), 0);
    }
    // Summing all eight sets shows that the refused writes landed nowhere: only the global Key and
    // the one of profile 2 remain.
    int total = 0;
    for (int i = 0; i < 8; ++i) {
        total += keywords.GetSet(i).Count();
    }
    EXPECT_EQ(total, 2);
}

// A name field has 250 bytes including its terminating zero, so 249 characters is the longest name
// accepted. The longer one returns 0 and creates no entry.
TEST_F(KeywordsTest, OverlongNamesAreRefused) {
    EXPECT_EQ(keywords.SetValue(std::string(250, 'k'), false, 3, false), 0);
    EXPECT_EQ(keywords.GetSet(0).Count(), 0);
    EXPECT_EQ(keywords.SetValue(std::string(249, 'k'), false, 3, false), 3);
    EXPECT_EQ(WriteBlock(keywords).size(), 44u + 254u);
}

TEST_F(KeywordsTest, BlockLayoutByteForByte) {
    // The empty block: start tag, global count, number of profile sets, seven profile counts and
    // end tag make 11 fields of 4 bytes, 44 in all.
    EXPECT_EQ(WriteBlock(keywords).size(), 44u);

    keywords.SetValue("Global", false, -3, false);
    // Index 6 is the last profile slot, so six zero counts stand before its entry.
    SetCurrent(6);
    keywords.SetValue("Last", true, 258, false);
    std::vector<uint8_t> expected;
    Put32(expected, 0x6b776400);
    Put32(expected, 1);
    PutEntry(expected, "Global", -3);
    Put32(expected, 7);
    for (int slot = 0; slot < 6; ++slot) {
        Put32(expected, 0);
    }
    Put32(expected, 1);
    PutEntry(expected, "Last", 258);
    Put32(expected, 0x075db389);
    const std::vector<uint8_t> written = WriteBlock(keywords);
    EXPECT_EQ(written.size(), 44u + 2 * 254u);
    EXPECT_TRUE(written == expected);
    EXPECT_EQ(written[0], 0x00);
    EXPECT_EQ(written[3], 0x6B);
}

// Each slot gets its own value, so sets read back in the wrong order would show up.
TEST_F(KeywordsTest, RoundTripAndDuplicatesKeepTheFirst) {
    keywords.SetValue("a", false, 1, false);
    for (int slot = 0; slot < 7; ++slot) {
        SetCurrent(slot);
        keywords.SetValue("slot", true, slot * 10, false);
    }
    const std::vector<uint8_t> block = WriteBlock(keywords);
    Keywords other(&store);
    other.SetValue("stale", false, 1, false);
    ASSERT_TRUE(ReadBlock(other, block));
    EXPECT_EQ(other.Find("stale", false), nullptr); // a read starts from empty sets
    for (int slot = 0; slot < 7; ++slot) {
        SetCurrent(slot);
        EXPECT_EQ(other.GetValue("SLOT", true, false), slot * 10);
    }

    // Built by hand because SetValue would merge the two spellings into one entry. On reading, the
    // first value, 1, stays and the second is dropped.
    std::vector<uint8_t> dup;
    Put32(dup, 0x6b776400);
    Put32(dup, 2);
    PutEntry(dup, "Twice", 1);
    PutEntry(dup, "TWICE", 2);
    Put32(dup, 7);
    for (int slot = 0; slot < 7; ++slot) {
        Put32(dup, 0);
    }
    Put32(dup, 0x075db389);
    ASSERT_TRUE(ReadBlock(other, dup));
    EXPECT_EQ(other.GetValue("twice", false, true), 1);
    EXPECT_EQ(other.GetSet(0).Count(), 1);
}

TEST_F(KeywordsTest, DamagedBlocksReadAsFalse) {
    keywords.SetValue("name", false, 1, false);
    SetCurrent(0);
    keywords.SetValue("mine", true, 2, false);
    const std::vector<uint8_t> good = WriteBlock(keywords);
    Keywords reader(&store);
    ASSERT_TRUE(ReadBlock(reader, good));

    // Each shorter prefix, from no bytes to one byte missing, has to fail.
    for (size_t length = 0; length < good.size(); ++length) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + length);
        EXPECT_FALSE(ReadBlock(reader, cut)) << length;
    }
    std::vector<uint8_t> bad = good;
    bad[0] = 1; // tag
    EXPECT_FALSE(ReadBlock(reader, bad));
    bad = good;
    // Tag and global count take 8 bytes and the single global entry 254, so this is the low byte
    // of the set count, changed from 7 to 6.
    bad[8 + 254] = 6; // set count
    EXPECT_FALSE(ReadBlock(reader, bad));
    bad = good;
    bad[bad.size() - 1] ^= 0xFF; // end tag
    EXPECT_FALSE(ReadBlock(reader, bad));
    bad = good;
    std::memset(&bad[8], 'x', 250); // name field with no zero
    EXPECT_FALSE(ReadBlock(reader, bad));
    bad = good;
    // The count was 1; with its lowest and highest bytes set it becomes 0xFF0000FF, far more
    // entries than the data holds.
    bad[4] = 0xFF; // a huge count runs out of bytes
    bad[7] = 0xFF;
    EXPECT_FALSE(ReadBlock(reader, bad));
}

// Deleting slot 2 moves slot 3 down into it and leaves slot 3 empty; slots below the deleted one
// stay as they were. The owner value tells which slot the contents came from.
TEST_F(KeywordsTest, DeletedProfileShiftsLaterSlots) {
    for (int slot = 0; slot < 4; ++slot) {
        SetCurrent(slot);
        keywords.SetValue("owner", true, slot, false);
        keywords.SetValue("only" + std::to_string(slot), true, 1, false);
    }
    keywords.OnProfileDeleted(2);
    SetCurrent(2);
    EXPECT_EQ(keywords.GetValue("owner", true, false), 3);
    EXPECT_EQ(keywords.GetValue("only3", true, false), 1);
    EXPECT_EQ(keywords.GetValue("only2", true, false), 0);
    SetCurrent(3);
    EXPECT_EQ(keywords.GetValue("owner", true, false), 0);
    for (int set = 4; set <= 7; ++set) {
        EXPECT_EQ(keywords.GetSet(set).Count(), 0) << set;
    }
    // Profile 0 sits in set 1 and still has its two names, owner and only0.
    EXPECT_EQ(keywords.GetSet(1).Count(), 2);
    keywords.OnProfileDeleted(7); // outside 0..6: nothing
    keywords.ClearProfile(0);
    EXPECT_EQ(keywords.GetSet(1).Count(), 0);
    keywords.ClearAll();
    EXPECT_EQ(keywords.GetSet(2).Count(), 0);
}

TEST_F(KeywordsTest, LogAllLines) {
    keywords.SetValue("Global", false, 4, false);
    SetCurrent(1);
    keywords.SetValue("Local", true, -2, false);
    gLines.clear();
    keywords.LogAll();
    std::vector<std::string> lines;
    for (const std::string& line : gLines) {
        std::string text = line; // undecorated: the text, then " \n"
        // Trimming removes the padding too, so the comparison below covers text and order, not
        // line width.
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
            text.pop_back();
        }
        lines.push_back(text);
    }
    const std::vector<std::string> expected = {
        std::string(75, '='),
        "= START LOGGING KEYWORDS",
        std::string(75, '-'),
        "",
        "GLOBAL KEYWORDS:",
        "   -> Global   :: 4",
        "",
        "LOCAL KEYWORDS:",
        "   -> Local   :: -2",
        "",
        std::string(75, '-'),
        "= END LOGGING KEYWORDS",
        std::string(75, '='),
    };
    EXPECT_EQ(lines, expected);
    // Checks the width on the raw line: the text has 24 characters and is padded with 51 spaces to
    // the 75 of the rulers.
    EXPECT_TRUE(Logged("= START LOGGING KEYWORDS" + std::string(75 - 24, ' ')));
}

// ---- the stores that carry the keyword block ------------------------------------------------------

class PromptRMS : public MORVGameRMS {
public:
    using MORVGameRMS::MORVGameRMS;
    std::vector<std::string> prompts;

protected:
    // Records the prompt and does not call the base, so nothing is shown. The three parts are
    // joined with bars, and an empty title leaves a leading bar.
    void ShowPrompt(const std::string& title, const std::string& messageKey,
                    const std::string& button) override {
        prompts.push_back(title + "|" + messageKey + "|" + button);
    }
};

// Runs whole stores against files in the temporary folder. The resets in SetUp fix which blocks
// the save file carries, and the size sums in the tests rely on that.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        CaptureLog();
        // The framework's data without the game's set-up: no mini-game record kinds, no journals.
        HOMProfileData::ResetForTests();
        hom::HOMMinigameSaveData::ResetForTests();
        hom::JournalEnabled = false;
        window::SetMessageSink(
            [this](const std::string& caption, const std::string&) { boxes.push_back(caption); });
        // No string table: the messages in their own words, whatever language a game run before chose.
        previousLookup = util::GetStringLookup();
        util::SetStringLookup(nullptr);
    }
    void TearDown() override {
        util::SetStringLookup(previousLookup);
        // The sink holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        window::SetMessageSink(nullptr);
        util::Log::ResetForTests();
    }
    TempData data;
    util::StringLookup previousLookup = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(SaveStoreTest, KeywordsSavedPerProfileAndShiftedOnDelete) {
    {
        // The inner scope ends the first store before a second one reads the file, so what is
        // checked below can only have come from disk.
        HOMGameRMS store(data.folder, "corvane.sav");
        store.Load();
        Keywords& keywords = store.GetKeywords();
        keywords.SetValue("shared", false, 9, false);
        for (const char* name : {"ann", "ben", "cat"}) {
            store.AddProfile(name, "english", "");
            keywords.SetValue(std::string("is_") + name, true, 1, false);
        }
        store.SetSavedTutorialStep("step_two");
        // Removes ann from slot 0: ben moves to 0 and cat, the current profile, from 2 to 1. The
        // current index has to move along, or is_cat would be looked up in the wrong set.
        store.DeleteProfile(0);
        EXPECT_EQ(store.GetProfileName(), "cat");
        EXPECT_EQ(keywords.GetValue("is_cat", true, false), 1);
        EXPECT_EQ(keywords.GetSet(3).Count(), 0);
        // A new profile starts without whatever its slot held before.
        store.header.currentProfile = 2;
        // Slot 2 is free after the deletion, and dan will take it. The keyword planted there must
        // be cleared by AddProfile.
        keywords.SetValue("stray", true, 1, false);
        store.AddProfile("dan", "english", "");
        EXPECT_EQ(keywords.GetValue("stray", true, false), 0);
        EXPECT_EQ(keywords.GetValue("is_cat", true, false), 0);
        ASSERT_TRUE(store.Save());
    }
    HOMGameRMS store(data.folder, "corvane.sav");
    EXPECT_TRUE(store.Load());
    Keywords& keywords = store.GetKeywords();
    EXPECT_EQ(keywords.GetValue("SHARED", false, true), 9);
    EXPECT_EQ(store.GetSavedTutorialStep(), "step_two");
    const char* owners[] = {"is_ben", "is_cat"};
    for (int i = 0; i < 2; ++i) {
        store.SelectProfile(i);
        EXPECT_EQ(keywords.GetValue(owners[i], true, false), 1) << i;
        // A count of 1 shows that each profile kept its own keyword and took over none from a
        // neighbour.
        EXPECT_EQ(keywords.GetSet(i + 1).Count(), 1);
    }
    EXPECT_EQ(keywords.GetSet(3).Count(), 0);
    EXPECT_EQ(keywords.GetSet(4).Count(), 0);
}

TEST_F(SaveStoreTest, TailOrderAndDamagedKeywordBlockResetsTheStore) {
    std::string path;
    {
        HOMGameRMS store(data.folder, "corvane.sav");
        store.Load();
        store.AddProfile("ann", "english", "");
        store.GetKeywords().SetValue("k", false, 1, false);
        ASSERT_TRUE(store.Save());
        path = store.GetSavePath();
    }
    std::vector<uint8_t> image = testsupport::FileBytes<std::vector<uint8_t>>(path);
    const size_t tail = GameRMS::kFixedBlockSize;
    // Profile data (one profile: name, one sub-game with rooms and inventory, item records), keywords
    // (44 + one entry), no mini-game block without record kinds, tutorial.
    const size_t profileBlock = 8 + 250 + 4 + 3 * 250 + 8 + 8;
    // The profile block comes to 1028 bytes and the keyword block to 298, so the tutorial block
    // starts 1326 bytes into the tail.
    ASSERT_EQ(image.size(), tail + profileBlock + 44 + 254 + 4 + 250 + 4);
    EXPECT_EQ(image[tail], 0x03);
    EXPECT_EQ(image[tail + 3], 0x48);
    EXPECT_EQ(image[tail + profileBlock + 1], 0x64);
    EXPECT_EQ(image[tail + profileBlock + 298], 0x01); // tutorial magic 0x484d4701
    EXPECT_EQ(image[image.size() - 1], 0x45);

    // Break the keyword tag and seal the file again: the checksum passes, the tail does not.
    image[tail + profileBlock] = 0x77;
    std::filesystem::remove(path + "_"); // no backup to come back
    SealImage(image);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));

    HOMGameRMS store(data.folder, "corvane.sav");
    EXPECT_FALSE(store.Load());
    EXPECT_TRUE(Logged("Error loading Keywords!"));
    // The profile block was intact, yet ann is gone as well: a failure in a later block empties
    // the whole store, not just the part that failed.
    EXPECT_EQ(store.header.profileCount, 0);
    EXPECT_EQ(store.GetKeywords().GetSet(0).Count(), 0);
    // Loaded as an empty store, the player told; the file stays on disk under the damaged-copy name.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Saved Game Corrupted"}));
    EXPECT_TRUE(testsupport::FileBytes<std::vector<uint8_t>>(store.GetDamagedName()) == image);
}

TEST_F(SaveStoreTest, TailCutShortNamesTheBlockAndResets) {
    std::string path;
    std::vector<uint8_t> image;
    {
        HOMGameRMS store(data.folder, "corvane.sav");
        store.Load();
        store.AddProfile("ann", "english", "");
        store.GetKeywords().SetValue("k", true, 1, false);
        ASSERT_TRUE(store.Save());
        path = store.GetSavePath();
        image = testsupport::FileBytes<std::vector<uint8_t>>(path);
    }
    const size_t tail = GameRMS::kFixedBlockSize;
    const size_t profileBlock = 8 + 250 + 4 + 3 * 250 + 8 + 8;
    std::filesystem::remove(path + "_"); // no backup to come back
    // Each keep counts the tail bytes left in the file. The cuts fall on block borders or one byte
    // before a block's end: 1027 bytes still fail in the profile data, 1028 reach the keywords,
    // 1325 leave those one byte short, and 1326 complete them so that the tutorial data fails.
    const struct {
        size_t keep;
        const char* message;
    } cases[] = {
        {0, "Error loading HOMProfileData!"},
        {profileBlock - 1, "Error loading HOMProfileData!"},
        {profileBlock, "Error loading Keywords!"},
        {profileBlock + 297, "Error loading Keywords!"},
        {profileBlock + 298, "Error loading Tutorial Data!"},
        {image.size() - tail - 1, "Error loading Tutorial Data!"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> cut(image.begin(), image.begin() + tail + c.keep);
        // The cut changes the checksum, so it is sealed again; that lets the load get as far as
        // the tail and name the block.
        SealImage(cut);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
        // Drops the lines of the previous case, whose message could otherwise satisfy this check.
        gLines.clear();
        HOMGameRMS store(data.folder, "corvane.sav");
        EXPECT_FALSE(store.Load()) << c.keep;
        EXPECT_TRUE(Logged(c.message)) << c.keep;
        EXPECT_EQ(store.header.profileCount, 0);
        // Load returns false, but the store still counts as loaded, now with no profiles.
        EXPECT_TRUE(store.IsLoaded());
    }
}

TEST_F(SaveStoreTest, GameStoreVersionVolumesAndPrompts) {
    PromptRMS store(data.folder, "corvane.sav");
    store.Load();
    EXPECT_EQ(store.header.version, 0x01000082u);
    EXPECT_FLOAT_EQ(store.header.musicVolume, 70.0f);
    EXPECT_FLOAT_EQ(store.header.soundVolume, 100.0f);
    // Nothing has called Save yet, so the file read here must have been written by Load in the
    // empty folder. The version sits at offset 4, lowest byte first: 82 at byte 4 and 01 at byte
    // 7.
    std::ifstream in(store.GetSavePath(), std::ios::binary);
    uint8_t head[8] = {};
    in.read(reinterpret_cast<char*>(head), 8);
    EXPECT_EQ(head[4], 0x82);
    EXPECT_EQ(head[7], 0x01);

    store.AddProfile("Bob", "english", "");
    EXPECT_FALSE(store.CheckProfileName(""));
    EXPECT_FALSE(store.CheckProfileName("bob"));
    EXPECT_FALSE(store.CheckProfileName("   "));
    EXPECT_FALSE(store.CheckProfileName(std::string(300, 'x')));
    // Four names were refused but only two prompts are expected, so a false result does not always
    // come with a prompt. The duplicate is found regardless of case: bob against Bob.
    EXPECT_EQ(store.prompts, (std::vector<std::string>{"|BLANK_NAME_TXT|OK", "|DUPLICATE_NAME_TXT|OK"}));
}

} // namespace
