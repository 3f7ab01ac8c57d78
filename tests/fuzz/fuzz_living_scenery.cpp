// fuzz-libs: hom game
// Bytes as one of the living-scenery files, picked by the first byte, then a room holding the result
// ticked for a few frames. After the selector, the part before the first zero byte is the file; the rest
// is the name asked of it (a light set, a help title) or, for the text item, its font.
//   0: "infos/complex_lights.lua", run by COMPLEX_LIGHT[name] in a room of three lamps;
//   1: "infos/help.lua", paged through by the help screen;
//   2: a text item's UTF-8 text;
//   3 to 8: a flock ("anim/fuzz.lua", whose text is also its layout "layouts/fuzz.lua"), a lightning file,
//   the critter, water, zoom and scroll-layer tables, each held by an item of a room (the rest of the
//   input up to a new line names the record the item asks for).
// Loops and functions are refused up front: these files are data.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/mouse.h"
#include "foundation/state_cache.h"
#include "fuzz/fuzz_support.h"
#include "hom/actions/hom_room_water.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/kinds/hom_animsprite_item.h"
#include "hom/rooms/kinds/hom_complex_light.h"
#include "hom/rooms/kinds/hom_critter_item.h"
#include "hom/rooms/kinds/hom_lightning_item.h"
#include "hom/rooms/kinds/hom_scroll_item.h"
#include "hom/rooms/kinds/hom_text_item.h"
#include "hom/rooms/kinds/hom_water_item.h"
#include "hom/rooms/kinds/hom_zoom_item.h"

namespace {

constexpr size_t kMaxInput = 8192;
constexpr int kFrames = 8;

hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_living_scenery", {"infos", "rooms", "ui", "anim", "layouts", "effects"});
    std::ofstream("infos/room.lua") << "Room = { { Name = 'lit', File = 'rooms/lit.lua' },\n"
                                       "         { Name = 'fuzz', File = 'rooms/fuzz.lua' } }";
    std::ofstream("infos/items.lua") << "Items = { { Name = 'lamp_c', IsVisible = false },\n"
                                        "          { Name = 'flash', IsVisible = true, IsActive = true } }";
    std::ofstream("rooms/fuzz.lua") << "Info = { Width = 1024, Height = 768 }";
    std::ofstream("rooms/lit.lua") << "Layers = {\n"
                                      "{ Name = 'lamp_a', X = 10, Y = 20, Width = 40, Height = 20 },\n"
                                      "{ Name = 'lamp_b', X = 900, Y = 20, Width = 40, Height = 20 },\n"
                                      "{ Name = 'lamp_c', X = 500, Y = 700, Width = 0, Height = 0 },\n"
                                      "}\n";
    std::ofstream("ui/help.ui") << "Panel = { Name = 'Help', Size = { 1, 1 }, Children = {"
                                   " { Name = 'image' }, { Name = 'text' }, { Name = 'leftarrow' },"
                                   " { Name = 'rightarrow' }, { Name = 'close_button' } } }";
    auto* hooks = new hom::HOMSysOpt();
    hooks->RegisterTypes();
    return hooks;
}

void WriteFile(const char* path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), std::streamsize(text.size()));
}

void ComplexLights(std::string_view file, const std::string& name) {
    WriteFile(hom::HOMComplexLightAction::kFile, file);
    script::StateCache::Instance().Reload(hom::HOMComplexLightAction::kFile);
    hom::HOMRoom room;
    room.Load("lit");
    room.RunActions("COMPLEX_LIGHT[" + name + "]", false, std::string());
    for (int frame = 0; frame < kFrames; ++frame) {
        room.Update(0.25f);
        room.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    }
    room.Exit();
    room.Unload();
}

void Help(std::string_view file, const std::string& title) {
    WriteFile("infos/help.lua", file);
    HelpData::ResetForTests();
    hom::HOMHelpUI::ResetForTests();
    hom::HOMHelpUI* help = hom::HOMHelpUI::Instance();
    help->OpenByName(title);
    for (int step = 0; step < kFrames; ++step)
        step % 3 == 2 ? help->PreviousPage() : help->NextPage();
    help->ShowPage(int(title.size()) - 4);
    help->Close();
}

void Text(std::string_view text, const std::string& font) {
    hom::HOMRoom room;
    room.Load("lit");
    auto* item = new hom::HOMTextItem(&room);
    item->Init("sign", std::string(text), 100, 100, int(font.size()) * 40, 60, 5, font);
    room.items.Add(item);
    for (int frame = 0; frame < kFrames; ++frame) {
        room.Update(0.25f);
        room.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    }
    room.Unload();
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

// A room holding an item made from the file, run for a few frames of update, hover and drawing.
void Living(const Format& format, std::string_view file, const std::string& record) {
    WriteFile(format.path, file);
    script::StateCache::Instance().Reload(format.path);
    hom::HOMRoom room;
    if (!room.Load("fuzz"))
        return;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hom::HOMSysOpt* hooks = Setup();
    (void)hooks;
    if (size < 1 || size > kMaxInput)
        return 0;
    constexpr int kFormatCount = 3 + int(sizeof kFormats / sizeof kFormats[0]);
    const int format = data[0] % kFormatCount;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = input.find('\0');
    const std::string_view file = input.substr(0, split);
    const std::string rest =
        split == std::string_view::npos ? std::string() : std::string(input.substr(split + 1));
    const std::string record =
        split == std::string_view::npos ? std::string("fuzz") : rest.substr(0, rest.find('\n'));
    if (format != 2 && fuzz::HasLoops(file))
        return 0;
    switch (format) {
    case 0:
        ComplexLights(file, rest);
        break;
    case 1:
        Help(file, rest);
        break;
    case 2:
        Text(file, rest);
        break;
    default:
        Living(kFormats[format - 3], file, record);
        break;
    }
    return 0;
}
