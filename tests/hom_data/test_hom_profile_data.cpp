// Profile data with sub-games, inventories and journals, the item records, and the framework tail of
// the save file as a whole: round trips, profile events, damaged tails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_save_fields.h"
#include "hom/rooms/hom_inventory.h"
#include "save_test_support.h"

namespace {

using savetest::FakeItem;
using savetest::FrameworkTest;
using savetest::Reader;
using savetest::Written;

// Puts an entry straight into the current sub-game's inventory of the given profile, without going
// through any inventory call. The item has to be in the item table; ASSERT ends this helper alone,
// so after a failure the calling test runs on without the entry. Entries are saved in the order
// they are added here.
void AddInventory(hom::HOMProfile& profile, const std::string& item, int count, int uses) {
    auto entry = std::make_unique<hom::HOMInventoryEntry>();
    entry->item = ItemData::Instance().Find(item);
    ASSERT_NE(entry->item, nullptr) << item;
    entry->count = count;
    entry->useCount = uses;
    profile.currentSubGame->inventory->entries.push_back(std::move(entry));
}

// Adds an entry to the current sub-game's journal, which exists only if journals were enabled when
// that sub-game was made. The given states replace whatever the new entry started with.
void AddJournal(hom::HOMProfile& profile, const std::string& id, std::vector<int32_t> states) {
    hom::HOMJournal* journal = profile.currentSubGame->journal.get();
    ASSERT_NE(journal, nullptr);
    auto entry = std::make_unique<hom::HOMJournalEntry>(journal, JournalData::Instance().Find(id));
    entry->pageStates = std::move(states);
    journal->entries.push_back(std::move(entry));
}

// Builds a record with known values for the layout and round-trip tests. The three numbers can be
// held exactly in a float, so they compare equal after a trip through bytes. The flags active,
// hint, glint and deleted keep their defaults.
hom::HOMItemSaveRecord Record(const std::string& key, const std::string& state) {
    hom::HOMItemSaveRecord record;
    record.key = key;
    record.room = "rm001";
    record.cursor = "hand";
    record.visible = true;
    record.glow = true;
    record.x = 0.25f;
    record.y = -1.5f;
    record.rotation = 90.0f;
    record.state = state;
    return record;
}

// Stores a copy, so the caller's record can be used again or compared with later.
void AddItemRecord(hom::HOMProfile& profile, const hom::HOMItemSaveRecord& record) {
    profile.itemRecords->Add(std::make_unique<hom::HOMItemSaveRecord>(record));
}

TEST_F(FrameworkTest, PlaceholderProfileLivesOnlyUntilTheFirstReset) {
    // Brings back the state before any store reset, in which the data holds one placeholder
    // profile with a main sub-game.
    HOMProfileData::ResetForTests();
    HOMProfileData& data = HOMProfileData::Instance();
    ASSERT_EQ(data.GetCount(), 1);
    EXPECT_EQ(data.GetCurrent()->name, "YO!");
    EXPECT_NE(data.GetCurrent()->subGames.Find("main"), nullptr);
    store->Reset();
    EXPECT_EQ(data.GetCount(), 0);
    // After the reset the lookups for the current profile, its item records, inventory and journal
    // all give null, so code that runs without a profile has to check for it.
    EXPECT_EQ(data.GetCurrent(), nullptr);
    EXPECT_EQ(data.GetItemSaveData(), nullptr);
    EXPECT_EQ(hom::HOMInventory::Instance(), nullptr);
    EXPECT_EQ(hom::HOMJournal::Current(), nullptr);
}

TEST_F(FrameworkTest, NewProfileGetsTheMainSubGameAnEmptyInventoryAndJournal) {
    ASSERT_TRUE(store->AddProfile("ann", "english", ""));
    HOMProfileData& data = HOMProfileData::Instance();
    ASSERT_EQ(data.GetCount(), 1);
    hom::HOMProfile* ann = data.GetCurrent();
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->name, "ann");
    ASSERT_NE(ann->currentSubGame, nullptr);
    EXPECT_EQ(ann->currentSubGame->name, "main");
    EXPECT_EQ(ann->subGames.Count(), 1);
    EXPECT_EQ(hom::HOMInventory::Instance(), ann->currentSubGame->inventory.get());
    EXPECT_EQ(hom::HOMInventory::Instance()->GetEntryCount(), 0);
    EXPECT_EQ(hom::HOMJournal::Current(), ann->currentSubGame->journal.get());
    EXPECT_EQ(data.GetItemSaveData()->Count(), 0);
    // Without the journal enabled a sub-game has none.
    hom::JournalEnabled = false;
    // SelectSubGame makes a missing sub-game and makes it current. The switch counts at the moment
    // of making: main keeps its journal, while chapter2 has none and the current journal becomes
    // null.
    EXPECT_EQ(ann->SelectSubGame("chapter2")->journal, nullptr);
    EXPECT_EQ(hom::HOMJournal::Current(), nullptr);
}

// With false as second argument a room whose name differs just in case is taken as the same and
// nothing moves, so previousRoom stays rm001. With true the move is forced: rm002 becomes the
// previous room and the new spelling RM002 the current one.
TEST_F(FrameworkTest, RoomsMoveOnUnlessTheNameIsTheSame) {
    store->AddProfile("ann", "english", "");
    hom::HOMProfile* ann = Current();
    ann->SetCurrentRoom("rm001", false);
    ann->SetCurrentRoom("rm002", false);
    ann->SetCurrentRoom("RM002", false);
    EXPECT_EQ(ann->currentSubGame->currentRoom, "rm002");
    EXPECT_EQ(ann->currentSubGame->previousRoom, "rm001");
    ann->SetCurrentRoom("RM002", true);
    EXPECT_EQ(ann->currentSubGame->previousRoom, "rm002");
    EXPECT_EQ(ann->currentSubGame->currentRoom, "RM002");
}

