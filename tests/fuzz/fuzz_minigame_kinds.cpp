// fuzz-libs: hom game
// Bytes as a record of one of the hidden-object variants, locks, collection, swap, jigsaw, selection,
// timer, slide, layer, drawing, card-table and tangram kinds, and of the game's own selection, timer, swap,
// link, slide, lock, photocopier and teapot kinds and its versions of the layer, tangram, physics-puzzle,
// pin, drawing and card-table kinds that hint the next move: byte 0 picks the kind (a name the kind
// registry does not know yet is skipped), bytes 1 and 2 switch parameters on, byte 3 the item animation,
// the layout, the rounds and the count; then the text up to the first zero byte gives the item-list
// entries one per line ("item|VariationC|CustomData|flags", flags g group, s static, x external, r round 2
// only, t/v/k a turning, video or unknown timer part, u an entry using timer parts), the text after it up
// to a second zero byte the record's CustomData (the tangram's first byte picks one of three puzzles), and
// the rest its AppData. The game is made through the
// kind registry on a fixture room whose items partly stand on each other's places, started, and played for a
// few hundred frames of pointer moves, presses, drags, clicks, hints and ticks; then solved and stopped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/state_cache.h"
#include "fuzz/fuzz_support.h"
#include "game/morv_minigame_hints.h"
#include "game/morv_minigame_office.h"
#include "game/morv_minigame_selection.h"
#include "game/morv_minigame_slides.h"
#include "game/morv_minigame_swaps.h"
#include "graphics/image.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_tables.h"
#include "hom/data/hom_item_data.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_tabletop.h"
#include "hom/minigame/table_base.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/sprite_set.h"

