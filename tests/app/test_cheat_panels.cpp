// The developer panels, driven by a developer profile's keys and clicks in the running game.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/in_game_fixture.h"
#include "foundation/input_host.h"
#include "foundation/string_util.h"
#include "game/morv_app.h"
#include "graphics/font_manager.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/rooms/hom_inventory.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_slider.h"

namespace {

class CheatPanelTest : public harness::InGameTest {
protected:
    hom::HOMRoom* EnterAsDeveloper(const std::string& room) {
        return EnterRoomAsPlayer(room, MORVApp::kCheatProfile);
    }

    void Press(int key, bool ctrl = false) {
        // The window's key state answers Ctrl.
        if (ctrl)
            harness->host->pressedKeys.push_back(input::kVkLeftControl);
        harness->KeyDown(key);
        harness->Frames(1);
        harness->KeyUp(key);
        harness->Frames(1);
        if (ctrl)
            harness->host->pressedKeys.clear();
        // The popup's opening runs before it takes clicks.
        harness->Frames(40);
    }

    void WaitForRoomChange() {
        for (int i = 0; i < 400 && (Play()->IsBusy() || Play()->GetWaitMode() != HOMGameState::kWaitNone);
             ++i)
            harness->Frames(1);
    }

    static std::string RowText(ui::UIListWidget& list, int row) {
        ui::UIListWidget::Cell* cell = list.CellAt(row, 0);
        return cell ? util::ToNarrow(cell->text) : std::string();
    }
};

// The save-level keys reach the game from the window's key events: Ctrl+Alt+1..6 choose levels 0..5,
// while a number pressed with Alt alone stays with the system.
TEST_F(CheatPanelTest, CtrlAltNumberKeysChooseTheSaveLevel) {
    ASSERT_NE(EnterAsDeveloper("rm002"), nullptr);
    const int before = HOMGameRMS::GetSaveLevel();
    const struct {
        int key;
        bool ctrl;
        int level;
    } presses[] = {{'5', true, 4}, {'1', true, 0}, {'3', false, 0}, {'6', true, 5}};
    for (const auto& press : presses) {
        harness->host->pressedKeys = {input::kVkLeftAlt};
        if (press.ctrl)
            harness->host->pressedKeys.push_back(input::kVkLeftControl);
        harness->KeyDown(press.key, true, press.ctrl);
        harness->Frames(1);
        harness->KeyUp(press.key, true, press.ctrl);
        harness->Frames(1);
        harness->host->pressedKeys.clear();
        EXPECT_EQ(HOMGameRMS::GetSaveLevel(), press.level) << char(press.key);
    }
    HOMGameRMS::SetSaveLevel(before);
}

struct ChapterCase {
    const char* name;
    // The chapter's index in the table, kept in its row's data.
    int chapter;
    const char* room;
};

void PrintTo(const ChapterCase& c, std::ostream* out) {
    *out << c.name;
}

class ChapterSkip : public CheatPanelTest, public ::testing::WithParamInterface<ChapterCase> {};

TEST_P(ChapterSkip, EmptiesTheInventoryAndRunsTheRowsAction) {
    const ChapterCase& c = GetParam();
    ASSERT_NE(EnterAsDeveloper("rm002"), nullptr);
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory, nullptr);
    ASSERT_TRUE(inventory->AddItem("umbrella", true, 1));
    Press('C');
    MORVChapterCheat& panel = MORVChapterCheat::Instance();
    ASSERT_NE(panel.GetPanel(), nullptr);
    ASSERT_TRUE(panel.GetPanel()->IsShown());
    ASSERT_NE(panel.GetList(), nullptr);

