// The game's mini-game panels on the game screen: which bar each kind slides in and what it shows, the
// skip meter tick by tick, the win sting, the pair game's summary line, and the locker played with its
// list in the hidden-object bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "app/in_game_fixture.h"
#include "audio/audio_manager.h"
#include "foundation/color.h"
#include "foundation/state_holder.h"
#include "game/morv_app.h"
#include "game/morv_game_ui.h"
#include "game/morv_minigame_ui.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_ho_pair.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress.h"
#include "ui/ui_widget.h"

namespace {

// A game for a panel to look at: only its won flag matters here.
class PanelGame : public hom::HOMMinigameBase {
public:
    using hom::HOMMinigameBase::HOMMinigameBase;
};

// Hides the panel before deleting it, so a test that ends early on a failed ASSERT still takes its
// panel off the game screen. PanelKinds hides its panel itself as well, so there Hide runs twice
// on the same panel.
struct PanelDeleter {
    void operator()(hom::HOMMinigameUIBase* panel) const {
        panel->Hide();
        delete panel;
    }
};
using PanelPtr = std::unique_ptr<hom::HOMMinigameUIBase, PanelDeleter>;

class MinigamePanels : public harness::InGameTest {
protected:
    // The script constants sit in a singleton that outlives the fixture. Without this reset, a
    // SKIP_RELOAD_TIME set by one test would still be there in the next, and the test that expects
    // the thirty-second default would read 10 instead.
    void TearDown() override {
        script::ScriptConstants::ResetForTests();
        harness::InGameTest::TearDown();
    }
    // Has to come first in a test: Widget dereferences what Screen returns, and Make takes the
    // room from the running play state. It returns void because googletest's ASSERT macros need
    // that.
    void EnterAs(const std::string& player) {
        ASSERT_NE(EnterRoomAsPlayer("rm001", player), nullptr);
        harness->Frames(40);
        ASSERT_NE(Screen(), nullptr);
    }
    static ui::UIWidget* Screen() { return ui::UIManager::Instance().FindPanel("game_screen"); }
    static ui::UIWidget* Widget(const std::string& name) { return Screen()->FindChild(name); }
    static int BarState(int index) { return MORVGameUI::Instance().GetSlide(index).state; }
    // Call this before Make: a generic panel already has its timer's duration when Make returns,
    // before any Show.
    static void SetSkipReload(float seconds) {
        auto value = std::make_unique<script::ScriptConstants::ValueSet>();
        value->Name = "SKIP_RELOAD_TIME";
        value->Data = seconds;
        ASSERT_TRUE(script::ScriptConstants::Instance().values.Add("SKIP_RELOAD_TIME", value));
    }
    // Returns null when the factory has no panel for the kind, so callers check the result. The
    // panel gets a plain pointer to the fixture's game, and a second call replaces that game, so
    // keep one panel from here alive at a time.
    PanelPtr Make(const std::string& kind) {
        PanelPtr panel(hom::HOMMinigameUIFactory::Instance().Create(kind, Play()->GetRoom(), nullptr));
        if (panel) {
            game = std::make_unique<PanelGame>(Play()->GetRoom());
            panel->game = game.get();
        }
        return panel;
    }
    // Long enough for a bar's half-second slide to end.
    void Settle() { harness->Frames(30); }

