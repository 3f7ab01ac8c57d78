// The background scene editor in the running sample, as a content author uses it: F2 on rm001's scene
// with the developer profile, one decal of each kind and every other element kind placed with keys and
// clicks, a prefab cut with F7, F9 and F10 through the file dialog; the rules the element brushes share;
// and the sample's own scenes saved back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "editor/bg_editor.h"
#include "editor/bg_element_brush.h"
#include "editor/editor_panel.h"
#include "editor_test_support.h"
#include "foundation/screen_values.h"
#include "graphics/debug_draw.h"
#include "scene/bg_element.h"
#include "scene/bg_scene.h"
#include "scene/biped.h"

namespace {

using background::BGElement;
using background::BGScene;

constexpr int kKeyEnter = 13;
constexpr int kKeyCtrl = 17;
constexpr int kKeySpace = 32;
constexpr int kKeyF2 = 113;
constexpr int kKeyF7 = 118;
constexpr int kKeyF9 = 120;
constexpr int kKeyF10 = 121;
// Far below a pixel; above the rounding of the files' six decimals.
constexpr float kTolerance = 1e-4f;

void ExpectNear(const math::Vec2& a, const math::Vec2& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kTolerance) << what;
    EXPECT_NEAR(a.y, b.y, kTolerance) << what;
}

std::vector<const BGElement*> Elements(const BGScene& scene) {
    std::vector<const BGElement*> all;
    for (const auto* layer : {&scene.GetForegroundLayer(), &scene.GetBackgroundLayer()})
        for (const auto& element : *layer)
            all.push_back(element.get());
    return all;
}

// By kind: the elements of one kind keep their order through a save.
std::map<std::string, std::vector<const BGElement*>> ByKind(const BGScene& scene) {
    std::map<std::string, std::vector<const BGElement*>> kinds;
    for (const BGElement* element : Elements(scene))
        kinds[element->GetTypeName()].push_back(element);
    return kinds;
}

// Everything a scene file holds, compared field by field. Against a running scene (live), the fields its
// frames keep changing are left out: a panning decal's place, a rotating decal's and a soft body's turn and
// a glowing decal's alpha.
void ExpectSameScene(const BGScene& a, const BGScene& b, const std::string& what, bool live = false) {
    SCOPED_TRACE(what);
    ASSERT_EQ(a.HasGrid(), b.HasGrid());
    if (a.HasGrid()) {
        ASSERT_EQ(a.GetColumns(), b.GetColumns());
        ASSERT_EQ(a.GetRows(), b.GetRows());
        ExpectNear(a.GetTileSize(), b.GetTileSize(), "tile size");
        for (int r = 0; r < a.GetRows(); ++r)
            for (int c = 0; c < a.GetColumns(); ++c) {
                EXPECT_EQ(a.GetTile(c, r)->imageName, b.GetTile(c, r)->imageName) << c << "," << r;
                EXPECT_EQ(a.GetTile(c, r)->rotation, b.GetTile(c, r)->rotation) << c << "," << r;
            }
    }
    EXPECT_EQ(a.GetForegroundLayer().size(), b.GetForegroundLayer().size());
    EXPECT_EQ(a.GetBackgroundLayer().size(), b.GetBackgroundLayer().size());
    const auto kindsA = ByKind(a), kindsB = ByKind(b);
    ASSERT_EQ(kindsA.size(), kindsB.size());
    for (const auto& [kind, listA] : kindsA) {
        ASSERT_EQ(kindsB.count(kind), 1u) << kind;
        const auto& listB = kindsB.at(kind);
        ASSERT_EQ(listA.size(), listB.size()) << kind;
        for (size_t i = 0; i < listA.size(); ++i) {
            SCOPED_TRACE(kind + " " + std::to_string(i));
            const BGElement& x = *listA[i];
            const BGElement& y = *listB[i];
            EXPECT_EQ(x.GetResourceName(), y.GetResourceName());
            if (!live || kind != "pandecal") {
                ExpectNear(x.position, y.position, "Pos");
            }
            ExpectNear(x.size, y.size, "Size");
            ExpectNear(x.direction, y.direction, "Dir");
            EXPECT_NEAR(x.sort, y.sort, kTolerance);
            if (!live || (kind != "rotdecal" && kind != "softbody")) {
                EXPECT_NEAR(x.rotation, y.rotation, kTolerance);
            }
            if (const auto* decal = dynamic_cast<const background::BGDecal*>(&x)) {
                const auto& other = dynamic_cast<const background::BGDecal&>(y);
                EXPECT_EQ(decal->additive, other.additive);
                if (!live || kind != "glowdecal") {
                    EXPECT_NEAR(decal->alpha, other.alpha, kTolerance);
                }
            }
            if (const auto* body = dynamic_cast<const background::BGSoftbody*>(&x)) {
                const auto& other = dynamic_cast<const background::BGSoftbody&>(y);
                EXPECT_EQ(body->additive, other.additive);
                EXPECT_NEAR(body->alpha, other.alpha, kTolerance);
            }
            if (const auto* biped = dynamic_cast<const background::BGBiped*>(&x)) {
                const auto& other = dynamic_cast<const background::BGBiped&>(y);
                ASSERT_EQ(biped->GetBiped() != nullptr, other.GetBiped() != nullptr);
                if (biped->GetBiped()) {
                    EXPECT_EQ(biped->GetBiped()->IsFlipped(), other.GetBiped()->IsFlipped());
                }
            }
        }
    }
    ASSERT_EQ(a.GetPaths().size(), b.GetPaths().size());
    for (size_t i = 0; i < a.GetPaths().size(); ++i) {
        const auto& x = *a.GetPaths()[i];
        const auto& y = *b.GetPaths()[i];
        EXPECT_EQ(x.id, y.id);
        ASSERT_EQ(x.spline.GetPointCount(), y.spline.GetPointCount());
        for (int n = 0; n < x.spline.GetPointCount(); ++n) {
            EXPECT_NEAR(x.spline.GetPoint(n)->x, y.spline.GetPoint(n)->x, kTolerance);
            EXPECT_NEAR(x.spline.GetPoint(n)->y, y.spline.GetPoint(n)->y, kTolerance);
        }
    }
    ASSERT_EQ(a.GetWaypoints().size(), b.GetWaypoints().size());
    for (size_t i = 0; i < a.GetWaypoints().size(); ++i) {
        EXPECT_EQ(a.GetWaypoints()[i]->id, b.GetWaypoints()[i]->id);
        ExpectNear(a.GetWaypoints()[i]->position, b.GetWaypoints()[i]->position, "waypoint");
    }
}

