/*
 * Runs the parts of an editor that do not depend on what is edited: input routing, brushes,
 * panels, sub-editors, files and undo. Mouse input goes to an open sub-editor first and, if not
 * consumed there, on to this editor and its brush; a key pressed is offered to the brush's OnKey
 * even before that. Undo works with numbered files, each a full save of the edited object. The
 * snapshot counters, the sub-editor registry and the notice live in function statics, so the
 * editors in the process share them.
 */
#include "editor/editor_main.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <strings.h>
#include <system_error>

#include "app/window_handler_win32.h"
#include "editor/editor_panel.h"
#include "foundation/file_io.h"
#include "foundation/frame_timer.h"
#include "foundation/input_host.h"
#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/state_cache.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "graphics/game_script.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace editor {

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyCtrl = 17;
constexpr int kKeySpace = 32;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyInsert = 45;
constexpr int kKeyDelete = 46;
constexpr int kKeyD = 68;
constexpr int kKeyG = 71;
constexpr int kKeyH = 72;
constexpr int kKeyU = 85;
constexpr int kKeyV = 86;
constexpr int kKeyX = 88;
constexpr int kKeyZ = 90;
constexpr int kKeyF9 = 120;
constexpr int kKeyF10 = 121;

constexpr uint32_t kViewportFrameColour = 0xC80000FFu;

std::string& SnapshotFolderOverride() {
    static std::string folder;
    return folder;
}

struct SubEditorEntry {
    std::string name;
    EditorMain::SubEditorCreator creator;
};

std::vector<SubEditorEntry>& SubEditorFactory() {
    static std::vector<SubEditorEntry> entries;
    return entries;
}

bool NoCaseEqual(const std::string& a, const std::string& b) {
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool TextBoxHasFocus() {
    const ui::UIManager* manager = ui::UIManager::Current();
    return manager && manager->textFocus != nullptr;
}

// A dialog path is taken only when it is longer than 3 characters.
bool UsablePath(const std::string& path) {
    return path.size() > 3;
}

} // namespace

bool IsShiftHeld() {
    return input::IsShiftDown();
}
bool IsCtrlHeld() {
    return input::IsCtrlDown();
}
bool IsAltHeld() {
    return input::IsAltDown();
}

SnapshotState& Snapshots() {
    // One history for the whole process: opening another editor changes baseName, but index and
    // top carry on from where they were.
    static SnapshotState state;
    return state;
}

void SetSnapshotFolder(const std::string& folder) {
    SnapshotFolderOverride() = folder;
}

namespace {

struct Notice {
    std::string text;
    std::chrono::steady_clock::time_point until;
};

Notice& CurrentNotice() {
    static Notice notice;
    return notice;
}

} // namespace

void TellNotSaved(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The writer replaces the file a link leads to; what stands there is what refused.
    const fs::file_status status = fs::symlink_status(util::FileIO::ResolveLinks(path), error);
    // This text stays when the status query fails, or when a normal file or nothing stands at the
    // path, since then the path itself does not show the cause.
    std::string reason = "it could not be written (the log says why)";
    if (!error) {
        switch (status.type()) {
        case fs::file_type::regular:
        case fs::file_type::not_found:
            break;
        case fs::file_type::directory:
            reason = "a folder stands at that path, and is left as it is";
            break;
        case fs::file_type::fifo:
            reason = "a pipe stands at that path, and is left as it is";
            break;
        default:
            reason = "something that is not a file stands at that path, and is left as it is";
            break;
        }
    }
    Notice& notice = CurrentNotice();
    notice.text = "NOT SAVED: " + path + ": " + reason + ". The old file is kept.";
    notice.until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
}

void ClearNotice() {
    // A default Notice has its deadline at the clock's epoch, so GetNotice counts it as over.
    CurrentNotice() = Notice();
}

std::string GetNotice() {
    const Notice& notice = CurrentNotice();
    return std::chrono::steady_clock::now() < notice.until ? notice.text : std::string();
}

void RenderNotice() {
    const std::string text = GetNotice();
    if (!text.empty())
        FontManager::Instance().Print(math::Vec2(0.01f, 0.9f), "%s", text.c_str());
}

