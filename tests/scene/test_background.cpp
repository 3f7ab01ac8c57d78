// Background scenes: the file form and its round trip, the repeating tile grid, the camera and edge
// scrolling, the two layers around the UI, paths, waypoints, prefabs, resets, the editor hooks (with a
// stand-in editor) and the nine element kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "foundation/frame_timer.h"
#include "graphics/debug_draw.h"
#include "scene/bg_scene.h"
#include "scene/biped.h"
#include "scene/part2d_cache.h"
#include "scene/scene_test_support.h"
#include "scene/sfx_softbody.h"

namespace {

using background::BGElement;
using background::BGScene;
using scene_test::LogCapture;

// What the scene passes to its editor, and the switches the scene asks it about.
class StandInEditor : public background::BGSceneEditor {
public:
    void Tick(float) override { ++ticks; }
    void Render(const math::Vec2&, float) override { ++renders; }
    // Notes the key and reports it as handled. The scene's own answer can still differ: the key
    // that closes the editor makes BGScene::OnKeyDown return false, though nothing here does.
    bool OnKeyDown(int key) override {
        keys.push_back(key);
        return true;
    }
    void ForwardKey(int key) override { forwarded.push_back(key); }
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override { ++moves; }
    void OnMouseDown(int, const math::Vec2&) override { ++downs; }
    void OnMouseUp(int, const math::Vec2&) override { ++ups; }
    void OnMouseWheel(int, const math::Vec2&) override { ++wheels; }
    void CloseSubEditor() override { ++subEditorsClosed; }
    bool WantsOverlays() const override { return overlays; }
    bool HidesForeground() const override { return hideForeground; }

