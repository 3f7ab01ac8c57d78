// The popup and overlay manager: the walk from the top, queued openings, closing, drawing and input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/mouse.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_overlay.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_popup_manager.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using hom::HOMPopupManager;

// Points at the running fixture's log between SetUp and TearDown and is null otherwise, which
// turns Note into a no-op, so probes deleted while the fixture resets the managers leave no lines.
std::vector<std::string>* gLog = nullptr;

void Note(const std::string& text) {
    if (gLog)
        gLog->push_back(text);
}

// Writes each noted call the manager makes as a 'verb:name' line, so a test can compare the exact
// order of calls across several overlays. The state changes are still made by HOMOverlay; the
// flags at the end are answers the manager asks for, and a test may change them between updates.
class Probe : public hom::HOMOverlay {
public:
    explicit Probe(const std::string& name, int overlayType = 0) : HOMOverlay(name, nullptr) {
        type = overlayType;
    }
    ~Probe() override { Note("delete:" + name); }
    bool LetsOthersRun() override { return letsBelowRun; }
    bool CanDelete() override { return canDelete; }
    bool ShowsSceneBelow() override { return showsScene; }
    void Open(const std::string& animation, const std::string& effect) override {
        Note("open:" + name);
        HOMOverlay::Open(animation, effect);
    }
    void Close(const std::string& animation) override {
        Note("close:" + name);
        HOMOverlay::Close(animation);
    }
    void Tick(float step) override {
        // A running overlay logs 'tick:name', a frozen one 'tick:name:0'. A frozen overlay is
        // still ticked, and the suffix is how the tests tell the two apart.
        Note("tick:" + name + (step > 0.0f ? "" : ":0"));
        HOMOverlay::Tick(step);
    }
    void RenderContent(const math::Vec2&, float) override { Note("draw:" + name); }
    bool OnRelease(const math::Vec2&, bool) override {
        Note("release:" + name);
        return consumes;
    }

    bool letsBelowRun = false;
    // False sends a closed overlay to the retired list instead of deleting it.
    bool canDelete = true;
    bool showsScene = true;
    bool consumes = true;
};

class PopupManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(testing::TempDir()) / ("hom_popups_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "ui");
        // The old directory is kept before switching, since popup paths such as 'ui/help.ui' are
        // relative to the current one.
        previous = fs::current_path();
        fs::current_path(folder);
        std::ofstream("ui/help.ui") << "Panel = { Name = 'help_panel' }";
        Reset();
        hom::HOMCursorManager::Instance().BuildCursorTable();
        gLog = &log;
    }
    void TearDown() override {
        gLog = nullptr;
        Reset();
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    // The managers are process-wide singletons, so they are cleared both before and after a test;
    // otherwise overlays or popups of one test would show up in the next.
    static void Reset() {
        HOMPopupManager::ResetForTests();
        hom::HOMCursorManager::ResetForTests();
        gameflow::UIPopupManager::ResetForTests();
        ui::UIManager::Instance().Clear();
    }
    static HOMPopupManager& popups() { return HOMPopupManager::Instance(); }
    // The manager takes over the probe and deletes it. The returned pointer serves for setting
    // flags and stays valid until the probe's 'delete:' line.
    Probe* Queue(const std::string& name, bool onTop = false) {
        auto* probe = new Probe(name);
        popups().QueueOverlay(probe, onTop, "", "");
        return probe;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    fs::path folder;
    fs::path previous;
    std::vector<std::string> log;
    static constexpr float kStep = 0.02f;
};

using Lines = std::vector<std::string>;

// Update first walks the entries from the top and then takes in the queue. With an empty list the
// first overlay opens at once; the second is appended behind 'top', which does not let others run,
// so it is listed and ticked with 0 but not opened.
TEST_F(PopupManagerTest, AnOverlayQueuedBelowWaitsUntilTheOneAboveHasClosed) {
    Probe* top = Queue("top");
    EXPECT_EQ(popups().overlayCount, 1);
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"open:top"}));

    Probe* below = Queue("below");
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"tick:top"})) << "queued entries open after the walk";
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"tick:top", "tick:below:0"}));
    EXPECT_FALSE(below->open);

    // The flag is acted on during the walk: 'top' gets its last tick, closes, and still blocks
    // 'below' for that walk. It is deleted after the walk, so 'below' opens one update later and
    // is ticked with the full step in the same pass.
    top->closeRequested = true;
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"tick:top", "close:top", "tick:below:0", "delete:top"}));
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"open:below", "tick:below"}));
    EXPECT_EQ(popups().overlayCount, 1);
}