    // Owned by the fixture so that it outlives the panel, which is a local of the test body and is
    // hidden and deleted when the body ends. Tests flip its won flag to freeze the meter.
    std::unique_ptr<PanelGame> game;
};

// One row of expectations for a panel kind. The bar is the slide that comes in on Show, skipMeter
// tells whether Show swaps the skip button for the meter, and sting whether a win starts the sting
// on another music channel.
struct KindCase {
    const char* kind;
    // A function pointer, since a table row can't hold a type; each row stores an instance of the
    // Is template below.
    bool (*isClass)(hom::HOMMinigameUIBase*);
    int bar;
    bool skipMeter;
    bool sting;
};

// Also true for a class derived from T, and false for a null panel.
template <typename T> bool Is(hom::HOMMinigameUIBase* panel) {
    return dynamic_cast<T*>(panel) != nullptr;
}

// The fixture already brings in the googletest base class, so only the parameter interface is
// mixed in here.
class PanelKinds : public MinigamePanels, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PanelKinds, EachKindSlidesItsBarInOverTheGameScreenAndBackOut) {
    const KindCase& c = GetParam();
    EnterAs("wren");
    PanelPtr panel = Make(c.kind);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(c.isClass(panel.get()));
    EXPECT_EQ(panel->typeName, c.kind);
    EXPECT_EQ(panel->panel, Screen()) << "the game screen is the root, whatever panel the record names";
    ui::UIProgress* meter = dynamic_cast<ui::UIProgress*>(Widget("skip_progress"));
    ASSERT_NE(meter, nullptr);
    ui::UIWidget* skip = Widget("minigame_skip");
    ASSERT_NE(skip, nullptr);
    // Starts both widgets in the opposite state to the one a metered panel leaves. For
    // morv_generic, Show must turn the meter on and the button off; for morv_ho both must stay
    // exactly as set here, which shows that the panel leaves them alone.
    meter->SetVisible(false);
    skip->SetVisible(true);

    panel->Show();
    Settle();
    // The mini-game bar this kind doesn't use, checked to be still out of view.
    const int other = c.bar == MORVGameUI::kMinigame ? MORVGameUI::kMinigameHO : MORVGameUI::kMinigame;
    EXPECT_EQ(BarState(c.bar), MORVPanelSlide::kShown);
    EXPECT_EQ(BarState(other), MORVPanelSlide::kHidden);
    EXPECT_EQ(BarState(MORVGameUI::kBottom), MORVPanelSlide::kHidden);
    EXPECT_TRUE(Screen()->visible);
    EXPECT_EQ(meter->visible, c.skipMeter);
    EXPECT_EQ(skip->visible, !c.skipMeter) << "the skip button waits behind its meter";
    // Kinds without an item list fail this cast and skip the check.
    if (auto* list = dynamic_cast<hom::HOMHOUI*>(panel.get())) {
        ASSERT_NE(list->list, nullptr);
        EXPECT_EQ(list->list->GetParent(), Widget("panel_minigame_ho"));
    }

    audio::AudioManager& audio = audio::AudioManager::Instance();
    // Read before the win, because the sting is recognised by the music moving to a different
    // channel as well as by the playing flag.
    const uint32_t channel = audio.GetMusicChannel();
    panel->OnMinigameComplete();
    EXPECT_EQ(audio.GetMusicChannel() != channel && audio.IsStingPlaying(), c.sting);

    panel->Hide();
    Settle();
    EXPECT_EQ(BarState(MORVGameUI::kBottom), MORVPanelSlide::kShown);
    EXPECT_EQ(BarState(c.bar), MORVPanelSlide::kHidden);
    EXPECT_TRUE(Screen()->visible) << "hiding a panel leaves the game screen up";
}

// The three kinds in the plain mini-game bar have both meter and sting. The three in the
// hidden-object bar have no meter, and of those only morv_ho plays the sting. The kind doubles as
// the test name, so it must stay within letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PanelKinds,
    ::testing::Values(KindCase{"morv_generic", &Is<MORVMiniGenUI>, MORVGameUI::kMinigame, true, true},
                      KindCase{"morv_selection", &Is<hom::MORVSelectionUI>, MORVGameUI::kMinigame, true,
                               true},
                      KindCase{"morv_ho", &Is<MORVHOUI>, MORVGameUI::kMinigameHO, false, true},
                      KindCase{"morv_ho_pair", &Is<MORVHOPairUI>, MORVGameUI::kMinigameHO, false, false},
                      KindCase{"morv_hosprite", &Is<MORVHOSpriteUI>, MORVGameUI::kMinigameHO, false, false},
                      KindCase{"morv_simonsays", &Is<MORVSimonsaysUI>, MORVGameUI::kMinigame, true, true}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.kind); });

