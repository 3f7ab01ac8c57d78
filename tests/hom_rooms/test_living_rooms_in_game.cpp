// The lit rooms, the ticket window's lettering and the help screen as a player meets them: the tea
// room's stove and kettle lights and steam, the platform lamps coming on and fading, the booking hall's
// "TICKETS", and the help pages turned with the arrows.
#include <gtest/gtest.h>

#include <string>

#include "app/in_game_fixture.h"
#include "gameflow/ui_popup.h"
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
    void TearDown() override {
        hom::HOMHelpUI::ResetForTests();
        InGameTest::TearDown();
    }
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
    void Run(float seconds) { harness->Frames(int(seconds * 60.0f + 0.5f)); }
    static void SetKeyword(const std::string& keyword) {
        HOMGameRMS::Instance()->SetKeywords(keyword, false, nullptr, true);
    }
};

TEST_F(LivingRooms, TheTeaRoomsStoveLightsItAndTheKettleSteams) {
    hom::HOMRoom* room = EnterRoom("rm004");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->name, "rm004");
    Run(0.5f);
    hom::HOMComplexLightAction* lights = Lights(room);
    ASSERT_NE(lights, nullptr) << "entering the room starts its light set";
    ASSERT_NE(lights->lighting, nullptr);
    EXPECT_TRUE(Lit(lights, "rm004_stove"));
    EXPECT_FALSE(Lit(lights, "rm004_kettle")) << "waits for the story to ask for tea";

    auto* steam = dynamic_cast<hom::HOMBGSceneItem*>(room->items.FindByName("rm004_steam"));
    ASSERT_NE(steam, nullptr);
    ASSERT_NE(steam->GetScene(), nullptr);
    EXPECT_EQ(steam->GetScene()->GetBackgroundLayer().size(), 1u) << "its steam element loaded";

    SetKeyword("rm004_need_tea");
    Run(0.2f);
    EXPECT_TRUE(Lit(lights, "rm004_kettle"));

    SetKeyword("mg008a_done");
    Run(2.5f);
    EXPECT_EQ(Lights(room), nullptr) << "faded out and ended";
    EXPECT_EQ(room->FindRoomEffect("lighting", nullptr), nullptr);
    const std::string log = harness->LogText();
    EXPECT_EQ(harness->Count(log, "for complex light"), 0u);
    EXPECT_EQ(harness->Count(log, "Unable to load Background"), 0u);
    EXPECT_EQ(harness->Count(log, "part2d file"), 0u);
}

TEST_F(LivingRooms, ThePlatformLampsComeOnAndFadeWhenTheLeverIsPulled) {
    hom::HOMRoom* room = EnterRoom("rm001");
    ASSERT_NE(room, nullptr);
    room->RunActions("COMPLEX_LIGHT[rm001_lamps]", false, std::string());
    Run(0.2f);
    hom::HOMComplexLightAction* lights = Lights(room);
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->lights.size(), 3u);
    EXPECT_TRUE(Lit(lights, "rm001_lamp_1"));
    EXPECT_TRUE(Lit(lights, "rm001_lamp_2"));
    EXPECT_FALSE(Lit(lights, "rm001_lamp_3"));
    SetKeyword("rm001_door_open");
    Run(0.2f);
    EXPECT_TRUE(Lit(lights, "rm001_lamp_3"));
    SetKeyword("rm001_lever_pulled");
    Run(2.0f);
    EXPECT_EQ(Lights(room), nullptr);
}

TEST_F(LivingRooms, TheTicketWindowReadsTicketsInTheGamesLanguage) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    auto* sign = dynamic_cast<hom::HOMTextItem*>(room->items.FindByName("rm002_tickets"));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->GetKindName(), "text");
    EXPECT_EQ(sign->textBox.GetDisplayText(), L"TICKETS");
    EXPECT_EQ(sign->textBox.GetFontName(), "title");
    EXPECT_TRUE(sign->IsVisible());
}

TEST_F(LivingRooms, TheHelpScreenPagesWithItsArrows) {
    hom::HOMRoom* room = EnterRoom("rm002");
    ASSERT_NE(room, nullptr);
    console::Console::Instance().Execute("OpenHelp()");
    harness->Frames(30);
    hom::HOMHelpUI* help = hom::HOMHelpUI::Instance();
    ASSERT_NE(help->panel, nullptr);
    ASSERT_EQ(help->pages.size(), 3u);
    EXPECT_EQ(help->currentPage, 0);
    EXPECT_TRUE(help->panel->IsVisibleInTree());
    ASSERT_NE(help->textWidget, nullptr);
    EXPECT_NE(help->textWidget->GetDisplayText().find("Walk between rooms"), std::string::npos);
    EXPECT_FALSE(help->previousButton->visible);

    ui::UIWidget* next = help->nextButton;
    ASSERT_NE(next, nullptr);
    Click(next->GetPos() + next->GetSize() * 0.5f, 0, 5);
    EXPECT_EQ(help->currentPage, 1);
    Click(next->GetPos() + next->GetSize() * 0.5f, 0, 5);
    EXPECT_EQ(help->currentPage, 2);
    EXPECT_TRUE(next->visible) << "the game's pages wrap";

    ui::UIWidget* close = help->closeButton;
    Click(close->GetPos() + close->GetSize() * 0.5f, 0, 30);
    EXPECT_FALSE(help->panel->IsVisibleInTree());

    console::Console::Instance().Execute("OpenHelp('HELP_ITEMS')");
    harness->Frames(30);
    EXPECT_EQ(help->currentPage, 1);
}

} // namespace