namespace {

constexpr size_t kMaxInput = 4096;
constexpr int kFrames = 300;
constexpr size_t kMaxEntries = 12;

const char* const kKinds[] = {"ho_slave", "ho_extgroups", "closeup", "combi_rot", "combi_dragrot",
                              "col_allpair", "col_oddone", "col_onlypair", "col_memory", "col_grouppair",
                              "partswap", "groupswap", "spriteswap", "triggerswap", "initswap",
                              // The jigsaw games.
                              "jigsaw", "ordered_jigsaw", "multiround_jigsaw",
                              // Selection and timer, slide and layer games.
                              "selection", "timer", "pictureslide", "vertmatchslide", "layergroup",
                              // The drawing games.
                              "traceline", "inkblot",
                              // The card table (CustomData "t" names the scratch folder's layout).
                              "tripeaks",
                              // The tangram.
                              "tangram",
                              // The physics puzzles of the room (the fixture room has none).
                              "puzzle",
                              // The link games.
                              "untangle", "links_pins",
                              // The game's selection puzzles: switch box, safe, telegraph, clocks, switches.
                              "light_switch", "safe", "morv_simonsays", "clock_timer", "switch_order",
                              // The game's swap and link puzzles: poster, parcel scale, track diagram,
                              // lever-traded labels, button trays.
                              "morv_pictureswap", "morv_scaleswap", "morv_slider", "lever_swap", "tray_swap",
                              // The game's sliding picture and sliding shelves.
                              "tile_slide", "shelf_slide",
                              // The game's luggage lock, copying press and teapot.
                              "luggage_lock", "photocopier", "teapot",
                              // The game's puzzles whose hint shows the next move, and the paint tins.
                              "morv_layergroup", "morv_tangram", "morv_puzzle", "morv_links_pins",
                              "morv_traceline", "morv_inkblot", "morv_tripeaks", "morv_untangle",
                              "morv_colordrop"};

// The jigsaw and drawing games' own switches, on the same bits as the shared ones.
const char* const kJigsawParams[] = {"RotateAngles[4]",     "AlwaysReshuffle[1]",     "SortOnTop[1]",
                                     "EnableDragReturn[1]", "ConstrainDragReturn[1]", "RotateAngles[3]",
                                     "RotateAngles[8]",     "RotateAngles[-2]"};
const char* const kDrawParams[] = {"CorrectRatio[0.3]", "WrongRatio[0.5]", "DrawCount[2]",
                                   "CorrectRatio[1]",   "MinTime[0]",      "MaxScale[-3]",
                                   "ScaleVariance[2]",  "DrawFX[1]"};

// Switched on by the bits of bytes 1 and 2; kinds read the ones they know.
const char* const kParams[] = {"EnableRotate[4]",     "DragItems[1]",           "LockCorrect[1]",
                               "SameGroupSwap[1]",    "DarkenIncorrect[1]",     "EnableFX[1]",
                               "ShuffleIncorrect[1]", "NonMatchingPair[1]",     "DisableToggle[1]",
                               "UseLayoutRotate[1]",  "CustomCorrectSprite[1]", "CorrectAfterComplete[1]",
                               "Alignment[1]",        "RotateSpeed[-90]",       "Steps[0]",
                               "HintCount[0]"};

// The selection, timer, slide and layer kinds' own settings, switched by the same bits as kParams' first.
const char* const kSelectSlideParams[] = {"RandomHole[1]",     "Ordered[1]",         "ResetAllRounds[1]",
                                          "DisableMessage[1]", "AllowDuplicates[1]", "EnableWrong[1]",
                                          "CustomSprite[1]"};

// The copying press's and the teapot's own settings, switched by the same bits as kParams' first.
const char* const kOfficeParams[] = {"AlternateDirection[1]", "ReverseDirection[1]", "KeepCursor[1]",
                                     "ColorOnly[1]"};

const char* const kItemAnims[] = {"",     "picswaplock", "picswap",         "swapimage[found_item]",
                                  "move", "fly_top",     "explodefx[none]", "popanim"};

// The fixture room's items: a grid of plain pieces, their numbered and suffixed forms, and a group.
const char* const kRoomItems[] = {"p0",   "p1",     "p2",     "p3",    "p4",    "p5",   "p6",
                                  "p7",   "p0_001", "p0_002", "p1001", "p1002", "p0_a", "p0_b",
                                  "p1_a", "p2_b",   "g1",     "g2",    "stray"};
// Names an entry line may use, by its first character's digit.
const char* const kEntryNames[] = {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "grp", "missing"};

constexpr const char* kLayout = R"(Waypoints = {
    { UID = 1, Pos = { 0.2, 0.2 }, Type = 0, Layer = 10 }, { UID = 2, Pos = { 0.8, 0.2 }, Type = 1 },
    { UID = 3, Pos = { 0.2, 0.8 }, Type = 0 }, { UID = 4, Pos = { 0.8, 0.8 }, Type = 1, Alignment = 1 },
    { UID = 5, Pos = { 0.5, 0.5 }, Type = 0, Rot = 90 },
}
Links = { { LinkFrom = 1, LinkTo = 2 } }
Paths = { { 1, 3, 5 }, { 2, 4 } }
Volumes = { { From = { 0.1, 0.1 }, To = { 0.6, 0.7 } } }
)";

// The tangram's records: a puzzle, one whose piece names a shape the grid lacks, one without its file.
// The shapes have sizes without a renderer, so that pieces are hit, dragged and snapped.
class SizedImage : public Image {
public:
    SizedImage(int w, int h) {
        width = w;
        height = h;
        name = "sized";
    }
};

void SetupTangram() {
    ui::SpriteSet& sprites = ui::SpriteSet::Instance();
    sprites.deferredLoading = true;
    ui::SpriteInstance* entry =
        sprites.AddSprite("tsq", "tsq.png", 1, 10, false, false, 0, 0, false, -1, false);
    sprites.deferredLoading = false;
    if (entry != nullptr) {
        entry->image = std::make_unique<SizedImage>(64, 64);
        entry->right = 1.0f;
        entry->bottom = 1.0f;
    }
    std::ofstream("tgrid.lua")
        << "TangramGrid = { RotationCount = 4, ElementBases = { { Image = 'tsq', "
           "RotationCount = 1 } }, Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 }, "
           "Displacements = { { x = 0.0625, y = 0 }, { x = 0, y = 0.083333 } } } } }\n";
    const std::string board = "Layout = { Pos = { 0.5, 0.5 }, Elements = { { Pos = { 0, 0 }, Idx = 0 }, "
                              "{ Pos = { 0.0625, 0 }, Idx = 0 }, { Pos = { 0, 0.083333 }, Idx = 0 } } }, ";
    std::ofstream("t0.lua") << "Tangram = { Grid = 'tgrid.lua', " << board
                            << "Pieces = { { Pos = { 0.5, 0.5 }, Elements = { { Pos = { 0, 0 }, Idx = 0 }, "
                               "{ Pos = { 0.0625, 0 }, Idx = 0 } } }, { Pos = { 0.5, 0.583333 }, Elements = "
                               "{ { Pos = { 0, 0 }, Idx = 0 } } } } }\n";
    std::ofstream("t1.lua") << "Tangram = { Grid = 'tgrid.lua', " << board
                            << "Pieces = { { Elements = { { Idx = 5 } } }, 'x' } }\n";
    std::ofstream("infos/tangram.lua") << "TangramData = { { Name = 't0', File = 't0.lua' }, { Name = 't1', "
                                          "File = 't1.lua' }, { Name = 't2', File = 'missing.lua' } }\n";
}

