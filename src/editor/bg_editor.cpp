/*
 * Turns scene events into editor actions and supplies the brushes for a background scene. The
 * scene holds a SceneLink, which owns the BGEditor; events pass through the link into EditorMain
 * and from there to the current brush. The constructor fills a table of keys and creators, so a
 * brush is made when its key is pressed. The brushes defined here act on the scene directly,
 * reading the pointer's place through GetCursorScenePos. A brush that returns false from
 * OnRightClick lets the editor's own deletion run too.
 */
#include "editor/bg_editor.h"

#include <cmath>
#include <memory>
#include <system_error>

#include "editor/bg_element_brush.h"
#include "editor/editor_panel.h"
#include "editor/spline_brush.h"
#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/spline2d.h"
#include "graphics/debug_draw.h"
#include "graphics/game_script.h"
#include "scene/bg_scene.h"
#include "scene/bg_scene_editor.h"
#include "ui/ui_manager.h"

namespace background {

namespace {

constexpr int kKey1 = 49;
constexpr int kKey2 = 50;
constexpr int kKey3 = 51;
constexpr int kKey4 = 52;
constexpr int kKey5 = 53;
constexpr int kKey6 = 54;
constexpr int kKeyW = 87;
constexpr int kKeyF7 = 118;

constexpr uint32_t kWaypointColour = 0xFFFF0000u;
constexpr uint32_t kPrefabColour = 0xFFFF00FFu;
constexpr uint32_t kPreviewColour = 0xFFFFFFFFu;

// What the scene sees of its editor: the scene's events in the editor framework's terms.
class SceneLink : public BGSceneEditor {
public:
    explicit SceneLink(BGScene& scene) : editor(std::make_unique<BGEditor>(scene)) {}

    void Tick(float dt) override { editor->Update(dt); }
    void Render(const math::Vec2& camera, float zoom) override { editor->Render(camera, zoom); }
    bool OnKeyDown(int key) override {
        editor->OnKeyDown(key);
        return true;
    }
    void ForwardKey(int key) override { editor->OnKeyHeld(key); }
    void OnMouseMove(const math::Vec2& from, const math::Vec2& to) override { editor->OnMouseMove(from, to); }
    void OnMouseDown(int button, const math::Vec2& point) override { editor->OnMouseDown(button, point); }
    void OnMouseUp(int button, const math::Vec2& point) override { editor->OnMouseUp(button, point); }
    void OnMouseWheel(int direction, const math::Vec2& point) override { editor->OnWheel(direction, point); }
    void CloseSubEditor() override { editor->SetSubEditor(nullptr); }
    bool WantsOverlays() const override { return editor->IsShowingInfo(); }
    bool HidesForeground() const override { return false; }