    // Counters for calls whose arguments the tests don't compare; the keys are kept in order
    // below, because the tests check which key arrived and by which of the two routes.
    int ticks = 0, renders = 0, moves = 0, downs = 0, ups = 0, wheels = 0, subEditorsClosed = 0;
    std::vector<int> keys, forwarded;
    bool overlays = false;
    bool hideForeground = false;
};

// Gives each test clean shared state and three pictures with known pixel sizes. On the 1024 x 768
// screen "tile" measures 0.5 x 0.667 of the screen, "cloud" 0.0625 x 0.042 and "big" 1 x 2; the
// expected sizes and bounds in the tests follow from these.
class Background : public testing::Test {
protected:
    void SetUp() override {
        scene_test::ResetScene();
        scene_test::AddPicture("tile", 512, 512);
        scene_test::AddPicture("cloud", 64, 32);
        scene_test::AddPicture("big", 1024, 1536);
        // Both hooks are static and outlive any scene, so one left set by a test would change how
        // the editor key behaves in the next. They are cleared before and after each test.
        BGScene::cheatModeQuery = nullptr;
        background::BGSceneEditor::Factory() = nullptr;
    }
    // Takes down in order: queued debug shapes, then the UI panels, then the graphics instance,
    // and last the sprite set and caches through ResetScene. A test that never started a renderer
    // runs through the same steps.
    void TearDown() override {
        BGScene::cheatModeQuery = nullptr;
        background::BGSceneEditor::Factory() = nullptr;
        dd::DebugDraw::Instance().Flush();
        ui::UIManager::ResetForTests();
        Graphics::DestroyInstance();
        scene_test::ResetScene();
    }
    // The whole of a file in the scratch directory as one string. A file that can't be opened
    // gives an empty string, so a search in it finds nothing and the test fails there.
    std::string Text(const std::string& path) {
        std::ifstream in(dir.root / path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A scene read from the given members of the BGScene table.
    std::unique_ptr<BGScene> Scene(const std::string& members) {
        // Each call overwrites the same scene.lua. A scene made earlier keeps what it has read,
        // but the file then holds only the newest table.
        dir.Write("scene.lua", "BGScene = { " + members + " }");
        auto scene = std::make_unique<BGScene>();
        // EXPECT and not ASSERT, because ASSERT macros need a function returning void. A failed
        // load is therefore reported and the scene is still returned.
        EXPECT_TRUE(scene->Load("scene.lua"));
        return scene;
    }

    scene_test::ScratchDir dir;
    LogCapture log;
};

// The camera is the view's upper left corner and the view is one unit wide and high, so the
// camera's upper limit is the bounds' maximum less 1 on each axis.
TEST_F(Background, GridsSetTheBoundsAndTheCameraStaysInside) {
    BGScene scene;
    // 9 columns of 0.5 make 4.5, and 9 rows of 512/768 make 6.
    scene.SetGrid(9, 9, math::Vec2(0.5f, 512.0f / 768.0f));
    EXPECT_EQ(scene.GetBoundsMin(), math::Vec2(0.0f, 0.0f));
    EXPECT_NEAR(scene.GetBoundsMax().x, 4.5f, 1e-5f);
    EXPECT_NEAR(scene.GetBoundsMax().y, 6.0f, 1e-5f);
    // Below the bounds, inside them and beyond them. The last one stops at 4.5 - 1 = 3.5 across
    // and 6 - 1 = 5 down.
    struct Case {
        math::Vec2 asked, camera;
    } cases[] = {{{-1.0f, -1.0f}, {0.0f, 0.0f}}, {{2.0f, 3.0f}, {2.0f, 3.0f}}, {{9.0f, 9.0f}, {3.5f, 5.0f}}};
    for (const Case& c : cases) {
        scene.SetCamera(c.asked);
        EXPECT_NEAR(scene.GetCamera().x, c.camera.x, 1e-5f);
        EXPECT_NEAR(scene.GetCamera().y, c.camera.y, 1e-5f);
    }
    // Smaller than the view: the upper limit wins, below the lower one.
    scene.SetGrid(1, 1, math::Vec2(0.5f, 0.5f));
    // The limits are now 0 below and 0.5 - 1 = -0.5 above. The asked 0.2 ends at -0.5, so raising
    // to the lower limit must come before cutting to the upper one.
    scene.SetCamera(math::Vec2(0.2f, 0.2f));
    EXPECT_NEAR(scene.GetCamera().x, -0.5f, 1e-6f);
    // Grids beyond the limit are refused and logged.
    scene.SetGrid(100000, 100000, math::Vec2(0.5f, 0.5f));
    // A refused grid leaves the one before it in place, here the 1 x 1 grid set above.
    EXPECT_EQ(scene.GetColumns(), 1);
    EXPECT_TRUE(log.Contains("Background grid 100000 x 100000 refused"));
}

// The pointer positions close in on where the edge zone ends: 0.019 scrolls and 0.021 does not,
// 0.985 scrolls and 0.979 does not. In a corner both axes qualify, and the vertical one wins. A
// step of 0.1 seconds moves the camera by 0.08, a speed of 0.8 a second.
TEST_F(Background, EdgeScrollingMovesTheCameraAndInACornerOnlyVertically) {
    struct Case {
        float x, y, dx, dy;
    } cases[] = {{0.5f, 0.5f, 0.0f, 0.0f},     {0.01f, 0.5f, -0.08f, 0.0f}, {0.99f, 0.5f, 0.08f, 0.0f},
                 {0.5f, 0.019f, 0.0f, -0.08f}, {0.5f, 0.985f, 0.0f, 0.08f}, {0.01f, 0.01f, 0.0f, -0.08f},
                 {0.99f, 0.99f, 0.0f, 0.08f},  {0.021f, 0.979f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        // A new scene for each case, so that the moves don't add up. The grid is 2 units on a
        // side, which lets the camera go from 0 to 1; starting at 0.5, no step of 0.08 is cut
        // short by the bounds.
        BGScene scene;
        scene.SetGrid(4, 4, math::Vec2(0.5f, 0.5f));
        scene.SetCamera(math::Vec2(0.5f, 0.5f));
        scene.EdgeScroll(math::Vec2(c.x, c.y), 0.1f);
        EXPECT_NEAR(scene.GetCamera().x, 0.5f + c.dx, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(scene.GetCamera().y, 0.5f + c.dy, 1e-6f) << c.x << "," << c.y;
    }
}

// A single tile has to fill the whole view, which only happens if drawing wraps cell numbers round
// the grid. Setting a tile does not wrap, as the last two checks show.
TEST_F(Background, TheGridRepeatsInEveryDirection) {
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    BGScene scene;
    // The cell is 512 x 512 pixels, so a 1024 x 768 view takes two cells across and one and a half
    // down, which means two rows.
    scene.SetGrid(1, 1, math::Vec2(0.5f, 512.0f / 768.0f));
    ASSERT_NE(scene.SetTile(0, 0, "tile", 0), nullptr);
    graphics->draws.clear();
    scene.RenderBackground(1.0f);
    // Cells 0 and 1 across (both column 0) and two rows: four quads, two of them side by side at the top.
    ASSERT_EQ(graphics->draws.size(), 4u);
    std::vector<float> tops;
    for (const auto& draw : graphics->draws) {
        float left = 1e9f, top = 1e9f;
        for (const gfx::Vertex& v : draw.vertices) {
            left = std::min(left, v.x);
            top = std::min(top, v.y);
        }
        // Only the upper row starts at the top of the screen; the second one starts 512 pixels
        // down and is passed over.
        if (top < 1.0f)
            tops.push_back(left);
    }
    ASSERT_EQ(tops.size(), 2u);
    // The distance is taken without its sign, so the test doesn't depend on which of the two quads
    // is drawn first. A cell of 0.5 on a screen 1024 wide gives 512.
    EXPECT_NEAR(std::fabs(tops[1] - tops[0]), 512.0f, 1.0f);
    // One texel in from the picture's edges.
    EXPECT_NEAR(scene.GetTile(0, 0)->sprite.uv1.x, 1.0f / 512.0f, 1e-7f);
    // Column 1 is one past the end of a one-column grid and -1 is before its start. Both are
    // refused and not folded back onto column 0.
    EXPECT_EQ(scene.SetTile(1, 0, "tile", 0), nullptr);
    EXPECT_EQ(scene.SetTile(-1, 0, "tile", 0), nullptr);
}

TEST_F(Background, ScenesLoadTheirTablesAndABackgroundPictureReplacesTheTiles) {
    // Each table mixes good entries with ones the loader must pass over without giving up the
    // rest: a string among the tiles, an unknown type, an empty type and a number among the
    // elements, a path without nodes and a string among the waypoints.
    auto scene = Scene(R"(
        Info = { Width = 2, Height = 1, TileSize = { 0.5, 0.5 }, Min = { 0.1, 0.1 }, Max = { 9, 9 } },
        BackgroundTiles = { { Img = "tile", Rot = 1 }, { Img = "tile", x = 0, y = 0 }, "junk" },
        Background = {
            { Type = "DECAL", SpriteImg = "cloud", Pos = { 0.1, 0.2 }, Size = { 0.2, 0.1 }, Sort = -0.5 },
            { Type = "decal", SpriteImg = "cloud", Sort = 0 },
            { Type = "spaceship" }, { Type = "" }, 17,
        },
        Paths = { { ID = 3, Nodes = { { 0, 0 }, { 1, 1 } } }, { ID = 7, Nodes = { { 0, 1 } } }, { Nodes = { { 1, 0 } } }, { ID = 2 } },
        Waypoints = { { Pos = { 0.5, 0.5 }, ID = 4 }, { Pos = { 0.2, 0.2 } }, "x" },
    )");
    EXPECT_EQ(scene->GetColumns(), 2);
    // The grid's bounds replace Min and Max.
    EXPECT_EQ(scene->GetBoundsMin(), math::Vec2(0.0f, 0.0f));
    // 2 columns of 0.5 and 1 row of 0.5, not the 9 x 9 that Info asks for.
    EXPECT_EQ(scene->GetBoundsMax(), math::Vec2(1.0f, 0.5f));
    EXPECT_EQ(scene->GetTile(0, 0)->rotation, 0); // the second entry set cell (0, 0) again
    // The sign of Sort picks the layer: -0.5 goes behind the UI, while 0 already counts as
    // foreground.
    EXPECT_EQ(scene->GetBackgroundLayer().size(), 1u);
    EXPECT_EQ(scene->GetForegroundLayer().size(), 1u);
    EXPECT_EQ(scene->GetBackgroundLayer()[0]->GetTypeCode(), BGElement::kDecal);
    // The path with ID 2 has no nodes and is dropped, whereas a path with a single node is kept.
    ASSERT_EQ(scene->GetPaths().size(), 3u);
    EXPECT_EQ(scene->GetPaths()[0]->id, 3);
    EXPECT_EQ(scene->GetPaths()[2]->id, 8); // no ID after 3 and 7
    EXPECT_EQ(scene->GetLastPathId(), 8);
    ASSERT_EQ(scene->GetWaypoints().size(), 2u);
    EXPECT_EQ(scene->GetWaypoints()[0]->id, 1); // the smallest free id, sorted first
    EXPECT_EQ(scene->GetWaypoints()[1]->id, 4);

    // The picture decides the grid: one cell of 1024/1024 x 1536/768 = 1 x 2. Width, Height and
    // the tile list are all overruled.
    auto pictured = Scene(R"(Info = { BackgroundImg = "big", Width = 3, Height = 3 },
                             BackgroundTiles = { { Img = "tile" } })");
    EXPECT_EQ(pictured->GetColumns(), 1);
    EXPECT_EQ(pictured->GetRows(), 1);
    EXPECT_EQ(pictured->GetBoundsMax(), math::Vec2(1.0f, 2.0f));
    EXPECT_EQ(pictured->GetTile(0, 0)->imageName, "big");

    // A file that does not run keeps what the scene had.
    EXPECT_FALSE(scene->Load("missing.lua"));
    EXPECT_TRUE(log.Contains("Unable to load Background missing.lua!"));
    // The failed load must not clear the scene first; the three paths read earlier are still
    // there.
    EXPECT_EQ(scene->GetPaths().size(), 3u);
}

// The round trip has one element with a negative Sort, one with a positive Sort and one with none.
// The biped names an animation that was never added, and must still be saved and read back.
TEST_F(Background, SavingWritesTheForegroundFirstAndReadsBackIntoTheLayers) {
    auto scene = Scene(R"(
        Info = { Width = 1, Height = 1, TileSize = { 0.5, 0.5 } },
        BackgroundTiles = { { Img = "tile", Rot = 2 } },
        Background = {
            { Type = "pandecal", SpriteImg = "cloud", Pos = { 0.1, 0.2 }, Size = { 0.2, 0.1 }, Dir = { 0.1, 0 },
              Sort = -1, Additive = 1, Alpha = 0.5 },
            { Type = "rotdecal", SpriteImg = "cloud", Pos = { 0.3, 0.4 }, Size = { 0.2, 0.1 }, Sort = 2, Rotation = 30 },
            { Type = "biped", Biped = "nobody", Pos = { 0.5, 0.5 }, Flipped = true },
        },
    )");
    ASSERT_TRUE(scene->Save("saved.lua"));
    const std::string text = Text("saved.lua");
    const size_t rot = text.find("rotdecal"), pan = text.find("pandecal");
    ASSERT_NE(rot, std::string::npos);
    EXPECT_LT(rot, pan);
    // An empty path table is written all the same, while the waypoint table is left out when there
    // are none.
    EXPECT_NE(text.find("Paths = "), std::string::npos);
    EXPECT_EQ(text.find("Waypoints"), std::string::npos);
    EXPECT_NE(text.find("Additive = 1,"), std::string::npos);
    // Flags are written as 1 whatever form they were read in: this one came from the file as true.
    EXPECT_NE(text.find("Flipped = 1,"), std::string::npos);

    BGScene copy;
    ASSERT_TRUE(copy.Load("saved.lua"));
    ASSERT_EQ(copy.GetBackgroundLayer().size(), 1u);
    // The biped has no Sort and joins the foreground. It comes before the decal with Sort 2, which
    // is why the rotating decal is looked up at index 1 below.
    ASSERT_EQ(copy.GetForegroundLayer().size(), 2u);
    const auto* pan2 = dynamic_cast<const background::BGDecal*>(copy.GetBackgroundLayer()[0].get());
    ASSERT_NE(pan2, nullptr);
    EXPECT_TRUE(pan2->additive);
    EXPECT_FLOAT_EQ(pan2->alpha, 0.5f);
    EXPECT_EQ(pan2->direction, math::Vec2(0.1f, 0.0f));
    EXPECT_EQ(copy.GetForegroundLayer()[1]->GetTypeCode(), BGElement::kRotDecal);
    EXPECT_FLOAT_EQ(copy.GetForegroundLayer()[1]->rotation, 30.0f);
    EXPECT_EQ(copy.GetTile(0, 0)->rotation, 2);
}

TEST_F(Background, LayersAreDrawnBeforeAndAfterTheUIBySort) {
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    // The entries are listed out of drawing order, and each has its own alpha, so the colour of a
    // draw tells which element made it.
    auto scene = Scene(R"(Background = {
        { Type = "decal", SpriteImg = "cloud", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.1 }, Sort = -0.5, Alpha = 0.25 },
        { Type = "decal", SpriteImg = "cloud", Pos = { 0.5, 0.1 }, Size = { 0.2, 0.1 }, Sort = 0 },
        { Type = "decal", SpriteImg = "cloud", Pos = { 0.5, 0.5 }, Size = { 0.2, 0.1 }, Sort = -2, Alpha = 0.5 },
    })");
    scene->Tick(0.0f); // pictures load on the first visible tick
    graphics->draws.clear();
    scene->RenderBackground(1.0f);
    ASSERT_EQ(graphics->draws.size(), 2u);
    // Ascending Sort: -2 (alpha 0.5) first, then -0.5 (alpha 0.25).
    EXPECT_EQ(graphics->draws[0].vertices[0].color, 0x7FFFFFFFu);
    // Alpha is cut to a whole byte, not rounded: 0.25 * 255 = 63.75 gives 0x3F, as 0.5 * 255 =
    // 127.5 gave 0x7F. The colour itself stays white.
    EXPECT_EQ(graphics->draws[1].vertices[0].color, 0x3FFFFFFFu);
    graphics->draws.clear();
    scene->RenderForeground(1.0f);
    ASSERT_EQ(graphics->draws.size(), 1u);
    EXPECT_EQ(graphics->draws[0].vertices[0].color, 0xFFFFFFFFu);
}

TEST_F(Background, PickingDeletesTheTopmostElementAndFindsPathsAndWaypoints) {
    auto scene = Scene(R"(Background = {
        { Type = "decal", SpriteImg = "cloud", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 }, Sort = -1 },
        { Type = "decal", SpriteImg = "cloud", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 }, Sort = 1 },
        { Type = "decal", SpriteImg = "cloud", Pos = { 0.6, 0.6 }, Size = { 0.1, 0.1 }, Sort = 2 },
    },
    Paths = { { ID = 1, Nodes = { { 0.1, 0.5 }, { 0.9, 0.5 } } } })");
    // The point is the far corner of the first two decals, 0.1 + 0.2 = 0.3. Both contain it, and
    // the one with Sort 1 goes because it is drawn on top. The decal at 0.6 is what remains in the
    // foreground.
    EXPECT_TRUE(scene->DeleteElementAt(math::Vec2(0.3f, 0.3f))); // bounds included
    EXPECT_EQ(scene->GetForegroundLayer().size(), 1u);
    EXPECT_TRUE(scene->DeleteElementAt(math::Vec2(0.2f, 0.2f)));
    EXPECT_TRUE(scene->GetBackgroundLayer().empty());
    EXPECT_FALSE(scene->DeleteElementAt(math::Vec2(0.05f, 0.05f)));
    // RemoveElement takes the element out of its layer without destroying it, so the test has to
    // own it from here on. The second call finds it in no layer and returns false.
    std::unique_ptr<BGElement> taken(scene->GetForegroundLayer()[0].get());
    EXPECT_TRUE(scene->RemoveElement(taken.get()));
    EXPECT_FALSE(scene->RemoveElement(taken.get()));

