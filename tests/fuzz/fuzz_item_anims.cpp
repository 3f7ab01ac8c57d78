// fuzz-libs: hom game
// Bytes as an item animation and what a game tells it: the text up to the first zero byte names the
// animation (name[arguments]), every byte after it one event on a small room of four items with a
// layout (items placed, removed, shown, hidden, sent, swapped, judged, given pictures, reset; ticks of
// varying length; the game's start, stop and flags). The recipe and speed tables are fixed fixtures.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/random.h"
#include "foundation/state_cache.h"
#include "fuzz/fuzz_support.h"
#include "hom/data/hom_data_tables.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

// Setup runs once per process and leaves its fixture files in a scratch folder; after that each
// input gets a fresh room, game and animation inside Play, so the tables and the working folder
// are what inputs share. The entry point splits the input, seeds the random generator and calls
// Play. Play reads the events as pairs of bytes, an operation and its argument, then lets the
// animation run on and stops it. Results are not compared with anything; a run fails by crashing,
// hanging or tripping a sanitizer.
constexpr size_t kMaxInput = 4096;

// The scratch folder must be entered before the files are written, because their paths are
// relative. The tables are reset last, with the files already in place. The returned object is
// never deleted and lives as long as the process.
hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_item_anims", {"infos"});
    std::ofstream("infos/items.lua") << "Items = { }\n";
    std::ofstream("infos/itemanim.lua") << "ItemAnim = { { Name = 'fast', RandomMoveSpeed = 2, "
                                           "MoveToFoundSlotSpeed = 0, RotationSpeed = -90 } }\n";
    // Three rows share one name, and the later two leave fields out. The target list with i9 names
    // an item the room does not have.
    std::ofstream("infos/recipe.lua")
        << "Recipe = {\n"
           "{ Name = 'r', Item1 = 'i0', Item2 = 'i1', ResultAction = 'HIDE_ITEM', ResultTarget = 'i2',"
           " UndoAction = 'SHOW_ITEM', UndoTarget = 'i3' },\n"
           "{ Name = 'r', Item1 = 'i2', ResultAction = 'SHOW_ITEM', ResultTarget = 'i0, i9 | i1',"
           " UndoAction = 'HIDE_ITEM' },\n"
           "{ Name = 'r', Item1 = 'i[0-3]', ResultAction = 'GROW_ITEM', ResultTarget = 'i3' },\n"
           "}\n";
    hom::ResetDataTablesForTests();
    return new hom::HOMSysOpt();
}

// The room is declared before the game, so the game, which holds a pointer to it, is destroyed
// first.
void Play(const std::string& spec, std::string_view events) {
    hom::HOMRoom room;
    room.name = "fuzz";
    hom::HOMItem* items[4];
    for (int i = 0; i < 4; ++i) {
        auto* item = new hom::HOMItem(&room);
        item->name = "i" + std::to_string(i);
        item->room = &room;
        item->Reset();
        // Place, size and flags are set after Reset, so they stand whatever Reset writes.
        item->position = math::Vec2(0.1f + 0.2f * float(i), 0.3f);
        item->size = math::Vec2(0.1f, 0.1f);
        item->visible = item->active = true;
        room.items.Add(item);
        items[i] = item;
    }
    hom::HOMMinigameBase game(&room);
    game.layout = std::make_unique<hom::HOMLayout>(&room, false);
    game.layout->AddWaypoint({0.2f, 0.2f}, 0, 0.0f, 0);
    game.layout->AddWaypoint({0.8f, 0.6f}, 0, 0.0f, 0);
    game.layout->AddWaypoint({0.21f, 0.25f}, 0, 0.0f, 0);
    // The UID of this waypoint is kept so that SendItem events can name a real slot.
    const int slot = game.layout->AddWaypoint({0.5f, 0.9f}, 1, 0.0f, 0)->UID;
    game.kindCode = 4;
    // The layout, its waypoints and the kind code are in place before the animation is set.
    game.SetItemAnim(spec);
    // An odd last byte is ignored: five bytes make two events.
    for (size_t i = 0; i + 1 < events.size(); i += 2) {
        // Fetched anew for each event, so no pointer outlives a call that replaces or drops the
        // animation.
        hom::HOMMinigameItemAnim* anim = game.itemAnim.get();
        if (anim == nullptr) {
            break;
        }
        const uint8_t op = uint8_t(events[i]);
        const uint8_t arg = uint8_t(events[i + 1]);
        // Bits 0-1 pick the item, bit 2 makes it null, and bits 3-4 pick the other item while also
        // serving as flags below. With op 4, arg 113 sends i1 to (0.565, 0.71) with i2 and the
        // slot.
        hom::HOMItem* item = (arg & 4) ? nullptr : items[arg & 3];
        hom::HOMItem* other = items[(arg >> 3) & 3];
        const math::Vec2 at(float(arg) / 200.0f, float(255 - arg) / 200.0f);
        switch (op % 16) {
        case 0:
            anim->OnItemPlaced(item, arg & 8, 0);
            break;
        case 1:
            anim->OnItemRemoved(item, 1, 0);
            break;
        case 2:
            anim->ShowItem(item, 0);
            break;
        case 3:
            anim->HideItem(item, 0);
            break;
        case 4:
            anim->SendItem(item, at.x, at.y, (arg & 32) ? other : nullptr, (arg & 64) ? slot : -1);
            break;
        case 5:
            anim->OnCorrectItem(item, 0);
            break;
        case 6:
            anim->OnWrongItem(item, 0);
            break;
        case 7:
            // The other item is never null but can be the item itself, as with arg 0.
            anim->SwapItems(item, other, arg & 8, arg & 16, at, other->GetPos(true), 0, 0);
            break;
        case 8:
            anim->ChangeImage(item, (arg & 8) ? std::string("face.png") : std::string("face"), arg & 16, 0);
            break;
        case 9:
            anim->RotateItem(item, 0.0f, float(arg), at.x, at.y, arg & 8, 0);
            break;
        case 10:
            anim->ResetItem(item, 0);
            break;
        case 11:
            game.itemAnim->SetStarted(arg & 1);
            anim->SetEffectsEnabled(arg & 2);
            break;
        case 12:
            anim->IsAnimatingItem(item, 0);
            anim->CanReleaseItems();
            anim->GetEvent(arg & 1);
            break;
        case 13:
            // Events go on after a stop, so later calls reach a stopped animation.
            anim->Stop();
            break;
        default:
            // Operations 14 and 15 both tick, by 0 to 2.55 seconds.
            game.Tick(float(arg) / 100.0f);
            break;
        }
    }
    // Up to five more seconds in steps of 0.05 let pending motion play out.
    for (int frame = 0; frame < 100 && game.itemAnim; ++frame) {
        game.Tick(0.05f);
    }
    if (game.itemAnim) {
        game.itemAnim->Stop();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hom::HOMSysOpt* hooks = Setup();
    (void)hooks;
    if (size > kMaxInput) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string spec(input.substr(0, split));
    const std::string_view events =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    // Seeding from the length makes a rerun of the same input draw the same random numbers.
    util::SeedRand(uint32_t(size));
    Play(spec, events);
    return 0;
}
