/*
 * Runs a tangram puzzle from its Lua file through play, editing and saving. Loading builds the
 * grid first, then one board and a list of pieces whose elements point into the grid's shapes, so
 * board and pieces have to go before the grid does. In play, Tick either looks for the piece under
 * the pointer or moves the dragged one; letting go offers the piece to the board, and CheckDone
 * asks the board whether it is complete. The room's item list owns board and pieces, while the
 * game keeps plain pointers that must be cleared whenever a set is deleted.
 */
#include "hom/minigame/hom_minigame_tangram.h"

#include <algorithm>
#include <cmath>
#include <lua.hpp>

#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/state_cache.h"
#include "foundation/write_lua.h"
#include "graphics/game_script.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_tangram_data.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/minigame/hom_tangram.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "scene/bg_scene.h"
#include "scene/editor.h"

namespace hom {

namespace {

// Counted in pixels; TickDrag scales it by the inverse screen width before comparing it with
// pointer movement.
constexpr float kDragDeadZonePixels = 2.0f;
constexpr float kClickContinueSeconds = 4.0f;
constexpr int kClickLock = HOMCursorManager::kLockSceneClick;

// Packs an opaque colour with alpha in the top byte: Rgb(255, 128, 255) gives 0xFFFF80FF. The
// parts are not masked, so each must stay within 0..255 or it spills into its neighbour.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The name a piece takes in the room: its picture's file name without folder and extension.
std::string PieceName(const std::string& image, size_t index) {
    // For example "tangram/cat.png" becomes "cat".
    std::string name = image;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    // Searched after the folder is cut off, so a dot in a folder name does not shorten the result.
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        name = name.substr(0, dot);
    }
    // A piece drawn from its elements alone still needs a name the room can tell apart.
    return name.empty() ? "tangram_piece" + std::to_string(index + 1) : name;
}

// An element with a null base has no grid shape behind it. Loading merely warns about such
// elements, and LiesInTheWay passes over them. An empty set gives false.
bool HasShapelessElements(const HOMTangramElementSet& set) {
    const auto& elements = set.GetElements();
    return std::any_of(elements.begin(), elements.end(), [](const auto& e) { return e->base == nullptr; });
}

} // namespace

// RefreshPieces hands these out by list index modulo the count, so a thirteenth piece gets the
// first colour again.
const uint32_t HOMMinigameTangram::kColours[kColourCount] = {
    Rgb(255, 128, 255), Rgb(255, 0, 255),   Rgb(255, 0, 128), Rgb(128, 0, 255),
    Rgb(64, 0, 128),    Rgb(128, 255, 255), Rgb(0, 64, 128),  Rgb(0, 0, 255),
    Rgb(128, 0, 64),    Rgb(128, 0, 128),   Rgb(0, 128, 192), Rgb(128, 128, 255)};

HOMMinigameTangram::HOMMinigameTangram(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = kKindCode;
}

HOMMinigameTangram::~HOMMinigameTangram() {
    // The editor calls back into the game while it closes.
    if (editor) {
        editor->Close();
        editor.reset();
    }
    background.reset();
    editorSelection = nullptr;
    DeleteBoard();
    if (grid) {
        grid->ToggleSelectionAt(math::Vec2(-1.0e9f, -1.0e9f), true);
    }
    DeletePieces();
    // The grid goes last, because the elements of board and pieces point into its shapes.
    grid.reset();
}

// Sets and their ownership ----------------------------------------------------------------------------

void HOMMinigameTangram::DeleteSet(HOMTangramElementSet* set) {
    if (set == nullptr) {
        return;
    }
    // Cleared here so that no caller is left with an editor selection pointing at a deleted set.
    // The dragged and hovered pointers are not handled here; callers clear those themselves.
    if (set == editorSelection) {
        editorSelection = nullptr;
    }
    if (room == nullptr) {
        delete set;
        return;
    }
    // The room still points at the piece under the pointer; it must not outlive the piece.
    if (room->hoverItem == set)
        room->hoverItem = nullptr;
    // The room's list owns its items; one still waiting to join it is dropped by the room instead.
    if (!room->items.Remove(set, true)) {
        set->SetVisible(false);
        set->SetDeleted(true);
    }
}

