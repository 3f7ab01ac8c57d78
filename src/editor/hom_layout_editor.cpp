/*
 * Edits a room's layout in place: waypoints, links between waypoint pairs, spline paths through
 * waypoints, and volumes. The editor turns keys and clicks into a current brush, and that brush
 * then works on the layout that the editor hands out. Brushes keep raw pointers to waypoints and
 * paths the layout owns, so they ask the editor whether the layout still holds one before relying
 * on it. A brush has to be dropped before the layout is reset or reloaded. Positions are fractions
 * of the screen, converted between view and scene by the shared offset and zoom, and a changed
 * waypoint is passed on to its paths and its placed item.
 */
#include "editor/hom_layout_editor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "editor/hom_room_puzzle_editor.h"
#include "foundation/geometry.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/keyboard.h"
#include "foundation/screen_values.h"
#include "foundation/spline2d.h"
#include "foundation/vfs.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "graphics/game_script.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_factory.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_puzzle_item.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {

constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKey1 = 49;
constexpr int kKey9 = 57;
constexpr int kKeyD = 68;
constexpr int kKeyG = 71;
constexpr int kKeyL = 76;
constexpr int kKeyP = 80;
constexpr int kKeyR = 82;
constexpr int kKeyS = 83;
constexpr int kKeyV = 86;
constexpr int kKeyZ = 90;
constexpr int kKeyF10 = 121;
// Polled in PollHeldKeys on each update while down, so holding one repeats its action per frame
// instead of acting once per press.
constexpr int kHeldKeys[] = {37, 38, 39, 40, 45, 46};

constexpr uint32_t kHoverColour = 0xFFFFFF80u;
constexpr uint32_t kGridColour = 0x40FF0000u;
constexpr uint32_t kLinkCandidateColour = 0x8000FF00u;
constexpr uint32_t kPathHoverColour = 0xA0FFFF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Must equal the Name in kLevelListPanelTable, because BuildLevelList and the editor's destructor
// look the panel up by it.
constexpr const char* kLevelListPanel = "levellist";

// The level list when "ui/levellist.ui" is missing: a full-screen panel, then the list and its scroll bar,
// read from these tables by the same reader as the panel files.
constexpr const char* kLevelListPanelTable = R"(Widget = {
    Name = "levellist", Pos = { 0, 0 }, Size = { 1, 1 }, MouseOff = "framework/blue.png",
})";
// "list" is the name BuildLevelList searches for, and VertScrollBar refers to the slider table's
// Name, so these strings have to change together.
constexpr const char* kLevelListTable = R"(Widget = {
    Name = "list", Type = "list", Pos = { 0.25, 0.1 }, Size = { 0.5, 0.5 }, MouseOff = "framework/dark.png",
    CanSort = false, AutoRowHeight = false, RowHeight = 0.0555556, VertScrollBar = "vslider",
})";
// Starts at x 0.75, which is the list's 0.25 plus its width of 0.5, so the bar sits against the
// list's right edge with the same top and height.
constexpr const char* kLevelListSliderTable = R"(Widget = {
    Name = "vslider", Type = "verslider", Pos = { 0.75, 0.1 }, Size = { 0.05, 0.5 },
    MouseOff = "framework/alpha_mask.png", SliderIcon = "framework/slider_button.png",
})";

// Plain text that is not derived from OnEditorKey, so a key changed there has to be changed here
// too.
constexpr const char* kHelp =
    "Editor Help [H]: \n"
    "1-9          : Add waypoint type [1-9] \n"
    "L            : Edit Links \n"
    "S            : Edit Spline paths \n"
    "V            : Edit Volumes \n"
    " \n"
    "P            : Refresh preview images \n"
    "Ctrl+P       : Load preview image \n"
    "R            : Load Room \n"
    " \n"
    "D            : Toggle Link Arrows visible \n"
    "G            : Toggle Grid \n"
    "Ctrl+G       : Increase Grid Size \n"
    "Shift+G      : Decrease Grid Size \n"
    "Z            : Take waypoint position Snapshot \n"
    "Ctrl+Z       : Restore waypoint positions \n"
    " \n"
    "F9           : Save \n"
    "F10          : Load \n"
    " \n"
    "Plugins: \n"
    "Ctrl+1       : Puzzle Editor \n";

// Chosen once and kept for the whole run.
std::string& PreviewImage() {
    // Returned by reference so that RefreshPreviewImages can store the choice; another editor
    // created later in the same run starts with it.
    static std::string image;
    return image;
}

// One pixel as a fraction of the screen width: 0.001 on a screen 1000 wide, which makes a 6 pixel
// reach 0.006. Pick distances and circle radii are built from it.
float PixelX() {
    return 1.0f / screen::values.Width();
}

// The inverse of HOMLayoutEditor::ToScene. With offset 0.2 and zoom 2, scene 0.6 becomes (0.6 -
// 0.2) * 2 = 0.8 on screen.
math::Vec2 View(const math::Vec2& p, const math::Vec2& offset, float zoom) {
    return (p - offset) * zoom;
}

// An exact comparison on purpose: it answers whether something moved since the last look, not
// whether two points are close.
bool SameSpot(const math::Vec2& a, const math::Vec2& b) {
    return a.x == b.x && a.y == b.y;
}

// The last waypoint of the type (any type below 0) within 5 pixels, other than `skip`.
HOMLayoutWaypoint* WaypointUnder(const HOMLayout& layout, const math::Vec2& point, int type,
                                 const HOMLayoutWaypoint* skip) {
    // Walking backwards lets the later of two overlapping waypoints win. A brush passes the
    // waypoint it carries as `skip`, since that one sits under the pointer and would otherwise be
    // found first.
    const auto& list = layout.GetWaypointList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        HOMLayoutWaypoint* waypoint = it->get();
        if (waypoint != skip && (type < 0 || waypoint->Type == type) &&
            HOMLayout::HitTestWaypoint(*waypoint, point))
            return waypoint;
    }
    return nullptr;
}