// Brush ----------------------------------------------------------------------------------------------

void EditorBrush::AdjustValue(float delta) {
    value += delta;
    if (value < 0.0f)
        value = 0.0f;
    if (value > 1.0f)
        value = 1.0f;
}

void EditorBrush::RenderHelp() {
    FontManager::Instance().Print(math::Vec2(0.01f, 0.5f), "%s", helpText.c_str());
}

math::Vec2 EditorBrush::GetViewOffset() const {
    return editor->viewOffset;
}

math::Vec2 EditorBrush::GetCursorScenePos() const {
    // The reverse of the drawing rule (scene - offset) * zoom, with the offset and zoom kept by
    // Render: offset 2.0, mouse 0.25 and zoom 0.5 give 2.5. A zoom of 0 counts as 1.
    const float zoom = editor->zoom != 0.0f ? editor->zoom : 1.0f;
    return editor->viewOffset + editor->mousePos * (1.0f / zoom);
}

float EditorBrush::GetZoom() const {
    return editor->zoom;
}

// Editor ---------------------------------------------------------------------------------------------

EditorMain::EditorMain(GameBase* edited)
    : edited(edited), gridStep(10.0f / screen::values.Width(), 10.0f / screen::values.Height()) {
    Snapshots().baseName = "auto";
    SaveSnapshot();
    // OnKeyDown drops keys while a text box has the focus, so the focus is taken away when the
    // editor opens.
    if (ui::UIManager* manager = ui::UIManager::Current())
        manager->SetTextFocus(nullptr);
    if (WindowHandlerWin32* handler = WindowHandlerWin32::Current())
        showViewportFrame = handler->desktopWidescreen;
}

EditorMain::~EditorMain() {
    subEditor.reset();
    brush.reset();
    // The editor has set the UI as it leaves it; a panel still open goes without putting back the UI it saw.
    if (panel && panel->widget)
        panel->widget->visible = false;
    panel.reset();
}

void EditorMain::Update(float dt) {
    if (subEditor) {
        subEditor->Update(dt);
        // A close request is carried out here, after the sub-editor's own Update has returned, so
        // it is not destroyed while its code runs. subEditor is tested again because that Update
        // may have removed it.
        if (subEditor && subEditor->closeRequested) {
            DropSubEditor();
            return;
        }
        if (Sub() && Sub()->ConsumesUpdate())
            return;
    }
    if (brush) {
        brush->Update(dt);
        if (brush && brush->IsDone()) {
            // Comes before the snapshot, because a brush may still change the object in its
            // destructor; an ElementBrush takes its unplaced element out.
            SetBrush(nullptr);
            if (autosave)
                SaveSnapshot();
            OnBrushFinished();
        }
    }
    if (panel)
        panel->Update(dt);
}

void EditorMain::Render(const math::Vec2& offset, float newZoom) {
    if (subEditor) {
        subEditor->Render(offset, newZoom);
        if (Sub() && Sub()->CoversParent())
            return;
    } else {
        // Once, by the editor in front.
        RenderNotice();
    }
    // While the panel is visible the scene is not drawn and viewOffset and zoom are not renewed,
    // so conversions go on using the last view drawn.
    if (IsPanelVisible())
        return;
    viewOffset = offset;
    zoom = newZoom;
    RenderScene(offset, newZoom);
    if (brush)
        brush->Render(offset, newZoom);
    if (showHelp) {
        // Help texts are data, never formats.
        if (brush)
            FontManager::Instance().Print(math::Vec2(0.5f, 0.1f), "%s", brush->helpText.c_str());
        else
            FontManager::Instance().Print(math::Vec2(0.01f, 0.1f), "%s", helpText.c_str());
    }
    if (showViewportFrame)
        if (WindowHandlerWin32* handler = WindowHandlerWin32::Current()) {
            float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
            handler->GetViewportRect(x0, y0, x1, y1, false);
            dd::DebugDraw::Instance().AddBox2D(math::Vec2(x0, y0), math::Vec2(x1, y1), kViewportFrameColour,
                                               false);
        }
    RenderOverlay(offset, newZoom);
}