void HOMMinigameTangram::DeletePieces() {
    // Both point into the list that is about to go, so they are dropped before the first piece is
    // deleted.
    dragged = nullptr;
    hovered = nullptr;
    std::vector<HOMTangramPiece*> old;
    // The list is emptied before the deleting starts, so pieces never holds a pointer to a piece
    // already gone.
    old.swap(pieces);
    for (HOMTangramPiece* piece : old) {
        DeleteSet(piece);
    }
}

void HOMMinigameTangram::DeleteBoard() {
    HOMTangramOutline* old = board;
    board = nullptr;
    DeleteSet(old);
}

// Compares addresses alone, so null and room items that are not pieces, such as the board, give
// null. TickHover relies on this to ignore everything else under the pointer.
HOMTangramPiece* HOMMinigameTangram::FindPiece(const HOMItem* item) const {
    for (HOMTangramPiece* piece : pieces) {
        if (piece == item) {
            return piece;
        }
    }
    return nullptr;
}

// Files -----------------------------------------------------------------------------------------------

bool HOMMinigameTangram::Reset() {
    // The board object and the grid stay; just the board's contents are cleared. Callers that
    // replace the grid must also call DeleteBoard.
    if (board != nullptr) {
        board->Clear();
    }
    DeletePieces();
    moved = false;
    // A selected piece has already been taken out of the selection by DeletePieces, so what can
    // still be marked here is the board.
    if (editorSelection != nullptr) {
        editorSelection->marked = false;
    }
    editorSelection = nullptr;
    return true;
}

// The old tangram is thrown away before the new file is opened. A failed load therefore does not
// bring it back, but leaves a fresh grid and whatever was read up to the failure.
bool HOMMinigameTangram::Load(const std::string& path) {
    Reset();
    // The board's elements point into the old grid's shapes: it goes with the grid.
    DeleteBoard();
    grid = std::make_unique<HOMTangramGrid>();
    script::StateCache& cache = script::StateCache::Instance();
    lua_State* state = cache.GetState(path, true);
    if (state == nullptr) {
        ELOG(MSG_WARNING) << "Unable to load tangram file " << path << "!";
        return false;
    }
    // The result is kept so that the state goes back to the cache whether or not the loading
    // worked.
    const bool loaded = LoadFromState(state, path);
    cache.ReleaseState(state);
    return loaded;
}

