// The life of actions in a list: due, Start, Tick, Finish and delete in one walk, delays, the default
// running time, chained lists walked in the frame they are made, and the factors written into items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_actions_support.h"

namespace {

using actions_test::ActionsFixture;
using actions_test::Probe;

// One action list and the complete probe log it must give. The list field is either a row name
// from the actions table or inline text such as PROBE[x|quick], since RunActions takes both. The
// log is compared whole, so a missing, extra or reordered line fails the case.
struct TimingCase {
    const char* what;
    const char* list;
    std::vector<std::string> log;
};

// With no duration given, a probe finishes in the ninth 0.5 s step after its start: eight steps
// use up the 4 s, and the next one goes past them. So a start in F3 finishes in F12. The walker
// case shows the same-frame walk: "later" is made in F3 and that step already takes its 0.5 s
// delay to 0, so it starts in F4; first walked in F4, it would start in F5.
TEST_F(ActionsFixture, ActionsStartTickFinishAndGoInTheFramesTheRulesGive) {
    WriteActions(R"(
      { Name = "seq", Action = "PROBE", Var1 = "a" },
      { Name = "seq", Action = "PROBE", Var1 = "b", Delay = 1.0 },
      { Name = "seq", Action = "PROBE", Var1 = "c", Delay = 2.0 },
      { Name = "zero", Action = "PROBE", Var1 = "z", Delay = 0 },
      { Name = "late_quick", Action = "PROBE", Var1 = "q", Var2 = "quick", Delay = 1.0 },
      { Name = "walker", Action = "PROBE", Var1 = "p", Var2 = "chain", Var3 = "later", Delay = 1.0 },
      { Name = "later", Action = "PROBE", Var1 = "r", Var2 = "quick", Delay = 0.5 },
    )");
    // Steps of 0.5 s; a delay counts while its time left is 0 or more, so 1.0 s starts in the third step.
    const std::vector<TimingCase> cases = {
        {"rows run side by side, each after its own delay, each for 4 s",
         "seq",
         {"F0 start:a", "F3 start:b", "F5 start:c", "F9 finish:a", "F9 delete:a", "F12 finish:b",
          "F12 delete:b", "F14 finish:c", "F14 delete:c"}},
        {"a delay of 0 does not hold the action back", "zero", {"F0 start:z", "F9 finish:z", "F9 delete:z"}},
        {"finished by its first start: deleted at once, never finished",
         "PROBE[x|quick]",
         {"F0 start:x", "F0 delete:x"}},
        {"finished by a later start: finished in that same walk",
         "late_quick",
         {"F3 start:q", "F3 finish:q", "F3 delete:q"}},
        {"a list made during the walk is walked in that frame",
         "walker",
         {"F3 start:p", "F4 start:r", "F4 finish:r", "F4 delete:r", "F12 finish:p", "F12 delete:p"}},
    };
    for (const TimingCase& c : cases) {
        // The probe's log and frame counter are static, so they carry over between cases. They are
        // reset before RunActions because undelayed actions start inside that call and must log as
        // F0.
        Probe::Lines().clear();
        Probe::Frame() = 0;
        hom::HOMItem* item = AddItem(std::string("it_") + c.list);
        item->RunActions(c.list);
        // Sixteen steps reach past F14, the last event expected in the table, so the empty list
        // checked below means that everything ended by itself.
        Frames(item, 16, 0.5f);
        EXPECT_EQ(Probe::Lines(), c.log) << c.what;
        EXPECT_TRUE(item->GetActions().empty()) << c.what;
    }
}

// The probe starts a new list from its own Finish, while the item's list is still being walked and
// the probe is still in it. The single finish line in the log shows that the nested run does not
// finish the probe a second time.
TEST_F(ActionsFixture, AListRunFromAFinishInsideTheWalkIsWalkedOnceAndFinishesNothingTwice) {
    WriteActions(R"(
      { Name = "ender", Action = "PROBE", Var1 = "p", Var2 = "chainend", Var3 = "HIDE_ITEM[1]", Delay = 0.5 },
    )");
    hom::HOMItem* item = AddItem("lamp");
    item->RunActions("ender");
    Frames(item, 11, 0.5f);
    EXPECT_EQ(Probe::Lines(), (std::vector<std::string>{"F2 start:p", "F11 finish:p", "F11 delete:p"}));
    ASSERT_EQ(item->GetActions().size(), 1u) << "the hide it started runs on";
    // One 0.5 s step of a 1 s hide gives 0.5. Skipped in this frame the alpha would still be 1,
    // and walked twice it would be 0.
    EXPECT_FLOAT_EQ(item->alpha, 0.5f) << "and was walked in the frame it was made";
    Frames(item, 2, 0.5f);
    EXPECT_FALSE(item->visible);
}

// Rows naming an item the room has go to that item's list. The room keeps the others, including a
// row whose item cannot be found, which runs with a null item.
TEST_F(ActionsFixture, TheRoomWalksActionsWithoutAnItemAndHandsItemActionsToTheirItems) {
    WriteActions(R"(
      { Name = "mixed", Action = "PROBE", Var1 = "own", Delay = 1.0 },
      { Name = "mixed", Action = "PROBE", Var1 = "its", ItemID = "box" },
      { Name = "mixed", Action = "PROBE", Var1 = "lost", ItemID = "nobody" },
    )");
    hom::HOMItem* box = AddItem("box");
    room->RunActions("mixed", false, std::string());
    ASSERT_EQ(room->GetRunningActions().size(), 2u) << "the delayed one and the one whose item is missing";
    EXPECT_EQ(room->GetRunningActions()[1]->item, nullptr);
    ASSERT_EQ(box->GetActions().size(), 1u);
    EXPECT_TRUE(box->GetActions()[0]->fired);
    EXPECT_EQ(Probe::Lines(), (std::vector<std::string>{"F0 start:its", "F0 start:lost"}));
    EXPECT_TRUE(room->IsBusy(true));

    // The room's own update walks its list; the lost one ran as long as any other.
    Probe::Frame() = 1;
    // Steps of 0.6 s take the 1.0 s delay to 0.4 and then to -0.2, so the delayed probe starts in
    // the second update.
    room->Update(0.6f);
    Probe::Frame() = 2;
    room->Update(0.6f);
    EXPECT_EQ(Probe::Lines().back(), "F2 start:own");
    // These 17 updates cover 10.2 s, well over the 4 s the probe started in F2 still has to run.
    // The box's list empties too, though only the room is updated here.
    for (int frame = 3; frame < 20; ++frame) {
        Probe::Frame() = frame;
        room->Update(0.6f);
    }
    EXPECT_FALSE(room->HasPendingActions());
    EXPECT_TRUE(box->GetActions().empty());
}

// Exit comes long before the 4 s are over, so the finish lines in F1 can only come from leaving.
// The room's own action is finished and deleted before the one on the box.
TEST_F(ActionsFixture, LeavingTheRoomFinishesEveryUnfinishedActionOnceAndDropsThem) {
    WriteActions(R"(
      { Name = "long", Action = "PROBE", Var1 = "room_own" },
      { Name = "long", Action = "PROBE", Var1 = "on_box", ItemID = "box" },
    )");
    AddItem("box");
    room->RunActions("long", false, std::string());
    Probe::Frame() = 1;
    room->Exit();
    EXPECT_EQ(Probe::Lines(),
              (std::vector<std::string>{"F0 start:room_own", "F0 start:on_box", "F1 finish:room_own",
                                        "F1 delete:room_own", "F1 finish:on_box", "F1 delete:on_box"}));
    EXPECT_FALSE(room->HasPendingActions());
}

TEST_F(ActionsFixture, AlphaAndScaleAreWrittenOnlyWhileAnActionContributes) {
    hom::HOMItem* item = AddItem("lamp");
    item->alpha = 0.3f;
    item->scale = 0.7f;
    item->RunActions("PROBE[idle]");
    Frames(item, 2, 0.5f);
    EXPECT_FLOAT_EQ(item->alpha, 0.3f) << "no fade: the alpha is left alone";
    EXPECT_FLOAT_EQ(item->scale, 0.7f);

    item->RunActions("HIDE_ITEM[2]");
    EXPECT_FLOAT_EQ(item->alpha, 1.0f) << "the first factor applies in the frame the list runs";
    Frames(item, 2, 0.5f);
    EXPECT_FLOAT_EQ(item->alpha, 0.5f);
    EXPECT_FLOAT_EQ(item->scale, 0.7f) << "a fade leaves the scale alone";
    item->RunActions("GROW_ITEM[2]");
    // The two effects keep separate clocks: the hide has now run 2 s of its 2, giving 0, and the
    // grow 1 s of its 2, giving 0.5.
    Frames(item, 2, 0.5f);
    EXPECT_FLOAT_EQ(item->alpha, 0.0f);
    EXPECT_FLOAT_EQ(item->scale, 0.5f);
    Frames(item, 1, 0.5f);
    EXPECT_FALSE(item->visible) << "the hide ended";
    EXPECT_FLOAT_EQ(item->alpha, 0.3f) << "and gave back the alpha it found";
    Frames(item, 2, 0.5f);
    EXPECT_FLOAT_EQ(item->alpha, 0.3f);
    EXPECT_FLOAT_EQ(item->scale, 1.0f) << "the grow ends on its full size";
}

// After 1 s the 2 s hide contributes 0.5 and the 4 s hide 0.75, so the alpha is 0.375.
TEST_F(ActionsFixture, FactorsOfSeveralActionsMultiply) {
    hom::HOMItem* item = AddItem("pair");
    item->RunActions("HIDE_ITEM[2];HIDE_ITEM[4]");
    Frames(item, 2, 0.5f);
    EXPECT_FLOAT_EQ(item->alpha, 0.5f * 0.75f);
}

TEST_F(ActionsFixture, BusyActionsKeepTheItemFromClicksAndHintsOthersDoNot) {
    struct BusyCase {
        const char* list;
        bool busy;
    };
    const std::vector<BusyCase> cases = {
        {"SHOW_ITEM", true},        {"HIDE_ITEM[2]", true}, {"GROW_ITEM", true},  {"SHRINK_ITEM", true},
        {"MOVE_ITEM[10|10]", true}, {"PROBE[x]", true},     {"GLOW_ITEM", false}, {"DEMO_GLOW", false},
    };
    for (const BusyCase& c : cases) {
        // A new item per case keeps a list still running from an earlier case out of the answer.
        // No frames are stepped, so the effect must count as active as soon as RunActions returns.
        hom::HOMItem* item = AddItem(std::string("busy_") + c.list);
        item->RunActions(c.list);
        EXPECT_EQ(item->HasActiveEffect(), c.busy) << c.list;
    }
}

} // namespace