TEST_F(FrameworkTest, FullStoreSurvivesASaveAndALoad) {
    // The longest text that fits a 250-byte field together with its terminating zero.
    const std::string longName(249, 'n');
    store->AddProfile("ann", "english", "");
    store->AddProfile(longName, "english", "");
    hom::HOMProfile* second = Current();
    second->SetCurrentRoom("rm001", false);
    second->SetCurrentRoom(longName, false);
    AddInventory(*second, "umbrella", 1, 0);
    AddInventory(*second, "lens", 2, 1);
    AddJournal(*second, "jn001", {2, 1});
    hom::HOMSubGame* chapter = second->SelectSubGame("chapter2");
    chapter->currentRoom = "rm048";
    // Selected again before saving, so that the loaded profile has to return to main rather than
    // to the sub-game made last.
    second->SelectSubGame("main");
    AddItemRecord(*second, Record(longName, "open"));
    AddItemRecord(*second, Record("rm001_door", ""));
    // Set while the second profile is current. A plus sign adds to the value so far, so mine goes
    // from 0 to 2, which the test for mine[2] confirms after loading.
    store->SetKeywords("shared_kw[3], mine[+2]", false, nullptr, false);
    store->SetSavedTutorialStep("tut_use");
    // The first profile is made current before the save, so the check after loading cannot pass
    // merely because the last profile added is selected.
    store->SelectProfile(0);
    ASSERT_TRUE(store->Save());

    auto next = Reopen();
    ASSERT_TRUE(next->Load());
    HOMProfileData& data = HOMProfileData::Instance();
    ASSERT_EQ(data.GetCount(), 2);
    EXPECT_EQ(data.GetCurrent(), data.GetProfile(0));
    EXPECT_EQ(data.GetProfile(0)->name, "ann");
    hom::HOMProfile* loaded = data.GetProfile(1);
    EXPECT_EQ(loaded->name, longName);
    // Both sub-games, the main one filled rather than doubled; the main one is current again.
    ASSERT_EQ(loaded->subGames.Count(), 2);
    EXPECT_EQ(loaded->currentSubGame->name, "main");
    EXPECT_EQ(loaded->currentSubGame->currentRoom, longName);
    EXPECT_EQ(loaded->currentSubGame->previousRoom, "rm001");
    // Found with other letter case than it was made with, as are the sub-game and inventory names
    // in general here.
    EXPECT_EQ(loaded->subGames.Find("CHAPTER2")->currentRoom, "rm048");
    const hom::HOMInventory& inventory = *loaded->currentSubGame->inventory;
    ASSERT_EQ(inventory.GetEntryCount(), 2);
    EXPECT_EQ(inventory.FindEntry("LENS")->count, 2);
    EXPECT_EQ(inventory.FindEntry("lens")->useCount, 1);
    const hom::HOMJournal& journal = *loaded->currentSubGame->journal;
    ASSERT_EQ(journal.entries.size(), 1u);
    EXPECT_EQ(journal.entries[0]->pageStates, (std::vector<int32_t>{2, 1}));
    const hom::HOMItemSaveRecord* record = loaded->itemRecords->Find(longName);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->state, "open");
    EXPECT_EQ(record->cursor, "hand");
    EXPECT_FLOAT_EQ(record->y, -1.5f);
    // Record left active at its default, so it must come back as false beside the two flags that
    // were set.
    EXPECT_TRUE(record->visible && record->glow && !record->active);
    EXPECT_EQ(loaded->itemRecords->Find("rm001_door")->state, "");
    EXPECT_EQ(next->GetSavedTutorialStep(), "tut_use");
    next->SelectProfile(1);
    EXPECT_EQ(Current(), loaded);
    EXPECT_TRUE(next->TestKeywords("shared_kw[3], mine[2]"));
    next->SelectProfile(0);
    // The keyword was set under the other profile and must not be visible from this one.
    EXPECT_FALSE(next->TestKeyword("mine"));
    store = std::move(next);
}

