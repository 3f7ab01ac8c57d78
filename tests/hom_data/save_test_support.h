#pragma once
// Shared by the framework save-data tests: a working folder with a few items, groups and journal pages,
// every framework singleton fresh before and after each test, a store whose saves can be counted, a
// room item and stand-in games that hold the entry lists the mini-game records copy.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/file_test_support.h"
#include "foundation/script_test_support.h"
#include "foundation/vfs.h"
#include "game/morv_game_rms.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/data/keyword_def_data.h"
#include "hom/minigame/hom_minigame_drop.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/rooms/hom_item.h"
#include "platform/window/message_box.h"

namespace savetest {

// Runs in both SetUp and TearDown, so a test depends neither on what ran before it nor on how it
// ended. The store itself is not freed here: only the global pointer is cleared, since the fixture
// owns the object.
inline void ResetFramework() {
    hom::ResetDataTablesForTests();
    HOMProfileData::ResetForTests();
    hom::HOMMinigameSaveData::ResetForTests();
    KeywordDefData::ResetForTests();
    hom::JournalEnabled = false;
    HOMGameRMS::SetSaveLevel(1);
    GameRMS::SetInstance(nullptr);
}

// The game's store without its prompts; saves can be counted.
class TestRMS : public MORVGameRMS {
public:
    using MORVGameRMS::MORVGameRMS;
    // Counts the attempt before the base class runs, so a save that fails is counted too.
    bool Save() override {
        ++saves;
        return MORVGameRMS::Save();
    }
    int saves = 0;

protected:
    void ShowPrompt(const std::string&, const std::string&, const std::string&) override {}
};

// The game's set-up: record kinds, journals, then the store, made the application's store.
class FrameworkTest : public ::testing::Test {
protected:
    // The files are written straight after the reset because a table is read at its first use and
    // then kept. Load comes last, when the tables, the record kinds and the store instance are all
    // in place.
    void SetUp() override {
        ResetFramework();
        folder.Write("infos/items.lua", R"(Items = {
            { Name = "umbrella", MaxQuantity = 1 },
            { Name = "lens", MaxQuantity = 3, IsMultiItem = true },
            { Name = "ticket_a" }, { Name = "ticket_b" }, { Name = "cup" }, { Name = "pot_red" },
        })");
        folder.Write("infos/groups.lua", R"(Groups = { { Name = "tickets" }, { Name = "paper" } })");
        folder.Write("infos/journal.lua", R"(Journal = {
            { ID = "jn001", Title = "one" }, { ID = "jn001", Title = "two" }, { ID = "jn002", Title = "three" },
        })");
        // The sink holds this fixture's address, so TearDown must remove it. Both vectors grow
        // together: boxes[i] and boxTexts[i] belong to the same message.
        window::SetMessageSink([this](const std::string& caption, const std::string& text) {
            boxes.push_back(caption);
            boxTexts.push_back(text);
        });
        hom::HOMMinigameSaveData::Instance().RegisterKinds();
        hom::JournalEnabled = true;
        store = std::make_unique<TestRMS>(folder.Path() + "/", "morv_test.rms");
        GameRMS::SetInstance(store.get());
        store->Load();
    }
    void TearDown() override {
        store.reset();
        window::SetMessageSink(nullptr);
        ResetFramework();
    }

    // A second store on the same file, as the next run of the game makes it.
    std::unique_ptr<TestRMS> Reopen() {
        // The old store goes first, so both never exist at once. The result is not loaded, and the
        // caller must keep it alive because the global instance points to it. The member store
        // stays null, so ReadSave and Tail need the result moved into it. The singletons keep
        // their values: reset them to prove that data came from the file.
        store.reset();
        auto next = std::make_unique<TestRMS>(folder.Path() + "/", "morv_test.rms");
        GameRMS::SetInstance(next.get());
        return next;
    }
    std::vector<uint8_t> ReadSave() const {
        const std::string bytes = testsupport::ScratchDir::ReadAll(store->GetSavePath());
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    // The name must match the one given to the stores. Only the file changes; a store already in
    // memory keeps its values until it loads again.
    void WriteSave(const std::vector<uint8_t>& bytes) const {
        folder.Write("morv_test.rms", std::string(bytes.begin(), bytes.end()));
    }
    // The framework tail written by the store as it is now.
    std::vector<uint8_t> Tail() {
        util::MemoryFile file;
        file.Open("memory", 0);
        // EXPECT is used because gtest's fatal ASSERT macros only work in functions that return
        // void.
        EXPECT_TRUE(store->WriteExtra(file));
        return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
    }
    static hom::HOMProfile* Current() { return HOMProfileData::Instance().GetCurrent(); }

    testsupport::ScriptFolder folder;
    testsupport::LogCapture log;
    std::vector<std::string> boxes;
    std::vector<std::string> boxTexts;
    std::unique_ptr<TestRMS> store;
};

