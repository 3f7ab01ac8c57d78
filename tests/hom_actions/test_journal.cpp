// The journal's data: adding entries and unlocking pages, navigation and page numbers across entries,
// and the journal block of the save file, byte for byte, adapted and damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/file_test_support.h"
#include "foundation/script_test_support.h"
#include "foundation/vfs.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Emits the least significant byte first, so 0x01020304 goes out as 04 03 02 01. The tests build
// their blocks with this rather than with the code under test, so a change of byte order in Save
// cannot hide behind the same change here.
void PutU32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 250-byte field: the text, a zero, then filler that must not matter.
void PutText(Bytes& out, const std::string& text, uint8_t filler = 0) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    // The text may have at most 249 bytes. With 250 the unsigned count would wrap to a huge number
    // instead of becoming -1.
    out.insert(out.end(), 250 - text.size() - 1, filler);
}

// An entry is 262 bytes plus four for each state: 250 for the id, then tag, page and count at four
// bytes each. jn001 with three states therefore takes 274 bytes. The page is stored zero-based,
// and the count comes from the list, so a test that needs a lying count has to write these fields
// by hand.
void PutEntry(Bytes& out, const std::string& id, int32_t page, const std::vector<int32_t>& states) {
    PutText(out, id);
    PutU32(out, hom::HOMJournalEntry::kTag);
    PutU32(out, static_cast<uint32_t>(page));
    PutU32(out, static_cast<uint32_t>(states.size()));
    for (int32_t state : states)
        PutU32(out, static_cast<uint32_t>(state));
}

// Builds the fixed 262-byte front of the block: tag at 0, current index at 4, filter at 8, entry
// count at 258. The count is passed in rather than derived, so a caller can announce more entries
// than it appends.
Bytes Header(int32_t current, const std::string& filter, uint32_t count) {
    Bytes out;
    PutU32(out, hom::HOMJournal::kTag);
    PutU32(out, static_cast<uint32_t>(current));
    PutText(out, filter);
    PutU32(out, count);
    return out;
}

vfs::FileData Reader(const Bytes& bytes) {
    vfs::FileData data;
    data.Assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return data;
}

// Returns the whole block as Save wrote it, for comparison byte for byte. The check on Save is an
// EXPECT because ASSERT macros cannot be used in a function that returns a value.
Bytes Saved(hom::HOMJournal& journal) {
    util::MemoryFile file;
    file.Open("memory", 0);
    EXPECT_TRUE(journal.Save(file));
    return Bytes(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

// Gives each test fresh journal data written as a script, a log capture and an empty journal. The
// members are built before SetUp runs and destroyed after TearDown, so folder and log still exist
// while the resets run.
class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both resets are calls on the classes, not on the journal member, so a new fixture object
        // alone would not undo what an earlier test left there. They come before the script is
        // written, and thus before any test asks for its data.
        hom::HOMJournal::ResetForTests();
        JournalData::ResetForTests();
        // jn001 has three pages, jn002 one, jn003 two in group "letters".
        folder.Write("infos/journal.lua", R"(Journal = {
            { ID = "jn001", Title = "one" }, { ID = "jn001", Title = "two" }, { ID = "jn001", Title = "three" },
            { ID = "jn002", Title = "four" },
            { ID = "jn003", Title = "five", Group = "letters" }, { ID = "jn003", Title = "six", Group = "letters" },
        })");
    }
    void TearDown() override {
        hom::HOMJournal::ResetForTests();
        JournalData::ResetForTests();
    }

    testsupport::ScriptFolder folder;
    testsupport::LogCapture log;
    hom::HOMJournal journal;
};

// A static inside a function outlives the single test, so a test that uses the list has to clear
// it first.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// The plus sign shows that the user pointer given at registration came back with the call:
// "jn001+" means a pointer arrived, "jn001" would mean null.
void Listen(JournalInfo* record, void* user) {
    Heard().push_back(record->ID + (user != nullptr ? "+" : ""));
}