TEST_F(FrameworkTest, ItemRecordBlockLayout) {
    hom::HOMItemSaveData records;
    // An empty block is just the magic and the count, four bytes each.
    EXPECT_EQ(Written(records).size(), 8u);
    records.Add(std::make_unique<hom::HOMItemSaveRecord>(Record("a", "")));
    std::vector<uint8_t> bytes = Written(records);
    // Three texts of 250 bytes (750), six flag bytes, three floats (12) and one length byte make
    // 769. The flags start at 750, the floats at 756 and the state length is at 768. An empty
    // state is written as length 0 with nothing after it.
    ASSERT_EQ(bytes.size(), 8u + 769u);
    EXPECT_EQ(util::GetU32(bytes.data()), 0x49545307u);
    EXPECT_EQ(bytes[8 + 750], 0); // active
    EXPECT_EQ(bytes[8 + 751], 1); // visible
    EXPECT_EQ(bytes[8 + 755], 1); // glow
    EXPECT_EQ(util::GetF32(bytes.data() + 8 + 764), 90.0f);
    EXPECT_EQ(bytes[8 + 768], 0);
    records.Find("a")->state = "open";
    bytes = Written(records);
    // The state open adds its four letters and a zero, 769 + 5 = 774, and the length byte counts
    // the zero too.
    ASSERT_EQ(bytes.size(), 8u + 774u);
    EXPECT_EQ(bytes[8 + 768], 5);
    EXPECT_EQ(bytes.back(), 0);

    // Flag bytes 1 to 127 read as set; the first record of a key stays.
    bytes[8 + 750] = 0x7F;
    // 0x80 is the first value beyond 127 and reads as not set, although it is not zero.
    bytes[8 + 751] = 0x80;
    std::vector<uint8_t> twice = bytes;
    // The count sits at byte 4 and has to be raised to 2, or the record appended next would be
    // left unread.
    util::PutU32(twice.data() + 4, 2);
    twice.insert(twice.end(), bytes.begin() + 8, bytes.end());
    // The second record starts 774 bytes before the end, and its cursor follows two 250-byte
    // texts, at 500. This turns hand into xand, so the cursor shows which of the two records was
    // kept.
    twice[twice.size() - 774 + 500] = 'x'; // the second record's cursor
    vfs::FileData reader = Reader(twice);
    hom::HOMItemSaveData read;
    ASSERT_TRUE(read.Read(reader));
    ASSERT_EQ(read.Count(), 1);
    EXPECT_TRUE(read.Find("A")->active);
    EXPECT_FALSE(read.Find("a")->visible);
    EXPECT_EQ(read.Find("a")->cursor, "hand");
    // The duplicate is not stored, but its bytes are consumed, so a block behind it would still
    // start at the right place.
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST_F(FrameworkTest, ItemRecordTextsAreBoundedAndTheStateLengthStaysInTheStream) {
    hom::HOMItemSaveData records;
    records.Add(std::make_unique<hom::HOMItemSaveRecord>(Record("key", "state")));
    std::vector<uint8_t> bytes = Written(records);
    // A key without a terminator: cut at 249 bytes, nothing read beyond its field.
    std::memset(bytes.data() + 8, 'k', 250);
    // A state length that runs past the end of the stream.
    bytes[8 + 768] = 200;
    // Six bytes follow the length, which now claims 200, so the read has to fail with the stream
    // at its end.
    vfs::FileData reader = Reader(bytes);
    hom::HOMItemSaveData read;
    EXPECT_FALSE(read.Read(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    // The true length again: five letters of state and the zero.
    bytes[8 + 768] = 6;
    vfs::FileData again = Reader(bytes);
    // Reads into the same object as the failed attempt, which must not stand in the way of a later
    // good block.
    ASSERT_TRUE(read.Read(again));
    EXPECT_NE(read.Find(std::string(249, 'k')), nullptr);
    // A file that ends inside a record's key fails with the stream at its end.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 8 + 100);
    // Cut 100 bytes into the 250-byte key field of the first record.
    vfs::FileData short_ = Reader(cut);
    EXPECT_FALSE(read.Read(short_));
    EXPECT_EQ(short_.Remaining(), 0u);
}

TEST_F(FrameworkTest, ItemRecordOfTheLongestTextsIsWrittenWholeAndAWriteThatFailsIsReported) {
    // Texts longer than their fields are cut, not refused: key, room and cursor (300, 260 and 250
    // letters) to 249 each, the state to 254.
    hom::HOMItemSaveRecord record = Record(std::string(300, 'k'), std::string(300, 's'));
    record.room = std::string(260, 'r');
    record.cursor = std::string(250, 'c');
    hom::HOMItemSaveData records;
    records.Add(std::make_unique<hom::HOMItemSaveRecord>(record));
    const std::vector<uint8_t> bytes = Written(records);
    // The same record field by field: three cut texts, six flags, three numbers, the state's length
    // with its terminating zero, the state cut to 254 bytes and the zero.
    util::MemoryFile fields;
    ASSERT_TRUE(fields.Open("memory", 0));
    ASSERT_TRUE(util::WriteU32(fields, 0x49545307u) && util::WriteU32(fields, 1));
    for (const std::string* text : {&record.key, &record.room, &record.cursor}) {
        ASSERT_TRUE(hom::WriteSaveText(fields, *text));
    }
    for (bool flag :
         {record.active, record.visible, record.hint, record.glint, record.deleted, record.glow}) {
        ASSERT_TRUE(hom::WriteSaveU8(fields, flag ? 1 : 0));
    }
    for (float value : {record.x, record.y, record.rotation}) {
        ASSERT_TRUE(hom::WriteSaveF32(fields, value));
    }
    // The length byte can hold at most 255, which is 254 letters of state plus the zero.
    ASSERT_TRUE(hom::WriteSaveU8(fields, 255));
    ASSERT_TRUE(fields.WriteString(std::string(254, 's')) && hom::WriteSaveU8(fields, 0));
    // The largest possible record: 769 fixed bytes and 255 for the state make 1024.
    ASSERT_EQ(bytes.size(), 8u + 1024u);
    EXPECT_EQ(bytes, std::vector<uint8_t>(fields.GetBuffer(), fields.GetBuffer() + fields.GetSize()));

    // Not opened, so writing to it fails, and Write has to pass that on.
    util::MemoryFile closed;
    EXPECT_FALSE(records.Write(closed));
}

TEST_F(FrameworkTest, ATailWrittenAgainAfterOthersIsTheSameBytesWhetherItGrewOrShrank) {
    store->AddProfile("ann", "english", "");
    AddInventory(*Current(), "umbrella", 1, 0);
    AddItemRecord(*Current(), Record("rm001_door", "open"));
    store->SetKeywords("shared_kw[3]", false, nullptr, false);
    const std::vector<uint8_t> first = Tail();
    // After bytes of its own, as a save writes the fixed block first, and with room for a tail
    // the size of the last one.
    const auto behind = [&](const std::vector<uint8_t>& prefix) {
        util::MemoryFile file;
        EXPECT_TRUE(file.Open("memory", 0));
        EXPECT_TRUE(file.Write(prefix.data(), static_cast<uint32_t>(prefix.size())));
        EXPECT_TRUE(store->WriteExtra(file));
        // The tail must be appended at the current position and leave the bytes before it as they
        // were.
        EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), file.GetBuffer()));
        return std::vector<uint8_t>(file.GetBuffer() + prefix.size(), file.GetBuffer() + file.GetSize());
    };
    const std::vector<uint8_t> prefix(100000, 0xA5);
    EXPECT_EQ(behind(prefix), first);

    // Far longer than the room the last one took, then back to the first.
    for (int i = 0; i < 200; ++i) {
        AddItemRecord(*Current(), Record("rm002_box" + std::to_string(i), "shut"));
    }
    const std::vector<uint8_t> grown = behind(prefix);
    // Each added record takes 774 bytes, because shut has as many letters as open. The 200 records
    // add 154800 bytes and nothing else in the tail changes size.
    EXPECT_EQ(grown.size(), first.size() + 200u * 774u);
    vfs::FileData reader = Reader(grown);
    // Reading the tail rebuilds the profile data, so Current() is asked for again below instead of
    // keeping a pointer from before.
    ASSERT_TRUE(store->ReadExtra(reader));
    ASSERT_NE(Current(), nullptr);
    ASSERT_NE(Current()->itemRecords->Find("rm002_box199"), nullptr);
    EXPECT_EQ(Current()->itemRecords->Find("rm002_box199")->state, "shut");
    for (int i = 0; i < 200; ++i) {
        Current()->itemRecords->records.Remove("rm002_box" + std::to_string(i));
    }
    // Written without a prefix this time, and after a tail far longer than this one: nothing of
    // the longer tail may be left behind.
    EXPECT_EQ(behind({}), first);
}

