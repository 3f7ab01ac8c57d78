// fuzz-libs: hom_minigame hom_data hom_rooms game
// Bytes as a puzzle's content: byte 0 picks a row of the table below (a kind and its small fixture room),
// byte 1 switches the kinds' parameters on, then the text up to the first zero byte gives the item-list
// entries one per line ("VariationC|CustomData"), and the text after it is the record's data: the file
// its CustomData names for kinds that read a file (the dial lock), else the CustomData itself. The game
// is made through the kind registry, started, ticked, clicked and alt-clicked, hinted, solved and stopped.
// Loops and functions are refused up front: a script that never ends would only stall the fuzzer.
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
#include "foundation/state_cache.h"
#include "fuzz/fuzz_support.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_tables.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom_minigame/test_constructor_kind.h"

namespace {

constexpr size_t kMaxInput = 8192;
constexpr int kFrames = 40;

// One kind and its fixture: the entries' Item names in list order and the room items there are.
struct Row {
    const char* kind;
    std::vector<const char*> entries;
    std::vector<const char*> roomItems;
    // The record's CustomData names a file holding the data text.
    bool dataIsFile;
    // More fields of the record.
    const char* fields;
    // The parameters byte 1 switches on, when the kind reads its own (else the locks' ones below).
    std::vector<const char*> params = {};
};

const Row kRows[] = {
    {"combi", {"gear", "cog", "pin"}, {"gear_001", "cog_001", "pin_001", "gear", "stray"}, true, ""},
    {"combi_switch",
     {"lid", "key", "ra", "rb", "rc"},
     {"lid_001", "key_001", "ra_001", "rb_001", "rc_001"},
     false,
     ""},
    {"combi_switchrot",
     {"lid", "key", "ra", "rb", "rc"},
     {"lid_001", "key_001", "ra_001", "rb_001", "rc_001"},
     false,
     ""},
    {"simonsays",
     {"b1", "b2", "b3", "b4"},
     {"b1", "b2", "b3", "b4"},
     false,
     "ItemC = 2, Rounds = 3, Param1 = 'RoundScaling', Value1 = 1, Param2 = 'CustomSprite', Value2 = 1, "
     "Param3 = 'EnableWrong', Value3 = 1"},
    {"simonsays_toggle",
     {"b1", "b2", "b3", "b4"},
     {"b1", "b2", "b3", "b4"},
     false,
     "ItemC = 3, Rounds = 2, Param1 = 'AllowDuplicates', Value1 = 1, Param2 = 'DisableDemo', Value2 = 1, "
     "Param3 = 'ResetAllRounds', Value3 = 1"},
    {"pictureswap",
     {"p1", "p2", "p3", "p4"},
     {"p1", "p2", "p3", "p4", "stray"},
     false,
     "",
     {"EnableRotate[4]", "DragItems[1]", "LockCorrect[1]", "DarkenIncorrect[1]", "DisableToggle[1]",
      "Alignment[1]", "UseLayoutRotate[1]", "CorrectAfterComplete[1]"}},
    // The constructor base's test kind: each entry's CustomData lists its links ("dx:dy;dx:dy").
    {"test_constructor",
     {"p1", "p2", "p3"},
     {"p1", "p2", "p3", "stray"},
     false,
     "Rounds = 2",
     {"RotateAngles[4]", "EnableDragReturn[1]", "ConstrainDragReturn[1]", "EnableFX[1]", "AlwaysReshuffle[1]",
      "RotateAngles[1]", "RotateAngles[7]", "RotateAngles[2]"}},
};

const char* const kParams[] = {"ReverseDirection[1]", "AlternateDirection[1]", "LockCorrect[1]",
                               "AltClick[1]",         "IsCombinationLock[1]",  "RotateTriggers[1]",
                               "StaticTriggers[1]",   "InitialVariation[2]"};

hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_puzzle_kinds", {"infos"});
    std::ofstream("infos/items.lua") << "Items = { }\n";
    hom::HOMMinigameFactory::Instance().Register(
        "test_constructor",
        [](hom::HOMRoom* room) -> hom::HOMMinigameBase* {
            return new constructor_test::TestConstructor(room);
        },
        false);
    return new hom::HOMSysOpt();
}

