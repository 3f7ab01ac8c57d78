// fuzz-libs: hom_actions hom_rooms game
// Bytes as one of the living scenery's files: the first byte picks the format, the bytes up to the next
// zero byte are the file, and the line after it (if any) names the record an item asks for. A room then
// holds an item made from the file and runs a few frames of update, hover and drawing. Formats: a flock
// ("anim/fuzz.lua", whose text is also its layout "layouts/fuzz.lua"), a lightning file, the critter,
// water, zoom and scroll-layer tables. Loops and functions are refused up front: these files are data.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "foundation/mouse.h"
#include "foundation/state_cache.h"
#include "fuzz/fuzz_support.h"
#include "hom/actions/hom_room_water.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/kinds/hom_animsprite_item.h"
#include "hom/rooms/kinds/hom_critter_item.h"
#include "hom/rooms/kinds/hom_lightning_item.h"
#include "hom/rooms/kinds/hom_scroll_item.h"
#include "hom/rooms/kinds/hom_water_item.h"
#include "hom/rooms/kinds/hom_zoom_item.h"

namespace {

constexpr size_t kMaxInput = 8192;
constexpr int kFrames = 8;

hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_living", {"infos", "rooms", "anim", "layouts", "effects"});
    std::ofstream("infos/room.lua") << "Room = { { Name = 'fuzz', File = 'rooms/fuzz.lua' } }";
    std::ofstream("rooms/fuzz.lua") << "Info = { Width = 1024, Height = 768 }";
    std::ofstream("infos/items.lua") << "Items = { { Name = 'flash', IsVisible = true, IsActive = true } }";
    auto* hooks = new hom::HOMSysOpt();
    hooks->RegisterTypes();
    return hooks;
}

// One format: the file the bytes are written to, and the item made once it is in place. Tables read
// their file on first use, so each is dropped before its item is made.
struct Format {
    const char* path;
    std::function<hom::HOMItem*(hom::HOMRoom* room, const std::string& record)> make;
};

template <typename T> T* Made(hom::HOMRoom* room, const std::string& record) {
    auto* item = new T(room);
    item->Init("fuzz", "", 10, 20, 64, 48, 5, record);
    return item;
}

const Format kFormats[] = {
    {"anim/fuzz.lua",
     [](hom::HOMRoom* room, const std::string&) {
         // The flock's layout is the same text: one input can hold both tables.
         std::filesystem::copy_file("anim/fuzz.lua", "layouts/fuzz.lua",
                                    std::filesystem::copy_options::overwrite_existing);
         script::StateCache::Instance().Reload("layouts/fuzz.lua");
         return Made<hom::HOMAnimSpriteItem>(room, "fuzz");
     }},
    {"effects/fuzz.lua",
     [](hom::HOMRoom* room, const std::string&) { return Made<hom::HOMLightningItem>(room, "fuzz"); }},
    {"infos/critter.lua",
     [](hom::HOMRoom* room, const std::string& record) {
         CritterData::ResetForTests();
         return Made<hom::HOMCritterItem>(room, record);
     }},
    {"infos/water.lua",
     [](hom::HOMRoom* room, const std::string& record) {
         WaterData::ResetForTests();
         return Made<hom::HOMWaterItem>(room, record);
     }},
    {"infos/zoom.lua",
     [](hom::HOMRoom* room, const std::string& record) {
         ZoomData::ResetForTests();
         return Made<hom::HOMZoomItem>(room, record);
     }},
    {"infos/scroll.lua",
     [](hom::HOMRoom* room, const std::string& record) {
         ScrollLayerData::ResetForTests();
         auto* item = Made<hom::HOMScrollItem>(room, record);
         if (auto* layer = static_cast<hom::HOMScrollLayer*>(item->GetKindData()))
             layer->Start();
         return item;
     }},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hom::HOMSysOpt* hooks = Setup();
    (void)hooks;
    if (size < 1 || size > kMaxInput)
        return 0;
    const Format& format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = input.find('\0');
    const std::string_view file = input.substr(0, split);
    if (fuzz::HasLoops(file))
        return 0;
    std::string record = "fuzz";
    if (split != std::string_view::npos) {
        const std::string_view rest = input.substr(split + 1);
        record = std::string(rest.substr(0, rest.find('\n')));
    }
    {
        std::ofstream out(format.path, std::ios::binary);
        out.write(file.data(), std::streamsize(file.size()));
    }
    script::StateCache::Instance().Reload(format.path);
    {
        hom::HOMRoom room;
        if (!room.Load("fuzz"))
            return 0;
        room.items.Add(format.make(&room, record));
        input::Mouse& mouse = input::Mouse::Instance();
        for (int frame = 0; frame < kFrames; ++frame) {
            mouse.position = math::Vec2(0.1f * float(frame), 0.05f * float(frame));
            room.Update(0.25f);
            room.Render(math::Vec2(0.0f, 0.0f), 1.0f);
            room.items[0]->HitTest(mouse.position);
        }
        room.Unload();
    }
    return 0;
}