TEST_F(JournalTest, AddingEntriesUnlocksPagesAsNewAndSelectsTheFirstGiven) {
    Heard().clear();
    int user = 0;
    // The listener is registered on the class rather than on this journal. The address of a local
    // is passed just to have a non-null user pointer.
    hom::HOMJournal::AddEntryListener(&Listen, &user);

    // A new entry without ranges: every page new, the first selected.
    hom::HOMJournalEntry* first = journal.AddEntry("jn001", "", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pageStates, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(journal.currentIndex, 0);
    EXPECT_EQ(first->currentPage, 0);

    // Ranges on a new entry: "3;1" unlocks pages 1 and 3 and selects page 1.
    hom::HOMJournalEntry* letters = journal.AddEntry("JN003", "2", false);
    // The id was given as "JN003" and still finds jn003, so the lookup ignores case. Page numbers
    // in a range string start at 1 while pageStates starts at 0, which is why "2" sets the second
    // element.
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->pageStates, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(journal.currentIndex, 0) << "not selected";

    // An existing entry: the locked page 1 unlocks and is selected; again, nothing happens.
    EXPECT_EQ(journal.AddEntry("jn003", "1-1", true), letters);
    EXPECT_EQ(letters->pageStates, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(journal.currentIndex, 1);
    EXPECT_EQ(letters->currentPage, 0);
    // The page is moved by hand so that an unwanted selection would show: if the repeated call
    // selected page 1 again, currentPage would fall back to 0.
    letters->currentPage = 1;
    EXPECT_EQ(journal.AddEntry("jn003", "1-1", true), letters);
    EXPECT_EQ(letters->currentPage, 1) << "nothing changed, nothing selected";
    EXPECT_EQ(journal.AddEntry("jn003", "", true), letters);

    // Five calls give three notices: the new jn001, the new jn003 and the page unlocked in jn003.
    // The two repeats at the end change no page and stay silent. The id is heard as the data
    // spells it, not as "JN003".
    EXPECT_EQ(Heard(), (std::vector<std::string>{"jn001+", "jn003+", "jn003+"}))
        << "listeners hear of new entries and of new pages only";

    // A second journal makes jn001 a new entry again. The ranges come in descending order, yet the
    // page selected is index 0, the lowest one unlocked and not the first one listed.
    hom::HOMJournal other;
    hom::HOMJournalEntry* odd = other.AddEntry("jn001", "3;1", true);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->pageStates, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(odd->currentPage, 0);
    // Ranges past the record's pages, or absurd ones, unlock what exists and nothing else.
    hom::HOMJournal wide;
    hom::HOMJournalEntry* all = wide.AddEntry("jn001", "2-2000000000", true);
    // Page 2 is index 1, and the upper end stops at the record's third page, so the result is {0,
    // 1, 1}. The selection then goes to index 1, because index 0 is locked.
    EXPECT_EQ(all->pageStates, (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(all->currentPage, 1);

    // An id that the data does not have gives null and a log line, and the journal keeps its two
    // entries.
    EXPECT_EQ(journal.AddEntry("jn404", "", true), nullptr);
    EXPECT_TRUE(log.Contains("Could not find journal entry jn404 to add!!!"));
    EXPECT_EQ(journal.entries.size(), 2u);
}

TEST_F(JournalTest, PagesAreNumberedAndWalkedAcrossEntries) {
    hom::HOMJournalEntry* a = journal.AddEntry("jn001", "1-2", false);
    hom::HOMJournalEntry* b = journal.AddEntry("jn003", "1", true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    int current = -1;
    int total = -1;
    // Locked pages do not count: jn001 has two unlocked and jn003 one, so the total is 3. The
    // current page is the first unlocked one of the second entry, number 2 + 1 = 3.
    journal.PageNumbers(&current, &total);
    EXPECT_EQ(current, 3);
    EXPECT_EQ(total, 3);
    EXPECT_TRUE(journal.IsAtLastPage());
    EXPECT_FALSE(journal.IsAtFirstPage());

    journal.NextPage();
    EXPECT_EQ(journal.currentIndex, 1) << "nothing after the last unlocked page";
    // Walking back over an entry's start lands on the previous entry's last unlocked page, index 1
    // of jn001, and skips its locked third page. Showing that page turns its state from 1 (new) to
    // 2 (read); page 0 stays new until it is shown in turn.
    journal.PreviousPage();
    EXPECT_EQ(journal.currentIndex, 0);
    EXPECT_EQ(a->currentPage, 1);
    EXPECT_EQ(a->pageStates, (std::vector<int32_t>{1, 2, 0})) << "a page shown is read";
    journal.PreviousPage();
    EXPECT_EQ(a->currentPage, 0);
    EXPECT_TRUE(journal.IsAtFirstPage());
    journal.PageNumbers(&current, nullptr);
    EXPECT_EQ(current, 1);
    // The first step goes from page 0 to page 1 within jn001. The second finds page 2 locked and
    // moves on to jn003.
    journal.NextPage();
    journal.NextPage();
    EXPECT_EQ(journal.currentIndex, 1);
    EXPECT_EQ(b->currentPage, 0);

    // The filter keeps entries of other groups out of the numbers and the walk.
    journal.filter = "letters";
    journal.PageNumbers(&current, &total);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(total, 1);
    // With true the count respects the filter and finds jn003 alone; with false it takes both
    // entries.
    EXPECT_EQ(journal.EntryCount(true), 1);
    EXPECT_EQ(journal.EntryCount(false), 2);
    journal.PreviousPage();
    EXPECT_EQ(journal.currentIndex, 1) << "jn001 is not in the filter";

    // Pages shown are read; a page unlocked later is new until the journal closes.
    EXPECT_FALSE(journal.HasNewPages(false));
    // UnlockRange works with zero-based, inclusive indexes, unlike the range strings of AddEntry,
    // so (2, 2) is the third page. It returns how many pages it newly unlocked.
    EXPECT_EQ(a->UnlockRange(2, 2), 1);
    EXPECT_TRUE(journal.HasNewPages(false));
    EXPECT_FALSE(journal.HasNewPages(true)) << "jn001 is not in the filter";
    // Closing marks new pages as read in entries outside the filter too: jn001 is filtered out
    // here and still ends as {2, 2, 2}.
    journal.OnClose();
    EXPECT_FALSE(journal.HasNewPages(false));
    EXPECT_EQ(a->pageStates, (std::vector<int32_t>{2, 2, 2}));
}

// A current entry a save file put far outside, out to the ends of its 32 bits, walks to the entries that
// exist.
TEST_F(JournalTest, ACurrentEntryFarOutsideWalksToTheEntriesThatExist) {
    ASSERT_NE(journal.AddEntry("jn001", "1-2", false), nullptr);
    ASSERT_NE(journal.AddEntry("jn003", "1", true), nullptr);
    // At the largest int a plain currentIndex + 1 would overflow, which is undefined for signed
    // values, hence the extreme beside the ordinary 1000. A step that finds nothing leaves the
    // index alone, and the step back lands on the last entry, index 1.
    for (const int above : {1000, std::numeric_limits<int>::max()}) {
        journal.currentIndex = above;
        journal.NextPage();
        EXPECT_EQ(journal.currentIndex, above) << "nothing after the last entry";
        journal.PreviousPage();
        EXPECT_EQ(journal.currentIndex, 1) << above;
    }
    // The mirror case: here currentIndex - 1 would overflow, and the step forward has to land on
    // entry 0.
    for (const int below : {-1000, std::numeric_limits<int>::min()}) {
        journal.currentIndex = below;
        journal.PreviousPage();
        EXPECT_EQ(journal.currentIndex, below) << "nothing before the first entry";
        journal.NextPage();
        EXPECT_EQ(journal.currentIndex, 0) << below;
    }
}

TEST_F(JournalTest, SaveWritesTheBlockByteForByteAndLoadReadsItBack) {
    hom::HOMJournalEntry* a = journal.AddEntry("jn001", "1-2", false);
    journal.AddEntry("jn002", "", true);
    a->currentPage = 1;
    a->pageStates[0] = 2;
    journal.filter = "letters";

    // The current index is 1 because jn002 was added with selection. The filter matches neither
    // entry, yet both are written: it narrows navigation, not the save.
    Bytes expected = Header(1, "letters", 2);
    PutEntry(expected, "jn001", 1, {2, 1, 0});
    PutEntry(expected, "jn002", 0, {1});
    EXPECT_EQ(Saved(journal), expected);

    // Bytes after a field's zero do not matter.
    Bytes noisy = Header(1, "letters", 2);
    // The first 8 skips the tag and the current index, the second skips "letters" and its zero.
    // The noise thus fills bytes 16 to 257 and stops just before the entry count at 258.
    std::fill(noisy.begin() + 8 + 8, noisy.begin() + 8 + 250, uint8_t{0x5A});
    PutEntry(noisy, "jn001", 1, {2, 1, 0});
    PutEntry(noisy, "jn002", 0, {1});
    hom::HOMJournal loaded;
    vfs::FileData reader = Reader(noisy);
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(loaded.currentIndex, 1);
    EXPECT_EQ(loaded.filter, "letters");
    ASSERT_EQ(loaded.entries.size(), 2u);
    EXPECT_EQ(loaded.entries[0]->GetID(), "jn001");
    EXPECT_EQ(loaded.entries[0]->currentPage, 1);
    EXPECT_EQ(loaded.entries[0]->pageStates, (std::vector<int32_t>{2, 1, 0}));
    // Saving again gives the block with zero filler, so the noise that was read is not carried
    // into the next save.
    EXPECT_EQ(Saved(loaded), expected);
    EXPECT_EQ(log.Count("[MSG_WARNING]") + log.Count("[MSG_ERROR]"), 0) << log.All();
}

// Stored page counts that differ from the record's, and current entries out of range.
struct AdaptCase {
    const char* name;
    std::vector<int32_t> stored;
    std::vector<int32_t> expected;
    int32_t current;
    int expectedCurrent;
    bool pagesWarned;
    bool currentWarned;
};

class JournalAdaptTest : public JournalTest, public ::testing::WithParamInterface<AdaptCase> {};

// Missing states are filled with 0, locked, and surplus ones are dropped: {2, 1} becomes {2, 1, 0}
// and {2, 2, 1, 1} becomes {2, 2, 1}. Neither makes Load fail. An index past the end returns to 0
// with a warning, while -3 is kept without one.
TEST_P(JournalAdaptTest, LoadAdaptsAndWarns) {
    const AdaptCase& c = GetParam();
    // jn001 has three pages now; the saved entry had the stored count.
    Bytes bytes = Header(c.current, "", 1);
    PutEntry(bytes, "jn001", 0, c.stored);
    vfs::FileData reader = Reader(bytes);
    ASSERT_TRUE(journal.Load(reader));
    ASSERT_EQ(journal.entries.size(), 1u);
    EXPECT_EQ(journal.entries[0]->pageStates, c.expected);
    EXPECT_EQ(journal.currentIndex, c.expectedCurrent);
    EXPECT_EQ(log.Contains("Warning: Number of journal entries for entry jn001 has changed since last load!"),
              c.pagesWarned);
    EXPECT_EQ(log.Contains("Warning: Current and total page mismatch after loading Journal data!!!"),
              c.currentWarned);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalAdaptTest,
    ::testing::Values(AdaptCase{"same", {2, 1, 0}, {2, 1, 0}, 0, 0, false, false},
                      AdaptCase{"fewer", {2, 1}, {2, 1, 0}, 0, 0, true, false},
                      AdaptCase{"none", {}, {0, 0, 0}, 0, 0, true, false},
                      AdaptCase{"more", {2, 2, 1, 1}, {2, 2, 1}, 0, 0, true, false},
                      AdaptCase{"current past the end", {1, 1, 1}, {1, 1, 1}, 7, 0, false, true},
                      AdaptCase{"current negative", {1, 1, 1}, {1, 1, 1}, -3, -3, false, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "current
        // past the end" becomes "current_past_the_end".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// With no entries an index of 0 already lies past the end, but this is the normal state of a fresh
// journal and must not raise the mismatch warning.
TEST_F(JournalTest, AnEmptyJournalWithCurrentZeroLoadsQuietly) {
    vfs::FileData reader = Reader(Header(0, "", 0));
    ASSERT_TRUE(journal.Load(reader));
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_FALSE(log.Contains("mismatch"));
    // An empty journal counts as being at its last page and not at its first. Walking either way
    // changes nothing, and the current page number is 0, since real pages count from 1.
    EXPECT_TRUE(journal.IsAtLastPage());
    EXPECT_FALSE(journal.IsAtFirstPage());
    journal.NextPage();
    journal.PreviousPage();
    int current = -1;
    journal.PageNumbers(&current, nullptr);
    EXPECT_EQ(current, 0);
}

TEST_F(JournalTest, AnEntryNoLongerInTheDataIsSkippedAndTheRestStillReads) {
    // The current index is 1 and two of the three entries survive, so it is still in range after
    // the skip and points at jn002.
    Bytes bytes = Header(1, "", 3);
    PutEntry(bytes, "jn001", 0, {1, 1, 1});
    // Five states, unlike any record in the data: the loader has to skip by the count stored in
    // the block, 262 + 20 = 282 bytes, or jn002 would be read from the wrong place.
    PutEntry(bytes, "jn_gone", 2, {2, 2, 2, 2, 2});
    PutEntry(bytes, "jn002", 0, {2});
    const uint32_t sentinel = 0xC0FFEE11;
    PutU32(bytes, sentinel);
    vfs::FileData reader = Reader(bytes);
    ASSERT_TRUE(journal.Load(reader));
    EXPECT_TRUE(log.Contains("Loaded journal entry jn_gone does not exist in data!!!"));
    ASSERT_EQ(journal.entries.size(), 2u);
    EXPECT_EQ(journal.entries[1]->GetID(), "jn002");
    EXPECT_EQ(journal.entries[1]->pageStates, (std::vector<int32_t>{2}));
    uint32_t after = 0;
    ASSERT_TRUE(util::ReadU32(reader, after));
    EXPECT_EQ(after, sentinel) << "the block is left exactly at its end";

    // A skipped block whose state count runs past the data fails without reading on.
    Bytes huge = Header(0, "", 1);
    PutText(huge, "jn_gone");
    PutU32(huge, hom::HOMJournalEntry::kTag);
    PutU32(huge, 0);
    // The count is the last field, so nothing remains behind it.
    PutU32(huge, 0xFFFFFFFFu);
    vfs::FileData bad = Reader(huge);
    EXPECT_FALSE(journal.Load(bad));
    EXPECT_EQ(bad.Remaining(), 0u);
}

TEST_F(JournalTest, DamagedBlocksFailWithoutAllocatingFromTheirCounts) {
    // The block is 262 + 274 + 270 = 806 bytes long, and the loop cuts it at each length from 0 to
    // 805. The second entry is never complete, which is why at most one may be kept.
    Bytes whole = Header(0, "letters", 2);
    PutEntry(whole, "jn001", 2, {1, 2, 1});
    PutEntry(whole, "jn003", 1, {2, 1});
    // Cut at every byte: never a crash, never true, never more entries than the bytes held.
    for (size_t length = 0; length < whole.size(); ++length) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        hom::HOMJournal damaged;
        vfs::FileData reader = Reader(cut);
        ASSERT_FALSE(damaged.Load(reader)) << length;
        ASSERT_LE(damaged.entries.size(), 1u) << length;
    }

    // A count of four billion entries and of four billion states, with nothing behind them.
    Bytes many = Header(0, "", 0xFFFFFFFFu);
    vfs::FileData reader = Reader(many);
    EXPECT_FALSE(journal.Load(reader));
    Bytes states = Header(0, "", 1);
    PutText(states, "jn001");
    PutU32(states, hom::HOMJournalEntry::kTag);
    PutU32(states, 0);
    PutU32(states, 0xFFFFFFFFu);
    vfs::FileData stateReader = Reader(states);
    EXPECT_FALSE(journal.Load(stateReader));

    // Wrong tags.
    Bytes wrongTag = whole;
    // Flipping all bits of one byte is sure to change the tag, whatever its value.
    wrongTag[0] ^= 0xFF;
    vfs::FileData wrong = Reader(wrongTag);
    EXPECT_FALSE(journal.Load(wrong));
    Bytes wrongEntryTag = whole;
    // The sum is 512: the 262-byte header, then the first entry's 250-byte id. That is where the
    // entry's own tag begins.
    wrongEntryTag[8 + 250 + 4 + 250] ^= 0xFF;
    vfs::FileData wrongEntry = Reader(wrongEntryTag);
    EXPECT_FALSE(journal.Load(wrongEntry));

    // A filter field without a zero is cut at 249 bytes, so it fits its field again.
    Bytes unterminated;
    // Built by hand because PutText always writes a zero.
    PutU32(unterminated, hom::HOMJournal::kTag);
    PutU32(unterminated, 0);
    unterminated.insert(unterminated.end(), 250, uint8_t{'x'});
    PutU32(unterminated, 0);
    vfs::FileData open = Reader(unterminated);
    ASSERT_TRUE(journal.Load(open));
    EXPECT_EQ(journal.filter, std::string(249, 'x'));
    const Bytes again = Saved(journal);
    // Only the sizes are compared. The bytes differ, since the field now ends in a zero where the
    // last x was.
    EXPECT_EQ(again.size(), unterminated.size());
}

TEST_F(JournalTest, EntryPageOperationsIgnorePagesOutsideTheRecord) {
    hom::HOMJournalEntry* entry = journal.AddEntry("jn001", "2", true);
    ASSERT_NE(entry, nullptr);
    // Only index 1 is unlocked at this point. The valid indexes are 0 to 2, so both ranges miss
    // the record entirely and unlock nothing.
    EXPECT_EQ(entry->UnlockRange(-5, -1), 0);
    EXPECT_EQ(entry->UnlockRange(3, 99), 0);
    EXPECT_FALSE(entry->IsPageUnlocked(-1));
    EXPECT_FALSE(entry->IsPageUnlocked(3));
    // With true the locked pages are counted as well, giving 3; with false only the unlocked one
    // is.
    EXPECT_EQ(entry->UnlockedCount(true), 3);
    EXPECT_EQ(entry->UnlockedCount(false), 1);
    // A current page a save file put far outside, out to the ends of its 32 bits, still walks to the
    // pages that exist.
    for (const int above : {1000, std::numeric_limits<int>::max()}) {
        // The far index is not taken for the last page, yet no page follows it. The step back
        // reaches index 1, the one unlocked page, and passes over the locked index 2.
        entry->currentPage = above;
        EXPECT_FALSE(entry->IsAtLastPage());
        EXPECT_FALSE(entry->NextPage()) << above;
        EXPECT_TRUE(entry->PreviousPage()) << above;
        EXPECT_EQ(entry->currentPage, 1);
    }
    for (const int below : {-1000, std::numeric_limits<int>::min()}) {
        entry->currentPage = below;
        EXPECT_FALSE(entry->PreviousPage()) << below;
        EXPECT_TRUE(entry->NextPage()) << below;
        EXPECT_EQ(entry->currentPage, 1);
    }
    entry->currentPage = 1000;
    // Showing a page that does not exist must do no harm. GoFirst then goes to the first unlocked
    // page, index 1, not to index 0.
    entry->ShowPage();
    entry->GoFirst();
    EXPECT_EQ(entry->currentPage, 1);
    EXPECT_EQ(entry->UnlockedBefore(false), 1);
    EXPECT_EQ(entry->UnlockedBefore(true), 0);
}

} // namespace