    ClickRow(*panel.GetList(), c.chapter);
    EXPECT_EQ(inventory->GetEntryCount(), 0);
    WaitForRoomChange();
    harness->Frames(30);
    EXPECT_FALSE(panel.GetPanel()->IsShown());
    ASSERT_NE(Play()->GetRoom(), nullptr);
    EXPECT_EQ(Play()->GetRoom()->GetName(), c.room);
    EXPECT_EQ(harness::AppHarness::Count(harness->LogText(), "Unable to find an action"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, ChapterSkip,
                         ::testing::Values(ChapterCase{"chapter_one", 0, "rm001"},
                                           ChapterCase{"bonus", 7, "rm048"}),
                         [](const ::testing::TestParamInfo<ChapterCase>& info) {
                             return std::string(info.param.name);
                         });

// The table is the whole list of chapters; the list offers those the game has an action for, in the
// table's order, each row naming its chapter.
TEST_F(CheatPanelTest, TheChapterListOffersOnlyChaptersThatLeadSomewhere) {
    ASSERT_NE(EnterAsDeveloper("rm002"), nullptr);
    Press('C');
    MORVChapterCheat& panel = MORVChapterCheat::Instance();
    ASSERT_NE(panel.GetList(), nullptr);
    ASSERT_EQ(panel.GetChapters().size(), 8u);
    // The titles keep the table's; the last one's apostrophe is U+2019 in UTF-8.
    EXPECT_EQ(panel.GetChapters()[0].title, "Chapter One: Manor, Scotland");
    EXPECT_EQ(panel.GetChapters()[7].title, "Bonus Chapter: Collector\xE2\x80\x99s Edition");
    std::vector<int> offered;
    for (int row = 0; row < panel.GetList()->GetRowCount(); ++row) {
        const int chapter = panel.GetList()->GetCellData(row, 0);
        ASSERT_GE(chapter, 0);
        ASSERT_LT(chapter, 8);
        EXPECT_EQ(RowText(*panel.GetList(), row), panel.GetChapters()[size_t(chapter)].title);
        offered.push_back(chapter);
    }
    std::vector<int> expected;
    for (size_t i = 0; i < panel.GetChapters().size(); ++i)
        if (ActionData::Instance().Find(panel.GetChapters()[i].action))
            expected.push_back(int(i));
    EXPECT_EQ(offered, expected);
    // The sample's chapters: its story and the bonus chapter.
    EXPECT_EQ(offered, (std::vector<int>{0, 7}));
    // Each offered title is drawn whole: the list's font has every character of it, the bonus chapter's
    // typographic apostrophe among them.
    Font* font = FontManager::Instance().Find("SmallFont");
    ASSERT_NE(font, nullptr);
    for (int chapter : offered)
        for (wchar_t c : util::ToWide(panel.GetChapters()[size_t(chapter)].title))
            EXPECT_TRUE(font->GetGlyphOffsets(uint16_t(c), nullptr, nullptr))
                << "U+" << std::hex << int(c) << " of " << panel.GetChapters()[size_t(chapter)].title;
}

// Every developer list closes without a choice, with Escape or a click beside it, and the wheel scrolls a
// list longer than its panel.
TEST_F(CheatPanelTest, TheListsCloseWithoutAChoiceAndScrollWithTheWheel) {
    ASSERT_NE(EnterAsDeveloper("rm001"), nullptr);
    struct Panel {
        MORVCheatPanel& panel;
        int key;
        bool ctrl;
    };
    for (const Panel& each :
         {Panel{MORVChapterCheat::Instance(), 'C', false}, Panel{MORVItemCheat::Instance(), 'I', false},
          Panel{MORVLevelCheat::Instance(), 'R', true}, Panel{MORVMinigameCheat::Instance(), 'M', false}}) {
        const std::string name = each.panel.GetPanel() ? each.panel.GetPanel()->name : "(none)";
        Press(each.key, each.ctrl);
        ASSERT_TRUE(each.panel.IsOpen()) << name;
        Press(27);
        EXPECT_FALSE(each.panel.IsOpen()) << name << ": Escape";
        EXPECT_FALSE(MORVPausePanel::Instance().GetPause()->IsVisible()) << name << ": Escape is the list's";

        Press(each.key, each.ctrl);
        ASSERT_TRUE(each.panel.IsOpen()) << name;
        // Inside the frame, away from its rows and buttons, a click does nothing.
        Click(0.26f, 0.5f, 0, 40);
        EXPECT_TRUE(each.panel.IsOpen()) << name << ": a click on the frame";
        Click(0.15f, 0.3f, 0, 40);
        EXPECT_FALSE(each.panel.IsOpen()) << name << ": a click beside the frame";
        EXPECT_EQ(Play()->GetRoom()->GetName(), "rm001") << name;
    }

    Press('M');
    MORVMinigameCheat& games = MORVMinigameCheat::Instance();
    ui::UIListWidget* list = games.GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetRowCount(), list->GetVisibleRowCount(0))
        << "the sample's list is longer than the panel";
    ASSERT_EQ(list->firstVisibleRow, 0);
    const std::string top = RowText(*list, 0);
    harness->MoveMouse(0.5f, 0.5f);
    for (int notch = 0; notch < 3; ++notch) {
        harness->Wheel(-120);
        harness->Frames(2);
    }
    EXPECT_EQ(list->firstVisibleRow, 3) << "three notches down";
    // The scroll bar follows, and the list stays where the wheel left it.
    ASSERT_NE(list->GetVertScrollBar(), nullptr);
    EXPECT_GT(list->GetVertScrollBar()->GetValue(), 0.0f);
    harness->Frames(10);
    EXPECT_EQ(list->firstVisibleRow, 3);
    for (int notch = 0; notch < 5; ++notch) {
        harness->Wheel(120);
        harness->Frames(2);
    }
    EXPECT_EQ(list->firstVisibleRow, 0) << "back up, and no further than the top";
    EXPECT_TRUE(games.IsOpen());
    EXPECT_EQ(RowText(*list, 0), top);
}

class ItemCheatTest : public CheatPanelTest {
protected:
    // The names the slots show, hidden slots left out.
    static std::vector<std::string> ShownNames(MORVItemCheat& panel) {
        std::vector<std::string> names;
        ui::UIWidget* entries = panel.GetEntries();
        for (int slot = 0; slot < entries->GetChildCount(); ++slot) {
            ui::UIWidget* name = entries->FindChild("entry" + std::to_string(slot) + "_name");
            ui::UIWidget* icon = entries->FindChild("entry" + std::to_string(slot));
            if (!name || !icon)
                continue;
            EXPECT_EQ(name->visible, icon->visible) << "slot " << slot;
            if (name->visible)
                names.push_back(name->GetText());
        }
        return names;
    }
};

TEST_F(ItemCheatTest, PagesShowEachInventoryItemOnceAndNextStopsAtTheLastPage) {
    ASSERT_NE(EnterAsDeveloper("rm001"), nullptr);
    Press('I');
    MORVItemCheat& panel = MORVItemCheat::Instance();
    ASSERT_NE(panel.GetEntries(), nullptr);
    ASSERT_TRUE(panel.GetPanel()->IsShown());
    const size_t slots = size_t(panel.GetEntries()->GetChildCount());
    ASSERT_EQ(slots, 6u);
    // The panel opens on the first page, which starts with the file's first inventory item.
    EXPECT_EQ(panel.GetPage(), 0);
    std::vector<std::string> first = ShownNames(panel);
    ASSERT_EQ(first.size(), slots);
    EXPECT_EQ(first[0], "rm001_umbrella");
    panel.PreviousPage();
    EXPECT_EQ(panel.GetPage(), 0);

    std::vector<std::string> all;
    std::vector<std::string> shown = first;
    int pages = 0;
    for (;;) {
        all.insert(all.end(), shown.begin(), shown.end());
        ++pages;
        const int before = panel.GetPage();
        panel.NextPage();
        if (panel.GetPage() == before)
            break;
        ASSERT_LT(pages, 100);
        shown = ShownNames(panel);
        // Every page but the last is full.
        EXPECT_FALSE(shown.empty());
    }
    ASSERT_GE(pages, 2) << "the sample has more inventory items than one page holds";
    // The last page keeps its items and hides the slots it does not fill.
    EXPECT_LE(ShownNames(panel).size(), slots);
    EXPECT_EQ(ShownNames(panel), shown);
    EXPECT_GT(all.size(), (size_t(pages) - 1) * slots);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size()) << "an item shown twice";
    // Back to the first page.
    while (panel.GetPage() > 0)
        panel.PreviousPage();
    EXPECT_EQ(ShownNames(panel), first);
}