hom::HOMSysOpt* Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_minigame_kinds", {"infos", "layouts"});
    std::string items = "Items = {\n";
    for (const char* name : kRoomItems) {
        items += std::string("{ Name = '") + name +
                 "', IsVisible = true, IsActive = true, Group = " + (name[0] == 'g' ? "'grp'" : "''") +
                 " },\n";
    }
    std::ofstream("infos/items.lua") << items << "}\n";
    std::ofstream("infos/groups.lua") << "Groups = { { Name = 'grp', Singular = 'G', Plural = 'Gs' } }\n";
    std::ofstream("infos/difficulty.lua")
        << "Difficulty = { { Difficulty = 'easy', easy = 1, medium = 1, hard = 1 } }\n";
    std::ofstream("layouts/f.lua") << kLayout;
    // The card table's layout, its flights and a board of two peaks.
    std::filesystem::create_directories("tripeaks");
    std::ofstream("infos/tripeaks.lua") << "Tripeaks = { { Name = 't', File = 'layouts/t.lua', PileC = 3, "
                                           "DeckOffsetY = 1, PileOffsetY = 1 } }\n";
    std::ofstream("tripeaks/anim.lua")
        << "Anim = { { Name = 'deal', Duration = 0.1, Delay = 0.02 }, { Name = 'undeal', Duration = 0.1 }, "
           "{ Name = 'slide', Duration = 0.1 }, { Name = 'deal_stack', Duration = 0.1 } }\n";
    std::ofstream("layouts/t.lua") << "TableTop = { Width = 12, Height = 8, Layers = { { Tiles = { "
                                      "{ X = 1, Y = 2, Name = 'card' }, { X = 3, Y = 2, Name = 'card' }, "
                                      "{ X = 5, Y = 2, Name = 'card' } } }, "
                                      "{ Tiles = { { X = 2, Y = 1, Name = 'card' } } } } }\n";
    SetupTangram();
    RegisterMORVSelectionKinds(hom::HOMMinigameFactory::Instance());
    RegisterMORVSwapKinds(hom::HOMMinigameFactory::Instance());
    RegisterMORVSlideKinds(hom::HOMMinigameFactory::Instance());
    RegisterMORVOfficeKinds(hom::HOMMinigameFactory::Instance());
    RegisterMORVHintKinds(hom::HOMMinigameFactory::Instance());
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