void EditorMain::OnKeyDown(int key) {
    if (TextBoxHasFocus())
        return;
    if (brush && brush->OnKey(key))
        return;
    if (subEditor) {
        if (!SubIgnoresKeys())
            subEditor->OnKeyDown(key);
        if (subEditor && SubConsumesInput())
            return;
    }
    if (OnEditorKey(key))
        return;
    // Refused while a brush is set, because loading a snapshot replaces what the edited object
    // contains, which may include the element a brush holds by raw pointer.
    if (!brush && IsCtrlHeld()) {
        if (key == kKeyX) {
            Redo();
            return;
        }
        if (key == kKeyZ) {
            Undo();
            return;
        }
    }
    switch (key) {
    case kKeyEnter:
        if (brush)
            brush->OnEnter();
        return;
    case kKeyShift:
        if (brush)
            brush->OnShift();
        return;
    case kKeyCtrl:
        if (brush)
            brush->OnCtrl();
        return;
    case kKeySpace:
        // The brush goes first, so that its unplaced element is out of the scene, and a path it
        // hands over is in, when the snapshot is written.
        DropBrush();
        if (autosave)
            SaveSnapshot();
        return;
    case kKeyD:
        showInfo = !showInfo;
        return;
    case kKeyG:
        if (IsCtrlHeld())
            showViewportFrame = !showViewportFrame;
        else
            snapToGrid = !snapToGrid;
        return;
    case kKeyH:
        showHelp = !showHelp;
        return;
    case kKeyU: {
        ui::UIManager& manager = ui::UIManager::Instance();
        manager.enabled = !manager.enabled;
        return;
    }
    case kKeyV:
        if (panel)
            TogglePanel();
        return;
    case kKeyF9:
        Save();
        return;
    case kKeyF10:
        Load();
        return;
    default:
        break;
    }
    if (!CreateBrushForKey(key) && brush)
        brush->OnKey(key);
}

void EditorMain::OnKeyHeld(int key) {
    if (TextBoxHasFocus())
        return;
    if (subEditor) {
        if (!SubIgnoresKeys())
            subEditor->OnKeyHeld(key);
        if (subEditor && SubConsumesInput())
            return;
    }
    if (!brush)
        return;
    // Insert and Delete are scaled by time: 0.2 a second takes value from 0 to 1 in five seconds.
    // The arrow keys move one step a call, whatever the frame time.
    const float dt = util::FrameTimer::Instance().GetDt();
    switch (key) {
    case kKeyLeft:
        brush->Step(-1);
        break;
    case kKeyRight:
        brush->Step(1);
        break;
    case kKeyUp:
        brush->StepVertical(-1);
        break;
    case kKeyDown:
        brush->StepVertical(1);
        break;
    case kKeyInsert:
        brush->AdjustValue(0.2f * dt);
        break;
    case kKeyDelete:
        brush->AdjustValue(-0.2f * dt);
        break;
    default:
        break;
    }
}

void EditorMain::OnMouseMove(const math::Vec2& previous, const math::Vec2& pos) {
    math::Vec2 p = pos;
    if (snapToGrid && gridStep.x != 0.0f && gridStep.y != 0.0f) {
        // Toward zero, not toward the nearest line.
        const math::Vec2 q = p + viewOffset;
        p.x = gridOrigin.x + gridStep.x * std::trunc((q.x - gridOrigin.x) / gridStep.x) - viewOffset.x;
        p.y = gridOrigin.y + gridStep.y * std::trunc((q.y - gridOrigin.y) / gridStep.y) - viewOffset.y;
    }
    mousePos = p;
    if (subEditor) {
        if (!SubIgnoresMouse())
            subEditor->OnMouseMove(previous, pos);
        if (subEditor && SubConsumesInput())
            return;
    }
    // The drag uses the raw positions, so a move smaller than one grid step still counts.
    if (brush && IsShiftHeld())
        brush->OnDrag(pos - previous);
}

