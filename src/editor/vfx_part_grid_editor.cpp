/*
 * Edits the grids of a particle-grid set while the set keeps ticking. The editor remembers one
 * grid by pointer and by index, and the brushes ask for it through GetCurrentGrid at each use,
 * because a reload can replace the grids under them. One brush draws, moves and deletes lines and
 * sets the timing; the other assigns a sprite and finishes. Loading goes through BeforeLoad, which
 * tries the file, and AfterLoad, which selects a grid of the new set.
 */
#include "editor/vfx_part_grid_editor.h"

#include <algorithm>

#include "editor/editor_panel.h"
#include "foundation/frame_timer.h"
#include "foundation/keyboard.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "graphics/game_script.h"
#include "scene/vfx_partgrid.h"
#include "ui/ui_manager.h"

namespace vfx {

namespace {

constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
constexpr int kKey0 = 48;
constexpr int kKey8 = 56;
constexpr int kKey9 = 57;
constexpr int kKeyC = 67;
constexpr int kKeyL = 76;
constexpr int kKeyR = 82;
constexpr int kKeyNumpadPlus = 107;
constexpr int kKeyNumpadMinus = 109;
constexpr int kKeyF8 = 119;
// Polled each frame: the hosts do not pass held keys on.
constexpr int kHeldKeys[] = {37, 38, 39, 40, 45, 46};

constexpr uint32_t kCursorColour = 0xFF96FF96u;
constexpr uint32_t kOpenLineColour = 0xFFFF0000u;

// Turns a scene point into a view point: with offset (1, 1) and zoom 2, the point (3, 2) becomes
// (4, 2).
math::Vec2 View(const math::Vec2& p, const math::Vec2& offset, float zoom) {
    return (p - offset) * zoom;
}

// The game state's particle-grid key opens it on the state's grid set.
EDITOR_KIND("particle grid", [](editor::GameBase* edited) -> std::unique_ptr<editor::Editor> {
    auto* set = dynamic_cast<VFXGridSet*>(edited);
    if (!set)
        return nullptr;
    return std::make_unique<VFXPartGridEditor>(set);
});

} // namespace

// Editor ---------------------------------------------------------------------------------------------

VFXPartGridEditor::VFXPartGridEditor(VFXGridSet* gridSet) : EditorMain(gridSet), set(gridSet) {
    helpText = kHelp;
    AddBrush("NewGrid", '1', [this](editor::EditorMain*) { return new VFXPartGridBrush(this); });
    AddBrush("SetSprite", '2', [this](editor::EditorMain*) { return new VFXPartGridSpriteBrush(this); });
    fileFolder = "effects";
    if (set)
        current = set->GetGridCount() > 0 ? set->GetGrid(0) : set->AddGrid();
    // The history starts here, so that undo reaches back to the opening state by this editor's name.
    editor::SnapshotState& history = editor::Snapshots();
    history.baseName = "Part Grid";
    history.index = 0;
    history.top = 0;
    SaveSnapshot();
}

VFXPartGridEditor::~VFXPartGridEditor() {
    // The brushes hold a pointer to this class, so they go here and not in the base destructor,
    // which runs when this part is already gone.
    SetBrush(nullptr);
    SetPanel(nullptr);
    // The UI is switched on again, whatever state the editing left it in.
    if (ui::UIManager* manager = ui::UIManager::Current())
        manager->enabled = true;
    background.Release();
}

VFXPartGrid* VFXPartGridEditor::GetCurrentGrid() {
    if (!set)
        return nullptr;
    // Only addresses are compared: `current` may point at a freed grid and must not be followed
    // before it is found in the set.
    for (const auto& grid : set->grids)
        if (grid.get() == current)
            return current;
    // The set was read again: the grid at the index (or the last) takes over; an empty set gets one.
    if (set->GetGridCount() == 0)
        set->AddGrid();
    // An index of 4 in a set that now has two grids becomes 1.
    index = std::clamp(index, 0, set->GetGridCount() - 1);
    current = set->GetGrid(index);
    return current;
}

// Does not check the index; the callers keep it inside the set. The brush is dropped so that a
// half-drawn line does not carry over to another grid.
void VFXPartGridEditor::SelectIndex(int newIndex) {
    index = newIndex;
    current = set->GetGrid(index);
    SetBrush(nullptr);
}

void VFXPartGridEditor::RestartGrids() {
    if (!set)
        return;
    for (const auto& grid : set->grids) {
        grid->progress.remaining = grid->progress.duration;
        grid->delay.remaining = grid->delay.duration;
    }
}

// Keeps the last folder and the file name, joined by a forward slash: "C:\game\effects\fire.p2d"
// gives "effects/fire.p2d". A bare "fire.p2d" comes back unchanged.
std::string VFXPartGridEditor::SystemNameFor(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return path;
    // With the only slash in front, `slash - 1` would wrap round and the search would find that
    // same slash as the folder's start. The test keeps "/fire.p2d" as it is.
    const size_t folder = slash == 0 ? std::string::npos : path.find_last_of("/\\", slash - 1);
    const size_t start = folder == std::string::npos ? 0 : folder + 1;
    return path.substr(start, slash - start) + "/" + path.substr(slash + 1);
}

void VFXPartGridEditor::Update(float dt) {
    const input::Keyboard& keyboard = input::Keyboard::Instance();
    // Held keys come before the rate is handed to the set, so a change of the spawn rate takes
    // effect in the same frame.
    for (int key : kHeldKeys)
        if (keyboard.IsKeyDown(key))
            OnKeyHeld(key);
    EditorMain::Update(dt);
    if (!set)
        return;
    // Selected anew each frame, since GetCurrentGrid may have had to pick a replacement.
    set->Select(GetCurrentGrid());
    if (continuous) {
        FontManager::Instance().Print(math::Vec2(0.5f, 0.0f), "Continuous Mode : %i / sec", int(spawnRate));
        // The conversion cuts towards zero: 59.8 becomes 59, and rates between -1 and 1 become 0.
        // At kMinSpawnRate the value is -1, the same as with the mode off.
        set->spawnContinuousC = int(spawnRate);
    } else {
        set->spawnContinuousC = -1;
    }
    // The set runs while it is edited, so that its systems show along their lines.
    set->Tick(dt);
}

void VFXPartGridEditor::OnKeyHeld(int key) {
    EditorMain::OnKeyHeld(key);
    if (!set || set->GetGridCount() == 0 || !continuous)
        return;
    // The rate changes by 10 for each second the key is held: two seconds of Up take 100 to 120.
    const float dt = util::FrameTimer::Instance().GetDt();
    if (key == kKeyUp)
        spawnRate += 10.0f * dt;
    else if (key == kKeyDown)
        spawnRate -= 10.0f * dt;
    spawnRate = std::clamp(spawnRate, kMinSpawnRate, kMaxSpawnRate);
}

void VFXPartGridEditor::OnKeyDown(int key) {
    EditorMain::OnKeyDown(key);
    // An empty set stops here, which also keeps the wrap-around of the numpad keys from dividing
    // by zero.
    if (!set || set->GetGridCount() == 0)
        return;
    VFXPartGrid* grid = GetCurrentGrid();
    switch (key) {
    case kKeyDelete:
        // The last remaining grid cannot be deleted.
        if (set->GetGridCount() >= 2) {
            // The brush goes first: it still reaches the grid.
            SetBrush(nullptr);
            // Taken out of the set and freed here.
            set->RemoveGridAt(index);
            // `current` points at the freed grid until this call replaces it. Deleting position 2
            // selects 1; deleting position 0 selects the grid that moved up into 0.
            SelectIndex(index > 0 ? index - 1 : 0);
        }
        break;
    case kKey0:
        set->AddGrid();
        SelectIndex(set->GetGridCount() - 1);
        break;
    case kKey8:
        if (grid) {
            // The loop also meets the current grid, so CopyFrom must cope with copying a grid onto
            // itself. The restart afterwards lets them all begin together.
            for (const auto& other : set->grids)
                other->CopyFrom(*grid);
            RestartGrids();
        }
        break;
    case kKey9:
        if (grid) {
            GameScript* script = GameScript::Instance();
            std::string path;
            // A cancelled dialog, or a path shorter than the four characters of ".p2d", changes
            // nothing.
            if (script && script->LoadFileDialog(path, "p2d", "Select Particle system", "effects") &&
                path.size() >= 4)
                grid->SetParticleSystem(SystemNameFor(path));
        }
        break;
    case kKeyC:
        continuous = !continuous;
        RestartGrids();
        break;
    case kKeyR:
        RestartGrids();
        break;
    case kKeyL:
        set->looping = !set->looping;
        break;
    case kKeyNumpadPlus:
        // Both directions wrap: with three grids, plus goes from 2 to 0 and minus from 0 to 2.
        SelectIndex((index + 1) % set->GetGridCount());
        break;
    case kKeyNumpadMinus:
        SelectIndex(index > 0 ? index - 1 : set->GetGridCount() - 1);
        break;
    case kKeyF8: {
        GameScript* script = GameScript::Instance();
        std::string path;
        if (script && script->LoadFileDialog(path, "JPG", "Select BG", "") && path.size() > 3)
            background.Setup(path, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        break;
    }
    default:
        break;
    }
}

bool VFXPartGridEditor::BeforeLoad(const std::string& path) {
    // The set's reader empties it before it reads: a file that does not run must not get that far.
    lua_State* state = script::NewState(false);
    // The file runs in a Lua state of its own, which is closed again whatever the result. This
    // tells whether the script runs, not what it defines.
    const bool runs = state && script::DoFile(state, path);
    if (state)
        script::CloseState(state);
    if (!runs)
        ELOG(MSG_ERROR) << "Unable to load " << path << "!";
    return runs;
}

void VFXPartGridEditor::AfterLoad() {
    // The index follows the grid, so that the keys that step and delete by it stay inside the set.
    index = 0;
    // Null matches no grid, which sends GetCurrentGrid down its replacement path: it takes the
    // first grid, or adds one to an empty set.
    current = nullptr;
    GetCurrentGrid();
}

void VFXPartGridEditor::RenderScene(const math::Vec2& viewOffset, float zoom) {
    if (set)
        set->Render(viewOffset, zoom);
}

void VFXPartGridEditor::Render(const math::Vec2& viewOffset, float zoom) {
    // Drawn first, so that the picture lies behind the grids and the debug lines.
    if (background.HasImage())
        background.Render();
    EditorMain::Render(viewOffset, zoom);
    if (set && IsShowingInfo())
        set->RenderDebug(viewOffset, zoom);
}

// Line brush -----------------------------------------------------------------------------------------

VFXPartGridBrush::VFXPartGridBrush(VFXPartGridEditor* owner) : EditorBrush(owner), owner(owner) {
    helpText = kHelp;
}

void VFXPartGridBrush::Render(const math::Vec2& viewOffset, float zoom) {
    const math::Vec2 at = View(GetCursorScenePos(), viewOffset, zoom);
    // Dividing by each side of the screen keeps the box square: at 1000 by 500 and zoom 1 the half
    // size is 0.005 by 0.01.
    const math::Vec2 half(5.0f * zoom / screen::values.Width(), 5.0f * zoom / screen::values.Height());
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    debug.AddBox2D(at - half, at + half, kCursorColour, false);
    if (!startPending)
        debug.AddLine2D(View(lastPoint, viewOffset, zoom), at, kOpenLineColour, false);
}

void VFXPartGridBrush::OnMouseUp() {
    // The release that ends a drag must not also place a point.
    if (dragging) {
        dragging = false;
        return;
    }
    const math::Vec2 pointer = GetCursorScenePos();
    if (startPending) {
        startPending = false;
        lastPoint = pointer;
        return;
    }
    if (VFXPartGrid* grid = owner->GetCurrentGrid()) {
        // `continuous` is the brush's own chain flag, not the editor's emission mode of the same
        // name. With it on, clicks at A, B and C give the lines A-B and B-C.
        grid->AddLine(lastPoint, pointer, continuous);
        grid->UpdateLineLengths();
    }
    // Discrete lines take two clicks each; a continuous chain goes on from this point.
    if (!continuous)
        startPending = true;
    lastPoint = pointer;
}

bool VFXPartGridBrush::OnRightClick(const math::Vec2& /*pos*/) {
    VFXPartGrid* grid = owner->GetCurrentGrid();
    if (!grid)
        return false;
    if (grid->DeleteLinesNear(GetCursorScenePos())) {
        grid->UpdateLineLengths();
        return true;
    }
    // A click that hits no line ends the open chain, and the next left click starts a new one.
    // After a deletion the chain stays open.
    startPending = true;
    return false;
}

void VFXPartGridBrush::OnMouseDown() {
    // Shift counts only at the press; the drag then lasts until the button is released, even if
    // Shift is let go.
    if (editor::IsShiftHeld() && owner->GetCurrentGrid())
        dragging = true;
}

void VFXPartGridBrush::OnDrag(const math::Vec2& /*delta*/) {
    if (!dragging)
        return;
    if (VFXPartGrid* grid = owner->GetCurrentGrid())
        grid->MovePoint(input::Mouse::Instance().GetPosition(), owner->mousePos);
}

void VFXPartGridBrush::OnCtrl() {
    continuous = !continuous;
    startPending = true;
}

// A positive step shortens the duration: with a frame of 0.02 s, one step takes 5.0 s to 4.8 s.
// The remaining time is set as well, so the run starts over with the new length.
void VFXPartGridBrush::StepVertical(int n) {
    VFXPartGrid* grid = owner->GetCurrentGrid();
    if (!grid)
        return;
    const float dt = util::FrameTimer::Instance().GetDt();
    const float seconds = std::clamp(grid->progress.duration - float(n) * dt * 10.0f, 0.5f, 20.0f);
    grid->progress.duration = grid->progress.remaining = seconds;
}

void VFXPartGridBrush::Step(int n) {
    VFXPartGrid* grid = owner->GetCurrentGrid();
    if (!grid)
        return;
    const float dt = util::FrameTimer::Instance().GetDt();
    // Here a positive step lengthens, and unlike the duration the delay may go down to 0.
    const float seconds = std::clamp(grid->delay.duration + float(n) * dt * 10.0f, 0.0f, 20.0f);
    grid->delay.duration = grid->delay.remaining = seconds;
}

// Sprite brush ---------------------------------------------------------------------------------------

VFXPartGridSpriteBrush::VFXPartGridSpriteBrush(VFXPartGridEditor* owner) : EditorBrush(owner), owner(owner) {
    if (editor::ImagePanel* panel = owner->OpenImagePanel(this, "Sprites"))
        panel->FillFromSpriteSet();
}

void VFXPartGridSpriteBrush::OnSelect(const std::string& name) {
    if (VFXPartGrid* grid = owner->GetCurrentGrid())
        grid->SetSprite(name);
    done = true;
}

bool VFXPartGridSpriteBrush::OnRightClick(const math::Vec2& /*pos*/) {
    if (VFXPartGrid* grid = owner->GetCurrentGrid())
        grid->SetSprite(std::string());
    // No selection will follow, so the panel opened by the constructor is closed here.
    owner->SetPanel(nullptr);
    done = true;
    return true;
}

} // namespace vfx