TEST_F(ItemCheatTest, AClickOnAnItemsNamePutsItIntoTheInventory) {
    ASSERT_NE(EnterAsDeveloper("rm001"), nullptr);
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory, nullptr);
    ASSERT_FALSE(inventory->HasItem("gear", true, false));
    Press('I');
    MORVItemCheat& panel = MORVItemCheat::Instance();
    ASSERT_NE(panel.GetEntries(), nullptr);
    // The pages are walked by the panel's own step (the paging has its test); the click is the point.
    ui::UIWidget* gear = nullptr;
    for (int page = 0; page < 10 && !gear; ++page) {
        for (int slot = 0; slot < panel.GetEntries()->GetChildCount() && !gear; ++slot) {
            ui::UIWidget* name = panel.GetEntries()->FindChild("entry" + std::to_string(slot) + "_name");
            if (name && name->visible && name->GetText() == "gear")
                gear = name;
        }
        if (!gear)
            panel.NextPage();
    }
    for (int i = 0; i < 300 && panel.GetPanel()->IsAnimating(); ++i)
        harness->Frames(1);
    ASSERT_NE(gear, nullptr);
    // The name's own release handler, as a click runs it (a click can be taken by the focus-loss cover
    // when the whole program shares one display).
    ASSERT_TRUE(gear->FireEvent(ui::kEventLmbRelease));
    harness->Frames(3);
    EXPECT_TRUE(inventory->HasItem("gear", true, false));
}

