// The physics puzzle: pieces turned, dragged, traded and slid by the pointer, the system's lists and
// held piece, and puzzle files read, written and read back, good and bad.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../hom_rooms/rooms_test_support.h"
#include "editor/puzzle_editor.h"
#include "foundation/mouse.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"
#include "puzzle_test_support.h"
#include "support/full_disk.h"

namespace {

using puzzle_test::Describe;
using puzzle_test::ReadText;
using puzzle_test::Solid;

// Each test gets a fresh fixture and so an empty puzzle system of its own, but the mouse and the
// visual factory are singletons shared by the whole process. Pieces and volumes are handed to the
// system as raw pointers that the tests never delete; such a pointer is good only until a tick
// purges the dead object or Reset empties the lists.
class PuzzleTest : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        // Puzzle texts below name their visual as Vis = "solid", so the factory must know the name
        // before the first load.
        puzzle::VisualFactory::Instance().Register("solid", &Solid::Make);
        std::filesystem::create_directories("puzzle");
        Mouse().position = math::Vec2(0.0f, 0.0f);
        Mouse().buttons[0].down = false;
    }
    void TearDown() override {
        // The button state outlives the test: left down, it would look like a drag to whichever
        // test runs next.
        Mouse().buttons[0].down = false;
        RoomsFixture::TearDown();
    }
    static input::Mouse& Mouse() { return input::Mouse::Instance(); }
    // Pos is the centre of the piece, so the default size covers 0.05 to each side: a piece at 0.5
    // reaches from 0.45 to 0.55. The visual is set here because a piece without one cannot be hit.
    template <typename T> T* Add(const math::Vec2& pos, const math::Vec2& size = math::Vec2(0.1f, 0.1f)) {
        auto* object = new T(&system);
        object->Pos = pos;
        object->Size = size;
        object->visual = std::make_unique<Solid>(object);
        system.objects.Add(object);
        return object;
    }
    puzzle::PuzzleVolume* Volume(int id, const math::Vec2& min, const math::Vec2& max) {
        auto* volume = new puzzle::PuzzleVolume(&system);
        volume->ID = id;
        volume->AddRect(min, max);
        system.volumes.Add(volume);
        return volume;
    }
    // Presses at a screen point, as the room item does.
    void Press(const math::Vec2& at) {
        // The shared mouse state is set as well as the event sent, since a held piece follows the
        // mouse's position during ticks; no move event is ever sent here.
        Mouse().position = at;
        Mouse().buttons[0].down = true;
        system.OnMouseDown(1, at);
    }
    // The button goes up before the event, and the event carries wherever the pointer is now, not
    // the point of the press.
    void Release() {
        Mouse().buttons[0].down = false;
        system.OnMouseUp(1, Mouse().position);
    }
    void Ticks(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i)
            system.Tick(dt);
    }
    // Loading appends to what the system already holds, so a test that loads several texts in turn
    // has to call Reset between them.
    bool LoadText(const std::string& text, const std::string& path = "puzzle/test.lua") {
        Write(path, text);
        return system.Load(path);
    }

    puzzle::PuzzleSystem system;
};

TEST_F(PuzzleTest, AReleasedPivotSnapsToTheNearestStep) {
    // {angle at release, snap angle, angle it settles at}
    struct Case {
        float at, snap, settles;
    };
    // A tie goes to the lower step: 45 by 90 is half a step and falls to 0, 135 is one and a half
    // and falls to 90. 350 is nearest to 360, which reads as 0 after the remainder below. 100 by
    // 45 is 2.2 steps, so 90. A step of zero or less means no snapping, and the angle stays.
    const Case cases[] = {{44.0f, 90.0f, 0.0f},    {46.0f, 90.0f, 90.0f}, {45.0f, 90.0f, 0.0f},
                          {135.0f, 90.0f, 90.0f},  {350.0f, 90.0f, 0.0f}, {100.0f, 45.0f, 90.0f},
                          {100.0f, -1.0f, 100.0f}, {100.0f, 0.0f, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " by " + std::to_string(c.snap));
        system.Reset();
        auto* pivot = Add<puzzle::PivotObject>(math::Vec2(0.5f, 0.5f));
        pivot->SnapAngle = c.snap;
        pivot->rotation.Set(c.at);
        Ticks(10, 0.1f);
        // The remainder folds a full turn onto 0, but an angle left just short of 360 would read
        // as nearly 360 and fail, so the glide has to arrive, not merely come close.
        EXPECT_NEAR(std::fmod(pivot->rotation.current, 360.0f), c.settles, 0.001f);
    }
}

