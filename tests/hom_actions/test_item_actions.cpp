// The item keywords: fades, scales and moves over time and at once, placing, selection glows, the item
// flags, state and cursor, animations, and the keywords whose effects, cut-scenes, scrolls and lights
// the room cannot give yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_item_actions.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/rooms/kinds/hom_biped_item.h"
#include "hom/rooms/kinds/hom_character_item.h"
#include "hom/rooms/kinds/hom_video_item.h"
#include "test_actions_support.h"

namespace {

using actions_test::Probe;
using hom::HOMItem;

// Base of the item tests: writes three items that differ in what they start with, one visible, one
// hidden, one with a hint and a sparkle. Tests run a keyword list on an item, step frames, then
// compare the item itself, its saved record and the sounds asked for.
class ItemActions : public actions_test::ActionsFixture {
protected:
    void SetUp() override {
        ActionsFixture::SetUp();
        WriteItems(R"(
          { Name = "lamp", IsVisible = true, IsActive = true },
          { Name = "hidden", IsVisible = false, IsActive = true },
          { Name = "hinted", IsVisible = true, IsActive = true, HintID = "hint_lamp", SparkleFX = "vfx_glint" },
        )");
    }
    // Saved items are keyed by room and item name, "r_lamp" for the lamp of room "r". Null means
    // that there is no save data or that nothing was recorded for the item, so tests assert on it
    // before they read a field.
    static const hom::HOMItemSaveRecord* Record(const std::string& itemName) {
        hom::HOMItemSaveData* records = HOMProfileData::Instance().GetItemSaveData();
        return records ? records->Find("r_" + itemName) : nullptr;
    }
    // Counts the calls noted for this item and this event since the last ClearCalls; a comparison
    // that holds adds 1.
    static int Sounds(const HOMItem* item, int event) {
        int count = 0;
        for (const auto& call : hom::HOMAudioManager::Instance().GetCalls())
            count += call.object == item && call.event == event;
        return count;
    }
};

// With no parameter the fade takes 1 s: one frame of 0.5 s gives alpha 0.5, and the two after it
// reach 1.0 and let the action end. Visibility and the saved record do not wait for the fade, so a
// save in the middle of it already has the item shown.
TEST_F(ItemActions, ShowItemMakesTheItemVisibleAtOnceAndFadesItIn) {
    HOMItem* item = AddItem("hidden");
    ASSERT_FALSE(item->visible);
    item->RunActions("SHOW_ITEM");
    EXPECT_TRUE(item->visible);
    ASSERT_NE(Record("hidden"), nullptr);
    EXPECT_TRUE(Record("hidden")->visible) << "recorded from the first frame";
    EXPECT_FLOAT_EQ(item->alpha, 0.0f);
    EXPECT_TRUE(item->HasActiveEffect());
    Frames(item, 1, 0.5f);
    EXPECT_FLOAT_EQ(item->alpha, 0.5f);
    Frames(item, 2, 0.5f);
    EXPECT_FLOAT_EQ(item->alpha, 1.0f);
    EXPECT_TRUE(item->GetActions().empty());
    EXPECT_FALSE(item->HasActiveEffect());
    EXPECT_EQ(Sounds(item, hom::kSoundOnShow), 1);
}

TEST_F(ItemActions, HideItemRecordsAtOnceFadesOutThenHidesAndGivesTheAlphaBack) {
    HOMItem* item = AddItem("lamp");
    // An alpha other than 1 tells the fade's own value from the item's. The fade runs from 1 to 0
    // whatever the item had: 1 s into 2 s gives 0.5, not 0.4. Once the item is hidden, its 0.8 is
    // put back for the next time it is shown.
    item->alpha = 0.8f;
    item->RunActions("HIDE_ITEM[2]");
    EXPECT_EQ(Sounds(item, hom::kSoundOnDrop), 1);
    ASSERT_NE(Record("lamp"), nullptr);
    EXPECT_FALSE(Record("lamp")->visible) << "the store knows before the fade ends";
    EXPECT_TRUE(item->visible);
    Frames(item, 2, 0.5f);
    EXPECT_FLOAT_EQ(item->alpha, 0.5f);
    Frames(item, 3, 0.5f);
    EXPECT_FALSE(item->visible);
    EXPECT_FLOAT_EQ(item->alpha, 0.8f);
    EXPECT_FALSE(item->IsDeleted());

    HOMItem* other = AddItem("hinted");
    // Ends like a hide, but also marks the item deleted, both on the item and in its record.
    other->RunActions("DELETE_ITEM");
    Frames(other, 3, 0.5f);
    EXPECT_FALSE(other->visible);
    EXPECT_TRUE(other->IsDeleted());
    EXPECT_TRUE(Record("hinted")->deleted);
}

// One list run on a fresh item, with the state expected after 1.5 s. The scale is compared only
// for the growing lists.
struct InstantCase {
    const char* item;
    const char* list;
    bool visible;
    bool deleted;
    float alpha;
    float scale;
};

// A time of zero or less must mean "at once" and not fall back to a default length. The two named
// rows check the same for actions that start late, after their Delay of 0.5 s.
TEST_F(ItemActions, FadesAndScalesOfNoTimeEndAtOnceInTheirEndState) {
    WriteActions(R"(
      { Name = "later_hide", Action = "HIDE_ITEM", Var1 = "0", Delay = 0.5 },
      { Name = "later_grow", Action = "GROW_ITEM", Var1 = "-3", Delay = 0.5 },
    )");
    const std::vector<InstantCase> cases = {
        {"hidden", "SHOW_ITEM[0]", true, false, 1.0f, 1.0f},
        {"lamp", "HIDE_ITEM[0]", false, false, 0.6f, 1.0f},
        {"lamp", "DELETE_ITEM[-1]", false, true, 0.6f, 1.0f},
        {"hidden", "GROW_ITEM[0]", true, false, 0.6f, 1.0f},
        {"lamp", "SHRINK_ITEM[0]", false, false, 0.6f, 1.0f},
        {"lamp", "later_hide", false, false, 0.6f, 1.0f},
        {"hidden", "later_grow", true, false, 0.6f, 1.0f},
    };
    for (const InstantCase& c : cases) {
        // Several cases use the same item name, and one of them deletes it. Without the reset the
        // record left by one case could decide how the next item starts.
        HOMProfileData::ResetForTests();
        HOMItem* item = AddItem(c.item);
        // Neither value is a start or end value of a fade or scale, so the checks show which one
        // the action wrote: showing ends at alpha 1.0, the others give 0.6 back, and growing takes
        // the scale from 0.4 to 1.0.
        item->alpha = 0.6f;
        item->scale = 0.4f;
        hom::HOMAudioManager::Instance().ClearCalls();
        item->RunActions(c.list);
        // Three frames of 0.5 s pass the 0.5 s delay but stay well below 4 s, so an action held
        // for the default time would still be in the list.
        Frames(item, 3, 0.5f);
        EXPECT_TRUE(item->GetActions().empty()) << c.list << ": not held for the default 4 s";
        EXPECT_FALSE(item->HasActiveEffect()) << c.list;
        EXPECT_EQ(item->visible, c.visible) << c.list;
        EXPECT_EQ(item->IsDeleted(), c.deleted) << c.list;
        EXPECT_FLOAT_EQ(item->alpha, c.alpha) << c.list;
        // An action that ends in the call that starts it must not sound the drop twice.
        EXPECT_LE(Sounds(item, hom::kSoundOnDrop), 1) << c.list;
        // The search minds case, so it looks for both the named row "later_grow" and the keyword
        // GROW_ITEM.
        if (std::string(c.list).find("grow") != std::string::npos ||
            std::string(c.list).find("GROW") != std::string::npos) {
            EXPECT_FLOAT_EQ(item->scale, c.scale) << c.list;
        }
        room->items.Remove(item, true);
    }
}

// A list and the one message it must log.
struct MessageCase {
    const char* list;
    const char* message;
};

// Two ways to fail: the room runs the list with no item, or an item runs it with parameters
// missing or wrong. In both the action logs its message once and leaves the running list at once,
// so a bad row in the data cannot hold up what follows.
TEST_F(ItemActions, KeywordsWithoutTheirItemOrParametersSayWhatIsMissingAndEnd) {
    AddItem("lamp");
    // The empty item name also explains the double space in "Item  doesn't exist!": for
    // PLACE_ITEM[lamp] the lamp is there, and what is missing is the item to be placed.
    const std::vector<MessageCase> roomCases = {
        {"SHOW_ITEM[2]", "No valid item passed to Action_Hide 2"},
        {"GROW_ITEM[3]", "No valid item passed to Action_Scale 3"},
        {"MOVE_ITEM[1|1]", "Mover action needs a valid item!"},
        {"PLACE_ITEM[lamp]", "Item  doesn't exist!"},
        {"GLOW_ITEM", "No valid item to glow!"},
        {"HINT_ITEM", "No valid item to hint!"},
        {"SHOW_HINT", "Show hint need a valid item!"},
        {"SET_VISIBLE[1]", "Set Item Attribute needs a valid item to work!"},
        {"SET_STATE[open]", "Set state requires a valid item!!"},
        {"SET_CURSOR[hand]", "Item  doesn't exists"},
        {"SET_ANIMATION[walk]", "Set animation action needs a valid item!"},
        {"CREATE_EFFECT[fx]", "Create effect needs a valid item!"},
        {"START_SCROLL", "Need valid scroll item!"},
        {"COMPLEX_LIGHT", "Warning!!! Complex light needs VAR1 to be set!!!"},
        {"START_CUTSCENE", "Start cutscene need at least Var1 set!"},
    };
    for (const MessageCase& c : roomCases) {
        // A capture for each case, so that a count of 1 belongs to this list alone.
        rooms_test::LogCapture log;
        room->RunActions(c.list, false, std::string());
        EXPECT_EQ(log.Count(c.message), 1) << c.list;
        EXPECT_TRUE(room->GetRunningActions().empty()) << c.list;
    }
    HOMItem* lamp = room->items.FindByName("lamp");
    const std::vector<MessageCase> itemCases = {
        {"MOVE_ITEM[10]", "Mover action need at least Var1 and Var2 set!"},
        {"MOVE_ITEM[-1|10]", "Mover action needs valid coordinates in Var1 and Var2!!!"},
        {"PLACE_ITEM", "PLACE_ITEM action need Var1 to place item!"},
        {"PLACE_ITEM[nobody]", "Item nobody doesn't exist!"},
        {"SET_STATE", "Set state requires at least Var1 set!!"},
        {"SET_CURSOR", "SET_CURSOR action need Var1 for cursor name!"},
        {"CREATE_EFFECT", "Create effect need at least Var1 set!"},
        {"CREATE_EFFECT[no_such_fx]", "Create effect failed, no_such_fx does not exist!!!"},
        {"STOP_SCROLL", "Need valid scroll item!"},
    };
    for (const MessageCase& c : itemCases) {
        rooms_test::LogCapture log;
        lamp->RunActions(c.list);
        EXPECT_EQ(log.Count(c.message), 1) << c.list;
        EXPECT_TRUE(lamp->GetActions().empty()) << c.list;
    }
    // Positions are kept as parts of a 1024 by 768 screen, so an item at pixel 100, 100 stands at
    // 100/1024 and 100/768. The failed moves and places must leave it there.
    EXPECT_NEAR(lamp->GetPos(false).x, 100.0f / 1024.0f, 1e-6f) << "nothing moved";
    EXPECT_NEAR(lamp->GetPos(false).y, 100.0f / 768.0f, 1e-6f);
}

// Data may name files that do not exist. The four keywords end in the same call, and the two
// complaints counted below are those of the cut-scene and the light; the animation keywords stay
// silent on a plain item.
TEST_F(ItemActions, KeywordsThatReachMissingContentEndAtOnce) {
    HOMItem* lamp = AddItem("lamp");
    rooms_test::LogCapture log;
    const int before = room->items.Count();
    lamp->RunActions("START_CUTSCENE[cs_cat];COMPLEX_LIGHT[lamps];SET_ANIMATION[walk];CHANGE_ANIMATION[x]");
    EXPECT_TRUE(lamp->GetActions().empty());
    // The host item is added even though its cut-scene file cannot be loaded.
    ASSERT_EQ(room->items.Count(), before + 1) << "the cut-scene's host item";
    HOMItem* host = room->items.FindByName("cs_cat");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetKindName(), "cutscene");
    EXPECT_EQ(lamp->GetImage(), "") << "a plain item has no animation to set";
    // The cut-scene file and the light file do not exist: each says so once, and nothing else complains.
    EXPECT_EQ(log.Count("Unable to load cutscene data cutscenes/cs_cat.lua!"), 1);
    EXPECT_EQ(log.Count("Unable to load script infos/complex_lights.lua!"), 1);
    EXPECT_EQ(actions_test::Complaints(log), 2);
    EXPECT_EQ(room->FindRoomEffect("lighting", nullptr), nullptr);
}