// An item held as many times as it can be is shown full, greyed, and its name adds nothing: the inventory
// would refuse it with an error. The gear is held in threes.
TEST_F(ItemCheatTest, AnItemHeldInFullIsShownFullAndNotAddedAgain) {
    ASSERT_NE(EnterAsDeveloper("rm001"), nullptr);
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    ASSERT_NE(inventory, nullptr);
    ASSERT_TRUE(inventory->AddItem("gear", true, 2));
    Press('I');
    MORVItemCheat& panel = MORVItemCheat::Instance();
    ASSERT_NE(panel.GetEntries(), nullptr);
    ui::UIWidget* name = nullptr;
    ui::UIWidget* description = nullptr;
    for (int page = 0; page < 10 && !name; ++page) {
        for (int slot = 0; slot < panel.GetEntries()->GetChildCount() && !name; ++slot) {
            ui::UIWidget* text = panel.GetEntries()->FindChild("entry" + std::to_string(slot) + "_name");
            if (text && text->visible && text->GetText() == "gear") {
                name = text;
                description = panel.GetEntries()->FindChild("entry" + std::to_string(slot) + "_human_name");
            }
        }
        if (!name)
            panel.NextPage();
    }
    ASSERT_NE(name, nullptr);
    ASSERT_NE(description, nullptr);
    const uint32_t colour = name->textBox.color;
    const std::string plain = description->GetText();
    EXPECT_NE(plain, "ITEM_CHEAT_FULL_TXT") << "two of three: not full";
    EXPECT_FALSE(plain.empty());

    ASSERT_TRUE(name->FireEvent(ui::kEventLmbRelease));
    harness->Frames(3);
    ASSERT_NE(inventory->FindEntry("gear"), nullptr);
    EXPECT_EQ(inventory->FindEntry("gear")->count, 3);
    EXPECT_EQ(description->GetText(), "ITEM_CHEAT_FULL_TXT") << "the row says at once that it is full";
    EXPECT_NE(name->textBox.color, colour) << "and is greyed";

    ASSERT_TRUE(name->FireEvent(ui::kEventLmbRelease));
    harness->Frames(3);
    EXPECT_EQ(inventory->FindEntry("gear")->count, 3);
    EXPECT_EQ(harness::AppHarness::Count(harness->LogText(), "Already full!"), 0u);

    // One used up: the row offers the item again, in its own colours.
    inventory->RemoveItem("gear", false);
    panel.Open(Play()->GetRoom());
    harness->Frames(3);
    EXPECT_EQ(description->GetText(), plain);
    EXPECT_EQ(name->textBox.color, colour);
}

TEST_F(CheatPanelTest, TheRoomListMovesToTheChosenRoom) {
    ASSERT_NE(EnterAsDeveloper("rm001"), nullptr);
    Press('R', true);
    MORVLevelCheat& panel = MORVLevelCheat::Instance();
    ASSERT_NE(panel.GetList(), nullptr);
    ASSERT_TRUE(panel.GetPanel()->IsShown());
    const std::vector<std::string>& names = panel.GetNames();
    ASSERT_EQ(panel.GetList()->GetRowCount(), int(names.size()));
    int row = -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == "rm004")
            row = int(i);
    ASSERT_GE(row, 0);
    // The list may scroll; the row's own handler is what a click on it runs.
    panel.Choose(row);
    WaitForRoomChange();
    harness->Frames(30);
    EXPECT_FALSE(panel.GetPanel()->IsShown());
    ASSERT_NE(Play()->GetRoom(), nullptr);
    EXPECT_EQ(Play()->GetRoom()->GetName(), "rm004");
}

TEST_F(CheatPanelTest, TheMinigameListStartsTheChosenMinigame) {
    ASSERT_NE(EnterAsDeveloper("rm001"), nullptr);
    Press('M');
    MORVMinigameCheat& panel = MORVMinigameCheat::Instance();
    ASSERT_NE(panel.GetList(), nullptr);
    ASSERT_TRUE(panel.GetPanel()->IsShown());
    const std::vector<std::string>& names = panel.GetNames();
    int row = -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == "ho001a")
            row = int(i);
    ASSERT_GE(row, 0);
    panel.Choose(row);
    harness->Frames(90);
    hom::HOMMinigameBase* game = hom::HOMMinigameRegistry::Instance().Top();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->record, nullptr);
    EXPECT_EQ(game->record->Name, "ho001a");
}

} // namespace
