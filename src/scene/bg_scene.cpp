/*
 * Reads, writes, updates and draws a background made of a repeating tile grid, two element layers,
 * paths and waypoints, and passes input on to an optional editor. Reading clears the old content
 * and builds tiles, paths, elements and waypoints in turn. Each Tick clamps the camera and then
 * updates the visible elements; RenderBackground should run before RenderForeground, and both
 * store the zoom that later clamping and visibility tests use. The scene owns its objects through
 * unique pointers, so a call that hands one out also hands over the duty to delete it.
 */
#include "scene/bg_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "graphics/image.h"
#include "ui/ui_manager.h"

namespace background {

namespace {

// The screen size in pixels when the last scene was made.
math::Vec2 g_recordedScreen{float(screen::kDesignWidth), float(screen::kDesignHeight)};

// A cell number as an int, defined for every value.
int Cell(float value) {
    // Converting a float outside the int range is undefined, so such values become 0. The test is
    // written so that NaN fails it as well.
    if (!(value > -1.0e9f && value < 1.0e9f))
        return 0;
    return int(value);
}

// Stable, so entries with the same id keep the order in which they were added.
template <typename T> void SortById(std::vector<std::unique_ptr<T>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
}

} // namespace

// Shared by all scenes. While it is not set, the editor key opens nothing.
std::function<bool()> BGScene::cheatModeQuery;

BGScene::BGScene()
    : gridStep(32.0f / screen::values.Width(), 32.0f / screen::values.Height()),
      tileSize(512.0f / screen::values.Width(), 512.0f / screen::values.Height()) {
    // Any new scene records the screen size, a prefab too, so ScreenRatio is 1 right afterwards
    // and differs only once the screen size has changed.
    g_recordedScreen = math::Vec2(screen::values.Width(), screen::values.Height());
}

BGScene::~BGScene() {
    // Comes before the editor is dropped, because ClearElements has the editor close its
    // sub-editor while the elements still exist.
    ClearElements();
    editor.reset();
}

math::Vec2 BGScene::ScreenRatio() {
    return math::Vec2(g_recordedScreen.x / screen::values.Width(),
                      g_recordedScreen.y / screen::values.Height());
}

// ---------------------------------------------------------------------------------------------
// Files

bool BGScene::Load(const std::string& path) {
    filePath = path;
    lua_State* state = script::NewState(false);
    // On failure the scene keeps its old content, though filePath already names the new file.
    if (!state || !script::DoFile(state, path)) {
        ELOG(MSG_ERROR) << "Unable to load Background " << path << "!";
        if (state)
            script::CloseState(state);
        return false;
    }
    // The Lua table object lives inside this call, so it is gone before the state it refers to is
    // closed.
    LoadFromObject(state, true);
    script::CloseState(state);
    return true;
}

void BGScene::LoadFromObject(lua_State* state, bool loadImages) {
    script::LuaObject table;
    script::GetGlobal(table, state, "BGScene");
    ReadTable(table, loadImages);
}

// The old elements, paths and waypoints go first, so a value that is not a table leaves the scene
// without them. Without loadImages no grid or picture is made, but elements, paths and waypoints
// are still read.
void BGScene::ReadTable(const script::LuaObject& table, bool loadImages) {
    ClearElements();
    if (!table.IsTable())
        return;
    const math::Vec2 ratio = ScreenRatio();
    script::LuaObject info, list;
    script::GetField(info, table, "Info");
    bool makeImages = loadImages;
    if (info.IsTable()) {
        script::GetString(backgroundImage, info, "BackgroundImg", "");
        script::GetVec2(boundsMin, info, "Min", math::Vec2(0.0f, 0.0f));
        script::GetVec2(boundsMax, info, "Max", math::Vec2(1.0f, 1.0f));
        math::Vec2 size;
        script::GetVec2(size, info, "TileSize", tileSize);
        // Missing values fall back to the grid the scene has now.
        const int width = script::GetInt(info, "Width", columns);
        const int height = script::GetInt(info, "Height", rows);
        if (width > 0 && height > 0) {
            if (loadImages) {
                // SetGrid also sets the bounds to the extent of the grid, which replaces the Min
                // and Max read above.
                SetGrid(width, height, size);
                script::GetField(list, table, "BackgroundTiles");
                const int count = list.IsTable() ? list.GetCount() : 0;
                // HasGrid is checked because SetGrid may refuse the size, and the defaults below
                // divide by columns.
                for (int i = 1; i <= count && HasGrid(); ++i) {
                    const script::LuaObject entry = list.GetByIndex(i);
                    if (!entry.IsTable())
                        continue;
                    std::string image;
                    script::GetString(image, entry, "Img", "");
                    // Entries without x and y fill the grid row by row: with 4 columns, entry 6
                    // lands at column 1, row 1. SetTile ignores cells outside the grid.
                    const int x = script::GetInt(entry, "x", (i - 1) % columns);
                    const int y = script::GetInt(entry, "y", (i - 1) / columns);
                    SetTile(x, y, image, script::GetInt(entry, "Rot", 0));
                }
            } else {
                makeImages = false;
            }
        }
    }
    // A named background picture takes the place of any tiles read above, since SetBackgroundImage
    // frees the grid first.
    if (makeImages && !backgroundImage.empty())
        SetBackgroundImage(backgroundImage);

    script::GetField(list, table, "Paths");
    if (list.IsTable()) {
        const int count = list.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = list.GetByIndex(i);
            script::LuaObject nodes;
            script::GetField(nodes, entry, "Nodes");
            if (!entry.IsTable() || !nodes.IsTable())
                continue;
            math::Spline2D spline;
            // Raised before the points are added so that a long path has room for all of its
            // nodes.
            spline.maxPoints = std::max(spline.maxPoints, nodes.GetCount());
            const int nodeCount = nodes.GetCount();
            for (int k = 1; k <= nodeCount; ++k) {
                math::Vec2 point;
                script::ToVec2(point, nodes.GetByIndex(k), math::Vec2(0.0f, 0.0f));
                spline.AddPoint(math::Vec2(point.x * ratio.x, point.y * ratio.y));
            }
            // Without an ID the path gets -1, which AddPath turns into the next number after
            // lastPathId.
            AddPath(spline, script::GetInt(entry, "ID", -1));
        }
    }
    SortById(paths);
    // Counted anew from the paths just read, since ClearElements leaves the number of the previous
    // scene in place.
    lastPathId = 0;
    for (const auto& path : paths)
        lastPathId = std::max(lastPathId, path->id);