// The records and keywords go out in one order, whatever order they came in: a save loaded and written
// again with nothing changed is the same bytes, run after run.
TEST_F(FrameworkTest, ASaveLoadedAndWrittenAgainIsTheSameBytes) {
    store->AddProfile("ann", "english", "");
    // The keys are deliberately not in alphabetical order, so that an order taken from their
    // arrival would differ from a sorted one.
    for (const char* key : {"rm001_door", "rm002_box", "rm001_bench", "rm003_lamp", "rm002_clock"}) {
        AddItemRecord(*Current(), Record(key, "open"));
    }
    Current()->SelectSubGame("chapter2");
    Current()->SelectSubGame("bonus");
    Current()->SelectSubGame("main");
    store->SetKeywords("kw_one[1], kw_two[2], kw_three[3], kw_four[4]", false, nullptr, false);
    store->SetKeywords("mine_a[1], mine_b[2], mine_c[3]", true, nullptr, false);
    store->CommitKeywords(nullptr);
    ASSERT_TRUE(store->Save());
    const std::vector<uint8_t> first = ReadSave();
    // The second run loads a file that was itself written after a load, so a difference that needs
    // one more round to appear is caught as well.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        store = Reopen();
        ASSERT_TRUE(store->Load());
        ASSERT_TRUE(store->Save());
        EXPECT_TRUE(ReadSave() == first);
    }
}

// A block written by an older release, its entries in the other order, still reads whole, and is written
// back in the one order.
TEST_F(FrameworkTest, ItemRecordsAndKeywordsInTheOlderOrderStillLoad) {
    hom::HOMItemSaveData records;
    std::vector<std::vector<uint8_t>> each;
    // Each record is also written in a block of its own, whose 8-byte header is then cut off. That
    // leaves the bare record bytes, which can be put together in another order.
    for (const char* key : {"a_one", "b_two", "c_three"}) {
        hom::HOMItemSaveData single;
        single.Add(std::make_unique<hom::HOMItemSaveRecord>(Record(key, key)));
        const std::vector<uint8_t> bytes = Written(single);
        each.emplace_back(bytes.begin() + 8, bytes.end());
        records.Add(std::make_unique<hom::HOMItemSaveRecord>(Record(key, key)));
    }
    const std::vector<uint8_t> written = Written(records);
    // The header can be taken over unchanged, as the reversed block holds the same three records.
    std::vector<uint8_t> older(written.begin(), written.begin() + 8);
    for (auto it = each.rbegin(); it != each.rend(); ++it) {
        older.insert(older.end(), it->begin(), it->end());
    }
    // A guard for the test itself: were both orders equal, the checks below would prove nothing.
    EXPECT_TRUE(older != written);
    vfs::FileData reader = Reader(older);
    hom::HOMItemSaveData read;
    ASSERT_TRUE(read.Read(reader));
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(read.Find("b_two")->state, "b_two");
    EXPECT_TRUE(Written(read) == written);

    Keywords keywords;
    for (const char* name : {"kw_a", "kw_b", "kw_c"}) {
        // The value is the fourth character of the name, so kw_b gets the code of the letter b. A
        // value that ended up with the wrong name would be noticed.
        keywords.SetValue(name, false, name[3], false);
    }
    const std::vector<uint8_t> block = Written(keywords);
    // Starts as a full copy to keep the header; the three entries are then overwritten.
    std::vector<uint8_t> reversed = block;
    const size_t entries = 8;
    for (int i = 0; i < 3; ++i) {
        // Entry i goes to slot 2 - i: the first lands in slot 2, the middle one stays and the last
        // goes to slot 0.
        std::copy(block.begin() + entries + i * Keywords::kEntrySize,
                  block.begin() + entries + (i + 1) * Keywords::kEntrySize,
                  reversed.begin() + entries + (2 - i) * Keywords::kEntrySize);
    }
    EXPECT_TRUE(reversed != block);
    vfs::FileData keywordReader = Reader(reversed);
    Keywords again;
    ASSERT_TRUE(again.Read(keywordReader));
    EXPECT_EQ(again.GetValue("kw_b", false, true), 'b');
    EXPECT_TRUE(Written(again) == block);
}

