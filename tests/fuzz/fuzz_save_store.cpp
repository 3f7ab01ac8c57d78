// fuzz-libs: app hom game
// The save store's load path, with the game's set-up: mini-game record kinds registered, journals on,
// and a few items, groups and journal pages to look names up in. The first input byte picks the form of
// the file:
//   bit 0 clear: the input is the file as it is;
//   bit 0 set: a valid file whose checksum is sealed after the rest of the input is laid over its header
//   (bit 1 clear) or over its framework tail (bit 1 set), the tail cut after the laid bytes when bit 2 is
//   set;
//   bit 3 saves the loaded store again.
// The sealed forms reach the fixed block and the framework blocks past the checksum test. Seeds
// (tests/fuzz/seeds/fuzz_save_store) are a good file and its damaged copies in the tail form, made by
// "savedump --make-seeds".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/hash.h"
#include "fuzz/fuzz_support.h"
#include "game/morv_game_rms.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/data/hom_minigame_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/data/keyword_def_data.h"
#include "hom/minigame/hom_minigame_drop.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"

namespace {

// Nothing reaches the disk on the save paths; only the load reads the file.
class NullFileSystem : public SaveFileSystem {
public:
    bool Create(const std::string&) override { return true; }
    bool Write(const void*, uint32_t) override { return true; }
    bool Sync() override { return true; }
    bool Close() override { return true; }
    bool Link(const std::string&, const std::string&) override { return true; }
    bool Rename(const std::string&, const std::string&) override { return true; }
    bool MoveAside(const std::string&, const std::string&) override { return true; }
    bool Remove(const std::string&) override { return true; }
    bool SyncFolder(const std::string&) override { return true; }
};

class FuzzRMS : public MORVGameRMS {
public:
    using MORVGameRMS::MORVGameRMS;
    bool UseBackups() override { return false; }

protected:
    void ShowPrompt(const std::string&, const std::string&, const std::string&) override {}
    void ShowCorruptSaveMessage(const std::string&, const std::string&) override {}
    void ShowSaveFailedMessage(const std::string&, const std::string&) override {}
};

// Games whose room holds one item of every name asked for, to restore the records that were read.
hom::HOMItem gRoomItem;

class FuzzHO : public hom::HOMMinigameHO {
public:
    bool HasRoom() const override { return true; }
    hom::HOMItem* FindRoomItem(const std::string&) const override { return &gRoomItem; }
};

class FuzzColorDropper : public hom::HOMMinigameColorDropper {
public:
    bool HasRoom() const override { return true; }
    hom::HOMItem* FindRoomItem(const std::string&) const override { return &gRoomItem; }
    void BuildEntries() override {
        auto entry = std::make_unique<DropEntry>();
        entry->item = &gRoomItem;
        entries.push_back(std::move(entry));
    }
};

std::string gFolder;
std::vector<uint8_t> gDefaultBlock;
std::vector<uint8_t> gDefaultTail;
FuzzRMS* gStore = nullptr; // kept for the whole run: every load starts with a reset

void WriteText(const std::string& path, const char* text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

void FillDefaultStore(FuzzRMS& store) {
    store.Load(); // nothing on disk yet: an empty, loaded store
    store.AddProfile("ann", "english", "home");
    store.GetKeywords().SetValue("shared", false, 3, false);
    store.GetKeywords().SetValue("door_open", true, 1, false);
    store.AddProfile("ben", "english", "");
    store.GetKeywords().SetValue("Chapter", true, 2, false);
    hom::HOMProfile& ben = *HOMProfileData::Instance().GetCurrent();
    ben.SetCurrentRoom("rm001", false);
    auto entry = std::make_unique<hom::HOMInventoryEntry>();
    entry->item = ItemData::Instance().Find("lens");
    entry->count = 2;
    ben.currentSubGame->inventory->entries.push_back(std::move(entry));
    auto page = std::make_unique<hom::HOMJournalEntry>(ben.currentSubGame->journal.get(),
                                                       JournalData::Instance().Find("jn001"));
    ben.currentSubGame->journal->entries.push_back(std::move(page));
    ben.SelectSubGame("chapter2")->currentRoom = "rm048";
    ben.SelectSubGame("main");
    hom::HOMItemSaveRecord record;
    record.key = "rm001_door";
    record.room = "rm001";
    record.state = "open";
    ben.itemRecords->Add(std::make_unique<hom::HOMItemSaveRecord>(record));
    FuzzHO scene;
    auto item = std::make_unique<hom::HOMHOItemEntry>();
    item->info = ItemData::Instance().Find("lens");
    scene.items.push_back(std::move(item));
    auto group = std::make_unique<hom::HOMHOGroupEntry>();
    group->group = GroupData::Instance().Find("tickets");
    group->members = {&gRoomItem};
    scene.chosenSecond.push_back({nullptr, group.get()});
    scene.groups.push_back(std::move(group));
    for (const char* type : {"ho_normal", "ho_subset"}) {
        hom::HOMMinigameSaveRecord* saved = hom::HOMMinigameSaveData::Instance().GetRecord(type, "scene");
        saved->StoreFrom(scene);
        saved->invalid = false;
    }
    FuzzColorDropper dropper;
    dropper.BuildEntries();
    dropper.entries[0]->current = "red";
    hom::HOMMinigameSaveRecord* colors = hom::HOMMinigameSaveData::Instance().GetRecord("colordrop", "pots");
    colors->StoreFrom(dropper);
    colors->invalid = false;
    store.SetSavedTutorialStep("intro");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/fuzz_saveXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        std::abort();
    }
    gFolder = std::string(buffer.data()) + "/";
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(gFolder, error);
    });
    // The tables read their files from the working folder.
    WriteText(gFolder + "infos/items.lua",
              "Items = { { Name = 'lens', MaxQuantity = 3 }, { Name = 'cup' } }");
    WriteText(gFolder + "infos/groups.lua", "Groups = { { Name = 'tickets' } }");
    WriteText(gFolder + "infos/journal.lua", "Journal = { { ID = 'jn001' }, { ID = 'jn001' } }");
    // Only for the set-up: libFuzzer reads the corpus and seed folders named on the command line (often
    // relative ones) after this returns.
    std::error_code error;
    const std::filesystem::path previous = std::filesystem::current_path(error);
    if (error || chdir(gFolder.c_str()) != 0) {
        std::abort();
    }
    KeywordDefData::Instance();
    hom::HOMMinigameSaveData::Instance().RegisterKinds();
    hom::JournalEnabled = true;
    gRoomItem.name = "lens";
    gStore = new FuzzRMS(gFolder, "fuzz.sav");
    gStore->SetFileSystem(std::make_unique<NullFileSystem>());
    GameRMS::SetInstance(gStore);
    FillDefaultStore(*gStore);
    gDefaultBlock.resize(GameRMS::kFixedBlockSize);
    gStore->WriteFixedBlock(gDefaultBlock.data());
    util::MemoryFile tail;
    tail.Open("memory", 0);
    if (!gStore->WriteExtra(tail)) {
        std::abort();
    }
    gDefaultTail.assign(tail.GetBuffer(), tail.GetBuffer() + tail.GetSize());
    if (chdir(previous.c_str()) != 0) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image;
    if (size > 0 && (data[0] & 1) != 0) {
        const uint8_t* laid = data + 1;
        const size_t count = size - 1;
        image = gDefaultBlock;
        std::vector<uint8_t> tail = gDefaultTail;
        if ((data[0] & 2) == 0) {
            std::memcpy(image.data(), laid, std::min<size_t>(count, image.size()));
        } else {
            if (tail.size() < count) {
                tail.resize(count);
            }
            std::memcpy(tail.data(), laid, count);
            if ((data[0] & 4) != 0) {
                tail.resize(count);
            }
        }
        image.insert(image.end(), tail.begin(), tail.end());
        std::memset(image.data() + GameRMS::kChecksumOffset, 0, 4);
        const uint32_t hash = util::HashBytes(image.data(), image.size());
        for (int i = 0; i < 4; ++i) {
            image[GameRMS::kChecksumOffset + i] = static_cast<uint8_t>(hash >> (8 * i));
        }
    } else {
        image.assign(data, data + size);
    }

    FuzzRMS& store = *gStore;
    if (FILE* file = std::fopen(store.GetSavePath().c_str(), "wb")) {
        std::fwrite(image.data(), 1, image.size(), file);
        std::fclose(file);
    }
    store.Load();
    // Whatever was read must be usable and writable again.
    store.GetProfileName();
    store.GetProfileNameAt(0);
    store.GetKeywords().GetValue("key", true, true);
    store.TestKeywords("door_open, Chapter[2]");
    store.DumpInfo();
    for (int i = 0; i < store.header.profileCount && i < GameRMS::kMaxProfiles; ++i) {
        store.SelectProfile(i);
        if (hom::HOMInventory* inventory = hom::HOMInventory::Instance()) {
            inventory->FindEntry("lens");
        }
    }
    for (hom::HOMMinigameSaveRecord* record : hom::HOMMinigameSaveData::Instance().GetRecords()) {
        FuzzHO scene;
        FuzzColorDropper dropper;
        // Restored and filled again from the games, keeping what they could not hold.
        for (hom::HOMMinigameBase* game :
             {static_cast<hom::HOMMinigameBase*>(&scene), static_cast<hom::HOMMinigameBase*>(&dropper)}) {
            if (record->LoadInto(*game)) {
                game->restoredMark = record->MarkRestored();
                record->StoreFrom(*game);
            }
        }
    }
    if (size > 0 && (data[0] & 8) != 0) {
        store.Save();
    }
    return 0;
}