struct SkipCase {
    const char* kind;
    // Whether the meter goes on after the panel hears of a win.
    bool runsAfterComplete;
};

class SkipMeter : public MinigamePanels, public ::testing::WithParamInterface<SkipCase> {};

// Ticks of a quarter second: the sums stay exact, so the tick the button shows on is exact too.
TEST_P(SkipMeter, FillsOverTheReloadTimeFreezesWhileWonThenShowsTheSkipButton) {
    const SkipCase& c = GetParam();
    EnterAs("wren");
    // Ten seconds at a quarter second a tick makes forty ticks, so tick 20 stands at 20 * 0.25 /
    // 10 = 0.5.
    SetSkipReload(10.0f);
    PanelPtr panel = Make(c.kind);
    ASSERT_NE(panel, nullptr);
    panel->Show();
    ui::UIProgress* meter = dynamic_cast<ui::UIProgress*>(Widget("skip_progress"));
    ui::UIWidget* skip = Widget("minigame_skip");
    ASSERT_NE(meter, nullptr);
    ASSERT_NE(skip, nullptr);
    EXPECT_FLOAT_EQ(meter->GetProgress(), 0.0f);
    const float dt = 0.25f;
    for (int tick = 1; tick <= 20; ++tick) {
        panel->Tick(dt);
        ASSERT_NEAR(meter->GetProgress(), float(tick) * dt / 10.0f, 1e-6f) << "tick " << tick;
        ASSERT_TRUE(meter->visible);
        ASSERT_FALSE(skip->visible);
    }
    // A won game holds the meter where it is.
    game->won = true;
    // Eight ticks are two seconds, which would carry the meter from 0.5 to 0.7 if it were still
    // running.
    for (int tick = 0; tick < 8; ++tick)
        panel->Tick(dt);
    EXPECT_FLOAT_EQ(meter->GetProgress(), 0.5f);
    game->won = false;
    // Forty quarter seconds bring the counter to exactly 0, which is not yet run out; the next tick
    // takes it below, and the one after shows the button.
    for (int tick = 21; tick <= 41; ++tick) {
        // The count goes on from 21 because the frozen ticks added nothing.
        panel->Tick(dt);
        ASSERT_FALSE(skip->visible) << "tick " << tick;
    }
    // After 41 ticks 10.25 seconds have been fed in, yet the progress stops at 1.
    EXPECT_FLOAT_EQ(meter->GetProgress(), 1.0f);
    panel->Tick(dt);
    EXPECT_TRUE(skip->visible);
    EXPECT_FALSE(meter->visible);

    // A new showing restarts the meter; a win then stops a generic panel's meter but not Simon says'.
    panel->Show();
    // The won flag is false again by now, so whatever stops the meter below comes from
    // OnMinigameComplete alone.
    EXPECT_FALSE(skip->visible);
    EXPECT_FLOAT_EQ(meter->GetProgress(), 0.0f);
    panel->OnMinigameComplete();
    // 42 ticks are just what a full run needed above, so a meter still running ends with the
    // button showing, and a stopped one stays at 0.
    for (int tick = 0; tick < 42; ++tick)
        panel->Tick(dt);
    EXPECT_EQ(skip->visible, c.runsAfterComplete);
    EXPECT_FLOAT_EQ(meter->GetProgress(), c.runsAfterComplete ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SkipMeter,
                         ::testing::Values(SkipCase{"morv_generic", false}, SkipCase{"morv_selection", false},
                                           SkipCase{"morv_simonsays", true}),
                         [](const ::testing::TestParamInfo<SkipCase>& info) {
                             return std::string(info.param.kind);
                         });

// The duration is read from the panel itself, with no constant set. The cheat profile then gets
// the button on the first tick, even one of zero length, though Show alone still leaves it hidden.
TEST_F(MinigamePanels, ADeveloperProfileSkipsAtOnceAndAbsentTheConstantTheMeterTakesThirtySeconds) {
    EnterAs(MORVApp::kCheatProfile);
    ASSERT_TRUE(GameApp::Instance()->IsCheatMode());
    PanelPtr panel = Make("morv_generic");
    ASSERT_NE(panel, nullptr);
    auto* generic = dynamic_cast<MORVMiniGenUI*>(panel.get());
    ASSERT_NE(generic, nullptr);
    EXPECT_FLOAT_EQ(generic->skip.timer.duration, 30.0f);
    panel->Show();
    EXPECT_FALSE(Widget("minigame_skip")->visible);
    panel->Tick(0.0f);
    EXPECT_TRUE(Widget("minigame_skip")->visible);
    EXPECT_FALSE(Widget("skip_progress")->visible);
}

// Entries of a pair list, the first `unfound` of them not yet found.
std::vector<hom::HOMItemListEntry> PairEntries(int count, int unfound) {
    std::vector<hom::HOMItemListEntry> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        entries[size_t(i)].name = "ho002a_item" + std::to_string(i);
        entries[size_t(i)].text = L"item";
        // With a count of 8 and 6 unfound, entries 0 to 5 are open and 6 and 7 are found.
        entries[size_t(i)].found = i >= unfound;
    }
    return entries;
}