TEST_F(FrameworkTest, ItemRecordsFollowTheItemAndSaveAtTheTopLevel) {
    store->AddProfile("ann", "english", "");
    hom::HOMItemSaveData& records = *HOMProfileData::Instance().GetItemSaveData();
    FakeItem door("rm001", "door");
    // The key given here must not be used: the stored record gets its key from the item's room and
    // name.
    door.state = Record("ignored", "closed");
    FakeItem loose("", "loose");
    FakeItem fixed("rm001", "fixed");
    fixed.keepsState = false;
    // At level 5 changes to item records save the store at once; the end of the test repeats two
    // of the calls at level 4, where they do not.
    HOMGameRMS::SetSaveLevel(5);
    store->saves = 0;

    records.Store(door);
    records.Store(loose);
    records.Store(fixed);
    // Three items were stored but one does not keep its state, so it causes neither a record nor a
    // save.
    EXPECT_EQ(store->saves, 2);
    ASSERT_EQ(records.Count(), 2);
    // Key and room are fixed when the record is made.
    EXPECT_EQ(records.Find("rm001_door")->key, "rm001_door");
    EXPECT_EQ(records.Find("rm001_door")->room, "rm001");
    EXPECT_EQ(records.Find("rm001_door")->state, "closed");
    // An item without a room has its bare name as key, and the record gets a fixed text for the
    // room.
    EXPECT_EQ(records.Find("loose")->room, "UNKNOWN_ROOM");

    // Fields left unset in a request keep what the record has, which is why glow is still true
    // below.
    hom::HOMItemFlagRequest request;
    request.item = &door;
    request.active = 1;
    request.visible = 0;
    request.cursor = "grab";
    records.SetFlags(request);
    EXPECT_TRUE(records.Find("rm001_door")->active);
    EXPECT_FALSE(records.Find("rm001_door")->visible);
    EXPECT_TRUE(records.Find("rm001_door")->glow);
    EXPECT_EQ(records.Find("rm001_door")->cursor, "grab");
    hom::HOMItemFlagRequest nothing;
    nothing.item = &door;
    records.SetFlags(nothing);
    // Two more saves, one per request: a request that changes nothing still counts as one.
    EXPECT_EQ(store->saves, 4);

    // While the room is loading, Restore applies the record to the item but does not save. Once
    // loading is over the same call does both, taking the count from 4 to 5.
    door.roomLoading = true;
    records.Restore(door);
    EXPECT_EQ(door.applied, 1);
    EXPECT_EQ(door.state.cursor, "grab");
    EXPECT_EQ(store->saves, 4);
    door.roomLoading = false;
    records.Restore(door);
    EXPECT_EQ(store->saves, 5);
    records.Restore(fixed);
    EXPECT_EQ(fixed.applied, 0);

    // The room name is matched without regard to case and takes the door's record with it; the
    // loose item belongs to another room text and stays.
    records.ForgetRoom("RM001");
    EXPECT_EQ(records.Count(), 1);
    records.ForgetRoom("");
    records.Forget(loose);
    EXPECT_EQ(records.Count(), 0);
    // Just one of the four calls since the last check saved the store.
    EXPECT_EQ(store->saves, 6);

    HOMGameRMS::SetSaveLevel(4);
    records.Store(door);
    records.Forget(door);
    EXPECT_EQ(store->saves, 6);
}