    std::unique_ptr<BGEditor> editor;
};

// The sprite under the pointer shows the picture at its natural size.
math::Vec2 NaturalSize(const ui::UISprite& sprite, float zoom) {
    math::Vec2 size(0.0f, 0.0f);
    sprite.GetSize(size, zoom);
    return size;
}

// False, the old file kept, when the scene could not be written whole.
bool SaveWhole(BGScene& scene, const std::string& path) {
    const bool saved = scene.Save(path);
    if (!saved) {
        ELOG(MSG_ERROR) << "Unable to save " << path << "! The old file is kept.";
        editor::TellNotSaved(path);
    }
    return saved;
}

} // namespace

// BGEditor ---------------------------------------------------------------------------------------------

BGEditor::BGEditor(BGScene& edited) : EditorMain(&edited), scene(&edited) {
    helpText = kHelp;
    // Creators run later, from CreateBrushForKey, and their owner is the editor that holds this
    // table; that is why the casts down to BGEditor hold. The raw pointer they return passes to
    // SetBrush, which owns it.
    AddBrush("Spline", kKey5, [](editor::EditorMain* owner) { return new editor::SplineBrush(owner); });
    AddBrush("Waypoint", kKeyW,
             [](editor::EditorMain* owner) { return new WayPointBrush(static_cast<BGEditor*>(owner)); });
    AddBrush("Prefab", kKeyF7,
             [](editor::EditorMain* owner) { return new PrefabSaveBrush(static_cast<BGEditor*>(owner)); });
    AddBrush("Decal", kKey1, [](editor::EditorMain* owner) {
        auto* brush = new DecalBrush(static_cast<BGEditor*>(owner));
        owner->OpenImagePanel(brush, "Decals")->LoadSpriteList("decals/sprites2.lua", true);
        return brush;
    });
    AddBrush("Background", kKey2, [](editor::EditorMain* owner) {
        auto* brush = new BackgroundBrush(static_cast<BGEditor*>(owner));
        editor::ImagePanel* panel = owner->OpenImagePanel(brush, "Backgrounds");
        panel->FillFromFolder("backgrounds/*.tga", true);
        for (const char* pattern : {"backgrounds/*.jpg", "backgrounds/*.png", "ui_img/*.jpg", "img/*.jpg"})
            panel->FillFromFolder(pattern, false);
        return brush;
    });
    AddBrush("Part2D", kKey3, [](editor::EditorMain* owner) {
        auto* brush = new PartBrush(static_cast<BGEditor*>(owner));
        owner->OpenSelectionPanel(brush, "Particles")->FillFromFolder("effects/*.p2d", false);
        return brush;
    });
    AddBrush("Biped", kKey4, [](editor::EditorMain* owner) {
        auto* brush = new BipedBrush(static_cast<BGEditor*>(owner));
        owner->OpenSelectionPanel(brush, "Bipeds")->FillFromFolder("bganim/*.sbp", true);
        return brush;
    });
    AddBrush("Softbody", kKey6, [](editor::EditorMain* owner) {
        auto* brush = new SoftbodyBrush(static_cast<BGEditor*>(owner));
        owner->OpenSelectionPanel(brush, "Softbody")->FillFromFolder("effects/*.sbd", false);
        return brush;
    });
    // Snapshot paths are built from this name, so index 3 gives autosave/background_003. It has to
    // be set after the base constructor, which sets "auto".
    editor::Snapshots().baseName = "background";
}

BGEditor::~BGEditor() {
    // Has to happen in this destructor: ElementBrush reaches the scene through the BGEditor part,
    // and a virtual call to AddSpline would no longer arrive here once ~EditorMain runs.
    SetBrush(nullptr);
    // Only a UI that still exists: a scene may outlive it at shutdown.
    if (ui::UIManager* manager = ui::UIManager::Current())
        manager->enabled = true;
}

void BGEditor::Install() {
    BGSceneEditor::Factory() = [](BGScene& target) -> std::unique_ptr<BGSceneEditor> {
        return std::make_unique<SceneLink>(target);
    };
}

BGEditor* BGEditor::Of(const BGScene& target) {
    // The cast yields null both for a scene without an editor and for an editor of another kind.
    // The returned pointer stays owned by the link and dies with it.
    const auto* link = dynamic_cast<const SceneLink*>(target.editor.get());
    return link ? link->editor.get() : nullptr;
}

void BGEditor::AddSpline(const math::SplineCache2D& spline) {
    scene->AddPath(spline, -1);
}

bool BGEditor::OnRightClick(const math::Vec2& pos) {
    // Converts screen to scene, taking a zoom of 0 as 1: an offset of 0.5, a zoom of 2 and pos 0.4
    // give 0.5 + 0.2 = 0.7. The tries below stop at the first hit: an element, else a waypoint,
    // else a path.
    const float z = zoom != 0.0f ? zoom : 1.0f;
    const math::Vec2 p = viewOffset + pos * (1.0f / z);
    if (scene->DeleteElementAt(p))
        return true;
    // Taken out of the scene, the waypoint is ours to delete.
    if (std::unique_ptr<BGWaypoint> hit{scene->FindWaypointAt(p, true)})
        return true;
    return scene->DeletePathAt(p);
}

bool BGEditor::BeforeLoad(const std::string& /*path*/) {
    // Closes the panel as well. EditorMain::Load calls this before it resets the scene; undo and
    // redo do not pass here, but OnKeyDown refuses them while a brush is set.
    DropBrush();
    return true;
}

// WayPointBrush ----------------------------------------------------------------------------------------

void WayPointBrush::Render(const math::Vec2& viewOffset, float zoom) {
    const math::Vec2 at = (GetCursorScenePos() - viewOffset) * zoom;
    // Three pixels to each side as fractions of the screen, so the mark keeps its size whatever
    // the zoom.
    const math::Vec2 m(3.0f / screen::values.Width(), 3.0f / screen::values.Height());
    dd::DebugDraw::Instance().AddBox2D(at - m, at + m, kWaypointColour, false);
}

void WayPointBrush::OnMouseUp() {
    scene.AddWaypoint(GetCursorScenePos(), -1);
}

bool WayPointBrush::OnRightClick(const math::Vec2& /*pos*/) {
    // With true the waypoint leaves the scene and belongs to this pointer, which deletes it on
    // return. The result is true even when nothing was hit, so the editor's own right click does
    // not go on to elements or paths.
    std::unique_ptr<BGWaypoint> taken{scene.FindWaypointAt(GetCursorScenePos(), true)};
    return true;
}

// PrefabSaveBrush --------------------------------------------------------------------------------------

void PrefabSaveBrush::Render(const math::Vec2& viewOffset, float zoom) {
    const math::Vec2 cursor = GetCursorScenePos();
    math::Vec2 from, to;
    // The corners are recorded here and not in the click handler: until the first click the first
    // corner follows the pointer, afterwards the second does. The small box of 0.015 by 0.02 in
    // the first phase is just a marker.
    if (!secondPhase) {
        firstCorner = cursor;
        from = firstCorner;
        to = firstCorner + math::Vec2(0.015f, 0.02f);
    } else {
        secondCorner = cursor;
        from = firstCorner;
        to = secondCorner;
    }
    dd::DebugDraw::Instance().AddBox2D((from - viewOffset) * zoom, (to - viewOffset) * zoom, kPrefabColour,
                                       false);
}

void PrefabSaveBrush::OnMouseUp() {
    if (!secondPhase) {
        secondPhase = true;
        return;
    }
    // A cancelled dialog, a path of three characters or fewer, a missing prefab or a failed save
    // leaves done false and the second phase on, so the next click asks again.
    GameScript* script = GameScript::Instance();
    std::string path;
    if (!script || !script->SaveFileDialog(path, "lua", "Save Prefab File", "") || path.size() <= 3)
        return;
    std::unique_ptr<BGScene> prefab = scene.CreatePrefab(firstCorner, secondCorner);
    if (prefab && SaveWhole(*prefab, path))
        done = true;
}

// BackgroundBrush --------------------------------------------------------------------------------------

BackgroundBrush::BackgroundBrush(BGEditor* owner) : EditorBrush(owner), scene(*owner->scene) {
    preview.Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    helpText = "Toggle [CTRL] to replace all tiles";
}

void BackgroundBrush::SetImage(const std::string& image) {
    name = image;
    preview.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    preview.orientation = orientation;
}

void BackgroundBrush::OnSelect(const std::string& selected) {
    // Without a grid the choice takes effect at once as the background, with the old tiles freed
    // first. With a grid it just loads the brush, and OnMouseUp paints.
    if (!scene.HasGrid()) {
        scene.FreeTiles();
        scene.SetBackgroundImage(selected);
    }
    SetImage(selected);
}

void BackgroundBrush::TileUnderCursor(int& column, int& row) const {
    const math::Vec2 cursor = GetCursorScenePos();
    const math::Vec2& tile = scene.GetTileSize();
    // Truncates toward zero: with tiles 0.25 wide, 0.6 gives 2.4 and so column 2, and -0.6 gives
    // -2. A tile size of 0 yields index 0 instead of a division by zero.
    column = tile.x != 0.0f ? int(std::trunc(cursor.x / tile.x)) : 0;
    row = tile.y != 0.0f ? int(std::trunc(cursor.y / tile.y)) : 0;
}

void BackgroundBrush::Render(const math::Vec2& viewOffset, float zoom) {
    int column = 0, row = 0;
    TileUnderCursor(column, row);
    const math::Vec2& tile = scene.GetTileSize();
    preview.pos = (math::Vec2(float(column) * tile.x, float(row) * tile.y) - viewOffset) * zoom;
    preview.size = NaturalSize(preview, zoom);
    preview.Render();
    dd::DebugDraw::Instance().AddBox2D(preview.pos, preview.pos + preview.size, kPreviewColour, false);
}

void BackgroundBrush::OnMouseUp() {
    if (!scene.HasGrid()) {
        scene.SetBackgroundImage(name);
        return;
    }
    if (replaceAll) {
        for (int row = 0; row < scene.GetRows(); ++row)
            for (int column = 0; column < scene.GetColumns(); ++column)
                scene.SetTile(column, row, name, orientation);
        return;
    }
    int column = 0, row = 0;
    TileUnderCursor(column, row);
    scene.SetTile(column, row, name, orientation);
}

bool BackgroundBrush::OnRightClick(const math::Vec2& /*pos*/) {
    if (scene.HasGrid()) {
        int column = 0, row = 0;
        TileUnderCursor(column, row);
        scene.SetTile(column, row, "", 0);
        // The editor's own right click runs as well.
        return false;
    }
    scene.FreeTiles();
    return true;
}

void BackgroundBrush::OnCtrl() {
    replaceAll = !replaceAll;
    helpText = replaceAll ? "Toggle [CTRL] to replace single tile" : "Toggle [CTRL] to replace all tiles";
}

// Just the sign of n counts, so a wheel notch, which arrives as 5 or -5, moves on by one of the
// four orientations. Adding 3 modulo 4 steps back without going negative: 0 becomes 3.
void BackgroundBrush::Step(int n) {
    if (n > 0)
        orientation = (orientation + 1) % 4;
    else if (n < 0)
        orientation = (orientation + 3) % 4;
    preview.orientation = orientation;
}

} // namespace background
