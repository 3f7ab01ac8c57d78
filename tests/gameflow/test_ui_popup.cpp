// Popups frame by frame: queued shows and closes in request order, their animations, the dim panel,
// the top popup, buttons that open popups, keyboard navigation and the yes/no and prompt boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "flow_test_support.h"
#include "foundation/frame_timer.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"
#include "ui/ui_widget.h"

namespace fs = std::filesystem;
using flow_test::LogCapture;
using gameflow::UIPopup;
using gameflow::UIPopupManager;

namespace {

// Exact in binary. A widget runs its movers one after another, and each spends its first tick on its
// delay and is deleted on the tick after it ends: the 0.25 s slide in is over (no movers) on the fifth
// UI tick after the show was carried out, the slide out with its final hide hides the panel on the
// sixth and the 0.5 s dim fade out with its hide on the eighth.
constexpr float kStep = 0.125f;
constexpr int kShowTicks = 5;
constexpr int kHideTicks = 6;
constexpr int kDimHideTicks = 8;

// Each list names a single animation, so the random pick has one possible result and the tick
// counts hold for every animated show and hide. "fade_slide" and "slide" are in neither list, so
// they run only when a test plays them by name. The plain string at the end of "slide" checks that
// an entry which is not a table yields no mover.
const char* const kAnimations = R"(
StartAnimations = { "pop_in" }
EndAnimations = { "pop_out" }
pop_in = { { From = { 0, -1 }, To = { 0, 0 }, Duration = 0.25 } }
pop_out = { { From = { 0, 0 }, To = { 0, 1 }, Duration = 0.25 } }
fade_slide = { { From = { 0, -1 }, To = { 0, 0 }, Duration = 0.25, XFade = { 0, 1 } } }
slide = {
    { From = { 0.5, -1 }, To = { 0.5, 0 }, Duration = 0.5, XFade = { 0, 1 }, Anim = "glow.png" },
    { To = { 0.1, 0 } },
    "not a step",
}
)";

