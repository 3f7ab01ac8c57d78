// fuzz-libs: hom game
// Bytes as a hidden-object scene's data: the part before the first zero byte is the mini-games file, the
// part after it the item-list file. Every record read becomes a scene (a plain one, or a pair scene when
// its Type says "ho_pair") over a small fixed room of listed, grouped and unlisted items; the scene is
// loaded, started, hinted, every room item clicked twice, solved and stopped.
// Loops and functions are refused up front: the tables are data, and a script that never ends would only
// stall the fuzzer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "foundation/random.h"
#include "fuzz/fuzz_support.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_difficulty.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_ho_pair.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

constexpr size_t kMaxInput = 8192;
constexpr int kMaxRecords = 4;

hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_ho_scene", {"infos"});
    std::ofstream("infos/items.lua") << R"(Items = {
        { Name = "cup", IsVisible = true, Difficulty = 0 }, { Name = "key", IsVisible = true, Difficulty = 1 },
        { Name = "pen", IsVisible = true, Difficulty = 2 }, { Name = "map", Keyword_Visible = "lit" },
        { Name = "owl", IsVisible = true, OnUse = "SHOW_ITEM" }, { Name = "ghost" }, { Name = "far" },
        { Name = "t1", IsVisible = true, Group = "tickets", MetaData = "paper" },
        { Name = "t2", IsVisible = true, Group = "tickets", MetaData = "paper" },
        { Name = "c1", IsVisible = true, Group = "coins" },
    })";
    std::ofstream("infos/groups.lua") << R"(Groups = {
        { Name = "tickets", Singular = "ONE", Plural = "%PARAM% LEFT", Zero = "NONE" }, { Name = "paper" },
        { Name = "coins" },
    })";
    std::ofstream("infos/difficulty.lua")
        << "Difficulty = { { Difficulty = 'easy', easy = 0.5, medium = 0.3, hard = 0.2 } }";
    return new hom::HOMSysOpt();
}

void Play(const MinigameInfo* record) {
    hom::HOMRoom room;
    room.name = "fuzz";
    for (const char* name : {"cup", "key", "pen", "map", "owl", "ghost", "t1", "t2", "c1", "clutter"}) {
        auto* item = new hom::HOMItem(&room);
        item->name = name;
        item->room = &room;
        item->data = ItemData::Instance().Find(name);
        item->Reset();
        room.items.Add(item);
    }
    std::unique_ptr<hom::HOMMinigameHO> game;
    if (record->Type == "ho_pair")
        game = std::make_unique<hom::HOMMinigameHOPair>(&room);
    else
        game = std::make_unique<hom::HOMMinigameHO>(&room);
    game->Load(record);
    game->Start();
    game->Hint(0);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < room.items.Count(); ++i) {
            hom::HOMGameItem handle(room.items.At(i));
            game->ClickItem(handle);
            game->OnClickEmpty();
        }
        std::unique_ptr<hom::HOMGameItem> target;
        game->HintTarget(&target);
        game->RefreshUI();
    }
    game->Solve();
    game->IsSolved();
    game->CheckDone();
    game->Stop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hom::HOMSysOpt* hooks = Setup();
    (void)hooks;
    if (size > kMaxInput)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view games = input.substr(0, split);
    const std::string_view list =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    if (fuzz::HasLoops(games) || fuzz::HasLoops(list))
        return 0;
    std::ofstream("infos/minigames.lua", std::ios::binary).write(games.data(), std::streamsize(games.size()));
    std::ofstream("infos/itemlist.lua", std::ios::binary).write(list.data(), std::streamsize(list.size()));
    hom::ResetDataTablesForTests();
    DifficultyData::ResetForTests();
    util::SeedRand(uint32_t(size));
    std::vector<const MinigameInfo*> records;
    MinigameData::Instance().records.ForEach([&](MinigameInfo* record) {
        if (record && int(records.size()) < kMaxRecords)
            records.push_back(record);
    });
    for (const MinigameInfo* record : records)
        Play(record);
    return 0;
}
