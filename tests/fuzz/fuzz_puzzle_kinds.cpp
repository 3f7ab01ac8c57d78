// fuzz-libs: hom game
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

#include "foundation/mouse.h"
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
#include "hom_minigame/test_slider_kind.h"
#include "hom_minigame/test_constructor_kind.h"
#include "hom_minigame/test_draw_kind.h"
#include "hom_minigame/test_links_kind.h"
#include "ui/sprite_set.h"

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
    // The room items are laid on a grid of 0.1 squares (tiles to slide, items to layer).
    bool tiled = false;
    // The pointer walks over the board with the button pressed and released (drags and strokes).
    bool pointer = false;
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
    {"scaleswap",
     {"w1", "w2", "w3", "w4", "w5"},
     {"w1", "w2", "w3", "w4", "w5", "stray"},
     false,
     "",
     {"DragItems[1]", "LockCorrect[1]", "DarkenIncorrect[1]", "DisableToggle[1]"}},
    {"colordrop",
     {"pot_", "pot_", "box_", "box_", "box_"},
     {"pot_red", "pot_blue", "box_red", "box_blue", "box_", "stray"},
     false,
     "",
     {"LockCorrect[1]", "KeepCursor[1]", "ColorOnly[1]", "UseCursor[1]", "ColorCorrectOnly[1]"}},
    {"test_tiles",
     {"t1", "t2", "t3", "t4", "t5"},
     {"t1", "t2", "t3", "t4", "t5", "stray"},
     false,
     "",
     {"Push[1]", "NoGrid[1]", "LockCorrect[1]"},
     true},
    {"test_layers",
     {"l1", "l2", "l3", "l4"},
     {"l1", "l2", "l3", "l4", "stray"},
     false,
     "",
     {"Unused[1]"},
     true},
    // Test-only kinds of the links, slider and draw bases, registered in this process only; the entries'
    // CustomData are UID ranges, the record's the line picture.
    {"test_links",
     {"knot", "bead", "knot"},
     {"bg"},
     false,
     "Layout = 'f_web'",
     {"LineWidth[3]", "OverlapLine[1]", "DarkenIntersect[1]", "AltIntersectImage[1]"},
     false,
     true},
    {"test_slider",
     {"knot", "bead", "knot"},
     {"bg"},
     false,
     "Layout = 'f_web'",
     {"EmptyID[2]", "DarkenIntersect[1]", "EmptyID[0]", "LineWidth[-4]"},
     false,
     true},
    {"test_draw", {}, {"bg"}, false, "", {"DrawFX[1]", "EmptyID[1]"}, false, true},
    // The constructor base's test kind: each entry's CustomData lists its links ("dx:dy;dx:dy").
    {"test_constructor",
     {"p1", "p2", "p3"},
     {"p1", "p2", "p3", "stray"},
     false,
     "Rounds = 2",
     {"RotateAngles[4]", "EnableDragReturn[1]", "ConstrainDragReturn[1]", "EnableFX[1]", "AlwaysReshuffle[1]",
      "RotateAngles[1]", "RotateAngles[7]", "RotateAngles[2]"}},
};

template <typename T> hom::HOMMinigameBase* MakeTestKind(hom::HOMRoom* room) {
    return new T(room);
}

// Five waypoints, a centre one of type 2, links crossing, one to a missing waypoint.
constexpr const char* kWebLayout = R"(Waypoints = {
    { UID = 1, Pos = { 0.2, 0.2 }, Type = 0, Layer = 10 }, { UID = 2, Pos = { 0.8, 0.2 }, Type = 0 },
    { UID = 3, Pos = { 0.2, 0.8 }, Type = 1 }, { UID = 4, Pos = { 0.8, 0.8 }, Type = 0, Alignment = 1 },
    { UID = 5, Pos = { 0.5, 0.5 }, Type = 2 },
}
Links = { { LinkFrom = 1, LinkTo = 4 }, { LinkFrom = 2, LinkTo = 3 }, { LinkFrom = 1, LinkTo = 5 },
    { LinkFrom = 5, LinkTo = 2 }, { LinkFrom = 3, LinkTo = 5 }, { LinkFrom = 4, LinkTo = 9 } }
)";

const char* const kParams[] = {"ReverseDirection[1]", "AlternateDirection[1]", "LockCorrect[1]",
                               "AltClick[1]",         "IsCombinationLock[1]",  "RotateTriggers[1]",
                               "StaticTriggers[1]",   "InitialVariation[2]"};

hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_puzzle_kinds", {"infos", "layouts"});
    std::ofstream("infos/items.lua") << "Items = { }\n";
    // The slider and layer bases through the tests' own kinds, known to this process only.
    hom::HOMMinigameFactory::Instance().Register(
        "test_tiles",
        [](hom::HOMRoom* room) -> hom::HOMMinigameBase* { return new slider_test::TestSlider(room); }, true);
    hom::HOMMinigameFactory::Instance().Register(
        "test_layers",
        [](hom::HOMRoom* room) -> hom::HOMMinigameBase* { return new slider_test::TestLayer(room); }, true);
    std::ofstream("layouts/f_web.lua") << kWebLayout;
    hom::HOMMinigameFactory& kinds = hom::HOMMinigameFactory::Instance();
    kinds.Register("test_links", &MakeTestKind<links_test::TestLinks>, false);
    kinds.Register("test_slider", &MakeTestKind<links_test::TestSlider>, false);
    kinds.Register("test_draw", &MakeTestKind<draw_test::TestDraw>, false);
    // Pictures without files for the nodes.
    ui::SpriteSet& sprites = ui::SpriteSet::Instance();
    sprites.deferredLoading = true;
    for (const char* name : {"knot", "bead"}) {
        sprites.AddSprite(name, "none.png", 1, 1, false, false, 0, 0, false, 0, false);
    }
    sprites.deferredLoading = false;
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
        if (row.tiled) {
            const int n = room.items.Count();
            item->position = item->initialPosition =
                math::Vec2(0.2f + 0.1f * float(n % 3), 0.2f + 0.1f * float(n / 3));
            item->size = math::Vec2(0.1f, 0.1f);
            item->depth = n;
            item->visible = item->active = true;
        }
        room.items.Add(item);
    }
    std::unique_ptr<hom::HOMMinigameBase> game(
        hom::HOMMinigameFactory::Instance().Create(row.kind, record, &room, nullptr));
    if (!game) {
        return;
    }
    game->Start();
    input::Mouse& mouse = input::Mouse::Instance();
    for (int frame = 0; frame < kFrames; ++frame) {
        if (row.pointer) {
            // Presses on a waypoint, drags across the board, releases; the walk depends on the input.
            const int step = frame % 8;
            const float x =
                step == 0 ? 0.2f + 0.6f * float(util::Rand() % 2) : float(util::Rand() % 1000) / 900.0f;
            const float y =
                step == 0 ? 0.2f + 0.6f * float(util::Rand() % 2) : float(util::Rand() % 1000) / 900.0f;
            mouse.position = math::Vec2(x, y);
            mouse.buttons[input::Mouse::kLeft].down = step < 6;
        }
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
    mouse.buttons[input::Mouse::kLeft].down = false;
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
