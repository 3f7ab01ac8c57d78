// The base of mini-game editors: it listens to the keyboard and mouse itself, only while active; the key
// press that opened it is not its own; the editor key closes it, after which it takes no input, and the
// mini-game deletes it in its next update.
#include <gtest/gtest.h>

#include <functional>

#include "editor/minigame_editor.h"
#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "minigame_test_support.h"

namespace minigame_test {
namespace {

// Sends keyboard and mouse events through the shared input objects and logs which of them reach a
// sub-editor's operations. An EditedGame owns the ProbeEditor it opens; the ProbeSub inside writes
// to the list 'seen', while the editor and its game write their closing steps to 'life'.
// HolderKeys brings a key press to the holder, which lets the game open the editor, and from then
// on the editor hears events for itself. Listening alone is not enough: an editor ignores key
// presses until an update or key release has followed its activation, and ignores events once it
// is closed. The owner deletes a closed editor in its Tick.
constexpr int kKeyB = 66;

// Installed as the editor's sub-editor, it sees every event the framework's operations pass on.
class ProbeSub : public editor::SubEditor {
public:
    ProbeSub(editor::EditorMain* parent, std::vector<std::string>& seen)
        : SubEditor(parent, nullptr), seen(seen) {}
    void OnKeyDown(int key) override { seen.push_back("key " + std::to_string(key)); }
    void OnKeyHeld(int key) override { seen.push_back("held " + std::to_string(key)); }
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override { seen.push_back("move"); }
    // Reached from Mouse::Update while a button stays down; the moment of pressing arrives at
    // OnMouseDown instead.
    void OnPress(int button, const math::Vec2&) override {
        seen.push_back("press " + std::to_string(button));
    }
    void OnMouseDown(int button, const math::Vec2&) override {
        seen.push_back("down " + std::to_string(button));
    }
    void OnMouseUp(int button, const math::Vec2&) override { seen.push_back("up " + std::to_string(button)); }
    // The direction is only a sign by the time it gets here: a wheel event of -3 is logged as
    // "wheel -1".
    void OnWheel(int direction, const math::Vec2&) override {
        seen.push_back("wheel " + std::to_string(direction));
    }

    std::vector<std::string>& seen;
};

class ProbeEditor : public editor::MinigameEditor {
public:
    // The sub-editor gets the caller's list directly, so its entries can still be read after the
    // editor and sub-editor are gone.
    ProbeEditor(hom::HOMMinigameBase* game, std::vector<std::string>& seen, std::vector<std::string>& life)
        : MinigameEditor(game), life(life) {
        SetSubEditor(std::make_unique<ProbeSub>(this, seen));
    }
    ~ProbeEditor() override { life.push_back("deleted"); }
    // Logs before calling the base, which does the real work of ending the editor's listening.
    void Deactivate() override {
        life.push_back("deactivated");
        MinigameEditor::Deactivate();
    }

    std::vector<std::string>& life;
};

class EditedGame : public TestGame {
public:
    using TestGame::TestGame;
    bool HasEditor() override { return true; }
    // The editor is activated before the game takes ownership, so it is already listening when
    // this returns.
    void OpenEditor(bool) override {
        auto made = std::make_unique<ProbeEditor>(this, seen, life);
        made->Activate();
        editor = std::move(made);
    }
    void OnEditorClosed() override { life.push_back("closed step"); }
    // The cast holds because OpenEditor puts nothing but a ProbeEditor there. With no editor the
    // result is null.
    ProbeEditor* Editor() const { return static_cast<ProbeEditor*>(editor.get()); }

