// Rotating locks: turns at the set speed, fast clicks queuing turns up to the switch's limit, the clicks
// the solver and the hint make, darkening, stopping mid-turn, and the dragging kind's snap on release.
#include <gtest/gtest.h>

#include "hom/actions/hom_item_registry.h"
#include "hom/minigame/hom_minigame_combi_rot.h"
#include "test_combi_support.h"

namespace {

using combi_test::CombiFixture;

// Counts the finished turns.
template <typename Base> class Turns : public combi_test::Recorder<Base> {
public:
    using combi_test::Recorder<Base>::Recorder;
    void OnRotationDone(hom::HOMCombiSwitch& sw) override {
        ++done;
        Base::OnRotationDone(sw);
    }
    int done = 0;
};
using RotGame = Turns<hom::HOMMinigameCombiRotate>;
using DragGame = Turns<hom::HOMMinigameCombiDragRotate>;

const std::vector<std::string> kRows = {"Item = 'dialA', VariationC = 4", "Item = 'dialB', VariationC = 4"};
const std::vector<std::string> kItems = {"dialA_001", "dialB_001"};

class CombiRotTest : public CombiFixture {
protected:
    template <typename T = RotGame>
    T* Game(const std::string& params, const std::string& type = "combi_rot") {
        return Make<T>(type, kRows, params.empty() ? "" : "Params = '" + params + "'", kItems);
    }
    hom::HOMItem* A() const { return Item("dialA_001"); }
    hom::HOMItem* B() const { return Item("dialB_001"); }
};

TEST_F(CombiRotTest, AClickTurnsTheSwitchAtItsSpeed) {
    RotGame* game = Game("InitialVariation=1|RotateSpeed=90");
    game->Start();
    EXPECT_FLOAT_EQ(A()->rotation, 0.0f);
    EXPECT_EQ(A()->image, "dialA_001");
    EXPECT_EQ(Click(*game, A()), 1);
    EXPECT_EQ(game->switches[0]->current, 1);
    // The picture keeps its one image and takes about a second to reach 90 degrees.
    EXPECT_EQ(A()->image, "dialA_001");
    ASSERT_EQ(game->rotations.size(), 1u);
    EXPECT_TRUE(game->IsBusy());
    game->Tick(0.5f);
    EXPECT_NEAR(A()->rotation, 45.0f, 0.01f);
    const int before = game->done;
    game->Tick(0.1f);
    EXPECT_NEAR(A()->rotation, 54.0f, 0.01f);
    EXPECT_EQ(game->done, before);
    Settle(*game, 0.1f, 5);
    EXPECT_FLOAT_EQ(A()->rotation, 90.0f);
    EXPECT_TRUE(game->rotations.empty());
    EXPECT_EQ(game->done, before + 1);
    EXPECT_EQ(game->events, (std::vector<std::string>{"-dialA_001"}));
}

TEST_F(CombiRotTest, FastClicksQueueTurnsUpToTheSwitchLimit) {
    RotGame* game = Game("InitialVariation=1|RotateSpeed=90");
    game->Start();
    const int before = game->done;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Click(*game, A()), 1);
    }
    ASSERT_EQ(game->rotations.size(), 1u);
    EXPECT_EQ(game->rotations[0]->targets, (std::deque<float>{90.0f, 180.0f, 270.0f}));
    // The picture runs on through 90 and 180 without stopping, and comes to rest only at 270.
    float last = A()->rotation;
    for (int i = 0; i < 28; ++i) {
        game->Tick(0.1f);
        EXPECT_GT(A()->rotation, last) << i;
        last = A()->rotation;
        EXPECT_EQ(game->done, before) << i;
    }
    Settle(*game, 0.1f, 5);
    EXPECT_FLOAT_EQ(A()->rotation, 270.0f);
    EXPECT_EQ(game->done, before + 1);

    // Five queued turns of a four-way switch: the next click is refused until one has been reached.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Click(*game, B()), 1) << i;
    }
    EXPECT_EQ(Click(*game, B()), 0);
    EXPECT_EQ(game->switches[1]->current, 1);
    Settle(*game, 0.1f, 12);
    EXPECT_EQ(Click(*game, B()), 1);
    Settle(*game, 0.1f, 80);
    EXPECT_EQ(game->switches[1]->current, 2);
    EXPECT_FLOAT_EQ(B()->rotation, 180.0f);
    EXPECT_TRUE(game->rotations.empty());
}

