// fuzz-libs: hom game
// Bytes as a room file and as item specs: the part before the first zero byte is the room's Lua file
// (its Info and Layers), each line after it an item spec made through the item-kind factory and placed
// in the room. The room then loads, gets one frame of update, hover and drawing, and is unloaded.
// Loops and functions are refused up front: a room file is data, and a script that never ends would only
// stall the fuzzer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "foundation/mouse.h"
#include "fuzz/fuzz_support.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_factory.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

constexpr size_t kMaxInput = 8192;
constexpr size_t kMaxSpecs = 64;

hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_room", {"infos", "rooms"});
    std::ofstream("infos/room.lua") << "Room = { { Name = 'fuzz', File = 'rooms/fuzz.lua', Layout = 'fuzz', "
                                       "Ambient = 'none', CanScroll = true, CanMouseScroll = true } }";
    std::ofstream("infos/items.lua") << "Items = { { Name = 'door', IsVisible = true, IsActive = true, "
                                        "Keyword_Visible = 'open', State = 'shut' } }";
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
        std::ofstream out("rooms/fuzz.lua", std::ios::binary);
        out.write(file.data(), std::streamsize(file.size()));
    }
    hom::HOMRoom room;
    room.Load("fuzz");
    if (split != std::string_view::npos) {
        std::string_view rest = input.substr(split + 1);
        for (size_t made = 0; !rest.empty() && made < kMaxSpecs; ++made) {
            const size_t end = rest.find('\n');
            const std::string spec(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            std::string name, kind, extra;
            std::unique_ptr<hom::HOMItem> item =
                hom::HOMItemFactory::Instance().CreateItem(spec, &room, name, kind, extra);
            if (!item)
                continue;
            item->Init(name, spec, int(made) * 37 - 200, int(made) * 11, int(made) * 13, 40, int(made) - 30,
                       extra);
            item->rotation = float(made) * 17.0f;
            room.items.Add(item.release());
        }
    }
    room.SortItems(false);
    input::Mouse::Instance().position = math::Vec2(0.99f, 0.5f);
    room.Update(1.0f / 60.0f);
    room.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    room.ComputeBounds();
    room.Exit();
    room.Unload();
    return 0;
}