// Reads in the order of dependence: the grid, then the board, then the pieces, as the last two are
// built on the grid. Each missing part ends the loading with a warning.
bool HOMMinigameTangram::LoadFromState(lua_State* state, const std::string& path) {
    script::LuaObject root;
    script::GetGlobal(root, state, "Tangram");
    std::string gridPath;
    if (root.IsTable()) {
        script::GetString(gridPath, root, "Grid", std::string());
    }
    // The path stays empty both when there is no Tangram table and when that table has no Grid, so
    // one test covers the two cases.
    if (gridPath.empty()) {
        ELOG(MSG_WARNING) << "Tangram file " << path << " has no table Tangram with a Grid!";
        return false;
    }
    if (!grid->Load(gridPath)) {
        ELOG(MSG_WARNING) << "Tangram file " << path << ": grid " << gridPath << " does not load!";
        return false;
    }
    if (IsEditing()) {
        grid->RebuildSlots();
    }
    script::LuaObject layoutTable;
    script::GetField(layoutTable, root, "Layout");
    if (!layoutTable.IsTable()) {
        ELOG(MSG_WARNING) << "Tangram file " << path << " has no Layout table!";
        return false;
    }
    // Stored in the member at once, so that a file without a Pieces table still leaves a board
    // that DeleteBoard can find.
    board = new HOMTangramOutline(room, grid.get());
    board->SetStepsPerTurn(grid->GetStepsPerTurn());
    board->Load(layoutTable);
    board->name = "tangram_board";
    board->depth = kLayerBoard;
    board->SetShowGrid(IsEditing());
    if (HasShapelessElements(*board)) {
        ELOG(MSG_WARNING) << "Tangram file " << path << ": the Layout has elements of no grid shape";
    }
    script::LuaObject list;
    script::GetField(list, root, "Pieces");
    if (!list.IsTable()) {
        ELOG(MSG_WARNING) << "Tangram file " << path << " has no Pieces table!";
        return false;
    }
    const int count = list.GetCount();
    // Lua lists count from 1. Entries that are not tables are passed over without ending the load.
    for (int i = 1; i <= count; ++i) {
        script::LuaObject entry = list.GetByIndex(i);
        if (!entry.IsTable()) {
            continue;
        }
        auto* piece = new HOMTangramPiece(room, grid.get());
        piece->SetStepsPerTurn(grid->GetStepsPerTurn());
        piece->Load(entry);
        if (HasShapelessElements(*piece)) {
            ELOG(MSG_WARNING) << "Tangram file " << path << ": piece " << i
                              << " has elements of no grid shape";
        }
        // The piece is not in the list yet, so the list's size is its index: the first piece
        // without a picture is named tangram_piece1.
        piece->name = PieceName(piece->GetImageName(), pieces.size());
        // Solve brings the piece back to this position with rotation 0, so the file has to hold
        // each piece where it lies in the solution.
        piece->initialPosition = piece->position;
        piece->depth = kLayerLoose;
        pieces.push_back(piece);
    }
    RefreshPieces();
    return true;
}

bool HOMMinigameTangram::Save(const std::string& path) {
    // Tested before the file is opened, so an empty tangram does not overwrite an existing file.
    if (board == nullptr || pieces.empty() || !grid) {
        return false;
    }
    script::WriteLua writer;
    if (!writer.Open(path)) {
        ELOG(MSG_ERROR) << "Unable to open file!";
        return false;
    }
    writer.BeginTable("Tangram");
    writer.WriteString("Grid", grid->GetName());
    writer.BeginTable("Layout");
    board->Save(writer);
    writer.EndTable(true);
    writer.BeginTable("Pieces");
    for (const HOMTangramPiece* piece : pieces) {
        writer.BeginTable("");
        piece->Save(writer);
        writer.EndTable(true);
    }
    writer.EndTable(true);
    writer.EndTable(false);
    if (!writer.Close()) {
        return false;
    }
    script::StateCache& cache = script::StateCache::Instance();
    // A state already cached for this path is reloaded, so that the next Load does not get the
    // contents from before the save.
    if (cache.enabled && cache.FindEntry(path) != nullptr) {
        cache.Reload(path);
    }
    return true;
}

void HOMMinigameTangram::LoadBackground(const std::string& name) {
    background.reset();
    if (name.empty()) {
        return;
    }
    auto scene = std::make_unique<background::BGScene>();
    // A scene that fails to load is dropped and the game runs without a background; both render
    // methods test for that.
    if (scene->Load("backgrounds/" + name + ".lua")) {
        background = std::move(scene);
    }
}

// Game ------------------------------------------------------------------------------------------------

void HOMMinigameTangram::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr) {
        return;
    }
    itemList = nullptr;
    if (!data->ItemList.empty()) {
        itemList = ItemListData::Instance().Find(data->ItemList);
        if (itemList == nullptr) {
            ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                              << data->Name << " !!!";
        }
    }
    if (room == nullptr) {
        return;
    }
    // Pieces and board are deleted before the grid is reset further down, since their elements
    // point into it.
    Reset();
    DeleteBoard();
    if (grid) {
        grid->ToggleSelectionAt(math::Vec2(-1.0e9f, -1.0e9f), true);
        grid.reset();
    }
    LoadLayout(data->Layout);
    info = TangramData::Instance().Find(data->CustomData);
    // Without a record there is no board, and IsBoardComplete then stays false.
    if (info == nullptr) {
        ELOG(MSG_WARNING) << "No tangram " << data->CustomData << " in infos/tangram.lua for minigame "
                          << data->Name << "!";
        return;
    }
    if (!Load(info->File)) {
        return;
    }
    LoadBackground(info->BGScene);
    // Loading by path does not activate the pieces; that happens here, once the whole tangram has
    // been read.
    for (HOMTangramPiece* piece : pieces) {
        piece->SetActive(true);
    }
    UpdatePieceLayers();
}