TEST_F(CombiRotTest, TheSpeedIsTakenAbsoluteAndMendedWhenTooSlow) {
    struct Case {
        const char* params;
        float speed;
    };
    const Case cases[] = {{"", 180.0f},
                          {"RotateSpeed=-90", 90.0f},
                          {"RotateSpeed=10", 180.0f},
                          {"RotateSpeed=15", 15.0f},
                          {"RotateSpeed=720", 720.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        RotGame* game = Game(c.params);
        EXPECT_FLOAT_EQ(game->rotateSpeed, c.speed);
        // The start variations are placed at once.
        game->Start();
        EXPECT_TRUE(game->rotations.empty());
        for (const auto& sw : game->switches) {
            EXPECT_FLOAT_EQ(sw->item->rotation, float(sw->current) * 90.0f);
        }
    }
}

TEST_F(CombiRotTest, SolvingAndHintingClickTheWayTheSwitchTurns) {
    struct Case {
        const char* params;
        size_t index;
        int current;
        int correct;
        int clicks;
    };
    const Case cases[] = {
        {"", 0, 1, 3, 2},
        {"", 0, 3, 1, 2},
        {"ReverseDirection=1", 0, 1, 3, 2},
        {"ReverseDirection=1", 0, 3, 1, 2},
        {"ReverseDirection=1", 0, 2, 1, 1},
        {"AlternateDirection=1", 1, 2, 1, 1},
        {"AlternateDirection=1", 0, 2, 1, 3},
        {"ReverseDirection=1|AlternateDirection=1", 1, 2, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.params) + " switch " + std::to_string(c.index));
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        RotGame* game = Game(c.params);
        game->Start();
        hom::HOMCombiSwitch& sw = *game->switches[c.index];
        hom::HOMCombiSwitch& other = *game->switches[1 - c.index];
        sw.current = c.current;
        sw.correct = c.correct;
        other.current = other.correct;
        EXPECT_EQ(game->ClicksFor(c.index).size(), size_t(c.clicks));
        // The solver's clicks bring it round and the lock opens.
        game->Solve();
        ASSERT_EQ(game->steps.size(), 1u);
        Settle(*game, 0.05f, 200);
        EXPECT_EQ(sw.current, c.correct);
        EXPECT_FLOAT_EQ(sw.item->rotation, float(c.correct) * 90.0f);
        EXPECT_EQ(game->events.size(), size_t(c.clicks));
        EXPECT_TRUE(game->IsSwitchCorrect(other));
    }
}

TEST_F(CombiRotTest, AHintTurnsOneIdleWrongSwitchOnlyAndLeavesTurningOnesToTheRoom) {
    RotGame* game = Game("InitialVariation=1");
    game->Start();
    game->switches[0]->current = 2;
    game->switches[1]->current = 3;
    ASSERT_EQ(Click(*game, A()), 1); // dialA now turning to 3
    ASSERT_EQ(Click(*game, B()), 1); // dialB now turning to 0: right
    // dialA is the only wrong switch, and it is turning: the room's hint runs.
    EXPECT_EQ(game->Hint(0), 0);
    Settle(*game, 0.05f, 40);
    EXPECT_EQ(game->Hint(0), 2);
    Settle(*game, 0.05f, 100);
    EXPECT_EQ(game->switches[0]->current, 0);
    EXPECT_EQ(game->switches[1]->current, 0);
    EXPECT_EQ(game->Hint(0), 0);
}

TEST_F(CombiRotTest, DarkenedWhileWrongAndStoppedWhereTheTurnHadGot) {
    RotGame* game = Game("InitialVariation=1|DarkenIncorrect=1|RotateSpeed=90");
    game->Start();
    EXPECT_FLOAT_EQ(A()->color.r, 1.0f);
    Click(*game, A());
    // Darkening follows the picture, not the click.
    EXPECT_FLOAT_EQ(A()->color.r, 1.0f);
    Settle(*game, 0.1f, 11);
    EXPECT_FLOAT_EQ(A()->color.r, 0.5f);
    for (int i = 0; i < 3; ++i) {
        Click(*game, A());
    }
    Settle(*game, 0.1f, 40);
    EXPECT_FLOAT_EQ(A()->color.r, 1.0f);
    EXPECT_FLOAT_EQ(A()->rotation, 0.0f);
    Click(*game, B());
    game->Tick(0.5f);
    const int before = game->done;
    game->Stop();
    EXPECT_TRUE(game->rotations.empty());
    EXPECT_EQ(game->done, before);
    EXPECT_NEAR(B()->rotation, 45.0f, 0.01f);
}

TEST_F(CombiRotTest, ADraggedSwitchSnapsToTheNearestVariationOnRelease) {
    struct Case {
        float released;
        int variation;
        float rotation;
    };
    const Case cases[] = {{350.0f, 0, 0.0f},   {100.0f, 1, 90.0f}, {134.0f, 1, 90.0f}, {136.0f, 2, 180.0f},
                          {271.0f, 3, 270.0f}, {-20.0f, 0, 0.0f},  {400.0f, 0, 0.0f}};
    DragGame* game = Game<DragGame>("InitialVariation=2", "combi_dragrot");
    game->Start();
    hom::HOMItemRegistry& registry = hom::HOMItemRegistry::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.released);
        registry.OnItemDragged.Fire(A());
        EXPECT_TRUE(game->dragging);
        EXPECT_TRUE(game->IsBusy());
        // A drag in progress keeps the solver out and the room's hint away.
        EXPECT_EQ(game->Hint(0), 3);
        game->Solve();
        EXPECT_TRUE(game->steps.empty());
        A()->rotation = c.released;
        registry.OnItemDragEnded.Fire(A());
        EXPECT_FALSE(game->dragging);
        EXPECT_EQ(game->switches[0]->current, c.variation);
        EXPECT_FLOAT_EQ(A()->rotation, c.rotation);
        EXPECT_TRUE(game->rotations.empty());
    }
    // A drag is no click: no correct or wrong item is reported.
    EXPECT_TRUE(game->events.empty());
    // Items without a state machine cannot be dragged, so clicks still turn them.
    EXPECT_EQ(Click(*game, A()), 1);
    EXPECT_EQ(game->switches[0]->current, 1);
}

} // namespace