// Targets are pixels and positions are fractions: 512/1024 and 384/768 both give 0.5. Without Var3
// the move takes 4 s, so four frames of 0.5 s bring it to 0.25.
TEST_F(ItemActions, MoveItemGlidesToPixelsOfTheScreenAndEndsExactlyThere) {
    HOMItem* item = AddItem("lamp", 0, 0);
    item->RunActions("MOVE_ITEM[512|384]");
    Frames(item, 4, 0.5f);
    EXPECT_NEAR(item->GetPos(false).x, 0.25f, 1e-5f) << "half way after 2 of 4 s";
    EXPECT_NEAR(item->GetPos(false).y, 0.25f, 1e-5f);
    Frames(item, 5, 0.5f);
    // Compared exactly, unlike the half-way point: the end position is set to the target and not
    // left to summed steps.
    EXPECT_EQ(item->GetPos(false), math::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(item->GetActions().empty());

    item->RunActions("MOVE_ITEM[0|0|1]");
    Frames(item, 3, 0.5f);
    EXPECT_EQ(item->GetPos(false), math::Vec2(0.0f, 0.0f)) << "Var3 sets the time";
    item->RunActions("MOVE_ITEM[256|0|0]");
    EXPECT_EQ(item->GetPos(false), math::Vec2(0.25f, 0.0f)) << "no time: there at once";
    EXPECT_TRUE(item->GetActions().empty());
}

TEST_F(ItemActions, PlaceItemTakesTheOtherItemsFirstOrCurrentPlace) {
    HOMItem* item = AddItem("lamp", 0, 0);
    HOMItem* spot = AddItem("hinted", 512, 384);
    // Moves the other item away from where it was added, so that its first place (0.5) and its
    // current one (0.75) can be told apart.
    spot->SetPos(math::Vec2(0.75f, 0.75f), false);
    // The name is found whatever its case, and the item is placed within the call, with no frame
    // run.
    item->RunActions("PLACE_ITEM[HINTED]");
    EXPECT_NEAR(item->GetPos(false).x, 0.5f, 1e-6f) << "where the other item began";
    EXPECT_NEAR(item->GetPos(false).y, 0.5f, 1e-6f);
    item->RunActions("PLACE_ITEM[hinted|now]");
    EXPECT_EQ(item->GetPos(false), math::Vec2(0.75f, 0.75f));
}

// A glow lasts through its full time and ends on the frame after it: 3 s is six frames of 0.5 s
// still selected, and the seventh clears it. Text that is no number, and 0, both give the default
// 4 s, or eight frames; DEMO_GLOW takes 1 s.
TEST_F(ItemActions, GlowItemSelectsForItsSecondsAndAnotherSelectionEndsIt) {
    struct GlowCase {
        const char* list;
        int framesSelected;
    };
    for (const GlowCase& c : {GlowCase{"GLOW_ITEM[3]", 6}, GlowCase{"GLOW_ITEM[abc]", 8},
                              GlowCase{"GLOW_ITEM[0]", 8}, GlowCase{"DEMO_GLOW", 2}}) {
        HOMItem* item = AddItem(std::string("glow_") + c.list);
        item->RunActions(c.list);
        EXPECT_TRUE(item->selected) << c.list;
        Frames(item, c.framesSelected, 0.5f);
        EXPECT_TRUE(item->selected) << c.list;
        Frames(item, 1, 0.5f);
        EXPECT_FALSE(item->selected) << c.list;
        EXPECT_TRUE(item->GetActions().empty()) << c.list;
    }
    HOMItem* item = AddItem("lamp");
    item->RunActions("GLOW_ITEM");
    // The third argument decides whether a running glow survives a new selection. Ending the glow
    // here must not clear the selection that ended it, which the last check proves.
    item->SetSelected(true, false, true);
    EXPECT_EQ(item->GetActions().size(), 1u) << "kept when asked";
    item->SetSelected(true, false, false);
    EXPECT_TRUE(item->GetActions().empty()) << "a selection that does not keep glows ends them";
    EXPECT_TRUE(item->selected);
}

// One flag keyword and the item's flags and sound counts after it. removedBefore is the one input
// set per case; the other flags start the same for each.
struct FlagCase {
    const char* what;
    const char* list;
    bool removedBefore;
    bool visible;
    bool removed;
    bool active;
    bool hint;
    bool glow;
    int showSounds;
    int hideSounds;
};

// Flags change within the call, so no frames are run. An empty parameter and "0" switch off, while
// "1", "yes" and "on" switch on.
TEST_F(ItemActions, ItemFlagsFollowTheirParameterAndSoundOnlyOnAChange) {
    const std::vector<FlagCase> cases = {
        {"an empty flag hides", "SET_VISIBLE", false, false, true, true, false, false, 0, 1},
        {"0 hides", "SET_VISIBLE[0]", false, false, true, true, false, false, 0, 1},
        {"1 shows and clears removed", "SET_VISIBLE[1]", true, true, false, true, false, false, 1, 0},
        {"already shown: nothing", "SET_VISIBLE[yes]", false, true, false, true, false, false, 0, 0},
        {"deactivate", "SET_ACTIVE[0]", false, true, false, false, false, false, 0, 0},
        {"already active: no sound", "SET_ACTIVE[1]", false, true, false, true, false, false, 0, 0},
        {"hinting on", "ENABLE_HINTING[1]", false, true, false, true, true, false, 0, 0},
        {"glowing on", "ENABLE_GLOWING[on]", false, true, false, true, false, true, 0, 0},
    };
    for (const FlagCase& c : cases) {
        HOMProfileData::ResetForTests();
        HOMItem* item = AddItem("lamp");
        // Starts hinting and glowing from off, so that the two ENABLE rows have something to
        // switch.
        item->hint = false;
        item->glow = false;
        item->removed = c.removedBefore;
        hom::HOMAudioManager::Instance().ClearCalls();
        item->RunActions(c.list);
        EXPECT_EQ(item->visible, c.visible) << c.what;
        EXPECT_EQ(item->removed, c.removed) << c.what;
        EXPECT_EQ(item->active, c.active) << c.what;
        EXPECT_EQ(item->hint, c.hint) << c.what;
        EXPECT_EQ(item->glow, c.glow) << c.what;
        EXPECT_EQ(Sounds(item, hom::kSoundOnShow), c.showSounds) << c.what;
        EXPECT_EQ(Sounds(item, hom::kSoundOnHide), c.hideSounds) << c.what;
        // SET_ACTIVE[0] is the one row that changes the active flag, so it is the one row with a
        // sound of this pair.
        EXPECT_EQ(Sounds(item, hom::kSoundOnActivate) + Sounds(item, hom::kSoundOnDeactivate),
                  std::string(c.list) == "SET_ACTIVE[0]" ? 1 : 0)
            << c.what;
        EXPECT_TRUE(item->GetActions().empty()) << c.what;
        room->items.Remove(item, true);
    }
    HOMItem* item = AddItem("hinted");
    item->RunActions("KILL_ITEM");
    EXPECT_TRUE(item->IsDeleted());
    EXPECT_TRUE(item->visible) << "killed, not hidden";
    ASSERT_NE(Record("hinted"), nullptr);
    EXPECT_TRUE(Record("hinted")->deleted);
}

// The cursor goes to the item and to its saved record in the same call. The states file is written
// before the item is made, so that "open" is a known state when SET_STATE asks for it.
TEST_F(ItemActions, StateAndCursorChangeAndAreRecorded) {
    Write("infos/itemstates.lua", "ItemStates = { { Name = 'open' } }");
    HOMItem* item = AddItem("lamp");
    item->RunActions("SET_CURSOR[hand]");
    EXPECT_EQ(item->GetCursorName(), "hand");
    ASSERT_NE(Record("lamp"), nullptr);
    EXPECT_EQ(Record("lamp")->cursor, "hand");
    item->RunActions("SET_STATE[open]");
    ASSERT_NE(item->GetStateMachine(), nullptr) << "made when the item had none";
}

// Var1 names the animation and Var2 is a list to run when it ends; its inner brackets must survive
// the split of the outer ones. The action waits for the biped's loop callback, for another image
// on the item, or for 4 s, whichever comes first.
TEST_F(ItemActions, AnimationOfABipedWaitsForItsEndRunsTheNextListAndRestores) {
    auto* biped = new hom::HOMBipedItem(room.get());
    biped->Init("walker", "idle", 0, 0, 100, 100, 0, "");
    room->items.Add(biped);
    biped->RunActions("SET_ANIMATION[walk|PROBE[after]]");
    EXPECT_EQ(biped->GetImage(), "walk");
    EXPECT_FALSE(biped->GetBiped().looping);
    ASSERT_NE(biped->GetBiped().loopCallback.function, nullptr);
    EXPECT_FALSE(biped->HasActiveEffect()) << "an animation leaves the item clickable";
    Frames(biped, 2, 0.5f);
    EXPECT_EQ(biped->GetActions().size(), 1u);
    // The animation's end, as the biped reports it.
    biped->GetBiped().loopCallback.function(&biped->GetBiped(), nullptr,
                                            biped->GetBiped().loopCallback.context);
    // The callback only marks the end. The next frame, the third, takes the action off the item
    // and runs Var2, hence the "F3" in the probe's line.
    Frames(biped, 1, 0.5f);
    EXPECT_TRUE(biped->GetActions().empty());
    EXPECT_EQ(biped->GetImage(), "idle") << "restored while it still showed the set animation";
    EXPECT_TRUE(biped->GetBiped().looping);
    EXPECT_EQ(biped->GetBiped().loopCallback.context, nullptr);
    EXPECT_EQ(Probe::Lines(), std::vector<std::string>{"F3 start:after"}) << "Var2 ran in the room";

    biped->RunActions("CHANGE_ANIMATION[run]");
    // Nine frames of 0.5 s make 4.5 s, just past the default wait. The callback is never called
    // here, so the time alone ends the action.
    Frames(biped, 9, 0.5f);
    EXPECT_TRUE(biped->GetActions().empty()) << "ended after the default 4 s";
    EXPECT_EQ(biped->GetImage(), "run") << "a change is not undone";
    EXPECT_EQ(biped->GetBiped().loopCallback.context, nullptr) << "no callback left to a deleted action";

    biped->RunActions("SET_ANIMATION[jump]");
    // Someone else's image must win: the action ends but does not restore "idle" over "other".
    biped->SetImage("other");
    Frames(biped, 1, 0.5f);
    EXPECT_TRUE(biped->GetActions().empty()) << "another animation ends it";
    EXPECT_EQ(biped->GetImage(), "other");
}

class VideoActions : public ItemActions {
protected:
    void TearDown() override {
        ItemActions::TearDown();
        // After the room: its video items hold videos of the cache.
        cutscene::VideoCache::ResetForTests();
    }
};

// A looping idle video, a wave of 13 frames at 30 a second and a minute-long film.
TEST_F(VideoActions, AnimationOfAVideoEndsWithTheVideoOrAfterThirtySeconds) {
    std::filesystem::create_directories("cutscenes");
    // Writes a video with a single sprite whose last key sets the length: frame 12 makes 13
    // frames, 0.43 s at 30 a second, and frame 1800 makes about 60 s.
    const auto video = [](const char* name, int lastFrame, int looping) {
        Write(std::string("cutscenes/") + name + ".lua",
              "VideoSettings = { Looping = " + std::to_string(looping) +
                  " }\nVideoObjects = { { Type = 'sprite', Name = 'a', ID = 0, Timeline = { { Frame = 0 }, "
                  "{ Frame = " +
                  std::to_string(lastFrame) + " } } } }\n");
    };
    video("idle", 30, 1);
    video("wave", 12, 1);
    video("film", 1800, 0);
    // Drops videos cached earlier, so that the names load from the files just written.
    cutscene::VideoCache::ResetForTests();
    auto* item = new hom::HOMVideoItem(room.get());
    item->Init("porter", "idle", 0, 0, 100, 100, 0, "");
    room->items.Add(item);
    // Counts the probe's frame before the update, so lines logged during it carry that frame's
    // number.
    const auto frames = [&](int count, float dt) {
        for (int i = 0; i < count; ++i) {
            ++Probe::Frame();
            item->Update(dt);
        }
    };
    frames(1, 0.1f);
    ASSERT_NE(item->video, nullptr) << "the idle video loads";

    item->RunActions("SET_ANIMATION[wave|PROBE[after]]");
    EXPECT_EQ(item->GetImage(), "wave") << "shown at once";
    ASSERT_NE(item->video, nullptr);
    // Kept to look at the wave after the action, when item->video may already point to another
    // one.
    cutscene::Video* wave = item->video;
    EXPECT_FALSE(wave->IsLooping()) << "played once, though its file loops";
    EXPECT_EQ(wave->GetEndCallbacks().Count(), 2) << "the item's own, for its states, and the action's";
    frames(4, 0.1f);
    EXPECT_EQ(item->GetActions().size(), 1u) << "0.41 s of a 0.43 s wave";
    frames(2, 0.1f);
    EXPECT_TRUE(item->GetActions().empty()) << "ended with the wave";
    EXPECT_EQ(Probe::Lines().size(), 1u) << "Var2 ran";
    // Both callbacks counted above are gone, the item's own as well as the action's.
    EXPECT_EQ(wave->GetEndCallbacks().Count(), 0) << "no listener left to a deleted action";
    frames(1, 0.1f);
    EXPECT_EQ(item->GetImage(), "idle") << "restored while it still showed the wave";

    // A film longer than the wait: the action gives up after 30 s, not the usual 4.
    item->RunActions("CHANGE_ANIMATION[film]");
    // Fifty frames of 0.5 s are 25 s, far beyond 4 s but short of 30 s; twelve more make 31 s,
    // with the film still running.
    frames(50, 0.5f);
    EXPECT_EQ(item->GetActions().size(), 1u) << "25 s in";
    frames(12, 0.5f);
    EXPECT_TRUE(item->GetActions().empty()) << "31 s in";
    EXPECT_EQ(item->GetImage(), "film") << "a change is not undone";

    // The item shows another video before the wave ends: the action ends, and the wave, given back to the
    // cache, keeps no listener for it.
    item->RunActions("SET_ANIMATION[wave]");
    // Taken before SetImage replaces the item's video, as the listener count is checked on the
    // wave itself.
    cutscene::Video* second = item->video;
    item->SetImage("idle");
    frames(2, 0.1f);
    EXPECT_TRUE(item->GetActions().empty());
    EXPECT_EQ(second->GetEndCallbacks().Count(), 0);
}

// A character whose two-frame stretch moves on to its idle by itself: the item keeps the name it was
// given, so only the character's own word can end the action before its 4 s are up.
class CharacterActions : public ItemActions {
protected:
    void TearDown() override {
        ItemActions::TearDown();
        // After the room: its character items point into the database.
        cutscene::CharacterDatabase::ResetForTests();
    }
};

TEST_F(CharacterActions, AnimationOfACharacterEndsWhenTheCharacterReportsItsEnd) {
    std::filesystem::create_directories("character");
    Write("character/mop.lua", R"(
Character = { Idle = { 'idle' }, Animations = { 'idle', 'stretch' } }
idle = { Layers = { { Frames = { 'i1', 'i2', 'i3', 'i4', 'i5' } } } }
stretch = { NextAnim = 'idle', Layers = { { Frames = { 's1', 's2' }, WrapAnim = false } } }
)");
    cutscene::CharacterDatabase::ResetForTests();
    auto* cat = new hom::HOMCharacterItem(room.get());
    cat->Init("mop", "idle", 0, 0, 100, 100, 0, "mop");
    room->items.Add(cat);
    // The character's list of listeners for the end of an animation. Its count shows whether an
    // action has left one behind.
    cutscene::Character::Callbacks& ends =
        cat->GetCharacter().GetEventCallbacks(cutscene::Character::kAnimationEnded);
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ++Probe::Frame();
            cat->Update(0.1f);
        }
    };
    const auto current = [&] {
        const cutscene::CharacterAnim* anim = cat->GetCharacter().GetAnimation();
        return anim ? anim->name : std::string();
    };

    // A list and the image name the item must end with. Only the SET form puts the old name back.
    struct Case {
        const char* list;
        const char* imageAfter; // the item's image once the action has ended
    };
    const Case cases[] = {
        {"SET_ANIMATION[stretch|PROBE[after]]", "idle"}, // restored: the item still showed the stretch
        {"CHANGE_ANIMATION[stretch|PROBE[after]]", "stretch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        cat->SetImage("idle");
        Probe::Lines().clear();
        // The frame counter runs on through both cases, so the expected line is worked out from
        // here: the stretch has two frames, and the action ends in the second update, start + 2.
        const int start = Probe::Frame();
        cat->RunActions(c.list);
        EXPECT_EQ(current(), "stretch");
        frames(1);
        EXPECT_EQ(cat->GetActions().size(), 1u);
        frames(1);
        EXPECT_EQ(current(), "idle") << "the stretch ended and moved on by itself";
        EXPECT_TRUE(cat->GetActions().empty()) << "ended with the animation, long before 4 s";
        // After CHANGE_ANIMATION the item's name and the character part ways: the item still says
        // "stretch" while the character already plays its idle.
        EXPECT_EQ(cat->GetImage(), c.imageAfter);
        EXPECT_EQ(Probe::Lines(), std::vector<std::string>{"F" + std::to_string(start + 2) + " start:after"});
        EXPECT_EQ(ends.Count(), 0) << "no listener left to a deleted action";
    }

    // Ended by the character but deleted before its item's walk finished it (the room is left): the
    // listener goes with the action.
    cat->RunActions("SET_ANIMATION[stretch]");
    ASSERT_EQ(ends.Count(), 1);
    // Ticking the character directly skips the item's update. The end is reported and the action
    // marked finished, but nothing has yet taken it off the item, which is the state FinishActions
    // must cope with.
    cat->GetCharacter().Tick(0.1f);
    cat->GetCharacter().Tick(0.1f);
    ASSERT_TRUE(cat->GetActions().front()->IsFinished());
    cat->FinishActions();
    EXPECT_EQ(ends.Count(), 0);
    frames(6);
    // One still waiting when the room goes: the item takes its character down first.
    cat->RunActions("SET_ANIMATION[stretch]");
}

