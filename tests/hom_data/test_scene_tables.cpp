// Ambient sounds, effects, transitions, item animations, global hints, help, scroll layers, zoom and snow:
// rows in, records out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/data/hom_scene_data.h"
#include "hom_data/data_test_support.h"

namespace {

// Each test writes its Lua files first and asks for the table afterwards, because a table reads
// its file on the first call of Instance.
class SceneTables : public testsupport::DataFolderTest {};

using Names = std::vector<std::string>;

TEST_F(SceneTables, AmbientEffectsArePackedWithoutGaps) {
    // The row "gaps" shows what is left out: an empty string, a number in place of a name, and a
    // key past SFX_11.
    Write("ambientsfx.lua", R"(
        AmbientSFX = {
            { Name = "one", SFX_3 = "owl" },
            { Name = "gaps", SFX_1 = "a", SFX_5 = "b", SFX_7 = "", SFX_9 = 4, SFX_12 = "ignored" },
            { Name = "full", SFX_1 = "1", SFX_2 = "2", SFX_3 = "3", SFX_4 = "4", SFX_5 = "5", SFX_6 = "6",
              SFX_7 = "7", SFX_8 = "8", SFX_9 = "9", SFX_10 = "10", SFX_11 = "11", SFX_12 = "12" },
            { Name = "plain", AmbientLoop = "rain", Footstep = "step", FootstepC = 4, FootstepInterval = 0.5 },
        }
    )");
    AmbientSFXData& ambient = AmbientSFXData::Instance();
    const AmbientSFXInfo* one = ambient.Find("one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->SFXCount, 1);
    // SFX_3 lands in slot 0: slots are filled in the order of the keys found, not by the number in
    // the key.
    EXPECT_EQ(one->SFX[0], "owl");
    const AmbientSFXInfo* gaps = ambient.Find("gaps");
    ASSERT_NE(gaps, nullptr);
    EXPECT_EQ(gaps->SFXCount, 2);
    // SFX_1 and SFX_5 become slots 0 and 1, so a reader can walk from 0 to SFXCount without
    // meeting a hole.
    EXPECT_EQ(gaps->SFX[1], "b");
    const AmbientSFXInfo* full = ambient.Find("full");
    ASSERT_NE(full, nullptr);
    // The row gives twelve names but there is room for eleven, so SFX_12 is dropped.
    EXPECT_EQ(full->SFXCount, 11);
    EXPECT_EQ(full->SFX[10], "11");
    const AmbientSFXInfo* plain = ambient.Find("PLAIN");
    ASSERT_NE(plain, nullptr);
    // AmbientLoop and Footstep are fields of their own and do not add to the effect count.
    EXPECT_EQ(plain->SFXCount, 0);
    EXPECT_EQ(plain->FootstepC, 4);
    EXPECT_FLOAT_EQ(plain->FootstepInterval, 0.5f);
    // The row gives no interval, so these two are the defaults, 5 and 10.
    EXPECT_FLOAT_EQ(plain->IntervalMin, 5.0f);
    EXPECT_FLOAT_EQ(plain->IntervalMax, 10.0f);
}

TEST_F(SceneTables, EffectsNeedNameAndTypeAndSplitTheirItems) {
    Write("effects.lua", R"(
        Effects = {
            { Name = "glint", Type = "particle", File = "effects/glint.p2d", Items = "a, b;c/d |e", OffsetX = 0.1 },
            { Name = "untyped", File = "x" },
            { Type = "nameless" },
        }
    )");
    EffectData& effects = EffectData::Instance();
    // Only the first row has both a Name and a Type; a row lacking either makes no record.
    EXPECT_EQ(effects.records.Count(), 1);
    const EffectInfo* glint = effects.Find("GLINT");
    ASSERT_NE(glint, nullptr);
    EXPECT_EQ(glint->File, "effects/glint.p2d");
    // Comma, space, semicolon, slash and bar all separate. Neighbouring separators, as in ", " and
    // " |", yield no empty name between them.
    EXPECT_EQ(glint->Items, (Names{"a", "b", "c", "d", "e"}));
    // Stands for a Duration the row does not give, so an absent value can be told from a given 0.
    EXPECT_FLOAT_EQ(glint->Duration, -1.0f);
    EXPECT_FLOAT_EQ(glint->OffsetX, 0.1f);
}

TEST_F(SceneTables, TransitionsJoinTheRoomNamesInTheirOrder) {
    Write("transitions.lua", R"(
        Transitions = {
            { RoomFrom = "A", RoomTo = "B", CustomTransitionName = "slide", Duration = 2 },
            { RoomTo = "only_to" },
            { Sound = "nothing" },
        }
    )");
    TransitionData& transitions = TransitionData::Instance();
    // The key is RoomFrom followed by RoomTo, with a missing one counted as empty. "A" and "B"
    // give "AB", the second row gives "only_to", and the third has neither and is dropped.
    EXPECT_EQ(transitions.records.Count(), 2);
    ASSERT_NE(transitions.Find("ab"), nullptr);
    // The stored key keeps the capitals of the file, although the lookup ignores case.
    EXPECT_EQ(transitions.Find("AB")->Key, "AB");
    EXPECT_EQ(transitions.Find("AB")->CustomTransitionName, "slide");
    EXPECT_FLOAT_EQ(transitions.Find("AB")->SpeedUp, -1.0f);
    // A transition holds for one direction only; the way back would need a row of its own.
    EXPECT_EQ(transitions.Find("BA"), nullptr);
    EXPECT_NE(transitions.Find("only_to"), nullptr);
}

TEST_F(SceneTables, GlobalHintsAreNamedByTheirPositionInTheArray) {
    Write("globalhints.lua", R"(
        GlobalHints = {
            { Hint = "first", IncludeKeywords = "a; b|c" },
            42,
            { Hint = "third", ExcludeKeywords = "x" },
            { },
        }
    )");
    GlobalHintData& hints = GlobalHintData::Instance();
    // The number 42 makes no record but still uses up its position, while the empty table does
    // make one. Four entries thus give the records "0", "2" and "3".
    EXPECT_EQ(hints.records.Count(), 3);
    ASSERT_NE(hints.Find("0"), nullptr);
    EXPECT_EQ(hints.Find("0")->IncludeKeywords, (Names{"a", "b", "c"}));
    EXPECT_EQ(hints.Find("1"), nullptr);
    const GlobalHintInfo* third = hints.Find("2");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Hint, "third");
    // Index counts from 0, so the third entry of the Lua array has 2.
    EXPECT_EQ(third->Index, 2);
    EXPECT_EQ(third->ExcludeKeywords, (Names{"x"}));
    ASSERT_NE(hints.Find("3"), nullptr);
    EXPECT_EQ(hints.Find("3")->Index, 3);
}

TEST_F(SceneTables, HelpPagesKeepFileOrderAndRepeatedTitlesStayInSequence) {
    Write("help.lua", R"(
        Help = {
            { Title = "Moving", Text = "first" },
            { Text = "untitled" },
            { Title = "MOVING", Text = "second" },
            { Title = "Hints", Image = "hint.png" },
        }
    )");
    HelpData& help = HelpData::Instance();
    // Pages are counted by rows with a title, so the untitled row is left out while the repeated
    // title still gets a page.
    ASSERT_EQ(help.GetPageCount(), 3);
    EXPECT_EQ(help.GetPage(0)->Text, "first");
    EXPECT_EQ(help.GetPage(1)->Text, "second");
    // Index is the position in the file, not in the page list: the skipped row in between makes it
    // 2 for page 1.
    EXPECT_EQ(help.GetPage(1)->Index, 2);
    EXPECT_EQ(help.GetPage(2)->Title, "Hints");
    // A page number outside the list gives null at either end, so a caller can step past the edge
    // and test the result.
    EXPECT_EQ(help.GetPage(3), nullptr);
    EXPECT_EQ(help.GetPage(-1), nullptr);
    EXPECT_EQ(help.Find("moving")->Text, "first");
    // The keyed records hold one entry per title, ignoring case, and the first row wins. The
    // second "MOVING" can be reached only through the page list.
    EXPECT_EQ(help.records.Count(), 2);
    // Loading again empties the page list first.
    help.LoadData();
    // Appending to the old list would give 6 here.
    EXPECT_EQ(help.GetPageCount(), 3);
}

TEST_F(SceneTables, ScrollZoomAndSnowReadPairsAndNestedRows) {
    // One script sets all three globals. The zoom and snow files below just run it again, and each
    // table then picks out the global it knows.
    Write("scroll.lua", R"(
        ScrollLayers = {
            { Name = "clouds", Image = "c", Speed = { 0.5, -1 }, Duration = 30, EndActions = "again",
              Actions = { { Time = 2, Actions = "moon" }, "skip", { Actions = "untimed" }, Extra = 1 } },
            { Name = "texted", Actions = "not a table", Speed = { 1 } },
            { Name = "bare" },
        }
        Zoom = { { Name = "glass", Mask = "m", Scale = { 2, 3 } }, { Name = "plain", Scale = { 1, 2, 3 } } }
        Snow = { { Name = "sleet", Sprites = "a:b,c|d", WindDirectionX = -0.5, Intensity = 40 } }
    )");
    Write("zoom.lua", "dofile('infos/scroll.lua')");
    Write("snow.lua", "dofile('infos/scroll.lua')");

    const ScrollLayerInfo* clouds = ScrollLayerData::Instance().Find("clouds");
    ASSERT_NE(clouds, nullptr);
    EXPECT_FLOAT_EQ(clouds->Speed.x, 0.5f);
    EXPECT_FLOAT_EQ(clouds->Speed.y, -1.0f);
    EXPECT_EQ(clouds->EndActions, "again");
    // Four entries are counted: rows 1 and 3 are tables, row 2 is skipped, the key Extra is no row.
    ASSERT_EQ(clouds->Actions.size(), 2u);
    EXPECT_FLOAT_EQ(clouds->Actions[0].Time, 2.0f);
    EXPECT_EQ(clouds->Actions[0].Actions, "moon");
    EXPECT_FLOAT_EQ(clouds->Actions[1].Time, 0.0f);
    EXPECT_EQ(clouds->Actions[1].Actions, "untimed");
    const ScrollLayerInfo* texted = ScrollLayerData::Instance().Find("texted");
    ASSERT_NE(texted, nullptr);
    // A string where a table of rows is expected gives an empty list, and the record itself is
    // kept.
    EXPECT_TRUE(texted->Actions.empty());
    // A Speed with one number is no pair and is ignored as a whole, so x stays 0 and does not
    // become 1.
    EXPECT_FLOAT_EQ(texted->Speed.x, 0.0f);
    const ScrollLayerInfo* bare = ScrollLayerData::Instance().Find("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_FLOAT_EQ(bare->Duration, 0.0f);

    const ZoomInfo* glass = ZoomData::Instance().Find("glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->Mask, "m");
    EXPECT_FLOAT_EQ(glass->Scale.y, 3.0f);
    // Three numbers are refused just like one: a pair needs exactly two.
    EXPECT_FLOAT_EQ(ZoomData::Instance().Find("plain")->Scale.x, 0.0f);

    const SnowInfo* sleet = SnowData::Instance().Find("sleet");
    ASSERT_NE(sleet, nullptr);
    // The colon separates names here too, along with the comma and the bar.
    EXPECT_EQ(sleet->Sprites, (Names{"a", "b", "c", "d"}));
    // WindDirectionX fills one half of the vector, and the missing other half stays 0.
    EXPECT_FLOAT_EQ(sleet->Wind.x, -0.5f);
    EXPECT_FLOAT_EQ(sleet->Wind.y, 0.0f);
    EXPECT_EQ(sleet->Intensity, 40);
}

TEST_F(SceneTables, ItemAnimationSpeeds) {
    Write("itemanim.lua", "ItemAnim = { { Name = 'fly', RandomMoveSpeed = 0.2, RotationSpeed = 90 } }");
    const ItemAnimInfo* fly = ItemAnimData::Instance().Find("FLY");
    ASSERT_NE(fly, nullptr);
    EXPECT_FLOAT_EQ(fly->RandomMoveSpeed, 0.2f);
    // A speed that the row leaves out reads as 0.
    EXPECT_FLOAT_EQ(fly->MoveToFoundSlotSpeed, 0.0f);
    EXPECT_FLOAT_EQ(fly->RotationSpeed, 90.0f);
}

} // namespace
