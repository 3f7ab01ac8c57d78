// fuzz-libs: hom game
// Bytes as a layout file and as saved item-state texts: the part before the first zero byte is the
// layout's Lua file (Waypoints, Links, Paths, Volumes), which loads, is saved and loads again; each line
// after it is a saved state text ("Name[Previous]") restored on an item with a state machine, which then
// runs a few frames. Loops and functions are refused up front: a layout file is data, and a script that
// never ends would only stall the fuzzer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "foundation/state_cache.h"
#include "fuzz/fuzz_support.h"
#include "hom/data/hom_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_state.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

constexpr size_t kMaxInput = 8192;
constexpr size_t kMaxStates = 32;

hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_layout", {"infos", "rooms", "layouts"});
    std::ofstream("infos/room.lua")
        << "Room = { { Name = 'fuzz', File = 'rooms/fuzz.lua', Layout = 'fuzz' } }";
    std::ofstream("rooms/fuzz.lua") << "Layers = {}";
    std::ofstream("infos/items.lua") << "Items = {}";
    std::ofstream("infos/itemstates.lua")
        << "ItemStates = { { Name = 'a', OffsetX = 10, Rotation = 45, OnChangeTo = 'x', LeftClick = 'b' },\n"
           "  { Name = 'b', CanDragRotate = 'min[270], max[90], steps[3], invert', Duration = 0 },\n"
           "  { Name = 'c', CanDragX = true, DragConstrains = 'vol[1]', CanShake = 'count[2]' },\n"
           "  { Name = 'd', CanDragPath = 'jump', Keywords = 'k:a' } }";
    return new hom::HOMSysOpt();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hom::HOMSysOpt* hooks = Setup();
    (void)hooks;
    if (size > kMaxInput)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view file = input.substr(0, split);
    if (fuzz::HasLoops(file))
        return 0;
    {
        std::ofstream out("layouts/fuzz.lua", std::ios::binary);
        out.write(file.data(), std::streamsize(file.size()));
    }
    script::StateCache::Instance().Reload("layouts/fuzz.lua");
    hom::HOMRoom room;
    room.Load("fuzz");
    if (hom::HOMLayout* layout = room.GetLayout()) {
        layout->Save("layouts/again.lua");
        hom::HOMLayout again(nullptr, false);
        again.Load("layouts/again.lua");
        layout->RenumberWaypoints();
    }
    auto* item = new hom::HOMItem(&room);
    item->Init("thing", "", 100, 100, 40, 40, 0, "");
    room.items.Add(item);
    if (split != std::string_view::npos) {
        std::string_view rest = input.substr(split + 1);
        for (size_t made = 0; !rest.empty() && made < kMaxStates; ++made) {
            const size_t end = rest.find('\n');
            const std::string text(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            item->SetState("a", true);
            item->GetStateMachine()->RestoreState(text);
            for (int frame = 0; frame < 3; ++frame)
                item->Update(0.2f);
            item->GetStateMachine()->DragTo(math::Vec2(float(made) * 0.1f, 0.5f));
        }
    }
    room.Exit();
    room.Unload();
    return 0;
}