// Brings the list back in order after loading or editing: pieces without elements are deleted,
// colours are dealt out again, and layers are sorted. An editor without a selection gets the board
// as its selection.
void HOMMinigameTangram::RefreshPieces() {
    // Walks from the back, so erasing an entry does not shift the ones still to be visited.
    for (size_t i = pieces.size(); i-- > 0;) {
        if (pieces[i]->GetElementCount() == 0) {
            HOMTangramPiece* empty = pieces[i];
            pieces.erase(pieces.begin() + long(i));
            if (empty == dragged) {
                dragged = nullptr;
            }
            if (empty == hovered) {
                hovered = nullptr;
            }
            DeleteSet(empty);
        }
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Colours follow the list position, so deleting a piece changes the colours of those after
        // it.
        pieces[i]->elementColour = kColours[i % kColourCount];
    }
    UpdatePieceLayers();
    if (IsEditing() && editorSelection == nullptr && board != nullptr) {
        editorSelection = board;
        board->marked = true;
    }
}

// Sets each depth from the piece's state: dragged or hovered in front, then loose, then placed,
// with the board behind them all. It has to run after any change to dragged, hovered or placed, or
// the drawing order goes stale.
void HOMMinigameTangram::UpdatePieceLayers() {
    if (room == nullptr || board == nullptr) {
        return;
    }
    for (HOMTangramPiece* piece : pieces) {
        if (piece == dragged || piece == hovered) {
            piece->depth = kLayerDragged;
        } else {
            piece->depth = piece->placed ? kLayerPlaced : kLayerLoose;
        }
    }
    board->depth = kLayerBoard;
    room->SortItems(false);
}

void HOMMinigameTangram::Start() {
    // The end delay is always there, named by the record or not.
    PrepareEndDelay(false);
    // Pieces are scattered on the first start alone; a later Start leaves them where the player
    // put them. OnEditorClosed sets the flag again.
    if (firstStart) {
        ScatterPieces();
        firstStart = false;
    }
    HOMMinigameBase::Start();
}

// Gives each piece a random turn and a random waypoint of the layout, using no waypoint twice.
// When there are fewer waypoints than pieces, the remaining pieces keep their position from the
// file.
void HOMMinigameTangram::ScatterPieces() {
    const std::string layoutName = record != nullptr ? record->Layout : std::string();
    if (!layout) {
        ELOG(MSG_FATAL) << "Can't randomize tangram pieces if there is no valid layout!";
        return;
    }
    std::vector<HOMLayoutWaypoint*> free;
    layout->GetWaypoints(free, -1);
    if (free.empty()) {
        ELOG(MSG_FATAL) << "No valid waypoints found to randomize tangram pieces in layout " << layoutName
                        << "!";
        return;
    }
    for (HOMTangramPiece* piece : pieces) {
        if (free.empty()) {
            ELOG(MSG_FATAL) << "Not enough waypoints in layout " << layoutName << ", need at least "
                            << int(pieces.size());
            return;
        }
        // The lower bound of 1 keeps the modulo from dividing by zero. With 8 steps per turn, a
        // random 13 gives step 5.
        piece->SetRotation(util::Rand() % std::max(1, piece->GetStepsPerTurn()));
        const size_t chosen = size_t(util::Rand()) % free.size();
        piece->SetPos(free[chosen]->GetTopLeft(piece->size), true);
        // A used waypoint leaves the list, so two pieces cannot be given the same one.
        free.erase(free.begin() + long(chosen));
    }
}