// A scene saved and read back holds what it held, bounds included.
void ExpectSavesBackEqual(BGScene& scene, const std::string& dir, const std::string& what) {
    const std::string path = dir + "/saved_back.lua";
    ASSERT_TRUE(scene.Save(path)) << what;
    BGScene reloaded;
    ASSERT_TRUE(reloaded.Load(path)) << what;
    ExpectSameScene(scene, reloaded, what);
    ExpectNear(scene.GetBoundsMin(), reloaded.GetBoundsMin(), "bounds");
    ExpectNear(scene.GetBoundsMax(), reloaded.GetBoundsMax(), "bounds");
}

class BackgroundEditor : public harness::InGameTest {
protected:
    void Key(int code) {
        harness->KeyDown(code);
        harness->Frames(1);
        harness->KeyUp(code);
        harness->Frames(1);
    }

    background::BGEditor* Open() {
        if (!EnterRoomAsPlayer("rm001", MORVApp::kCheatProfile))
            return nullptr;
        scene = Play()->GetRoom()->GetSelectedBGScene();
        if (!scene)
            return nullptr;
        Key(kKeyF2);
        return background::BGEditor::Of(*scene);
    }
    background::BGEditor* Editor() const { return scene ? background::BGEditor::Of(*scene) : nullptr; }

    // The scene point under a screen point, wherever the room is scrolled.
    math::Vec2 ScenePoint(float x, float y) const {
        const background::BGEditor* editor = Editor();
        return editor->viewOffset + math::Vec2(x, y) * (1.0f / editor->zoom);
    }

    // A panel entry chosen, as the panel hands it to its brush; the panel must offer it.
    void Choose(const std::string& entry) {
        editor::EditorPanelBase* panel = Editor()->GetPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(std::find(panel->items.begin(), panel->items.end(), entry), panel->items.end()) << entry;
        panel->listener->OnSelect(entry);
        // A shown panel would take the clicks that follow.
        if (Editor()->IsPanelVisible())
            Key('V');
        harness->Frames(1);
    }

    template <typename T> T* Brush() const { return dynamic_cast<T*>(Editor()->GetBrush()); }

    BGScene* scene = nullptr;
};