    // The path runs level at y = 0.5. A click 0.01 away from it still counts as a hit and one 0.1
    // away does not.
    EXPECT_NE(scene->FindPathAt(math::Vec2(0.5f, 0.51f)), nullptr);
    EXPECT_EQ(scene->FindPathAt(math::Vec2(0.5f, 0.6f)), nullptr);
    EXPECT_TRUE(scene->DeletePathAt(math::Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(scene->GetPaths().empty());

    scene->AddWaypoint(math::Vec2(0.5f, 0.5f), 1);
    scene->AddWaypoint(math::Vec2(0.2f, 0.2f), 2);
    scene->AddWaypoint(math::Vec2(0.7f, 0.7f), 4);
    // An id of -1 asks for the smallest free one. With 1, 2 and 4 taken, that is 3.
    EXPECT_EQ(scene->AddWaypoint(math::Vec2(0.9f, 0.9f), -1)->id, 3);
    int index = -1;
    EXPECT_NE(scene->FindWaypointById(4, &index), nullptr);
    // The list is kept sorted by id, so 1, 2, 3, 4 puts id 4 at index 3 although it was added
    // before id 3.
    EXPECT_EQ(index, 3);
    // The reach of a click is measured in pixels: 3 pixels beside the waypoint finds it, 4 pixels
    // does not.
    EXPECT_NE(scene->FindWaypointAt(math::Vec2(0.5f + 3.0f / 1024.0f, 0.5f), false), nullptr);
    EXPECT_EQ(scene->FindWaypointAt(math::Vec2(0.5f + 4.0f / 1024.0f, 0.5f), false), nullptr);
    // With true as its last argument, the search also takes the waypoint out of the scene and
    // passes its ownership to the caller. With false, as above, the scene keeps it.
    std::unique_ptr<background::BGWaypoint> removed(scene->FindWaypointAt(math::Vec2(0.2f, 0.2f), true));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->id, 2);
    EXPECT_EQ(scene->GetWaypoints().size(), 3u);
    for (int id = 1; id <= 254; ++id)
        scene->AddWaypoint(math::Vec2(), id);
    // With 1 to 254 all in use, the search for a free id ends at 254 and gives that out again. Ids
    // are therefore not unique once the range is full.
    EXPECT_EQ(scene->AddWaypoint(math::Vec2(), -1)->id, 254);
}

TEST_F(Background, APrefabCopiesTheElementsOfARegionRelativeToItsCorner) {
    auto scene = Scene(R"(Background = {
        { Type = "rotdecal", SpriteImg = "cloud", Pos = { 0.2, 0.2 }, Size = { 0.1, 0.1 }, Sort = 1, Rotation = 45 },
        { Type = "biped", Biped = "walk", Pos = { 0.3, 0.3 }, Sort = -1 },
        { Type = "decal", SpriteImg = "cloud", Pos = { 0.8, 0.8 }, Size = { 0.1, 0.1 } },
    })");
    // The region takes in the first two elements; the decal at 0.8 lies outside and is left
    // behind. Each copy keeps the layer its Sort puts it in.
    std::unique_ptr<BGScene> prefab = scene->CreatePrefab(math::Vec2(0.0f, 0.0f), math::Vec2(0.5f, 0.5f));
    EXPECT_FALSE(prefab->HasGrid());
    EXPECT_EQ(prefab->GetBoundsMax(), math::Vec2(0.0f, 0.0f));
    ASSERT_EQ(prefab->GetForegroundLayer().size(), 1u);
    ASSERT_EQ(prefab->GetBackgroundLayer().size(), 1u);
    const BGElement& rot = *prefab->GetForegroundLayer()[0];
    // Positions are counted from the region's far corner: 0.2 - 0.5 = -0.3. The prefab's elements
    // thus lie at negative coordinates, up and to the left of its origin.
    EXPECT_NEAR(rot.position.x, -0.3f, 1e-6f);
    // The starting position must move along with the current one, or the copy would remember a
    // place from the scene it was taken from.
    EXPECT_EQ(rot.initialPosition, rot.position);
    EXPECT_FLOAT_EQ(rot.rotation, 45.0f);
    // A copied biped element names its animation but has no biped until its resource is set.
    const auto* biped = dynamic_cast<const background::BGBiped*>(prefab->GetBackgroundLayer()[0].get());
    ASSERT_NE(biped, nullptr);
    EXPECT_EQ(biped->animationName, "walk");
    EXPECT_EQ(biped->GetBiped(), nullptr);
}