void HOMMinigameTangram::Tick(float dt) {
    HOMMinigameBase::Tick(dt);
    if (grid) {
        grid->Update();
    }
    // While editing, the pieces cannot be hovered or dragged through the game.
    if (IsEditing()) {
        return;
    }
    const input::Mouse& mouse = input::Mouse::Instance();
    if (IsEnding() && mouse.IsButtonDown(input::Mouse::kLeft)) {
        SkipEndDelay(false);
    }
    // Hovering and dragging exclude each other: TickHover ends when it sets dragged, and TickDrag
    // ends when it clears it.
    if (dragged != nullptr) {
        TickDrag();
    } else if (room != nullptr) {
        TickHover();
    }
}

// Moves the highlight from the old piece to the new one; null just removes it. An unchanged piece
// returns early, which avoids sorting the room's items on every tick.
void HOMMinigameTangram::SetHovered(HOMTangramPiece* piece) {
    if (piece == hovered) {
        return;
    }
    if (hovered != nullptr) {
        hovered->SetSelected(false, false, false);
    }
    hovered = piece;
    if (hovered != nullptr) {
        hovered->SetSelected(true, false, false);
    }
    UpdatePieceLayers();
}

void HOMMinigameTangram::TickHover() {
    const input::Mouse& mouse = input::Mouse::Instance();
    const math::Vec2 pointer = mouse.GetPosition();
    // A won game keeps its pieces where they lie.
    HOMTangramPiece* candidate = done || locked ? nullptr : FindPiece(room->items.FindAt(pointer, 0, -1));
    SetHovered(candidate);
    if (hovered == nullptr || !mouse.IsButtonDown(input::Mouse::kLeft)) {
        return;
    }
    // From here the piece is taken up.
    dragged = hovered;
    pressPosition = pointer;
    // Keeps the piece at the same distance from the pointer: grabbed at 0.5 with the piece at 0.4,
    // the offset is 0.1, and a pointer at 0.7 later puts the piece at 0.6.
    grabOffset = pointer - dragged->GetPos(true);
    moved = false;
    dragged->depth = kLayerDragged;
    // Recorded before the board releases the piece and placed is cleared, as the getters report
    // how it lay before the grab.
    takenFrom = dragged->GetPos(true);
    takenStep = dragged->GetCurrentStep();
    takenPlaced = dragged->placed;
    // The board gives up its hold on the piece, so that the elements it covered can be filled
    // again.
    if (dragged->placed && board != nullptr) {
        board->ReleasePiece(*dragged);
    }
    dragged->placed = false;
    hovered->SetSelected(false, false, false);
    hovered = nullptr;
    room->SortItems(false);
    // Called once dragged is set, so that the panel locks its buttons.
    RefreshUI();
    OnPickupItem(dragged);
}

// Moves the dragged piece with the pointer while the button is held. On release it decides between
// a click, which turns the piece by one step, and a drag, then offers the piece to the board.
void HOMMinigameTangram::TickDrag() {
    const input::Mouse& mouse = input::Mouse::Instance();
    const math::Vec2 pointer = mouse.GetPosition();
    HOMTangramPiece* piece = dragged;
    // Once set, moved stays set for the rest of the drag, so carrying a piece back to where it
    // started does not turn it.
    if (!moved) {
        const math::Vec2 d = pointer - pressPosition;
        // With an inverse width of 0.001 the limit is 0.002. Comparing squares saves the square
        // root.
        const float limit = kDragDeadZonePixels * screen::values.inverseWidth;
        moved = d.x * d.x + d.y * d.y > limit * limit;
    }
    // An animation is moving the piece itself, so the grab is taken anew on each tick; otherwise
    // the piece would jump to the pointer when the animation ends.
    if (IsItemAnimating(piece, 3)) {
        pressPosition = pointer;
        grabOffset = pointer - piece->GetPos(true);
    } else {
        piece->SetPos(pointer - grabOffset, true);
    }
    if (!mouse.IsButtonDown(input::Mouse::kLeft)) {
        if (!moved) {
            // Turned before UpdatePlaced, so that the board judges the piece in its new rotation.
            piece->RotateStep();
        }
        UpdatePlaced(piece);
        ClampItem(piece);
        // Runs while dragged and moved still hold, after snapping and clamping have settled the
        // position.
        OnPieceDropped(piece, !moved);
        // Cleared before the two refreshes below, which would otherwise keep the piece in the
        // front layer and the buttons locked.
        dragged = nullptr;
        moved = false;
        UpdatePieceLayers();
        RefreshUI();
    } else if (moved) {
        ClampItem(piece);
    }
}

