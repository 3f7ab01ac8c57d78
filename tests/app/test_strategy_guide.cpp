// The strategy guide's three screens in the running game: the menu of chapters, a chapter's pages with
// their text lines, thumbnails and title, and the full-size view, on the sample's guide and on small
// guides of their own.
#include <gtest/gtest.h>

#include <string>

#include "foundation/script_test_support.h"
#include "game/morv_strategy_data.h"
#include "game/morv_strategy_ui.h"
#include "in_game_fixture.h"
#include "ui/ui_listwidget.h"

namespace {

class StrategyGuide : public harness::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        ASSERT_NE(EnterRoomAsPlayer("rm001"), nullptr);
    }
    // The guide's tables read from the text instead of the sample's files.
    static void UseGuide(const std::string& text) {
        testsupport::ScopedState state;
        script::DoString(state, text);
        StrategyMenuData::Instance().LoadFromState(state);
        StrategyStepsData::Instance().LoadFromState(state);
    }
    static std::string Image(const ui::UIWidget* widget) {
        return widget ? widget->sprites[0].GetName() : "?";
    }
    static bool Enabled(const ui::UIWidget* widget) {
        return widget && widget->enabled && widget->color == math::PackColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    static bool Greyed(const ui::UIWidget* widget) {
        return widget && !widget->enabled && widget->color == math::PackColor(0.5f, 0.5f, 0.5f, 1.0f);
    }
    static ui::UIWidget* In(ui::UIWidget* panel, const char* name) {
        return panel ? panel->FindChild(name) : nullptr;
    }
    static std::vector<std::string> Rows(ui::UIWidget* panel) {
        std::vector<std::string> rows;
        auto* list = panel ? dynamic_cast<ui::UIListWidget*>(panel->FindList("list")) : nullptr;
        for (int i = 0; list && i < list->GetRowCount(); ++i)
            if (ui::UIListWidget::Cell* cell = list->CellAt(i, 0))
                rows.push_back(util::ToNarrow(cell->text));
        return rows;
    }
    // The frames after a release let popups slide in and out (0.3 s at most).
    void Release(ui::UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        widget->FireEvent(ui::kEventLmbRelease);
        harness->Frames(40);
    }
};

TEST_F(StrategyGuide, TheSampleGuideFromMenuToPictureAndBack) {
    MORVStrategyUI& menu = MORVStrategyUI::Instance();
    menu.Open();
    harness->Frames(40);
    ui::UIWidget* menuPanel = menu.GetPanel();
    ASSERT_NE(menuPanel, nullptr);
    EXPECT_TRUE(menuPanel->IsShown());
    ASSERT_EQ(menu.GetThumbnails().size(), 2u);
    EXPECT_EQ(Image(menu.GetThumbnails()[0]), "sg_thumb_ch1");
    EXPECT_EQ(In(menuPanel, "thumb_002_title")->GetText(), "SG_BONUS_TITLE");

    Release(menu.GetThumbnails()[0]);
    MORVStrategyUISteps& steps = MORVStrategyUISteps::Instance();
    ui::UIWidget* page = steps.GetPanel();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsShown());
    EXPECT_FALSE(menuPanel->IsShown());
    EXPECT_EQ(steps.GetChapterID(), "sg_ch1");
    EXPECT_EQ(steps.GetPageCount(), 4);
    EXPECT_EQ(In(page, "chapter_text")->GetText(), "SG_CH1_TITLE");
    EXPECT_EQ(In(page, "page_number")->GetText(), "1");
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"SG_CH1_P1_1", "SG_CH1_P1_2", "SG_CH1_P1_3"}));
    EXPECT_EQ(Image(steps.GetThumbnails()[0]), "sg_rm001_thumb");
    EXPECT_EQ(Image(steps.GetThumbnails()[1]), "");
    EXPECT_TRUE(Greyed(In(page, "prev_btn")));
    EXPECT_TRUE(Enabled(In(page, "next_btn")));

    for (int i = 0; i < 3; ++i)
        Release(In(page, "next_btn"));
    EXPECT_EQ(steps.GetPage(), 4);
    EXPECT_TRUE(Greyed(In(page, "next_btn")));
    EXPECT_TRUE(Enabled(In(page, "prev_btn")));
    ASSERT_EQ(steps.GetThumbSteps().size(), 2u);

    // The second thumbnail at full size; back to the first with the arrow; a click beside closes.
    Release(steps.GetThumbnails()[1]);
    MORVStrategyUIImage& view = MORVStrategyUIImage::Instance();
    ASSERT_NE(view.GetPanel(), nullptr);
    EXPECT_TRUE(view.GetPanel()->IsShown());
    ui::UIWidget* picture = In(view.GetPanel(), "image");
    EXPECT_EQ(Image(picture), "sg_rm001");
    EXPECT_TRUE(Greyed(In(view.GetPanel(), "next_btn")));
    Release(In(view.GetPanel(), "prev_btn"));
    EXPECT_EQ(Image(picture), "sg_rm003");
    EXPECT_TRUE(Greyed(In(view.GetPanel(), "prev_btn")));
    Release(view.GetPanel());
    EXPECT_FALSE(view.GetPanel()->IsShown());

    Release(In(page, "back_btn"));
    EXPECT_FALSE(page->IsShown());
    EXPECT_TRUE(menuPanel->IsShown());
}

