#pragma once
// The frame every in-game editor of developer profiles shares: brushes chosen by key, one active brush,
// an optional sub-editor offered every event first, an optional list panel, help text, grid snapping,
// save and load through the file dialogs, and an undo history of snapshot files.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "scene/editor.h"
#include "scene/game_base.h"

namespace math {
class SplineCache2D;
}

namespace editor {

class EditorMain;
class EditorPanelBase;
class ImagePanel;
class SelectionPanel;
class SubEditor;

// Either key of the pair is down.
bool IsShiftHeld();
bool IsCtrlHeld();
bool IsAltHeld();

class EditorBrush {
public:
    explicit EditorBrush(EditorMain* editor) : editor(editor) {}
    virtual ~EditorBrush() = default;
    EditorBrush(const EditorBrush&) = delete;
    EditorBrush& operator=(const EditorBrush&) = delete;

    virtual void Render(const math::Vec2& viewOffset, float zoom) = 0;
    virtual void Update(float /*dt*/) {}
    virtual void OnMouseDown() {}
    // Left button released: the brush's main action.
    virtual void OnMouseUp() {}
    virtual bool OnRightClick(const math::Vec2& /*pos*/) { return false; }
    virtual void StepVertical(int /*n*/) {}
    virtual void OnCtrl() {}
    virtual void OnShift() {}
    virtual void OnEnter() {}
    // Offered every key first.
    virtual bool OnKey(int /*key*/) { return false; }
    virtual bool RepeatsWhileHeld() { return false; }
    virtual void OnDrag(const math::Vec2& /*delta*/) {}
    virtual void StepSnapped(int n) { Step(n); }
    virtual void Step(int /*n*/) {}
    virtual void AdjustValue(float delta);
    virtual bool IsDone() { return done; }
    virtual void RenderHelp();
    virtual math::Vec2 GetViewOffset() const;
    // The pointer in scene coordinates.
    virtual math::Vec2 GetCursorScenePos() const;
    // A panel entry was chosen.
    virtual void OnSelect(const std::string& /*name*/) {}

    float GetZoom() const;

    EditorMain* editor;
    std::string name;
    int angle = 0;
    float value = 1.0f;
    bool done = false;
    std::string helpText;
};

class EditorMain : public Editor {
public:
    using BrushCreator = std::function<EditorBrush*(EditorMain*)>;
    struct BrushEntry {
        std::string name;
        int key = 0;
        BrushCreator creator;
    };
    using SubEditorCreator = std::function<SubEditor*(EditorMain*, GameBase*)>;

    static constexpr const char* kBaseHelp =
        "Editor Help [H]:\t\t\t\t\t\t\n(F9): Save\t\t\t\t\t\t\t\t\n(F10): Load\t\t\t\t\t\t\t\n";

    explicit EditorMain(GameBase* edited = nullptr);
    ~EditorMain() override;
    EditorMain(const EditorMain&) = delete;
    EditorMain& operator=(const EditorMain&) = delete;

    void Update(float dt) override;
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnKeyDown(int key) override;
    void OnKeyHeld(int key) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& pos) override;
    void OnPress(int button, const math::Vec2& pos) override;
    void OnMouseDown(int button, const math::Vec2& pos) override;
    void OnMouseUp(int button, const math::Vec2& pos) override;
    void OnWheel(int direction, const math::Vec2& pos) override;
    void Activate() override {}
    void Deactivate() override {}
    virtual void OnBrushFinished() {}
    virtual void Save();
    virtual void Load();
    // A spline brush hands over its finished spline; the editor copies what it needs.
    virtual void AddSpline(const math::SplineCache2D& /*spline*/) {}
    virtual bool BeforeSave(const std::string& /*path*/) { return true; }
    virtual bool BeforeLoad(const std::string& /*path*/) { return true; }
    virtual void AfterSave() {}
    virtual void AfterLoad() {}
    virtual bool OnRightClick(const math::Vec2& /*pos*/) { return false; }
    virtual bool OnClickEmpty(const math::Vec2& /*pos*/) { return false; }
    virtual bool OnEditorKey(int /*key*/) { return false; }
    virtual void RenderScene(const math::Vec2& /*viewOffset*/, float /*zoom*/) {}
    virtual void RenderOverlay(const math::Vec2& /*viewOffset*/, float /*zoom*/) {}
    // The owner is about to delete the editor (a mini-game, or a host dropping its sub-editor).
    void Close() override {}
    bool IsCloseRequested() const override { return closeRequested; }
    void RequestClose() override { closeRequested = true; }
    math::Vec2 GetPointer() const override { return mousePos; }

