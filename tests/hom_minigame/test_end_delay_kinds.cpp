// End delays by kind on a fake clock: the timed wait, the click-to-continue wait with its message, and
// the particle-grid show, looping or not.
#include <gtest/gtest.h>

#include "minigame_test_support.h"

namespace minigame_test {
namespace {

class EndDelayTest : public MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        std::filesystem::create_directories("effects");
        WriteGames({"Name = 'plain', Type = 'test_kind'",
                    "Name = 'timed', Type = 'test_kind', WinDelay = 0.5",
                    "Name = 'click', Type = 'test_kind', ClickContinue = true, WinDelay = 0.5"});
        // One grid of one line whose point travels it in 1 s.
        const std::string grid = "SFXGrid = { { ParticleSystem = '', Delay = 0, Progress = 1.0, "
                                 "Lines = { { From = { 0.1, 0.1 }, To = { 0.5, 0.5 } } } } }\n";
        Write("effects/once.lua", "SFXGridData = { Looping = 0 }\n" + grid);
        Write("effects/loop.lua", "SFXGridData = { Looping = 1 }\n" + grid);
    }
    std::unique_ptr<hom::HOMMinigameEndDelay> Make(const std::string& spec, const std::string& game) {
        games.push_back(std::make_unique<TestGame>(home.get()));
        games.back()->Load(MinigameData::Instance().Find(game));
        return std::unique_ptr<hom::HOMMinigameEndDelay>(
            hom::HOMMinigameEndDelayFactory::Instance().Create(spec, games.back().get()));
    }
    // Ticks in steps of dt until the delay reports finished; the seconds it took, or -1 past the limit.
    static float RunOut(hom::HOMMinigameEndDelay& delay, float dt, float limit) {
        float t = 0.0f;
        while (t < limit) {
            t += dt;
            if (delay.Tick(dt))
                return t;
        }
        return -1.0f;
    }

    std::vector<std::unique_ptr<TestGame>> games;
};

struct TimedCase {
    const char* spec;
    const char* game;
    float seconds; // -1: never by time alone
};

TEST_F(EndDelayTest, ADelayRunsItsWinDelayTheDefaultTimeOrWaitsForAClick) {
    const TimedCase cases[] = {
        {"", "timed", 0.5f},
        {"default", "plain", 2.0f},
        {"no_such_kind[loop]", "timed", 0.5f},
        {"", "click", -1.0f},
    };
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " / " + c.game);
        auto delay = Make(c.spec, c.game);
        ASSERT_NE(delay, nullptr);
        EXPECT_FALSE(delay->Tick(1.0f)) << "not started before Init";
        EXPECT_FALSE(delay->Skip(false)) << "a click before Init does nothing";
        delay->Init();
        const float took = RunOut(*delay, 0.01f, 3.0f);
        if (c.seconds < 0.0f)
            EXPECT_LT(took, 0.0f);
        else
            EXPECT_NEAR(took, c.seconds, 0.015f);
    }
}

TEST_F(EndDelayTest, AnUnknownKindIsTheDefaultOneWithoutItsArgumentsAndUnlogged) {
    LogCapture log;
    auto delay = Make("sparkle[stars]", "plain");
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(dynamic_cast<hom::HOMMinigameEndDelayGraphFX*>(delay.get()), nullptr);
    EXPECT_EQ(delay->args, "");
    EXPECT_EQ(log.Count("sparkle"), 0);
    EXPECT_EQ(Make("graphfx[once]", "plain")->args, "once");
}

TEST_F(EndDelayTest, ClickToContinueRenewsItsMessageUntilAClickThenClearsIt) {
    auto delay = Make("", "click");
    delay->Init();
    ASSERT_EQ(home->messages, std::vector<std::string>{"CLICK_TO_CONTINUE"});
    EXPECT_EQ(home->lastTag, 9999);
    EXPECT_FLOAT_EQ(home->lastSeconds, 4.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(delay->Tick(1.0f));
    EXPECT_EQ(home->messages.size(), 4u) << "renewed every frame";
    EXPECT_TRUE(delay->Skip(false));
    EXPECT_TRUE(delay->finished);
    EXPECT_EQ(home->messages.back(), "");
    EXPECT_FLOAT_EQ(home->lastSeconds, 0.1f);
    EXPECT_TRUE(delay->Tick(0.01f));

    // A timed delay shows nothing and a click does not shorten it; a forced skip does.
    home->messages.clear();
    auto timed = Make("", "timed");
    timed->Init();
    EXPECT_FALSE(timed->Skip(false));
    EXPECT_FALSE(timed->Tick(0.1f));
    EXPECT_TRUE(timed->Skip(true));
    EXPECT_TRUE(timed->Tick(0.0f));
    EXPECT_TRUE(home->messages.empty());
}

TEST_F(EndDelayTest, AResetDelayStartsOverOnItsNextInit) {
    auto delay = Make("", "timed");
    delay->Init();
    EXPECT_GT(RunOut(*delay, 0.1f, 1.0f), 0.0f);
    delay->Reset();
    EXPECT_FALSE(delay->started);
    EXPECT_FALSE(delay->finished);
    EXPECT_FALSE(delay->Tick(5.0f)) << "not started";
    delay->Init();
    EXPECT_NEAR(RunOut(*delay, 0.01f, 1.0f), 0.5f, 0.015f);
}

struct GridCase {
    const char* spec;
    bool clickEnds; // an unforced skip ends it
    float runsOut;  // seconds until it ends on its own, -1 never
};

TEST_F(EndDelayTest, AGraphFXDelayPlaysItsGridSetALoopingOneEndsOnTheFirstClick) {
    const GridCase cases[] = {{"graphfx[once]", false, 1.0f}, {"graphfx[loop]", true, -1.0f}};
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.spec);
        auto delay = Make(c.spec, "plain");
        auto* show = dynamic_cast<hom::HOMMinigameEndDelayGraphFX*>(delay.get());
        ASSERT_NE(show, nullptr);
        EXPECT_FALSE(show->ticks) << "the counter is not used";
        delay->Init();
        EXPECT_EQ(show->grids.GetGridCount(), 1);
        EXPECT_FALSE(delay->Tick(0.1f));
        EXPECT_EQ(delay->Skip(false), c.clickEnds);
        const float took = RunOut(*delay, 0.01f, 3.0f);
        if (c.clickEnds) {
            EXPECT_NEAR(took, 0.01f, 1e-4f) << "over on the tick after the click";
        } else if (c.runsOut < 0.0f) {
            EXPECT_LT(took, 0.0f);
        } else {
            EXPECT_NEAR(took + 0.1f, c.runsOut, 0.025f);
        }
    }
    // A forced skip ends even a show that plays to its end.
    auto forced = Make("graphfx[once]", "plain");
    forced->Init();
    EXPECT_TRUE(forced->Skip(true));
    EXPECT_TRUE(forced->Tick(0.01f));
}

TEST_F(EndDelayTest, AGraphFXDelayWithoutAFileWarnsAndIsOverAtOnce) {
    LogCapture log;
    auto delay = Make("graphfx", "timed");
    delay->Init();
    EXPECT_TRUE(delay->finished);
    EXPECT_EQ(log.Count("No graphfx file specified for minigame timed !!!"), 1);
    // A file that does not load leaves an empty set: over on the first tick, never a hang.
    auto missing = Make("graphfx[no_such_file]", "timed");
    missing->Init();
    EXPECT_TRUE(missing->Tick(0.01f));
}

} // namespace
} // namespace minigame_test