// Every profile with a keyword, an inventory item, an item record and a mini-game record of its own.
class ProfileEventsTest : public FrameworkTest {
protected:
    void AddPlayer(const std::string& name) {
        // A new profile becomes the current one, so everything below lands in it. AddProfile
        // therefore has to come first.
        ASSERT_TRUE(store->AddProfile(name, "english", ""));
        store->SetKeywords("is_" + name, false, nullptr, false);
        AddInventory(*Current(), "umbrella", 1, 0);
        AddItemRecord(*Current(), Record(name + "_item", ""));
        savetest::StandInHO game(nullptr);
        hom::HOMMinigameSaveRecord* record =
            hom::HOMMinigameSaveData::Instance().GetRecord("ho_normal", "Attic");
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(record->StoreFrom(game));
        // Filling the record directly leaves the flag to the caller, and the record would be
        // missing after a restart if it stayed invalid.
        record->invalid = false;
    }
    // Each profile still holds its own data, at the engine store's index.
    void ExpectPlayers(const std::vector<std::string>& names) {
        HOMProfileData& data = HOMProfileData::Instance();
        ASSERT_EQ(data.GetCount(), static_cast<int>(names.size()));
        ASSERT_EQ(store->header.profileCount, static_cast<int>(names.size()));
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            // Selecting is part of the check, and it leaves the last profile current. Tests that
            // care which profile is current look at it before calling this.
            store->SelectProfile(static_cast<int>(i));
            EXPECT_EQ(store->GetProfileName(), names[i]);
            EXPECT_EQ(Current(), data.GetProfile(static_cast<int>(i)));
            EXPECT_EQ(Current()->name, names[i]);
            EXPECT_TRUE(store->TestKeyword("is_" + names[i]));
            EXPECT_NE(Current()->itemRecords->Find(names[i] + "_item"), nullptr);
            // Exactly one record, so nothing was inherited from a deleted or moved neighbour.
            EXPECT_EQ(Current()->itemRecords->Count(), 1);
            // Keys count from one, so the profile at index 1 owns ho_normal_Attic_2.
            const std::string key = "ho_normal_Attic_" + std::to_string(i + 1);
            ASSERT_NE(hom::HOMMinigameSaveData::Instance().FindRecord(key), nullptr) << key;
            EXPECT_EQ(hom::HOMMinigameSaveData::Instance().FindRecord(key)->profileIndex,
                      static_cast<int>(i));
        }
        // The total catches records left under keys that no profile has any more.
        EXPECT_EQ(hom::HOMMinigameSaveData::Instance().GetRecordCount(), static_cast<int>(names.size()));
    }
};

TEST_F(ProfileEventsTest, DeletingAProfileMovesTheLaterOnesDownAndSurvivesARestart) {
    for (const char* name : {"ann", "ben", "cat"}) {
        AddPlayer(name);
    }
    ExpectPlayers({"ann", "ben", "cat"});
    store->SelectProfile(2);
    // The profile before the current one goes, so the current index has to follow cat from 2 to 1.
    store->DeleteProfile(1);
    EXPECT_EQ(store->GetProfileName(), "cat");
    EXPECT_EQ(Current()->name, "cat");
    EXPECT_EQ(hom::HOMMinigameSaveData::Instance().FindRecord("ho_normal_attic_3"), nullptr);
    ExpectPlayers({"ann", "cat"});
    ASSERT_TRUE(store->Save());
    auto next = Reopen();
    ASSERT_TRUE(next->Load());
    store = std::move(next);
    ExpectPlayers({"ann", "cat"});
    // The new player gets index 2 and with it the key number that cat had before the deletion.
    // None of the old data may turn up there.
    AddPlayer("dan");
    ExpectPlayers({"ann", "cat", "dan"});
}

TEST_F(ProfileEventsTest, DeletingTheCurrentFirstProfileLeavesNoCurrentProfile) {
    for (const char* name : {"ann", "ben", "cat"}) {
        AddPlayer(name);
    }
    store->SelectProfile(0);
    store->DeleteProfile(0);
    // Deleting the current profile does not select a neighbour: the name is empty and the lookup
    // gives null until a profile is selected.
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(store->GetProfileName(), "");
    ExpectPlayers({"ben", "cat"});
}

TEST_F(ProfileEventsTest, AReusedSlotStartsEmptyAndAResetStoreHasNoProfiles) {
    AddPlayer("ann");
    // The profile record of the slot is cleared for reuse: a fresh profile of the same name.
    store->ResetProfileData(0);
    EXPECT_EQ(Current()->name, "ann");
    EXPECT_EQ(Current()->itemRecords->Count(), 0);
    EXPECT_EQ(Current()->currentSubGame->inventory->GetEntryCount(), 0);
    EXPECT_FALSE(store->TestKeyword("is_ann"));
    // The mini-game record is taken out, not just marked invalid, as the count is 0.
    EXPECT_EQ(hom::HOMMinigameSaveData::Instance().GetRecordCount(), 0);
    EXPECT_EQ(store->profiles->at(0).table[5][2], 10000);
    store->Reset();
    EXPECT_EQ(HOMProfileData::Instance().GetCount(), 0);
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(FrameworkTest, ProfileBlockHoldsAtMostSevenProfiles) {
    HOMProfileData& data = HOMProfileData::Instance();
    data.Clear();
    for (int i = 0; i < 8; ++i) {
        // The eighth call, with index 7, is refused, so the count stays at 7 and p0, the first one
        // set, is current.
        data.SetProfile(std::make_unique<hom::HOMProfile>("p" + std::to_string(i)), i);
    }
    EXPECT_EQ(data.GetCount(), 7);
    EXPECT_EQ(data.GetCurrent()->name, "p0");
    std::vector<uint8_t> bytes = Written(data);
    EXPECT_EQ(util::GetU32(bytes.data() + 4), 7u);
    // Claims one profile more than the block may hold, which must fail the read.
    util::PutU32(bytes.data() + 4, 8);
    vfs::FileData reader = Reader(bytes);
    EXPECT_FALSE(data.Read(reader));
}

TEST_F(FrameworkTest, UnknownInventoryItemAndUnknownJournalEntryAreSkipped) {
    store->AddProfile("ann", "english", "");
    AddInventory(*Current(), "umbrella", 1, 0);
    AddInventory(*Current(), "cup", 1, 0);
    AddJournal(*Current(), "jn002", {1});
    AddJournal(*Current(), "jn001", {2, 1});
    AddItemRecord(*Current(), Record("rm001_door", "open"));
    const std::vector<uint8_t> good = Written(HOMProfileData::Instance());
    // Gives the offset of the first match. The replacement texts below have the same length as
    // what they overwrite, so no field moves.
    auto findText = [&](const std::string& text) {
        const auto at = std::search(good.begin(), good.end(), text.begin(), text.end());
        return static_cast<size_t>(at - good.begin());
    };
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + findText("cup"), "mug", 3);
    vfs::FileData reader = Reader(bytes);
    ASSERT_TRUE(HOMProfileData::Instance().Read(reader));
    // The cup is now an unknown mug: its entry is passed over and the umbrella beside it stays.
    EXPECT_EQ(Current()->currentSubGame->inventory->GetEntryCount(), 1);
    EXPECT_NE(Current()->currentSubGame->inventory->FindEntry("umbrella"), nullptr);

    // The entry's block is passed over, so the entries and item records behind it still read.
    bytes = good;
    std::memcpy(bytes.data() + findText("jn002"), "jn009", 5);
    vfs::FileData bad = Reader(bytes);
    ASSERT_TRUE(HOMProfileData::Instance().Read(bad));
    EXPECT_TRUE(log.Contains("Loaded journal entry jn009 does not exist in data!!!"));
    const hom::HOMJournal& journal = *Current()->currentSubGame->journal;
    // The unknown entry came first, so finding jn001 with both page states shows that reading went
    // on at the right byte.
    ASSERT_EQ(journal.entries.size(), 1u);
    EXPECT_EQ(journal.entries[0]->pageStates, (std::vector<int32_t>{2, 1}));
    EXPECT_NE(Current()->itemRecords->Find("rm001_door"), nullptr);
}

