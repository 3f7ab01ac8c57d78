// fuzz-libs: hom_minigame hom_data hom_rooms game
// Bytes as a puzzle kind's data on a small fixture room. The first byte picks a row of the table
// (kind, fixture), the next two give ItemC and Rounds; the rest, split at line feeds, is the record's
// Parameters text and then one CustomData text per fixture item. The game is loaded, started, ticked
// for a few seconds with clicks on every item and a hint, solved, ticked to its end and stopped.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "foundation/random.h"
#include "fuzz/fuzz_support.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_simonsays.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

constexpr size_t kMaxInput = 4096;
constexpr float kFrame = 1.0f / 30.0f;

struct Row {
    const char* kind;
    // The fixture room's items; the item list names them in this order.
    std::vector<const char*> items;
    std::function<hom::HOMMinigameBase*(hom::HOMRoom*)> make;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"simonsays",
         {"b1", "b2", "b3", "b4"},
         [](hom::HOMRoom* r) { return new hom::HOMMinigameSimonSays(r); }},
        {"simonsays_toggle",
         {"b1", "b2", "b3", "b4"},
         [](hom::HOMRoom* r) { return new hom::HOMMinigameSimonSaysToggle(r); }},
    };
    return rows;
}

void Quiet(const char*) {}

hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    util::Log::Instance().firstHook = Quiet;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fuzz_puzzle_kinds_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "infos");
    std::filesystem::current_path(folder);
    std::string items = "Items = {\n";
    for (const char* name : {"b1", "b2", "b3", "b4"}) {
        items += std::string("  { Name = '") + name + "', IsVisible = true, IsActive = true },\n";
    }
    std::ofstream("infos/items.lua") << items << "}\n";
    return new hom::HOMSysOpt();
}

// A Lua long string of the text; false when the text could close it.
bool Quote(std::string_view text, std::string& out) {
    if (text.find("]==") != std::string_view::npos || text.find('\0') != std::string_view::npos) {
        return false;
    }
    out = "[==[" + std::string(text) + "]==]";
    return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

void Play(const Row& row, const MinigameInfo* record) {
    hom::HOMRoom room;
    room.name = "fuzz";
    for (const char* name : row.items) {
        auto* item = new hom::HOMItem(&room);
        item->name = name;
        item->room = &room;
        item->data = ItemData::Instance().Find(name);
        item->Reset();
        room.items.Add(item);
    }
    std::unique_ptr<hom::HOMMinigameBase> game(row.make(&room));
    game->Load(record);
    game->Start();
    for (int frame = 0; frame < 150; ++frame) {
        game->Tick(kFrame);
        if (frame % 5 == 0) {
            hom::HOMGameItem handle(room.items.At(frame / 5 % room.items.Count()));
            game->ClickItem(handle);
        }
        if (frame == 60) {
            game->Hint(0);
        }
        game->CheckDone();
    }
    game->SolveAndFinish();
    for (int frame = 0; frame < 120 && !game->CheckDone(); ++frame) {
        game->Tick(kFrame);
    }
    game->RefreshUI();
    game->Stop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hom::HOMSysOpt* hooks = Setup();
    (void)hooks;
    if (size < 3 || size > kMaxInput) {
        return 0;
    }
    const Row& row = Rows()[data[0] % Rows().size()];
    const int itemC = int(data[1] % 8) - 1;
    const int rounds = int(data[2] % 6) - 1;
    const std::vector<std::string_view> lines =
        Lines(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3));
    std::string params;
    if (!Quote(lines[0], params)) {
        return 0;
    }
    std::string list = "ItemList = {\n";
    for (size_t i = 0; i < row.items.size(); ++i) {
        std::string custom = "''";
        if (i + 1 < lines.size() && !Quote(lines[i + 1], custom)) {
            return 0;
        }
        list +=
            std::string("  { Name = 'l', Item = '") + row.items[i] + "', CustomData = " + custom + " },\n";
    }
    std::ofstream("infos/itemlist.lua") << list << "}\n";
    std::ofstream("infos/minigames.lua")
        << "Minigames = {\n  { Name = 'g', Type = '" << row.kind << "', ItemList = 'l', ItemC = " << itemC
        << ", Rounds = " << rounds << ", Parameters = " << params << " },\n}\n";
    hom::ResetDataTablesForTests();
    util::SeedRand(uint32_t(size));
    const MinigameInfo* record = MinigameData::Instance().Find("g");
    if (record) {
        Play(row, record);
    }
    return 0;
}
