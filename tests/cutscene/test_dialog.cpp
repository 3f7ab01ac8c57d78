/*
 * Runs the dialog system on small layout, scene and character files written for each test, and
 * checks slot positions, widget state and log lines while time advances in fixed ticks. A test
 * normally writes its files, starts a scene through Play, ticks until movement has ended and then
 * answers, either by option index or by firing a widget's click event. The database, the slot
 * animation factory and the UI manager are shared state, so the fixture resets them around each
 * test. Files therefore have to be written before the first use of the database or player that
 * should see them. The last test drives the same scenes through an overlay that owns its own
 * player.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cutscene/character.h"
#include "cutscene/character_test_support.h"
#include "cutscene/dialog_data.h"
#include "cutscene/dialog_player.h"
#include "hom/actions/hom_overlay.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using dialog::DialogDatabase;
using dialog::DialogPlayer;
using dialog::DialogSlot;

// Positions and sizes are fractions of the screen, so a sprite's pixels are divided by these: a
// body of 100 x 200 is 100 / 1024 = 0.0977 wide and 200 / 768 = 0.2604 high.
constexpr float W = 1024.0f;
constexpr float H = 768.0f;

// The bubble holds the text and three answers; the first answer has a label child.
constexpr const char* kPanel = R"(
Panel = { Name = "dialog", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {
    { Name = "bubble", Pos = { 0.1, 0.05 }, Size = { 0.5, 0.2 }, Children = {
        { Name = "bubble_text", Pos = { 0.01, 0.01 }, Size = { 0.2, 0.05 }, Text = "", Font = "SmallFont" },
        { Name = "option1", Pos = { 0.01, 0.1 }, Size = { 0.2, 0.04 }, Children = {
            { Name = "option1_label", Pos = { 0, 0 }, Size = { 0.2, 0.04 }, Font = "SmallFont" } } },
        { Name = "option2", Pos = { 0.01, 0.15 }, Size = { 0.2, 0.04 }, Font = "SmallFont" },
        { Name = "option3", Pos = { 0.25, 0.15 }, Size = { 0.2, 0.04 }, Font = "SmallFont" },
    } },
} }
)";

// A printf format. Fields put in place of the %s come last, and the tests that pass Slot1 or Panel
// there expect them to replace the field of the same name before it. A literal percent sign added
// to this text would have to be doubled.
constexpr const char* kLayout = R"(
DialogData = { Panel = 'dialog', TextBubble = 'bubble', OptionWidget = 'option', OptionC = 3, SlotC = 2,
               Slot1 = { 0.25, 0.9 }, Slot2 = { 0.75, 0.9 }, HideOptions = true, ResizeBubble = true, %s }
)";

// Scene 'a' has one answer of each kind: the name of another scene, the word that ends the dialog,
// and an action that matches no scene and so goes to the owner. 'b' has no answers at all, 'c' has
// one without an action, and 'ghost' names a character for whom no file is written.
constexpr const char* kScenes = R"(
DialogScene = {
    { Name = 'a', Slot1 = 'ivy', Animation1 = 'talk', Slot2 = 'pip', Animation2 = 'idle', TextBubble = 'Hello.',
      OptionText1 = 'Ask', OptionAction1 = 'b', OptionText2 = 'Leave', OptionAction2 = '_end',
      OptionText3 = 'Do', OptionAction3 = 'SET_KEYWORD[x]' },
    { Name = 'b', Slot1 = 'pip', Animation1 = 'talk', Slot2 = 'wren', TextBubble = 'Pip here.' },
    { Name = 'c', Slot1 = 'wren', TextBubble = 'Wren.', OptionText1 = 'Bye' },
    { Name = 'd', Slot1 = 'ivy', TextBubble = 'Ivy.' },
    { Name = 'ghost', Slot1 = 'nobody', Slot2 = 'ivy', TextBubble = 'Who?' },
    { Name = 'front', Slot1 = 'ivy', Priority1 = 5, Slot2 = 'pip', TextBubble = 'Ivy in front.' },
}
)";

class DialogTest : public cutscene_test::CharacterFiles {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so all that this class creates lies
        // inside the base's lifetime.
        CharacterFiles::SetUp();
        DialogDatabase::ResetForTests();
        dialog::SlotAnimationFactory::ResetForTests();
        font = std::make_unique<ui_test::FontScope>();
        // Three different body sizes keep the expected positions apart: half of 100, 80 or 60
        // pixels is taken off the slot's x, and the whole height off its y.
        ui_test::AddEntry("ivy_body", 100, 200);
        ui_test::AddEntry("pip_body", 80, 160);
        ui_test::AddEntry("wren_body", 60, 120);
        // Both animations show the same single picture, so a change of animation leaves the
        // actor's size, and with it the expected position, as it was.
        for (const char* who : {"ivy", "pip", "wren"})
            WriteCharacter(who,
                           std::string("Character = { Idle = { 'idle' }, Animations = { 'idle', 'talk' } } "
                                       "idle = { Layers = { { Frames = '") +
                               who + "_body' } } } talk = { Layers = { { Frames = '" + who + "_body' } } }");
        dir.Write("ui/dialog.ui", kPanel);
        dir.Write("dialog/dialog_scene.lua", kScenes);
        WriteLayout("");
    }
    // The player goes first because its end writes the designed sizes and positions back into the
    // panel's widgets, which must still exist then. The UI manager is reset next, and the font
    // only after the widgets that use it.
    void TearDown() override {
        player.reset();
        DialogDatabase::ResetForTests();
        dialog::SlotAnimationFactory::ResetForTests();
        ui::UIManager::ResetForTests();
        font.reset();
        CharacterFiles::TearDown();
    }
    // Replaces the whole layout file. Tests call it before Play, so that the database, reset in
    // SetUp, reads this version. Text beyond 1023 characters would be cut off, and the closing
    // brace of the Lua table with it.
    void WriteLayout(const std::string& extra) const {
        char text[1024];
        std::snprintf(text, sizeof text, kLayout, extra.c_str());
        dir.Write("dialog/dialog_data.lua", text);
    }
    // The returned reference holds until the next Play or until the player is reset.
    DialogPlayer& Play(const std::string& scene) {
        player = std::make_unique<DialogPlayer>();
        // With false a running scene is not interrupted and the new one is queued; with true the
        // new one takes over at once. A new player runs nothing, so here the scene starts
        // immediately.
        player->Start(scene, false);
        return *player;
    }
    // Ticks until nobody moves (at most a second).
    void Settle() {
        // Ten ticks leave room for two movements of five ticks each, such as a walk-out followed
        // by the entry of a queued scene.
        for (int i = 0; i < 10; ++i)
            player->Tick(kStep);
    }
    // Returns null when the character has no slot, which is how the tests see that somebody has
    // left. A character who is walking out is still found until the slot is removed.
    const DialogSlot* SlotOf(const std::string& who) const {
        for (const auto& slot : player->GetSlots())
            if (slot->GetCharacterName() == who)
                return slot.get();
        return nullptr;
    }
    // Needs a player with a panel, so the test of the missing panel cannot use it.
    ui::UIWidget* Widget(const std::string& name) const { return player->GetPanel()->FindChild(name); }
    // A missing widget gives a text that matches no expected label, so the check fails with a
    // readable message instead of reading through null.
    static std::string Label(ui::UIWidget* w) { return w ? w->GetText() : "<none>"; }

    // Exact in binary: the 0.5 s movements take four moving ticks and end on the fifth.
    static constexpr float kStep = 0.125f;
    std::unique_ptr<ui_test::FontScope> font;
    std::unique_ptr<DialogPlayer> player;
};

// --- data ---

struct LayoutCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    const char* text; // null: no file
    int slotC;
    int optionC;
    const char* optionType;
    const char* logged;
};

class DialogLayout : public DialogTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(DialogLayout, CountsStayWithinTheThreePlaces) {
    const LayoutCase& c = GetParam();
    // SetUp has already written a valid layout. Without this removal the row that has no file
    // would read that one.
    std::filesystem::remove(dir.root / "dialog/dialog_data.lua");
    if (c.text)
        dir.Write("dialog/dialog_data.lua", c.text);
    const dialog::DialogData& data = DialogDatabase::Instance().GetData();
    EXPECT_EQ(data.SlotC, c.slotC);
    EXPECT_EQ(data.OptionC, c.optionC);
    EXPECT_EQ(data.OptionType, c.optionType);
    // The log is searched only for the rows that name a text.
    if (*c.logged) {
        EXPECT_TRUE(log.Contains(c.logged));
    }
    // Slots count from 0, so -1 and the count itself are the nearest indexes outside the range:
    // with three slots, index 3. Both give the default vector instead of reading past the
    // positions.
    EXPECT_EQ(DialogDatabase::Instance().GetSlotPosition(-1), math::Vec2());
    EXPECT_EQ(DialogDatabase::Instance().GetSlotPosition(c.slotC), math::Vec2());
}

// Counts are clamped to 1 to 3: 7 and 9 become 3, while 0 and -2 become 1. A missing file, a file
// that does not run, or a value of the wrong type leaves the defaults of one slot, one option and
// "widget". A given OptionType keeps its case.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogLayout,
    ::testing::Values(
        LayoutCase{"no_file", nullptr, 1, 1, "widget", "Unable to load dialog data dialog/dialog_data.lua!"},
        LayoutCase{"does_not_run", "DialogData = {", 1, 1, "widget", "Unable to load dialog data"},
        LayoutCase{"not_a_table", "DialogData = 'tea'", 1, 1, "widget", ""},
        LayoutCase{"above_three", "DialogData = { SlotC = 7, OptionC = 9, OptionType = 'LIST' }", 3, 3,
                   "LIST", ""},
        LayoutCase{"below_one", "DialogData = { SlotC = 0, OptionC = -2 }", 1, 1, "widget", ""},
        LayoutCase{"mistyped", "DialogData = { SlotC = 'two', OptionC = {}, OptionType = {} }", 1, 1,
                   "widget", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DialogTest, ScenesReadOnlyTheLayoutsSlotsAndOptionsAndTheFirstOfANameWins) {
    // Replaces the scenes from SetUp before the database is first used. The layout stays the one
    // with two slots and three options, and those counts limit what is read from each scene.
    dir.Write("dialog/dialog_scene.lua", R"(
DialogScene = {
    { Name = 'gap', Slot1 = 'ivy', OptionText2 = 'later', OptionAction2 = 'x' },
    { Name = 'three', Slot1 = 'ivy', Slot2 = 'pip', Type2 = 'BIPED', Priority2 = 4, Animation2 = 'walk',
      Slot3 = 'wren', Animation3 = 'x', OptionText1 = 'one', OptionAction1 = 'x', OptionText2 = 'two' },
    { Name = 'Three', TextBubble = 'second' },
    'not a table',
    { TextBubble = 'no name' },
    { Name = 'empty slot', Animation1 = 'talk', Type1 = 'biped', Priority1 = 3 },
}
)");
    DialogDatabase& db = DialogDatabase::Instance();
    // Of the six entries, three stay. 'Three' repeats 'three' in another case, the string is not a
    // table, and the entry with only a TextBubble has no name to be found by.
    EXPECT_EQ(db.SceneCount(), 3);
    const dialog::DialogScene* gap = db.FindScene("gap");
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->OptionCount, 0) << "the options end at the first empty text";
    const dialog::DialogScene* three = db.FindScene("THREE");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->TextBubble, "") << "the first scene of the name stays";
    // A slot that names a character but no type gets "character"; a given type is kept as written.
    EXPECT_EQ(three->Type[0], "character");
    EXPECT_EQ(three->Type[1], "BIPED");
    EXPECT_EQ(three->Priority[1], 4);
    EXPECT_EQ(three->Animation[1], "walk");
    EXPECT_EQ(three->SlotName[2], "") << "SlotC is 2";
    EXPECT_EQ(three->Animation[2], "");
    EXPECT_EQ(three->OptionCount, 2);
    // An answer without an action still counts, because only its text decides where the options
    // end.
    EXPECT_EQ(three->OptionAction[1], "");
    const dialog::DialogScene* empty = db.FindScene("empty slot");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Animation[0], "");
    EXPECT_EQ(empty->Type[0], "") << "nothing of an empty slot is read";
    // Index 1 is the layout's Slot2: the files count slots from 1 and the code from 0.
    EXPECT_EQ(db.GetSlotPosition(1), math::Vec2(0.75f, 0.9f));
}

// --- slots ---

TEST_F(DialogTest, CharactersEnterSlideAndExitFrameByFrame) {
    DialogPlayer& p = Play("a");
    const float ivyW = 100.0f / W, ivyH = 200.0f / H, pipW = 80.0f / W, pipH = 160.0f / H;
    // A slot's point is the middle of the character's feet, while the position is the top left
    // corner. For Ivy that gives x = 0.25 - 0.0488 = 0.2012 and y = 0.9 - 0.2604 = 0.6396.
    const float ivyX = 0.25f - ivyW * 0.5f, pipX = 0.75f - pipW * 0.5f; // standing in slots 1 and 2
    ASSERT_NE(SlotOf("ivy"), nullptr);
    ASSERT_NE(SlotOf("pip"), nullptr);
    EXPECT_FLOAT_EQ(SlotOf("ivy")->position.y, 0.9f - ivyH);
    EXPECT_FLOAT_EQ(SlotOf("pip")->position.y, 0.9f - pipH);
    EXPECT_FALSE(SlotOf("ivy")->flipped) << "from the left edge";
    EXPECT_TRUE(SlotOf("pip")->flipped) << "from the right edge";
    struct Row {
        float t; // progress after the tick; -1: the movement has ended
        bool panel;
    };
    // A tick of 0.125 s is a quarter of the 0.5 s movement. The fourth tick reaches the goal with
    // the movement still in place; the fifth drops it, and only then does the panel appear.
    const Row entering[] = {{0.25f, false}, {0.5f, false}, {0.75f, false}, {1.0f, false}, {-1.0f, true}};
    int tick = 0;
    for (const Row& row : entering) {
        p.Tick(kStep);
        ++tick;
        const float t = row.t < 0.0f ? 1.0f : row.t;
        // Ivy starts one body width left of the screen. Halfway, her x is -0.0977 + 0.2988 * 0.5 =
        // 0.0518. Pip starts at 1.0, with his whole body beyond the right edge.
        EXPECT_FLOAT_EQ(SlotOf("ivy")->position.x, -ivyW + (ivyX + ivyW) * t) << "tick " << tick;
        EXPECT_FLOAT_EQ(SlotOf("pip")->position.x, 1.0f + (pipX - 1.0f) * t) << "tick " << tick;
        EXPECT_EQ(SlotOf("ivy")->animation == nullptr, row.t < 0.0f) << "tick " << tick;
        EXPECT_EQ(p.GetPanel()->visible, row.panel) << "tick " << tick;
    }

    // Pip is named again, in slot 1: he keeps his actor and slides; Ivy walks out; Wren comes in.
    const cutscene::Actor* pipActor = SlotOf("pip")->actor.get();
    p.ChooseOption(0);
    // Pip sliding, Ivy walking out and Wren coming in are three slots at once, more than the
    // layout's two. The limit applies to a scene's places, not to the characters in motion.
    ASSERT_EQ(p.GetSlots().size(), 3u);
    EXPECT_EQ(SlotOf("pip")->actor.get(), pipActor);
    EXPECT_EQ(SlotOf("pip")->index, 0);
    EXPECT_FALSE(SlotOf("pip")->flipped);
    const float pipTo = 0.25f - pipW * 0.5f;
    for (tick = 1; tick <= 4; ++tick) {
        p.Tick(kStep);
        const float t = 0.25f * float(tick);
        EXPECT_FLOAT_EQ(SlotOf("pip")->position.x, pipX + (pipTo - pipX) * t) << "tick " << tick;
        // Ivy stands at 0.25, so the left edge is nearer, and she ends at minus her width, just
        // out of sight.
        EXPECT_FLOAT_EQ(SlotOf("ivy")->position.x, ivyX + (-ivyW - ivyX) * t) << "to the nearer, left edge";
        EXPECT_FALSE(p.GetPanel()->visible);
    }
    ASSERT_EQ(p.GetSlots().size(), 3u) << "the exited slot stays until every movement has ended";
    p.Tick(kStep);
    EXPECT_EQ(SlotOf("ivy"), nullptr);
    ASSERT_EQ(p.GetSlots().size(), 2u);
    EXPECT_FLOAT_EQ(SlotOf("pip")->position.x, pipTo);
    EXPECT_TRUE(SlotOf("wren")->flipped);
    EXPECT_TRUE(p.GetPanel()->visible);
}

TEST_F(DialogTest, AQueuedSceneWaitsUntilEverybodyHasWalkedOut) {
    DialogPlayer& p = Play("a");
    Settle();
    p.Start("b", false);
    p.Start("c", false);
    EXPECT_EQ(p.GetCurrentScene()->Name, "a");
    EXPECT_EQ(p.GetQueuedScene()->Name, "c") << "a second start replaces the queued scene";
    Settle();
    EXPECT_EQ(p.GetCurrentScene()->Name, "a") << "the running scene has not ended";
    // Ending the scene sends both characters out. Four ticks carry them to the edge, and 'a' stays
    // the current scene during those.
    p.ChooseOption(1); // "_end"
    for (int i = 0; i < 4; ++i) {
        p.Tick(kStep);
        EXPECT_EQ(p.GetCurrentScene()->Name, "a") << "tick " << i;
    }
    // The tick that removes the last slot shows the queued scene.
    p.Tick(kStep);
    EXPECT_EQ(p.GetCurrentScene()->Name, "c");
    EXPECT_EQ(p.GetQueuedScene(), nullptr);
    ASSERT_EQ(p.GetSlots().size(), 1u);
    EXPECT_EQ(p.GetSlots()[0]->GetCharacterName(), "wren");
    EXPECT_NE(p.GetSlots()[0]->animation, nullptr) << "entering";
    Settle();
    p.ChooseOption(2); // beyond the scene's options: the end
    Settle();
    EXPECT_TRUE(p.IsIdle());
    EXPECT_TRUE(p.HasNoSlots());
    EXPECT_FALSE(p.GetPanel()->visible);
}

TEST_F(DialogTest, TheSameCharacterInTheSameSlotOnlyChangesAnimationAndPrioritiesOrderTheDrawing) {
    DialogPlayer& p = Play("a");
    Settle();
    const DialogSlot* ivy = SlotOf("ivy");
    const cutscene::Actor* actor = ivy->actor.get();
    // 'front' names Ivy in slot 1 again, now without an animation and with priority 5. True makes
    // it cut in while 'a' is still running.
    p.Start("front", true);
    EXPECT_EQ(SlotOf("ivy"), ivy);
    EXPECT_EQ(ivy->actor.get(), actor);
    EXPECT_EQ(ivy->animation, nullptr) << "nothing moves";
    // Scene 'a' had her on 'talk'. 'front' names no animation, so she falls back to 'idle', which
    // shows that the kept actor did receive the change.
    EXPECT_EQ(static_cast<const cutscene::Character*>(actor)->GetAnimation()->name, "idle");
    ASSERT_EQ(p.GetSlots().size(), 2u);
    EXPECT_EQ(p.GetSlots().back().get(), ivy) << "the higher priority draws later";
    // Position and flip are kept in the slot; by the time RenderSlots returns, the actor has them
    // too.
    p.RenderSlots();
    EXPECT_EQ(ivy->actor->position, ivy->position);
    EXPECT_EQ(SlotOf("pip")->actor->flipped, SlotOf("pip")->flipped);
}

TEST_F(DialogTest, AtExactlyTheMiddleAnEnteringCharacterIsFlippedAndASlidingOneIsNot) {
    // The two cases differ only when the slot is exactly at 0.5: for a character who enters it
    // counts as the right half, for one who slides there as the left half. Any other x would not
    // tell them apart.
    WriteLayout("Slot1 = { 0.5, 0.9 }");
    DialogPlayer& p = Play("b");
    EXPECT_TRUE(SlotOf("pip")->flipped);
    Settle();
    p.Start("c", true); // Wren moves from slot 2 to slot 1
    EXPECT_EQ(SlotOf("wren")->index, 0);
    EXPECT_FALSE(SlotOf("wren")->flipped);
}

// --- panel, answers and bubble ---

TEST_F(DialogTest, AnswersAreLabelledAndBoundAndClicksWaitForTheCharacters) {
    std::vector<std::string> handed;
    DialogPlayer& p = Play("a");
    // The lambda captures nothing and reaches the vector through the user pointer, which the
    // player hands back with each action.
    p.SetOptionCallback([](const std::string& action,
                           void* user) { static_cast<std::vector<std::string>*>(user)->push_back(action); },
                        &handed);
    EXPECT_EQ(Label(Widget("option1_label")), "Ask") << "the label child takes the text";
    EXPECT_EQ(Label(Widget("option2")), "Leave");
    EXPECT_EQ(Label(Widget("bubble_text")), "Hello.");
    Widget("option3")->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(handed.empty()) << "ignored while the characters walk in";
    Settle();
    Widget("option3")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(handed, std::vector<std::string>{"SET_KEYWORD[x]"}) << "no scene of that name: the owner's";
    EXPECT_EQ(p.GetCurrentScene()->Name, "a");

    Widget("option1")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(p.GetCurrentScene()->Name, "b");
    EXPECT_EQ(Label(Widget("option1_label")), "CLOSE") << "a scene without answers";
    EXPECT_EQ(Label(Widget("option2")), "");
    EXPECT_TRUE(Widget("option1")->visible);
    EXPECT_FALSE(Widget("option2")->visible);
    EXPECT_FALSE(Widget("option3")->visible);
    // The widgets are reused from scene to scene. If the binding from 'a' stayed, the hidden
    // second answer could still end the dialog.
    EXPECT_FALSE(Widget("option2")->callbacks[ui::kEventLmbRelease].IsBound());
    Settle();
    // The CLOSE answer supplied for a scene without options ends the dialog, since nothing is
    // queued behind it.
    Widget("option1")->FireEvent(ui::kEventLmbRelease);
    Settle();
    EXPECT_TRUE(p.IsIdle());
    EXPECT_TRUE(p.HasNoSlots());
}

TEST_F(DialogTest, ClickAnywhereAnswersASceneOfOneOptionEvenWhileCharactersMove) {
    WriteLayout("ClickAnywhere = true");
    DialogPlayer& p = Play("a");
    p.GetPanel()->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(p.GetCurrentScene()->Name, "a") << "three answers: a click on the panel does not answer";
    p.Start("c", true);
    p.GetPanel()->FireEvent(ui::kEventLmbRelease);
    // The click came right after the start, when Wren was still walking in. An option widget would
    // have ignored it; the panel's click did not wait.
    EXPECT_NE(SlotOf("wren")->animation, nullptr);
    Settle();
    EXPECT_TRUE(p.IsIdle()) << "c's only answer has no action: the end";
}

TEST_F(DialogTest, WithDisableUIHideOnlyTheBubblesBlinkOffWhileCharactersMove) {
    WriteLayout("DisableUIHide = true");
    DialogPlayer& p = Play("a");
    // One tick in, both characters still have most of their way to go, which is when the panel
    // would normally be hidden.
    p.Tick(kStep);
    EXPECT_TRUE(p.GetPanel()->visible);
    EXPECT_FALSE(Widget("bubble")->visible);
    Settle();
    EXPECT_TRUE(Widget("bubble")->visible);
}

TEST_F(DialogTest, TheBubbleGrowsWithItsTextPushesTheAnswersDownAndIsRestoredAfterwards) {
    dir.Write("dialog/dialog_scene.lua", R"(
DialogScene = {
    { Name = 'short', Slot1 = 'ivy', TextBubble = 'Hi.', OptionText1 = 'One', OptionText2 = 'Two' },
    { Name = 'long', Slot1 = 'ivy', OptionText1 = 'One', OptionText2 = 'Two',
      TextBubble = 'The driver wants his tea before he takes the night train over the moor, and so do I.' },
}
)");
    DialogPlayer& p = Play("short");
    // These pointers are used again after the player is gone, so the widgets must not belong to
    // the player.
    ui::UIWidget* bubble = Widget("bubble");
    ui::UIWidget* text = Widget("bubble_text");
    ui::UIWidget* option2 = Widget("option2");
    // The short text does not resize anything, so these are the designed values, against which all
    // later growth is measured.
    const math::Vec2 bubbleSize = bubble->GetSize(), textSize = text->GetSize(),
                     option2Pos = option2->GetPos();
    EXPECT_FLOAT_EQ(bubble->GetSize().y, 0.2f) << "a short text keeps the designed size";
    EXPECT_FLOAT_EQ(text->GetSize().y, 0.05f);
    EXPECT_EQ(option2->GetPos(), option2Pos);

    p.Start("long", true);
    const float growth = text->GetSize().y - textSize.y;
    ASSERT_GT(growth, 0.0f) << "the long text wraps over more lines than fit";
    EXPECT_FLOAT_EQ(bubble->GetSize().y, bubbleSize.y + growth);
    EXPECT_FLOAT_EQ(option2->GetPos().y, option2Pos.y + growth);
    // GetPos includes the parent's offset: 0.05 for the bubble plus 0.1 for the option inside it,
    // then the growth.
    EXPECT_FLOAT_EQ(Widget("option1")->GetPos().y, 0.05f + 0.1f + growth);

    p.Start("short", true);
    EXPECT_FLOAT_EQ(bubble->GetSize().y, bubbleSize.y) << "measured from the designed size, not the last";
    p.Start("long", true);
    // The player ends while the bubble is enlarged, so it has to put the designed values back
    // itself.
    player.reset();
    EXPECT_EQ(bubble->GetSize(), bubbleSize);
    EXPECT_EQ(text->GetSize(), textSize);
    EXPECT_EQ(option2->GetPos(), option2Pos);
    EXPECT_FALSE(bubble->GetParent()->visible) << "the panel is hidden";
}

// --- bad content ---

TEST_F(DialogTest, MissingScenesAreLoggedAndAMissingCharacterStandsInvisibleInItsSlot) {
    DialogPlayer& p = Play("nope");
    EXPECT_TRUE(log.Contains("Unable to start dialog scene nope !!!"));
    EXPECT_TRUE(p.IsIdle());
    p.Start("ghost", false);
    ASSERT_EQ(p.GetSlots().size(), 2u);
    const DialogSlot* ghost = SlotOf("nobody");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->actor->extent, math::Vec2());
    Settle();
    p.RenderSlots();
    EXPECT_FALSE(ghost->actor->HitTest(ghost->position));
    p.ExitAll();
    Settle();
    EXPECT_TRUE(p.IsIdle());
    EXPECT_TRUE(p.HasNoSlots());
}

TEST_F(DialogTest, WithoutPanelNothingIsShownButTheScenesStillRun) {
    WriteLayout("Panel = 'missing'");
    DialogPlayer& p = Play("c");
    EXPECT_EQ(p.GetPanel(), nullptr);
    Settle();
    // With no widgets to click, the answer is given by index. 'c' has no action there, so the
    // scene ends.
    p.ChooseOption(0);
    Settle();
    EXPECT_TRUE(p.IsIdle());
}

TEST_F(DialogTest, TheOverlayClosesOnceItsCharactersHaveWalkedOut) {
    hom::HOMDialogOverlay overlay(nullptr, std::string());
    overlay.SetScene("a");
    overlay.Open(std::string(), std::string());
    ASSERT_NE(overlay.GetPlayer(), nullptr);
    EXPECT_EQ(overlay.GetPlayer()->GetCurrentScene()->Name, "a");
    // Settle cannot be used here: the overlay has its own player, and the fixture's is null.
    for (int i = 0; i < 10; ++i)
        overlay.Tick(kStep);
    // Close only starts the walk-out. The request to close follows on the fifth tick, when the
    // last slot has been removed.
    overlay.Close(std::string());
    EXPECT_FALSE(overlay.closed) << "the characters walk out first";
    for (int i = 0; i < 4; ++i) {
        overlay.Tick(kStep);
        EXPECT_FALSE(overlay.closeRequested) << "tick " << i;
    }
    overlay.Tick(kStep);
    EXPECT_TRUE(overlay.closeRequested);
}

} // namespace
