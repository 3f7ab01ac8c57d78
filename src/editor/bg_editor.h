#pragma once
// The background scene editor (F2 on a scene in developer mode): decals, particle systems, soft bodies
// and bipeds placed with element brushes, background tiles, waypoints, paths drawn with the spline brush,
// and prefabs cut out of the scene into files of their own.
#include <string>

#include "editor/editor_main.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace background {

class BGScene;

class BGEditor : public editor::EditorMain {
public:
    static constexpr const char* kHelp =
        "Editor Help [H]:\t\t\t\t\t\t\n(1) : Edit Decals\t\t\t\t\t\t\n(2) : Edit Background Tiles\t\t\t\n"
        "(3) : Edit Particles\t\t\t\t\t\n(4) : Edit BG animations\t\t\t\t\n(5) : \tEdit spline\t\t\t\t\t\t\n"
        "(6) : Edit Softbody Objects\t\t\t\n(W) : Edit Waypoint\t\t\t\t\t\n(U) : Toggle UI off\t\t\t\t\t\n"
        "(H) : Toggle Help text off\t\t\t\n(G) : Toggle Snap To Grid on/off\t\t\n"
        "(D) : Toggle Debug Draw on/off\t\t\n(F7) : Store prefab\t\t\t\t\t\n(F8) : Load "
        "Background\t\t\t\t\t\n"
        "(F9) : Save\t\t\t\t\t\t\t\n(F10) : Load\t\t\t\t\t\t\t\n";

    explicit BGEditor(BGScene& scene);
    // Drops the brush while the editor is whole (a spline brush hands its path over), and switches the
    // UI back on.
    ~BGEditor() override;

    void AddSpline(const math::SplineCache2D& spline) override;
    bool OnRightClick(const math::Vec2& pos) override;
    // Loading replaces every element, the brush's unplaced one too: the brush goes first.
    bool BeforeLoad(const std::string& path) override;

    // Lets scenes in developer mode open this editor with their editor key.
    static void Install();
    // The editor open on the scene, or none.
    static BGEditor* Of(const BGScene& scene);

    BGScene* scene;
};

class WayPointBrush : public editor::EditorBrush {
public:
    explicit WayPointBrush(BGEditor* editor) : EditorBrush(editor), scene(*editor->scene) {}

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;

private:
    BGScene& scene;
};

class PrefabSaveBrush : public editor::EditorBrush {
public:
    explicit PrefabSaveBrush(BGEditor* editor) : EditorBrush(editor), scene(*editor->scene) {}

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& /*pos*/) override { return true; }

    math::Vec2 secondCorner;
    math::Vec2 firstCorner;
    bool secondPhase = false;

private:
    BGScene& scene;
};

class BackgroundBrush : public editor::EditorBrush {
public:
    explicit BackgroundBrush(BGEditor* editor);

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;
    void OnCtrl() override;
    void Step(int n) override;
    void OnSelect(const std::string& selected) override;
    virtual void SetImage(const std::string& image);

    // The tile under the pointer (it may lie outside the grid).
    void TileUnderCursor(int& column, int& row) const;

    ui::UISprite preview;
    int orientation = 0;
    bool replaceAll = false;

private:
    BGScene& scene;
};

} // namespace background