TEST_F(BackgroundEditor, ScriptedEditPlacesEveryKindAndSavesAFileThatLoadsBackEqual) {
    editor_test::DialogStandIn dialog;
    background::BGEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(Elements(*scene).empty());
    EXPECT_EQ(editor::Snapshots().baseName, "background");

    // Decals: one of each kind, Ctrl stepping through them. Kinds 1 to 4 take a second click (or Enter)
    // that ends their motion line.
    Key('1');
    ASSERT_NE(Brush<background::DecalBrush>(), nullptr);
    Choose("backgrounds/sign.png");
    struct Placement {
        const char* kind;
        math::Vec2 first;
        math::Vec2 second; // (0, 0): one click
        bool enter;
    };
    const Placement decals[] = {
        {"decal", {0.25f, 0.25f}, {0.0f, 0.0f}, false},
        {"pandecal", {0.375f, 0.25f}, {0.5f, 0.25f}, false},
        {"rotdecal", {0.5f, 0.25f}, {0.625f, 0.375f}, false},
        {"bobdecal", {0.625f, 0.25f}, {0.625f, 0.375f}, true},
        {"uvdecal", {0.75f, 0.25f}, {0.875f, 0.25f}, false},
        {"glowdecal", {0.25f, 0.375f}, {0.0f, 0.0f}, false},
    };
    std::map<std::string, math::Vec2> placedAt;
    for (const Placement& p : decals) {
        SCOPED_TRACE(p.kind);
        ASSERT_NE(Brush<background::DecalBrush>()->GetElement(), nullptr);
        EXPECT_STREQ(Brush<background::DecalBrush>()->GetElement()->GetTypeName(), p.kind);
        placedAt[p.kind] = ScenePoint(p.first.x, p.first.y);
        Click(p.first.x, p.first.y);
        if (p.second.x != 0.0f) {
            // Still held while its motion line is drawn.
            EXPECT_TRUE(Brush<background::DecalBrush>()->inMotion);
            if (p.enter) {
                harness->MoveMouse(p.second.x, p.second.y);
                harness->Frames(2);
                Key(kKeyEnter);
            } else {
                Click(p.second.x, p.second.y);
            }
        }
        EXPECT_FALSE(Brush<background::DecalBrush>()->inMotion);
        Key(kKeyCtrl);
    }
    // Ctrl went round to a plain decal again.
    EXPECT_STREQ(Brush<background::DecalBrush>()->GetElement()->GetTypeName(), "decal");

    // A particle system, a soft body and a flipped biped; the sample has no bganim folder, so the biped
    // brush's list is empty and its animation is handed over by name.
    Key('3');
    Choose("effects/sparkle.p2d");
    Click(0.375f, 0.5f);
    Key('6');
    Choose("effects/flag.sbd");
    Click(0.5f, 0.5f);
    Key('4');
    ASSERT_NE(Brush<background::BipedBrush>(), nullptr);
    Brush<background::BipedBrush>()->OnSelect("walk");
    if (Editor()->IsPanelVisible())
        Key('V');
    Key(kKeyCtrl);
    Click(0.75f, 0.5f);
    // A waypoint, a path of two clicked nodes and the floating last one, and the background picture.
    Key('W');
    Click(0.25f, 0.625f);
    Key('5');
    Click(0.375f, 0.625f);
    Click(0.5f, 0.625f);
    harness->MoveMouse(0.625f, 0.625f);
    harness->Frames(2);
    Key(kKeySpace);
    Key('2');
    Choose("backgrounds/tile_a.png");
    Key(kKeySpace);
    ASSERT_EQ(editor->GetBrush(), nullptr);

    auto kinds = ByKind(*scene);
    for (const Placement& p : decals) {
        SCOPED_TRACE(p.kind);
        ASSERT_EQ(kinds[p.kind].size(), 1u);
        const BGElement& placed = *kinds[p.kind][0];
        EXPECT_EQ(placed.GetResourceName(), "backgrounds/sign.png");
        // The corner is the first click's scene point, also for a decal that moves since.
        ExpectNear(placed.initialPosition, placedAt[p.kind], "placed at");
        const math::Vec2 line = p.second.x != 0.0f ? p.second - p.first : math::Vec2(0.0f, 0.0f);
        ExpectNear(placed.direction, line, "motion line");
        EXPECT_TRUE(placed.pickable);
    }
    ASSERT_EQ(kinds["partsys"].size(), 1u);
    EXPECT_EQ(kinds["partsys"][0]->GetResourceName(), "effects/sparkle.p2d");
    ASSERT_EQ(kinds["softbody"].size(), 1u);
    EXPECT_EQ(kinds["softbody"][0]->GetResourceName(), "effects/flag.sbd");
    ASSERT_EQ(kinds["biped"].size(), 1u);
    const auto* biped = dynamic_cast<const background::BGBiped*>(kinds["biped"][0]);
    ASSERT_NE(biped->GetBiped(), nullptr);
    EXPECT_TRUE(biped->GetBiped()->IsFlipped());
    EXPECT_EQ(Elements(*scene).size(), 9u);
    ASSERT_EQ(scene->GetWaypoints().size(), 1u);
    EXPECT_EQ(scene->GetWaypoints()[0]->id, 1);
    ASSERT_EQ(scene->GetPaths().size(), 1u);
    EXPECT_EQ(scene->GetPaths()[0]->id, 1);
    EXPECT_EQ(scene->GetPaths()[0]->spline.GetPointCount(), 3);
    ASSERT_TRUE(scene->HasGrid());
    EXPECT_EQ(scene->GetTile(0, 0)->imageName, "backgrounds/tile_a.png");

    // F9 through the dialog.
    const std::string saved = dialog.dir + "/moor_edited.lua";
    dialog.Answer(saved);
    Key(kKeyF9);
    EXPECT_NE(dialog.Arguments().find("--title=Save level File"), std::string::npos);
    BGScene reloaded;
    ASSERT_TRUE(reloaded.Load(saved));
    ExpectSameScene(*scene, reloaded, "edited and reloaded", true);
    ExpectSavesBackEqual(reloaded, dialog.dir, "saved again");

    // F2 closes the editor and switches the UI back on.
    Key('U');
    EXPECT_FALSE(ui::UIManager::Instance().enabled);
    Key(kKeyF2);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_TRUE(ui::UIManager::Instance().enabled);
}

