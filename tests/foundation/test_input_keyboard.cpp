/*
 * Feeds key events to the keyboard singleton by hand and compares what listeners hear, written as
 * short strings into a shared journal, with the expected list. Recorders register on construction
 * and leave on destruction, so the order in which a test builds them is the order in which they
 * are called. A frame is one call of Update, and time moves only when a test writes the frame
 * timer's totalTime. Taking the journal also empties it, so a comparison covers just the events
 * since the last take.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/frame_timer.h"
#include "test_input_fakes.h"

namespace {

using input::Keyboard;
using input::KeyState;
using Events = std::vector<std::string>;

class KeyRecorder : public input::KeyboardListener {
public:
    KeyRecorder(Events& journal_, std::string name_ = "") : journal(journal_), name(std::move(name_)) {}

    void OnKeyDown(const KeyState& k) override { Add("Down" + std::to_string(k.code)); }
    void OnKeyUp(const KeyState& k) override { Add("Up" + std::to_string(k.code)); }
    void OnChar(unsigned int ch) override { Add("Char" + std::to_string(ch)); }
    void OnKeyHeld(const KeyState& k) override { Add("Held" + std::to_string(k.code)); }

    Events& journal;
    std::string name;

protected:
    // An empty name leaves the tag out: a lone recorder writes "Down65", while several sharing one
    // journal are told apart as "first:Down27".
    void Add(const std::string& event) { journal.push_back(name.empty() ? event : name + ":" + event); }
};

class KeyboardTest : public ::testing::Test {
protected:
    // The timer is shared by the whole process and tests overwrite its totalTime, so it is reset
    // on both sides. Otherwise a time such as 4.0 would carry over into the next test.
    KeyboardTest() { util::FrameTimer::ResetForTests(); }
    ~KeyboardTest() override { util::FrameTimer::ResetForTests(); }

    inputtest::InputStates states;
    Keyboard& keyboard = Keyboard::Instance();
    Events journal;

    // Swapping keeps the journal object itself in place, so the references held by recorders stay
    // valid while its contents move out.
    Events Take() {
        Events taken;
        taken.swap(journal);
        return taken;
    }
};

TEST_F(KeyboardTest, HeldKeyGivesOneDownHeldEveryFrameAndOneUp) {
    KeyRecorder rec(journal);
    util::FrameTimer::Instance().totalTime = 2.5f;
    keyboard.OnKeyDown(65);
    const KeyState* key = keyboard.GetKey(65);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->down);
    EXPECT_TRUE(key->changed);
    EXPECT_FLOAT_EQ(key->time, 2.5f);
    keyboard.OnKeyDown(65); // auto-repeat
    EXPECT_EQ(Take(), Events({"Down65"}));

    util::FrameTimer::Instance().totalTime = 3.0f;
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_TRUE(keyboard.Update());
        // Update has just cleared changed. This repeated down finds the key already down, so it
        // neither sets changed again nor adds a second Down to the journal.
        keyboard.OnKeyDown(65);
        EXPECT_FALSE(key->changed);
        EXPECT_EQ(Take(), Events({"Held65"}));
    }
    EXPECT_FLOAT_EQ(key->time, 2.5f); // repeats are no change

    util::FrameTimer::Instance().totalTime = 4.0f;
    keyboard.OnKeyUp(65);
    // The second up finds the key already released. It must add no event and no entry to the
    // release ring, which is why writePosition ends at 1 and not 2.
    keyboard.OnKeyUp(65);
    EXPECT_FALSE(key->down);
    EXPECT_FLOAT_EQ(key->time, 4.0f);
    keyboard.Update();
    EXPECT_EQ(Take(), Events({"Up65"}));
    EXPECT_EQ(keyboard.recentReleases[0], 65);
    EXPECT_EQ(keyboard.writePosition, 1);
}

TEST_F(KeyboardTest, HeldKeysReportInCodeOrder) {
    KeyRecorder rec(journal);
    keyboard.OnKeyDown(300);
    keyboard.OnKeyDown(13);
    keyboard.OnKeyDown(511);
    Take();
    // The keys went down as 300, 13, 511, but the held events come in ascending code order,
    // whatever the order of pressing.
    keyboard.Update();
    EXPECT_EQ(Take(), Events({"Held13", "Held300", "Held511"}));
}

struct CodeCase {
    int code;
    bool valid;
};

class KeyCodeRange : public KeyboardTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(KeyCodeRange, CodesOutsideTheTableAreIgnoredAndAnsweredWithNothing) {
    KeyRecorder rec(journal);
    const CodeCase c = GetParam();
    keyboard.OnKeyDown(c.code);
    EXPECT_EQ(keyboard.IsKeyDown(c.code), c.valid);
    const KeyState* key = keyboard.GetKey(c.code);
    EXPECT_EQ(key != nullptr, c.valid);
    if (key != nullptr) {
        EXPECT_EQ(key->code, c.code);
    }
    keyboard.OnKeyUp(c.code);
    // A valid code leaves two entries, its down and its up, and moves the release ring on by one.
    // Codes run from 0 to 511, so 512 and -1 must leave no trace in either place.
    EXPECT_EQ(Take().size(), c.valid ? 2u : 0u);
    EXPECT_EQ(keyboard.writePosition, c.valid ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, KeyCodeRange,
                         ::testing::Values(CodeCase{0, true}, CodeCase{511, true}, CodeCase{512, false},
                                           CodeCase{-1, false}, CodeCase{100000, false}));

TEST_F(KeyboardTest, ControlCharactersAreDroppedButTheirKeysStillReport) {
    KeyRecorder rec(journal);
    keyboard.OnKeyDown(13);
    keyboard.OnChar(13);
    keyboard.OnKeyUp(13);
    keyboard.OnChar(31);
    keyboard.OnChar(32);
    keyboard.OnChar(0xE9);
    // A character beyond the basic plane arrives as two code units.
    keyboard.OnChar(0xD83D);
    keyboard.OnChar(0xDE00);
    // Characters below 32 are dropped, so 13 and 31 are missing here and 32 is the first to pass.
    // The two halves are not joined: 0xD83D arrives as 55357 and 0xDE00 as 56832.
    EXPECT_EQ(Take(), Events({"Down13", "Up13", "Char32", "Char233", "Char55357", "Char56832"}));
}

TEST_F(KeyboardTest, SuspendedWindowReleasesEveryKeySilently) {
    KeyRecorder rec(journal);
    inputtest::FakeHost host;
    keyboard.OnKeyDown(17);
    keyboard.OnKeyDown(38);
    Take();
    host.suspended = true;
    // A suspended host makes Update return false and clear both down and changed for the held keys
    // without sending any up event.
    EXPECT_FALSE(keyboard.Update());
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(keyboard.IsKeyDown(17));
    EXPECT_FALSE(keyboard.GetKey(38)->changed);

    host.suspended = false;
    EXPECT_TRUE(keyboard.Update());
    EXPECT_TRUE(Take().empty()); // nothing held any more
    // This down is reported only because the suspension cleared the key. Were 38 still marked as
    // down, the call would count as a repeat and stay silent.
    keyboard.OnKeyDown(38);
    EXPECT_EQ(Take(), Events({"Down38"}));
}

TEST_F(KeyboardTest, RecentReleasesRingWrapsAfterTen) {
    for (int code = 1; code <= 12; ++code) {
        keyboard.OnKeyDown(code);
        keyboard.OnKeyUp(code);
    }
    // Twelve releases go into ten slots: 11 and 12 overwrite slots 0 and 1, the next write goes to
    // slot 2, and that slot still holds 3, the oldest release kept.
    EXPECT_EQ(keyboard.writePosition, 2);
    EXPECT_EQ(keyboard.recentReleases[0], 11);
    EXPECT_EQ(keyboard.recentReleases[1], 12);
    EXPECT_EQ(keyboard.recentReleases[2], 3);
    EXPECT_EQ(keyboard.recentReleases[9], 10);
}

// A state that goes away when its key comes, and optionally takes another listener with it or brings
// a new one.
class Leaver : public KeyRecorder {
public:
    using KeyRecorder::KeyRecorder;
    void OnKeyDown(const KeyState& k) override {
        KeyRecorder::OnKeyDown(k);
        other.reset();
        if (spawn) {
            spawned = std::make_unique<KeyRecorder>(journal, "spawned");
        }
        // This destroys the object whose method is running, so it has to be the last statement; no
        // member may be touched after it.
        self->reset();
    }
    std::unique_ptr<KeyRecorder> other;
    // Points at the owning pointer in the test. It must be set before a key goes down, since
    // OnKeyDown uses it without a check.
    std::unique_ptr<Leaver>* self = nullptr;
    std::unique_ptr<KeyRecorder> spawned;
    bool spawn = false;
};

TEST_F(KeyboardTest, ListenersLeavingDuringDeliveryDoNotMakeOthersMissTheEvent) {
    KeyRecorder first(journal, "first");
    auto leaver = std::make_unique<Leaver>(journal, "leaver");
    leaver->self = &leaver;
    leaver->other = std::make_unique<KeyRecorder>(journal, "gone");
    KeyRecorder last(journal, "last");
    KeyRecorder disabled(journal, "disabled");
    disabled.enabled = false;
    ASSERT_EQ(keyboard.GetListenerCount(), 5u);

    keyboard.OnKeyDown(27);
    EXPECT_EQ(Take(), Events({"first:Down27", "leaver:Down27", "last:Down27"}));
    EXPECT_EQ(leaver, nullptr);
    // Five were registered, counting the disabled one, which is never called. The leaver and the
    // listener it owned are gone, which leaves first, last and disabled.
    EXPECT_EQ(keyboard.GetListenerCount(), 3u);

    keyboard.OnKeyUp(27);
    EXPECT_EQ(Take(), Events({"first:Up27", "last:Up27"}));
}

class Spawner : public KeyRecorder {
public:
    using KeyRecorder::KeyRecorder;
    void OnKeyDown(const KeyState& k) override {
        KeyRecorder::OnKeyDown(k);
        if (!spawned) {
            spawned = std::make_unique<KeyRecorder>(journal, "late");
        }
    }
    std::unique_ptr<KeyRecorder> spawned;
};

TEST_F(KeyboardTest, ListenerAddedDuringDeliveryStartsWithTheNextEvent) {
    Spawner spawner(journal, "spawner");
    keyboard.OnKeyDown(70);
    EXPECT_EQ(Take(), Events({"spawner:Down70"}));
    keyboard.OnKeyUp(70);
    EXPECT_EQ(Take(), Events({"spawner:Up70", "late:Up70"}));
}

class ModifierCase : public ::testing::TestWithParam<int> {};

TEST_P(ModifierCase, EachModifierReadsItsLivePair) {
    inputtest::FakeHost host;
    const int vk = GetParam();
    EXPECT_FALSE(input::IsCtrlDown() || input::IsShiftDown() || input::IsAltDown());
    host.pressedKeys[vk] = true;
    // Each query answers to its own two codes alone. The values 16, 17 and 18 belong to no pair,
    // so all three queries must stay false for them.
    EXPECT_EQ(input::IsShiftDown(), vk == 160 || vk == 161);
    EXPECT_EQ(input::IsCtrlDown(), vk == 162 || vk == 163);
    EXPECT_EQ(input::IsAltDown(), vk == 164 || vk == 165);
}

INSTANTIATE_TEST_SUITE_P(VirtualKeys, ModifierCase,
                         ::testing::Values(160, 161, 162, 163, 164, 165, 16, 17, 18));

TEST(InputModifiers, NothingIsDownWithoutAWindow) {
    input::SetInputHost(nullptr);
    EXPECT_FALSE(input::IsCtrlDown());
    EXPECT_FALSE(input::IsShiftDown());
    EXPECT_FALSE(input::IsAltDown());
}

TEST_F(KeyboardTest, WorkerMayRegisterListenersWhileKeysAreDelivered) {
    KeyRecorder steady(journal);
    keyboard.SetThreadSafe(true);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) {
            std::vector<std::unique_ptr<input::KeyboardListener>> batch;
            for (int i = 0; i < 8; ++i) {
                // These are plain base listeners because registration happens during construction,
                // when the main thread may already be delivering to them.
                batch.push_back(std::make_unique<input::KeyboardListener>());
            }
        }
    });
    for (int i = 0; i < 1000; ++i) {
        keyboard.OnKeyDown(40);
        keyboard.Update();
        keyboard.OnKeyUp(40);
    }
    stop = true;
    worker.join();
    keyboard.SetThreadSafe(false);
    EXPECT_FALSE(keyboard.IsThreadSafe());
    // A round gives one down, one held and one up, so 1000 rounds make exactly 3000 entries. Any
    // other number means the changing list made the steady listener miss or repeat an event.
    EXPECT_EQ(journal.size(), 3000u);
    EXPECT_EQ(keyboard.GetListenerCount(), 1u);
}

} // namespace
