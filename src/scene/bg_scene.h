#pragma once
// A scrollable 2D backdrop: a grid of image tiles that repeats in every direction, two ordered layers of
// animated elements (before and after the UI), named paths and numbered waypoints. Read from and written
// to Lua files (table BGScene); the background editor can be attached in cheat mode.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/spline2d.h"
#include "foundation/vec2.h"
#include "scene/bg_scene_editor.h"
#include "scene/bg_element.h"
#include "scene/game_base.h"
#include "ui/ui_sprite.h"

struct lua_State;
namespace script {
class LuaObject;
}

namespace background {

class BGScene;

struct BGTile {
    ui::UISprite sprite;
    std::string imageName;
    int x = 0;
    int y = 0;
    int rotation = 0; // quarter turns
};

struct BGPath {
    explicit BGPath(BGScene* owner) : scene(owner), spline(0.001f) {}
    BGScene* scene;
    math::SplineCache2D spline;
    int id = 0;
};

struct BGWaypoint {
    math::Vec2 position;
    int id = 0;
};

class BGScene : public editor::GameBase {
public:
    static constexpr float kEdgeScrollMargin = 0.02f;
    static constexpr float kEdgeScrollSpeed = 0.8f;
    static constexpr int kEditorKey = 113; // F2
    // Grids with more cells are refused: a damaged file must not ask for millions of tiles.
    static constexpr int kMaxTiles = 65536;

    // Whether the application is in cheat mode (the editor key works only then); unset: never.
    static std::function<bool()> cheatModeQuery;

    BGScene();
    ~BGScene() override;
    BGScene(const BGScene&) = delete;
    BGScene& operator=(const BGScene&) = delete;

    // editor::GameBase
    bool Save(const std::string& path) override;
    bool Load(const std::string& path) override;

    virtual void Restart();
    virtual void OnMouseDown(int button, const math::Vec2& point);
    virtual void OnMouseUp(int button, const math::Vec2& point);
    virtual void OnMouseMove(const math::Vec2& from, const math::Vec2& to);
    virtual void OnMouseWheel(int direction, const math::Vec2& point);
    virtual bool OnKeyDown(int key);
    virtual void ForwardKey(int key);

    void LoadFromObject(lua_State* state, bool loadImages);
    void ReadTable(const script::LuaObject& table, bool loadImages);
    void Tick(float dt);
    void RenderBackground(float zoom);
    void RenderForeground(float zoom);
    void SetCamera(const math::Vec2& position);
    void EdgeScroll(const math::Vec2& mouse, float dt);
    void SetGrid(int columns, int rows, const math::Vec2& tileSize);
    BGTile* SetTile(int column, int row, const std::string& image, int rotation);
    void SetBackgroundImage(const std::string& image);
    void FreeTiles();
    void AddElement(std::unique_ptr<BGElement> element);
    // Takes the element out of its layer without deleting it: the caller owns it then.
    bool RemoveElement(BGElement* element);
    bool DeleteElementAt(const math::Vec2& point);
    void AddPath(const math::Spline2D& spline, int id);
    BGPath* FindPathAt(const math::Vec2& point);
    bool DeletePathAt(const math::Vec2& point);
    BGWaypoint* AddWaypoint(const math::Vec2& position, int id);
    BGWaypoint* FindWaypointById(int id, int* index = nullptr) const;
    // With remove the waypoint leaves the list and the caller owns it.
    BGWaypoint* FindWaypointAt(const math::Vec2& point, bool remove);
    std::unique_ptr<BGScene> CreatePrefab(const math::Vec2& cornerA, const math::Vec2& cornerB) const;
    void ClearElements();
    void ResetElements();
    void UnloadResources();
    void RenderEditorOverlay(const math::Vec2& camera, float zoom);

    // Per axis: the screen size when the last scene was made over the current one (1 unless the
    // screen size changed in between).
    static math::Vec2 ScreenRatio();

    const math::Vec2& GetCamera() const { return camera; }
    float GetZoom() const { return zoom; }
    const std::string& GetFilePath() const { return filePath; }
    const math::Vec2& GetTileSize() const { return tileSize; }
    int GetColumns() const { return columns; }
    int GetRows() const { return rows; }
    BGTile* GetTile(int column, int row) const;
    bool HasGrid() const { return !tiles.empty(); }
    const math::Vec2& GetBoundsMin() const { return boundsMin; }
    const math::Vec2& GetBoundsMax() const { return boundsMax; }
    const std::string& GetBackgroundImage() const { return backgroundImage; }
    const std::vector<std::unique_ptr<BGElement>>& GetBackgroundLayer() const { return backgroundLayer; }
    const std::vector<std::unique_ptr<BGElement>>& GetForegroundLayer() const { return foregroundLayer; }
    const std::vector<std::unique_ptr<BGPath>>& GetPaths() const { return paths; }
    const std::vector<std::unique_ptr<BGWaypoint>>& GetWaypoints() const { return waypoints; }
    int GetLastPathId() const { return lastPathId; }

    std::unique_ptr<BGSceneEditor> editor;
    math::Vec2 gridStep;
    int editorKey = kEditorKey;

private:
    bool OverUI(const math::Vec2& point) const;
    void DrawTiles(float zoom);

    math::Vec2 tileSize;
    int columns = 9;
    int rows = 9;
    std::vector<std::unique_ptr<BGTile>> tiles;
    std::string backgroundImage;
    math::Vec2 boundsMin{0.0f, 0.0f};
    math::Vec2 boundsMax{1.0f, 1.0f};
    std::vector<std::unique_ptr<BGElement>> backgroundLayer;
    std::vector<std::unique_ptr<BGElement>> foregroundLayer;
    std::vector<std::unique_ptr<BGPath>> paths;
    std::vector<std::unique_ptr<BGWaypoint>> waypoints;
    int lastPathId = 0;
    math::Vec2 camera{0.0f, 0.0f};
    float zoom = 1.0f;
    std::string filePath;
};

} // namespace background