    script::GetField(list, table, "Background");
    if (list.IsTable()) {
        const int count = list.GetCount();
        // Entries that give no element are skipped, and AddElement picks the layer from the
        // element's sort value.
        for (int i = 1; i <= count; ++i)
            if (std::unique_ptr<BGElement> element = BGElement::CreateFromTable(this, list.GetByIndex(i)))
                AddElement(std::move(element));
    }

    script::GetField(list, table, "Waypoints");
    if (list.IsTable()) {
        const int count = list.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = list.GetByIndex(i);
            if (!entry.IsTable())
                continue;
            math::Vec2 pos;
            script::GetVec2(pos, entry, "Pos", math::Vec2(0.0f, 0.0f));
            // A missing ID arrives as -1, for which AddWaypoint picks a free number.
            AddWaypoint(math::Vec2(pos.x * ratio.x, pos.y * ratio.y), script::GetInt(entry, "ID", -1));
        }
    }
    SortById(waypoints);
}

// Returns false when the file cannot be opened, and otherwise what Close reports. The editor's
// sub-editor is closed before anything is written.
bool BGScene::Save(const std::string& path) {
    if (editor)
        editor->CloseSubEditor();
    script::WriteLua writer;
    if (!writer.Open(path))
        return false;
    writer.BeginTable("BGScene");
    writer.BeginTable("Info");
    writer.WriteString("BackgroundImg", backgroundImage);
    writer.WriteVec2("Min", boundsMin);
    writer.WriteVec2("Max", boundsMax);
    // A scene without tiles says so: its unused grid size would make empty tiles when read back.
    writer.WriteInt("Width", HasGrid() ? columns : 0);
    writer.WriteInt("Height", HasGrid() ? rows : 0);
    writer.WriteVec2("TileSize", tileSize);
    writer.EndTable(true);
    writer.BeginTable("Background");
    // Both layers go into one list; reading sorts the elements back into layers by their sort
    // value, so the order of the layers here does not matter.
    for (const auto& element : foregroundLayer)
        element->Save(writer);
    for (const auto& element : backgroundLayer)
        element->Save(writer);
    writer.EndTable(true);
    writer.BeginTable("Paths");
    for (const auto& path : paths) {
        writer.BeginTable("");
        writer.WriteInt("ID", path->id);
        writer.BeginTable("Nodes");
        for (int i = 0; i < path->spline.GetPointCount(); ++i) {
            const math::Spline2D::Point* point = path->spline.GetPoint(i);
            writer.PrintLine("{ %f, %f }, ", double(point->x), double(point->y));
        }
        writer.EndTable(true);
        writer.EndTable(true);
    }
    writer.EndTable(true);
    if (HasGrid()) {
        writer.BeginTable("BackgroundTiles");
        for (const auto& tile : tiles) {
            writer.BeginTable("");
            writer.WriteString("Img", tile->imageName);
            writer.WriteInt("x", tile->x);
            writer.WriteInt("y", tile->y);
            writer.WriteInt("Rot", tile->rotation);
            writer.EndTable(true);
        }
        writer.EndTable(true);
    }
    if (!waypoints.empty()) {
        writer.BeginTable("Waypoints");
        for (const auto& waypoint : waypoints) {
            writer.BeginTable("");
            writer.WriteVec2("Pos", waypoint->position);
            writer.WriteInt("ID", waypoint->id);
            writer.EndTable(true);
        }
        writer.EndTable(true);
    }
    writer.EndTable(false);
    return writer.Close();
}