TEST_F(BackgroundEditor, APrefabKeepsTheElementsInItsRectangleRelativeToTheSecondCorner) {
    editor_test::DialogStandIn dialog;
    background::BGEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    // One decal inside the rectangle and one outside it.
    Key('1');
    Choose("backgrounds/sign.png");
    Click(0.375f, 0.375f);
    Click(0.875f, 0.75f);
    Key(kKeySpace);
    ASSERT_EQ(Elements(*scene).size(), 2u);
    math::Vec2 size;
    for (const BGElement* element : Elements(*scene))
        if (element->initialPosition.x < ScenePoint(0.5f, 0.5f).x)
            size = element->size;

    Key(kKeyF7);
    ASSERT_NE(Brush<background::PrefabSaveBrush>(), nullptr);
    Click(0.25f, 0.25f);
    // A cancelled dialog keeps the brush waiting for its second click.
    dialog.Answer("");
    Click(0.625f, 0.5f);
    ASSERT_NE(Brush<background::PrefabSaveBrush>(), nullptr);
    EXPECT_TRUE(Brush<background::PrefabSaveBrush>()->secondPhase);
    EXPECT_NE(dialog.Arguments().find("--title=Save Prefab File"), std::string::npos);
    const std::string path = dialog.dir + "/prefab.lua";
    dialog.Answer(path);
    Click(0.625f, 0.5f);
    // Done after the save: dropped at the next update.
    EXPECT_EQ(editor->GetBrush(), nullptr);

    BGScene prefab;
    ASSERT_TRUE(prefab.Load(path));
    EXPECT_FALSE(prefab.HasGrid());
    ASSERT_EQ(Elements(prefab).size(), 1u);
    const BGElement& copy = *Elements(prefab)[0];
    ExpectNear(copy.position, ScenePoint(0.375f, 0.375f) - ScenePoint(0.625f, 0.5f), "relative position");
    // Written with its size: a prefab of zero-sized decals would show nothing.
    EXPECT_GT(size.x, 0.0f);
    ExpectNear(copy.size, size, "size");
}

