// The journal and the yes/no question in the running sample game: a question answered both ways runs
// the list of the button chosen; the journal opens on its new pages, pages across entries, marks them
// read, and is found as it was left after quitting and starting again.
#include <gtest/gtest.h>

#include <string>

#include "app/game_rms.h"
#include "hom/actions/hom_journal.h"
#include "hom/actions/hom_journal_screen.h"
#include "hom/data/hom_game_rms.h"
#include "in_game_fixture.h"

namespace {

class JournalPlay : public harness::InGameTest {
protected:
    static ui::UIWidget* Widget(const std::string& panel, const std::string& name) {
        ui::UIWidget* root = ui::UIManager::Instance().FindPanel(panel);
        return root != nullptr ? root->FindChild(name) : nullptr;
    }
    // The default waits out a page turn (half a second), which refuses the next arrow until it ends.
    void ClickWidget(ui::UIWidget* widget, int after = 40) {
        ASSERT_NE(widget, nullptr);
        Click(widget->GetPos() + widget->GetSize() * 0.5f, 0, after);
    }
    // Frames until the room of that name is shown and settled; the room then.
    hom::HOMRoom* WaitForRoom(const std::string& name) {
        for (int i = 0; i < 400 && (Play()->GetRoom() == nullptr || Play()->GetRoom()->GetName() != name ||
                                    Play()->GetWaitMode() != HOMGameState::kWaitNone);
             ++i)
            harness->Frames(1);
        return Play()->GetRoom() != nullptr && Play()->GetRoom()->GetName() == name ? Play()->GetRoom()
                                                                                    : nullptr;
    }
    // Lets a popup slide in or out.
    void Settle() { harness->Frames(60); }
    static bool Keyword(const std::string& name) { return HOMGameRMS::Instance()->TestKeywords(name); }
    static std::string PageNumber() {
        hom::HOMJournalUI* screen = hom::HOMJournalUI::Instance();
        ui::UIWidget* number =
            screen && screen->GetPanel() ? screen->GetPanel()->FindChild("page_number") : nullptr;
        return number ? number->GetText() : std::string("(none)");
    }
};

TEST_F(JournalPlay, AQuestionAnsweredEitherWayRunsTheListOfTheButtonChosen) {
    hom::HOMRoom* room = EnterRoom("rm001");
    ASSERT_NE(room, nullptr);

    // An open question holds the game, a room change with it: the change waits for the answer.
    room->RunActions("rm001_bench_ask", false, std::string());
    Settle();
    ASSERT_EQ(room->GetRunningActions().size(), 1u) << "the question waits for its answer";
    harness->Frames(300);
    ASSERT_EQ(room->GetRunningActions().size(), 1u) << "however long the player takes";
    console::Console::Instance().Execute("RequestRoomChange('rm002')");
    harness->Frames(120);
    EXPECT_EQ(Play()->GetRoom()->GetName(), "rm001");
    ClickWidget(Widget("YesNo", "NoWidget"));
    ASSERT_NE(WaitForRoom("rm002"), nullptr) << "answered, the change goes ahead";
    EXPECT_FALSE(Keyword("rm001_bench_rested"));

    // Left unanswered when the room goes (a change that closes the popups): the box closes and neither
    // list runs.
    console::Console::Instance().Execute("RequestRoomChange('rm001')");
    room = WaitForRoom("rm001");
    ASSERT_NE(room, nullptr);
    room->RunActions("rm001_bench_ask", false, std::string());
    Settle();
    ASSERT_EQ(room->GetRunningActions().size(), 1u);
    Play()->RequestRoomChange("rm002", -1.0f, true);
    ASSERT_NE(WaitForRoom("rm002"), nullptr);
    Settle();
    EXPECT_FALSE(Keyword("rm001_bench_rested")) << "the yes list did not run";
    EXPECT_TRUE(Play()->GetRoom()->GetRunningActions().empty());
    ui::UIWidget* box = ui::UIManager::Instance().FindPanel("YesNo");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsShown());