TEST_F(Background, ResetPutsEveryElementBackToItsLoadedState) {
    auto scene = Scene(R"(Info = { Width = 4, Height = 4, TileSize = { 0.5, 0.5 } },
        Background = {
        { Type = "pandecal", SpriteImg = "cloud", Pos = { 0.2, 0.2 }, Size = { 0.1, 0.1 }, Dir = { 0.1, 0 }, Alpha = 0.5 },
    })");
    // This pointer is used again after Restart, which holds only because Restart resets the
    // elements in place and does not build new ones.
    auto* pan = dynamic_cast<background::BGDecal*>(scene->GetForegroundLayer()[0].get());
    ASSERT_NE(pan, nullptr);
    scene->Tick(1.0f);
    pan->alpha = 1.0f;
    // Dir is a speed in screen units a second: 0.2 + 0.1 * 1 s = 0.3.
    EXPECT_NEAR(pan->position.x, 0.3f, 1e-6f);
    auto editor = std::make_unique<StandInEditor>();
    scene->editor = std::move(editor);
    scene->Restart();
    EXPECT_EQ(scene->editor, nullptr);
    EXPECT_NEAR(pan->position.x, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(pan->alpha, 0.5f);
}

TEST_F(Background, TheEditorKeyOpensAndClosesTheEditorInCheatModeOnly) {
    BGScene scene;
    // The scene owns the editor and this only watches it. It may be read until the key closes the
    // editor further down, and not after that.
    StandInEditor* made = nullptr;
    background::BGSceneEditor::Factory() = [&](BGScene& owner) {
        EXPECT_EQ(&owner, &scene);
        auto editor = std::make_unique<StandInEditor>();
        made = editor.get();
        return editor;
    };
    // With no query set, the scene counts as not being in cheat mode, and the key is reported as
    // not handled.
    EXPECT_FALSE(scene.OnKeyDown(113));
    EXPECT_EQ(scene.editor, nullptr); // not in cheat mode
    BGScene::cheatModeQuery = [] { return true; };
    EXPECT_TRUE(scene.OnKeyDown(113));
    ASSERT_NE(scene.editor, nullptr);
    ASSERT_NE(made, nullptr);
    // The key that opens the editor is also passed on to it.
    EXPECT_EQ(made->keys, std::vector<int>{113});
    scene.OnKeyDown('A');
    // ForwardKey reaches the editor by a method of its own, so 'B' must not turn up among the keys
    // from OnKeyDown.
    scene.ForwardKey('B');
    EXPECT_EQ(made->keys, (std::vector<int>{113, 'A'}));
    EXPECT_EQ(made->forwarded, std::vector<int>{'B'});
    scene.Tick(0.1f);
    scene.OnMouseMove({0, 0}, {0.1f, 0.1f});
    scene.OnMouseWheel(1, {0.5f, 0.5f});
    EXPECT_EQ(made->ticks, 1);
    EXPECT_EQ(made->moves, 1);
    EXPECT_EQ(made->wheels, 1);

    // Clicks over a shown UI panel stay with the UI.
    dir.Write(
        "panel.ui",
        "Panel = { Name = 'left', Pos = { 0, 0 }, Size = { 0.5, 1 }, MouseOff = 'tile', BlockAll = true }");
    ASSERT_NE(ui::UIManager::Instance().LoadPanel("panel.ui"), nullptr);
    // The panel covers the left half of the screen: 0.25 lies over it and 0.75 beside it. The
    // press and the release are each held back.
    scene.OnMouseDown(0, {0.25f, 0.5f});
    scene.OnMouseUp(0, {0.25f, 0.5f});
    EXPECT_EQ(made->downs, 0);
    scene.OnMouseDown(0, {0.75f, 0.5f});
    scene.OnMouseUp(0, {0.75f, 0.5f});
    EXPECT_EQ(made->downs, 1);
    EXPECT_EQ(made->ups, 1);
    // Saving and clearing close the editor's sub-editor.
    scene.Save("scene.lua");
    scene.ClearElements();
    EXPECT_EQ(made->subEditorsClosed, 2);

    // The same key closes the editor and destroys it, and this time the answer is false.
    EXPECT_FALSE(scene.OnKeyDown(113));
    EXPECT_EQ(scene.editor, nullptr);
    background::BGSceneEditor::Factory() = nullptr;
    // Cheat mode is still on here. What stops the key is the empty factory, and the scene logs
    // that and stays without an editor.
    scene.OnKeyDown(113);
    EXPECT_EQ(scene.editor, nullptr);
    EXPECT_TRUE(log.Contains("The background editor is not available in this build"));
}

TEST_F(Background, TheEditorMayHideTheForegroundAndAskForOverlays) {
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    auto scene = Scene(
        R"(Background = { { Type = "decal", SpriteImg = "cloud", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.1 } } },
        Paths = { { ID = 5, Nodes = { { 0.1, 0.5 }, { 0.9, 0.5 } } } },
        Waypoints = { { Pos = { 0.5, 0.5 }, ID = 9 } })");
    scene->Tick(0.0f);
    auto owned = std::make_unique<StandInEditor>();
    StandInEditor* editor = owned.get();
    scene->editor = std::move(owned);
    editor->hideForeground = true;
    graphics->draws.clear();
    scene->RenderForeground(1.0f);
    EXPECT_TRUE(graphics->draws.empty());
    // Hiding the foreground leaves out the scene's elements but not the editor's own drawing,
    // which is still called once.
    EXPECT_EQ(editor->renders, 1);
    editor->hideForeground = false;
    editor->overlays = true;
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    // The queue is emptied first so that the counts below cover this one call.
    debug.Flush();
    scene->RenderForeground(1.0f);
    EXPECT_EQ(graphics->draws.size(), 1u);
    EXPECT_EQ(debug.BoxCount(), 2); // the element's bounds and the waypoint
    EXPECT_EQ(debug.SplineCount(), 1);
    debug.Flush();
}

TEST_F(Background, FilePositionsFollowTheScreenSizeTheSceneWasMadeFor) {
    BGScene scene; // made at 1024 x 768
    // The order matters: the scene keeps the screen size from when it was made, so the change has
    // to come between making and loading it. That rules out the Scene helper, which does both at
    // once. In x, 0.4 * 1024 / 2048 = 0.2; the height is unchanged, and so is y.
    screen::SetScreenSize(2048, 768);
    dir.Write("scene.lua",
              R"(BGScene = { Background = { { Type = "decal", Pos = { 0.4, 0.4 }, Size = { 0.2, 0.2 } } },
                                Waypoints = { { Pos = { 0.4, 0.4 } } } })");
    ASSERT_TRUE(scene.Load("scene.lua"));
    EXPECT_NEAR(scene.GetForegroundLayer()[0]->position.x, 0.2f, 1e-6f);
    EXPECT_NEAR(scene.GetForegroundLayer()[0]->size.x, 0.1f, 1e-6f);
    EXPECT_NEAR(scene.GetForegroundLayer()[0]->position.y, 0.4f, 1e-6f);
    EXPECT_NEAR(scene.GetWaypoints()[0]->position.x, 0.2f, 1e-6f);
}

