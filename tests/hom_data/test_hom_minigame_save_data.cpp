// Mini-game save records: kinds, keys per profile, the block, and filling and restoring stand-in games.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "save_test_support.h"

namespace {

using hom::HOMMinigameSaveData;
using hom::HOMMinigameSaveRecord;
using hom::HOMMinigameSaveRecordColorDrop;
using hom::HOMMinigameSaveRecordHO;
using hom::HOMMinigameSaveRecordHOSubset;
using savetest::FrameworkTest;
using savetest::Reader;
using savetest::StandInColorDropper;
using savetest::StandInHO;
using savetest::StandInRoom;

HOMMinigameSaveData& Records() {
    return HOMMinigameSaveData::Instance();
}

// A scene with two listed items (one found, one outside the room) and a group with two members.
void FillScene(StandInHO& game, StandInRoom& room) {
    // Has both a room item and a table entry, so it is saved by name and hidden in the room again
    // when it is restored as found.
    auto found = std::make_unique<hom::HOMHOItemEntry>();
    found->item = room.Add("ticket_a");
    found->info = ItemData::Instance().Find("ticket_a");
    found->found = true;
    // Has a table entry but no room item: its name still goes into the record, and the restored
    // entry has a null item.
    auto external = std::make_unique<hom::HOMHOItemEntry>();
    external->info = ItemData::Instance().Find("cup");
    // The reverse case, a room item without a table entry. It has no table name to save, so the
    // three entries made here come back as two.
    auto unnamed = std::make_unique<hom::HOMHOItemEntry>();
    unnamed->item = room.Add("stray");
    auto group = std::make_unique<hom::HOMHOGroupEntry>();
    group->group = GroupData::Instance().Find("tickets");
    // The three numbers differ (1, 3, 4), as do the four game counters below, so that two values
    // swapped on the way through a record would show.
    group->found = 1;
    group->count = 3;
    group->roomCount = 4;
    group->members = {room.Add("ticket_b"), room.Add("ticket_c")};
    // These raw pointers have to be taken before the moves below empty found and group. Moving a
    // unique_ptr leaves the entry it owns where it is, so the pointers stay valid once game.items
    // and game.groups own the entries.
    game.chosenFirst.push_back({found.get(), nullptr});
    game.chosenSecond.push_back({nullptr, group.get()});
    game.items.push_back(std::move(found));
    game.items.push_back(std::move(external));
    game.items.push_back(std::move(unnamed));
    game.groups.push_back(std::move(group));
    game.kindCounter = 1;
    game.externalItemCount = 2;
    game.groupCount = 3;
    game.listedGroupCount = 4;
}

// A key is the kind, the name and the profile's index plus one, joined by underscores: index 0
// gives ho_normal_Attic_1, index 2 gives ho_normal_Attic_3. The key keeps the spelling of the
// first request, while later lookups ignore case and reach the same object.
TEST_F(FrameworkTest, RecordKeysCountProfilesFromOneAndIgnoreCase) {
    for (const char* name : {"ann", "ben", "cat"}) {
        store->AddProfile(name, "english", "");
    }
    store->SelectProfile(0);
    HOMMinigameSaveRecord* first = Records().GetRecord("ho_normal", "Attic");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetKey(), "ho_normal_Attic_1");
    // A record made by asking for it starts out invalid, as no game has been stored into it yet.
    EXPECT_TRUE(first->invalid);
    EXPECT_NE(dynamic_cast<HOMMinigameSaveRecordHO*>(first), nullptr);
    EXPECT_EQ(Records().GetRecord("HO_NORMAL", "attic"), first);
    store->SelectProfile(2);
    HOMMinigameSaveRecord* third = Records().GetRecord("ho_normal", "Attic");
    EXPECT_EQ(third->GetKey(), "ho_normal_Attic_3");
    EXPECT_EQ(Records().FindRecord("HO_NORMAL_ATTIC_3"), third);
    // Kinds without a record kind keep nothing.
    EXPECT_EQ(Records().GetRecord("light_switch", "mg001a"), nullptr);
    EXPECT_NE(dynamic_cast<HOMMinigameSaveRecordHOSubset*>(Records().GetRecord("ho_subset", "s")), nullptr);
    EXPECT_NE(dynamic_cast<HOMMinigameSaveRecordColorDrop*>(Records().GetRecord("colordrop", "c")), nullptr);
    // Through the mini-game's data record: its Type and Name.
    MinigameInfo info;
    info.Name = "ho001a";
    info.Type = "ho_pair";
    // Profile index 2 is still selected, hence the 3 at the end of the key.
    EXPECT_EQ(Records().GetRecord(info)->GetKey(), "ho_pair_ho001a_3");
    // With no store set, GetRecord gives null even for the kind and name it answered just before.
    GameRMS::SetInstance(nullptr);
    EXPECT_EQ(Records().GetRecord(info), nullptr);
}

