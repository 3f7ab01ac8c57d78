// fuzz-libs: hom_rooms hom_actions game
// Bytes as one of the living-scenery files, picked by the first byte, then a room holding the result
// ticked for a few frames. After the selector, the part before the first zero byte is the file; the rest
// is the name asked of it (a light set, a help title) or, for the text item, its font.
//   0: "infos/complex_lights.lua", run by COMPLEX_LIGHT[name] in a room of three lamps;
//   1: "infos/help.lua", paged through by the help screen;
//   2: a text item's UTF-8 text.
// Loops and functions are refused up front: these files are data.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "foundation/state_cache.h"
#include "fuzz/fuzz_support.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "hom/rooms/kinds/hom_complex_light.h"
#include "hom/rooms/kinds/hom_text_item.h"

namespace {

constexpr size_t kMaxInput = 8192;
constexpr int kFrames = 8;

hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_living_scenery", {"infos", "rooms", "ui"});
    std::ofstream("infos/room.lua") << "Room = { { Name = 'lit', File = 'rooms/lit.lua' } }";
    std::ofstream("infos/items.lua") << "Items = { { Name = 'lamp_c', IsVisible = false } }";
    std::ofstream("rooms/lit.lua") << "Layers = {\n"
                                      "{ Name = 'lamp_a', X = 10, Y = 20, Width = 40, Height = 20 },\n"
                                      "{ Name = 'lamp_b', X = 900, Y = 20, Width = 40, Height = 20 },\n"
                                      "{ Name = 'lamp_c', X = 500, Y = 700, Width = 0, Height = 0 },\n"
                                      "}\n";
    std::ofstream("ui/help.ui") << "Panel = { Name = 'Help', Size = { 1, 1 }, Children = {"
                                   " { Name = 'image' }, { Name = 'text' }, { Name = 'leftarrow' },"
                                   " { Name = 'rightarrow' }, { Name = 'close_button' } } }";
    return new hom::HOMSysOpt();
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hom::HOMSysOpt* hooks = Setup();
    (void)hooks;
    if (size < 1 || size > kMaxInput)
        return 0;
    const int format = data[0] % 3;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = input.find('\0');
    const std::string_view file = input.substr(0, split);
    const std::string rest =
        split == std::string_view::npos ? std::string() : std::string(input.substr(split + 1));
    if (format != 2 && fuzz::HasLoops(file))
        return 0;
    switch (format) {
    case 0:
        ComplexLights(file, rest);
        break;
    case 1:
        Help(file, rest);
        break;
    default:
        Text(file, rest);
        break;
    }
    return 0;
}