void EditorMain::OnMouseDown(int button, const math::Vec2& pos) {
    mousePos = pos;
    if (subEditor) {
        if (!SubIgnoresMouse())
            subEditor->OnMouseDown(button, pos);
        if (subEditor && SubConsumesInput())
            return;
    }
    if (button != 0 || IsPanelVisible())
        return;
    if (brush)
        brush->OnMouseDown();
}

void EditorMain::OnPress(int button, const math::Vec2& pos) {
    if (subEditor) {
        if (!SubIgnoresMouse())
            subEditor->OnPress(button, pos);
        if (subEditor && SubConsumesInput())
            return;
    }
    // noBrushYet holds until the first SetBrush; after that a repeated press passes just for a
    // brush that asks for it.
    if (noBrushYet || (brush && brush->RepeatsWhileHeld()))
        OnMouseDown(button, pos);
}

void EditorMain::OnMouseUp(int button, const math::Vec2& pos) {
    mousePos = pos;
    if (subEditor) {
        if (!SubIgnoresMouse())
            subEditor->OnMouseUp(button, pos);
        if (subEditor && SubConsumesInput())
            return;
    }
    if (const ui::UIManager* manager = ui::UIManager::Current(); manager && manager->IsPointOverUI(pos))
        return;
    if (button == 1) {
        // Taken before the action, so that undo can take it back.
        SaveSnapshot();
        if (brush && brush->OnRightClick(pos))
            return;
        OnRightClick(pos);
        return;
    }
    if (button != 0 || IsPanelVisible())
        return;
    if (brush)
        brush->OnMouseUp();
    else
        OnClickEmpty(pos);
}

void EditorMain::OnWheel(int direction, const math::Vec2& pos) {
    if (subEditor) {
        if (!SubIgnoresMouse())
            subEditor->OnWheel(direction, pos);
        if (subEditor && SubConsumesInput())
            return;
    }
    // The panel is scrolled against the wheel's sign, and it keeps the notch from the brush.
    // Otherwise one notch is five steps, such as 5 degrees for an ElementBrush.
    if (IsPanelVisible()) {
        panel->Scroll(-direction);
        return;
    }
    if (brush)
        brush->Step(5 * direction);
}

void EditorMain::Save() {
    if (Sub() && Sub()->HandlesFiles()) {
        subEditor->Save();
        return;
    }
    GameScript* script = GameScript::Instance();
    std::string path;
    if (!script || !script->SaveFileDialog(path, fileExtension, "Save level File", fileFolder) ||
        !UsablePath(path) || !BeforeSave(path))
        return;
    if (SaveEditedTo(path))
        AfterSave();
}

void EditorMain::Load() {
    if (Sub() && Sub()->HandlesFiles()) {
        subEditor->Load();
        return;
    }
    GameScript* script = GameScript::Instance();
    std::string path;
    if (!script || !script->LoadFileDialog(path, fileExtension, "Load level File", fileFolder) ||
        !UsablePath(path) || !BeforeLoad(path) || !edited)
        return;
    // Comes after the dialog and BeforeLoad have agreed, so a cancelled load leaves the object
    // untouched.
    edited->Reset();
    if (!edited->Load(path)) {
        // The history stays, so undo still reaches what was there before.
        ELOG(MSG_ERROR) << "Unable to load " << path << "!";
        return;
    }
    AfterLoad();
    SnapshotState& history = Snapshots();
    // Numbering starts again, and the loaded state becomes snapshot 0 with index and top at 1.
    // Undo therefore reaches back to the load but not past it. AfterLoad has run already, so its
    // changes are included.
    history.index = 0;
    history.top = 0;
    SaveSnapshot();
}

bool EditorMain::SaveEditedTo(const std::string& path) {
    if (!edited)
        return false;
    // The object's writer replaces the old file only once the new one is whole.
    if (!edited->Save(path)) {
        ELOG(MSG_ERROR) << "Unable to save " << path << "! The old file is kept.";
        TellNotSaved(path);
        return false;
    }
    script::StateCache& cache = script::StateCache::Instance();
    if (cache.enabled && cache.FindEntry(path))
        cache.Reload(path);
    return true;
}

