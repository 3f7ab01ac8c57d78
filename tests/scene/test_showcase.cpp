// The developer showcase in the sample game on the headless harness: opened by the console command,
// paged with Page Down and Page Up (wrapping round), left with Home; pages made when shown and deleted
// when left; the configuration's start setting.
#include <gtest/gtest.h>

#include <fstream>

#include "app/app_harness.h"
#include "foundation/console.h"
#include "foundation/state_holder.h"
#include "game/showcase_state.h"
#include "gameflow/game_flow_manager.h"

namespace {

// Counts its life so that the tests see when the showcase makes and deletes pages.
struct Probe {
    int made = 0;
    int entered = 0;
    int exited = 0;
    int deleted = 0;
    int ticks = 0;
    int keys = 0;
};
Probe& probe() {
    static Probe p;
    return p;
}

class ProbePage : public showcase::ShowcasePage {
public:
    ProbePage() { ++probe().made; }
    ~ProbePage() override { ++probe().deleted; }
    void Enter() override { ++probe().entered; }
    void Exit() override { ++probe().exited; }
    void Tick(float) override { ++probe().ticks; }
    bool OnKeyDown(int) override {
        ++probe().keys;
        return true;
    }
};

std::string CurrentState() {
    return gameflow::GameFlowManager::Instance().GetCurrentStateName();
}

showcase::ShowcaseState* Showcase() {
    return dynamic_cast<showcase::ShowcaseState*>(
        gameflow::GameFlowManager::Instance().Find(showcase::ShowcaseState::kStateName));
}

class ShowcaseTest : public testing::Test {
protected:
    void SetUp() override {
        probe() = Probe();
        // Last in the list, whatever the program registers.
        ASSERT_TRUE(
            showcase::PageRegistry::Add(1000000, "zz_probe", [] { return std::make_unique<ProbePage>(); }));
    }
    void TearDown() override { showcase::PageRegistry::RemoveForTests("zz_probe"); }

    void Press(int key) {
        app.KeyDown(key);
        ASSERT_TRUE(app.Frames(1));
        app.KeyUp(key);
        ASSERT_TRUE(app.Frames(1));
    }

    harness::AppHarness app;
};

TEST_F(ShowcaseTest, ConsoleCommandOpensItAndKeysPageThroughAndBackToTheMenu) {
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(CurrentState(), "MainMenu");
    console::Console::Instance().Execute("Showcase()");
    ASSERT_TRUE(app.Frames(2));
    ASSERT_EQ(CurrentState(), "showcase");
    showcase::ShowcaseState* state = Showcase();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetPageIndex(), 0);
    EXPECT_EQ(state->GetPageName(), "scene");

    const int count = int(showcase::PageRegistry::List().size());
    ASSERT_GE(count, 2);
    // Page Up from the first page wraps round to the last one, the probe.
    Press(showcase::ShowcaseState::kPreviousPageKey);
    EXPECT_EQ(state->GetPageName(), "zz_probe");
    EXPECT_EQ(probe().made, 1);
    EXPECT_EQ(probe().entered, 1);
    EXPECT_GT(probe().ticks, 0);
    // Keys the showcase does not use reach the page.
    Press('A');
    EXPECT_EQ(probe().keys, 1);
    // Page Down wraps round to the first page and deletes the probe.
    Press(showcase::ShowcaseState::kNextPageKey);
    EXPECT_EQ(state->GetPageIndex(), 0);
    EXPECT_EQ(probe().exited, 1);
    EXPECT_EQ(probe().deleted, 1);

    // A named page through the console while the showcase is open.
    console::Console::Instance().Execute("Showcase('zz_probe')");
    ASSERT_TRUE(app.Frames(1));
    EXPECT_EQ(state->GetPageName(), "zz_probe");
    Press(showcase::ShowcaseState::kMenuKey);
    EXPECT_EQ(CurrentState(), "MainMenu");
    // Leaving the showcase deletes its page.
    EXPECT_EQ(probe().deleted, 2);
}

TEST(ShowcaseConfig, StartSettingIsTrueOrAPageName) {
    struct Case {
        const char* setting;
        bool starts;
        const char* startPage;
    };
    const Case cases[] = {
        {"", false, ""},
        {"Showcase = false,", false, ""},
        {"Showcase = true,", true, ""},
        {"Showcase = 'zz_probe',", true, "zz_probe"},
        {"Showcase = 1,", false, ""},
    };
    const std::string path = testing::TempDir() + "showcase_config.ini";
    for (const Case& c : cases) {
        std::ofstream(path) << "Config = { SaveFile = 'x', " << c.setting << " }\n";
        script::StateHolder config;
        ASSERT_TRUE(config.LoadScript(path));
        gameflow::GameFlowManager::Instance().Reset();
        EXPECT_EQ(showcase::AddShowcaseState(nullptr, config), c.starts) << c.setting;
        showcase::ShowcaseState* state = Showcase();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->startPage, c.startPage) << c.setting;
    }
    gameflow::GameFlowManager::Instance().Reset();
    std::remove(path.c_str());
}

} // namespace