// A player clicks a chapter's picture, its title or its line: each opens that chapter.
TEST_F(StrategyGuide, AChapterOpensFromItsPictureTitleOrLine) {
    MORVStrategyUI& menu = MORVStrategyUI::Instance();
    MORVStrategyUISteps& steps = MORVStrategyUISteps::Instance();
    struct Chapter {
        int place;
        const char* id;
    };
    for (const Chapter& chapter : {Chapter{1, "sg_ch1"}, Chapter{2, "sg_bonus"}}) {
        for (const char* part : {"", "_title", "_text"}) {
            const std::string name = util::Format("thumb_%.3d%s", chapter.place, part);
            menu.Open();
            harness->Frames(40);
            ASSERT_TRUE(menu.GetPanel()->IsShown());
            ui::UIWidget* widget = In(menu.GetPanel(), name.c_str());
            ASSERT_NE(widget, nullptr) << name;
            ASSERT_TRUE(*part == '\0' || !widget->GetDisplayText().empty()) << name;
            Click(Centre(widget));
            harness->Frames(40);
            EXPECT_TRUE(steps.GetPanel()->IsShown()) << name;
            EXPECT_EQ(steps.GetChapterID(), chapter.id) << name;
            steps.Close();
            harness->Frames(40);
        }
    }
}

// The bonus chapter's last page tells the luggage lock's rule, which its tag alone does not.
TEST_F(StrategyGuide, TheBonusChapterHasAPageForTheLuggageLock) {
    MORVStrategyUI& menu = MORVStrategyUI::Instance();
    MORVStrategyUISteps& steps = MORVStrategyUISteps::Instance();
    menu.Open();
    harness->Frames(40);
    Click(Centre(In(menu.GetPanel(), "thumb_002")));
    harness->Frames(40);
    ASSERT_EQ(steps.GetChapterID(), "sg_bonus");
    ASSERT_EQ(steps.GetPageCount(), 3);
    steps.NextPage();
    steps.NextPage();
    EXPECT_EQ(Rows(steps.GetPanel()),
              (std::vector<std::string>{"SG_BONUS_P3_1", "SG_BONUS_P3_2", "SG_BONUS_P3_3"}));
}

TEST_F(StrategyGuide, PlacesPagesTitlesAndThumbnailsAsTheTablesSay) {
    UseGuide(R"(
        StrategyGuideMenu = {
            { ID = "first", Image = "sg_thumb_ch1", SortID = 2 },
            { ID = "late", Image = "sg_thumb_bonus", SortID = 2 },
            { ID = "zero", SortID = 0 },
        }
        StrategyGuideSteps = {
            { ID = "first", Type = "text", Value = "one" },
            { ID = "first", Type = "title", Value = "T2", Page = 2 },
            { ID = "first", Type = "thumb", Value = "sg_rm001_thumb", Page = 2 },
            { ID = "first", Type = "thumb", Value = "sg_rm002_thumb", Page = 2 },
            { ID = "first", Type = "thumb", Value = "sg_rm003_thumb", Page = 2 },
            { ID = "first", Type = "TEXT", Value = "four", Page = 4 },
        }
    )");
    MORVStrategyUI& menu = MORVStrategyUI::Instance();
    // Two records are kept (the later one of place 2 is dropped): places 1 and 2 are looked at; place 1
    // is empty, the first record of place 2 shows, the record of place 0 never does.
    EXPECT_EQ(Image(menu.GetThumbnails()[0]), "");
    EXPECT_EQ(Image(menu.GetThumbnails()[1]), "sg_thumb_ch1");
    Release(menu.GetThumbnails()[1]);
    MORVStrategyUISteps& steps = MORVStrategyUISteps::Instance();
    ui::UIWidget* page = steps.GetPanel();
    EXPECT_EQ(steps.GetChapterID(), "first");
    // Pages 2 and 3 hold no text, and page 4 is still there.
    EXPECT_EQ(steps.GetPageCount(), 4);
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"one"}));
    EXPECT_EQ(In(page, "chapter_text")->GetText(), "") << "the title of page 2 is not shown on page 1";
    steps.NextPage();
    EXPECT_EQ(In(page, "chapter_text")->GetText(), "T2");
    EXPECT_EQ(Rows(page), (std::vector<std::string>{}));
    // Three thumbnails on a page of two slots: the third is neither shown nor opened.
    EXPECT_EQ(Image(steps.GetThumbnails()[1]), "sg_rm002_thumb");
    ASSERT_EQ(steps.GetThumbSteps().size(), 2u);
    MORVStrategyUIImage::Instance().Open(3);
    EXPECT_EQ(MORVStrategyUIImage::Instance().GetCount(), 2);
    steps.PreviousPage();
    EXPECT_EQ(In(page, "chapter_text")->GetText(), "T2") << "the title stays when paging back";
    steps.NextPage();
    steps.NextPage();
    steps.NextPage();
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"four"}));
    EXPECT_EQ(steps.GetPage(), 4);

    // A chapter without steps: the page number, no thumbnails, both arrows greyed.
    steps.Open(std::string());
    harness->Frames(40);
    EXPECT_EQ(steps.GetChapterID(), "");
    EXPECT_EQ(In(page, "page_number")->GetText(), "1");
    EXPECT_EQ(Image(steps.GetThumbnails()[0]), "");
    EXPECT_TRUE(Greyed(In(page, "prev_btn")));
    EXPECT_TRUE(Greyed(In(page, "next_btn")));
}

TEST(StrategyGuidePicture, IsTheThumbnailNameCutBeforeItsLastUnderscore) {
    const std::pair<const char*, const char*> cases[] = {{"ch1_p2_thumb", "ch1_p2"},
                                                         {"sg_rm001_thumb", "sg_rm001"},
                                                         {"_thumb", ""},
                                                         {"thumb", ""},
                                                         {"", ""},
                                                         {"a_", "a"}};
    for (const auto& [thumbnail, picture] : cases)
        EXPECT_EQ(MORVStrategyUIImage::FullPicture(thumbnail), picture) << thumbnail;
}

} // namespace