TEST_F(PopupManagerTest, AStepOfZeroTicksWithZeroAndNeitherRemovesNorOpens) {
    Queue("first");
    popups().Update(kStep);
    // The entry is marked closed here but stays listed until an update with a positive step
    // removes it.
    popups().CloseAll(true);
    Take();
    Queue("second", true);
    popups().Update(0.0f);
    EXPECT_TRUE(Take().empty()) << "a closed entry is skipped and stays";
    EXPECT_EQ(popups().GetEntries().size(), 1u);
    EXPECT_EQ(popups().GetQueuedCount(), 1u);
    // Removal comes before the queue is taken in, hence delete before open. 'second' gets no tick
    // yet, because the walk was over when it opened.
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"delete:first", "open:second"}));
}

TEST_F(PopupManagerTest, AnOverlayQueuedOnTopOpensAtOnceAndIsFoundFirst) {
    Queue("base");
    popups().Update(kStep);
    Probe* front = Queue("front", true);
    EXPECT_EQ(popups().FindOverlay("FRONT", -1, nullptr), nullptr) << "queued requests are not searched";
    popups().Update(kStep);
    EXPECT_TRUE(front->open);
    // Here -1 accepts any type, and the third argument resumes the search behind that overlay.
    // 'base' has type 0, so asking for type 3 finds nothing.
    EXPECT_EQ(popups().FindOverlay("", -1, nullptr), front);
    EXPECT_EQ(popups().FindOverlay("", -1, front)->GetName(), "base");
    EXPECT_EQ(popups().FindOverlay("base", 3, nullptr), nullptr);
}

TEST_F(PopupManagerTest, AnOpenOverlayTakesEveryMouseHintAndGlintRequestButNoKey) {
    Probe* shy = Queue("shy");
    shy->consumes = false;
    Queue("open", true);
    popups().Update(kStep);
    Take();
    EXPECT_TRUE(popups().OnRelease(math::Vec2(0.5f, 0.5f), false));
    EXPECT_EQ(Take(), (Lines{"release:open"}));
    EXPECT_TRUE(popups().ShowHint(0));
    EXPECT_TRUE(popups().ShowGlint());
    EXPECT_TRUE(popups().OnMouseMove(math::Vec2(), math::Vec2(0.1f, 0.1f)));
    EXPECT_FALSE(popups().OnKeyDown(65));
    // With false the entries are gone at once, without an update; with true they would stay until
    // the next one.
    popups().CloseAll(false);
    EXPECT_FALSE(popups().OnRelease(math::Vec2(0.5f, 0.5f), false)) << "nothing left to take it";
}