// ---------------------------------------------------------------------------------------------
// Tiles

BGTile* BGScene::GetTile(int column, int row) const {
    // The tiles are tested as well because the scene can have column and row counts without any
    // tiles. Valid cells are stored row by row.
    if (column < 0 || row < 0 || column >= columns || row >= rows || tiles.empty())
        return nullptr;
    return tiles[size_t(column + row * columns)].get();
}

void BGScene::SetGrid(int columnCount, int rowCount, const math::Vec2& size) {
    // The product is taken in 64 bits, so large counts cannot overflow and slip below the limit. A
    // refused size leaves the present grid untouched.
    if (columnCount < 0 || rowCount < 0 || int64_t(columnCount) * rowCount > kMaxTiles) {
        ELOG(MSG_ERROR) << "Background grid " << columnCount << " x " << rowCount << " refused: at most "
                        << kMaxTiles << " tiles";
        return;
    }
    std::vector<std::unique_ptr<BGTile>> old;
    old.swap(tiles);
    const int oldColumns = columns, oldRows = rows;
    columns = columnCount;
    rows = rowCount;
    tileSize = size;
    tiles.resize(size_t(columns) * size_t(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto tile = std::make_unique<BGTile>();
            // Cells that exist in both grids keep their picture. The index is computed with each
            // grid's own width: going from 4 to 3 columns, cell (2, 1) moves from index 6 to index
            // 5.
            if (!old.empty() && c < oldColumns && r < oldRows) {
                const BGTile& previous = *old[size_t(c + r * oldColumns)];
                tile->imageName = previous.imageName;
                tile->x = previous.x;
                tile->y = previous.y;
                tile->rotation = previous.rotation;
                if (previous.sprite.HasImage())
                    tile->sprite.Setup(tile->imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f),
                                       false);
            } else {
                tile->x = c;
                tile->y = r;
            }
            tiles[size_t(c + r * columns)] = std::move(tile);
        }
    }
    // The bounds always follow the grid, so the camera limits change with it; a caller that wants
    // others must set them afterwards.
    boundsMin = math::Vec2(0.0f, 0.0f);
    boundsMax = math::Vec2(float(columns) * tileSize.x, float(rows) * tileSize.y);
}

// Returns null for a cell outside the grid. The tile stays owned by the scene, and the next
// SetGrid or FreeTiles makes the pointer invalid.
BGTile* BGScene::SetTile(int column, int row, const std::string& image, int rotation) {
    BGTile* tile = GetTile(column, row);
    if (!tile)
        return nullptr;
    tile->imageName = image;
    tile->sprite.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (const Image* picture = tile->sprite.GetImage()) {
        const float pw = float(picture->GetWidth()), ph = float(picture->GetHeight());
        // One texel in from each edge, so that neighbouring tiles do not bleed into each other.
        if (pw > 0.0f && ph > 0.0f) {
            // For a picture 256 texels wide the range runs from about 0.0039 to 0.9961.
            tile->sprite.uv1 = math::Vec2(1.0f / pw, 1.0f / ph);
            tile->sprite.uv2 = math::Vec2(1.0f - 1.0f / pw, 1.0f - 1.0f / ph);
        }
    }
    tile->rotation = rotation;
    // The sprite draws with its own orientation, while the tile's rotation is the value that Save
    // writes.
    tile->sprite.orientation = rotation;
    return tile;
}