// The path passing nearest the point within 6 pixels, other than `skip`.
HOMLayoutPath* PathNear(const HOMLayout& layout, const math::Vec2& point, const HOMLayoutPath* skip) {
    HOMLayoutPath* nearest = nullptr;
    float best = 6.0f * PixelX();
    for (const auto& each : layout.GetPathList()) {
        // A path of a single point may have no spline yet, so there is no curve to measure
        // against.
        if (each.get() == skip || !each->spline)
            continue;
        math::Vec2 on;
        if (!each->spline->GetNearestPosition(point, on, each->spline->tolerance))
            continue;
        const float d = (on - point).Length();
        // Lowering the limit with each hit leaves the nearest path at the end; on an exact tie the
        // later path wins.
        if (d <= best) {
            best = d;
            nearest = each.get();
        }
    }
    return nearest;
}

// Runs the text in a Lua state of its own and builds the widget from the global table "Widget".
// The result is empty if the state can't be made or the text fails to run, so callers test it.
std::unique_ptr<ui::UIWidget> WidgetFromTable(const char* text, ui::UIWidget* parent) {
    std::unique_ptr<ui::UIWidget> made;
    lua_State* state = script::NewState(false);
    if (state && script::DoString(state, text) == 0) {
        script::LuaObject table;
        script::GetGlobal(table, state, "Widget");
        made = ui::UIManager::Instance().CreateFromTable(table, parent);
        // The table refers to the Lua state, so it has to be let go before the state is closed.
        table.Reset();
    }
    script::CloseState(state);
    return made;
}

// `user` is the editor that ShowLevelList registered. The number passed on is the index into
// levelNames stored with the row's first cell.
void OnLevelRow(ui::UIListWidget::Cell* cell, bool, ui::UIListWidget*, void* user) {
    if (cell && cell->row)
        static_cast<HOMLayoutEditor*>(user)->OnLevelChosen(cell->row->first.data);
}

// Left and Right step a brush's waypoint type (not below 0).
bool StepTypeByKey(int key, int& type) {
    // Both arrows give true, even when Left finds the type already at 0 and leaves it there. There
    // is no upper limit, so Right can go past the nine types the number keys reach.
    if (key == kKeyLeft) {
        type = std::max(0, type - 1);
        return true;
    }
    if (key == kKeyRight) {
        ++type;
        return true;
    }
    return false;
}

// The room-layout key opens it on the room's layout.
EDITOR_KIND("room layout", [](editor::GameBase* edited) -> std::unique_ptr<editor::Editor> {
    // An edited object that is not a layout yields no editor, so the constructor below gets a real
    // layout from here.
    auto* layout = dynamic_cast<HOMLayout*>(edited);
    if (!layout)
        return nullptr;
    return std::make_unique<HOMLayoutEditor>(layout);
});

} // namespace

// Editor ---------------------------------------------------------------------------------------------

HOMLayoutEditor::HOMLayoutEditor(HOMLayout* layout) : EditorMain(layout), layout(layout) {
    helpText = kHelp;
    editor::Snapshots().baseName = "layoutedit";
    // Folder and extension match the fallback path that OnLevelChosen builds, "layouts/" plus the
    // room name plus ".lua".
    fileFolder = "layouts";
    fileExtension = "lua";
    RegisterSubEditor("puzzle", &HOMLayoutEditor::CreatePuzzleEditor, false);
    // The spacing is derived from gridSize, so it has to be worked out once before the first grid
    // is drawn or snapped to.
    UpdateGridSpacing();
}

// Looks the panel up by name again instead of using levelListPanel, so a panel the UI manager
// doesn't find is simply skipped.
HOMLayoutEditor::~HOMLayoutEditor() {
    // The brushes still reach the layout while they go.
    SetBrush(nullptr);
    // The panel stays with the UI, hidden and no longer calling this editor.
    if (ui::UIManager* manager = ui::UIManager::Current())
        if (ui::UIWidget* panel = manager->FindPanel(kLevelListPanel)) {
            panel->visible = false;
            if (auto* list = dynamic_cast<ui::UIListWidget*>(panel->FindList("list")))
                list->SetItemClickHandler(nullptr, nullptr);
        }
}

// Turns the grid size in pixels into screen fractions per axis, which keeps the cells square on
// screen: 32 pixels at 1024 x 768 give about 0.031 by 0.042. Has to run after each change of
// gridSize.
void HOMLayoutEditor::UpdateGridSpacing() {
    gridSpacing = math::Vec2(float(gridSize) / screen::values.Width(), float(gridSize) / screen::values.Height());
}

// The UI is off while the editor is active. ShowLevelList switches it on for as long as the list
// is up, and OnLevelChosen switches it off again.
void HOMLayoutEditor::Activate() {
    ui::UIManager::Instance().enabled = false;
    if (layout)
        layout->waypointsEnabled = true;
}

void HOMLayoutEditor::Deactivate() {
    ui::UIManager::Instance().enabled = true;
}

void HOMLayoutEditor::PollHeldKeys() {
    const input::Keyboard& keyboard = input::Keyboard::Instance();
    for (int key : kHeldKeys)
        if (keyboard.keys[key].down)
            OnKeyHeld(key);
}