// A press begun in a close-up and held while it closes acts on nothing shown after it: the button counts
// as up and its release reaches no one. A press held from before the close-up opened, or one held while
// another kind of overlay closes, is left alone.
TEST_F(PopupManagerTest, APressBegunInAClosingCloseUpIsForgottenWithItsRelease) {
    struct Case {
        const char* what;
        int type;
        bool pressFirst;
        bool forgotten;
    };
    // The last column is the expected result: the press is dropped just when it began after the
    // overlay opened and that overlay is a close-up, which here means kTypeMinigame.
    for (const Case& c : {Case{"a press in a close-up", hom::HOMOverlay::kTypeMinigame, false, true},
                          Case{"a press from before it", hom::HOMOverlay::kTypeMinigame, true, false},
                          Case{"a press in a dialog", hom::HOMOverlay::kTypeDialog, false, false}}) {
        SCOPED_TRACE(c.what);
        input::Mouse::ResetForTests();
        input::Mouse& mouse = input::Mouse::Instance();
        struct Releases : input::MouseListener {
            int count = 0;
            void OnRelease(const input::MouseButton&, const math::Vec2&) override { ++count; }
        } releases;
        mouse.AddListener(&releases);
        if (c.pressFirst)
            mouse.OnButtonDown(input::Mouse::kLeft);
        auto* closeup = new Probe("closeup", c.type);
        popups().QueueOverlay(closeup, true, "", "");
        popups().Update(kStep);
        ASSERT_TRUE(closeup->open);
        if (!c.pressFirst)
            mouse.OnButtonDown(input::Mouse::kLeft);
        closeup->closeRequested = true;
        popups().Update(kStep);
        ASSERT_TRUE(popups().GetEntries().empty());
        EXPECT_EQ(mouse.IsButtonDown(input::Mouse::kLeft), !c.forgotten);
        mouse.OnButtonUp(input::Mouse::kLeft);
        EXPECT_EQ(releases.count, c.forgotten ? 0 : 1);
        // The next press is a fresh one and is released as ever.
        mouse.OnButtonDown(input::Mouse::kLeft);
        mouse.OnButtonUp(input::Mouse::kLeft);
        EXPECT_EQ(releases.count, c.forgotten ? 1 : 2);
        // The listener lives on the stack of this pass, so the mouse must let go of it before the
        // pass ends.
        mouse.RemoveListener(&releases);
    }
    input::Mouse::ResetForTests();
}

TEST_F(PopupManagerTest, WhileAUIPopupIsOpenOverlaysAreFrozenAndTakeNoInput) {
    gameflow::UIPopup* popup = popups().RegisterPopup("ui/help.ui", nullptr, nullptr, nullptr, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popups().RegisterPopup("ui/help.ui", nullptr, nullptr, nullptr, 0), popup);
    // The panel is called 'help_panel', so finding the record as 'HELP' shows that its name comes
    // from help.ui and that case is ignored.
    ASSERT_NE(popups().FindPopupRecord("HELP"), nullptr) << "named by the file";
    Queue("game");
    popups().Update(kStep);
    Take();

    EXPECT_TRUE(popups().OpenPopup("help", false, 0));
    EXPECT_FALSE(popups().OpenPopup("help", false, 0)) << "already asked for";
    EXPECT_FALSE(popups().HasNoModalPopup());
    EXPECT_TRUE(popups().OnRelease(math::Vec2(0.5f, 0.5f), false));
    EXPECT_TRUE(Take().empty()) << "consumed before any overlay sees it";
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"tick:game:0"}));
    EXPECT_TRUE(popups().IsPausing());
}

TEST_F(PopupManagerTest, AnOpaqueOverlayHidesTheOverlaysBelowItFromTheScene) {
    Probe* lowest = Queue("lowest");
    Probe* opaque = Queue("opaque", true);
    opaque->showsScene = false;
    Queue("top", true);
    popups().Update(kStep);
    EXPECT_TRUE(lowest->open);
    Take();
    popups().RenderOverlaysUnderUI(math::Vec2(), 1.0f);
    // Drawing starts at the opaque overlay and goes on towards the front; 'lowest' is open but
    // left out. One such overlay is enough to hide the scene, although 'top' would show it.
    EXPECT_EQ(Take(), (Lines{"draw:opaque", "draw:top"}));
    EXPECT_FALSE(popups().IsSceneVisible());
}

TEST_F(PopupManagerTest, ClosingAllAnimatedLetsEntriesLeaveThroughTheUpdateAndRetiresTheUndeletable) {
    Probe* keep = Queue("keep");
    keep->canDelete = false;
    Queue("plain", true);
    popups().Update(kStep);
    Take();
    // Both close within this call, from the front backwards, but their entries wait for the next
    // update, which deletes 'plain' and moves 'keep' to the retired list.
    popups().CloseAll(true);
    EXPECT_EQ(popups().GetEntries().size(), 2u);
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"close:plain", "close:keep", "delete:plain"}));
    EXPECT_TRUE(popups().GetEntries().empty());
    EXPECT_EQ(popups().GetRetiredCount(), 1u);
    keep->canDelete = true;
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"delete:keep"}));
}