void BGScene::SetBackgroundImage(const std::string& image) {
    // The old grid goes even if the new picture cannot be found; the scene then has no tiles.
    FreeTiles();
    ui::UISprite probe;
    probe.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (!probe.HasImage())
        return;
    math::Vec2 size;
    // The probe sprite exists only to learn the picture's natural size, which becomes the size of
    // the single tile and so the scene's bounds.
    probe.GetSize(size, 1.0f);
    SetGrid(1, 1, size);
    SetTile(0, 0, image, 0);
}

// The counts go to zero together with the list, so that no cell number passes for valid.
void BGScene::FreeTiles() {
    tiles.clear();
    columns = 0;
    rows = 0;
}

// ---------------------------------------------------------------------------------------------
// Camera, update and drawing

void BGScene::SetCamera(const math::Vec2& position) {
    // The upper limit is applied last: a scene smaller than the view ends at max - 1/zoom.
    camera.x = std::min(std::max(position.x, boundsMin.x), boundsMax.x - 1.0f / zoom);
    // The view shows 1/zoom of the scene, so with bounds from 0 to 3 and zoom 2 the camera stays
    // between 0 and 2.5.
    camera.y = std::min(std::max(position.y, boundsMin.y), boundsMax.y - 1.0f / zoom);
}

// The mouse is given in screen fractions. Each move goes through SetCamera, so scrolling stops at
// the scene's bounds.
void BGScene::EdgeScroll(const math::Vec2& mouse, float dt) {
    const float d = dt * kEdgeScrollSpeed;
    const math::Vec2 start = camera;
    if (mouse.x < kEdgeScrollMargin)
        SetCamera(math::Vec2(start.x - d, start.y));
    else if (mouse.x > 1.0f - kEdgeScrollMargin)
        SetCamera(math::Vec2(start.x + d, start.y));
    // Both moves start from the camera before the call: in a corner only the vertical one remains.
    if (mouse.y < kEdgeScrollMargin)
        SetCamera(math::Vec2(start.x, start.y - d));
    else if (mouse.y > 1.0f - kEdgeScrollMargin)
        SetCamera(math::Vec2(start.x, start.y + d));
}

void BGScene::Tick(float dt) {
    // Clamps again, because the zoom or the bounds may have changed since the camera was last set.
    SetCamera(camera);
    for (const auto& tile : tiles)
        tile->sprite.Update(dt);
    for (const auto* layer : {&backgroundLayer, &foregroundLayer})
        for (size_t i = 0; i < layer->size(); ++i) {
            BGElement& element = *(*layer)[i];
            // Elements out of view stand still, and their pictures are not loaded until they come
            // into view.
            if (element.IsVisible(camera, zoom))
                element.Tick(dt);
        }
    if (editor)
        editor->Tick(dt);
}

void BGScene::DrawTiles(float drawZoom) {
    // The size tests below are written in the negative so that NaN is refused too.
    const float tw = tileSize.x, th = tileSize.y;
    // Tiles smaller than a pixel (or none at all) are not drawn: they would cost millions of cells.
    if (tiles.empty() || columns <= 0 || rows <= 0 || !(tw >= screen::values.inverseWidth) ||
        !(th >= screen::values.inverseHeight))
        return;
    // The cell under the camera and the number of cells across one view at zoom 1. With the camera
    // at 2.6 and tiles 0.5 wide, cx is 5 and nx is 3, so the loop tries columns 2 to 9.
    const int cx = Cell(camera.x / tw), cy = Cell(camera.y / th);
    const int nx = Cell(1.0f / tw) + 1, ny = Cell(1.0f / th);
    // Cell numbers run past the grid on purpose and are folded back into it. With 4 columns, cells
    // -1 and 5 both show column 1.
    for (int i = cx - nx; i <= cx + nx + 1; ++i) {
        for (int j = cy - ny - 1; j <= cy + ny + 1; ++j) {
            const math::Vec2 p(float(i) * tw, float(j) * th);
            const math::Vec2 q = p + tileSize;
            // Skips cells that lie fully outside the screen, where the visible range is 0 to 1 on
            // both axes after zooming.
            if (!(drawZoom * (p.x - camera.x) < 1.0f && drawZoom * (p.y - camera.y) < 1.0f &&
                  drawZoom * (q.x - camera.x) > 0.0f && drawZoom * (q.y - camera.y) > 0.0f))
                continue;
            // The grid repeats in every direction, mirrored through the absolute value on the negative side.
            BGTile& tile = *tiles[size_t(std::abs(i) % columns + (std::abs(j) % rows) * columns)];
            // One tile can appear in several cells in the same frame, so its sprite gets a new
            // rectangle before each draw.
            tile.sprite.pos = (p - camera) * drawZoom;
            tile.sprite.size = tileSize * drawZoom;
            tile.sprite.Render();
        }
    }
}