// Held keys go first, so the base update already sees their effect. The hover label comes last and
// is left out when a sub-editor claims the update or a brush is active.
void HOMLayoutEditor::Update(float dt) {
    PollHeldKeys();
    EditorMain::Update(dt);
    if (auto* sub = dynamic_cast<editor::SubEditor*>(GetSubEditor()); sub && sub->ConsumesUpdate())
        return;
    if (GetBrush() || !layout)
        return;
    const math::Vec2 at = ToScene(mousePos);
    if (HOMLayoutWaypoint* waypoint = WaypointUnder(*layout, at, -1, nullptr)) {
        // Only the centre goes through the view; the radius stays 15 pixels at any zoom.
        const math::Vec2 screenAt = View(waypoint->Pos, viewOffset, zoom);
        dd::DebugDraw::Instance().AddCircle2D(screenAt, 15.0f * PixelX(), kHoverColour, false);
        // Types are stored from 0 but shown from 1, to match the keys 1 to 9.
        FontManager::Instance().Print(screenAt, "Type %i Layer %d Align %s", waypoint->Type + 1, waypoint->Layer,
                                      HOMLayout::AlignmentName(waypoint->Alignment));
    }
}

void HOMLayoutEditor::RenderScene(const math::Vec2& offset, float newZoom) {
    if (layout)
        layout->RenderOwnedRoom(offset, newZoom);
    // The test on the spacing also protects the loops below: a step of 0 would never reach 1 and
    // they would not end.
    if (!showGrid || gridSpacing.x <= 0.0f || gridSpacing.y <= 0.0f)
        return;
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    for (float y = 0.0f; y <= 1.0f; y += gridSpacing.y)
        debug.AddLine2D(math::Vec2(0.0f, y), math::Vec2(1.0f, y), kGridColour, false);
    for (float x = 0.0f; x <= 1.0f; x += gridSpacing.x)
        debug.AddLine2D(math::Vec2(x, 0.0f), math::Vec2(x, 1.0f), kGridColour, false);
}

// Both are tied to the waypoints from before the load. A snapshot kept across it could move
// waypoints of the new layout that happen to have the same UIDs.
void HOMLayoutEditor::AfterLoad() {
    SetBrush(nullptr);
    waypointSnapshot.clear();
}

math::Vec2 HOMLayoutEditor::ToScene(const math::Vec2& pos) const {
    // A zoom of 0 counts as 1, which avoids a division by zero. Otherwise, with offset 0.2 and
    // zoom 2, screen 0.8 becomes 0.2 + 0.8 / 2 = 0.6.
    const float z = zoom != 0.0f ? zoom : 1.0f;
    return viewOffset + pos * (1.0f / z);
}

// The old brush goes first: what its destructor takes out of the layout is gone before the new one starts.
template <class Brush, class... Args> void HOMLayoutEditor::UseBrush(Args&&... args) {
    SetBrush(nullptr);
    SetBrush(new Brush(this, std::forward<Args>(args)...));
}

// A waypoint is tried before a link, because links end at waypoints and a click there is often
// near both. A waypoint is handed to its brush to be moved; a link only starts the link brush. The
// result is false even when a brush was started.
bool HOMLayoutEditor::OnClickEmpty(const math::Vec2& pos) {
    if (!layout)
        return false;
    const math::Vec2 at = ToScene(pos);
    if (HOMLayoutWaypoint* waypoint = WaypointUnder(*layout, at, -1, nullptr))
        UseBrush<HOMWaypointBrush>(waypoint);
    else if (layout->FindNearestLink(at))
        UseBrush<HOMLinkBrush>();
    return false;
}

// Removes one thing per click, a waypoint in preference to a link. True is returned only when
// something went.
bool HOMLayoutEditor::OnRightClick(const math::Vec2& pos) {
    if (!layout)
        return false;
    const math::Vec2 at = ToScene(pos);
    if (HOMLayoutWaypoint* waypoint = WaypointUnder(*layout, at, -1, nullptr)) {
        layout->RemoveWaypoint(waypoint, true);
        layout->RenumberWaypoints();
        return true;
    }
    if (HOMLayoutLink* link = layout->FindNearestLink(at)) {
        layout->RemoveLink(link, true);
        return true;
    }
    return false;
}

bool HOMLayoutEditor::OnEditorKey(int key) {
    if (!layout)
        return false;
    // Has to come before the digit range below, which also contains 1 and would start a waypoint
    // brush of type 0.
    if (key == kKey1 && editor::IsCtrlHeld()) {
        OpenSubEditor("puzzle");
        return true;
    }
    // The codes 49 to 57 become types 0 to 8.
    if (key >= kKey1 && key <= kKey9) {
        UseBrush<HOMWaypointBrush>(key - kKey1);
        return true;
    }
    switch (key) {
    case kKeyD:
        showLinkArrows = !showLinkArrows;
        // The editor keeps its own flag and copies it over, so the two agree after each press.
        layout->showLinkArrows = showLinkArrows;
        return true;
    case kKeyG:
        ChangeGrid();
        return true;
    case kKeyL:
        UseBrush<HOMLinkBrush>();
        return true;
    case kKeyP:
        RefreshPreviewImages();
        return true;
    case kKeyR:
        ShowLevelList();
        return true;
    case kKeyS:
        UseBrush<HOMPathBrush>();
        return true;
    case kKeyV:
        UseBrush<HOMVolumeBrush>();
        return true;
    case kKeyZ:
        if (editor::IsCtrlHeld())
            RestoreWaypointSnapshot();
        else
            TakeWaypointSnapshot();
        return true;
    case kKeyF10:
        // The brush goes while the waypoints it points to still exist. False leaves the key
        // unclaimed here, so the load itself is not done in this method.
        SetBrush(nullptr);
        return false;
    default:
        return false;
    }
}