// Fixture with its own folder of small panel files and fresh singletons for each test. Tests queue
// requests, advance time with Frame() and compare the journal, whose entries carry the frame
// number, so a wrong answer and a wrongly timed one both fail.
class PopupTest : public ::testing::Test {
public:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Tests in one process share the name, which is why the folder is emptied first.
        folder = fs::path(testing::TempDir()) / ("popups_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "ui");
        fs::create_directories(folder / "infos");
        previous = fs::current_path();
        // Panels and the animation file are opened by relative paths such as "ui/dim.ui", so the
        // working directory has to be this folder for the whole test.
        fs::current_path(folder);
        std::ofstream("ui/yesno.ui") << "Panel = { Name = 'YesNo', Children = { { Name = 'YesNoText' }, "
                                        "{ Name = 'YesWidget' }, { Name = 'NoWidget' } } }";
        std::ofstream("ui/prompt.ui") << "Panel = { Name = 'Prompt', Children = { { Name = 'namebox' }, "
                                         "{ Name = 'messagebox' }, { Name = 'btn_ok' } } }";
        // Has the same panel name as yesno.ui, so a lookup for "YesNo" finds it, but YesNoText and
        // NoWidget are absent.
        std::ofstream("ui/broken_yesno.ui")
            << "Panel = { Name = 'YesNo', Children = { { Name = 'YesWidget' } } }";
        std::ofstream("ui/dim.ui") << "Panel = { Name = 'dim' }";
        std::ofstream("ui/options.ui")
            << "Panel = { Name = 'options', Children = { { Name = 'Resume' }, { Name = 'Back' }, "
               "{ Name = 'Quit' } } }";
        std::ofstream("ui/help.ui") << "Panel = { Name = 'help' }";
        std::ofstream("ui/menu.ui") << "Panel = { Name = 'menu', Children = { { Name = 'Open' } } }";
        // The Next links form the chain entry -> ok -> cancel, which the focus test walks
        // backwards. The three letters of 'Ada' fix the expected caret position at 3.
        std::ofstream("ui/name.ui") << "Panel = { Name = 'name', Children = { "
                                       "{ Name = 'entry', CanEdit = true, Text = 'Ada', Next = 'ok' }, "
                                       "{ Name = 'ok', Next = 'cancel' }, { Name = 'cancel' } } }";
        WriteAnimations(kAnimations);
        Reset();
        util::FrameTimer::ResetForTests();
        gameflow::GameFlowManager::Instance().Reset();
    }
    // The singletons outlive the test, so what it left in them, including a switched off input
    // flag, would reach the next test in this process. The working directory is restored before
    // the folder is deleted, so the process is not left standing in a removed directory.
    void TearDown() override {
        Reset();
        gameflow::GameFlowManager::Instance().Reset();
        ui::UIManager::Instance().SetInputEnabled(true);
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    // Popups refer to panels held by the UI manager, so they are dropped first and the panels
    // last, the same order the shutdown part of the HideAll test uses.
    static void Reset() {
        UIPopupManager::ResetForTests();
        gameflow::UIPopupAnimations::ResetForTests();
        ui::UIManager::Instance().Clear();
    }
    static void WriteAnimations(const char* text) { std::ofstream("infos/popup_anim.lua") << text; }
    static UIPopupManager& popups() { return UIPopupManager::Instance(); }
    static ui::UIWidget* Panel(const std::string& name) { return ui::UIManager::Instance().FindPanel(name); }
    // Position in the panel order: a larger index is nearer the front, so EXPECT_LT(Order(a),
    // Order(b)) reads as "a is below b".
    static int Order(const std::string& name) { return ui::UIManager::Instance().IndexOfPanel(Panel(name)); }

    // One frame as the game loop runs it: the popup queues, then the UI ticks.
    void Frame() {
        // Counted before the work, so callbacks inside the frame and clicks made after it both get
        // this frame's number. A click made before the first Frame() is noted as 0.
        ++frame;
        // Update comes before Tick, so a show or close carried out here gets its first tick in the
        // same frame. The tick constants therefore include the frame that carries out the request.
        popups().Update(kStep);
        ui::UIManager::Instance().Tick(kStep);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    static void Click(ui::UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        // The event goes straight to the widget with no mouse position involved, so a test can
        // also "click" a button that is hidden or still sliding and check that nothing comes of
        // it.
        widget->FireEvent(ui::kEventLmbRelease);
    }
    void Note(const std::string& what) { journal.push_back(std::to_string(frame) + ":" + what); }
    // Callbacks are an object pointer paired with a plain function, so these static functions turn
    // the pointer back into the fixture. The second argument is not used.
    static void NoteYes(void* object, void*) { static_cast<PopupTest*>(object)->Note("yes"); }
    static void NoteNo(void* object, void*) { static_cast<PopupTest*>(object)->Note("no"); }

    fs::path folder;
    fs::path previous;
    int frame = 0;
    std::vector<std::string> journal;
};

TEST_F(PopupTest, ShowsRunInRequestOrderOnTheNextUpdateAndARepeatIsQueuedOnce) {
    popups().SetDimPanel("ui/dim.ui");
    popups().AddPopup("ui/options.ui");
    popups().AddPopup("ui/help.ui");
    popups().ShowPopup("options");
    popups().ShowPopup("help");
    // Names match without regard to case, so this is a repeat of the first request. It neither
    // adds a third entry nor moves "options" behind "help".
    popups().ShowPopup("OPTIONS");
    EXPECT_FALSE(Panel("options")->visible);
    // With true the count includes popups whose show is still queued; with false it covers only
    // those already visible. Nothing is visible until the next Update.
    EXPECT_EQ(popups().CountOpenPopups(true), 2);
    EXPECT_EQ(popups().CountOpenPopups(false), 0);
    Frame();
    EXPECT_TRUE(Panel("options")->visible);
    EXPECT_TRUE(Panel("help")->visible);
    EXPECT_EQ(popups().CountOpenPopups(true), 2);
    // The later request ends on top; the dim panel sits below the lowest open popup.
    EXPECT_LT(Order("dim"), Order("options"));
    EXPECT_LT(Order("options"), Order("help"));
    EXPECT_TRUE(Panel("options")->blockAll);
}

// A close is refused while the panel has any mover, and a refused close is not remembered. The
// slide in takes tick 1 for its delay, ticks 2 to 4 for progress 0, 0.5 and 1, and is deleted on
// tick 5; only then is a close queued.
TEST_F(PopupTest, CloseDuringTheShowAnimationIsIgnoredAndMustBeAskedAgain) {
    popups().SetDimPanel("ui/dim.ui");
    popups().AddPopup("ui/options.ui");
    popups().ShowPopup("options");
    Frame();
    EXPECT_TRUE(Panel("options")->HasMovers());
    popups().ClosePopup("options");
    EXPECT_FALSE(popups().IsCloseQueued("options"));
    // One frame has run, so 5 - 2 = 3 more reach tick 4: the panel is in place but its finished
    // mover still blocks the close.
    Frames(kShowTicks - 2);
    EXPECT_TRUE(Panel("options")->HasMovers()); // ended, deleted at the next tick
    popups().ClosePopup("options");
    EXPECT_FALSE(popups().IsCloseQueued("options"));
    Frame();
    EXPECT_TRUE(Panel("options")->visible);
    EXPECT_FALSE(Panel("options")->HasMovers());
    EXPECT_FLOAT_EQ(Panel("options")->GetRelativePos().y, 0.0f); // slid in from above
    popups().ClosePopup("options");
    EXPECT_TRUE(popups().IsCloseQueued("options"));
    popups().Update(kStep); // the close is carried out before the UI ticks
    // The last open popup closes: the dim panel turns white at full alpha and fades out, then hides.
    ui::UIWidget* dim = Panel("dim");
    EXPECT_TRUE(dim->visible);
    // Movers run in list order, so the fade has to be first and the hide last; a hide ahead of the
    // fade would make the dim panel vanish at once.
    ASSERT_GE(dim->movers.size(), 2u);
    const auto* fade = dynamic_cast<ui::UIXFade*>(dim->movers[0].get());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->from.a, 1.0f);
    EXPECT_FLOAT_EQ(fade->to.a, 0.0f);
    EXPECT_FLOAT_EQ(fade->durationCounter.duration, 0.5f);
    EXPECT_NE(dynamic_cast<ui::UIHide*>(dim->movers.back().get()), nullptr);
    ui::UIManager::Instance().Tick(kStep);
    // The single Tick above was the first of six, so these four make five: the slide is over and
    // the hide is spending its delay tick.
    Frames(kHideTicks - 2);
    EXPECT_TRUE(Panel("options")->visible);
    Frame();
    EXPECT_FALSE(Panel("options")->visible);
    // 8 - 6 - 1 = 1 frame, the seventh tick of the dim panel: its fade has reached alpha 0 and
    // been deleted, and the hide acts on the next tick.
    Frames(kDimHideTicks - kHideTicks - 1);
    EXPECT_TRUE(dim->visible);
    EXPECT_EQ(dim->color >> 24, 0u); // faded out before it hides
    Frame();
    EXPECT_FALSE(dim->visible);
    Frame();
    EXPECT_FALSE(dim->HasMovers());
    EXPECT_EQ(popups().CountOpenPopups(true), 0);
}

TEST_F(PopupTest, TheDimPanelStaysBelowTheTopPopupWhileOthersRemainOpen) {
    popups().SetDimPanel("ui/dim.ui");
    popups().AddPopup("ui/options.ui");
    popups().AddPopup("ui/help.ui");
    popups().ShowPopup("help");
    popups().ShowPopup("options", {}, true, true); // instant, on top
    Frame();
    EXPECT_EQ(popups().GetTopPopup(), popups().FindPopup("options"));
    // Directly below the top popup, which puts "help" under the dim panel although it is still
    // open.
    EXPECT_EQ(Order("dim") + 1, Order("options"));
    EXPECT_GT(Order("options"), Order("help"));
    // A panel brought up by someone else does not stay above the top popup.
    ui::UIManager::Instance().BringToFront(Panel("help"));
    // Update restores the order, so the top popup returns to the front within one frame of another
    // panel being raised.
    Frame();
    EXPECT_GT(Order("options"), Order("help"));
    // Six frames in all, one more than "help" needs to finish sliding in.
    Frames(4);
    popups().ClosePopup("options", {}, true);
    // The request alone gives up the top place; the panel itself is hidden by the frame that
    // follows.
    EXPECT_EQ(popups().GetTopPopup(), nullptr);
    Frame();
    EXPECT_FALSE(Panel("options")->visible);
    EXPECT_TRUE(Panel("dim")->visible);
    // With the top popup gone, the dim panel drops to just below the popup that remains.
    EXPECT_EQ(Order("dim") + 1, Order("help"));
}

TEST_F(PopupTest, InstantShowPlacesThePanelAndTheDimPanelAtOnce) {
    popups().SetDimPanel("ui/dim.ui");
    UIPopup* options = popups().AddPopup("ui/options.ui");
    // An offset position makes the placement visible: an instant show moves the panel to the
    // origin, while an animated show with nothing to play leaves it where it was.
    options->GetPanel()->SetPos(math::Vec2(0.3f, 0.2f));
    popups().ShowPopup("options", {}, true, false);
    Frame();
    EXPECT_FALSE(options->GetPanel()->HasMovers());
    EXPECT_FLOAT_EQ(options->GetPanel()->GetRelativePos().x, 0.0f);
    EXPECT_FLOAT_EQ(options->GetPanel()->GetRelativePos().y, 0.0f);
    EXPECT_EQ(Panel("dim")->color >> 24, 255u);
    EXPECT_FALSE(Panel("dim")->HasMovers());
}

TEST_F(PopupTest, WithoutTheAnimationFileShowsStayInPlaceAndHidesAreImmediate) {
    // SetUp has already written the file, but it is read later than that, so removing it here is
    // enough to leave the popup without animations.
    fs::remove("infos/popup_anim.lua");
    UIPopup* options = popups().AddPopup("ui/options.ui");
    options->GetPanel()->SetPos(math::Vec2(0.3f, 0.2f));
    popups().ShowPopup("options");
    Frame();
    EXPECT_TRUE(options->IsVisible());
    EXPECT_FALSE(options->GetPanel()->HasMovers());
    EXPECT_FLOAT_EQ(options->GetPanel()->GetRelativePos().x, 0.3f);
    popups().ClosePopup("options");
    Frame();
    EXPECT_FALSE(options->IsVisible());
}

TEST_F(PopupTest, AHideAnimationWithoutItsTableStillHidesThePanel) {
    UIPopup* options = popups().AddPopup("ui/options.ui");
    // Replaces the popup's own list with a name the file does not define. Nothing can be played
    // for it, so the close has to hide the panel directly or it would stay open for good.
    options->hideAnimations = {"no_such_animation"};
    popups().ShowPopup("options");
    // The show still slides in normally, and a close asked for before its mover is gone would be
    // ignored.
    Frames(kShowTicks);
    popups().ClosePopup("options");
    Frame();
    EXPECT_FALSE(options->IsVisible());
    EXPECT_FALSE(options->GetPanel()->HasMovers());
}

TEST_F(PopupTest, AnimationStepsBecomeMoversWithChainedPositions) {
    ui::UIWidget* panel = popups().AddPopup("ui/options.ui")->GetPanel();
    // An unknown name returns false and adds no movers, which lets the caller fall back to an
    // immediate change.
    EXPECT_FALSE(gameflow::UIPopupAnimations::Instance().Play(panel, "missing", 0.0f, true, {}));
    EXPECT_FALSE(panel->HasMovers());
    ASSERT_TRUE(gameflow::UIPopupAnimations::Instance().Play(panel, "slide", 0.2f, true, {}));
    EXPECT_FLOAT_EQ(panel->GetRelativePos().x, 0.5f); // placed at the first step's From at once
    EXPECT_FLOAT_EQ(panel->GetRelativePos().y, -1.0f);
    // The first step gives three movers in running order: image, fade, move. The second step gives
    // one move, the string gives none, and the true argument adds a hide at the end: 3 + 1 + 1 =
    // 5.
    ASSERT_EQ(panel->movers.size(), 5u);
    const auto* image = dynamic_cast<ui::UISetImage*>(panel->movers[0].get());
    const auto* fade = dynamic_cast<ui::UIXFade*>(panel->movers[1].get());
    const auto* first = dynamic_cast<ui::UIMove*>(panel->movers[2].get());
    const auto* second = dynamic_cast<ui::UIMove*>(panel->movers[3].get());
    ASSERT_TRUE(image && fade && first && second);
    EXPECT_EQ(image->image, "glow.png");
    EXPECT_FLOAT_EQ(fade->from.a, 0.0f);
    EXPECT_FLOAT_EQ(fade->to.a, 1.0f);
    EXPECT_FLOAT_EQ(first->durationCounter.duration, 0.5f);
    // The second step starts where the first ends and lasts the default second.
    EXPECT_FLOAT_EQ(second->path.from.x, 0.5f);
    EXPECT_FLOAT_EQ(second->path.from.y, 0.0f);
    EXPECT_FLOAT_EQ(second->path.to.x, 0.1f);
    EXPECT_FLOAT_EQ(second->durationCounter.duration, 1.0f);
    // The delay passed to Play is given to each of these movers, not just to the first.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(panel->movers[size_t(i)]->delayCounter.duration, 0.2f) << i;
    EXPECT_NE(dynamic_cast<ui::UIHide*>(panel->movers[4].get()), nullptr);
    EXPECT_EQ(gameflow::UIPopupAnimations::Instance().RandomStartAnimation(), "pop_in");
    EXPECT_EQ(gameflow::UIPopupAnimations::Instance().RandomEndAnimation(), "pop_out");
}

// A step's fade and slide are movers of one widget: the fade runs first, the slide after it, and the
// finish callback comes with the end of the slide.
TEST_F(PopupTest, AStepFadesFirstThenSlidesAndCallsBackAtTheEnd) {
    ui::UIWidget* panel = popups().AddPopup("ui/options.ui")->GetPanel();
    // Play is called directly here, so no show request has made the panel visible.
    panel->visible = true;
    int finished = 0;
    const auto finish = ui::UIMover::FinishCallback::Bind(
        &finished, [](void* count, ui::UIMover*) { ++*static_cast<int*>(count); });
    ASSERT_TRUE(gameflow::UIPopupAnimations::Instance().Play(panel, "fade_slide", 0.0f, false, finish));
    // One fade and one move; with false as the fourth argument no hide is added.
    ASSERT_EQ(panel->movers.size(), 2u);
    // Ticks this panel alone, without the popup queues, so the steps below count mover ticks only.
    const auto tick = [&] { panel->Tick(kStep); };
    for (int i = 0; i < 4; ++i)
        tick(); // delay, then 0, 0.5, 1
    EXPECT_EQ(panel->color >> 24, 255u);
    EXPECT_FLOAT_EQ(panel->GetRelativePos().y, -1.0f); // not moved while fading
    for (int i = 0; i < 3; ++i)
        tick(); // fade deleted and slide's delay, then 0, 0.5
    EXPECT_FLOAT_EQ(panel->GetRelativePos().y, -0.5f);
    EXPECT_EQ(finished, 0);
    // Eighth tick: the slide reaches progress 1 and reports its end at once, one tick before it is
    // deleted. The extra tick below checks that the deletion does not report a second time.
    tick();
    EXPECT_FLOAT_EQ(panel->GetRelativePos().y, 0.0f);
    EXPECT_EQ(finished, 1);
    tick();
    EXPECT_FALSE(panel->HasMovers());
    EXPECT_EQ(finished, 1);
}

// An answer counts only while the box is fully shown and no close is queued. The clicks cover
// every other phase: queued, sliding in, finished but not yet deleted, closing, sliding out and
// hidden. Only the one in frame 5 may reach the journal.
TEST_F(PopupTest, YesNoAnswersOncePerShowingEvenWhenClickedRepeatedly) {
    popups().SetDimPanel("ui/dim.ui");
    popups().AddPopup("ui/yesno.ui");
    ASSERT_TRUE(
        popups().ShowYesNo("DELETE_PROFILE", "YES", {this, &NoteYes}, "NO", {this, &NoteNo}, false, true));
    ui::UIWidget* yes = Panel("YesNo")->FindChild("YesWidget");
    ui::UIWidget* no = Panel("YesNo")->FindChild("NoWidget");
    EXPECT_EQ(Panel("YesNo")->FindChild("YesNoText")->GetText(), "DELETE_PROFILE");
    EXPECT_EQ(yes->GetText(), "YES");
    Click(yes); // not shown yet
    Frame();
    Click(yes); // still sliding in
    Frames(kShowTicks - 2);
    Click(no); // the slide has ended but its mover is not gone yet
    Frame();
    Click(yes);
    Click(yes); // the close is queued: no second answer
    Click(no);
    Frame();
    Click(no); // sliding out
    // Together with the frame above this makes the eight ticks the dim panel needs, so both panels
    // are hidden. The frame counter stands at 13, which is why the next answer is noted in frame
    // 14.
    Frames(kDimHideTicks - 1);
    Click(no); // hidden
    EXPECT_EQ(journal, (std::vector<std::string>{"5:yes"}));
    EXPECT_FALSE(Panel("YesNo")->visible);
    EXPECT_FALSE(Panel("dim")->visible);
    // A new showing takes a new answer.
    ASSERT_TRUE(popups().ShowYesNo("AGAIN", "YES", {this, &NoteYes}, "NO", {this, &NoteNo}, true, false));
    // An instant show has no movers to wait for, so the box takes an answer after a single frame.
    Frame();
    Click(no);
    EXPECT_EQ(journal, (std::vector<std::string>{"5:yes", "14:no"}));
}

TEST_F(PopupTest, KeyboardWalksTheYesNoBoxAndWrapsAround) {
    UIPopup* box = popups().AddPopup("ui/yesno.ui");
    ASSERT_TRUE(popups().ShowYesNo("Q", "Y", {this, &NoteYes}, "N", {this, &NoteNo}, true, false));
    Frame();
    ASSERT_EQ(box->navigation.size(), 2u);
    EXPECT_EQ(box->navigation[0]->name, "YesWidget");
    // The arguments are the horizontal step, the vertical step and the press. With two entries,
    // one step back from index 0 wraps to 1.
    popups().Navigate(0, -1, 0); // from the first to the last
    EXPECT_EQ(box->navigationIndex, 1);
    EXPECT_EQ(box->navigation[1]->state, 1); // highlighted
    EXPECT_EQ(box->navigation[0]->state, 0);
    popups().Navigate(0, 1, 0); // from the last back to the first
    EXPECT_EQ(box->navigationIndex, 0);
    // A step and a press in the same call: the step is applied first, from index 0 to 1, so the
    // press lands on "NoWidget" and not on "YesWidget".
    popups().Navigate(0, 1, 1); // press on "NoWidget"
    EXPECT_EQ(journal, (std::vector<std::string>{"1:no"}));
    EXPECT_TRUE(popups().IsCloseQueued("YesNo"));
}

// Left goes back along the Next links: the widget there takes the keyboard focus, and an editable box
// the text focus with the caret after its text.
TEST_F(PopupTest, LeftMovesTheFocusAlongThePrevLink) {
    UIPopup* box = popups().AddPopup("ui/name.ui");
    box->AddNavigationWidget("ok");
    box->AddNavigationWidget("cancel");
    // No widget has this name, so it is left out of the list instead of becoming a null entry that
    // navigation could step onto.
    box->AddNavigationWidget("missing");
    ASSERT_EQ(box->navigation.size(), 2u);
    popups().ShowPopup("name", {}, true, false);
    Frame();
    int lefts = 0;
    box->SetWidgetCallback(
        "ok", &lefts, [](void* count, int, ui::UIWidget*) { ++*static_cast<int*>(count); },
        ui::kEventLeftKey);
    ui::UIManager& ui = ui::UIManager::Instance();
    ui::UIWidget* entry = box->FindWidget("entry");
    // "ok" is current, and "entry" names it as Next, so left leads to "entry". The left key event
    // also fires on "ok", the widget being left, which is what the counter sees.
    popups().Navigate(-1, 0, 0);
    EXPECT_EQ(lefts, 1);
    EXPECT_EQ(ui.keyboardFocus, entry);
    ASSERT_EQ(ui.textFocus, &entry->textBox);
    EXPECT_EQ(entry->textBox.selStart, 3);
    EXPECT_EQ(entry->textBox.selEnd, 3);
    // From "cancel" the link leads to a plain button: it takes the keyboard focus only.
    popups().Navigate(0, 1, 0);
    EXPECT_EQ(box->navigation[1]->state, 1);
    popups().Navigate(-1, 0, 0);
    EXPECT_EQ(ui.keyboardFocus, box->FindWidget("ok"));
    // This time the event went to "cancel", so the callback on "ok" did not run again.
    EXPECT_EQ(lefts, 1);
}

TEST_F(PopupTest, ReadyMadeBoxesReportWhatIsMissing) {
    LogCapture log;
    EXPECT_FALSE(popups().ShowYesNo("Q", "Y", {}, "N", {}, false, false));
    EXPECT_EQ(log.Count("No valid yes/no box created!"), 1);
    EXPECT_FALSE(popups().ShowPrompt("", "M", "OK", {}, false, false));
    EXPECT_EQ(log.Count("No valid prompt box created!"), 1);
    // Now a box called "YesNo" is found, so the failure comes from the widget check and has its
    // own message. The final count shows that none of the refused calls queued a show.
    popups().AddPopup("ui/broken_yesno.ui");
    EXPECT_FALSE(popups().ShowYesNo("Q", "Y", {}, "N", {}, false, false));
    EXPECT_EQ(log.Count("The Yes/No box is missing required widgets!"), 1);
    EXPECT_EQ(popups().CountOpenPopups(true), 0);
}

TEST_F(PopupTest, PromptShowsItsTextsAndAnswersThroughItsCallback) {
    popups().AddPopup("ui/prompt.ui");
    ASSERT_TRUE(popups().ShowPrompt("TITLE", "BLANK_NAME_TXT", "OK", {this, &NoteYes}, false, true));
    EXPECT_EQ(Panel("Prompt")->FindChild("namebox")->GetText(), "TITLE");
    EXPECT_EQ(Panel("Prompt")->FindChild("messagebox")->GetText(), "BLANK_NAME_TXT");
    Frames(kShowTicks);
    // A press without a step acts on the current entry, "btn_ok". It queues the close, so the
    // click that follows gives no second answer and the journal holds a single entry.
    popups().Navigate(0, 0, 1);
    Click(Panel("Prompt")->FindChild("btn_ok"));
    Frames(kHideTicks - 1);
    EXPECT_TRUE(Panel("Prompt")->visible);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"5:yes"}));
    EXPECT_FALSE(Panel("Prompt")->visible);
}