struct SummaryCase {
    int count;
    int unfound;
    const wchar_t* line;
};

class PairSummary : public MinigamePanels, public ::testing::WithParamInterface<SummaryCase> {};

// Feeds made-up entries straight to the panel of an opened locker, so counts can be tried that
// play wouldn't reach, such as an odd number left or an empty list.
TEST_P(PairSummary, TheListShowsOneLineFromTheRecordsTextIds) {
    const SummaryCase& c = GetParam();
    EnterAs("wren");
    hom::HOMMinigameOverlay* overlay = OpenMinigame("ho002a");
    auto* locker = Game<hom::HOMMinigameHOPair>(overlay);
    ASSERT_NE(locker, nullptr);
    auto* panel = dynamic_cast<MORVHOPairUI*>(locker->panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->list, nullptr);
    ASSERT_EQ(panel->list->GetColumnCount(), 2);

    std::vector<hom::HOMItemListEntry> entries = PairEntries(c.count, c.unfound);
    // A copy to compare with afterwards, since the panel is handed the entries themselves and must
    // not write its summary into them.
    const std::vector<hom::HOMItemListEntry> before = entries;
    panel->SetItemList(entries, c.count, false);
    ASSERT_EQ(panel->list->GetRowCount(), 1);
    const ui::UIListWidget::Cell* cell = panel->list->CellAt(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text, c.line);
    const ui::UIListWidget::Cell* second = panel->list->CellAt(0, 1);
    // A missing cell and an empty one both pass.
    EXPECT_TRUE(!second || second->text.empty()) << "one line, in the first column only";
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].text, before[i].text) << "the game's own entries are left as they were";
    // Every pair still counts as listed, so a hint can point at any of them.
    for (const hom::HOMItemListEntry& entry : entries)
        EXPECT_TRUE(panel->HasItem(entry.name)) << entry.name;
    EXPECT_FALSE(panel->HasItem("rm001_note"));
}

// The number is half the unfound entries, rounded down: 6 gives 3, 5 gives 2. The single line
// belongs to exactly 2 unfound. The done line depends on nothing being unfound, not on the number
// being 0, so 1 unfound still reads "0 pairs left" while an empty list reads as done.
INSTANTIATE_TEST_SUITE_P(
    Counts, PairSummary,
    ::testing::Values(SummaryCase{8, 6, L"3 pairs left"}, SummaryCase{8, 5, L"2 pairs left"},
                      SummaryCase{8, 1, L"0 pairs left"}, SummaryCase{8, 2, L"HO002A_PAIRS_SINGLE"},
                      SummaryCase{8, 0, L"HO002A_PAIRS_DONE"}, SummaryCase{0, 0, L"HO002A_PAIRS_DONE"}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) {
        return "Of" + std::to_string(info.param.count) + "Unfound" + std::to_string(info.param.unfound);
    });

