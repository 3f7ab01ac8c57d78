// fuzz-libs: hom game
// Bytes as the tangram's files: byte 0 picks the reader (a grid file, an element-set table read into an
// outline and a piece over a fixed grid, "infos/tangram.lua", or a tangram file read by the tangram game,
// which solves it and writes it back), the rest is the file's text. A grid
// that loads builds its lattice, fills an outline and a piece from it, turns and snaps the piece, and is
// written and read again. Loops and functions are refused up front: a script that never ends would only
// stall the fuzzer.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/scripthelper.h"
#include "foundation/state_cache.h"
#include "fuzz/fuzz_support.h"
#include "graphics/image.h"
#include "hom/data/hom_tangram_data.h"
#include "hom/minigame/hom_minigame_tangram.h"
#include "hom/minigame/hom_tangram.h"
#include "ui/sprite_set.h"

namespace {

constexpr size_t kMaxInput = 8192;

// A picture of a size without a renderer, so that shapes have sizes and fit one another.
class SizedImage : public Image {
public:
    SizedImage(int w, int h) {
        width = w;
        height = h;
        name = "sized";
    }
};

void AddShape(const std::string& name, int w, int h) {
    ui::SpriteSet& sprites = ui::SpriteSet::Instance();
    sprites.deferredLoading = true;
    ui::SpriteInstance* entry =
        sprites.AddSprite(name, name + ".png", 1, 10, false, false, 0, 0, false, -1, false);
    sprites.deferredLoading = false;
    if (entry != nullptr) {
        entry->image = std::make_unique<SizedImage>(w, h);
        entry->right = 1.0f;
        entry->bottom = 1.0f;
    }
}

bool Setup() {
    fuzz::SilenceLog();
    fuzz::EnterScratchFolder("fuzz_tangram_files", {"infos"});
    AddShape("sq", 64, 64);
    AddShape("bar", 128, 64);
    AddShape("dot", 1, 1);
    std::ofstream("fixed_grid.lua")
        << "TangramGrid = { RotationCount = 4, ElementBases = { "
           "{ Image = 'sq', RotationCount = 1 }, { Image = 'bar', RotationCount = 2 } }, "
           "Elements = { { ElementBase = 0, Pos = { 0.3, 0.3 }, Displacements = { "
           "{ x = 0.0625, y = 0 } } } } }\n";
    return true;
}

void Exercise(hom::HOMTangramGrid& grid) {
    grid.Update();
    hom::HOMTangramOutline outline(nullptr, &grid);
    hom::HOMTangramPiece piece(nullptr, &grid);
    outline.SetStepsPerTurn(grid.GetStepsPerTurn());
    piece.SetStepsPerTurn(grid.GetStepsPerTurn());
    int count = 0;
    for (const auto& slot : grid.GetSlots()) {
        // A few hundred are enough to meet every path; the coincidence test is linear per element.
        if (++count > 300) {
            break;
        }
        outline.AddElement(*slot->element);
        if (count % 3 == 0) {
            piece.AddElement(*slot->element);
        }
    }
    outline.RecomputeBounds();
    piece.RecomputeBounds();
    piece.SetRotation(1);
    piece.SetRotation(-5);
    piece.SetRotation(0);
    piece.SetPos(piece.GetPos(true) + math::Vec2(0.01f, -0.01f), true);
    outline.TrySnapPiece(piece);
    outline.IsComplete();
    outline.ReleasePiece(piece);
    outline.HitTest(math::Vec2(0.3f, 0.3f));
    grid.ToggleSelectionAt(math::Vec2(0.3f, 0.3f), true);
    if (!grid.GetGridElements().empty()) {
        hom::HOMTangramGridElement* element = grid.GetGridElements()[0].get();
        grid.RotateElement(element, 7);
        grid.RotateElement(element, -11);
    }
    grid.SetRotationCount(3);
    grid.Update();
}

void ReadGrid(const std::string& path) {
    hom::HOMTangramGrid grid;
    if (!grid.Load(path)) {
        return;
    }
    Exercise(grid);
    if (grid.Save("written.lua")) {
        hom::HOMTangramGrid again;
        if (again.Load("written.lua")) {
            Exercise(again);
        }
    }
}

void ReadSet(const std::string& path) {
    hom::HOMTangramGrid grid;
    if (!grid.Load("fixed_grid.lua")) {
        return;
    }
    grid.Update();
    lua_State* state = script::NewState(false);
    if (state == nullptr) {
        return;
    }
    if (script::DoFile(state, path)) {
        script::LuaObject table;
        script::GetGlobal(table, state, "Set");
        hom::HOMTangramOutline outline(nullptr, &grid);
        hom::HOMTangramPiece piece(nullptr, &grid);
        outline.SetStepsPerTurn(4);
        piece.SetStepsPerTurn(4);
        outline.Load(table);
        piece.Load(table);
        piece.SetRotation(3);
        outline.TrySnapPiece(piece);
        outline.IsComplete();
        piece.HitTest(math::Vec2(0.5f, 0.5f));
    }
    script::CloseState(state);
}

// The game without a room: it owns its board and pieces.
void ReadTangram(const std::string& path) {
    hom::HOMMinigameTangram game(nullptr);
    if (!game.Load(path)) {
        return;
    }
    if (game.GetGrid() != nullptr) {
        game.GetGrid()->Update();
    }
    game.Solve();
    game.IsBoardComplete();
    game.Solve();
    std::vector<hom::HOMTangramElement*> selected;
    game.ToggleSelectionAt(math::Vec2(0.3f, 0.3f), true);
    game.GetSelectedPieces(selected);
    game.CreatePiece(selected);
    game.SelectPiece(nullptr);
    game.SelectPiece(nullptr);
    if (game.Save("written_tangram.lua")) {
        hom::HOMMinigameTangram again(nullptr);
        if (again.Load("written_tangram.lua")) {
            again.Solve();
            again.RemoveElements(selected);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    if (size < 1 || size > kMaxInput) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (fuzz::HasLoops(text)) {
        return 0;
    }
    switch (data[0] % 4) {
    case 0:
        std::ofstream("grid.lua", std::ios::binary).write(text.data(), std::streamsize(text.size()));
        ReadGrid("grid.lua");
        break;
    case 1:
        std::ofstream("set.lua", std::ios::binary).write(text.data(), std::streamsize(text.size()));
        ReadSet("set.lua");
        break;
    case 3:
        std::ofstream("tangram.lua", std::ios::binary).write(text.data(), std::streamsize(text.size()));
        script::StateCache::ResetForTests();
        ReadTangram("tangram.lua");
        break;
    default:
        std::ofstream("infos/tangram.lua", std::ios::binary).write(text.data(), std::streamsize(text.size()));
        TangramData::ResetForTests();
        TangramData::Instance().Find("lp32");
        TangramData::ResetForTests();
        break;
    }
    return 0;
}