// Tries three sources in turn: a panel the UI already has, the panel file, then the built-in
// table. If the panel found has no "list", the list and its scroll bar are added from tables too.
// levelListPanel or levelList may still be null afterwards, which ShowLevelList checks.
void HOMLayoutEditor::BuildLevelList() {
    ui::UIManager& manager = ui::UIManager::Instance();
    levelListPanel = manager.FindPanel(kLevelListPanel);
    if (!levelListPanel)
        levelListPanel = manager.LoadPanel("ui/levellist.ui");
    if (!levelListPanel)
        if (std::unique_ptr<ui::UIWidget> made = WidgetFromTable(kLevelListPanelTable, nullptr))
            levelListPanel = manager.AddPanel(std::move(made));
    levelList = nullptr;
    if (!levelListPanel)
        return;
    levelList = dynamic_cast<ui::UIListWidget*>(levelListPanel->FindList("list"));
    if (levelList)
        return;
    std::unique_ptr<ui::UIWidget> list = WidgetFromTable(kLevelListTable, levelListPanel);
    std::unique_ptr<ui::UIWidget> slider = WidgetFromTable(kLevelListSliderTable, levelListPanel);
    if (!list)
        return;
    // The raw pointer is read before the owning pointer goes to AddChild, since `list` may be
    // empty after that call.
    levelList = dynamic_cast<ui::UIListWidget*>(list.get());
    levelListPanel->AddChild(list);
    // The list works as the panel's child with or without a bar; a widget that is not a vertical
    // slider is dropped with its owner.
    if (auto* bar = dynamic_cast<ui::UIVerSlider*>(slider.get())) {
        bar->iconSize = math::Vec2(0.01f, 0.01f);
        levelListPanel->AddChild(slider);
    }
}

// The widgets are built on first use, but the names are read afresh at each call, so the rows and
// levelNames are refilled together and stay in step.
void HOMLayoutEditor::ShowLevelList() {
    if (!levelList)
        BuildLevelList();
    if (!levelListPanel || !levelList)
        return;
    levelList->Clear();
    levelNames.clear();
    RoomData::Instance().records.ForEach([&](const RoomInfo* record) { levelNames.push_back(record->Name); });
    for (size_t i = 0; i < levelNames.size(); ++i) {
        const int row = levelList->AddRow(levelNames[i], int(i));
        // Stores the index into levelNames with the row, so a click leads back to the name
        // whatever row number AddRow returned.
        levelList->SetCellData(int(i), row, 0);
    }
    // Set at each showing, because a panel left over from an earlier editor has had its handler
    // cleared by that editor's destructor.
    levelList->SetItemClickHandler(&OnLevelRow, this);
    ui::UIManager& manager = ui::UIManager::Instance();
    levelListPanel->visible = true;
    manager.BringToFront(levelListPanel);
    // The UI has been off since Activate, and the list needs it on to be clicked.
    manager.enabled = true;
}

// The list is hidden and the UI switched off before the row is checked, so a click that leads
// nowhere still closes the list.
void HOMLayoutEditor::OnLevelChosen(int row) {
    if (levelListPanel)
        levelListPanel->visible = false;
    ui::UIManager::Instance().enabled = false;
    HOMRoom* room = layout ? layout->GetRoom() : nullptr;
    if (!room || row < 0 || size_t(row) >= levelNames.size())
        return;
    const std::string roomName = levelNames[size_t(row)];
    // The brush holds waypoints of the layout that goes, and its placed items are the room's.
    SetBrush(nullptr);
    // The layout's placed items belong to the room, so the layout is reset while they still exist.
    layout->Reset();
    room->Unload();
    // A failed load ends here with the layout already reset and the room unloaded; the previous
    // room is not brought back.
    if (!room->Load(roomName))
        return;
    // The room read its own layout; this one, which the editor edits, takes that layout's file.
    std::unique_ptr<HOMLayout> loaded = room->DetachLayout(true);
    // Prefers the path the room really used. For a room "kitchen" without a layout the name
    // becomes "layouts/kitchen.lua".
    const std::string file = loaded ? loaded->GetPath() : "layouts/" + roomName + ".lua";
    // The path has been copied out, so the temporary layout can go before the same file is read
    // into the edited one.
    loaded.reset();
    layout->Load(file);
    AfterLoad();
}

// The factory registered for "puzzle" in the constructor. It works on the room's first puzzle item
// and adds one when there is none; null is returned if there is no room or the item can't be made.
editor::SubEditor* HOMLayoutEditor::CreatePuzzleEditor(editor::EditorMain* editor, editor::GameBase* edited) {
    auto* edit = dynamic_cast<HOMLayout*>(edited);
    HOMRoom* room = edit ? edit->GetRoom() : nullptr;
    if (!room) {
        ELOG(MSG_WARNING) << "Can't start puzzle editor without valid room!!!";
        return nullptr;
    }
    HOMPuzzleItem* item = nullptr;
    for (HOMItem* each : room->items)
        if (each->GetKindName() == "puzzle") {
            item = dynamic_cast<HOMPuzzleItem*>(each);
            break;
        }
    if (!item) {
        std::string name;
        std::string kind;
        std::string extra;
        std::unique_ptr<HOMItem> made =
            HOMItemFactory::Instance().CreateItem("__editor_puzzle_item[puzzle]", room, name, kind, extra);
        item = dynamic_cast<HOMPuzzleItem*>(made.get());
        if (!item)
            return nullptr;
        // Placed at 0, 0 with the full screen size, so a new puzzle starts out covering the whole
        // room view.
        item->Init("__editor_puzzle_item", "new_puzzle", 0, 0, int(screen::values.Width()),
                   int(screen::values.Height()), 0, extra);
        // `item` points to the same object, so it stays usable after the room's list has taken it
        // from `made`.
        room->items.Add(made.release());
        room->SortItems(true);
    }
    // The puzzle editor works on item->puzzle, so an item without one first gets the same image
    // name a new item starts with.
    if (!item->puzzle)
        item->SetImage("new_puzzle");
    return new HOMRoomPuzzleEditor(edit, editor, item->puzzle.get());
}