TEST_F(FrameworkTest, RegistrationKeepsTheFirstKindUnlessAskedToReplace) {
    const HOMMinigameSaveData::Kind* kind = Records().FindKind("ho_normal");
    ASSERT_NE(kind, nullptr);
    // Copied out, because kind points at the live registration and would show a replacement too,
    // leaving nothing to compare with.
    const auto create = kind->create;
    // Neither a second RegisterKinds nor a Register whose last argument is false touches an
    // existing entry. HO_NORMAL counts as taken because kind names are matched without regard to
    // case.
    Records().RegisterKinds();
    Records().Register("HO_NORMAL", &HOMMinigameSaveRecordColorDrop::Create, nullptr, nullptr, false);
    EXPECT_EQ(kind->create, create);
    // Replacing happens in place: the pointer found earlier shows the new create function, and the
    // null read function is taken over as given.
    Records().Register("ho_normal", &HOMMinigameSaveRecordColorDrop::Create, nullptr, nullptr, true);
    EXPECT_EQ(kind->create, &HOMMinigameSaveRecordColorDrop::Create);
    EXPECT_EQ(kind->read, nullptr);
}

TEST_F(FrameworkTest, OnlyStoredRecordsAreWrittenAndComeBack) {
    store->AddProfile("ann", "english", "");
    StandInRoom room;
    StandInHO game(&room);
    FillScene(game, room);
    MinigameInfo attic;
    attic.Name = "Attic";
    attic.Type = "ho_normal";
    MinigameInfo cellar;
    cellar.Name = "Cellar";
    cellar.Type = "ho_normal";
    ASSERT_TRUE(game.SaveState(attic));
    // SaveState both fills the record and marks it valid; a record still marked invalid is left
    // out of the save.
    EXPECT_FALSE(Records().GetRecord(attic)->invalid);
    Records().GetRecord(cellar); // asked for, never stored into
    EXPECT_FALSE(game.LoadState(cellar));
    ASSERT_TRUE(store->Save());

    auto next = Reopen();
    ASSERT_TRUE(next->Load());
    store = std::move(next);
    // Counted before GetRecord is called again, since that call would make a missing record. The
    // check on Cellar uses FindRecord for the same reason: it looks without creating.
    EXPECT_EQ(Records().GetRecordCount(), 1);
    EXPECT_EQ(Records().FindRecord("ho_normal_Cellar_1"), nullptr);
    StandInRoom again;
    // The new room holds stray as well, so its absence from the restored list comes from the
    // missing table entry and not from the room.
    for (const char* name : {"ticket_a", "ticket_b", "ticket_c", "stray"}) {
        again.Add(name);
    }
    StandInHO restored(&again);
    ASSERT_TRUE(restored.LoadState(attic));
    ASSERT_EQ(restored.items.size(), 2u);
    EXPECT_EQ(restored.items[0]->item, again.Find("ticket_a"));
    EXPECT_TRUE(restored.items[0]->found);
    EXPECT_EQ(restored.items[1]->item, nullptr);
    EXPECT_EQ(restored.items[1]->info, ItemData::Instance().Find("cup"));
    // Restoring replays the found state on the room: ticket_a is hidden, while cup has no room
    // item to hide.
    EXPECT_EQ(restored.hidden, (std::vector<std::string>{"ticket_a"}));
    ASSERT_EQ(restored.groups.size(), 1u);
    EXPECT_EQ(restored.groups[0]->group, GroupData::Instance().Find("tickets"));
    EXPECT_EQ(restored.groups[0]->count, 3);
    EXPECT_EQ(restored.groups[0]->roomCount, 4);
    EXPECT_EQ(restored.groups[0]->members.size(), 2u);
    EXPECT_EQ(restored.listedGroupCount, 4);
    EXPECT_EQ(restored.kindCounter, 1);

    // A game without a room restores nothing; a dropped record is gone or invalid.
    StandInHO roomless(nullptr);
    EXPECT_FALSE(roomless.LoadState(attic));
    // With false the record object stays but LoadState refuses it; with true it is taken out and
    // the count falls to 0.
    Records().DropRecord(attic, false);
    EXPECT_FALSE(restored.LoadState(attic));
    Records().DropRecord(attic, true);
    EXPECT_EQ(Records().GetRecordCount(), 0);
}