// ---------------------------------------------------------------------------------------------
// Element kinds

class Elements : public Background {
protected:
    // One element of the given table in a 4 x 4 scene of half-screen tiles, camera at the origin.
    BGElement* One(const std::string& table) {
        // Every call replaces the scene, which destroys the element returned by the call before. A
        // test must be done with one element before it asks for the next.
        scene = Scene("Info = { Width = 4, Height = 4, TileSize = { 0.5, 0.5 } }, Background = { " + table +
                      " }");
        // Elements without a Sort land in the foreground, so that layer is tried first and the
        // other only when it is empty.
        const auto& layer =
            scene->GetForegroundLayer().empty() ? scene->GetBackgroundLayer() : scene->GetForegroundLayer();
        EXPECT_EQ(layer.size(), 1u) << table;
        return layer.empty() ? nullptr : layer[0].get();
    }
    std::unique_ptr<BGScene> scene;
};

TEST_F(Elements, TypeNamesIgnoreCaseAndUnknownOnesGiveNothing) {
    // The place of a name in this list is the type code it must give, so the order has to follow
    // the codes.
    const char* names[] = {"partsys",   "decal",    "uvdecal", "bobdecal", "rotdecal",
                           "glowdecal", "pandecal", "biped",   "softbody"};
    for (int code = 0; code < 9; ++code) {
        EXPECT_EQ(BGElement::TypeCodeOf(names[code]), code);
        std::string upper = names[code];
        for (char& c : upper)
            c = char(std::toupper(c));
        std::unique_ptr<BGElement> element = BGElement::CreateByType(nullptr, upper);
        ASSERT_NE(element, nullptr) << upper;
        EXPECT_EQ(element->GetTypeCode(), code);
        EXPECT_STREQ(element->GetTypeName(), names[code]);
        std::unique_ptr<BGElement> copy = element->Clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetTypeCode(), code);
    }
    EXPECT_EQ(BGElement::TypeCodeOf("sprite"), BGElement::kNone);
    EXPECT_EQ(BGElement::CreateByType(nullptr, "sprite"), nullptr);
    // Default sizes: decals none, the others 0.1 x 0.1.
    EXPECT_EQ(BGElement::CreateByType(nullptr, "decal")->size, math::Vec2(0.0f, 0.0f));
    EXPECT_EQ(BGElement::CreateByType(nullptr, "biped")->size, math::Vec2(0.1f, 0.1f));
}

