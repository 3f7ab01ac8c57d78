// The hooks object's defaults that the framework's numbers and names come from, and its start-up.
#include <gtest/gtest.h>

#include <string>

#include "app/window_cursor.h"
#include "hom/actions/hom_room_services.h"
#include "hom/data/hom_item_data.h"
#include "rooms_test_support.h"

namespace {

// Checks the default answers of the hooks object, its asset start-up, and the moment the journal
// UI comes into being. The tests reach the object through the fixture's hooks pointer, while the
// cursor manager, the window cursor and the journal UI are singletons that outlive a test, so each
// test first puts the ones it depends on into a known state.
class SysOptTest : public rooms_test::RoomsFixture {};

TEST_F(SysOptTest, QuantitiesAreClampedAndTheOtherDefaultsHold) {
    struct QuantityCase {
        int count, max;
        bool withMax;
        const char* text;
    };
    // Count and maximum are each clamped to 0..99: 150 of -4 gives "99/0" and -2 of 120 gives
    // "0/99". Without withMax the maximum is left out.
    for (const QuantityCase& c : {QuantityCase{150, -4, true, "99/0"}, QuantityCase{3, 5, false, "3"},
                                  QuantityCase{-2, 120, true, "0/99"}})
        EXPECT_EQ(hooks->FormatQuantity(c.count, c.max, c.withMax), c.text);
    EXPECT_FLOAT_EQ(hooks->GetDifficultyFactor(0), 0.5f);
    EXPECT_FLOAT_EQ(hooks->GetDifficultyFactor(1), 0.33f);
    EXPECT_FLOAT_EQ(hooks->GetDifficultyFactor(2), 0.25f);
    EXPECT_FLOAT_EQ(hooks->GetDifficultyFactor(3), 0.5f);

    std::string off = "unset";
    EXPECT_TRUE(hooks->GetRotateIconNames(off, nullptr, nullptr));
    EXPECT_EQ(off, "icon_rotate_off");

    ItemInfo key;
    key.Name = "key";
    EXPECT_EQ(hooks->GetInfoSmallIconName(&key), "icon_key_sm");
    EXPECT_EQ(hooks->GetInfoLargeIconName(&key), "icon_key_lg");
    EXPECT_EQ(hooks->GetInfoSmallIconName(nullptr), "");
}

TEST_F(SysOptTest, StartingUpBuildsTheCursorsAndShowsNormalWithoutASaveStore) {
    hom::HOMCursorManager::ResetForTests();
    // Switched off first, so that the check after LoadAssets proves the call turned it on.
    WindowCursor::Instance().enabled = false;
    hooks->LoadAssets();
    EXPECT_TRUE(WindowCursor::Instance().enabled);
    EXPECT_EQ(hom::HOMCursorManager::Instance().GetCursorCount(), 8);
    EXPECT_EQ(hom::HOMCursorManager::Instance().GetCurrentId(), hom::HOMCursorManager::kNormal);
}

TEST_F(SysOptTest, TheJournalUIWaitsForTheJournalReadyFlag) {
    // The flag is the journal's own, which a game started by an earlier test may have raised.
    hom::HOMSysOpt::SetJournalReady(false);
    // An instance made earlier would hide the effect of the lowered flag, so it is dropped before
    // the null check.
    hom::HOMJournalUI::ResetForTests();
    EXPECT_EQ(hom::HOMJournalUI::Instance(), nullptr);
    hom::HOMSysOpt::SetJournalReady(true);
    EXPECT_NE(hom::HOMJournalUI::Instance(), nullptr);
    hom::HOMSysOpt::SetJournalReady(false);
    hom::HOMJournalUI::ResetForTests();
    EXPECT_NE(hom::HOMGoalTracker::Instance(), nullptr) << "made through the hooks object";
}

} // namespace