TEST_F(PuzzleTest, APivotTurnsWithTheDragOnceThePointerHasMovedFarEnough) {
    auto* pivot = Add<puzzle::PivotObject>(math::Vec2(0.5f, 0.5f), math::Vec2(0.5f, 0.5f));
    pivot->SnapAngle = 90.0f;
    pivot->TargetRotation = 180.0f;
    system.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    Mouse().position = math::Vec2(0.5f, 0.4f); // above the centre
    Ticks(1);
    Press(Mouse().position);
    EXPECT_EQ(system.GetHeld(), pivot);
    Mouse().position = math::Vec2(0.52f, 0.4f); // 0.0004 squared: too little
    Ticks(3);
    EXPECT_FLOAT_EQ(pivot->rotation.current, 0.0f);
    EXPECT_FALSE(pivot->dragging);
    // Let go without a drag, the press was a click: it turns the pivot on by a step.
    Release();
    Ticks(20);
    // The drag never began, so the release counts as a click and adds one step: 0 + 90. The target
    // is 180, hence not yet correct.
    EXPECT_NEAR(pivot->rotation.current, 90.0f, 0.001f);
    EXPECT_FALSE(pivot->IsCorrect());

    // A fresh drag from straight above to straight left turns it by a quarter more.
    Mouse().position = math::Vec2(0.5f, 0.3f);
    Ticks(1);
    Press(Mouse().position);
    Mouse().position = math::Vec2(0.5f, 0.29f);
    Ticks(1); // still under the threshold
    // From the press point this is 0.05 across and 0.01 down, 0.0026 squared, which is over the
    // threshold; the move before it was only 0.0001.
    Mouse().position = math::Vec2(0.45f, 0.31f);
    Ticks(1); // starts the drag; lastPointer is still the press point
    // The turn is measured from the press point, so what was moved before the drag began is not
    // lost. Above to left is a quarter turn anticlockwise, which counts as positive: 90 + 90
    // reaches the target of 180, where the other direction would end at 0.
    Mouse().position = math::Vec2(0.3f, 0.5f);
    Ticks(1);
    Release();
    Ticks(20);
    EXPECT_TRUE(pivot->IsCorrect()) << pivot->rotation.current;
    EXPECT_TRUE(system.AllCorrect());
}