void EditorMain::AddBrush(const std::string& name, int key, BrushCreator creator) {
    for (const BrushEntry& entry : brushTable)
        if (NoCaseEqual(entry.name, name))
            return;
    brushTable.push_back(BrushEntry{name, key, std::move(creator)});
}

void EditorMain::SetBrush(EditorBrush* newBrush) {
    noBrushYet = false;
    // Takes ownership of newBrush, which must not be the present brush, as that is deleted here.
    // The panel is then pointed at the new listener, or at none for null, before it can call the
    // deleted one.
    brush.reset();
    if (panel)
        panel->SetListener(newBrush);
    brush.reset(newBrush);
}

void EditorMain::DropBrush() {
    // The panel goes first because it still refers to the brush as its listener. Unlike
    // SetBrush(nullptr), this closes the panel too.
    panel.reset();
    brush.reset();
}

EditorBrush* EditorMain::CreateBrushForKey(int key) {
    for (const BrushEntry& entry : brushTable) {
        if (entry.key != key || !entry.creator)
            continue;
        // The creator may open a panel that listens to the new brush while the old brush still
        // exists; SetBrush deletes the old one afterwards. If the creator returns null, no later
        // entry for the key is tried and the current brush stays.
        EditorBrush* created = entry.creator(this);
        if (created) {
            created->name = entry.name;
            SetBrush(created);
        }
        return created;
    }
    return nullptr;
}

void EditorMain::RegisterSubEditor(const std::string& name, SubEditorCreator creator, bool replace) {
    for (SubEditorEntry& entry : SubEditorFactory())
        if (NoCaseEqual(entry.name, name)) {
            if (replace)
                entry.creator = std::move(creator);
            return;
        }
    SubEditorFactory().push_back(SubEditorEntry{name, std::move(creator)});
}

void EditorMain::ResetSubEditorsForTests() {
    SubEditorFactory().clear();
}

EditorMain* EditorMain::OpenSubEditor(const std::string& typeName) {
    SubEditor* created = nullptr;
    for (SubEditorEntry& entry : SubEditorFactory())
        if (NoCaseEqual(entry.name, typeName) && entry.creator) {
            created = entry.creator(this, edited);
            break;
        }
    // Runs for an unknown name too: the present sub-editor is then closed and null returned. For a
    // known one, the new sub-editor is constructed before the old one closes.
    SetSubEditor(std::unique_ptr<EditorMain>(created));
    return created;
}

void EditorMain::DropSubEditor() {
    if (!subEditor)
        return;
    // Moved out first, so that subEditor is already null while Deactivate and Close run, and a
    // call back into this editor finds nothing left to close. The object dies at the end of this
    // method.
    std::unique_ptr<EditorMain> old = std::move(subEditor);
    old->Deactivate();
    old->Close();
}

void EditorMain::SetSubEditor(std::unique_ptr<EditorMain> sub) {
    DropSubEditor();
    subEditor = std::move(sub);
    if (subEditor) {
        if (SubEditor* opened = Sub())
            opened->OnOpen();
        subEditor->Activate();
    }
}

void EditorMain::CloseSubEditor(bool force) {
    if (!subEditor)
        return;
    if (force || subEditor->closeRequested) {
        DropSubEditor();
        return;
    }
    // An unforced request is just noted, which lets a sub-editor close itself from its own code;
    // Update does the rest. A second request before that drops it at once.
    subEditor->closeRequested = true;
}

SubEditor* EditorMain::Sub() const {
    return dynamic_cast<SubEditor*>(subEditor.get());
}

bool EditorMain::SubConsumesInput() const {
    SubEditor* sub = Sub();
    // A sub-editor that is a plain EditorMain takes all input. With nothing open this is true as
    // well, so callers test subEditor first.
    return sub ? sub->ConsumesInput() : true;
}

bool EditorMain::SubIgnoresMouse() const {
    SubEditor* sub = Sub();
    return sub && sub->IgnoresMouse();
}

bool EditorMain::SubIgnoresKeys() const {
    SubEditor* sub = Sub();
    return sub && sub->IgnoresKeys();
}