TEST_F(FrameworkTest, RestoreShowsUnfoundItemsAndSkipsNamesTheTablesLack) {
    store->AddProfile("ann", "english", "");
    HOMMinigameSaveRecordHO record("ho_normal", &HOMMinigameSaveRecordHO::ReadPayload,
                                   &HOMMinigameSaveRecordHO::WritePayload);
    // The fields are name, found and outside-the-room. The item gone is in the room but not in the
    // item table: it is still hidden because it was found, yet it gets no entry in the list.
    record.items = {{"ticket_b", false, false}, {"gone", true, false}};
    // The table lacks no_group, so that group is skipped whole. It does have paper, which is kept
    // although its one member is not in the room, and so ends up with no members.
    record.groups = {{"no_group", 1, 2, 3, {"ticket_b"}}, {"paper", 0, 1, 1, {"missing"}}};
    StandInRoom room;
    room.Add("ticket_b");
    room.Add("gone");
    StandInHO game(&room);
    game.items.push_back(std::make_unique<hom::HOMHOItemEntry>()); // emptied by the restore
    ASSERT_TRUE(record.LoadInto(game));
    EXPECT_EQ(game.shown, (std::vector<std::string>{"ticket_b"}));
    EXPECT_EQ(game.hidden, (std::vector<std::string>{"gone"}));
    ASSERT_EQ(game.items.size(), 1u);
    ASSERT_EQ(game.groups.size(), 1u);
    EXPECT_TRUE(game.groups[0]->members.empty());
    // Not a hidden-object game: nothing to fill or restore.
    StandInColorDropper other(&room);
    EXPECT_FALSE(record.LoadInto(other));
    EXPECT_FALSE(record.StoreFrom(other));
}