TEST_F(PopupTest, RegisteringFindingAndShowingAVisiblePopupMovesItFirst) {
    LogCapture log;
    UIPopup* options = popups().AddPopup("ui/options.ui", "Resume");
    EXPECT_EQ(options->GetName(), "options");
    EXPECT_EQ(options->GetPanelFile(), "ui/options.ui");
    // Adding the same file again returns the existing popup with a log message, so callers can
    // keep using the result.
    EXPECT_EQ(popups().AddPopup("ui/options.ui"), options);
    EXPECT_EQ(log.Count("unable to double-add popup ui/options.ui"), 1);
    UIPopup* help = popups().AddPopup("ui/help.ui");
    EXPECT_EQ(popups().FindPopup("HELP"), help);
    // The panel file works as a key as well as the panel name, also without regard to case.
    EXPECT_EQ(popups().FindPopup("UI/Options.ui"), options);
    EXPECT_EQ(popups().FindPopup("nothing"), nullptr);
    popups().ShowPopup("help", {}, true, false);
    Frame();
    EXPECT_EQ(popups().GetPopups()[0].get(), help);
    // The second argument moves the popup found to the front of the list; the lookups above leave
    // it out.
    popups().FindPopup("options", true);
    EXPECT_EQ(popups().GetPopups()[0].get(), options);
    EXPECT_EQ(popups().ShowPopup("help"), help); // already visible: nothing queued
    EXPECT_FALSE(popups().IsShowQueued("help"));
    EXPECT_EQ(popups().GetPopups()[0].get(), help);
    // The OK button closes its popup (here without a dim panel: it hides it directly).
    popups().ShowPopup("options", {}, true, false);
    Frame();
    Click(options->FindWidget("Resume"));
    // Six frames are enough for a full slide out, so the check holds whether the hide is direct or
    // animated.
    Frames(kHideTicks);
    EXPECT_FALSE(options->IsVisible());
    EXPECT_TRUE(help->IsVisible());
}

