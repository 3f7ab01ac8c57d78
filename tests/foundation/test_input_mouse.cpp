/*
 * Drives the mouse singleton with moves, buttons and wheel steps and checks the events its
 * listeners receive, mostly as strings in a journal shared by the recorders. Input calls such as
 * OnMove and OnButtonDown change the stored state, while Update takes the time step and produces
 * what depends on frames: presses, drags and hovers. Listeners sit in slots that are emptied and
 * refilled, and several tests change that list from inside an event. The last tests use a second
 * thread to check the optional lock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/log.h"
#include "test_input_fakes.h"

namespace {

using input::Mouse;
using input::MouseButton;
using math::Vec2;

std::string P(const Vec2& v) {
    return util::Format("(%.3f,%.3f)", v.x, v.y);
}

// Writes every event into a shared journal, tagged with the listener's name.
class Recorder : public input::MouseListener {
public:
    Recorder(std::vector<std::string>& journal_, std::string name_ = "")
        : journal(journal_), name(std::move(name_)) {}

    void OnClick(const MouseButton& b, const Vec2& p) override { Add("Click" + std::to_string(b.id) + P(p)); }
    void OnRelease(const MouseButton& b, const Vec2& p) override {
        Add("Release" + std::to_string(b.id) + P(p));
    }
    void OnPress(const MouseButton& b, const Vec2& p) override { Add("Press" + std::to_string(b.id) + P(p)); }
    void OnWheel(int direction, const Vec2& p) override { Add("Wheel" + std::to_string(direction) + P(p)); }
    void OnHover(const Vec2& p) override { Add("Hover" + P(p)); }
    void OnMouseMove(const Vec2& from, const Vec2& to) override { Add("Move" + P(from) + P(to)); }
    void OnDrag(const Vec2& s, const Vec2& p) override { Add("Drag" + P(s) + P(p)); }
    void OnDragEnd(const Vec2& s, const Vec2& p) override { Add("DragEnd" + P(s) + P(p)); }
    void OnMouseEnter(const Vec2& p) override { Add("Enter" + P(p)); }
    void OnMouseLeave(const Vec2& p) override { Add("Leave" + P(p)); }

    std::vector<std::string>& journal;
    std::string name;

private:
    void Add(const std::string& event) { journal.push_back(name.empty() ? event : name + ":" + event); }
};

class MouseTest : public ::testing::Test {
protected:
    // The tests count on a fresh mouse at (0,0) with no listeners: expected strings contain
    // (0.000,0.000) before any move, and slot numbers are checked from 0.
    inputtest::InputStates states;
    Mouse& mouse = Mouse::Instance();
    std::vector<std::string> journal;

    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }
};

using Events = std::vector<std::string>;

TEST_F(MouseTest, ClickWithoutMovementPressesEveryUpdateAndNeverDrags) {
    Recorder rec(journal);
    mouse.OnMove({0.5f, 0.5f});
    mouse.Update(0.01f);
    // Throws away the Move entry, so that the checks below see only button events.
    Take();

    mouse.OnButtonDown(Mouse::kLeft);
    EXPECT_TRUE(mouse.buttons[0].changed);
    EXPECT_TRUE(mouse.buttons[0].down);
    EXPECT_EQ(Take(), Events({"Click0(0.500,0.500)"}));

    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(mouse.Update(0.01f));
        // The button event sets changed and the next Update clears it, while Press keeps coming on
        // each update for as long as the button is held.
        EXPECT_FALSE(mouse.buttons[0].changed);
        EXPECT_EQ(Take(), Events({"Press0(0.500,0.500)"}));
    }
    mouse.OnButtonUp(Mouse::kLeft);
    EXPECT_TRUE(mouse.buttons[0].changed);
    EXPECT_FALSE(mouse.buttons[0].down);
    EXPECT_EQ(Take(), Events({"Release0(0.500,0.500)"}));
    mouse.Update(0.01f);
    // The cursor never left the point of the press, so no drag began and the release has no
    // DragEnd to follow it.
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(mouse.pressed);
    EXPECT_FALSE(mouse.dragging);
}

TEST_F(MouseTest, RepeatedDownAndUpStillReachListenersButDoNotCountAsChanges) {
    Recorder rec(journal);
    mouse.OnButtonDown(Mouse::kRight);
    mouse.OnButtonDown(Mouse::kRight);
    // The repeat overwrites changed with false, without waiting for an Update, because the button
    // was already down. The listeners still get a second Click, unlike a repeated key down on the
    // keyboard.
    EXPECT_FALSE(mouse.buttons[1].changed);
    EXPECT_TRUE(mouse.buttons[1].down);
    mouse.OnButtonUp(Mouse::kRight);
    mouse.OnButtonUp(Mouse::kRight);
    EXPECT_FALSE(mouse.buttons[1].changed);
    EXPECT_FALSE(mouse.buttons[1].down);
    EXPECT_EQ(Take(), Events({"Click1(0.000,0.000)", "Click1(0.000,0.000)", "Release1(0.000,0.000)",
                              "Release1(0.000,0.000)"}));
    // Button ids outside 0..2 are not the mouse's.
    mouse.OnButtonDown(3);
    mouse.OnButtonUp(-1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(MouseTest, DragStartsOnTheUpdateAfterTheThresholdAndEndsOnRelease) {
    Recorder rec(journal);
    mouse.OnMove({0.5f, 0.5f});
    mouse.Update(0.01f);
    mouse.OnButtonDown(Mouse::kLeft);
    mouse.Update(0.01f); // drag start taken here
    Take();

    mouse.OnMove({0.502f, 0.5f});
    mouse.Update(0.01f); // passes the threshold: no drag event yet
    EXPECT_EQ(Take(), Events({"Move(0.500,0.500)(0.502,0.500)", "Press0(0.502,0.500)"}));
    EXPECT_TRUE(mouse.dragging);

    mouse.OnMove({0.504f, 0.5f});
    // The first Drag reports the start taken while the cursor was still at 0.500, not the 0.502
    // where the threshold was passed, so no distance is lost. Within one update Drag comes before
    // Press.
    mouse.Update(0.01f);
    EXPECT_EQ(Take(), Events({"Move(0.502,0.500)(0.504,0.500)", "Drag(0.500,0.500)(0.504,0.500)",
                              "Press0(0.504,0.500)"}));

    mouse.Update(0.01f); // at rest: no drag event
    EXPECT_EQ(Take(), Events({"Press0(0.504,0.500)"}));

    mouse.OnButtonUp(Mouse::kLeft);
    mouse.Update(0.01f);
    // DragEnd keeps the original start and follows the Release. The end point is the last stored
    // position, 0.504.
    EXPECT_EQ(Take(), Events({"Release0(0.504,0.500)", "DragEnd(0.500,0.500)(0.504,0.500)"}));
    EXPECT_FALSE(mouse.dragging);
    EXPECT_FALSE(mouse.pressed);
}

TEST_F(MouseTest, AForgottenPressIsUpAtOnceSendsNoReleaseNoDragEndAndTheNextPressIsFresh) {
    Recorder rec(journal);
    mouse.OnMove({0.5f, 0.5f});
    mouse.OnButtonDown(Mouse::kLeft);
    mouse.Update(0.01f);
    mouse.OnMove({0.52f, 0.5f});
    mouse.Update(0.01f);
    // A third update, at rest, leaves the drag running, so the button is forgotten in the middle
    // of a real drag.
    mouse.Update(0.01f);
    ASSERT_TRUE(mouse.dragging);
    Take();

    mouse.ForgetHeldPresses();
    // Both flags drop inside ForgetHeldPresses itself; no Update is needed before callers see the
    // button as up.
    EXPECT_FALSE(mouse.IsButtonDown(Mouse::kLeft));
    EXPECT_FALSE(mouse.dragging);
    mouse.OnMove({0.54f, 0.5f});
    mouse.Update(0.01f);
    // The real release arrives after the press was forgotten. It must be swallowed, or listeners
    // would get a Release for a press they were meant to have lost.
    mouse.OnButtonUp(Mouse::kLeft);
    mouse.Update(0.01f);
    EXPECT_EQ(Take(), Events({"Move(0.520,0.500)(0.540,0.500)"})) << "no press, drag, release or drag end";

    const uint32_t downs = mouse.downCount;
    mouse.OnButtonDown(Mouse::kLeft);
    mouse.OnButtonUp(Mouse::kLeft);
    EXPECT_EQ(Take(), Events({"Click0(0.540,0.500)", "Release0(0.540,0.500)"}));
    // Compared with a saved count, since the forgotten press may already have been counted. Only
    // the fresh press adds one here.
    EXPECT_EQ(mouse.downCount, downs + 1);
}

TEST_F(MouseTest, HoverAfterTheDelayOnEveryRestingUpdateAndMovementRestartsIt) {
    Recorder rec(journal);
    mouse.OnMove({0.25f, 0.75f});
    mouse.Update(0.15f); // moved since the last update
    mouse.Update(0.15f); // resting 0.15 s
    EXPECT_EQ(Take(), Events({"Move(0.000,0.000)(0.250,0.750)"}));
    // The first update sees the movement and starts the rest time from zero, the second brings it
    // to 0.15 s and the third to 0.30 s. Hover is silent at 0.15 and sent at 0.30, so the delay
    // lies between the two.
    mouse.Update(0.15f); // 0.30 s
    mouse.Update(0.15f);
    EXPECT_EQ(Take(), Events({"Hover(0.250,0.750)", "Hover(0.250,0.750)"}));

    mouse.OnMove({0.3f, 0.75f});
    mouse.Update(0.15f);
    mouse.Update(0.15f);
    EXPECT_EQ(Take(), Events({"Move(0.250,0.750)(0.300,0.750)"}));
    // The update that saw the move to 0.3 set the time back, and only the one after it counted,
    // hence 0.15 and not a sum over both.
    EXPECT_FLOAT_EQ(mouse.hoverTime, 0.15f);
    // A movement below the rest distance counts as resting.
    mouse.OnMove({0.3004f, 0.75f});
    mouse.Update(0.15f);
    // The step of 0.0004 still sends a Move, but it does not restart the rest time, which goes
    // from 0.15 to 0.30 s and brings the Hover.
    EXPECT_EQ(Take(), Events({"Move(0.300,0.750)(0.300,0.750)", "Hover(0.300,0.750)"}));
}

TEST_F(MouseTest, WheelSendsTheSignAndWindowCrossingsTheStoredPosition) {
    Recorder rec(journal);
    mouse.OnMove({0.1f, 0.2f});
    Take();
    // Only the direction survives: 120 and 1 both give 1, -240 gives -1, and 0 is still sent as
    // Wheel0.
    for (int delta : {120, -240, 0, 1}) {
        mouse.OnWheel(delta);
    }
    mouse.OnLeaveWindow();
    mouse.OnEnterWindow();
    EXPECT_EQ(Take(), Events({"Wheel1(0.100,0.200)", "Wheel-1(0.100,0.200)", "Wheel0(0.100,0.200)",
                              "Wheel1(0.100,0.200)", "Leave(0.100,0.200)", "Enter(0.100,0.200)"}));
}

// Destroys a listener and makes a new one from inside an event.
class Reshuffler : public input::MouseListener {
public:
    void OnWheel(int, const Vec2&) override {
        // The victim goes first so that its slot is empty when the new recorder registers. In the
        // other order the recorder would find no gap and land at the end of the list.
        victim.reset();
        if (make) {
            made = std::make_unique<Recorder>(*journal, "new");
        }
    }
    std::unique_ptr<Recorder> victim;
    std::unique_ptr<Recorder> made;
    // Needed only when make is set; otherwise it is not read.
    std::vector<std::string>* journal = nullptr;
    bool make = false;
};

TEST_F(MouseTest, ListenersKeepTheirSlotsWhenOthersComeAndGo) {
    Recorder a(journal, "a");
    Reshuffler shuffler;
    shuffler.journal = &journal;
    shuffler.victim = std::make_unique<Recorder>(journal, "b");
    Recorder c(journal, "c");
    Recorder disabled(journal, "d");
    disabled.enabled = false;
    // The slots are a in 0, the reshuffler in 1, b in 2, c in 3 and the disabled one in 4. The
    // disabled listener takes a slot but is skipped on delivery.
    ASSERT_EQ(mouse.listeners.size(), 5u);

    // b is destroyed before its turn; the new listener lands in b's empty slot, after the
    // delivery point, so it hears this event already (the list is walked by index).
    shuffler.make = true;
    mouse.OnWheel(1);
    EXPECT_EQ(Take(), Events({"a:Wheel1(0.000,0.000)", "new:Wheel1(0.000,0.000)", "c:Wheel1(0.000,0.000)"}));
    EXPECT_EQ(mouse.listeners[2], shuffler.made.get());
    EXPECT_EQ(mouse.listeners.size(), 5u);

    shuffler.make = false;
    shuffler.made.reset();
    mouse.OnEnterWindow();
    EXPECT_EQ(Take(), Events({"a:Enter(0.000,0.000)", "c:Enter(0.000,0.000)"}));
    // Leaving sets the slot to null instead of closing the gap. If the later entries moved down, a
    // walk by index would skip one of them whenever a listener left during an event.
    EXPECT_EQ(mouse.listeners[2], nullptr);

    // A new listener fills the first empty slot; registering twice changes nothing.
    Recorder e(journal, "e");
    // The constructor has already put e into slot 2, so this call is the second registration and
    // must not take another slot.
    mouse.AddListener(&e);
    EXPECT_EQ(mouse.listeners[2], &e);
    EXPECT_EQ(mouse.listeners.size(), 5u);
    mouse.OnLeaveWindow();
    EXPECT_EQ(Take(), Events({"a:Leave(0.000,0.000)", "e:Leave(0.000,0.000)", "c:Leave(0.000,0.000)"}));
}

// A listener appended during an event hears from the next event on.
class Spawner : public input::MouseListener {
public:
    explicit Spawner(std::vector<std::string>& j) : journal(j) {}
    void OnMouseEnter(const Vec2&) override {
        if (!made) {
            made = std::make_unique<Recorder>(journal, "late");
        }
    }
    std::vector<std::string>& journal;
    std::unique_ptr<Recorder> made;
};

TEST_F(MouseTest, ListenerAppendedDuringAnEventWaitsForTheNext) {
    Spawner spawner(journal);
    // The spawner is the only listener and there is no gap to fill, so the new recorder goes
    // behind it, past the part of the list this event still visits.
    mouse.OnEnterWindow();
    EXPECT_TRUE(Take().empty());
    mouse.OnEnterWindow();
    EXPECT_EQ(Take(), Events({"late:Enter(0.000,0.000)"}));
}

TEST_F(MouseTest, CursorPositionIsLiveOnlyWhileTheWindowIsActive) {
    mouse.OnMove({0.4f, 0.6f});
    EXPECT_EQ(mouse.GetCursorPosition(), Vec2(0.4f, 0.6f)); // no window yet

    inputtest::FakeHost host;
    host.cursorX = 250;
    host.cursorY = 600; // below the client area
    // The client area is taken as 1000 by 500: 250 gives 0.25, and 600 would give 1.2, which is
    // limited to 1. Below, -10 is limited to 0 and 100 gives 0.2.
    EXPECT_EQ(mouse.GetCursorPosition(), Vec2(0.25f, 1.0f));
    host.cursorX = -10;
    host.cursorY = 100;
    EXPECT_EQ(mouse.GetCursorPosition(), Vec2(0.0f, 0.2f));

    host.cursorReadable = false;
    // When the live cursor cannot be read, or the window is not active, the answer falls back to
    // the position stored by the last OnMove.
    EXPECT_EQ(mouse.GetCursorPosition(), Vec2(0.4f, 0.6f));
    host.cursorReadable = true;
    host.active = false;
    EXPECT_EQ(mouse.GetCursorPosition(), Vec2(0.4f, 0.6f));

    mouse.SetCursorPosition({0.5f, 0.5f});
    EXPECT_TRUE(host.moves.empty());
    host.active = true;
    // With the window active, the target is limited to the 0 to 1 range before it reaches the
    // host, so (1.5, -0.5) arrives as (1, 0). The earlier call, made while inactive, was dropped.
    mouse.SetCursorPosition({1.5f, -0.5f});
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0], Vec2(1.0f, 0.0f));
}

// Re-enters the mouse from inside an event, then switches the lock off from inside another.
class ReEntrant : public input::MouseListener {
public:
    // Calls back into the mouse on the thread that already holds its lock; a lock that is not
    // recursive would hang here.
    void OnMouseEnter(const Vec2&) override { mouse->OnWheel(1); }
    void OnWheel(int, const Vec2&) override { ++wheels; }
    // The lock is held by this very event when it is switched off, so delivery must still be able
    // to finish and release it.
    void OnMouseLeave(const Vec2&) override { mouse->SetThreadSafe(false); }
    int wheels = 0;
};

TEST_F(MouseTest, LockIsReentrantAndCanBeSwitchedOffInsideAnEvent) {
    ReEntrant listener;
    mouse.SetThreadSafe(true);
    EXPECT_TRUE(mouse.IsThreadSafe());
    mouse.OnEnterWindow();
    EXPECT_EQ(listener.wheels, 1);
    mouse.OnLeaveWindow();
    EXPECT_FALSE(mouse.IsThreadSafe());
}

// Holds the lock inside an event until told to go on.
class Holder : public input::MouseListener {
public:
    void OnMouseEnter(const Vec2&) override {
        inside = true;
        while (!release) {
            std::this_thread::yield();
        }
        // Gives the main thread time to reach SetThreadSafe before finished is set. Without the
        // pause, a switch that did not wait could still find finished set by luck.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
    }
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
};

TEST_F(MouseTest, SwitchingTheLockOffWaitsForTheHolder) {
    Holder holder;
    mouse.SetThreadSafe(true);
    std::thread worker([&] { mouse.OnEnterWindow(); });
    // Waits until the worker is inside the event, and therefore holds the lock, before the switch
    // is tried.
    while (!holder.inside) {
        std::this_thread::yield();
    }
    // Must come before the switch: the holder gives up the lock only after it sees release, so the
    // other order would leave both threads waiting for each other.
    holder.release = true;
    mouse.SetThreadSafe(false);
    EXPECT_TRUE(holder.finished);
    worker.join();
}

TEST_F(MouseTest, WorkerMayRegisterListenersWhileEventsAreDelivered) {
    Recorder steady(journal);
    mouse.SetThreadSafe(true);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        // Plain listeners: a derived one is not whole yet while its base registers it.
        while (!stop) {
            std::vector<std::unique_ptr<input::MouseListener>> batch;
            for (int i = 0; i < 8; ++i) {
                batch.push_back(std::make_unique<input::MouseListener>());
            }
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // The position alternates between 0.6 and 0.5, so each call is a real movement. No button
        // is down and no rest time builds up, so a round adds exactly one Move to the journal.
        mouse.OnMove({i % 2 ? 0.5f : 0.6f, 0.5f});
        mouse.Update(0.01f);
    }
    stop = true;
    worker.join();
    mouse.SetThreadSafe(false);
    EXPECT_EQ(journal.size(), 2000u); // the steady listener heard every move
    EXPECT_EQ(mouse.listeners[0], &steady);
    // The worker's listeners may have stretched the list, but each has left by now, so only empty
    // slots may follow the steady one.
    for (size_t i = 1; i < mouse.listeners.size(); ++i) {
        EXPECT_EQ(mouse.listeners[i], nullptr);
    }
}

} // namespace