// Ctrl doubles the cell size, Shift halves it, and the plain key shows or hides the grid; Ctrl
// wins if both are held. Resizing also shows the grid, even at a limit where the size stays as it
// is.
void HOMLayoutEditor::ChangeGrid() {
    if (editor::IsCtrlHeld()) {
        if (gridSize < kMaxGridSize)
            gridSize *= 2;
        UpdateGridSpacing();
        showGrid = true;
    } else if (editor::IsShiftHeld()) {
        if (gridSize > kMinGridSize)
            gridSize /= 2;
        UpdateGridSpacing();
        showGrid = true;
    } else {
        showGrid = !showGrid;
    }
}

// Rounds each axis to the nearest grid line. With a spacing of 0.05, 0.12 gives floor(2.4 + 0.5) =
// 2 and so 0.10, while 0.13 gives 3 and so 0.15. With the grid hidden, positions pass through
// unchanged.
math::Vec2 HOMLayoutEditor::SnapToGrid(const math::Vec2& pos) const {
    if (!showGrid || gridSpacing.x <= 0.0f || gridSpacing.y <= 0.0f)
        return pos;
    return math::Vec2(std::floor(pos.x / gridSpacing.x + 0.5f) * gridSpacing.x,
                      std::floor(pos.y / gridSpacing.y + 0.5f) * gridSpacing.y);
}