// A damaged item table names none of the player's items: the profile loads with an empty bar, and its
// saves still hold the items, which come back with the repaired table.
TEST_F(FrameworkTest, InventoryItemsTheTableDoesNotNameAreKeptForTheNextSave) {
    store->AddProfile("ann", "english", "");
    AddInventory(*Current(), "umbrella", 1, 0);
    AddInventory(*Current(), "lens", 2, 1);
    ASSERT_TRUE(store->Save());
    const std::string items = testsupport::ScratchDir::ReadAll(folder.Path() + "/infos/items.lua");

    // Half of the file is left, so the table does not load. The tables have to be reset after the
    // file changes and before the store is opened again, or the lookups would go on using the old
    // contents.
    folder.Write("infos/items.lua", items.substr(0, items.size() / 2));
    hom::ResetDataTablesForTests();
    store = Reopen();
    ASSERT_TRUE(store->Load());
    EXPECT_EQ(hom::HOMInventory::Instance()->GetEntryCount(), 0);
    // Two saves in a row, so that the main file and the backup both come from the session with the
    // damaged table and the items cannot return from an older file.
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(store->Save()); // the backup too

    folder.Write("infos/items.lua", items);
    hom::ResetDataTablesForTests();
    store = Reopen();
    ASSERT_TRUE(store->Load());
    const hom::HOMInventory& inventory = *hom::HOMInventory::Instance();
    ASSERT_EQ(inventory.GetEntryCount(), 2);
    // The items are back in their first order with their counts, and unknownEntries is empty
    // because the table names them both again.
    EXPECT_EQ(inventory.GetEntry(0)->item->Name, "umbrella");
    EXPECT_EQ(inventory.GetEntry(1)->count, 2);
    EXPECT_EQ(inventory.GetEntry(1)->useCount, 1);
    EXPECT_TRUE(inventory.unknownEntries.empty());
}

// A journal.lua that lost an entry and a page still loads the journal, without them; its saves hold
// them where they were, the current entry too (a lost current one gives way to the next one meanwhile),
// and the mended table brings them back.
TEST_F(FrameworkTest, JournalEntriesAndPagesTheTableDoesNotNameAreKeptForTheNextSave) {
    store->AddProfile("ann", "english", "");
    AddJournal(*Current(), "jn002", {1});
    AddJournal(*Current(), "jn001", {2, 1});
    const std::string table = testsupport::ScratchDir::ReadAll(folder.Path() + "/infos/journal.lua");
    // Index 0 makes the entry that the shortened table loses the current one; index 1 makes it the
    // entry that survives.
    for (const int current : {0, 1}) {
        SCOPED_TRACE(current);
        hom::HOMJournal::Current()->currentIndex = current;
        ASSERT_TRUE(store->Save());
        const std::vector<uint8_t> before = Tail();

        // Lacks jn002 and gives jn001 one page instead of two, so the states 2, 1 are seen as just
        // 2 for the time being.
        folder.Write("infos/journal.lua", R"(Journal = { { ID = "jn001", Title = "one" } })");
        hom::ResetDataTablesForTests();
        store = Reopen();
        ASSERT_TRUE(store->Load());
        const hom::HOMJournal* journal = hom::HOMJournal::Current();
        ASSERT_EQ(journal->entries.size(), 1u);
        EXPECT_EQ(journal->entries[0]->pageStates, (std::vector<int32_t>{2}));
        // Zero in both passes for different reasons: either the lost current entry gave way to the
        // next one, or jn001 itself moved from 1 to 0.
        EXPECT_EQ(journal->currentIndex, 0);
        ASSERT_TRUE(store->Save());
        ASSERT_TRUE(store->Save()); // the backup too

        folder.Write("infos/journal.lua", table);
        hom::ResetDataTablesForTests();
        store = Reopen();
        ASSERT_TRUE(store->Load());
        EXPECT_EQ(Tail(), before);
        // Looked up anew, because the reopened store has built new profile data since the pointer
        // was taken.
        journal = hom::HOMJournal::Current();
        ASSERT_EQ(journal->entries.size(), 2u);
        EXPECT_EQ(journal->entries[1]->pageStates, (std::vector<int32_t>{2, 1}));
        EXPECT_EQ(journal->currentIndex, current);
        EXPECT_TRUE(journal->unknownEntries.empty());
    }
}