TEST_F(BackgroundEditor, LoadingWithAnElementHeldDropsTheBrushAndKeepsTheHistory) {
    editor_test::DialogStandIn dialog;
    background::BGEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    Key('1');
    Choose("backgrounds/sign.png");
    ASSERT_NE(Brush<background::DecalBrush>()->GetElement(), nullptr);

    const std::string demo = std::filesystem::absolute("backgrounds/demo.lua").string();
    dialog.Answer(demo);
    Key(kKeyF10);
    EXPECT_EQ(editor->GetBrush(), nullptr);
    harness->Frames(3);
    BGScene expected;
    ASSERT_TRUE(expected.Load(demo));
    EXPECT_EQ(Elements(*scene).size(), Elements(expected).size());
    // The history restarted with the loaded scene as its first snapshot.
    EXPECT_EQ(editor::Snapshots().index, 1);

    // A damaged file: logged, the editor stays and so does the scene.
    const std::string damaged = dialog.dir + "/damaged.lua";
    std::ofstream(damaged) << "BGScene = { Background = { { Type = \"decal\", ";
    dialog.Answer(damaged);
    Key(kKeyF10);
    EXPECT_EQ(Editor(), editor);
    EXPECT_EQ(editor::Snapshots().index, 1);
}

TEST_F(BackgroundEditor, TheSampleScenesSaveBackEqual) {
    ASSERT_TRUE(harness->Start());
    editor_test::DialogStandIn scratch;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator("backgrounds")) {
        if (entry.path().extension() != ".lua")
            continue;
        BGScene original;
        ASSERT_TRUE(original.Load(entry.path().string())) << entry.path();
        ExpectSavesBackEqual(original, scratch.dir, entry.path().string());
        ++checked;
    }
    // The demo scene holds every kind; the room scenes hold a few.
    EXPECT_GE(checked, 3);
}

// The rules every element brush shares, on a scene without the running game.
class ElementBrushes : public ::testing::Test {
protected:
    void SetUp() override {
        screen::SetScreenSize(1024, 768);
        char pattern[] = "/tmp/bg_brushesXXXXXX";
        dir = mkdtemp(pattern);
        editor::SetSnapshotFolder(dir);
        scene = std::make_unique<BGScene>();
        editor = std::make_unique<background::BGEditor>(*scene);
    }
    void TearDown() override {
        editor.reset();
        scene.reset();
        dd::DebugDraw::Instance().Flush();
        ui::UIManager::ResetForTests();
        editor::SetSnapshotFolder("");
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }

    static bool InLayer(const std::vector<std::unique_ptr<BGElement>>& layer, const BGElement* element) {
        for (const auto& e : layer)
            if (e.get() == element)
                return true;
        return false;
    }

    std::string dir;
    std::unique_ptr<BGScene> scene;
    std::unique_ptr<background::BGEditor> editor;
};

