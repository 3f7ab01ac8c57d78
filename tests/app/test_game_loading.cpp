// The game's loading bar: the units counted before the content are rescaled to a total of 1000, each unit
// the content steps adds one, and once loaded the counter stands at 999 of 1000.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/app_harness.h"
#include "ui/ui_manager.h"

namespace {

using harness::AppHarness;

// Notes the bar's count after each unit that steps it, and the count as the content starts.
class ProgressProbeApp : public harness::WindowedApp {
public:
    using WindowedApp::WindowedApp;
    void LoadContent() override {
        before = {loadingDone, loadingTotal};
        ui::UIManager::Instance().loadingCallback = {&Record, this};
        WindowedApp::LoadContent();
    }
    static void Record(void* application) {
        GameApp::UpdateLoadingProgress(application);
        auto* app = static_cast<ProgressProbeApp*>(application);
        app->steps.emplace_back(app->loadingDone, app->loadingTotal);
    }
    std::pair<int, int> before;
    std::vector<std::pair<int, int>> steps;
};

TEST(GameLoading, UnitsAreRescaledToAThousandAndEndAt999) {
    AppHarness h;
    AppHarness::Options options;
    options.makeApp = [](WindowHandlerWin32* handler, const std::string& log) {
        return new ProgressProbeApp(handler, "", log);
    };
    ASSERT_TRUE(h.Start(options));
    auto* app = static_cast<ProgressProbeApp*>(h.app);
    ASSERT_GT(app->steps.size(), 1u);
    const int rescaled = app->before.first * 1000 / app->before.second;
    for (size_t i = 0; i < app->steps.size(); ++i) {
        SCOPED_TRACE("unit " + std::to_string(i + 1));
        EXPECT_EQ(app->steps[i].second, 1000);
        // The menus' panels load after the counter was set to 999.
        if (app->steps[i].first < 999) {
            EXPECT_EQ(app->steps[i].first, rescaled + int(i) + 1);
        }
    }
    const std::string log = h.LogText();
    const size_t line = log.find("Loading units : ");
    ASSERT_NE(line, std::string::npos);
    const int logged = std::stoi(log.substr(line + 16));
    EXPECT_NE(log.find("Loading units : " + std::to_string(logged) + ", total units 1000"),
              std::string::npos);
    EXPECT_GT(logged, rescaled);
    // No further loading frames once the content has loaded.
    EXPECT_EQ(ui::UIManager::Instance().loadingCallback.function, nullptr);
    EXPECT_EQ(h.app->loadingDone, 999);
    EXPECT_EQ(h.app->loadingTotal, 1000);
}

} // namespace