TEST_F(MinigamePanels, ThePairLineTakesTheHooksListColour) {
    EnterAs("wren");
    auto* locker = Game<hom::HOMMinigameHOPair>(OpenMinigame("ho002a"));
    ASSERT_NE(locker, nullptr);
    auto* panel = dynamic_cast<MORVHOPairUI*>(locker->panel);
    ASSERT_NE(panel, nullptr);
    std::vector<hom::HOMItemListEntry> entries = PairEntries(4, 4);
    // A colour of the entry's own, so the check below would notice if the line took it over.
    entries[0].color = 0x12345678;
    panel->SetItemList(entries, 4, false);
    const ui::UIListWidget::Cell* cell = panel->list->CellAt(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textColor, math::PackColor(hom::HOMSysOpt::Instance()->GetListTextColor()));
}

// The locker as a player meets it: its list in the hidden-object bar where the inventory was, one line
// counting the pairs down as they are matched, and the inventory back when it closes.
TEST_F(MinigamePanels, TheLockerIsPlayedWithItsLineInTheHidingBar) {
    EnterAs("wren");
    hom::HOMMinigameOverlay* overlay = OpenMinigame("ho002a");
    auto* locker = Game<hom::HOMMinigameHOPair>(overlay);
    ASSERT_NE(locker, nullptr);
    auto* panel = dynamic_cast<MORVHOPairUI*>(locker->panel);
    ASSERT_NE(panel, nullptr);
    // Checked without Settle, so this relies on the slides having ended by the time OpenMinigame
    // returns.
    EXPECT_EQ(BarState(MORVGameUI::kMinigameHO), MORVPanelSlide::kShown);
    EXPECT_EQ(BarState(MORVGameUI::kBottom), MORVPanelSlide::kHidden);
    EXPECT_TRUE(Screen()->visible);
    auto line = [&] {
        const ui::UIListWidget::Cell* cell = panel->list->CellAt(0, 0);
        return cell ? cell->text : std::wstring(L"<none>");
    };
    EXPECT_EQ(line(), L"4 pairs left");
    hom::HOMRoom* room = locker->room;
    // Three of the four pairs are matched, taking the line from 4 down to the single text. The
    // last pair stays open, so the locker is left unfinished.
    const std::vector<std::pair<const char*, const wchar_t*>> steps = {
        {"glove", L"3 pairs left"}, {"boot", L"2 pairs left"}, {"key", L"HO002A_PAIRS_SINGLE"}};
    for (const auto& [shape, expected] : steps) {
        // Clicks both halves of a pair in turn, for example ho002a_glove001 and then
        // ho002a_glove002.
        for (const char* half : {"001", "002"}) {
            hom::HOMItem* item = room->items.FindByName(std::string("ho002a_") + shape + half);
            ASSERT_NE(item, nullptr);
            hom::HOMGameItem handle(item);
            locker->ClickItem(handle);
        }
        // The line is read after two frames, which give the game time to pass its new list to the
        // panel.
        harness->Frames(2);
        EXPECT_EQ(line(), expected) << shape;
    }
    // Closes the locker by request rather than by a win. The bars may still be moving once it is
    // gone, hence the Settle before their states are checked.
    locker->exitRequested = true;
    EXPECT_TRUE(WaitClosed("ho002a"));
    Settle();
    EXPECT_EQ(BarState(MORVGameUI::kBottom), MORVPanelSlide::kShown);
    EXPECT_EQ(BarState(MORVGameUI::kMinigameHO), MORVPanelSlide::kHidden);
    EXPECT_TRUE(Screen()->visible);
}

} // namespace
