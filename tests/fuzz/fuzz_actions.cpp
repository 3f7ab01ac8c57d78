// fuzz-libs: hom game
// Bytes as action lists: each line is run by the fixture room (first byte's low bits 0), by the room for
// item "a" (1), or by item "a" or "b" themselves (2, 3), through the room's and the items' splitters and
// the action factory, with a small actions table of groups and delays. The room then runs some frames,
// some of them with a step of 0; what the actions opened over it is closed, and the room goes back to
// the pool.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "fuzz/fuzz_support.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

constexpr size_t kMaxInput = 4096;
constexpr size_t kMaxLines = 32;
constexpr int kFrames = 40;

hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_actions", {"infos", "rooms"});
    std::ofstream("infos/room.lua") << "Room = { { Name = 'fuzz', File = 'rooms/fuzz.lua' } }";
    std::ofstream("rooms/fuzz.lua")
        << "Info = { Width = 1024, Height = 768 }\n"
           "Layers = {\n"
           "  { Name = 'a', X = 100, Y = 100, Width = 50, Height = 50, LayerID = 10 },\n"
           "  { Name = 'b', X = 300, Y = 200, Width = 80, Height = 40, LayerID = 20 },\n"
           "  { Name = 'c', X = 600, Y = 500, Width = 30, Height = 90, LayerID = 5 },\n"
           "}\n";
    std::ofstream("infos/items.lua")
        << "Items = { { Name = 'a', IsVisible = true, IsActive = true, HintID = 'h', SparkleFX = 'fx' },\n"
           "  { Name = 'b', IsVisible = false, IsActive = true }, { Name = 'c', IsVisible = true } }";
    std::ofstream("infos/actions.lua")
        << "Actions = {\n"
           "  { Name = 'seq', Action = 'SHOW_ITEM', ItemID = 'b' },\n"
           "  { Name = 'seq', Action = 'MOVE_ITEM', ItemID = 'b', Var1 = '10', Var2 = '20', Var3 = '0.5', "
           "Delay = 0.2 },\n"
           "  { Name = 'seq', Action = 'DELETE_ITEM', ItemID = 'c', Delay = 0.5 },\n"
           "  { Name = 'seq', Action = 'GROW_ITEM', Var1 = '0' },\n"
           "  { Name = 'glow', Action = 'GLOW_ITEM', Var1 = '1' },\n"
           "  { Name = 'glow', Action = 'SET_ANIMATION', ItemID = 'a', Var1 = 'x', Var2 = 'seq' },\n"
           "}\n";
    return new hom::HOMSysOpt();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hom::HOMSysOpt* hooks = Setup();
    (void)hooks;
    if (size > kMaxInput)
        return 0;
    // The room comes from the pool, as the game's rooms do, so that what follows a room hears of its
    // release.
    static const int owner = 0;
    hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
    hom::HOMRoom* held = pool.Alloc(&owner);
    if (!held)
        return 0;
    hom::HOMRoom& room = *held;
    if (!room.Load("fuzz")) {
        pool.Free(held);
        return 0;
    }
    hom::HOMItem* a = room.items.FindByName("a");
    hom::HOMItem* b = room.items.FindByName("b");
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (size_t line = 0; !rest.empty() && line < kMaxLines; ++line) {
        const size_t end = rest.find('\n');
        std::string_view text = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (text.empty())
            continue;
        const int how = static_cast<unsigned char>(text[0]) & 3;
        const std::string list(text.substr(1));
        if (how == 0)
            room.RunActions(list, false, std::string());
        else if (how == 1)
            room.RunActions(list, false, "a");
        else if (how == 2 && a)
            a->RunActions(list);
        else if (b)
            b->RunActions(list);
        room.Update(line % 3 == 0 ? 0.0f : 0.1f);
    }
    for (int frame = 0; frame < kFrames; ++frame)
        room.Update(frame % 5 == 0 ? 0.0f : 0.25f);
    room.Exit();
    // What the actions handed out (stories, dialogs, mini-games over the room) goes before the room.
    hom::HOMPopupManager::ResetForTests();
    pool.Free(held);
    // The sound manager keeps what it was asked; a fresh one per input keeps the run's memory flat.
    hom::HOMAudioManager::ResetForTests();
    return 0;
}