void HOMLayoutEditor::RefreshPreviewImages() {
    // Dropping the brush takes the waypoint it still carries out of the layout, so that one gets
    // no image.
    SetBrush(nullptr);
    if (!layout)
        return;
    std::string& preview = PreviewImage();
    const auto& list = layout->GetWaypointList();
    // Asks for a file when none has been chosen yet or Ctrl is held. Cancelling keeps the previous
    // image and the items already placed.
    if (preview.empty() || editor::IsCtrlHeld()) {
        std::string path;
        GameScript* script = GameScript::Instance();
        if (script && script->LoadFileDialog(path, "png", "Load image", "img") && path.size() > 3) {
            // The bare name when the sprite sets or the content folders know it.
            const std::string bare = vfs::GetFileName(path);
            // The probe sprite finds out whether the bare name is enough to find an image; if not,
            // the full path is kept.
            ui::UISprite probe;
            probe.Setup(bare, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
            preview = probe.HasImage() ? bare : path;
            // A new image replaces the old one everywhere, so the placements are cleared first.
            // The plain refresh below fills only waypoints that have no item.
            layout->RemoveAllPlacements();
            for (size_t i = 0; i < list.size(); ++i)
                layout->CreateItemAtWaypoint("img" + std::to_string(i + 1), preview, list[i].get());
        }
    } else {
        for (size_t i = 0; i < list.size(); ++i)
            if (!layout->GetPlacedItem(list[i].get()))
                layout->CreateItemAtWaypoint("img" + std::to_string(i + 1), preview, list[i].get());
    }
    layout->PlaceItems();
}

// Keeps a single snapshot, replaced at each call. It stores positions alone; rotation, layer and
// alignment are not brought back.
void HOMLayoutEditor::TakeWaypointSnapshot() {
    waypointSnapshot.clear();
    if (!layout)
        return;
    for (const auto& waypoint : layout->GetWaypointList())
        waypointSnapshot.push_back(WaypointSnapshot{waypoint->UID, waypoint->Pos});
}

// Matches by UID, not by pointer, so waypoints removed since the snapshot are skipped and ones
// added later stay where they are.
void HOMLayoutEditor::RestoreWaypointSnapshot() {
    if (!layout)
        return;
    for (const WaypointSnapshot& entry : waypointSnapshot)
        if (HOMLayoutWaypoint* waypoint = layout->FindWaypointByUID(entry.uid))
            waypoint->Pos = entry.position;
    // The splines were built from the positions before the restore, so they have to be rebuilt.
    layout->RebuildPaths(nullptr);
}

// Brings what depends on a waypoint up to date. Brushes call it after changing position, layer,
// alignment or rotation; paths are rebuilt even when no item is placed there.
void HOMLayoutEditor::ApplyWaypoint(HOMLayoutWaypoint* waypoint) {
    if (!layout || !waypoint)
        return;
    layout->RebuildPaths(waypoint);
    HOMItem* item = layout->GetPlacedItem(waypoint);
    if (!item)
        return;
    // An item is positioned by its top left corner, so the waypoint works that corner out from the
    // item's size.
    item->SetPos(waypoint->GetTopLeft(item->size), true);
    item->depth = waypoint->Layer;
    item->rotation = waypoint->Rot;
    // Comes after position, depth and rotation are set, so the record gets the new values.
    item->StoreRecord();
    if (HOMRoom* room = layout->GetRoom())
        room->SortItems(false);
}

// Compares addresses without following the pointer, so a brush can ask about a waypoint that has
// already been deleted.
bool HOMLayoutEditor::HoldsWaypoint(const HOMLayoutWaypoint* waypoint) const {
    if (!layout || !waypoint)
        return false;
    for (const auto& each : layout->GetWaypointList())
        if (each.get() == waypoint)
            return true;
    return false;
}

// The same address test for paths, which also disappear when removing a waypoint leaves them too
// short.
bool HOMLayoutEditor::HoldsPath(const HOMLayoutPath* path) const {
    if (!layout || !path)
        return false;
    for (const auto& each : layout->GetPathList())
        if (each.get() == path)
            return true;
    return false;
}

// Waypoint brush --------------------------------------------------------------------------------------

HOMWaypointBrush::HOMWaypointBrush(HOMLayoutEditor* editor, int type)
    : EditorBrush(editor), type(type), owner(editor) {
    helpText = "Mouse wheel to rotate, Up/Down to change layers, Ctrl to change alignment";
    // The waypoint exists in the layout from the start and follows the pointer; releasing the
    // button merely stops the brush from carrying it.
    CreateWaypoint();
}

HOMWaypointBrush::HOMWaypointBrush(HOMLayoutEditor* editor, HOMLayoutWaypoint* held)
    : EditorBrush(editor), waypoint(held), owner(editor) {
    helpText = "Mouse wheel to rotate, Up/Down to change layers, Ctrl to change alignment";
    // Makes the brush finish on release instead of creating another waypoint. The values copied
    // below let rotating, layering and aligning carry on from what the waypoint has.
    existing = true;
    type = held->Type;
    angle = int(held->Rot);
    layer = held->Layer;
    alignment = held->Alignment;
    position = held->Pos;
}

HOMWaypointBrush::~HOMWaypointBrush() {
    // A waypoint still held (not yet placed, or not yet let go) goes.
    if (waypoint && owner->HoldsWaypoint(waypoint)) {
        HOMLayout* layout = owner->GetLayout();
        layout->RemoveWaypoint(waypoint, true);
        layout->RenumberWaypoints();
        layout->RebuildPaths(nullptr);
    }
}

// Type, angle, layer and alignment come from the brush, so waypoints placed in a row repeat the
// last settings. The axis locks start afresh.
void HOMWaypointBrush::CreateWaypoint() {
    HOMLayout* layout = owner->GetLayout();
    if (!layout)
        return;
    position = owner->SnapToGrid(GetCursorScenePos());
    waypoint = layout->AddWaypoint(position, type, float(angle), layer);
    waypoint->Alignment = alignment;
    lockX = lockY = false;
}

void HOMWaypointBrush::ApplyWaypoint() {
    owner->ApplyWaypoint(waypoint);
}

void HOMWaypointBrush::Update(float /*dt*/) {
    if (!waypoint)
        return;
    // The waypoint may have been removed by something other than this brush; the pointer is
    // dropped and the brush ends.
    if (!owner->HoldsWaypoint(waypoint)) {
        waypoint = nullptr;
        done = true;
        return;
    }
    const math::Vec2 cursor = GetCursorScenePos();
    math::Vec2 next = cursor;
    // The first movement with Shift held picks the axis to lock, and the choice stays until Shift
    // is let go or the button is released.
    if (editor::IsShiftHeld()) {
        if (lockX) {
            next.x = waypoint->Pos.x;
        } else if (!lockY && !SameSpot(cursor, waypoint->Pos)) {
            const math::Vec2 d = cursor - waypoint->Pos;
            if (std::fabs(d.y) * (screen::values.Width() / screen::values.Height()) < std::fabs(d.x))
                lockY = true;
            else
                lockX = true;
        }
    } else {
        lockX = lockY = false;
    }
    if (lockX)
        next.x = waypoint->Pos.x;
    if (lockY)
        next.y = waypoint->Pos.y;
    // Snapping comes after the locks, so a locked coordinate is put on the grid as well.
    next = owner->SnapToGrid(next);
    // Without this test a resting pointer would rebuild the paths and re-sort the room's items on
    // each update.
    if (!SameSpot(next, waypoint->Pos)) {
        waypoint->Pos = next;
        position = next;
        ApplyWaypoint();
    }
}

void HOMWaypointBrush::Render(const math::Vec2& /*viewOffset*/, float /*zoom*/) {
    FontManager::Instance().Print(editor->mousePos, "Type %i Layer %d Align %s", type + 1, layer,
                                  HOMLayout::AlignmentName(alignment));
}

void HOMWaypointBrush::OnMouseUp() {
    // Clearing the pointer is what places the waypoint: the destructor removes one that is still
    // carried.
    waypoint = nullptr;
    lockX = lockY = false;
    if (existing)
        done = true;
    else
        CreateWaypoint();
}

bool HOMWaypointBrush::OnRightClick(const math::Vec2& /*pos*/) {
    HOMLayout* layout = owner->GetLayout();
    if (!layout)
        return true;
    // Limited to the brush's own type, and the carried waypoint is left out because it lies under
    // the pointer.
    if (HOMLayoutWaypoint* found = WaypointUnder(*layout, GetCursorScenePos(), type, waypoint))
        layout->RemoveWaypoint(found, true);
    return true;
}

// The brush keeps the layer for later waypoints too. Negative layers are possible, as no limit is
// applied.
void HOMWaypointBrush::StepVertical(int n) {
    layer += n;
    if (waypoint) {
        waypoint->Layer = layer;
        ApplyWaypoint();
    }
}

void HOMWaypointBrush::OnCtrl() {
    // Switches between 0 and 1; the brush keeps the value for the next waypoint.
    alignment = (alignment + 1) % 2;
    if (waypoint) {
        waypoint->Alignment = alignment;
        ApplyWaypoint();
    }
}

void HOMWaypointBrush::Step(int n) {
    // From 50, a step up with Shift goes back to 45 and on to 90, while a step down goes to 45 and
    // then 0. Without Shift, n is added as plain degrees.
    if (editor::IsShiftHeld()) {
        // From the multiple of 45 toward zero, one eighth of a turn at a time.
        angle -= angle % 45;
        if (n > 0)
            angle += 45;
        else if (n < 0)
            angle -= 45;
    } else {
        angle += n;
    }
    // Brings the angle into 0 to 360 with both ends allowed: -10 becomes 350, 361 becomes 1, and
    // 360 stays as it is.
    while (angle < 0)
        angle += 360;
    while (angle > 360)
        angle -= 360;
    if (waypoint) {
        waypoint->Rot = float(angle);
        ApplyWaypoint();
    }
}

// Link brush -----------------------------------------------------------------------------------------

HOMLinkBrush::HOMLinkBrush(HOMLayoutEditor* editor) : EditorBrush(editor), owner(editor) {
    helpText = "Click in between two Waypoints to create a link between them\nCtrl to swap link directions";
}

// Looks for the waypoint pair whose connecting line passes closest to the pointer, and keeps it as
// the candidate that Render draws and a click links.
void HOMLinkBrush::Update(float /*dt*/) {
    HOMLayout* layout = owner->GetLayout();
    if (!layout)
        return;
    const math::Vec2 cursor = GetCursorScenePos();
    // The search covers every pair, 45 of them for 10 waypoints, so it runs only after the pointer
    // moves. In between, it is enough to check that the candidates still exist.
    if (SameSpot(cursor, lastCursor)) {
        if ((from && !owner->HoldsWaypoint(from)) || (to && !owner->HoldsWaypoint(to)))
            from = to = nullptr;
        return;
    }
    lastCursor = cursor;
    from = to = nullptr;
    const auto& list = layout->GetWaypointList();
    // Near an existing link there is no candidate, so a click there adds nothing.
    if (layout->FindNearestLink(cursor) || list.size() < 2)
        return;
    float best = 6.0f * PixelX();
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j) {
            const float d = math::DistanceToSegment(list[i]->Pos, list[j]->Pos, cursor);
            if (d < best) {
                best = d;
                from = list[i].get();
                to = list[j].get();
            }
        }
}