    // Back on the platform, each answer runs its own list.
    console::Console::Instance().Execute("RequestRoomChange('rm001')");
    room = WaitForRoom("rm001");
    ASSERT_NE(room, nullptr);
    room->RunActions("rm001_bench_ask", false, std::string());
    Settle();
    ASSERT_EQ(room->GetRunningActions().size(), 1u);
    EXPECT_FALSE(Keyword("rm001_bench_rested"));
    ClickWidget(Widget("YesNo", "YesWidget"));
    Settle();
    EXPECT_TRUE(Keyword("rm001_bench_rested"));
    EXPECT_NE(room->FindRoomEffect("snow", nullptr), nullptr) << "the yes list started the sleet";
    EXPECT_TRUE(room->GetRunningActions().empty());

    room->RunActions("rm001_bench_ask", false, std::string());
    Settle();
    ClickWidget(Widget("YesNo", "NoWidget"));
    Settle();
    harness->Frames(5);
    const hom::HOMItemEffect* sleet = room->FindRoomEffect("snow", nullptr);
    EXPECT_TRUE(sleet == nullptr || sleet->finished) << "the no list stopped it";
    EXPECT_TRUE(room->GetRunningActions().empty());
}

TEST_F(JournalPlay, TheJournalPagesAcrossEntriesAndIsFoundAsLeftAfterARestart) {
    hom::HOMRoom* room = EnterRoomAsPlayer("rm001");
    ASSERT_NE(room, nullptr);
    hom::HOMJournal* journal = hom::HOMJournal::Current();
    ASSERT_NE(journal, nullptr);

    // The note's pages arrive new, and the journal opens on them.
    room->RunActions("rm001_note_read", false, std::string());
    Settle();
    hom::HOMJournalUI* screen = hom::HOMJournalUI::Instance();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->GetPanel(), nullptr);
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_EQ(PageNumber(), "1");
    ui::UIWidget* noteLayout = Widget("journal", "journal_note");
    ASSERT_NE(noteLayout, nullptr) << "the page layout sits in the journal panel";
    EXPECT_TRUE(noteLayout->IsShown());
    EXPECT_EQ(Widget("journal", "journal_note_title")->GetText(), "JN001_TITLE");
    EXPECT_EQ(Widget("journal", "title")->GetText(), "") << "the panel's own title is emptied";
    EXPECT_FALSE(journal->HasNewPages(false)) << "opening the journal reads its pages";

    ClickWidget(Widget("journal", "right_arrow"));
    EXPECT_EQ(PageNumber(), "2");
    EXPECT_EQ(journal->entries[0]->currentPage, 1);

    // A second entry while the journal is open shows at once; the walk crosses between the entries.
    room->RunActions("rm001_codecard_found", false, std::string());
    harness->Frames(5);
    EXPECT_EQ(PageNumber(), "3");
    EXPECT_EQ(journal->currentIndex, 1);
    ClickWidget(Widget("journal", "left_arrow"));
    EXPECT_EQ(PageNumber(), "2");
    EXPECT_EQ(journal->currentIndex, 0);
    ClickWidget(Widget("journal", "left_arrow"));
    EXPECT_EQ(PageNumber(), "1");
    ClickWidget(Widget("journal", "right_arrow"));
    ClickWidget(Widget("journal", "right_arrow"));
    EXPECT_EQ(PageNumber(), "3");
    EXPECT_EQ(journal->currentIndex, 1);
    EXPECT_TRUE(Widget("journal", "journal_photo")->IsShown());
    EXPECT_FALSE(noteLayout->IsShown());

    ClickWidget(Widget("journal", "close_btn"));
    Settle();
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_FALSE(journal->HasNewPages(false)) << "closing marks every page read";

    ASSERT_TRUE(GameRMS::Instance()->Save());
    Restart();
    EnterPlay();
    ASSERT_FALSE(HasFatalFailure());
    hom::HOMJournal* again = hom::HOMJournal::Current();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->entries.size(), 2u);
    EXPECT_EQ(again->entries[0]->GetID(), "jn001");
    EXPECT_EQ(again->entries[0]->pageStates, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(again->entries[1]->GetID(), "jn002");
    EXPECT_EQ(again->currentIndex, 1);
    int current = 0;
    int total = 0;
    again->PageNumbers(&current, &total);
    EXPECT_EQ(current, 3);
    EXPECT_EQ(total, 3);
}

} // namespace