    std::vector<std::string> seen;
    std::vector<std::string> life;
};

// The game screen's part: keys reach the holder from a listener registered before any editor.
class HolderKeys : public input::KeyboardListener {
public:
    explicit HolderKeys(hom::HOMMinigameHolder& holder) : holder(holder) {}
    void OnKeyDown(const input::KeyState& key) override { holder.OnKey(key.code); }
    hom::HOMMinigameHolder& holder;
};

class MinigameEditorTest : public MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        WriteGames({"Name = 'g', Type = 'test_kind'"});
        hooks->editors = true;
        holder = std::make_unique<hom::HOMMinigameHolder>(home.get());
        ASSERT_TRUE(holder->Open("g"));
        holder->Activate();
        // Swaps the game made by Open for one that can be edited. The new game is built before the
        // old one is destroyed, and it carries no record, which these tests do not need.
        holder->game = std::make_unique<EditedGame>(home.get());
        // A borrowed pointer: the holder owns the game, so this is valid only until the holder is
        // reset.
        game = static_cast<EditedGame*>(holder->game.get());
        routed = std::make_unique<HolderKeys>(*holder);
        input::Mouse::Instance().position = math::Vec2(0.5f, 0.5f);
    }
    void TearDown() override {
        // Not ResetForTests: other suites' listeners stay registered.
        for (int code : {editorKey, kKeyB}) {
            // The keyboard is shared by the whole process, so a key left down by a test that
            // stopped early would leak into the next one.
            input::Keyboard::Instance().OnKeyUp(code);
        }
        for (int button = 0; button < input::Mouse::kButtonCount; ++button) {
            input::Mouse::Instance().OnButtonUp(button);
        }
        // This listener keeps a reference to the holder and has to go first.
        routed.reset();
        holder.reset();
        MinigameFixture::TearDown();
    }
    // Releases at once, so no key stays held between two checks.
    static void Tap(int code) {
        input::Keyboard::Instance().OnKeyDown(code);
        input::Keyboard::Instance().OnKeyUp(code);
    }

    const int editorKey = editor::MinigameEditor::EditorKey();
    std::unique_ptr<hom::HOMMinigameHolder> holder;
    EditedGame* game = nullptr;
    std::unique_ptr<HolderKeys> routed;
};

TEST_F(MinigameEditorTest, TheOpeningPressIsNotTheEditorsAndASecondPressClosesIt) {
    input::Keyboard& keys = input::Keyboard::Instance();
    // The press travels from the holder to the game, which opens the editor while the same press
    // is still being handled.
    keys.OnKeyDown(editorKey);
    ProbeEditor* opened = game->Editor();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->IsListening());
    EXPECT_TRUE(opened->IsJustActivated());
    EXPECT_FALSE(opened->IsClosed()) << "the press that opened it";
    // This second key goes down while the editor is still just activated, so it is lost for good:
    // its later release logs nothing, and only the fresh Tap yields "key 66".
    keys.OnKeyDown(kKeyB);
    EXPECT_TRUE(game->seen.empty()) << "a press before the first update or release is ignored";
    keys.OnKeyUp(editorKey);
    EXPECT_FALSE(opened->IsJustActivated());
    keys.OnKeyUp(kKeyB);
    Tap(kKeyB);
    EXPECT_EQ(game->seen, std::vector<std::string>{"key 66"});

    game->seen.clear();
    // The second press ends listening at once but leaves the object alive until the next Tick, so
    // 'opened' may still be read here.
    keys.OnKeyDown(editorKey);
    EXPECT_TRUE(opened->IsClosed());
    EXPECT_FALSE(opened->IsListening());
    EXPECT_EQ(game->Editor(), opened) << "the owner deletes it, not the key";
    EXPECT_TRUE(game->seen.empty()) << "the editor key never reaches the framework";
    keys.OnKeyUp(editorKey);
    Tap(kKeyB);
    input::Mouse::Instance().OnButtonDown(0);
    input::Mouse::Instance().OnButtonUp(0);
    EXPECT_TRUE(game->seen.empty());
    // Closing by key does not go through Deactivate; that call comes from the owner's update.
    EXPECT_TRUE(game->life.empty());

    // From here 'opened' is dangling, so the checks go through the game. The order matters: the
    // editor is deactivated, then destroyed, and only then does the game take its own closing
    // step.
    game->Tick(0.02f);
    EXPECT_EQ(game->Editor(), nullptr);
    EXPECT_EQ(game->life, (std::vector<std::string>{"deactivated", "deleted", "closed step"}));
    EXPECT_FALSE(game->IsEditing());
}