TEST_F(Elements, DecalsLoadTheirPictureOnTheFirstVisibleTickAndDrawWithTheirAlpha) {
    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    auto* decal = dynamic_cast<background::BGDecal*>(One(
        R"({ Type = "decal", SpriteImg = "cloud", Pos = { 0.25, 0.25 }, Size = { 0.5, 0.5 }, Alpha = 0.5 })"));
    ASSERT_NE(decal, nullptr);
    EXPECT_FALSE(decal->IsLoaded());
    // Until the picture is loaded, the radius is 32 pixels both ways, whatever the picture's
    // shape; "cloud" is only 32 pixels high. After loading it is half the element's size, 0.5 / 2
    // = 0.25.
    EXPECT_EQ(decal->radius, math::Vec2(32.0f / 1024.0f, 32.0f / 768.0f));
    scene->Tick(0.0f);
    EXPECT_TRUE(decal->IsLoaded());
    EXPECT_EQ(decal->size, math::Vec2(0.5f, 0.5f)); // the file's size stays
    EXPECT_EQ(decal->radius, math::Vec2(0.25f, 0.25f));
    graphics->draws.clear();
    scene->RenderForeground(1.0f);
    ASSERT_EQ(graphics->draws.size(), 1u);
    EXPECT_EQ(graphics->draws[0].vertices[0].color, 0x7FFFFFFFu);
    EXPECT_TRUE(decal->UsesResource("clo"));
    EXPECT_EQ(decal->GetResourceName(), "cloud");
    // Made by the editor, a decal takes its picture's size.
    background::BGDecal fresh(scene.get());
    // This decal has no size from a file, so loading gives it the picture's 64 x 32 pixels as
    // fractions of the screen.
    fresh.SetResource("cloud");
    fresh.Tick(0.0f);
    EXPECT_EQ(fresh.size, math::Vec2(64.0f / 1024.0f, 32.0f / 768.0f));
}