void HOMMinigameTangram::UpdatePlaced(HOMTangramPiece* piece) {
    if (piece == nullptr) {
        return;
    }
    // Without a board the piece counts as loose. A successful snap is what sends it to the layer
    // for placed pieces.
    piece->placed = board != nullptr && board->TrySnapPiece(*piece);
}

bool HOMMinigameTangram::LiesInTheWay(const HOMTangramPiece& piece) const {
    // Two elements overlap when their boxes cross by more than a sliver: neighbours only touch.
    const auto overlap = [](const HOMTangramElement& a, const HOMTangramElement& b) {
        if (a.base == nullptr || b.base == nullptr) {
            return false;
        }
        // Half the summed sizes is the distance at which two boxes touch, and 0.9 leaves the
        // margin. For two elements 0.10 wide the reach is 0.09: neighbours 0.10 apart do not
        // overlap, while a distance of 0.08 does if the heights cross too.
        const math::Vec2 reach = (a.base->GetImageSize() + b.base->GetImageSize()) * (0.5f * 0.9f);
        return std::fabs(a.position.x - b.position.x) < reach.x &&
               std::fabs(a.position.y - b.position.y) < reach.y;
    };
    const auto crosses = [&](const HOMTangramElementSet& other) {
        for (const auto& mine : piece.GetElements()) {
            for (const auto& theirs : other.GetElements()) {
                if (overlap(*mine, *theirs)) {
                    return true;
                }
            }
        }
        return false;
    };
    if (board != nullptr && crosses(*board)) {
        return true;
    }
    // The piece itself is left out, since its elements would overlap themselves.
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const HOMTangramPiece* other) { return other != &piece && crosses(*other); });
}

// Tells the caller what a click on an item means; the piece itself is picked up by TickHover. A
// click during the end delay skips the delay instead, and one on an animating item asks for a
// retry.
int HOMMinigameTangram::ClickItem(HOMMinigameItem& gameItem) {
    if (done || locked || HOMCursorManager::Instance().IsLocked(kClickLock)) {
        return kNotUsed;
    }
    if (IsEnding()) {
        SkipEndDelay(false);
        return kRetry;
    }
    if (IsItemAnimating(gameItem.item, 3)) {
        return kRetry;
    }
    return gameItem.item != nullptr && gameItem.item == hovered ? kUsed : kNotUsed;
}

bool HOMMinigameTangram::IsBoardComplete() const {
    // A board of no elements is content without a puzzle: it is not won by itself.
    return board != nullptr && board->GetElementCount() > 0 && board->IsComplete();
}

// Returns true solely through the end delay: the call that reaches Win still returns false, and
// later calls wait until the delay has run out.
bool HOMMinigameTangram::CheckDone() {
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (!done && IsBoardComplete()) {
        Complete();
    }
    // A finished game waits until nothing is busy before the win is announced.
    if (!done || IsBusy()) {
        return false;
    }
    Win(false);
    if (record != nullptr && record->ClickContinue && room != nullptr) {
        room->ShowMessage(room->GetClickToContinueText(), kClickContinueSeconds, 0);
    }
    return false;
}

void HOMMinigameTangram::OnComplete() {
    // Just the highlight goes here; TickHover clears the pointer, as it takes no candidate once
    // the game is done.
    if (hovered != nullptr) {
        hovered->SetSelected(false, false, false);
    }
}