TEST_F(MinigameEditorTest, AnUpdateOrAKeyReleaseEndsTheJustActivatedState) {
    constexpr int kKeyQ = 81;
    const std::vector<std::pair<const char*, std::function<void(ProbeEditor&)>>> cases = {
        {"update", [](ProbeEditor& e) { e.Update(0.02f); }},
        {"release of any key", [](ProbeEditor&) { input::Keyboard::Instance().OnKeyUp(kKeyQ); }},
    };
    for (const auto& [name, clear] : cases) {
        // Declared before the probe so they outlive it: its destructor still writes to 'life'.
        std::vector<std::string> seen;
        std::vector<std::string> life;
        // Pressed before the editor becomes active, so in the second case the release belongs to a
        // press the editor never received, and it still ends the state.
        input::Keyboard::Instance().OnKeyDown(kKeyQ);
        ProbeEditor probe(game, seen, life);
        probe.Activate();
        input::Keyboard::Instance().OnKeyDown(kKeyB);
        EXPECT_TRUE(seen.empty()) << name;
        EXPECT_TRUE(probe.IsJustActivated()) << name;
        clear(probe);
        EXPECT_FALSE(probe.IsJustActivated()) << name;
        // Needed for the update case, where this key is still down. Both keys are up before the
        // Tap, which makes it a new press.
        input::Keyboard::Instance().OnKeyUp(kKeyQ);
        input::Keyboard::Instance().OnKeyUp(kKeyB);
        Tap(kKeyB);
        EXPECT_EQ(seen, std::vector<std::string>{"key 66"}) << name;
    }
}

// Each listener event, its framework operation, and nothing of it while inactive or once closed.
TEST_F(MinigameEditorTest, EachEventReachesItsOperationOnlyWhileActiveAndOpen) {
    struct Case {
        const char* event;
        std::function<void()> send;
        std::vector<std::string> expected;
    };
    input::Mouse& mouse = input::Mouse::Instance();
    input::Keyboard& keys = input::Keyboard::Instance();
    // The order matters. "key held" needs the key pressed by the first case, and "held button"
    // needs the button pressed by "click"; the matching releases follow, so a pass leaves nothing
    // pressed. An empty list marks an event that has no operation.
    const std::vector<Case> cases = {
        {"key down", [&] { keys.OnKeyDown(kKeyB); }, {"key 66"}},
        {"key held", [&] { keys.Update(); }, {"held 66"}},
        {"key up", [&] { keys.OnKeyUp(kKeyB); }, {}},
        {"move", [&] { mouse.OnMove(math::Vec2(0.3f, 0.4f)); }, {"move"}},
        {"click", [&] { mouse.OnButtonDown(1); }, {"down 1"}},
        {"held button", [&] { mouse.Update(0.02f); }, {"press 1"}},
        {"release", [&] { mouse.OnButtonUp(1); }, {"up 1"}},
        {"wheel", [&] { mouse.OnWheel(-3); }, {"wheel -1"}},
        {"enter window", [&] { mouse.OnEnterWindow(); }, {}},
    };
    std::vector<std::string> seen;
    std::vector<std::string> life;
    ProbeEditor probe(game, seen, life);
    for (const Case& c : cases) {
        seen.clear();
        c.send();
        EXPECT_TRUE(seen.empty()) << c.event << ": not listening before activation";
    }
    keys.OnKeyUp(kKeyB);
    mouse.OnButtonUp(1);

    // The update right after activation is required: without it the first key press of the pass
    // would be ignored as one made while just activated.
    probe.Activate();
    probe.Update(0.02f);
    for (const Case& c : cases) {
        seen.clear();
        c.send();
        EXPECT_EQ(seen, c.expected) << c.event;
    }

    probe.Deactivate();
    for (const Case& c : cases) {
        seen.clear();
        c.send();
        EXPECT_TRUE(seen.empty()) << c.event << ": deactivated";
    }
    keys.OnKeyUp(kKeyB);
    mouse.OnButtonUp(1);

    // Closed by its mini-game while still listening: the events arrive and are dropped.
    probe.Activate();
    probe.Update(0.02f);
    // Setting the flag directly leaves the editor registered, unlike the editor key, which stops
    // the listening as well. The pass below therefore tests the closed check itself.
    probe.closeRequested = true;
    ASSERT_TRUE(probe.IsListening());
    for (const Case& c : cases) {
        seen.clear();
        c.send();
        EXPECT_TRUE(seen.empty()) << c.event << ": closed";
    }
}

} // namespace
} // namespace minigame_test