    void AddBrush(const std::string& name, int key, BrushCreator creator);
    void SetBrush(EditorBrush* brush);
    EditorBrush* CreateBrushForKey(int key);
    EditorMain* OpenSubEditor(const std::string& typeName);
    // The current sub-editor is deactivated, closed and deleted; the given one (or none) takes its place.
    void SetSubEditor(std::unique_ptr<EditorMain> sub);
    void CloseSubEditor(bool force);
    // Replace the open panel with a new one for the listener; the caller fills it.
    SelectionPanel* OpenSelectionPanel(EditorBrush* listener, const std::string& title);
    ImagePanel* OpenImagePanel(EditorBrush* listener, const std::string& title);
    void SetPanel(EditorPanelBase* newPanel);
    void TogglePanel();
    bool IsPanelVisible() const override;
    bool IsShowingInfo() const;

    // The undo history, shared by every editor of the process.
    void SaveSnapshot();
    void Undo();
    void Redo();
    std::string GetSnapshotPath() const override;
    // Writes the edited object to the file so that a failed write keeps the old file; false when it failed.
    bool SaveEditedTo(const std::string& path);

    // Registers a sub-editor kind; an existing name keeps its creator unless replace is asked.
    static void RegisterSubEditor(const std::string& name, SubEditorCreator creator, bool replace);
    static void ResetSubEditorsForTests();

    EditorBrush* GetBrush() const { return brush.get(); }
    EditorMain* GetSubEditor() const { return subEditor.get(); }
    EditorPanelBase* GetPanel() const { return panel.get(); }
    GameBase* GetEdited() const { return edited; }
    const std::vector<BrushEntry>& GetBrushTable() const { return brushTable; }

    GameBase* edited = nullptr;
    math::Vec2 mousePos;
    bool snapToGrid = false;
    math::Vec2 gridOrigin;
    math::Vec2 gridStep;
    std::string helpText = kBaseHelp;
    bool showHelp = true;
    bool noBrushYet = true;
    bool showInfo = true;
    bool showViewportFrame = false;
    math::Vec2 viewOffset;
    float zoom = 1.0f;
    std::string fileExtension = "lua";
    std::string fileFolder;
    bool autosave = false;
    // Set by an editor that wants its owner to close it.
    bool closeRequested = false;

protected:
    // Drops the brush and the panel (Space).
    void DropBrush();
    // Loads the snapshot of the index and moves the history there; false (nothing moves) when it is missing.
    bool LoadSnapshot(int index);

private:
    // What a sub-editor answers; an editor that is no SubEditor keeps the defaults.
    SubEditor* Sub() const;
    bool SubConsumesInput() const;
    bool SubIgnoresMouse() const;
    bool SubIgnoresKeys() const;
    void DropSubEditor();

    std::unique_ptr<EditorBrush> brush;
    std::unique_ptr<EditorMain> subEditor;
    std::unique_ptr<EditorPanelBase> panel;
    std::vector<BrushEntry> brushTable;
};

class SubEditor : public EditorMain {
public:
    SubEditor(EditorMain* parent, GameBase* edited) : EditorMain(edited), parent(parent) {}

    virtual bool ConsumesUpdate() { return false; }
    virtual bool CoversParent() { return false; }
    virtual bool ConsumesInput() { return true; }
    virtual bool HandlesFiles() { return false; }
    virtual bool IgnoresMouse() { return false; }
    virtual bool IgnoresKeys() { return false; }
    virtual void OnOpen() {}

    EditorMain* parent;
};

// An editor made through the kinds' makers, as the frame's own (every kind is one); null stays null.
std::unique_ptr<EditorMain> AsEditorMain(std::unique_ptr<Editor> opened);

// The process-wide undo state.
struct SnapshotState {
    std::string baseName = "auto";
    int index = 0;
    int top = 0;
};
SnapshotState& Snapshots();
// Where the snapshots go: the save folder's "autosave/" (made on first use), "autosave/" without one.
void SetSnapshotFolder(const std::string& folder);
// A save the developer asked for that did not go through is told on screen for a few seconds, with what
// stands at the path when that is what refused it; the log alone goes unseen.
void TellNotSaved(const std::string& path);
// The line told last while it is on screen, else "".
std::string GetNotice();
// Takes that line off at once (a test that reads what the editor prints starts without one).
void ClearNotice();
// Draws that line over the editor.
void RenderNotice();

} // namespace editor