void HOMMinigameTangram::RefreshUI() {
    if (panel != nullptr) {
        panel->LockButtons(dragged != nullptr);
    }
}

// Puts every piece back to its position from the file, unturned, and lets the board snap it.
// Winning is then left to CheckDone, which finds the board complete.
void HOMMinigameTangram::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    if (board == nullptr) {
        return;
    }
    if (dragged != nullptr) {
        dragged = nullptr;
        moved = false;
    }
    // All pieces are released before the first is placed, because one may still hold board
    // elements that another needs.
    for (HOMTangramPiece* piece : pieces) {
        board->ReleasePiece(*piece);
        piece->placed = false;
    }
    for (HOMTangramPiece* piece : pieces) {
        piece->SetRotation(0);
        piece->SetPos(piece->initialPosition, true);
        UpdatePlaced(piece);
    }
    UpdatePieceLayers();
}

void HOMMinigameTangram::OnClickEmpty() {
    if (IsEnding()) {
        SkipEndDelay(true);
    }
}

void HOMMinigameTangram::OnClickOutside() {
    SkipEndDelayOrLeave();
}

// Sets the camera for both passes: RenderFront ignores its own offset, so this must run first in a
// frame.
void HOMMinigameTangram::RenderBack(const math::Vec2& offset, float zoom) {
    if (background) {
        background->SetCamera(offset);
        background->RenderBackground(zoom);
    }
}

void HOMMinigameTangram::RenderFront(const math::Vec2& /*offset*/, float zoom) {
    if (background) {
        background->RenderForeground(zoom);
    }
}

// Editing ---------------------------------------------------------------------------------------------

void HOMMinigameTangram::OpenEditor(bool toggle) {
    // With an editor already open, a toggle asks it to close, and any other call leaves it as it
    // is.
    if (editor) {
        if (toggle) {
            editor->RequestClose();
        }
        return;
    }
    if (dragged != nullptr) {
        dragged = nullptr;
        moved = false;
    }
    SetHovered(nullptr);
    editor = editor::MakeEditor("tangram", this);
    if (!editor) {
        return;
    }
    // Read again from the file, so that editing starts from the stored positions and not from the
    // scattered ones.
    if (info != nullptr) {
        Load(info->File);
    }
    if (board != nullptr) {
        board->SetShowGrid(true);
    }
    // The undo history starts from the tangram as loaded.
    editor->Activate();
}

void HOMMinigameTangram::OnEditorClosed() {
    if (hovered != nullptr) {
        hovered->marked = false;
    }
    hovered = nullptr;
    ClearSelection();
    // New pieces from the file: they are scattered again.
    firstStart = true;
    // Reads the tangram file again, so edits that were not saved are lost.
    Load(record);
    Start();
    if (board != nullptr) {
        board->SetShowGrid(false);
    }
}

// Collects elements selected in the grid, not whole pieces, and leaves out untouched when there is
// no grid.
void HOMMinigameTangram::GetSelectedPieces(std::vector<HOMTangramElement*>& out) const {
    if (grid) {
        grid->GetSelectedPieces(out);
    }
}

void HOMMinigameTangram::ClearSelection() {
    if (grid) {
        grid->ToggleSelectionAt(math::Vec2(-1.0e9f, -1.0e9f), true);
    }
}

void HOMMinigameTangram::ToggleSelectionAt(const math::Vec2& point, bool all) {
    if (grid) {
        grid->ToggleSelectionAt(point, all);
    }
    for (HOMTangramPiece* piece : pieces) {
        piece->ToggleElementSelectionAt(point, all);
    }
}

