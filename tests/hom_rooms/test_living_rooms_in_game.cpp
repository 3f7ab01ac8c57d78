// The lit rooms, the ticket window's lettering and the help screen as a player meets them: the tea room
// lit with its kettle steaming, the dark platform until its lamps are lit, the booking hall's "TICKETS",
// and the help pages turned with the arrows.
#include <gtest/gtest.h>

#include <string>

#include "app/in_game_fixture.h"
#include "gameflow/ui_popup.h"
#include "graphics/font.h"
#include "hom/actions/hom_item_effect_kinds.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_help_ui.h"
#include "hom/rooms/kinds/hom_bgscene_item.h"
#include "hom/rooms/kinds/hom_complex_light.h"
#include "hom/rooms/kinds/hom_text_item.h"
#include "scene/bg_scene.h"

namespace {

class LivingRooms : public harness::InGameTest {
protected:
    // The help screen is a single instance that outlives a test, so it is reset while the base's
    // game is still up.
    void TearDown() override {
        hom::HOMHelpUI::ResetForTests();
        InGameTest::TearDown();
    }
    // Gives the first light action among the room's running actions, or null when none runs, which
    // the tests read as a room without lighting.
    static hom::HOMComplexLightAction* Lights(hom::HOMRoom* room) {
        for (hom::HOMAction* action : room->GetRunningActions())
            if (auto* lights = dynamic_cast<hom::HOMComplexLightAction*>(action))
                return lights;
        return nullptr;
    }
    static bool Lit(hom::HOMComplexLightAction* lights, const std::string& item) {
        for (const auto& entry : lights->lights)
            if (entry->item && entry->item->name == item)
                return entry->light != nullptr;
        return false;
    }
    // Counts frames at 60 a second, rounded to the nearest: 0.2 seconds are 12 frames, 2.5 are
    // 150.
    void Run(float seconds) { harness->Frames(int(seconds * 60.0f + 0.5f)); }
    // The game goes to the room as the console asks; the room reached.
    hom::HOMRoom* ChangeRoom(const std::string& name) {
        console::Console::Instance().Execute("RequestRoomChange('" + name + "')");
        // Two frames let the request take hold; without them the wait below could find the game
        // idle in the old room and end at once.
        harness->Frames(2);
        // Gives up after 400 frames, so the room returned may not be the one asked for. Callers
        // check its name.
        harness->FramesUntil([] { return Play() && Play()->GetWaitMode() == HOMGameState::kWaitNone; }, 400);
        return Play() ? Play()->GetRoom() : nullptr;
    }
    // The last argument, true, makes the change reach the room in play at once.
    static void SetKeyword(const std::string& keyword) {
        HOMGameRMS::Instance()->SetKeywords(keyword, false, nullptr, true);
    }
};

TEST_F(LivingRooms, TheTeaRoomIsLitFromTheFirstVisitAndTheKettleSteams) {
    hom::HOMRoom* room = EnterRoom("rm004");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->name, "rm004");
    Run(0.5f);
    EXPECT_EQ(Lights(room), nullptr) << "Ivy's tea room is open and lit";
    EXPECT_EQ(room->FindRoomEffect("lighting", nullptr), nullptr);

    // The item must exist and be of the scene kind: the cast gives null in both failures, which
    // the assertion catches before use.
    auto* steam = dynamic_cast<hom::HOMBGSceneItem*>(room->items.FindByName("rm004_steam"));
    ASSERT_NE(steam, nullptr);
    ASSERT_NE(steam->GetScene(), nullptr);
    EXPECT_EQ(steam->GetScene()->GetBackgroundLayer().size(), 1u) << "its steam element loaded";
    // A missing background or particle file shows up in the log, so the log is searched for both
    // messages.
    const std::string log = harness->LogText();
    EXPECT_EQ(harness->Count(log, "Unable to load Background"), 0u);
    EXPECT_EQ(harness->Count(log, "part2d file"), 0u);
}