TEST_F(ElementBrushes, HoldPlaceTurnLayerAndRightClickAlike) {
    using Make = std::function<background::ElementBrush*(background::BGEditor*)>;
    struct Kind {
        const char* name;
        Make make;
    };
    const Kind kinds[] = {
        {"decal", [](background::BGEditor* e) { return new background::DecalBrush(e); }},
        {"partsys", [](background::BGEditor* e) { return new background::PartBrush(e); }},
        {"softbody", [](background::BGEditor* e) { return new background::SoftbodyBrush(e); }},
        {"biped", [](background::BGEditor* e) { return new background::BipedBrush(e); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        scene->ClearElements();
        background::ElementBrush* brush = kind.make(editor.get());
        editor->SetBrush(brush);
        if (!brush->element)
            brush->CreateElement("");
        editor->mousePos = math::Vec2(0.4f, 0.3f);
        BGElement* held = brush->element;
        ASSERT_NE(held, nullptr);
        EXPECT_STREQ(held->GetTypeName(), kind.name);
        EXPECT_FALSE(held->pickable);

        // Turning wraps within 0..360, by the wheel's fives as by single steps.
        brush->rotation = 358.0f;
        brush->Step(5);
        EXPECT_FLOAT_EQ(held->rotation, 3.0f);
        brush->Step(-5);
        EXPECT_FLOAT_EQ(held->rotation, 358.0f);
        // Two layers down from 1 goes behind the UI.
        brush->StepVertical(-1);
        brush->StepVertical(-1);
        EXPECT_FLOAT_EQ(held->sort, -1.0f);
        EXPECT_TRUE(InLayer(scene->GetBackgroundLayer(), held));
        EXPECT_FALSE(InLayer(scene->GetForegroundLayer(), held));

        // A click places it and holds the next one at the pointer.
        brush->OnMouseUp();
        ASSERT_NE(brush->element, nullptr);
        EXPECT_NE(brush->element, held);
        EXPECT_TRUE(held->pickable);
        ExpectNear(held->position, math::Vec2(0.4f, 0.3f), "placed at the click");
        ASSERT_EQ(Elements(*scene).size(), 2u);
        // A right click there takes the placed one, never the held one; then nothing is left to take.
        held->size = math::Vec2(0.1f, 0.1f);
        EXPECT_TRUE(brush->OnRightClick(editor->mousePos));
        EXPECT_FALSE(brush->OnRightClick(editor->mousePos));
        ASSERT_EQ(Elements(*scene).size(), 1u);
        EXPECT_EQ(Elements(*scene)[0], brush->element);
        // Dropping the brush takes its unplaced element out of the scene.
        editor->SetBrush(nullptr);
        EXPECT_TRUE(Elements(*scene).empty());
    }
}

TEST_F(ElementBrushes, SnappedTurnsGoToTheNearestQuarterBelow) {
    auto* brush = new background::DecalBrush(editor.get());
    editor->SetBrush(brush);
    struct Case {
        float start;
        int step;
        float rotation;
    };
    for (const Case& c : {Case{0, 85, 90}, Case{0, 80, 0}, Case{170, 5, 180}, Case{260, 5, 270},
                          Case{355, 10, 0}, Case{5, -10, 270}}) {
        brush->rotation = c.start;
        brush->StepSnapped(c.step);
        EXPECT_FLOAT_EQ(brush->rotation, c.rotation) << c.start << " + " << c.step;
        EXPECT_FLOAT_EQ(brush->element->rotation, c.rotation);
    }
}

TEST_F(ElementBrushes, CtrlCyclesTheDecalKindsAndKeepsTheSize) {
    auto* brush = new background::DecalBrush(editor.get());
    editor->SetBrush(brush);
    auto* decal = dynamic_cast<background::BGDecal*>(brush->element);
    ASSERT_NE(decal, nullptr);
    decal->size = math::Vec2(0.1f, 0.2f);
    decal->sizeFromFile = true;
    const char* expected[] = {"pandecal", "rotdecal", "bobdecal", "uvdecal", "glowdecal", "decal"};
    const char* help[] = {"transient", "Rotating", "Bobbing", "UV", "GLOW", "Plain"};
    for (int i = 0; i < 6; ++i) {
        editor->OnKeyDown(kKeyCtrl);
        ASSERT_NE(brush->element, nullptr);
        EXPECT_STREQ(brush->element->GetTypeName(), expected[i]);
        ExpectNear(brush->element->size, math::Vec2(0.1f, 0.2f), expected[i]);
        EXPECT_EQ(brush->helpText,
                  std::string("Decal Type [CTRL]: \"") + help[i] + "\"\n[SHIFT] Toggle Additive");
        // Only the held decal is in the scene: the one before was deleted.
        EXPECT_EQ(Elements(*scene).size(), 1u);
    }
    editor->OnKeyDown(16);
    EXPECT_TRUE(dynamic_cast<background::BGDecal*>(brush->element)->additive);
    EXPECT_EQ(brush->helpText, "Decal Type [CTRL]: \"Plain\"\n[SHIFT] Toggle Non-Additive");
}

TEST_F(ElementBrushes, ARightClickWithoutABrushTakesAnElementThenAWaypointThenAPath) {
    auto element = std::make_unique<background::BGDecal>(scene.get());
    element->position = math::Vec2(0.1f, 0.1f);
    element->size = math::Vec2(0.1f, 0.1f);
    scene->AddElement(std::move(element));
    scene->AddWaypoint(math::Vec2(0.5f, 0.5f), -1);
    math::Spline2D spline;
    spline.AddPoint(math::Vec2(0.7f, 0.2f));
    spline.AddPoint(math::Vec2(0.7f, 0.8f));
    scene->AddPath(spline, -1);
    const int before = editor::Snapshots().index;
    struct Case {
        math::Vec2 at;
        size_t elements, waypoints, paths;
    };
    for (const Case& c : {Case{{0.3f, 0.9f}, 1, 1, 1}, Case{{0.2f, 0.2f}, 0, 1, 1},
                          Case{{0.5f, 0.5f}, 0, 0, 1}, Case{{0.705f, 0.5f}, 0, 0, 0}}) {
        editor->OnMouseUp(1, c.at);
        EXPECT_EQ(Elements(*scene).size(), c.elements) << c.at.x;
        EXPECT_EQ(scene->GetWaypoints().size(), c.waypoints) << c.at.x;
        EXPECT_EQ(scene->GetPaths().size(), c.paths) << c.at.x;
    }
    // Every right click wrote a snapshot first, even the one that took nothing.
    EXPECT_EQ(editor::Snapshots().index, before + 4);
}

} // namespace