TEST_F(PopupTest, BoundButtonsOpenTheirPopupAfterTheirClickCallback) {
    LogCapture log;
    // Loaded through the UI manager and never registered as a popup: a button on any panel can
    // open one.
    ui::UIWidget* menu = ui::UIManager::Instance().LoadPanel("ui/menu.ui");
    ui::UIWidget* open = menu->FindChild("Open");
    popups().AddPopup("ui/help.ui");
    struct Clicked {
        // Writes two entries per click: whether an argument was passed, and whether "help" was
        // already queued when the callback ran. The second one pins down the order of callback and
        // show request.
        static void Note(void* object, void* argument) {
            auto* self = static_cast<PopupTest*>(object);
            self->Note(argument ? "click with argument" : "click");
            self->Note(UIPopupManager::Instance().IsShowQueued("help") ? "queued" : "not queued");
        }
    };
    ASSERT_TRUE(popups().BindButton(open, "help", {this, &Clicked::Note}, {}));
    // A button holds one binding. The second is refused and the first stays in force, so the click
    // below still queues "help".
    EXPECT_FALSE(popups().BindButton(open, "options", {}, {}));
    EXPECT_EQ(log.Count("There's already a popup registered for Open"), 1);
    Click(open);
    EXPECT_EQ(journal, (std::vector<std::string>{"0:click", "0:not queued"}));
    EXPECT_TRUE(popups().IsShowQueued("help"));
    Frame();
    EXPECT_TRUE(Panel("help")->visible);
}