// A set given here becomes the selection. Null steps to the next one in a ring: with two pieces it
// goes from the board to the first piece, the second, and back to the board.
void HOMMinigameTangram::SelectPiece(HOMTangramElementSet* piece) {
    if (editorSelection != nullptr) {
        editorSelection->marked = false;
    }
    if (piece != nullptr) {
        editorSelection = piece;
    } else if (editorSelection == nullptr) {
        editorSelection = board;
    } else if (editorSelection == board) {
        editorSelection = pieces.empty() ? static_cast<HOMTangramElementSet*>(board) : pieces.front();
    } else {
        auto it = std::find(pieces.begin(), pieces.end(), editorSelection);
        // Also catches a selection that is no longer in the list; the ring then starts again at
        // the board.
        if (it == pieces.end() || it + 1 == pieces.end()) {
            editorSelection = board;
        } else {
            editorSelection = *(it + 1);
        }
    }
    if (editorSelection != nullptr) {
        editorSelection->marked = true;
    }
}

void HOMMinigameTangram::CreatePiece(const std::vector<HOMTangramElement*>& elements) {
    if (board == nullptr || elements.empty() || !grid) {
        return;
    }
    auto* piece = new HOMTangramPiece(room, grid.get());
    piece->SetStepsPerTurn(grid->GetStepsPerTurn());
    for (HOMTangramElement* element : elements) {
        if (element == nullptr) {
            continue;
        }
        // A copy first: the element may belong to one of the sets it is taken out of.
        const HOMTangramElement id = *element;
        // Taken out of the other pieces first, so that an element does not belong to two pieces.
        for (HOMTangramPiece* other : pieces) {
            other->RemoveElement(id);
        }
        piece->AddElement(id);
        // The board gets the element too, as each piece needs matching board elements to snap to.
        board->AddElement(id);
    }
    // Done before initialPosition is stored below, so that it is taken from the piece's final
    // bounds.
    piece->RecomputeBounds();
    board->RecomputeBounds();
    piece->name = PieceName(std::string(), pieces.size());
    piece->initialPosition = piece->position;
    piece->SetActive(true);
    pieces.push_back(piece);
    // Selected before RefreshPieces, which may delete the piece that was selected until now if it
    // lost its last element.
    SelectPiece(piece);
    RefreshPieces();
}

void HOMMinigameTangram::RemoveElements(const std::vector<HOMTangramElement*>& elements) {
    if (board == nullptr) {
        return;
    }
    for (HOMTangramElement* element : elements) {
        if (element == nullptr) {
            continue;
        }
        // Copied, because removing the element from a set may destroy what the pointer refers to.
        const HOMTangramElement id = *element;
        board->RemoveElement(id);
        for (HOMTangramPiece* piece : pieces) {
            piece->RemoveElement(id);
        }
    }
    board->RecomputeBounds();
    for (HOMTangramPiece* piece : pieces) {
        piece->RecomputeBounds();
    }
    // Deletes the pieces that lost their last element.
    RefreshPieces();
}

bool HOMMinigameTangram::LoadGrid() {
    GameScript* script = GameScript::Instance();
    std::string path;
    if (script == nullptr || !script->LoadFileDialog(path, "lua", "Select grid", "tangram") ||
        path.size() <= 3) {
        return false;
    }
    // The tangram file names its grid by folder and file, as the content does.
    const std::string name = TangramAssetName(path);
    // Loaded into a local first, so that the present tangram is given up only once the new grid
    // has been read.
    auto loaded = std::make_unique<HOMTangramGrid>();
    if (!loaded->Load(name)) {
        ELOG(MSG_WARNING) << "Unable to load tangram grid " << name << "!";
        return false;
    }
    Reset();
    // The board's elements point into the old grid's shapes: both go.
    DeleteBoard();
    grid = std::move(loaded);
    grid->RebuildSlots();
    board = new HOMTangramOutline(room, grid.get());
    board->SetStepsPerTurn(grid->GetStepsPerTurn());
    board->name = "tangram_board";
    board->depth = kLayerBoard;
    board->SetShowGrid(IsEditing());
    // Deleting the old board cleared the editor selection if it was selected; this makes the new
    // board the selection while editing.
    RefreshPieces();
    return true;
}

} // namespace hom