// Every length of a small tail short of the whole, read after the fixed block, fails and leaves the
// store empty; the whole tail reads.
TEST_F(FrameworkTest, EveryTruncationOfTheTailFailsAndResetsTheStore) {
    // Fills each block of the tail with something small, so that the cut falls inside each of them
    // in turn while the number of passes stays low.
    store->AddProfile("ann", "english", "");
    AddInventory(*Current(), "umbrella", 1, 0);
    AddJournal(*Current(), "jn001", {1, 0});
    AddItemRecord(*Current(), Record("rm001_door", "open"));
    store->SetKeywords("k", false, nullptr, false);
    savetest::StandInHO game(nullptr);
    hom::HOMMinigameSaveRecord* record = hom::HOMMinigameSaveData::Instance().GetRecord("ho_normal", "Attic");
    record->StoreFrom(game);
    record->invalid = false;
    store->SetSavedTutorialStep("step");
    const std::vector<uint8_t> tail = Tail();
    // Copies, because a failed read empties the store. Without putting them back, the second pass
    // would start from a header with no profiles.
    const auto header = store->header;
    const auto profile = store->profiles->at(0);

    for (size_t length = 0; length < tail.size(); ++length) {
        store->header = header;
        store->profiles->at(0) = profile;
        std::vector<uint8_t> cut(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(length));
        // From nothing at all up to one byte short of the whole tail.
        vfs::FileData reader = Reader(cut);
        ASSERT_FALSE(store->ReadExtra(reader)) << length;
        ASSERT_EQ(store->header.profileCount, 0) << length;
        ASSERT_EQ(HOMProfileData::Instance().GetCount(), 0) << length;
        ASSERT_EQ(hom::HOMMinigameSaveData::Instance().GetRecordCount(), 0) << length;
        ASSERT_EQ(store->GetKeywords().GetSet(1).Count(), 0) << length;
    }
    store->header = header;
    store->profiles->at(0) = profile;
    vfs::FileData whole = Reader(tail);
    ASSERT_TRUE(store->ReadExtra(whole));
    EXPECT_EQ(HOMProfileData::Instance().GetCount(), 1);
    EXPECT_EQ(hom::HOMMinigameSaveData::Instance().GetRecordCount(), 1);
    EXPECT_EQ(store->GetSavedTutorialStep(), "step");
}

TEST_F(FrameworkTest, FailingTailWriteKeepsTheOldSaveWhole) {
    store->AddProfile("ann", "english", "");
    ASSERT_TRUE(store->Save());
    const std::vector<uint8_t> before = ReadSave();
    // A text that no field can hold: the keyword block refuses to write it.
    store->GetKeywords().GetSet(0).Add(std::string(300, 'k'),
                                       new Keywords::KEYWORD_DATA{std::string(300, 'k'), 1});
    // Makes the new state differ from the saved one, so an unchanged file shows that the failed
    // save did not reach it.
    store->AddProfile("ben", "english", "");
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(log.Contains("Error saving Keywords!"));
    EXPECT_EQ(ReadSave(), before);
}

TEST_F(FrameworkTest, ProfileCountsThatDisagreeAreBroughtInLine) {
    store->AddProfile("ann", "english", "");
    store->AddProfile("ben", "english", "");
    std::vector<uint8_t> tail = Tail();
    // The fixed block says three players; the profile data holds two.
    store->AddProfile("cat", "english", "");
    // Says three profiles with index 2 as the current one, against the two held in the tail.
    const auto header = store->header;
    vfs::FileData reader = Reader(tail);
    ASSERT_TRUE(store->ReadExtra(reader));
    EXPECT_EQ(HOMProfileData::Instance().GetCount(), 3);
    // The missing profile is made up from the fixed block, name included, and the current index
    // stays valid.
    EXPECT_EQ(HOMProfileData::Instance().GetProfile(2)->name, "cat");
    EXPECT_EQ(Current(), HOMProfileData::Instance().GetProfile(2));
    // And the other way round.
    store->header = header;
    store->header.profileCount = 1;
    // Set together with the count, as the saved index 2 would lie outside a store of one profile.
    store->header.currentProfile = 0;
    vfs::FileData again = Reader(tail);
    ASSERT_TRUE(store->ReadExtra(again));
    EXPECT_EQ(HOMProfileData::Instance().GetCount(), 1);
    EXPECT_TRUE(log.Contains("Profile data holds 2 profiles for 1; aligned"));
}

TEST_F(FrameworkTest, DumpInfoListsProfileSubGamesAndInventory) {
    store->AddProfile("ann", "english", "");
    Current()->SetCurrentRoom("rm001", false);
    AddInventory(*Current(), "lens", 2, 0);
    // Drops what the setup logged, so the lines found below come from DumpInfo.
    log.Clear();
    store->DumpInfo();
    for (const char* line :
         {"RMS INFO :", "    Current Profile Idx : 0", "    Current Profile     : ann",
          "    Game Difficulty     : 0", "    SubGame\t\t\t : main", "    Current Room        : rm001",
          "    Prev Room           : ", "    Inventory Items     : ", "        1) lens    2/3",
          "= START LOGGING KEYWORDS"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
}

} // namespace