void HOMLinkBrush::Render(const math::Vec2& offset, float zoom) {
    // A waypoint can go between the update and the drawing, so both are checked again before their
    // positions are read.
    if (from && to && owner->HoldsWaypoint(from) && owner->HoldsWaypoint(to))
        dd::DebugDraw::Instance().AddLine2D(View(from->Pos, offset, zoom), View(to->Pos, offset, zoom),
                                            kLinkCandidateColour, false);
}

// The link runs from the waypoint earlier in the list to the later one; Ctrl reverses it
// afterwards. A pair that FindLink already finds linked is left alone.
void HOMLinkBrush::OnMouseUp() {
    HOMLayout* layout = owner->GetLayout();
    if (layout && from && to && owner->HoldsWaypoint(from) && owner->HoldsWaypoint(to) &&
        !layout->FindLink(from, to))
        layout->AddLink(from->UID, to->UID);
    // Update picks a new pair only once the pointer moves, so a second click on the same spot does
    // nothing.
    from = to = nullptr;
}

bool HOMLinkBrush::OnRightClick(const math::Vec2& pos) {
    HOMLayout* layout = owner->GetLayout();
    if (!layout)
        return true;
    if (HOMLayoutLink* link = layout->FindNearestLink(owner->ToScene(pos)))
        layout->RemoveLink(link, true);
    // The candidate may have changed with the link's removal; the next pointer movement finds a
    // new one.
    from = to = nullptr;
    return true;
}

void HOMLinkBrush::OnCtrl() {
    if (HOMLayout* layout = owner->GetLayout())
        HOMLayout::ReverseLink(layout->FindNearestLink(GetCursorScenePos()));
}

// Path brush -----------------------------------------------------------------------------------------

HOMPathBrush::HOMPathBrush(HOMLayoutEditor* editor) : EditorBrush(editor), owner(editor) {
    helpText = "Place points or select existing waypoints to form a path\nUse cursor keys LEFT and RIGHT to "
               "change waypoint types";
}

HOMPathBrush::~HOMPathBrush() {
    HOMLayout* layout = owner->GetLayout();
    if (!layout)
        return;
    // A path with fewer than two points has no course to follow, so an unfinished one is taken
    // out.
    if (owner->HoldsPath(path) && path->points.size() < 2)
        layout->RemovePath(path, true);
    // Rebuilding from the real points also drops the floating last point that Update leaves on the
    // spline.
    layout->RebuildPaths(nullptr);
}

// The first click picks up a nearby path to extend, or starts a new one; later clicks add a point
// to the path in hand.
void HOMPathBrush::OnMouseUp() {
    HOMLayout* layout = owner->GetLayout();
    if (!layout)
        return;
    if (!owner->HoldsPath(path))
        path = nullptr;
    const math::Vec2 cursor = GetCursorScenePos();
    // Ctrl skips the pick-up, which allows a new path to begin close to an existing one.
    if (!path && !editor::IsCtrlHeld()) {
        if (HOMLayoutPath* near = layout->FindPathNear(cursor, 0.0f)) {
            path = near;
            return;
        }
    }
    // An existing waypoint of any type is reused, so paths can share points; the brush's type
    // matters only when a new one has to be made.
    HOMLayoutWaypoint* waypoint = WaypointUnder(*layout, cursor, -1, nullptr);
    if (!waypoint)
        waypoint = layout->AddWaypoint(cursor, type, 0.0f, 0);
    if (path) {
        // The spline is rebuilt only if the point was accepted.
        if (layout->AddPathPoint(path, waypoint))
            HOMLayout::RebuildPath(path);
    } else {
        path = layout->AddPath(waypoint);
    }
}