TEST_F(PopupTest, HideAllClosesEverythingAtOnceOrAnimated) {
    popups().SetDimPanel("ui/dim.ui");
    popups().AddPopup("ui/options.ui");
    popups().AddPopup("ui/help.ui");
    popups().ShowPopup("options", {}, true, true);
    popups().ShowPopup("help", {}, true, false);
    Frame();
    // Without animation the popups and the dim panel are hidden inside the call; the checks below
    // run with no frame in between.
    popups().HideAll(false);
    EXPECT_EQ(popups().CountOpenPopups(false), 0);
    EXPECT_FALSE(Panel("dim")->visible);
    EXPECT_EQ(popups().GetTopPopup(), nullptr);
    popups().ShowPopup("options", {}, true, true);
    Frame();
    // The top popup is given up at once, while the panels need their ticks: "options" is hidden
    // after six and the dim panel after eight.
    popups().HideAll(true);
    EXPECT_EQ(popups().GetTopPopup(), nullptr);
    Frames(kHideTicks);
    EXPECT_EQ(popups().CountOpenPopups(false), 0);
    EXPECT_TRUE(Panel("dim")->visible);
    Frames(kDimHideTicks - kHideTicks);
    EXPECT_EQ(popups().CountOpenPopups(false), 0);
    EXPECT_FALSE(Panel("dim")->visible);
    // At shutdown every popup and request is dropped before the UI goes.
    popups().ShowPopup("help");
    popups().Clear();
    EXPECT_EQ(popups().FindPopup("options"), nullptr);
    EXPECT_EQ(popups().GetDimPanel(), nullptr);
    EXPECT_EQ(popups().CountOpenPopups(true), 0);
    ui::UIManager::Instance().Clear();
    // A frame after both managers are emptied: a popup, request or dim panel pointer kept past
    // Clear would be used here.
    Frame();
}