TEST_F(LivingRooms, ThePlatformIsDarkUntilItsLampsAreLitAndStaysLitAfter) {
    hom::HOMRoom* room = EnterRoom("rm001");
    ASSERT_NE(room, nullptr);
    Run(0.2f);
    hom::HOMItem* night = room->items.FindByName("rm001_night");
    hom::HOMItem* glow = room->items.FindByName("rm001_lampglow");
    ASSERT_TRUE(night && glow);
    EXPECT_TRUE(night->IsVisible()) << "the halt is dark when Wren arrives";
    EXPECT_FALSE(night->IsActive()) << "the dark takes no clicks";
    EXPECT_FALSE(glow->IsVisible()) << "the lamps are out";
    // Nothing keeps running in the room: the tutorial starts only in a room without running actions.
    EXPECT_FALSE(room->HasPendingActions());

    // The keyword is set before the actions run, and both are needed: the keyword is the state
    // that is kept, the call plays what the room does on it.
    SetKeyword("mg001a_done");
    room->RunActions("mg001a_done", false, std::string());
    // A wait of 150 frames, by whose end the lighting must be over, since no light action or
    // lighting effect may remain.
    Run(2.5f);
    EXPECT_FALSE(night->IsVisible()) << "the lamps lit the platform";
    EXPECT_TRUE(glow->IsVisible()) << "and glow";
    EXPECT_EQ(Lights(room), nullptr);
    EXPECT_EQ(room->FindRoomEffect("lighting", nullptr), nullptr);

    // A later visit finds the platform lit.
    room = ChangeRoom("rm002");
    ASSERT_TRUE(room && room->name == "rm002");
    room = ChangeRoom("rm001");
    ASSERT_TRUE(room && room->name == "rm001");
    Run(0.5f);
    // The items are looked up anew, because the pointers taken on the first visit belonged to a
    // room that has since been left.
    EXPECT_FALSE(room->items.FindByName("rm001_night")->IsVisible());
    EXPECT_TRUE(room->items.FindByName("rm001_lampglow")->IsVisible());
}

TEST_F(LivingRooms, TheTicketWindowReadsTicketsInTheGamesLanguage) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    auto* sign = dynamic_cast<hom::HOMTextItem*>(room->items.FindByName("rm002_tickets"));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->GetKindName(), "text");
    EXPECT_EQ(sign->textBox.GetDisplayText(), L"TICKETS");
    EXPECT_EQ(sign->textBox.GetFontName(), "button");
    EXPECT_TRUE(sign->IsVisible());
    // The window's width holds the word on one line.
    Font* font = sign->textBox.GetFont();
    ASSERT_NE(font, nullptr);
    // Text that wrapped would measure at least two line heights, so a smaller height proves a
    // single line.
    EXPECT_LT(sign->textBox.measuredSize.y, 2.0f * font->GetLineHeight());
}

TEST_F(LivingRooms, TheHelpScreenPagesWithItsArrows) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    // Without an argument the help opens on its first page, index 0.
    console::Console::Instance().Execute("OpenHelp()");
    harness->Frames(30);
    hom::HOMHelpUI* help = hom::HOMHelpUI::Instance();
    ASSERT_NE(help->panel, nullptr);
    ASSERT_EQ(help->pages.size(), 3u);
    EXPECT_EQ(help->currentPage, 0);
    EXPECT_TRUE(help->panel->IsVisibleInTree());
    ASSERT_NE(help->textWidget, nullptr);
    EXPECT_NE(help->textWidget->GetDisplayText().find("Walk between rooms"), std::string::npos);
    // On the first page there is no way back, while the last page keeps its next arrow, as checked
    // further down.
    EXPECT_FALSE(help->previousButton->visible);

    ui::UIWidget* next = help->nextButton;
    ASSERT_NE(next, nullptr);
    // Position plus half the size is the arrow's centre, read again for each click in case the
    // layout has moved it.
    Click(next->GetPos() + next->GetSize() * 0.5f, 0, 5);
    EXPECT_EQ(help->currentPage, 1);
    Click(next->GetPos() + next->GetSize() * 0.5f, 0, 5);
    EXPECT_EQ(help->currentPage, 2);
    EXPECT_TRUE(next->visible) << "the game's pages wrap";

    ui::UIWidget* close = help->closeButton;
    Click(close->GetPos() + close->GetSize() * 0.5f, 0, 30);
    EXPECT_FALSE(help->panel->IsVisibleInTree());

    // Naming a page opens the help there: the closed screen comes back on index 1 instead of index
    // 2, where it was left.
    console::Console::Instance().Execute("OpenHelp('HELP_ITEMS')");
    harness->Frames(30);
    EXPECT_EQ(help->currentPage, 1);
}

} // namespace