TEST_F(FrameworkTest, SubsetRecordKeepsBothChosenListsAndSkipsUnknownNames) {
    store->AddProfile("ann", "english", "");
    StandInRoom room;
    StandInHO game(&room);
    FillScene(game, room);
    HOMMinigameSaveRecordHOSubset record("ho_subset", &HOMMinigameSaveRecordHOSubset::ReadPayload,
                                         &HOMMinigameSaveRecordHOSubset::WritePayload);
    ASSERT_TRUE(record.StoreFrom(game));
    // The first list is written before the second, so entry 0 is the item from chosenFirst and
    // entry 1 the group from chosenSecond.
    ASSERT_EQ(record.subset.size(), 2u);
    EXPECT_EQ(record.subset[0].name, "ticket_a");
    EXPECT_FALSE(record.subset[0].isGroup);
    EXPECT_TRUE(record.subset[1].isGroup);
    EXPECT_TRUE(record.subset[1].secondList);
    // Neither an item nor a group has this name, so the entry goes through the bytes but must not
    // add to chosenSecond.
    record.subset.push_back({"nowhere", false, true});
    // The list holds ticket_a in lower case, so finding it again shows that chosen names are
    // matched without regard to case.
    record.subset[0].name = "TICKET_A";

    // Through the block, to the payload's bytes and back.
    std::vector<uint8_t> bytes;
    {
        util::MemoryFile file;
        file.Open("memory", 0);
        ASSERT_TRUE(record.write(file, record));
        bytes.assign(file.GetBuffer(), file.GetBuffer() + file.GetSize());
    }
    HOMMinigameSaveRecordHOSubset read("ho_subset", record.read, record.write);
    vfs::FileData reader = Reader(bytes);
    ASSERT_TRUE(read.read(reader, read));
    EXPECT_EQ(reader.Remaining(), 0u);

    // The room is left empty on purpose: entries are rebuilt from the tables, and the chosen lists
    // need just those entries.
    StandInRoom again;
    StandInHO restored(&again);
    ASSERT_TRUE(read.LoadInto(restored));
    ASSERT_EQ(restored.chosenFirst.size(), 1u);
    // A chosen entry points at the restored list's own object, not at a copy, so marking one as
    // found is seen through both.
    EXPECT_EQ(restored.chosenFirst[0].item, restored.items[0].get());
    ASSERT_EQ(restored.chosenSecond.size(), 1u);
    EXPECT_EQ(restored.chosenSecond[0].group, restored.groups[0].get());
}

TEST_F(FrameworkTest, ColorDropperReappliesSavedColoursAfterRebuilding) {
    store->AddProfile("ann", "english", "");
    StandInRoom room;
    for (const char* name : {"pot_red", "pot_blue", "door", "fence"}) {
        room.Add(name);
    }
    StandInColorDropper game(&room);
    game.BuildEntries();
    game.entries[0]->current = "red"; // a source keeps no colour
    game.ApplyValue(*game.entries[2], "red");
    MinigameInfo info;
    info.Name = "mg009";
    info.Type = "colordrop";
    ASSERT_TRUE(game.SaveState(info));
    auto* record = static_cast<HOMMinigameSaveRecordColorDrop*>(Records().GetRecord(info));
    ASSERT_EQ(record->colors.size(), 4u);
    EXPECT_EQ(record->colors[0].color, "");
    // Entry 2 is door, in the order the items were added to the room. Entry 0 is a source, so its
    // colour is saved as empty although current was set to red.
    EXPECT_EQ(record->colors[2].color, "red");
    record->colors.push_back({"Door", "blue"}); // item names compare exactly

    StandInColorDropper restored(&room);
    ASSERT_TRUE(restored.LoadState(info));
    // LoadState builds the entries itself before it applies colours, so the caller must not build
    // them first. The empty colours of the pots and the fence lead to no ApplyValue call, which
    // leaves door=red alone.
    EXPECT_EQ(restored.builds, 1);
    EXPECT_EQ(restored.applied, (std::vector<std::string>{"door=red"}));
    EXPECT_EQ(restored.entries[2]->current, "red");
    StandInColorDropper roomless(nullptr);
    EXPECT_FALSE(record->LoadInto(roomless));
}

