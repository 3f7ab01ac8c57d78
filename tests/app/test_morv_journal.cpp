// The game's journal screen in the running sample game: the page turn (one turn at a time, the arrows at
// the ends, the turn in pixels at fixed times), the goals tab's tick boxes and the game screen's goals
// drawer, and the journal button's glitter when a page is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "capturing_graphics.h"
#include "game/morv_game_ui.h"
#include "game/morv_journal_ui.h"
#include "gameflow/flow_test_support.h"
#include "graphics/graphics.h"
#include "hom/actions/hom_goals.h"
#include "hom/actions/hom_journal.h"
#include "hom/actions/hom_journal_screen.h"
#include "hom/data/hom_game_rms.h"
#include "in_game_fixture.h"
#include "scene/part2d.h"
#include "scene/vfx_book.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_sprite.h"
#include "windowed_app.h"

namespace {

int Red(uint32_t argb) {
    return int((argb >> 16) & 0xFF);
}
std::string StateImage(ui::UIWidget* widget, int state) {
    return widget->sprites[widget->StateToSpriteIndex(state)].GetName();
}

class MORVJournalTest : public harness::InGameTest {
protected:
    static MORVJournalUI* Screen() { return MORVJournalUI::Instance(); }
    static ui::UIWidget* JournalWidget(const std::string& name) {
        ui::UIWidget* panel = Screen() ? Screen()->GetPanel() : nullptr;
        return panel ? panel->FindChild(name) : nullptr;
    }
    static std::string PageNumber() {
        ui::UIWidget* number = JournalWidget("page_number");
        return number ? number->GetText() : std::string("(none)");
    }
    // The journal of the platform with the note's two pages and the code card: three pages, open on the
    // first, the opening's slide over.
    void OpenThreePages() {
        hom::HOMRoom* room = EnterRoomAsPlayer("rm001");
        ASSERT_NE(room, nullptr);
        room->RunActions("rm001_note_read", false, std::string());
        harness->Frames(60);
        room->RunActions("rm001_codecard_found", false, std::string());
        harness->Frames(2);
        ASSERT_NE(hom::HOMJournal::Current(), nullptr);
        hom::HOMJournal::Current()->Show("jn001", -1);
        harness->Frames(2);
        ASSERT_NE(Screen(), nullptr);
        ASSERT_TRUE(Screen()->IsOpen());
        ASSERT_NE(Screen()->GetStoryTab(), nullptr);
        ASSERT_EQ(PageNumber(), "1");
    }
};

TEST_F(MORVJournalTest, ASecondTurnWaitsForTheFirstAndTheArrowsGreyAtTheEnds) {
    OpenThreePages();
    MORVJournalStoryTabUI* tab = Screen()->GetStoryTab();
    ui::UIWidget* left = JournalWidget("left_arrow");
    ui::UIWidget* right = JournalWidget("right_arrow");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The turn's area is the page.
    ASSERT_NE(tab->GetPageArea(), nullptr);
    EXPECT_FLOAT_EQ(tab->GetBook()->position.x, tab->GetPageArea()->GetPos().x);
    EXPECT_FLOAT_EQ(tab->GetBook()->size.y, tab->GetPageArea()->GetSize().y);

    struct Step {
        const char* page;
        bool leftUsable, rightUsable;
    };
    const auto expectArrows = [&](const Step& s) {
        SCOPED_TRACE(s.page);
        EXPECT_EQ(PageNumber(), s.page);
        EXPECT_EQ(left->enabled, s.leftUsable);
        EXPECT_EQ(right->enabled, s.rightUsable);
        EXPECT_NEAR(Red(left->color), s.leftUsable ? 255 : 127, 1);
        EXPECT_NEAR(Red(right->color), s.rightUsable ? 255 : 127, 1);
    };
    expectArrows({"1", false, true});

    // Two quick clicks turn one page.
    right->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(tab->IsBusy());
    EXPECT_EQ(tab->GetBook()->direction, 1);
    EXPECT_FLOAT_EQ(tab->GetBook()->counter.duration, 0.5f);
    harness->Frames(10);
    right->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(PageNumber(), "2");
    harness->Frames(18);
    EXPECT_TRUE(tab->IsBusy()) << "0.47 s into a 0.5 s turn";
    right->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(PageNumber(), "2");
    harness->Frames(4);
    EXPECT_FALSE(tab->IsBusy());
    expectArrows({"2", true, true});

    right->FireEvent(ui::kEventLmbRelease);
    harness->Frames(40);
    expectArrows({"3", true, false});
    // At the last page the arrow does nothing, even when called directly.
    tab->NextPage();
    EXPECT_FALSE(tab->IsBusy());
    EXPECT_EQ(PageNumber(), "3");

    // Back: the other direction.
    left->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(tab->GetBook()->direction, 0);
    EXPECT_EQ(PageNumber(), "2");
    harness->Frames(40);
    left->FireEvent(ui::kEventLmbRelease);
    harness->Frames(40);
    expectArrows({"1", false, true});
    tab->PreviousPage();
    EXPECT_FALSE(tab->IsBusy());
}

// The two page snapshots are render targets of 1024 x 1024: the journal borrows them for a turn and
// gives them back when it ends, so that a journal read or closed holds none.
TEST_F(MORVJournalTest, ThePageSnapshotsAreHeldOnlyWhileAPageTurns) {
    OpenThreePages();
    MORVJournalStoryTabUI* tab = Screen()->GetStoryTab();
    vfx::VFXBook* book = tab->GetBook();
    ASSERT_NE(Graphics::Instance(), nullptr);
    const auto& lent = Graphics::Instance()->renderTargetPool->Used();
    const size_t lentBefore = lent.size();
    EXPECT_EQ(book->frontPage, nullptr);
    EXPECT_EQ(book->backPage, nullptr);

    tab->NextPage();
    ASSERT_TRUE(tab->IsBusy());
    ASSERT_NE(book->frontPage, nullptr);
    ASSERT_NE(book->backPage, nullptr);
    EXPECT_EQ(lent.size(), lentBefore + 2);
    harness->Frames(40);
    ASSERT_FALSE(tab->IsBusy());
    EXPECT_EQ(book->frontPage, nullptr);
    EXPECT_EQ(book->backPage, nullptr);
    EXPECT_EQ(lent.size(), lentBefore);
    EXPECT_EQ(PageNumber(), "2");

    // A turn cut short by closing the journal gives them back too.
    tab->NextPage();
    ASSERT_NE(book->frontPage, nullptr);
    ui::UIWidget* close = JournalWidget("close_btn");
    ASSERT_NE(close, nullptr);
    close->FireEvent(ui::kEventLmbRelease);
    EXPECT_FALSE(tab->IsBusy());
    EXPECT_EQ(book->frontPage, nullptr);
    EXPECT_EQ(book->backPage, nullptr);
    EXPECT_EQ(lent.size(), lentBefore);
}

// Goals: which rows the journal's goals tab and the game screen's drawer show for the keywords set.
struct GoalsCase {
    const char* name;
    const char* keywords;
    // Journal rows in the goals' order: the text id and whether its box is ticked.
    std::vector<std::pair<std::string, bool>> journal;
    std::vector<std::string> drawer;
};

class GoalLists : public MORVJournalTest, public ::testing::WithParamInterface<GoalsCase> {
protected:
    static std::vector<std::pair<std::string, bool>> JournalRows() {
        std::vector<std::pair<std::string, bool>> rows;
        ui::UIListWidget* list = Screen()->GetGoalsTab()->GetJournalList();
        for (int i = 0; i < list->GetRowCount(); ++i) {
            ui::UIListWidget::Cell* box = list->CellAt(i, 0);
            ui::UIListWidget::Cell* text = list->CellAt(i, 1);
            if (!box || !text) {
                ADD_FAILURE() << "row " << i << " lacks a cell";
                continue;
            }
            const bool ticked = box->imageName == MORVJournalGoalsTabUI::kDoneImage;
            EXPECT_TRUE(ticked || box->imageName == MORVJournalGoalsTabUI::kOpenImage) << box->imageName;
            EXPECT_EQ(text->textColor,
                      ticked ? MORVJournalGoalsTabUI::kDoneColor : MORVJournalGoalsTabUI::kOpenColor);
            rows.emplace_back(util::ToNarrow(text->text), ticked);
        }
        return rows;
    }
    static std::vector<std::string> DrawerRows() {
        std::vector<std::string> rows;
        ui::UIListWidget* drawer = MORVJournalGoalsTabUI::FindDrawerList();
        for (int i = 0; drawer && i < drawer->GetRowCount(); ++i) {
            ui::UIListWidget::Cell* cell = drawer->CellAt(i, 0);
            rows.push_back(cell ? util::ToNarrow(cell->text) : std::string("(none)"));
            if (cell) {
                EXPECT_EQ(cell->textColor, MORVJournalGoalsTabUI::kDrawerColor);
            }
        }
        return rows;
    }
};

TEST_P(GoalLists, TheGoalsTabTicksAndTheDrawerKeepsWhatIsLeft) {
    const GoalsCase& c = GetParam();
    ASSERT_NE(EnterRoomAsPlayer("rm001"), nullptr);
    harness->Frames(2);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_NE(Screen()->GetGoalsTab(), nullptr);
    ASSERT_NE(Screen()->GetGoalsTab()->GetJournalList(), nullptr);
    ASSERT_NE(MORVJournalGoalsTabUI::FindDrawerList(), nullptr);
    HOMGameRMS::Instance()->SetKeywords(c.keywords, false, nullptr, true);

    // As the game goes: the tracker's notifications refill the lists.
    hom::HOMGoalTracker::Instance()->Update();
    harness->Frames(2);
    EXPECT_EQ(JournalRows(), c.journal);
    EXPECT_EQ(DrawerRows(), c.drawer);

    // As on entering the game screen again: the same from the keywords alone.
    MORVJournalUI::RebuildGoals();
    EXPECT_EQ(JournalRows(), c.journal);
    EXPECT_EQ(DrawerRows(), c.drawer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoalLists,
    ::testing::Values(GoalsCase{"nothing_yet", "", {}, {}},
                      GoalsCase{"first_goal",
                                "rm001_note_taken",
                                {{"GOAL_LIGHT_PLATFORM", false}},
                                {"GOAL_LIGHT_PLATFORM"}},
                      GoalsCase{"first_done",
                                "rm001_note_taken;mg001a_done",
                                {{"GOAL_LIGHT_PLATFORM", true}, {"GOAL_OPEN_SIGNALBOX", false}},
                                {"GOAL_OPEN_SIGNALBOX"}},
                      // Two groups in progress: both lists show the second.
                      GoalsCase{"two_groups",
                                "rm001_note_taken;rm048_card_seen",
                                {{"GOAL_RETURN_PARCELS", false}},
                                {"GOAL_RETURN_PARCELS"}}),
    [](const ::testing::TestParamInfo<GoalsCase>& info) { return std::string(info.param.name); });

TEST_F(MORVJournalTest, TheButtonGlittersWhenAPageIsAddedUntilTheJournalIsRead) {
    ASSERT_NE(EnterRoomAsPlayer("rm001"), nullptr);
    harness->Frames(2);
    ui::UIWidget* button = MORVGameUI::Instance().GetJournalButton();
    ASSERT_NE(button, nullptr);
    auto* glitter = dynamic_cast<MORVJournalFX*>(button->FindChild(MORVJournalFX::kName));
    ASSERT_NE(glitter, nullptr);
    ASSERT_NE(glitter->GetSystem(), nullptr) << "effects/vfx_journal.p2d";
    EXPECT_FALSE(button->enabled) << "an empty journal";
    EXPECT_FALSE(glitter->IsOn());
    harness->Frames(30);
    EXPECT_EQ(glitter->GetSystem()->GetLiveCount(), 0);

    // The code card's page arrives without opening the journal.
    Play()->GetRoom()->RunActions("rm001_codecard_found", false, std::string());
    harness->Frames(2);
    EXPECT_TRUE(button->enabled);
    EXPECT_TRUE(glitter->IsOn());
    EXPECT_EQ(StateImage(button, 0), "ui_morvjournalopen_001");
    EXPECT_EQ(StateImage(button, 1), "ui_morvjournalopen_002");
    harness->Frames(30);
    const int live = glitter->GetSystem()->GetLiveCount();
    EXPECT_GT(live, 0);

    // Opening reads the pages: the book closes, no new glitter, the live flecks fade.
    MORVGameUI::Instance().OnJournalClicked();
    harness->Frames(2);
    ASSERT_TRUE(Screen()->IsOpen());
    EXPECT_FALSE(glitter->IsOn());
    EXPECT_EQ(StateImage(button, 0), "ui_morvjournal_001");
    harness->Frames(120);
    EXPECT_EQ(glitter->GetSystem()->GetLiveCount(), 0);
    MORVGameUI::Instance().OnJournalClicked();
    harness->Frames(60);
    EXPECT_FALSE(Screen()->IsOpen());
}

class JournalTurnPixels : public MORVJournalTest {
protected:
    void SetUp() override {
        MORVJournalTest::SetUp();
        const harness::AppHarness::Options options = CapturingOptions(graphics);
        started = harness->Start(options);
        if (!graphics) {
            if (std::getenv("CI"))
                FAIL() << "no OpenGL context in CI";
            GTEST_SKIP() << "no OpenGL context here";
        }
        ASSERT_TRUE(started);
    }
    // The next frame, kept.
    std::vector<uint32_t> Shoot() {
        graphics->capture = true;
        harness->Frames(1);
        EXPECT_FALSE(graphics->capture) << "no frame was drawn";
        return graphics->frame;
    }
    // Pixels of the page rectangle (inset by a few pixels) that differ between two frames.
    int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) const {
        int count = 0;
        for (int y = pageTop + 4; y < pageBottom - 4; ++y)
            for (int x = pageLeft + 4; x < pageRight - 4; ++x)
                if ((flow_test::Pixel(a, x, y) & 0xFFFFFFu) != (flow_test::Pixel(b, x, y) & 0xFFFFFFu))
                    ++count;
        return count;
    }
    int PagePixels() const { return (pageRight - pageLeft - 8) * (pageBottom - pageTop - 8); }

    CapturingGraphics* graphics = nullptr;
    bool started = false;
    int pageLeft = 0, pageTop = 0, pageRight = 0, pageBottom = 0;
};

// A forward turn from the first page to the second, in frames at fixed times: it starts on the page
// being left, shows neither page whole half-way and ends on the new page.
TEST_F(JournalTurnPixels, ATurnGoesFromTheOldPageToTheNewOneWithinThePage) {
    ASSERT_NE(HOMGameRMS::Instance(), nullptr);
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    hom::HOMRoom* room = EnterPlayAndRoom("rm001");
    ASSERT_NE(room, nullptr);
    room->RunActions("rm001_note_read", false, std::string());
    harness->Frames(60);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(Screen()->IsOpen());
    MORVJournalStoryTabUI* tab = Screen()->GetStoryTab();
    ASSERT_NE(tab->GetPageArea(), nullptr);
    const math::Vec2 pos = tab->GetPageArea()->GetPos();
    const math::Vec2 size = tab->GetPageArea()->GetSize();
    pageLeft = int(pos.x * 1024.0f);
    pageTop = int(pos.y * 768.0f);
    pageRight = int((pos.x + size.x) * 1024.0f);
    pageBottom = int((pos.y + size.y) * 768.0f);

    const std::vector<uint32_t> first = Shoot();
    ASSERT_EQ(first.size(), 1024u * 768u);
    tab->NextPage();
    ASSERT_TRUE(tab->IsBusy());
    const std::vector<uint32_t> start = Shoot();
    // 0.25 s into the turn.
    harness->Frames(13);
    const std::vector<uint32_t> middle = Shoot();
    harness->Frames(20);
    ASSERT_FALSE(tab->IsBusy());
    const std::vector<uint32_t> second = Shoot();

    ASSERT_GT(Differing(first, second), PagePixels() / 50) << "the two pages must look different";
    EXPECT_LT(Differing(start, first), Differing(start, second)) << "the turn starts on the page left";
    EXPECT_GT(Differing(middle, first), PagePixels() / 50);
    EXPECT_GT(Differing(middle, second), PagePixels() / 50);
    EXPECT_EQ(PageNumber(), "2");
}

// With the story's first goal open, the goals page shows no mark of a finished group: the framework's
// mark and history list, which the game never fills, draw nothing there.
TEST_F(JournalTurnPixels, TheGoalsPageShowsNoFinishedMarkWhileAGoalIsOpen) {
    ASSERT_NE(HOMGameRMS::Instance(), nullptr);
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    hom::HOMRoom* room = EnterPlayAndRoom("rm001");
    ASSERT_NE(room, nullptr);
    room->RunActions("rm001_note_read", false, std::string());
    harness->Frames(60);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(Screen()->IsOpen());
    ui::UIWidget* tabButton = JournalWidget("goal_thumbnail");
    ASSERT_NE(tabButton, nullptr);
    tabButton->FireEvent(ui::kEventLmbRelease);
    harness->Frames(30);
    ui::UIWidget* title = JournalWidget("goal_title");
    ui::UIWidget* list = JournalWidget("goal_list");
    ASSERT_TRUE(title && list && list->IsShown());
    ASSERT_EQ(Screen()->GetGoalsTab()->GetJournalList()->GetRowCount(), 1);

    // The page from its title down, the list's width and the history's height: the tick's green nowhere.
    const std::vector<uint32_t> frame = Shoot();
    ASSERT_EQ(frame.size(), 1024u * 768u);
    const int left = int(title->GetPos().x * 1024.0f);
    const int right = int((list->GetPos().x + list->GetSize().x) * 1024.0f);
    const int top = int(title->GetPos().y * 768.0f);
    const int bottom = int(0.8072917f * 768.0f);
    int green = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t p = flow_test::Pixel(frame, x, y);
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            green += g > 100 && g > r + 30 && g > b + 30;
        }
    EXPECT_EQ(green, 0) << "a mark reads as every goal done";
}