inline vfs::FileData Reader(const std::vector<uint8_t>& bytes) {
    vfs::FileData data;
    data.Assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return data;
}

// Takes any type whose Write accepts the memory file and returns something testable as a bool. The
// reference is not const, so a temporary cannot be passed.
template <typename Block> std::vector<uint8_t> Written(Block& block) {
    util::MemoryFile file;
    file.Open("memory", 0);
    EXPECT_TRUE(block.Write(file));
    return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

// A room item as the item records see it.
class FakeItem : public hom::HOMSaveableItem {
public:
    FakeItem(const std::string& room, const std::string& name) : room(room), name(name) {}
    bool KeepsState() const override { return keepsState; }
    // Room "hall" and name "door" give "hall_door"; without a room the key is just "door".
    std::string GetSaveKey() const override { return room.empty() ? name : room + "_" + name; }
    std::string GetSaveRoomName() const override { return room; }
    bool IsRoomLoading() const override { return roomLoading; }
    void CopyToRecord(hom::HOMItemSaveRecord& record) const override {
        record = state;
        // Spoils the key on purpose of the copy, so a caller that relies on its own key must set
        // it after this call.
        record.key = "overwritten";
    }
    void ApplySavedRecord(const hom::HOMItemSaveRecord& record) override {
        state = record;
        ++applied;
    }

    std::string room;
    std::string name;
    bool keepsState = true;
    bool roomLoading = false;
    hom::HOMItemSaveRecord state;
    int applied = 0;
};

// A room of named items, shared by the stand-in games.
struct StandInRoom {
    // Adding a name twice destroys the first item, and pointers handed out for it dangle.
    hom::HOMItem* Add(const std::string& name) {
        auto item = std::make_unique<hom::HOMItem>();
        item->name = name;
        hom::HOMItem* raw = item.get();
        items[name] = std::move(item);
        return raw;
    }
    hom::HOMItem* Find(const std::string& name) const {
        auto it = items.find(name);
        return it == items.end() ? nullptr : it->second.get();
    }
    std::map<std::string, std::unique_ptr<hom::HOMItem>> items;
};

// Keeps the names of shown and hidden items in call order instead of changing any picture. A null
// room is allowed and makes HasRoom false.
class StandInHO : public hom::HOMMinigameHO {
public:
    explicit StandInHO(StandInRoom* room) : room(room) {}
    bool HasRoom() const override { return room != nullptr; }
    hom::HOMItem* FindRoomItem(const std::string& name) const override {
        return room ? room->Find(name) : nullptr;
    }
    void ShowItem(hom::HOMItem* item) override { shown.push_back(item->name); }
    void HideFoundItem(hom::HOMItem* item) override { hidden.push_back(item->name); }

    StandInRoom* room;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
};

class StandInColorDropper : public hom::HOMMinigameColorDropper {
public:
    explicit StandInColorDropper(StandInRoom* room) : room(room) {}
    bool HasRoom() const override { return room != nullptr; }
    hom::HOMItem* FindRoomItem(const std::string& name) const override {
        return room ? room->Find(name) : nullptr;
    }
    // The entries of the game's data: two pots (sources) and two targets.
    void BuildEntries() override {
        // Needs a room. An item not added to it leaves a null in its entry, and ApplyValue reads
        // the item's name, so add all four before values are applied.
        for (const char* name : {"pot_red", "pot_blue", "door", "fence"}) {
            auto entry = std::make_unique<DropEntry>();
            entry->item = room->Find(name);
            entry->isSource = std::string(name).rfind("pot_", 0) == 0;
            entries.push_back(std::move(entry));
        }
        ++builds;
    }
    void ApplyValue(DropEntry& entry, const std::string& value) override {
        entry.current = value;
        applied.push_back(entry.item->name + "=" + value);
    }

    StandInRoom* room;
    int builds = 0;
    std::vector<std::string> applied;
};

} // namespace savetest