std::string EntryRow(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (fields.size() < 3) {
        const size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) {
            break;
        }
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    fields.push_back(line.substr(std::min(start, line.size())));
    while (fields.size() < 4) {
        fields.emplace_back();
    }
    const int pick = fields[0].empty() ? 0 : (unsigned char)fields[0][0] % std::size(kEntryNames);
    const int variations = std::atoi(std::string(fields[1]).c_str()) % 50;
    const std::string_view flags = fields[3];
    std::string row = std::string("{ Name = 'f', Item = '") + kEntryNames[pick] +
                      "', VariationC = " + std::to_string(variations) + ", CustomData = " + Quote(fields[2]);
    if (flags.find('g') != std::string_view::npos) {
        row += ", IsGroup = true, GroupC = " + std::to_string(variations % 4);
    }
    if (flags.find('s') != std::string_view::npos) {
        row += ", IsStatic = true";
    }
    if (flags.find('x') != std::string_view::npos) {
        row += ", IsExternal = true";
    }
    if (flags.find('r') != std::string_view::npos) {
        row += ", RoundMin = 2, RoundMax = 2";
    }
    // Timer parts and the entries that use them; the numbers come from VariationC, windows may be empty.
    std::string params;
    const int spread = std::atoi(std::string(fields[1]).c_str());
    if (flags.find('t') != std::string_view::npos) {
        params += "Timer['rotate']|Angle1[" + std::to_string(spread % 800 - 400) + "]|Angle2[" +
                  std::to_string(spread % 800 * 7 % 800 - 400) + "]|Time[" + std::to_string(spread % 9 - 2) +
                  "]|";
    }
    if (flags.find('v') != std::string_view::npos) {
        params += "Timer['video']|Frame1[" + std::to_string(spread % 40) + "]|Frame2[" +
                  std::to_string(spread % 13) + "]|";
    }
    if (flags.find('k') != std::string_view::npos) {
        params += "Timer['spin']|";
    }
    if (flags.find('u') != std::string_view::npos) {
        params +=
            "UseTimer[' p1, p2,,p3 ," + std::string(kEntryNames[(pick + 1) % std::size(kEntryNames)]) + "']|";
    }
    // Flag j: the joints of a pin-link piece, the second one's height from VariationC.
    if (flags.find('j') != std::string_view::npos) {
        params += "J1[(-0.5;0)]|J2[(0.5;" + std::to_string(spread % 3 - 1) + ")]|";
    }
    if (!params.empty()) {
        row += ", Params = " + Quote(params);
    }
    return row + " },\n";
}