void BGScene::RenderBackground(float drawZoom) {
    // Kept for the clamp in SetCamera and the visibility test in Tick, which have no zoom
    // argument.
    zoom = drawZoom;
    DrawTiles(drawZoom);
    for (const auto& element : backgroundLayer)
        if (element->IsVisible(camera, zoom))
            element->Render(camera, zoom);
}

// The editor can hide the foreground elements, but its own drawing and overlays come last and lie
// on top of everything.
void BGScene::RenderForeground(float drawZoom) {
    zoom = drawZoom;
    if (!editor || !editor->HidesForeground()) {
        for (const auto& element : foregroundLayer)
            if (element->IsVisible(camera, zoom))
                element->Render(camera, zoom);
    }
    if (editor) {
        editor->Render(camera, zoom);
        if (editor->WantsOverlays())
            RenderEditorOverlay(camera, zoom);
    }
}

void BGScene::RenderEditorOverlay(const math::Vec2& view, float drawZoom) {
    for (const auto* layer : {&foregroundLayer, &backgroundLayer})
        for (const auto& element : *layer)
            element->RenderBounds(view, drawZoom);
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    for (const auto& path : paths) {
        debug.AddSpline(&path->spline, 0.01f, 0x64FFFFFFu, false, view * drawZoom, drawZoom);
        // A path without points has no first point and gets no label.
        if (const math::Spline2D::Point* first = path->spline.GetPoint(0))
            FontManager::Instance().Print(math::Vec2(first->x, first->y) - view, "PATH_%i", path->id);
    }
    // Half the marker's side, 3 pixels, whatever the zoom; FindWaypointAt uses the same distance.
    const math::Vec2 m(3.0f / screen::values.Width(), 3.0f / screen::values.Height());
    for (const auto& waypoint : waypoints) {
        const math::Vec2 at = (waypoint->position - view) * drawZoom;
        debug.AddBox2D(at - m, at + m, 0xFFFF0000u, false);
        if (waypoint->id >= 0)
            FontManager::Instance().Print(at, "WP_%i", waypoint->id);
    }
}

// ---------------------------------------------------------------------------------------------
// Elements, paths and waypoints

void BGScene::AddElement(std::unique_ptr<BGElement> element) {
    if (!element)
        return;
    // A sort of exactly 0 goes to the foreground. The layer is chosen at this moment, so a later
    // change of sort does not move the element by itself.
    auto& layer = element->sort < 0.0f ? backgroundLayer : foregroundLayer;
    layer.push_back(std::move(element));
    // Ascending, so higher values are drawn later and on top. The order among equal values is not
    // fixed.
    std::sort(layer.begin(), layer.end(), [](const auto& a, const auto& b) { return a->sort < b->sort; });
}