TEST_F(Elements, VisibilityHasAFivePercentMargin) {
    BGElement* e = One(R"({ Type = "decal", Size = { 0.1, 0.1 } })");
    ASSERT_NE(e, nullptr);
    // Set by hand, as this decal has no picture to take it from. With x = 1.04 the centre is 1.09
    // and the near edge 1.04, inside the limit of 1.05; with x = 1.06 the edge is at 1.06 and out.
    // On the left, -0.14 puts the far edge at -0.04, inside -0.05, and -0.16 puts it at -0.06.
    e->radius = math::Vec2(0.05f, 0.05f);
    struct Case {
        float x, y;
        bool visible;
    } cases[] = {{0.45f, 0.45f, true}, {1.04f, 0.5f, true},   {1.06f, 0.5f, false},
                 {-0.14f, 0.5f, true}, {-0.16f, 0.5f, false}, {0.5f, 1.06f, false}};
    for (const Case& c : cases) {
        e->position = math::Vec2(c.x, c.y); // the centre is 0.05 further on
        EXPECT_EQ(e->IsVisible(math::Vec2(0.0f, 0.0f), 1.0f), c.visible) << c.x << "," << c.y;
    }
}

TEST_F(Elements, PanningDecalsReEnterAcrossTheirMotion) {
    struct Case {
        const char* dir;
        math::Vec2 pos, reentry;
    } cases[] = {
        {"{ 0.1, 0 }", {1.2f, 0.3f}, {-0.2f, 0.3f}},  // leaving right: in at camera.x - size.x
        {"{ -0.1, 0 }", {-0.4f, 0.3f}, {1.0f, 0.3f}}, // leaving left: in at camera.x + 1
        {"{ 0, 0.1 }", {0.3f, 1.2f}, {0.3f, -0.2f}},  // leaving down: in above
        {"{ 0, -0.1 }", {0.3f, -0.4f}, {0.3f, 1.0f}}, // leaving up: in below
    };
    for (const Case& c : cases) {
        BGElement* e = One(
            std::string(
                R"({ Type = "pandecal", SpriteImg = "cloud", Pos = { 0.3, 0.3 }, Size = { 0.2, 0.2 }, Dir = )") +
            c.dir + " }");
        ASSERT_NE(e, nullptr);
        e->position = c.pos;
        // No time passes, so the decal doesn't pan and any change of position is the re-entry
        // alone. The axis across the motion keeps its 0.3.
        e->Tick(0.0f);
        EXPECT_NEAR(e->position.x, c.reentry.x, 1e-6f) << c.dir;
        EXPECT_NEAR(e->position.y, c.reentry.y, 1e-6f) << c.dir;
    }
}