// WCAG's relative luminance of an ARGB colour, and the contrast of two of them (1 to 21).
double Luminance(uint32_t argb) {
    const auto channel = [](uint32_t c) {
        const double v = double(c & 0xFF) / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}
double Contrast(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The drawer writes its open goals in white: what lies under its list must let them be read.
TEST_F(JournalTurnPixels, TheDrawersWhiteGoalsAreReadableOnWhatLiesUnderThem) {
    ASSERT_NE(HOMGameRMS::Instance(), nullptr);
    ASSERT_TRUE(HOMGameRMS::Instance()->AddProfile("wren", "english", ""));
    hom::HOMRoom* room = EnterPlayAndRoom("rm001");
    ASSERT_NE(room, nullptr);
    HOMGameRMS::Instance()->SetKeywords("rm001_note_taken", false, nullptr, true);
    hom::HOMGoalTracker::Instance()->Update();
    room->RunActions("SHOW_GOALS", false, std::string());
    harness->Frames(90);
    ui::UIListWidget* drawer = MORVJournalGoalsTabUI::FindDrawerList();
    ASSERT_NE(drawer, nullptr);
    ASSERT_EQ(drawer->GetRowCount(), 1);
    ASSERT_TRUE(drawer->IsShown());
    const math::Vec2 pos = drawer->GetPos();
    const math::Vec2 size = drawer->GetSize();
    const std::vector<uint32_t> frame = Shoot();
    ASSERT_EQ(frame.size(), 1024u * 768u);

    // The colour most of the list's area shows is what the text stands on.
    std::map<uint32_t, int> counts;
    int white = 0;
    for (int y = int(pos.y * 768.0f) + 2; y < int((pos.y + size.y) * 768.0f) - 2; ++y)
        for (int x = int(pos.x * 1024.0f) + 2; x < int((pos.x + size.x) * 1024.0f) - 2; ++x) {
            const uint32_t p = flow_test::Pixel(frame, x, y) & 0xFFFFFFu;
            ++counts[p];
            white += Luminance(p) > 0.8;
        }
    ASSERT_FALSE(counts.empty());
    const auto ground = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_GT(white, 0) << "the goal's text is drawn";
    EXPECT_GE(Contrast(ground->first, 0xFFFFFFu), 4.5) << std::hex << "ground " << ground->first;
}

} // namespace