void EditorMain::SetPanel(EditorPanelBase* newPanel) {
    panel.reset();
    panel.reset(newPanel);
    if (panel)
        panel->Open(1);
}

SelectionPanel* EditorMain::OpenSelectionPanel(EditorBrush* listener, const std::string& title) {
    panel.reset();
    auto* created = new SelectionPanel(listener, title);
    SetPanel(created);
    return created;
}

ImagePanel* EditorMain::OpenImagePanel(EditorBrush* listener, const std::string& title) {
    panel.reset();
    auto* created = new ImagePanel(listener, title);
    SetPanel(created);
    return created;
}

void EditorMain::TogglePanel() {
    if (!panel || !panel->widget)
        return;
    if (panel->widget->visible) {
        panel->widget->visible = false;
        panel->ShowUI(false);
    } else {
        panel->widget->visible = true;
        panel->ShowUI(true);
    }
}

bool EditorMain::IsPanelVisible() const {
    return panel && panel->IsWidgetVisible();
}

bool EditorMain::IsShowingInfo() const {
    if (subEditor) {
        if (subEditor->IsShowingInfo())
            return true;
        if (Sub() && Sub()->CoversParent())
            return false;
    }
    return showInfo && !IsPanelVisible();
}

std::string EditorMain::GetSnapshotPath() const {
    // The folder given to SetSnapshotFolder comes first, then the window handler's; without either
    // the path is relative. Folder save, name background and index 7 give
    // save/autosave/background_007.
    std::string folder = SnapshotFolderOverride();
    if (folder.empty())
        if (WindowHandlerWin32* handler = WindowHandlerWin32::Current())
            folder = handler->saveFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const SnapshotState& history = Snapshots();
    return folder + util::Format("autosave/%s_%03i", history.baseName.c_str(), history.index);
}

void EditorMain::SaveSnapshot() {
    if (!edited)
        return;
    const std::string path = GetSnapshotPath();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (!edited->Save(path)) {
        // The history does not move, so undo never loads a snapshot that was not written.
        ELOG(MSG_ERROR) << "Unable to write undo snapshot " << path << "!";
        return;
    }
    SnapshotState& history = Snapshots();
    // index now names the next file to write, and top lies one past the newest. After an undo
    // index is the number of the file loaded, so a new snapshot overwrites that file and, with top
    // lowered to follow, ends redo.
    history.index += 1;
    history.top = history.index;
}

bool EditorMain::LoadSnapshot(int index) {
    SnapshotState& history = Snapshots();
    const int was = history.index;
    // Set for the moment because GetSnapshotPath reads it, and put back if the file is missing.
    // edited must not be null here, which Undo and Redo check.
    history.index = index;
    const std::string path = GetSnapshotPath();
    std::error_code error;
    // A reader empties the object before it reads: a missing snapshot must not get that far.
    if (!std::filesystem::is_regular_file(path, error)) {
        ELOG(MSG_ERROR) << "Undo snapshot " << path << " is missing!";
        history.index = was;
        return false;
    }
    // A failed read still keeps the new index and returns true, since the object was emptied by
    // then.
    if (!edited->Load(path))
        ELOG(MSG_ERROR) << "Unable to load undo snapshot " << path << "!";
    return true;
}

void EditorMain::Undo() {
    const SnapshotState& history = Snapshots();
    if (history.index < 1 || !edited)
        return;
    LoadSnapshot(history.index - 1);
}

void EditorMain::Redo() {
    const SnapshotState& history = Snapshots();
    // The newest file is top - 1. With files 0 to 2, index and top are 3; two undos reach 1, one
    // redo returns to 2, and there 2 >= 2 stops it.
    if (history.index >= history.top - 1 || !edited)
        return;
    LoadSnapshot(history.index + 1);
}

std::unique_ptr<EditorMain> AsEditorMain(std::unique_ptr<Editor> opened) {
    if (auto* main = dynamic_cast<EditorMain*>(opened.get())) {
        // Released only after the cast has succeeded. For another kind of editor, opened keeps the
        // object and deletes it on return.
        opened.release();
        return std::unique_ptr<EditorMain>(main);
    }
    return nullptr;
}

} // namespace editor