TEST_F(Elements, RotatingBobbingScrollingAndGlowingDecalsMoveAsTheirKindSays) {
    BGElement* rot = One(R"({ Type = "rotdecal", SpriteImg = "cloud", Dir = { 0.5, 0.5 } })");
    rot->Tick(0.5f);
    EXPECT_NEAR(rot->rotation, 150.0f, 1e-4f);

    scene_test::NotingGraphics* graphics = scene_test::StartRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    auto* glow = dynamic_cast<background::BGDecal*>(
        One(R"({ Type = "glowdecal", SpriteImg = "cloud", Pos = { 0.4, 0.4 }, Size = { 0.1, 0.1 } })"));
    // Starting from a fixed phase, 400 ticks of 0.01 make 4 seconds, one full period, so the loop
    // meets both the lowest and the highest alpha.
    glow->phase = 0.0f;
    float low = 2.0f, high = -1.0f;
    for (int i = 0; i < 400; ++i) {
        glow->Tick(0.01f);
        glow->Render(math::Vec2(), 1.0f);
        low = std::min(low, glow->alpha);
        high = std::max(high, glow->alpha);
        EXPECT_TRUE(glow->additive);
    }
    EXPECT_NEAR(low, 0.5f, 0.01f);
    EXPECT_NEAR(high, 1.0f, 0.01f);
    // A period of four seconds: sin(phase * 1.57).
    glow->phase = 1.0f;
    glow->Render(math::Vec2(), 1.0f);
    const float a = glow->alpha;
    glow->phase = 5.0f;
    glow->Render(math::Vec2(), 1.0f);
    EXPECT_NEAR(glow->alpha, a, 0.01f);

    auto* bob = dynamic_cast<background::BGDecal*>(One(
        R"({ Type = "bobdecal", SpriteImg = "cloud", Pos = { 0.4, 0.4 }, Size = { 0.1, 0.1 }, Dir = { 0.2, 0.4 } })"));
    // Loads the picture without letting time pass. The phase is then set to a quarter turn, where
    // the sine is 1 and the sideways swing is widest.
    scene->Tick(0.0f);
    bob->phase = 1.5707963f;
    graphics->draws.clear();
    bob->Render(math::Vec2(), 2.0f);
    ASSERT_EQ(graphics->draws.size(), 1u);
    // A quad is six vertices, two triangles sharing a diagonal. The two shared corners count twice
    // but lie opposite each other, so the mean is still the quad's centre.
    float cx = 0.0f;
    for (const auto& v : graphics->draws[0].vertices)
        cx += v.x / 6.0f;
    // Centre (0.45 * 2) plus zoom * sin * 0.2 * 0.1 = 0.04 of the screen width.
    EXPECT_NEAR(cx / 1024.0f, 0.9f + 0.04f, 0.002f);

    auto* uv = dynamic_cast<background::BGUVDecal*>(One(
        R"({ Type = "uvdecal", SpriteImg = "cloud", Pos = { 0.4, 0.4 }, Size = { 0.1, 0.1 }, Dir = { 1, 0 } })"));
    scene->Tick(0.0f);
    // The texture offset moves on in Render by the frame timer's dt, not by the time given to
    // Tick. The timer is shared by the whole program, so it is put back at the end of the test.
    util::FrameTimer::Instance().dt = 0.5f;
    for (int i = 0; i < 4; ++i)
        uv->Render(math::Vec2(), 1.0f);
    // 4 draws of 2 * 0.5: the offset passed 3 and came back by 3.
    EXPECT_NEAR(uv->textureOffset.x, 1.0f, 1e-5f);
    EXPECT_EQ(uv->GetSprite().uv1, math::Vec2(0.0f, 0.0f)); // moved for the draw only
    util::FrameTimer::ResetForTests();
}

TEST_F(Elements, BipedParticleAndSoftBodyElementsHoldTheirResources) {
    auto walk = std::make_unique<bones::BipedAnimation>();
    walk->name = "walk";
    walk->frameCount = 1;
    // The extents span 102.4 x 76.8 pixels, which is 0.1 x 0.1 of the 1024 x 768 screen; the biped
    // element takes its size from them.
    walk->extentMin = math::Vec2(-51.2f, -76.8f);
    walk->extentMax = math::Vec2(51.2f, 0.0f);
    walk->bones.resize(1);
    walk->bones[0].frames.resize(1);
    ASSERT_TRUE(bones::BipedLibrary::Instance().Add("walk", walk));
    auto* biped =
        dynamic_cast<background::BGBiped*>(One(R"({ Type = "biped", Biped = "walk", Flipped = 1 })"));
    ASSERT_NE(biped, nullptr);
    ASSERT_NE(biped->GetBiped(), nullptr);
    EXPECT_TRUE(biped->GetBiped()->IsFlipped());
    EXPECT_NEAR(biped->size.x, 0.1f, 1e-6f);
    EXPECT_NEAR(biped->size.y, 0.1f, 1e-6f);
    EXPECT_NEAR(biped->radius.x, 0.05f, 1e-6f);

    dir.Write("fx.p2d", "Part2D = { { Image = 'cloud', GenRate = 0.01 } }");
    auto* sys = dynamic_cast<background::BGPartSys*>(
        One(R"({ Type = "partsys", PartSys = "fx.p2d", Pos = { 0.4, 0.4 } })"));
    ASSERT_NE(sys, nullptr);
    ASSERT_NE(sys->GetSystem(), nullptr);
    sys->Tick(0.1f);
    EXPECT_GT(sys->GetSystem()->GetLiveCount(), 0);
    // Here the radius is the full size, where the biped's above is half of it.
    EXPECT_EQ(sys->radius, sys->size);
    sys->Reset();
    EXPECT_EQ(sys->GetSystem()->GetLiveCount(), 0);
    scene.reset(); // the element gives its system back
    // The system goes back to the cache's free list for reuse when its element is destroyed.
    EXPECT_EQ(part2d::Part2DCache::Instance().FindEntry("fx.p2d")->freeList.size(), 1u);

    dir.Write("body.sbd", "Softbody = { Image = 'cloud', Width = 3, Height = 2 }");
    auto* body = dynamic_cast<background::BGSoftbody*>(
        One(R"({ Type = "softbody", Softbody = "body.sbd", Alpha = 0.5 })"));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetSoftbody(), nullptr);
    EXPECT_TRUE(body->GetSoftbody()->IsCreated());
    EXPECT_EQ(body->size, math::Vec2(64.0f / 1024.0f, 32.0f / 768.0f));
    body->alpha = 1.0f;
    body->RestoreState();
    // The alpha returns to the file's 0.5, and the soft body is still there afterwards.
    EXPECT_FLOAT_EQ(body->alpha, 0.5f);
    EXPECT_TRUE(body->GetSoftbody()->IsCreated());
    // A file that does not load keeps the default size.
    auto* missing = One(R"({ Type = "softbody", Softbody = "gone.sbd" })");
    EXPECT_EQ(missing->size, math::Vec2(0.1f, 0.1f));
}

} // namespace