// The payload a record writes, as it lies in the save file.
std::vector<uint8_t> Payload(HOMMinigameSaveRecord& record) {
    util::MemoryFile file;
    file.Open("memory", 0);
    // EXPECT rather than ASSERT, because an ASSERT can be used only in a function that returns
    // void.
    EXPECT_TRUE(record.write(file, record));
    return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

// A scene restored while the tables or its room lack some of the names its record holds plays with
// the rest, and is saved again with every name where it was: the progress comes back whole with the
// mended data. A scene that was not restored from the record (one that always starts afresh), or a
// record dropped meanwhile, keeps nothing of the old progress.
TEST_F(FrameworkTest, ScenesSaveAgainWhatTheirDataCouldNotNameWhenRestored) {
    store->AddProfile("ann", "english", "");
    MinigameInfo attic;
    attic.Name = "attic";
    attic.Type = "ho_subset";
    auto* hidden = static_cast<HOMMinigameSaveRecordHOSubset*>(Records().GetRecord(attic));
    hidden->items = {{"ticket_a", true, false},
                     {"no_such_item", true, false},
                     {"cup", false, true},
                     {"lens", false, false}}; // the room lacks the lens
    hidden->groups = {{"no_such_group", 1, 2, 2, {"far_a"}}, {"tickets", 1, 3, 4, {"ticket_b", "far_b"}}};
    hidden->counters = {1, 2, 3, 4};
    hidden->subset = {{"no_such_item", false, false},
                      {"ticket_a", false, false},
                      {"no_such_group", true, true},
                      {"tickets", true, true}};
    // Cleared by hand because the record was filled directly; LoadState would refuse it otherwise.
    hidden->invalid = false;

    MinigameInfo pots;
    pots.Name = "pots";
    pots.Type = "colordrop";
    auto* colours = static_cast<HOMMinigameSaveRecordColorDrop*>(Records().GetRecord(pots));
    colours->colors = {
        {"pot_red", ""}, {"pot_blue", ""}, {"gate", "green"}, {"door", "red"}, {"fence", "blue"}};
    colours->invalid = false;
    // Comparing payload bytes checks the order of the names as well as their presence, which a
    // comparison of counts would miss.
    const std::vector<uint8_t> hiddenBefore = Payload(*hidden);
    const std::vector<uint8_t> coloursBefore = Payload(*colours);

    StandInRoom room; // no lens, far_a, far_b, gate or fence
    for (const char* name : {"ticket_a", "ticket_b", "pot_red", "pot_blue", "door"}) {
        room.Add(name);
    }
    StandInHO scene(&room);
    ASSERT_TRUE(scene.LoadState(attic));
    // Of the four saved items just no_such_item is left out. The lens is in the table, so it keeps
    // its entry at index 2 with a null item.
    ASSERT_EQ(scene.items.size(), 3u);
    EXPECT_EQ(scene.items[2]->item, nullptr);
    ASSERT_EQ(scene.groups.size(), 1u);
    EXPECT_EQ(scene.groups[0]->members, (std::vector<hom::HOMItem*>{room.Find("ticket_b")}));
    EXPECT_EQ(scene.chosenFirst.size() + scene.chosenSecond.size(), 2u);
    ASSERT_TRUE(scene.SaveState(attic));
    EXPECT_EQ(Payload(*hidden), hiddenBefore);

    StandInColorDropper dropper(&room);
    ASSERT_TRUE(dropper.LoadState(pots));
    EXPECT_EQ(dropper.applied, (std::vector<std::string>{"door=red"}));
    ASSERT_TRUE(dropper.SaveState(pots));
    EXPECT_EQ(Payload(*colours), coloursBefore);

    // This scene was not loaded from the record, so saving it writes its own empty lists over
    // everything, the unknown names included.
    StandInHO fresh(&room);
    ASSERT_TRUE(fresh.SaveState(attic));
    EXPECT_TRUE(hidden->items.empty());
    EXPECT_TRUE(hidden->groups.empty());
    EXPECT_TRUE(hidden->subset.empty());

    // The dropper was loaded from this record, but dropping the record cuts that tie. Of the five
    // saved names, gate and fence are gone, and the three items the room has remain.
    Records().DropRecord(pots, false);
    ASSERT_TRUE(dropper.SaveState(pots));
    ASSERT_EQ(colours->colors.size(), 3u);
    EXPECT_EQ(colours->colors[2].item, "door");
}

TEST_F(FrameworkTest, DeletingAProfileDropsItsRecordsAndMovesTheLaterOnesDown) {
    for (const char* name : {"ann", "ben", "cat"}) {
        store->AddProfile(name, "english", "");
        Records().GetRecord("colordrop", "mg009");
    }
    // Removes ben at index 1. The record of cat moves from index 2 to 1 and its key from mg009_3
    // to mg009_2, although nothing was ever stored into it.
    store->DeleteProfile(1);
    EXPECT_EQ(Records().GetRecordCount(), 2);
    EXPECT_NE(Records().FindRecord("colordrop_mg009_1"), nullptr);
    ASSERT_NE(Records().FindRecord("colordrop_mg009_2"), nullptr);
    EXPECT_EQ(Records().FindRecord("colordrop_mg009_2")->profileIndex, 1);
    EXPECT_EQ(Records().FindRecord("colordrop_mg009_3"), nullptr);
}

TEST_F(FrameworkTest, BlockWithNoRecordsReadsAndDamagedRecordsFail) {
    store->AddProfile("ann", "english", "");
    std::vector<uint8_t> block;
    util::AppendU32(block, HOMMinigameSaveData::kMagic);
    util::AppendU32(block, 0);
    vfs::FileData empty = Reader(block);
    EXPECT_TRUE(Records().Read(empty));
    EXPECT_EQ(Records().GetRecordCount(), 0);

    // One record of each kind, written and read back; then damaged in turn.
    StandInRoom room;
    StandInHO game(&room);
    FillScene(game, room);
    for (const char* type : {"ho_extgroups", "ho_subset"}) {
        HOMMinigameSaveRecord* record = Records().GetRecord(type, "g");
        record->StoreFrom(game);
        // Records still marked invalid are not written, and the block would then hold none to
        // damage.
        record->invalid = false;
    }
    const std::vector<uint8_t> good = savetest::Written(Records());
    vfs::FileData reader = Reader(good);
    ASSERT_TRUE(Records().Read(reader));
    // Both records were already held before the read, so a count of 2 shows that reading does not
    // add them a second time.
    EXPECT_EQ(Records().GetRecordCount(), 2);

    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[0] ^= 1;
    std::vector<uint8_t> unknownKind = good;
    // The first record starts at byte 8, after the magic and the count. Eight bytes are
    // overwritten and the rest of the old name stays, so ho_extgroups turns into ho_otheroups and
    // ho_subset into ho_othert, neither of them a registered kind.
    std::memcpy(unknownKind.data() + 8, "ho_other", 8);
    std::vector<uint8_t> noEnd = good;
    noEnd.pop_back();
    for (const auto* bytes : {&wrongMagic, &unknownKind, &noEnd}) {
        vfs::FileData bad = Reader(*bytes);
        EXPECT_FALSE(Records().Read(bad));
    }
    // Two bytes are fewer than the magic needs. The read fails and leaves the stream at its end.
    std::vector<uint8_t> tooShort = {0x01, 0x47};
    vfs::FileData shortReader = Reader(tooShort);
    EXPECT_FALSE(Records().Read(shortReader));
    EXPECT_EQ(shortReader.Remaining(), 0u);
}

// The mini-game block and the tutorial block after it share their magic: only the order of the blocks
// tells them apart, so a store that reads without the record kinds takes the one for the other.
TEST_F(FrameworkTest, ReadingWithoutRecordKindsTripsOverTheTutorialBlock) {
    store->AddProfile("ann", "english", "");
    StandInHO game(nullptr);
    HOMMinigameSaveRecord* record = Records().GetRecord("ho_normal", "Attic");
    record->StoreFrom(game);
    record->invalid = false;
    store->SetSavedTutorialStep("tut_use");
    ASSERT_TRUE(store->Save());

    // With the backup removed, the result of Load rests on the main save file alone.
    std::filesystem::remove(store->GetBackupName());
    HOMMinigameSaveData::ResetForTests();
    auto next = Reopen();
    EXPECT_FALSE(next->Load());
    // The error names the tutorial data, because that reader is the one that meets the mini-game
    // bytes.
    EXPECT_TRUE(log.Contains("Error loading Tutorial Data!"));
    EXPECT_EQ(next->header.profileCount, 0);
    EXPECT_EQ(next->GetSavedTutorialStep(), "");
    store = std::move(next);
}

} // namespace