// The same text is run twice. Split by the room it does nothing and logs no complaint; run by the
// item it is a fade of 0.5 s, so a frame of 0.25 s brings the alpha to 0.5.
TEST_F(ItemActions, RoomListsSplitAtPointsAndHyphensSoInlineNumbersOnlyWorkFromItems) {
    HOMItem* item = AddItem("hidden");
    rooms_test::LogCapture log;
    room->RunActions("SHOW_ITEM[0.5]", false, "hidden");
    EXPECT_FALSE(item->visible) << "the room sees SHOW_ITEM[0 and 5], neither a keyword";
    EXPECT_TRUE(item->GetActions().empty());
    EXPECT_EQ(actions_test::Complaints(log), 0);
    item->RunActions("SHOW_ITEM[0.5]");
    EXPECT_TRUE(item->visible);
    Frames(item, 1, 0.25f);
    EXPECT_FLOAT_EQ(item->alpha, 0.5f) << "0.5 s fade";
}

} // namespace

namespace {

// A room that notes what the hint and sparkle keywords ask of it.
class NotingRoom : public hom::HOMRoom {
public:
    void ShowHintText(const std::string& hintName, float seconds, HOMItem*, int mode) override {
        asked.push_back("text:" + hintName + ":" + std::to_string(int(seconds)) + ":" + std::to_string(mode));
    }
    void HintItem(HOMItem* item, int) override { asked.push_back("hint:" + item->name); }
    void SparkleItem(HOMItem* item) override { asked.push_back("sparkle:" + item->name); }
    std::vector<std::string> asked;
};

TEST_F(ItemActions, HintAndSparkleKeywordsAskTheRoom) {
    auto* noting = new NotingRoom();
    // The fixture's room is replaced and now owns the noting one; the bare pointer is just for
    // reading its list. Items are added after Load, so that they belong to this room.
    room.reset(noting);
    ASSERT_TRUE(room->Load("r"));
    HOMItem* hinted = AddItem("hinted");
    HOMItem* lamp = AddItem("lamp");
    // Without parameters the hint text gets 4 s and mode 0; [7|1] sets both.
    hinted->RunActions("SHOW_HINT;SHOW_HINT[7|1];HINT_ITEM");
    lamp->RunActions("SHOW_HINT");
    EXPECT_EQ(noting->asked,
              (std::vector<std::string>{"text:hint_lamp:4:0", "text:hint_lamp:7:1", "hint:hinted"}))
        << "an item without a HintID shows no text";
    noting->asked.clear();
    // Turned off first, so that the keyword below is what switches it on.
    hinted->glint = false;
    hinted->RunActions("ENABLE_SPARKLING[1]");
    EXPECT_TRUE(hinted->glint);
    hinted->RunActions("SET_ACTIVE[0]");
    EXPECT_EQ(noting->asked, (std::vector<std::string>{"sparkle:hinted", "sparkle:hinted"}))
        << "switched on, and again after an active or visible change of a sparkling item";
    noting->asked.clear();
    // Switching off changes the item's flag and asks nothing of the room.
    hinted->RunActions("ENABLE_SPARKLING[0]");
    EXPECT_FALSE(hinted->glint);
    EXPECT_TRUE(noting->asked.empty());
}

} // namespace