// Every byte as a Lua decimal escape: the text reaches the game unchanged and cannot end the string.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        out += "\\" + std::to_string(int(c));
    }
    return out + "\"";
}

void Play(const Row& row) {
    const MinigameInfo* record = MinigameData::Instance().Find("f");
    if (!record) {
        return;
    }
    hom::HOMRoom room;
    room.name = "fuzz";
    for (const char* name : row.roomItems) {
        auto* item = new hom::HOMItem(&room);
        item->name = name;
        item->room = &room;
        item->Reset();
        room.items.Add(item);
    }
    std::unique_ptr<hom::HOMMinigameBase> game(
        hom::HOMMinigameFactory::Instance().Create(row.kind, record, &room, nullptr));
    if (!game) {
        return;
    }
    game->Start();
    for (int frame = 0; frame < kFrames; ++frame) {
        hom::HOMItem* item = room.items.At(frame % room.items.Count());
        hom::HOMGameItem handle(item);
        if (frame % 3 == 2) {
            game->AltClickItem(handle);
        } else {
            game->ClickItem(handle);
        }
        if (frame % 7 == 0) {
            game->Hint(0);
        }
        game->Tick(0.13f);
        game->CheckDone();
    }
    game->OnClickEmpty();
    game->OnTriggerFailed(nullptr);
    game->Solve();
    for (int frame = 0; frame < kFrames; ++frame) {
        game->Tick(0.25f);
        game->CheckDone();
    }
    game->Stop();
    game->CheckDone();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hom::HOMSysOpt* hooks = Setup();
    (void)hooks;
    if (size < 2 || size > kMaxInput) {
        return 0;
    }
    const Row& row = kRows[data[0] % std::size(kRows)];
    std::string params;
    for (int bit = 0; bit < 8; ++bit) {
        if (data[1] & (1u << bit)) {
            const char* param =
                row.params.empty() ? kParams[bit] : row.params[size_t(bit) % row.params.size()];
            params += (params.empty() ? "" : "|") + std::string(param);
        }
    }
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t split = input.find('\0');
    const std::string_view lines = input.substr(0, split);
    const std::string_view text =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    if (row.dataIsFile && fuzz::HasLoops(text)) {
        return 0;
    }

    std::string list = "ItemList = {\n";
    size_t start = 0;
    for (const char* entry : row.entries) {
        if (start > lines.size()) {
            break;
        }
        const size_t end = std::min(lines.find('\n', start), lines.size());
        const std::string_view line = lines.substr(start, end - start);
        start = end + 1;
        const size_t bar = line.find('|');
        const int variations = std::atoi(std::string(line.substr(0, bar)).c_str()) % 1000;
        const std::string_view custom =
            bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
        list += "{ Name = 'f', Item = '" + std::string(entry) +
                "', VariationC = " + std::to_string(variations) + ", CustomData = " + Quote(custom) + " },\n";
    }
    std::ofstream("infos/itemlist.lua") << list << "}\n";
    if (row.dataIsFile) {
        std::ofstream("data.lua", std::ios::binary).write(text.data(), std::streamsize(text.size()));
    }
    std::ofstream("infos/minigames.lua")
        << "Minigames = { { Name = 'f', Type = '" << row.kind << "', ItemList = 'f', Parameters = '" << params
        << "', CustomData = " << (row.dataIsFile ? Quote("data.lua") : Quote(text))
        << (*row.fields ? std::string(", ") + row.fields : std::string()) << " } }\n";
    hom::ResetDataTablesForTests();
    script::StateCache::ResetForTests();
    util::SeedRand(uint32_t(size));
    Play(row);
    return 0;
}
