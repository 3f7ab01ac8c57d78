#pragma once
// The room-layout editor of developer profiles (F1 in the game state): waypoints of nine types with layer,
// rotation and alignment, links between waypoints, spline paths through them and typed volumes, on a
// grid; F9 and F10 save and load the layout under "layouts".
#include <string>
#include <vector>

#include "editor/editor_main.h"
#include "foundation/vec2.h"

namespace ui {
class UIListWidget;
class UIWidget;
} // namespace ui

namespace hom {

class HOMLayout;
struct HOMLayoutLink;
struct HOMLayoutPath;
struct HOMLayoutWaypoint;

class HOMLayoutEditor : public editor::EditorMain {
public:
    struct WaypointSnapshot {
        int uid = 0;
        math::Vec2 position;
    };

    static constexpr int kMinGridSize = 4;
    static constexpr int kMaxGridSize = 256;

    explicit HOMLayoutEditor(HOMLayout* layout);
    ~HOMLayoutEditor() override;

    void Update(float dt) override;
    void Activate() override;
    void Deactivate() override;
    void AfterLoad() override;
    bool OnRightClick(const math::Vec2& pos) override;
    bool OnClickEmpty(const math::Vec2& pos) override;
    bool OnEditorKey(int key) override;
    void RenderScene(const math::Vec2& viewOffset, float zoom) override;

    void ChangeGrid();
    // The list of the rooms table (R): choosing a row loads that room and edits its layout.
    void BuildLevelList();
    void ShowLevelList();
    void OnLevelChosen(int row);
    // The "puzzle" sub-editor kind (Ctrl+1): the room's first puzzle item, made when the room has none.
    static editor::SubEditor* CreatePuzzleEditor(editor::EditorMain* editor, editor::GameBase* edited);
    // Shows the preview image on every waypoint; asks for the image first when none was chosen in this
    // run, or with Ctrl.
    void RefreshPreviewImages();
    math::Vec2 SnapToGrid(const math::Vec2& pos) const;
    void TakeWaypointSnapshot();
    void RestoreWaypointSnapshot();
    // A pointer position in the layout's (scene) coordinates.
    math::Vec2 ToScene(const math::Vec2& pos) const;
    // Moves the item placed on the waypoint along with it.
    void ApplyWaypoint(HOMLayoutWaypoint* waypoint);
    bool HoldsWaypoint(const HOMLayoutWaypoint* waypoint) const;
    bool HoldsPath(const HOMLayoutPath* path) const;

    HOMLayout* GetLayout() const { return layout; }

    HOMLayout* layout;
    ui::UIWidget* levelListPanel = nullptr;
    ui::UIListWidget* levelList = nullptr;
    // The room of each list row, by row data.
    std::vector<std::string> levelNames;
    math::Vec2 gridSpacing;
    int gridSize = 32;
    bool showGrid = false;
    bool showLinkArrows = false;
    std::vector<WaypointSnapshot> waypointSnapshot;

private:
    template <class Brush, class... Args> void UseBrush(Args&&... args);
    void UpdateGridSpacing();
    // Keys that act every frame while down (arrows, Insert, Delete).
    void PollHeldKeys();
};

class HOMWaypointBrush : public editor::EditorBrush {
public:
    // A new waypoint of the type, placed with each left release.
    HOMWaypointBrush(HOMLayoutEditor* editor, int type);
    // Picks up an existing waypoint until the next left release.
    HOMWaypointBrush(HOMLayoutEditor* editor, HOMLayoutWaypoint* existing);
    ~HOMWaypointBrush() override;

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void Update(float dt) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;
    void StepVertical(int n) override;
    void OnCtrl() override;
    void Step(int n) override;

    void CreateWaypoint();
    void ApplyWaypoint();

    HOMLayoutWaypoint* waypoint = nullptr;
    math::Vec2 position;
    int type = 0;
    int layer = 0;
    int alignment = 0;
    bool existing = false;
    bool lockX = false;
    bool lockY = false;

private:
    HOMLayoutEditor* owner;
};

class HOMLinkBrush : public editor::EditorBrush {
public:
    explicit HOMLinkBrush(HOMLayoutEditor* editor);

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void Update(float dt) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;
    void OnCtrl() override;

    HOMLayoutWaypoint* from = nullptr;
    HOMLayoutWaypoint* to = nullptr;
    math::Vec2 lastCursor{-9999.0f, -9999.0f};

private:
    HOMLayoutEditor* owner;
};

class HOMPathBrush : public editor::EditorBrush {
public:
    explicit HOMPathBrush(HOMLayoutEditor* editor);
    ~HOMPathBrush() override;

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void Update(float dt) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;
    bool OnKey(int key) override;

    HOMLayoutPath* path = nullptr;
    int type = 0;
    math::Vec2 lastCursor{-9999.0f, -9999.0f};

private:
    HOMLayoutEditor* owner;
};

class HOMVolumeBrush : public editor::EditorBrush {
public:
    explicit HOMVolumeBrush(HOMLayoutEditor* editor);

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;
    bool OnKey(int key) override;

    math::Vec2 firstCorner;
    int type = 0;
    bool firstSet = false;

private:
    HOMLayoutEditor* owner;
};

} // namespace hom