void HOMPathBrush::Update(float /*dt*/) {
    if (!owner->HoldsPath(path)) {
        path = nullptr;
        return;
    }
    const math::Vec2 cursor = GetCursorScenePos();
    if (SameSpot(cursor, lastCursor))
        return;
    lastCursor = cursor;
    // Before there is a spline, Render draws a straight line from the first point to the pointer
    // instead.
    if (!path->spline)
        return;
    // Starts again from the real points, which takes out the floating point of the previous
    // update; otherwise one more would pile up at each movement.
    HOMLayout::RebuildPath(path);
    // The pointer is the path's floating last point until the next click.
    path->spline->AddPoint(cursor);
    // Samples taken before the point was added no longer fit the curve.
    path->spline->FreeSamples();
}

void HOMPathBrush::Render(const math::Vec2& offset, float zoom) {
    HOMLayout* layout = owner->GetLayout();
    if (!layout)
        return;
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    const math::Vec2 cursor = GetCursorScenePos();
    if (owner->HoldsPath(path) && path->points.size() == 1 && !path->spline)
        debug.AddLine2D(View(path->points.front()->Pos, offset, zoom), View(cursor, offset, zoom), kWhite, false);
    if (HOMLayoutWaypoint* under = WaypointUnder(*layout, cursor, -1, nullptr))
        debug.AddCircle2D(View(under->Pos, offset, zoom), 15.0f * PixelX(), kPathHoverColour, false);
    FontManager::Instance().Print(editor->mousePos, "Type %i ", type + 1);
}

// On a point of the path in hand, removes that waypoint from the path and the layout. Anywhere
// else it removes the nearest other path within reach, leaving the one in hand alone.
bool HOMPathBrush::OnRightClick(const math::Vec2& pos) {
    HOMLayout* layout = owner->GetLayout();
    if (!layout)
        return true;
    if (!owner->HoldsPath(path))
        path = nullptr;
    const math::Vec2 cursor = GetCursorScenePos();
    if (path && path->points.size() >= 2) {
        HOMLayoutWaypoint* under = WaypointUnder(*layout, cursor, -1, nullptr);
        if (under && std::find(path->points.begin(), path->points.end(), under) != path->points.end()) {
            // The path lets go of the point before the waypoint itself is deleted.
            layout->RemoveFromPaths(under, path, false);
            layout->RemoveWaypoint(under, true);
            // Removing the waypoint drops paths left with fewer than two points, this one too.
            if (owner->HoldsPath(path))
                HOMLayout::RebuildPath(path);
            else
                path = nullptr;
            return true;
        }
    }
    if (HOMLayoutPath* other = PathNear(*layout, owner->ToScene(pos), path))
        layout->RemovePath(other, true);
    return true;
}

bool HOMPathBrush::OnKey(int key) {
    // Changes the type for waypoints this brush creates from now on; points already on the path
    // keep theirs.
    return StepTypeByKey(key, type);
}

// Volume brush ---------------------------------------------------------------------------------------

HOMVolumeBrush::HOMVolumeBrush(HOMLayoutEditor* editor) : EditorBrush(editor), owner(editor) {
    helpText = "Click twice to define volume boundaries\nUse cursor keys LEFT and RIGHT to change waypoint types";
}

// The first click stores a corner, the second adds the volume and makes the brush ready for the
// next one. A volume in progress is not in the layout, so dropping the brush midway leaves nothing
// behind.
void HOMVolumeBrush::OnMouseUp() {
    const math::Vec2 cursor = GetCursorScenePos();
    if (!firstSet) {
        firstCorner = cursor;
        firstSet = true;
        return;
    }
    if (HOMLayout* layout = owner->GetLayout())
        layout->AddVolume(firstCorner, cursor, type);
    firstSet = false;
}

void HOMVolumeBrush::Render(const math::Vec2& offset, float zoom) {
    const math::Vec2 cursor = GetCursorScenePos();
    if (firstSet) {
        // The second corner may lie on any side of the first. Corners (0.6, 0.2) and (0.4, 0.5)
        // give low (0.4, 0.2) and high (0.6, 0.5).
        const math::Vec2 low(std::min(firstCorner.x, cursor.x), std::min(firstCorner.y, cursor.y));
        const math::Vec2 high(std::max(firstCorner.x, cursor.x), std::max(firstCorner.y, cursor.y));
        // A box without width or height is not drawn, as happens right after the first click.
        if (low.x < high.x && low.y < high.y)
            dd::DebugDraw::Instance().AddBox2D(View(low, offset, zoom), View(high, offset, zoom),
                                               HOMLayout::TypeColor(type), false);
    }
    FontManager::Instance().Print(editor->mousePos, "Type %i ", type + 1);
}

bool HOMVolumeBrush::OnRightClick(const math::Vec2& pos) {
    HOMLayout* layout = owner->GetLayout();
    if (!layout)
        return true;
    std::vector<HOMLayoutVolume*> found;
    layout->FindVolumes(owner->ToScene(pos), -1, found);
    if (found.empty())
        return true;
    // With Ctrl, all the volumes found under the pointer go; without it just the last one found,
    // so overlapping volumes can be taken off one by one.
    if (editor::IsCtrlHeld()) {
        for (HOMLayoutVolume* volume : found)
            layout->RemoveVolume(volume, true);
    } else {
        layout->RemoveVolume(found.back(), true);
    }
    return true;
}

bool HOMVolumeBrush::OnKey(int key) {
    // The type is read at the second click, so it can still be changed between the two, and the
    // preview box takes the new type's colour.
    return StepTypeByKey(key, type);
}

} // namespace hom