// A click on a dial turns it on by its step, round past the full turn; without a step it stays.
TEST_F(PuzzleTest, AClickedPivotTurnsOnByItsStep) {
    struct Case {
        float at, snap;
        std::vector<float> afterEachClick;
    };
    // Clicks land on multiples of the step, not at the old angle plus the step: from 100 by 45 the
    // first click gives 135, not 145. The fourth click by 90 reaches 360, which reads as 0.
    const Case cases[] = {{0.0f, 90.0f, {90.0f, 180.0f, 270.0f, 0.0f}},
                          {100.0f, 45.0f, {135.0f, 180.0f}},
                          {30.0f, -1.0f, {30.0f, 30.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " by " + std::to_string(c.snap));
        system.Reset();
        auto* pivot = Add<puzzle::PivotObject>(math::Vec2(0.5f, 0.5f), math::Vec2(0.2f, 0.2f));
        pivot->SnapAngle = c.snap;
        pivot->rotation.Set(c.at);
        Mouse().position = math::Vec2(0.5f, 0.45f);
        Ticks(1);
        // The clicks build on each other, each starting where the last one settled. The pointer
        // stays put between press and release, so no drag can begin, and 30 ticks give the turn
        // 1.5 seconds to finish.
        for (float expected : c.afterEachClick) {
            Press(Mouse().position);
            ASSERT_EQ(system.GetHeld(), pivot);
            Ticks(1);
            Release();
            Ticks(30);
            EXPECT_NEAR(std::fmod(pivot->rotation.current, 360.0f), expected, 0.001f);
        }
    }
}

TEST_F(PuzzleTest, APickupGlidesIntoItsVolumeOnlyFromWithinItsSnapDistance) {
    puzzle::PuzzleVolume* box = Volume(0, math::Vec2(0.6f, 0.6f), math::Vec2(0.8f, 0.8f)); // centre 0.7
    // {drop point, lands on the centre}
    struct Case {
        math::Vec2 drop;
        bool lands;
    };
    // The distance runs to the volume's centre, not its edge. Dropped at y 0.52 the piece is 0.18
    // away and lands; at 0.48 it is 0.22 away and stays, although the box's edge at 0.6 is only
    // 0.12 off. The last one is 0.25 away sideways.
    const Case cases[] = {{{0.7f, 0.52f}, true}, {{0.7f, 0.48f}, false}, {{0.45f, 0.7f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop.y);
        system.Reset();
        // Reset emptied the volumes too, so the box has to be made anew and the earlier pointer
        // must not be used.
        box = Volume(0, math::Vec2(0.6f, 0.6f), math::Vec2(0.8f, 0.8f));
        auto* piece = Add<puzzle::PickupObject>(c.drop, math::Vec2(0.05f, 0.05f));
        piece->SnapDistance = 0.2f;
        piece->AddVolume(box, true);
        Ticks(1, 0.01f);
        if (c.lands) {
            // One tick of 0.01 s at speed 2 moves it 0.02. The whole 0.18 takes about nine such
            // ticks, so the twenty that follow leave room, and the last step must stop on the
            // centre instead of passing it, as the exact comparison demands.
            EXPECT_NEAR(piece->Pos.y, c.drop.y + 0.02f, 1e-5f) << "2 units per second";
            Ticks(20, 0.01f);
            EXPECT_EQ(piece->Pos.x, box->GetCentre().x);
            EXPECT_EQ(piece->Pos.y, box->GetCentre().y) << "exactly on the centre";
        } else {
            Ticks(20, 0.01f);
            EXPECT_EQ(piece->Pos.x, c.drop.x);
            EXPECT_EQ(piece->Pos.y, c.drop.y);
        }
        EXPECT_EQ(piece->IsCorrect(), c.lands);
    }
}

TEST_F(PuzzleTest, DroppingASwapPieceOnAnotherTradesTheirVolumes) {
    puzzle::PuzzleVolume* left = Volume(0, math::Vec2(0.1f, 0.4f), math::Vec2(0.3f, 0.6f));
    puzzle::PuzzleVolume* right = Volume(1, math::Vec2(0.6f, 0.4f), math::Vec2(0.8f, 0.6f));
    auto* a = Add<puzzle::SwapObject>(math::Vec2(0.22f, 0.5f));
    auto* b = Add<puzzle::SwapObject>(math::Vec2(0.68f, 0.5f));
    // Each piece accepts both volumes, but the correct one is where the other piece starts, so the
    // puzzle begins wrong and a single trade solves it.
    for (auto* piece : {a, b}) {
        piece->AddVolume(left, piece == b);
        piece->AddVolume(right, piece == a);
    }
    Ticks(30);
    EXPECT_EQ(a->current, left) << "an unplaced piece joins its nearest volume";
    EXPECT_EQ(b->current, right);
    EXPECT_EQ(a->Pos.x, left->GetCentre().x);
    EXPECT_FALSE(system.AllCorrect());

    // Dragged a little and let go near its own volume: nothing trades.
    Press(a->Pos);
    Ticks(1);
    // This puts the piece at 0.25: still far nearer to its own centre at 0.2 than to 0.7, and
    // clear of the other piece, whose box begins at 0.65.
    Mouse().position = a->Pos + math::Vec2(0.05f, 0.0f);
    Ticks(1);
    Release();
    Ticks(30);
    EXPECT_EQ(a->current, left);
    EXPECT_EQ(b->current, right);

    Press(a->Pos);
    Ticks(1);
    // This is the centre of the right volume, where the other piece rests, so the drop lands on
    // that piece.
    Mouse().position = math::Vec2(0.7f, 0.5f);
    Ticks(1);
    EXPECT_EQ(a->Pos.x, 0.7f);
    Release();
    Ticks(30);
    EXPECT_EQ(a->current, right);
    EXPECT_EQ(b->current, left);
    // A piece's current volume and the volume's list of occupants describe the same fact from both
    // ends and must change together; the old occupant left behind here would mean a half-finished
    // trade.
    EXPECT_EQ(right->occupants, std::vector<puzzle::PuzzleObject*>{a});
    EXPECT_TRUE(system.AllCorrect());
}

TEST_F(PuzzleTest, TheSystemPicksTheTopPieceAndKeepsItOnTop) {
    auto* under = Add<puzzle::PickupObject>(math::Vec2(0.5f, 0.5f));
    auto* over = Add<puzzle::PickupObject>(math::Vec2(0.52f, 0.5f));
    auto* bare = Add<puzzle::PickupObject>(math::Vec2(0.2f, 0.2f));
    bare->visual.reset();
    // Later in the list is nearer the top. Both boxes contain 0.51, and -1 searches from the top
    // of the list; passing 1 skips the piece at index 1 and finds the one beneath it.
    EXPECT_EQ(system.ObjectAt(math::Vec2(0.51f, 0.5f), -1), over);
    EXPECT_EQ(system.ObjectAt(math::Vec2(0.51f, 0.5f), 1), under);
    EXPECT_EQ(system.ObjectAt(math::Vec2(0.2f, 0.2f), -1), nullptr)
        << "a piece without a visual is never hit";

    // At 0.46 only the lower piece is hit, as the upper one's box begins at 0.47. Picking it moves
    // it to the end of the list, so indices taken before a press may no longer fit after it.
    Press(math::Vec2(0.46f, 0.5f));
    EXPECT_EQ(system.GetHeld(), under);
    Ticks(1);
    EXPECT_EQ(system.objects[system.objects.size() - 1], under);
    Release();
    Ticks(1);
    EXPECT_EQ(system.objects[system.objects.size() - 1], under) << "it stays on top";
    EXPECT_EQ(system.GetHeld(), nullptr);

    // Reset and the purge of the held piece forget it.
    Press(math::Vec2(0.5f, 0.5f));
    ASSERT_NE(system.GetHeld(), nullptr);
    // A dead piece stays in the list until the next tick purges it. The system must drop its held
    // pointer in the same step, or it would go on pointing at a deleted object.
    system.GetHeld()->dead = 1;
    Ticks(1);
    EXPECT_EQ(system.GetHeld(), nullptr);
    EXPECT_EQ(system.objects.size(), 2u);
    Press(math::Vec2(0.52f, 0.5f));
    ASSERT_NE(system.GetHeld(), nullptr);
    system.Reset();
    EXPECT_EQ(system.GetHeld(), nullptr);
    EXPECT_TRUE(system.objects.empty());
    EXPECT_TRUE(system.AllCorrect()) << "nothing to solve";
    // The held piece went with the Reset while the button was still down, so this release arrives
    // with nothing to let go.
    Release();
}

TEST_F(PuzzleTest, WhileTheEditorIsOpenThePointerMovesNothing) {
    auto* piece = Add<puzzle::PickupObject>(math::Vec2(0.5f, 0.5f));
    system.OnKey(27);
    EXPECT_EQ(system.GetEditor(), nullptr);
    system.OnKey(puzzle::PuzzleSystem::kKeyF4);
    editor::Editor* opened = system.GetEditor();
    ASSERT_NE(opened, nullptr);
    system.OnKey(puzzle::PuzzleSystem::kKeyF4);
    EXPECT_EQ(system.GetEditor(), opened) << "F4 again does nothing";
    Press(math::Vec2(0.5f, 0.5f));
    EXPECT_EQ(system.GetHeld(), nullptr);
    Release();

    // An editor the framework owns goes away first; the system forgets it.
    std::unique_ptr<editor::Editor> framework = system.OpenEditor();
    EXPECT_EQ(system.GetEditor(), framework.get());
    framework.reset();
    EXPECT_EQ(system.GetEditor(), nullptr);
    Press(math::Vec2(0.5f, 0.5f));
    EXPECT_EQ(system.GetHeld(), piece);
    Release();

    // And a system that goes away first leaves its editor nothing to call.
    auto other = std::make_unique<puzzle::PuzzleSystem>();
    framework = other->OpenEditor();
    other.reset();
    EXPECT_EQ(static_cast<hom::HOMPhysicsPuzzleEditor*>(framework.get())->GetSystem(), nullptr);
}

TEST_F(PuzzleTest, ChangesDuringAPassWaitForItsEnd) {
    puzzle::PuzzleList<puzzle::PuzzleVolume> list;
    auto* a = new puzzle::PuzzleVolume(&system);
    auto* b = new puzzle::PuzzleVolume(&system);
    list.Add(a);
    int visits = 0;
    // Adding or removing at once would change the list under the running loop. Both are held back,
    // so the size still reads 1 inside the callback and the new volume is not visited; afterwards
    // the old one is gone and the new one stands in its place.
    list.Pass(false, [&](puzzle::PuzzleVolume* each) {
        ++visits;
        list.Add(b);
        list.Remove(each, true);
        list.Remove(each, true); // found nothing the second time
        EXPECT_EQ(list.size(), 1u);
    });
    EXPECT_EQ(visits, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], b);
}

TEST_F(PuzzleTest, AVolumeLosingItsLastRectangleIsDroppedAndDeleted) {
    puzzle::PuzzleVolume* box = Volume(3, math::Vec2(0.1f, 0.1f), math::Vec2(0.2f, 0.2f));
    auto* swap = Add<puzzle::SwapObject>(math::Vec2(0.15f, 0.15f));
    swap->AddVolume(box, true);
    Ticks(1);
    EXPECT_EQ(swap->current, box);
    // Losing the last rectangle marks the volume dead and detaches it from its pieces immediately,
    // while the list still holds it until the next tick. If the pieces kept it until then, they
    // would be left with a pointer to a deleted volume.
    box->RemoveRect(&box->rects[0]);
    EXPECT_TRUE(box->IsDead());
    EXPECT_TRUE(swap->volumes.empty());
    EXPECT_EQ(swap->current, nullptr);
    EXPECT_EQ(system.volumes.size(), 1u);
    Ticks(1);
    EXPECT_TRUE(system.volumes.empty());
    EXPECT_FALSE(swap->IsCorrect());
}

TEST_F(PuzzleTest, ASliderFollowsThePointerAlongItsPathAtItsSpeed) {
    ASSERT_TRUE(LoadText(R"(
Paths = { { ID = 4, Spline = { { Pos = { 0.1, 0.5 } }, { Pos = { 0.5, 0.5 } }, { Pos = { 0.9, 0.5 } } } },
          { ID = 5, Spline = { } } }
Volumes = { { ID = 0, Volumes = { { Min = { 0.7, 0.3 }, Max = { 1.0, 0.7 } } } } }
Objects = {
  { Type = "slider", Pos = { 0.6, 0.6 }, Size = { 0.05, 0.05 }, Vis = "solid", Path = { ID = 4 },
    Volumes = { { ID = 0, Correct = true } } },
  { Type = "slider", Pos = { 0.3, 0.3 }, Vis = "solid", Path = { ID = 5 } },
  { Type = "slider", Pos = { 0.3, 0.2 }, Vis = "solid", Path = { ID = 9 } },
}
)"));
    ASSERT_EQ(system.objects.size(), 3u);
    // The pieces are looked up before the first press, because picking one moves it to the end of
    // the list and shifts the indices.
    auto* slider = static_cast<puzzle::SliderObject*>(system.objects[0]);
    const puzzle::PuzzleObject* stuck = system.objects[1];
    EXPECT_EQ(slider->current, 0.0f) << "a loaded slider starts at the beginning";
    EXPECT_NE(slider->path, nullptr);
    EXPECT_EQ(static_cast<puzzle::SliderObject*>(system.objects[2])->path, nullptr);
    system.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    Ticks(1);
    EXPECT_NEAR(slider->Pos.x, 0.1f, 0.002f);
    EXPECT_NEAR(slider->Pos.y, 0.5f, 0.002f);

    Press(slider->Pos);
    // The nearest point of the path is at x 0.85, about 0.94 of the way from 0.1 to 0.9. The
    // slider covers at most one whole path per second, so the first quarter second brings it to
    // 0.25 and the next four ticks are more than enough for the rest.
    Mouse().position = math::Vec2(0.85f, 0.9f); // far below the path: y counts a tenth
    Ticks(1, 0.25f);
    EXPECT_NEAR(slider->current, 0.25f, 1e-4f) << "a quarter of the path in a quarter second";
    Ticks(4, 0.25f);
    EXPECT_NEAR(slider->Pos.x, 0.85f, 0.003f);
    Release();
    Ticks(2);
    // It rests at about (0.85, 0.5), inside the volume spanning 0.7 to 1.0 by 0.3 to 0.7.
    EXPECT_TRUE(slider->IsCorrect());

    // On a path without points the slider stays where the file put it.
    Press(stuck->Pos);
    EXPECT_EQ(system.GetHeld(), stuck);
    Mouse().position = math::Vec2(0.9f, 0.9f);
    Ticks(3);
    Release();
    EXPECT_EQ(stuck->Pos.x, 0.3f);
    EXPECT_EQ(stuck->Pos.y, 0.3f);
}

TEST_F(PuzzleTest, APuzzleWrittenAndReadBackIsTheSamePuzzle) {
    rooms_test::LogCapture log;
    ASSERT_TRUE(LoadText(R"(
Volumes = {
  { ID = 2, Volumes = { { Min = { 0.5, 0.1 }, Max = { 0.6, 0.2 } }, { Min = { 0.9, 0.3 }, Max = { 0.7, 0.4 } } } },
  { ID = 7, Volumes = { { Min = { 0.1, 0.1 }, Max = { 0.2, 0.2 } } } },
}
Paths = { { ID = 1, Spline = { { Pos = { 0.1, 0.8 } }, { Pos = { 0.9, 0.8 } } } } }
Objects = {
  { Type = "Pivot", ID = 3, Pos = { 0.5, 0.5 }, Size = { 0.2, 0.2 }, Rotation = 30, InitialRotation = 0,
    TargetRotation = 90, SnapAngle = 45, Vis = "solid", idle = "dial", correct = "dial_ok" },
  { Type = "pickup", Pos = { 0.15, 0.15 }, SnapDistance = 0.1, Vis = "solid", idle = "key",
    Volumes = { { ID = 7, Correct = 1 }, { ID = 2, Correct = false }, { ID = 7, Correct = 0 } } },
  { Type = "swap", Pos = { 0.55, 0.15 }, Vis = "solid", idle = "a\"b\\c\n",
    Volumes = { { ID = 2, Correct = true } } },
  { Type = "slider", Vis = "solid", idle = "bead", Path = { ID = 1 } },
  { Type = "pickup", Pos = { 0.3, 0.3 } },
}
)"));
    // Described before any tick, since ticking would let pieces glide and slide away from what the
    // file says. The type "Pivot" is accepted in spite of its capital.
    const std::string first = Describe(system);
    // An ID of the kind's own is kept, the others take the lowest free ones in turn.
    EXPECT_NE(first.find("pivot 3 pos"), std::string::npos) << first;
    EXPECT_NE(first.find("pickup 0 pos"), std::string::npos) << first;
    EXPECT_NE(first.find("swap 1 pos"), std::string::npos) << first;
    EXPECT_NE(first.find("slider 2 pos"), std::string::npos) << first;
    // 0, 1 and 2 are given out in file order and 3 belongs to the pivot, so the last piece gets 4.
    EXPECT_NE(first.find("pickup 4 pos"), std::string::npos) << first;
    EXPECT_NE(first.find("rot 0.0000 snap"), std::string::npos) << "InitialRotation wins\n" << first;
    EXPECT_NE(first.find("[0.9000,0.3000 0.7000,0.4000]"), std::string::npos) << "x is kept as written";
    // The file lists 7 as correct, then 2, then 7 again as not correct. One entry for 7 remains,
    // with the later value, and it now stands after 2.
    EXPECT_NE(first.find("in 2- in 7-"), std::string::npos)
        << "a volume listed twice keeps its later Correct";
    // The file names only two pictures; the idle one fills in for the states it leaves out.
    EXPECT_NE(first.find("vis solid dial dial dial dial_ok dial"), std::string::npos) << first;

    ASSERT_TRUE(system.Save("puzzle/written.lua"));
    puzzle::PuzzleSystem again;
    ASSERT_TRUE(again.Load("puzzle/written.lua"));
    std::string expected = first;
    // The writer turns backslashes into the path separator.
    for (char& c : expected)
        if (c == '\\')
            c = '/';
    EXPECT_EQ(Describe(again), expected);
    ASSERT_TRUE(again.Save("puzzle/again.lua"));
    // The first save may alter the text, as with the backslash, but from then on saving and
    // loading must change nothing more.
    EXPECT_EQ(ReadText("puzzle/again.lua"), ReadText("puzzle/written.lua"));
    EXPECT_EQ(log.Count("unable to create physics object"), 0);

    // Loading into a system that holds a puzzle appends to it.
    ASSERT_TRUE(again.Load("puzzle/written.lua"));
    EXPECT_EQ(again.objects.size(), 10u);
    EXPECT_EQ(again.volumes.size(), 4u);
    EXPECT_EQ(again.paths.size(), 2u);
    EXPECT_FALSE(system.Save("puzzle/test.lua/x.lua")) << "a file cannot be a folder";
}

// A disk that fills up while the puzzle is written: the save says so and the good file stays as it was.
TEST_F(PuzzleTest, AFullDiskFailsTheSaveAndKeepsTheGoodFile) {
    rooms_test::LogCapture log;
    ASSERT_TRUE(LoadText("Objects = { { Type = 'pickup', Pos = { 0.2, 0.2 }, Vis = 'solid' } }"));
    ASSERT_TRUE(system.Save("puzzle/kept.lua"));
    const std::string good = ReadText("puzzle/kept.lua");
    const std::string described = Describe(system, false);
    // The extra pieces make the second save much longer than the first, so that it runs into the
    // disk's limit. The description was taken before they were added, to match the good file.
    for (int i = 0; i < 60; ++i)
        Add<puzzle::PickupObject>(math::Vec2(0.01f * float(i), 0.5f));
    {
        // The limit lasts only for this block, so the checks after it read and load with a normal
        // disk.
        testsupport::FullDisk disk(4096);
        ASSERT_TRUE(disk.IsActive());
        EXPECT_FALSE(system.Save("puzzle/kept.lua"));
    }
    EXPECT_EQ(ReadText("puzzle/kept.lua"), good);
    EXPECT_FALSE(std::filesystem::exists("puzzle/kept.lua.tmp"));
    puzzle::PuzzleSystem again;
    ASSERT_TRUE(again.Load("puzzle/kept.lua"));
    EXPECT_EQ(Describe(again, false), described);
}

TEST_F(PuzzleTest, BadPuzzleFilesAreLoggedAndLoadWhatIsUsable) {
    // {file text, whether it loads, a log line, volumes, paths, objects left after a tick, description piece}
    struct Case {
        const char* name;
        const char* text;
        bool loads;
        const char* logged;
        size_t volumes, paths, objects;
        const char* described;
    };
    // Only the syntax error fails the load; elsewhere the bad part is dropped and the rest kept. A
    // rectangle without height or without Max is dropped, and the volume left with none dies.
    // References to volumes 8 and -1 vanish while 1 stays. Paths are kept even without points. A
    // target of 400 is only logged, and globals of the wrong type count as absent.
    const Case cases[] = {
        {"syntax", "Objects = { {", false, "Error loading Puzzle system object puzzle/test.lua", 0, 0, 0, ""},
        {"flat rectangles",
         "Volumes = { { ID = 1, Volumes = { { Min = { 0, 0.5 }, Max = { 1, 0.5 } }, { Min = { 0, 0.6 } } } } "
         "}\n"
         "Objects = { { Type = 'pickup', Vis = 'solid', Volumes = { { ID = 1, Correct = 1 } } } }",
         true, "", 0, 0, 1,
         "pickup 0 pos 0.0000,0.0000 size 0.0000,0.0000 rot 0.0000 snap -1.0000 vis solid"},
        {"unknown kinds", "Objects = { { Type = 'rocket' }, { Type = 'swap', Vis = 'cloud' }, 5, { } }", true,
         "unable to create physics object rocket", 0, 0, 1, "swap 0"},
        {"unknown visual", "Objects = { { Type = 'swap', Vis = 'cloud' } }", true,
         "unable to create visual object cloud", 0, 0, 1, "swap 0"},
        {"unknown references",
         "Volumes = { { ID = 1, Volumes = { { Min = { 0, 0 }, Max = { 1, 1 } } } } }\n"
         "Objects = { { Type = 'pickup', Volumes = { { ID = 8 }, { ID = -1 }, { ID = 1 } } },"
         " { Type = 'pivot', Volumes = { { ID = 1 } } }, { Type = 'slider', Path = { ID = 3 } } }",
         true, "", 1, 0, 3,
         "pickup 0 pos 0.0000,0.0000 size 0.0000,0.0000 rot 0.0000 snap -1.0000 in 1-\npivot 1"},
        {"paths without points",
         "Paths = { { ID = 1, Spline = { { Pos = { 0.2, 0.2 } } } }, { ID = 2 }, { ID = 3, Spline = { 1, 2 } "
         "} }\n"
         "Objects = { { Type = 'slider', Pos = { 0.4, 0.4 }, Path = { ID = 3 } } }",
         true, "", 0, 3, 1, "slider 0 pos 0.4000,0.4000"},
        {"target beyond a turn", "Objects = { { Type = 'pivot', TargetRotation = 400 } }", true,
         "has TargetRotation 400", 0, 0, 1, "pivot 0"},
        {"globals of the wrong type", "Volumes = 3 Paths = 'x' Objects = true", true, "", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.Reset();
        // Made anew for each case, so a count of 1 refers to this load alone.
        rooms_test::LogCapture log;
        EXPECT_EQ(LoadText(c.text), c.loads);
        if (*c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1);
        }
        // Dead volumes leave the list only in a tick, so without this one the flat rectangles
        // would still count as a volume.
        Ticks(1);
        EXPECT_EQ(system.volumes.size(), c.volumes);
        EXPECT_EQ(system.paths.size(), c.paths);
        EXPECT_EQ(system.objects.size(), c.objects);
        const std::string described = Describe(system);
        EXPECT_NE(described.find(c.described), std::string::npos) << described;
        // A system without pieces counts as solved, so the check applies only where some piece was
        // loaded.
        EXPECT_FALSE(c.objects > 0 && system.AllCorrect());
    }
}

TEST_F(PuzzleTest, AVolumeThatDiesAtLoadIsNotKeptByLaterObjects) {
    ASSERT_TRUE(
        LoadText("Volumes = { { ID = 1, Volumes = { } }, { ID = 2, Volumes = { { Min = { 0, 0 }, "
                 "Max = { 1, 1 } } } } }\n"
                 "Objects = { { Type = 'pickup', Volumes = { { ID = 1, Correct = 1 }, { ID = 2 } } } }"));
    ASSERT_EQ(system.objects.size(), 1u);
    // The first volume has no rectangles and is already dead when the objects are read, though
    // still in the list until the tick. The lookup by ID has to pass it over, so the piece's only
    // entry is volume 2.
    ASSERT_EQ(system.objects[0]->volumes.size(), 1u);
    EXPECT_EQ(system.objects[0]->volumes[0].volume->ID, 2);
    Ticks(1);
    EXPECT_EQ(system.volumes.size(), 1u);
    ASSERT_TRUE(system.Save("puzzle/written.lua"));
    // The piece itself takes ID 0, so this text could come only from the dead volume or from a
    // reference to it.
    EXPECT_EQ(ReadText("puzzle/written.lua").find("ID = 1,"), std::string::npos)
        << "a dead volume is not written";
}

} // namespace
