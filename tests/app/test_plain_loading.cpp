// The plain game's loading bar: its total is the number of units that step it, so it stays below full
// until the last of them and is full after it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/app_harness.h"
#include "ui/ui_manager.h"

namespace {

using harness::AppHarness;

// Notes the bar's count after each unit that steps it.
class ProgressProbeApp : public PlainGameApp {
public:
    using PlainGameApp::PlainGameApp;
    void LoadContent() override {
        ui::UIManager::Instance().loadingCallback = {&Record, this};
        PlainGameApp::LoadContent();
    }
    static void Record(void* application) {
        GameApp::UpdateLoadingProgress(application);
        auto* app = static_cast<ProgressProbeApp*>(application);
        app->steps.emplace_back(app->loadingDone, app->loadingTotal);
    }
    std::vector<std::pair<int, int>> steps;
};

TEST(PlainLoading, BarIsBelowFullUntilTheLastUnitAndFullAfterIt) {
    AppHarness h;
    AppHarness::Options options;
    options.makeApp = [](WindowHandlerWin32* handler, const std::string& log) {
        return new ProgressProbeApp(handler, log);
    };
    ASSERT_TRUE(h.Start(options));
    const auto steps = static_cast<ProgressProbeApp*>(h.app)->steps;
    ASSERT_GT(steps.size(), 1u);
    const int total = steps.back().second;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("unit " + std::to_string(i + 1));
        EXPECT_EQ(steps[i].second, total);
        EXPECT_EQ(steps[i].first, int(i) + 1);
    }
    EXPECT_EQ(steps.back().first, total);
    EXPECT_NE(h.LogText().find("Content loaded: " + std::to_string(total) + " of " + std::to_string(total) +
                               " loading units"),
              std::string::npos);
}

} // namespace
