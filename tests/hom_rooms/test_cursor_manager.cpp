// The cursor decision once a frame, the system-cursor setting and the input locks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_rms.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "ui/ui_manager.h"

namespace {

using hom::HOMCursorManager;

// Feeds cursor requests, settings and locks into the process-wide cursor manager and reads back
// the cursor id, the last system cursor and the lock counts. SetUp resets the manager and builds
// its table, so a test starts with a usable table and no decision made. Requests gather until
// Apply decides, unless the request itself asks to be applied at once. TearDown undoes the state
// the tests share: the settings store, the manager and the UI's input switch.
class CursorManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        HOMCursorManager::ResetForTests();
        cursors().BuildCursorTable();
    }
    void TearDown() override {
        GameRMS::SetInstance(nullptr);
        HOMCursorManager::ResetForTests();
        ui::UIManager::Instance().SetInputEnabled(true);
    }
    static HOMCursorManager& cursors() { return HOMCursorManager::Instance(); }
};

struct Request {
    const char* name;
    bool strong;
};
struct DecisionCase {
    std::vector<Request> requests;
    const char* shown;
};

TEST_F(CursorManagerTest, OneFramesRequestsPickStrongFirstThenTheHighestId) {
    // The rows run on one manager without a reset, so a row starts with the previous row's cursor
    // showing. That gives the last row its meaning: "left" is still up, and an unknown name must
    // bring back "normal" instead of counting as no request.
    const std::vector<DecisionCase> cases = {
        {{{"hand", false}, {"magnify", true}}, "magnify"},
        {{{"text", false}, {"left", false}}, "left"},
        {{{"left", true}, {"up", true}, {"hand", false}}, "left"},
        {{{"no such cursor", false}}, "normal"},
    };
    for (const DecisionCase& c : cases) {
        for (const Request& r : c.requests)
            cursors().SetCursorState(r.name, r.strong, false);
        cursors().Apply(false);
        EXPECT_EQ(cursors().GetCurrentId(), cursors().FindCursor(c.shown)->id) << c.shown;
    }
}

TEST_F(CursorManagerTest, AFrameWithoutRequestsKeepsTheCursorAndTheFirstDecisionShowsNormal) {
    EXPECT_EQ(cursors().GetCurrentId(), HOMCursorManager::kNoCursor);
    cursors().Apply(false);
    EXPECT_EQ(cursors().GetCurrentId(), HOMCursorManager::kNormal);
    cursors().RequestCursor(HOMCursorManager::kHand, false, true);
    EXPECT_EQ(cursors().GetCurrentId(), HOMCursorManager::kHand) << "applied at once";
    cursors().Apply(false);
    cursors().Apply(true);
    EXPECT_EQ(cursors().GetCurrentId(), HOMCursorManager::kHand);
}

TEST_F(CursorManagerTest, RequestsBeforeTheTableExistsAreIgnored) {
    HOMCursorManager::ResetForTests();
    // The request returns 0 and is dropped, not stored. Even a strong hand request leaves no trace
    // once the table is built, so the first Apply shows normal.
    EXPECT_EQ(cursors().RequestCursor(HOMCursorManager::kHand, true, false), 0);
    cursors().BuildCursorTable();
    cursors().Apply(false);
    EXPECT_EQ(cursors().GetCurrentId(), HOMCursorManager::kNormal);
}

TEST_F(CursorManagerTest, TheSystemCursorSettingShowsTheWin32Cursors) {
    const std::string folder = (std::filesystem::path(testing::TempDir()) / "cursor_store").string() + "/";
    GameRMS store(folder, "cursor.rms");
    store.header.systemCursor = 1;
    GameRMS::SetInstance(&store);
    cursors().RequestCursor(HOMCursorManager::kHand, false, true);
    EXPECT_EQ(cursors().GetLastSystemCursor(), 32649);
    cursors().RequestCursor(HOMCursorManager::kText, false, true);
    EXPECT_EQ(cursors().GetLastSystemCursor(), 32651);
    // The setting is read per request, so switching it needs no new table. The last system cursor
    // stays at 32651 because the animated path does not touch it.
    store.header.systemCursor = 0;
    cursors().RequestCursor(HOMCursorManager::kDown, false, true);
    EXPECT_EQ(cursors().GetLastSystemCursor(), 32651) << "the animated cursors again";
}

TEST_F(CursorManagerTest, LocksCountAndOnlyTheUILockSwitchesTheUI) {
    ui::UIManager& ui = ui::UIManager::Instance();
    // An unlock with nothing held must not go to -1, or the next Lock would only reach 0 and the
    // final count of 1 would fail.
    cursors().Unlock(HOMCursorManager::kLockMouse);
    EXPECT_EQ(cursors().GetLock(HOMCursorManager::kLockMouse), 0) << "never below 0";
    cursors().Lock(HOMCursorManager::kLockMouse);
    EXPECT_TRUE(ui.input::MouseListener::enabled);
    cursors().Lock(HOMCursorManager::kLockUI);
    cursors().Lock(HOMCursorManager::kLockUI);
    EXPECT_FALSE(ui.input::MouseListener::enabled);
    cursors().Unlock(HOMCursorManager::kLockUI);
    EXPECT_FALSE(ui.input::MouseListener::enabled) << "still held once";
    cursors().Unlock(HOMCursorManager::kLockUI);
    EXPECT_TRUE(ui.input::MouseListener::enabled);
    EXPECT_EQ(cursors().GetLock(HOMCursorManager::kLockMouse), 1);
}

} // namespace