void Play(const char* kind, uint8_t shuffle) {
    const MinigameInfo* record = MinigameData::Instance().Find("f");
    if (!record) {
        return;
    }
    hom::HOMRoom room;
    room.name = "fuzz";
    const int count = int(std::size(kRoomItems));
    for (int n = 0; n < count; ++n) {
        auto* item = new hom::HOMItem(&room);
        item->name = kRoomItems[n];
        item->room = &room;
        item->data = ItemData::Instance().Find(item->name);
        item->Reset();
        item->initialPosition = math::Vec2(0.1f + 0.11f * float(n % 8), 0.2f + 0.15f * float(n / 8));
        // Some items stand on another's place, as a room's own arrangement would have them.
        const int on = (shuffle >> (n % 8)) & 1 ? (n + 1 + shuffle % 5) % count : n;
        item->position = math::Vec2(0.1f + 0.11f * float(on % 8), 0.2f + 0.15f * float(on / 8));
        item->size = math::Vec2(0.1f, 0.12f);
        item->depth = 10 + n;
        item->visible = item->active = true;
        room.items.Add(item);
    }
    std::unique_ptr<hom::HOMMinigameBase> game(
        hom::HOMMinigameFactory::Instance().Create(kind, record, &room, nullptr));
    if (!game) {
        return;
    }
    // No card pictures load here: the cards get a size, so that the pointer finds them.
    if (auto* tabletop = dynamic_cast<hom::HOMMinigameTableTop*>(game.get());
        tabletop != nullptr && tabletop->GetBoard() != nullptr) {
        tabletop->GetBoard()->cellSize = math::Vec2(0.16f, 0.24f);
    }
    game->Start();
    input::Mouse& mouse = input::Mouse::Instance();
    for (int frame = 0; frame < kFrames; ++frame) {
        const int roll = util::Rand();
        // The pointer wanders over the board and sometimes off it; the button goes down and up.
        mouse.position =
            math::Vec2(float(roll % 1200) / 1000.0f - 0.1f, float((roll / 7) % 1200) / 1000.0f - 0.1f);
        const bool down = (roll >> 3) % 3 != 0;
        mouse.buttons[input::Mouse::kLeft].down = down;
        hom::HOMItem* item =
            room.items.Count() > 0 ? room.items.At((roll >> 5) % room.items.Count()) : nullptr;
        hom::HOMGameItem handle(item);
        switch ((roll >> 9) % 8) {
        case 0:
        case 1:
        case 2:
            game->ClickItem(handle);
            break;
        case 3:
            game->AltClickItem(handle);
            break;
        case 4:
            game->Hint(0);
            break;
        case 5:
            game->OnClickEmpty();
            break;
        case 6:
            if ((roll >> 12) % 8 == 0) {
                game->OnClickOutside();
            }
            break;
        default:
            break;
        }
        const float dt = (roll >> 13) % 4 == 0 ? 0.4f : 0.05f;
        game->Tick(dt);
        // The room ticks its items; the fixture room is not ticked, so the card table is.
        if (auto* tabletop = dynamic_cast<hom::HOMMinigameTableTop*>(game.get());
            tabletop != nullptr && tabletop->GetTableItem() != nullptr) {
            tabletop->GetTableItem()->Update(dt);
        }
        game->CheckDone();
    }
    mouse.buttons[input::Mouse::kLeft].down = false;
    game->Solve();
    for (int frame = 0; frame < 60; ++frame) {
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
    if (size < 4 || size > kMaxInput) {
        return 0;
    }
    const char* kind = kKinds[data[0] % std::size(kKinds)];
    if (!hom::HOMMinigameFactory::Instance().IsRegistered(kind)) {
        return 0;
    }
    std::string params;
    const unsigned bits = unsigned(data[1]) | (unsigned(data[2]) << 8);
    for (size_t bit = 0; bit < std::size(kParams); ++bit) {
        if (bits & (1u << bit)) {
            params += (params.empty() ? "" : "|") + std::string(kParams[bit]);
        }
    }
    const bool jigsaw = std::string_view(kind).find("jigsaw") != std::string_view::npos;
    // The game's own version of a framework kind takes that kind's settings and data.
    std::string_view framework = kind;
    if (framework.substr(0, 5) == "morv_") {
        framework.remove_prefix(5);
    }
    const bool drawing = framework == "traceline" || framework == "inkblot";
    for (size_t bit = 0; bit < 8 && (jigsaw || drawing); ++bit) {
        if (bits & (1u << bit)) {
            params +=
                (params.empty() ? "" : "|") + std::string(jigsaw ? kJigsawParams[bit] : kDrawParams[bit]);
        }
    }
    if (std::string_view(kind) == "selection" || std::string_view(kind) == "timer" ||
        std::string_view(kind).find("slide") != std::string_view::npos || framework == "layergroup") {
        for (size_t bit = 0; bit < std::size(kSelectSlideParams); ++bit) {
            if (bits & (1u << bit)) {
                params += (params.empty() ? "" : "|") + std::string(kSelectSlideParams[bit]);
            }
        }
    }
    if (std::string_view(kind) == "photocopier" || std::string_view(kind) == "teapot") {
        for (size_t bit = 0; bit < std::size(kOfficeParams); ++bit) {
            if (bits & (1u << bit)) {
                params += (params.empty() ? "" : "|") + std::string(kOfficeParams[bit]);
            }
        }
    }
    const uint8_t options = data[3];
    const std::string_view input(reinterpret_cast<const char*>(data + 4), size - 4);
    const size_t split = input.find('\0');
    const std::string_view lines = input.substr(0, split);
    std::string_view custom = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    const size_t appSplit = custom.find('\0');
    const std::string_view appData =
        appSplit == std::string_view::npos ? std::string_view() : custom.substr(appSplit + 1);
    custom = custom.substr(0, appSplit);
    // The tangram's CustomData names its puzzle.
    const std::string tangram = "t" + std::to_string(custom.empty() ? 0 : (unsigned char)custom[0] % 3);
    if (framework == "tangram") {
        custom = tangram;
    }

    std::string list = "ItemList = {\n";
    size_t start = 0;
    for (size_t n = 0; n < kMaxEntries && start < lines.size(); ++n) {
        const size_t end = std::min(lines.find('\n', start), lines.size());
        list += EntryRow(lines.substr(start, end - start));
        start = end + 1;
    }
    std::ofstream("infos/itemlist.lua") << list << "}\n";
    std::ofstream("infos/minigames.lua")
        << "Minigames = { { Name = 'f', Type = '" << kind << "', ItemList = 'f', Parameters = '" << params
        << "', ItemAnim = '" << kItemAnims[options % std::size(kItemAnims)] << "', Layout = '"
        << ((options & 0x08) ? "f" : "") << "', Rounds = " << ((options >> 4) % 3)
        << ", ItemC = " << ((options >> 6) + 1) << ", CustomData = " << Quote(custom)
        << ", AppData = " << Quote(appData) << " } }\n";
    hom::ResetDataTablesForTests();
    script::StateCache::ResetForTests();
    util::SeedRand(uint32_t(size) * 2654435761u + data[0]);
    Play(kind, uint8_t(size * 31 + options));
    return 0;
}