TEST_F(PopupManagerTest, AnOverlayThatLetsOthersRunKeepsTheOnesBehindRunningAndLetsAQueuedOneOpenBesideIt) {
    Probe* behind = Queue("behind");
    popups().Update(kStep);
    Probe* hud = new Probe("hud");
    hud->letsBelowRun = true;
    popups().QueueOverlay(hud, true, "", "");
    popups().Update(kStep);
    Take();
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"tick:hud", "tick:behind"})) << "the front one lets the next run";

    Probe* beside = new Probe("beside");
    // Whether a queued overlay may open depends on itself too: 'behind' blocks those after it, yet
    // 'beside' opens because it lets others run. Open does not mean running, though: from the next
    // update on it is ticked with 0, as is 'waits', which stays unopened.
    beside->letsBelowRun = true;
    popups().QueueOverlay(beside, false, "", "");
    popups().Update(kStep);
    EXPECT_TRUE(beside->open) << "appended and opened at once, since it lets others run";
    Probe* waits = Queue("waits");
    popups().Update(kStep);
    EXPECT_FALSE(waits->open);
    Take();
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"tick:hud", "tick:behind", "tick:beside:0", "tick:waits:0"}))
        << "behind does not let others run: the ones after it get a tick of 0";
    EXPECT_TRUE(behind->open);
}

TEST_F(PopupManagerTest, AClosingAnimationKeepsTheOverlayListedUntilItEnds) {
    Probe* fading = new Probe("fading");
    popups().QueueOverlay(fading, true, "fadein", "fadeout");
    popups().Update(kStep);
    EXPECT_TRUE(fading->animating) << "opened with the entry's open animation";
    EXPECT_TRUE(popups().IsAnimating());
    // Bounded at 60 updates, 1.2 seconds, so an animation that never ended would fail the check
    // below instead of hanging the test.
    for (int i = 0; i < 60 && fading->animating; ++i)
        popups().Update(kStep);
    ASSERT_FALSE(fading->animating);
    fading->closeRequested = true;
    popups().Update(kStep);
    ASSERT_TRUE(fading->animating) << "closing with the entry's close animation";
    Take();
    int updates = 0;
    while (!popups().GetEntries().empty() && updates < 100) {
        popups().Update(kStep);
        ++updates;
    }
    // At 0.02 a step, 0.5 seconds is 25 updates; the range leaves room for float rounding and for
    // the update that removes the entry.
    EXPECT_GE(updates, 24) << "about half a second of fading";
    EXPECT_LE(updates, 27);
    const Lines lines = Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "delete:fading");
}

TEST_F(PopupManagerTest, AnOverlayThatReplacesItsTypeClosesTheOthersOfThatTypeWhenItIsTaken) {
    class Replacing : public Probe {
    public:
        Replacing() : Probe("newer", 3) {}
        bool ReplacesSameType() override { return true; }
    };
    auto* other = new Probe("other", 1);
    popups().QueueOverlay(other, true, "", "");
    popups().Update(kStep);
    auto* older = new Probe("older", 3);
    popups().QueueOverlay(older, false, "", "");
    popups().Update(kStep);
    EXPECT_FALSE(older->open);
    Take();
    popups().QueueOverlay(new Replacing(), true, "", "");
    popups().Update(kStep);
    EXPECT_TRUE(older->closed) << "not yet open: simply marked closed";
    EXPECT_FALSE(other->closed);
    // 'older' is marked closed when 'newer' is taken in, after the walk. It therefore still gets
    // its tick of 0 here, logs no 'close:', and is skipped and deleted by the next update.
    EXPECT_EQ(Take(), (Lines{"tick:other", "tick:older:0", "open:newer"}));
    popups().Update(kStep);
    EXPECT_EQ(Take(), (Lines{"tick:newer", "tick:other:0", "delete:older"}));
}

} // namespace