TEST_F(PopupTest, TransitionButtonsInAPopupCloseItAndStartTheTransition) {
    LogCapture log;
    std::vector<std::string> states;
    auto& flow = gameflow::GameFlowManager::Instance();
    flow.AddState("menu", new flow_test::ProbeState(&states));
    flow.AddState("game", new flow_test::ProbeState(&states));
    // Gives the flow a current state for the transition to leave.
    flow.SwitchState(flow.Find("menu"));
    popups().SetDimPanel("ui/dim.ui");
    UIPopup* options = popups().AddPopup("ui/options.ui");
    // A name that is not in the panel is logged and skipped, and the popup can still be bound and
    // shown afterwards.
    options->BindTransitionButton("Missing", "game", "fade", nullptr);
    EXPECT_EQ(log.Count("No ui Widget Missing exists in the pupup options"), 1);
    options->BindTransitionButton("Quit", "game", "fade", nullptr);
    popups().ShowPopup("options", {}, true, false);
    Frame();
    // No frame follows, so the checks below see what the click does by itself: it queues the close
    // and starts the transition in the same call.
    Click(options->FindWidget("Quit"));
    EXPECT_TRUE(popups().IsCloseQueued("options"));
    EXPECT_TRUE(flow.transitions.IsRunning());
    EXPECT_EQ(flow.transitions.targetState, "game");
    // The name "fade" given to the binding selects the type of the out transition.
    EXPECT_NE(dynamic_cast<gameflow::GameTransitionFade*>(flow.transitions.outTransition), nullptr);
}

} // namespace