// Takes the element out without deleting it. On true the caller must delete it or add it again; on
// false nothing has changed.
bool BGScene::RemoveElement(BGElement* element) {
    for (auto* layer : {&foregroundLayer, &backgroundLayer}) {
        for (auto it = layer->rbegin(); it != layer->rend(); ++it) {
            if (it->get() != element)
                continue;
            it->release(); // the caller owns it now
            // A reverse iterator's base points one place past its element, so the step by one is
            // needed to erase the right one. The pointer was released before, or erasing would
            // delete the object.
            layer->erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

// Searches the foreground first and each layer from its end, the reverse of the drawing order, so
// the topmost element under the point is the one deleted. At most one goes per call.
bool BGScene::DeleteElementAt(const math::Vec2& point) {
    for (auto* layer : {&foregroundLayer, &backgroundLayer}) {
        for (auto it = layer->rbegin(); it != layer->rend(); ++it) {
            if (!(*it)->pickable || !(*it)->Contains(point))
                continue;
            layer->erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

// Copies the points, so the caller keeps its spline. With lastPathId at 4, a path given id 7
// raises it to 7, and the next path with -1 becomes 8.
void BGScene::AddPath(const math::Spline2D& spline, int id) {
    if (id == -1)
        id = lastPathId + 1;
    // Raised for given ids too, so that a path without one never repeats an id read before it.
    lastPathId = std::max(lastPathId, id);
    auto path = std::make_unique<BGPath>(this);
    path->id = id;
    path->spline.maxPoints = std::max(path->spline.maxPoints, spline.GetPointCount());
    for (int i = 0; i < spline.GetPointCount(); ++i) {
        const math::Spline2D::Point* point = spline.GetPoint(i);
        path->spline.AddPoint(math::Vec2(point->x, point->y));
    }
    paths.push_back(std::move(path));
    SortById(paths);
}

// Returns the first match in id order, which need not be the closest path. The scene keeps
// ownership.
BGPath* BGScene::FindPathAt(const math::Vec2& point) {
    for (const auto& path : paths) {
        math::Vec2 nearest;
        if (path->spline.GetNearestPosition(point, nearest, 0.0125f))
            return path.get();
    }
    return nullptr;
}

// lastPathId is not lowered, so a path added next does not take over the deleted id.
bool BGScene::DeletePathAt(const math::Vec2& point) {
    BGPath* found = FindPathAt(point);
    if (!found)
        return false;
    paths.erase(std::find_if(paths.begin(), paths.end(), [&](const auto& p) { return p.get() == found; }));
    return true;
}

// A negative id asks for the lowest free number from 1 to 254; when all are taken the waypoint
// shares 254. Ids given by the caller are stored without a check for duplicates.
BGWaypoint* BGScene::AddWaypoint(const math::Vec2& position, int id) {
    if (id < 0) {
        id = 254;
        for (int candidate = 1; candidate <= 254; ++candidate) {
            if (!FindWaypointById(candidate)) {
                id = candidate;
                break;
            }
        }
    }
    auto waypoint = std::make_unique<BGWaypoint>();
    waypoint->position = position;
    waypoint->id = id;
    // Sorting moves the unique pointers and not the waypoints, so this address stays valid
    // afterwards.
    BGWaypoint* added = waypoint.get();
    waypoints.push_back(std::move(waypoint));
    SortById(waypoints);
    return added;
}

// The index is written only on success, and it holds only until waypoints are added or removed. Of
// several equal ids the first is returned.
BGWaypoint* BGScene::FindWaypointById(int id, int* index) const {
    for (size_t i = 0; i < waypoints.size(); ++i) {
        if (waypoints[i]->id == id) {
            if (index)
                *index = int(i);
            return waypoints[i].get();
        }
    }
    return nullptr;
}

// Accepts a point up to 3 pixels away on each axis, measured at zoom 1. With remove set, the
// caller has to delete the result; without it, the scene still owns the waypoint.
BGWaypoint* BGScene::FindWaypointAt(const math::Vec2& point, bool remove) {
    const float mx = 3.0f / screen::values.Width(), my = 3.0f / screen::values.Height();
    for (auto it = waypoints.begin(); it != waypoints.end(); ++it) {
        const math::Vec2 d = (*it)->position - point;
        if (std::fabs(d.x) > mx || std::fabs(d.y) > my)
            continue;
        BGWaypoint* found = it->get();
        if (remove) {
            it->release(); // the caller owns it now
            waypoints.erase(it);
        }
        // Returning straight after the erase matters, since the iterator is no longer valid then.
        return found;
    }
    return nullptr;
}

// Copies the elements that touch the rectangle into a new scene without tiles, paths or waypoints.
// This scene is not changed.
std::unique_ptr<BGScene> BGScene::CreatePrefab(const math::Vec2& cornerA, const math::Vec2& cornerB) const {
    auto prefab = std::make_unique<BGScene>();
    prefab->FreeTiles();
    prefab->boundsMin = math::Vec2(0.0f, 0.0f);
    prefab->boundsMax = math::Vec2(0.0f, 0.0f);
    for (const auto* layer : {&foregroundLayer, &backgroundLayer}) {
        for (const auto& element : *layer) {
            if (!element->Overlaps(cornerA, cornerB))
                continue;
            // Clone would tie the copy to this scene, so the element is created with the prefab as
            // its owner instead.
            std::unique_ptr<BGElement> copy = BGElement::CreateByType(prefab.get(), element->GetTypeName());
            if (!copy)
                continue;
            copy->CopyFrom(*element);
            // The copy leaves size out; a prefab written at once would keep none.
            copy->size = element->size;
            if (auto* decal = dynamic_cast<BGDecal*>(copy.get()))
                decal->sizeFromFile = true;
            // Comes after the size because the radius is computed from it.
            copy->UpdateRadius();
            // Positions become relative to cornerB: with cornerB at 0.5, an element at 0.4 is
            // stored at -0.1. The initial position follows, so a panning copy returns to its place
            // in the prefab.
            copy->position = copy->position - cornerB;
            copy->initialPosition = copy->position;
            prefab->AddElement(std::move(copy));
        }
    }
    return prefab;
}

// The editor closes its sub-editor first, while the elements still exist. The grid and its tiles
// stay; only their sprites are released.
void BGScene::ClearElements() {
    if (editor)
        editor->CloseSubEditor();
    backgroundLayer.clear();
    foregroundLayer.clear();
    paths.clear();
    waypoints.clear();
    for (const auto& tile : tiles)
        tile->sprite.Release();
}

// Elements that were never loaded from a table are left as they are, because RestoreState has
// nothing saved for them.
void BGScene::ResetElements() {
    for (const auto* layer : {&backgroundLayer, &foregroundLayer})
        for (const auto& element : *layer)
            element->RestoreState();
}

// Lets go of pictures while all objects stay in the scene. Elements take part through
// ReleaseResource, which does nothing for kinds that do not override it.
void BGScene::UnloadResources() {
    for (const auto& tile : tiles)
        tile->sprite.UnloadImage();
    for (const auto* layer : {&backgroundLayer, &foregroundLayer})
        for (const auto& element : *layer)
            element->ReleaseResource();
}

// Closes the editor, starts animated tile sprites from the beginning and returns elements to their
// loaded state. The camera, paths and waypoints are left alone.
void BGScene::Restart() {
    editor.reset();
    for (const auto& tile : tiles) {
        tile->sprite.time = 0.0f;
        tile->sprite.cycles = 0;
    }
    ResetElements();
}

// ---------------------------------------------------------------------------------------------
// Input and the editor

bool BGScene::OverUI(const math::Vec2& point) const {
    // Without a current UI manager no point counts as covered.
    const ui::UIManager* manager = ui::UIManager::Current();
    return manager && manager->IsPointOverUI(point);
}

// Clicks on the UI are kept from the editor, so using a panel does not also act on the scene
// beneath it. Mouse moves and the wheel are passed on without this test.
void BGScene::OnMouseDown(int button, const math::Vec2& point) {
    if (editor && !OverUI(point))
        editor->OnMouseDown(button, point);
}

void BGScene::OnMouseUp(int button, const math::Vec2& point) {
    if (editor && !OverUI(point))
        editor->OnMouseUp(button, point);
}

void BGScene::OnMouseMove(const math::Vec2& from, const math::Vec2& to) {
    if (editor)
        editor->OnMouseMove(from, to);
}

void BGScene::OnMouseWheel(int direction, const math::Vec2& point) {
    if (editor)
        editor->OnMouseWheel(direction, point);
}

bool BGScene::OnKeyDown(int key) {
    // The query is checked for being set before it is called, since calling an empty std::function
    // throws.
    if (key == editorKey && cheatModeQuery && cheatModeQuery()) {
        if (editor) {
            editor.reset();
        } else if (BGSceneEditor::Factory()) {
            // The factory gets this scene by reference, so the editor must not outlive it; the
            // scene owns the editor and drops it in its destructor.
            editor = BGSceneEditor::Factory()(*this);
        } else {
            ELOG(MSG_WARNING) << "The background editor is not available in this build";
        }
    }
    // This runs after the toggle, so the key that opens the editor also reaches the new editor,
    // while the key that closes it returns false.
    return editor ? editor->OnKeyDown(key) : false;
}

void BGScene::ForwardKey(int key) {
    if (editor)
        editor->ForwardKey(key);
}

} // namespace background
