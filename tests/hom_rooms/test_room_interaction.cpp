// Using the inventory on a room: the item on the cursor and its flight home, combinations in either
// order with their failure texts, on a room item or on another item of the bar, picking up from the scene
// and from the bar, hints and find messages.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/game_rms.h"
#include "foundation/random.h"
#include "hom/actions/hom_action.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/actions/hom_journal.h"
#include "hom/data/hom_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_state.h"
#include "inventory_test_support.h"
#include "ui/sprite_set.h"

namespace rooms_test {
namespace {

// Item records added to those of the base fixture. key, gear, coin, bead and wrench have no record
// here and come from the fixture. Priority, CombineFailed and ReuseQuantity are set on just the
// items whose tests depend on them, so a field added to a plain one, such as plain, can change
// which text or hint wins.
constexpr const char* kRoomItems = R"(
  { Name = "box", IsVisible = true, IsActive = true, CombineFailed = "BOX_FAILED", HintID = "box",
    ShowHint = true },
  { Name = "chest", IsVisible = true, IsActive = true, ShowHint = true, HintID = "chest", Priority = 3 },
  { Name = "lamp", IsVisible = true, IsActive = true, ShowHint = true, HintID = "lamp", Priority = 3 },
  { Name = "door", IsVisible = true, IsActive = true, CombinationClickThru = true, OnUse = "open_door" },
  { Name = "plain", IsVisible = true, IsActive = true },
  { Name = "rm_gear", IsVisible = true, IsActive = true, IsInventory = true, AddInventory = "gear",
    FlyInFX = "fly_gear" },
  { Name = "coin_a", IsVisible = true, IsActive = true, IsInventory = true, AddInventory = "coin" },
  { Name = "tool", IsInventory = true, ReuseQuantity = 2 },
  { Name = "lid", IsInventory = true },
  { Name = "oiled", IsInventory = true, ShowFindMessage = true, Tooltip = "TT_OILED" },
)";

// A room that keeps the messages it was asked to show.
class MessageRoom : public hom::HOMRoom {
public:
    // Records the text without calling the base method, so no message is drawn. messages keeps the
    // whole sequence in order, while the seconds and the tag are those of the latest call.
    void ShowMessage(const std::string& textId, float seconds, int tag) override {
        messages.push_back(textId);
        lastSeconds = seconds;
        lastTag = tag;
    }
    std::vector<std::string> messages;
    float lastSeconds = 0.0f;
    int lastTag = 99;
};

// Item transitions as asked for, made and kept by a manager that records them.
class RecordingTransitions : public hom::HOMItemTransitionManager {
public:
    // Returning null tells the caller that no transition was made, so nothing flies and the
    // request is left behind as "spec:item", for example "fly_gear:rm_gear" for a room item.
    hom::HOMItemTransition* Create(const std::string& spec, hom::HOMItem* item, hom::HOMRoom*,
                                   const hom::HOMLayoutWaypoint*) override {
        asked.push_back(spec + ":" + (item ? item->name : std::string("-")));
        return nullptr;
    }
    // Writes the same "spec:name" format as Create, but from an inventory record, so one list
    // holds both kinds of request in the order they were made.
    hom::HOMItemTransition* CreateForRecord(const std::string& spec, const ItemInfo* record, hom::HOMRoom*,
                                            bool) override {
        asked.push_back(spec + ":" + (record ? record->Name : std::string("-")));
        return nullptr;
    }
    std::vector<std::string> asked;
};

// Action lists as asked for: "list@item", "-" for the room's own.
class RecordingActions : public hom::HOMActionFactory {
public:
    // Keeps a reference to the fixture's log, not a copy, so the log has to live as long as this
    // factory is installed. TearDown removes the factory while the log still exists.
    explicit RecordingActions(std::vector<std::string>& made) : made(made) {}
    // The output vector is left empty: a list that was asked for shows up in the log, but none of
    // its actions run. Room items asked to hide therefore remain where they are for the next case.
    void CreateActions(std::vector<hom::HOMAction*>&, const std::string& name, hom::HOMRoom*,
                       hom::HOMItem* item) override {
        made.push_back(name + "@" + (item ? item->name : std::string("-")));
    }
    std::vector<std::string>& made;
};

struct ActionLog {
    std::vector<std::string> made;
};

class InteractionTest : public InventoryFixture {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp, so that the extra records are in place for whatever it
        // builds from the item data.
        extraItems = kRoomItems;
        InventoryFixture::SetUp();
        std::filesystem::create_directories(folder / "save");
        store = std::make_unique<HOMGameRMS>((folder / "save").string() + "/", "i.sav");
        store->Load();
        store->AddProfile("ann", "english", "");
        // The singleton gets a plain pointer and the fixture keeps ownership, which is why
        // TearDown clears the instance before it destroys the store.
        GameRMS::SetInstance(store.get());
        inventory = hom::HOMInventory::Instance();
        ASSERT_NE(inventory, nullptr);
        // Seven slots. The arrow test depends on this number for how far nine entries scroll.
        inventory->BindUI(MakePanel(7), 7);
        auto recording = std::make_unique<RecordingTransitions>();
        // Taken before the move below hands the object to the manager. From then on this pointer
        // is a view for reading the requests and must not be deleted.
        transitions = recording.get();
        hom::HOMItemTransitionManager::SetInstanceForTests(std::move(recording));
        // The rules are written with a fixed ItemA and ItemB, and DeleteA or DeleteB refers to
        // those sides, whichever of the two is carried. Several rules leave out Result or the
        // delete flags on purpose of their tests: key with chest, for instance, changes nothing
        // but still counts as a success.
        Write("infos/combinations.lua", R"(Combinations = {
  { ItemA = "key", ItemB = "box", Result = "oiled", DeleteA = true },
  { ItemA = "key", ItemB = "chest", Prerequisite = "chest_found", RequisiteString = "NEED_CHEST_FOUND" },
  { ItemA = "lid", ItemB = "plain", Result = "oiled", KeepResultOnCursor = true, DeleteA = true },
  { ItemA = "tool", ItemB = "lamp", Action = "fix_lamp", DeleteA = true },
  { ItemA = "tool", ItemB = "chest" },
  { ItemA = "lid", ItemB = "lamp", Journal = "jn_lamp" },
  { ItemA = "gear", ItemB = "lid", Result = "oiled", DeleteA = true, DeleteB = true, KeepResultOnCursor = true },
  { ItemA = "wrench", ItemB = "bead", Result = "oiled", DeleteA = true },
  { ItemA = "key", ItemB = "tool", Prerequisite = "tool_known", RequisiteString = "NEED_TOOL_KNOWN" },
})");
        // Drops rules and hints already held in memory, so that the next use reads the files of
        // this test's folder.
        CombinationData::ResetForTests();
        HintData::ResetForTests();
        drag = hom::HOMDragItem::Instance();
        ASSERT_NE(drag, nullptr);
        WriteRooms({{"hall", "", ""}});
        room = std::make_unique<MessageRoom>();
        ASSERT_TRUE(room->Load("hall"));
        // Items side by side on a row, 0.1 wide, from x 0.1.
        const char* names[] = {"box", "chest", "lamp", "door", "plain", "rm_gear", "coin_a", "key"};
        // Item i covers x from 0.1 * (i + 1) over a width of 0.1, and y from 0.2 to 0.3. box spans
        // 0.1 to 0.2 and key, the last, 0.8 to 0.9. Any point below y 0.3 therefore misses them
        // all, which the empty click relies on.
        for (int i = 0; i < 8; ++i) {
            auto* item = new hom::HOMItem(room.get());
            item->Init(names[i], "", 0, 0, 10, 10, 0, "");
            // Position, size and flags are set after Init, so they replace whatever Init or the
            // item's record gave them and the layout stays the same for every item.
            item->visible = item->active = true;
            item->position = math::Vec2(0.1f * float(i + 1), 0.2f);
            item->size = math::Vec2(0.1f, 0.1f);
            room->items.Add(item);
        }
        actions = std::make_unique<ActionLog>();
        hom::HOMActionFactory::SetInstance(std::make_unique<RecordingActions>(actions->made));
        // Large icons as sprite entries without pictures: the carried item and its flights exist.
        ui::SpriteSet& sprites = ui::SpriteSet::Instance();
        // With deferred loading on, an entry can be registered although its picture file does not
        // exist. The flag is put back right after, so it covers these entries alone.
        sprites.deferredLoading = true;
        // coin, bead, wrench and a1 are left out here. The cursor picture test needs bead, coin
        // and a1 to lack a large icon.
        for (const char* name : {"key", "box", "gear", "lid", "tool", "oiled"})
            sprites.AddSprite(std::string("icon_") + name + "_lg", "none.png", 1, 1, false, false, 0, 0,
                              false, 0, false);
        sprites.deferredLoading = false;
    }
    // Between the cases of a table: nothing carried or flying, an empty bar, nothing recorded.
    void Reset() {
        // Clears the cursor, the bar and the records, but neither the keywords in the store nor
        // changes made to the room's items. A case that depends on those has to set them itself,
        // as the find message cases do with the active flag.
        drag->Release(false, true);
        drag->Clear();
        inventory->Clear();
        inventory->Refresh();
        transitions->asked.clear();
        room->messages.clear();
        actions->made.clear();
        hom::HOMAudioManager::Instance().ClearCalls();
    }
    void TearDown() override {
        // Looked up again and checked for null because TearDown also runs after SetUp has stopped
        // at a failed assertion, when there may be no inventory.
        if (hom::HOMInventory* current = hom::HOMInventory::Instance())
            current->BindUI(nullptr, 0);
        // The room goes first, while the factory, the sprites, the store and the item data its
        // items were made with are still there.
        room.reset();
        hom::HOMActionFactory::SetInstance(nullptr);
        ui::SpriteSet::ResetForTests();
        // The order matters: the store is destroyed on the next line, and the singleton would
        // otherwise be left pointing at it.
        GameRMS::SetInstance(nullptr);
        store.reset();
        CombinationData::ResetForTests();
        HintData::ResetForTests();
        InventoryFixture::TearDown();
    }
    hom::HOMItem* Item(const std::string& name) const { return room->items.FindByName(name); }
    // The centre of the item, for example (0.25, 0.25) for chest. The result of the lookup is used
    // unchecked, so the name has to be one of the eight items placed in SetUp; lid, tool and oiled
    // are not among them.
    math::Vec2 At(const std::string& name) const { return Item(name)->position + Item(name)->size * 0.5f; }
    // Puts the item into the bar and picks it up directly, without a click. Pick accepts a single
    // gear this way, although a click on the bar refuses an incomplete set. A failed assertion
    // here leaves this helper but not the calling test.
    void Carry(const std::string& name, int count = 1) {
        ASSERT_TRUE(inventory->AddItem(name, true, count));
        ASSERT_TRUE(drag->Pick(ItemData::Instance().Find(name)));
    }
    // Gives the events of one record in the order they were played, matched by the record's
    // address, so sounds of the other item or of the room do not mix in. Many tests compare the
    // first event alone, which leaves room for later ones.
    std::vector<int> RecordSounds(const std::string& record) {
        std::vector<int> events;
        const ItemInfo* info = ItemData::Instance().Find(record);
        for (const auto& call : hom::HOMAudioManager::Instance().GetCalls())
            if (call.what == "itemdata" && call.object == info)
                events.push_back(call.event);
        return events;
    }

    std::unique_ptr<HOMGameRMS> store;
    std::unique_ptr<MessageRoom> room;
    // Not owned; the manager installed in SetUp holds the object.
    RecordingTransitions* transitions = nullptr;
    hom::HOMDragItem* drag = nullptr;
    std::unique_ptr<ActionLog> actions;
};

TEST_F(InteractionTest, ARuleAppliesInEitherOrderAndDeletesTheSidesItNames) {
    // {carried, room item, the carried item stays in the bar, the room item is hidden}
    struct Case {
        const char* carried;
        const char* target;
        bool carriedKept;
        bool targetHidden;
    };
    // The rule is key with box and DeleteA, so it names the key in both cases. Carried, the key
    // leaves the bar and box stays in the room. With box carried, the key is the room item: it is
    // hidden, and box goes back to its slot.
    const Case cases[] = {{"key", "box", false, false}, {"box", "key", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carried);
        Reset();
        Carry(c.carried);
        room->OnSceneClick(At(c.target), false);
        EXPECT_EQ(drag->GetCarried(), nullptr) << "its use is done: used up, or back in the bar";
        EXPECT_TRUE(drag->GetReturns().empty()) << "a used item is dropped, it does not fly home";
        EXPECT_EQ(inventory->HasItem(c.carried, true, false), c.carriedKept);
        if (c.carriedKept) {
            EXPECT_FALSE(inventory->FindEntry(c.carried)->carried) << "its slot shows it again at once";
        }
        EXPECT_TRUE(inventory->HasItem("oiled", true, false)) << "no transition: the result is added at once";
        // The request is made even though the recorder answers null. That answer is what sends the
        // result straight into the bar, as the line above checks.
        EXPECT_EQ(transitions->asked, (std::vector<std::string>{"go_inv:oiled"}));
        EXPECT_EQ(room->messages, (std::vector<std::string>{"FOUND_ALL_oiled"}));
        // The room item is not changed directly; hiding it is seen as the action list HIDE_ITEM
        // asked for with that item. A count of one or more becomes true.
        const bool hidden =
            std::count(actions->made.begin(), actions->made.end(), "HIDE_ITEM@" + std::string(c.target));
        EXPECT_EQ(hidden, c.targetHidden);
        EXPECT_EQ(RecordSounds(c.carried).front(), hom::kSoundOnCorrect);
    }
}

TEST_F(InteractionTest, AFailureSaysTheMostSpecificTextAndSendsTheItemHome) {
    // {carried, room item, text}
    struct Case {
        const char* carried;
        const char* target;
        const char* text;
    };
    // The rows go from the most specific text to the least. The key has a text of its own,
    // KEY_FAILED, yet on chest the rule's RequisiteString is shown instead. On plain, which has no
    // text, the key's own appears, and gear on plain has nothing left but the default.
    const Case cases[] = {
        {"key", "chest", "NEED_CHEST_FOUND"}, // a rule whose prerequisite does not hold
        {"gear", "box", "BOX_FAILED"},        // no rule: the room item's text first
        {"key", "plain", "KEY_FAILED"},       // then the carried item's
        {"gear", "plain", "DEFAULT_COMBINE_FAILED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.carried) + " on " + c.target);
        Reset();
        Carry(c.carried);
        room->OnSceneClick(At(c.target), false);
        EXPECT_EQ(room->messages, (std::vector<std::string>{c.text}));
        EXPECT_FLOAT_EQ(room->lastSeconds, 4.0f);
        EXPECT_EQ(RecordSounds(c.carried), (std::vector<int>{hom::kSoundOnWrong}));
        EXPECT_EQ(drag->GetCarried(), nullptr);
        ASSERT_EQ(drag->GetReturns().size(), 1u) << "it flies back";
        EXPECT_TRUE(inventory->FindEntry(c.carried)->carried) << "hidden in its slot until it lands";
        // A flight takes half a second, so 0.6 is past its end. The landing has two effects that
        // belong together: the flight is removed and the slot shows the item again.
        drag->Update(0.6f);
        EXPECT_TRUE(drag->GetReturns().empty());
        EXPECT_FALSE(inventory->FindEntry(c.carried)->carried);
    }
    // Once the story says so, the same rule applies.
    Reset();
    // Fulfils the Prerequisite of the key and chest rule. That rule has no Result and no delete
    // flag, so success shows only in the sound, in the missing message and in the key going back
    // without a flight.
    store->SetKeywords("chest_found", false, nullptr, true);
    Carry("key");
    room->OnSceneClick(At("chest"), false);
    EXPECT_TRUE(room->messages.empty());
    EXPECT_EQ(RecordSounds("key").front(), hom::kSoundOnCorrect);
    EXPECT_EQ(drag->GetCarried(), nullptr) << "a kept item goes back to the bar";
    EXPECT_TRUE(drag->GetReturns().empty());
    EXPECT_TRUE(inventory->HasItem("key", true, false));
    EXPECT_FALSE(inventory->FindEntry("key")->carried);
}

TEST_F(InteractionTest, AResultKeptOnTheCursorReplacesTheCarriedItemAtOnce) {
    // KeepResultOnCursor puts the result in hand, yet it is still entered in the bar and marked as
    // carried. As it has no way to travel, no go_inv transition is asked for.
    Carry("lid");
    room->OnSceneClick(At("plain"), false);
    EXPECT_EQ(drag->GetCarried(), ItemData::Instance().Find("oiled"));
    EXPECT_TRUE(drag->GetReturns().empty());
    EXPECT_FALSE(inventory->HasItem("lid", true, false));
    EXPECT_TRUE(inventory->FindEntry("oiled")->carried);
    EXPECT_TRUE(transitions->asked.empty());
}

TEST_F(InteractionTest, AReusableToolStaysOnTheCursorForItsUses) {
    // ReuseQuantity is 2 and the rule has DeleteA. The first use raises useCount to 1 and the
    // delete is held back; the second use reaches 2, and only then does the tool leave the cursor
    // and the bar.
    Carry("tool");
    room->OnSceneClick(At("lamp"), false);
    EXPECT_EQ(drag->GetCarried(), ItemData::Instance().Find("tool")) << "one use of two";
    EXPECT_EQ(inventory->FindEntry("tool")->useCount, 1);
    // The rule's Action is asked for with the room item as its subject, not with the tool. The
    // rule does not delete the lamp, so the second click finds it in the same place.
    EXPECT_EQ(std::count(actions->made.begin(), actions->made.end(), "fix_lamp@lamp"), 1)
        << "the lamp stays and runs it";
    room->OnSceneClick(At("lamp"), false);
    EXPECT_EQ(drag->GetCarried(), nullptr);
    EXPECT_FALSE(inventory->HasItem("tool", true, false));
}

TEST_F(InteractionTest, AClickThroughItemGetsItsOwnClickAndRightOrEmptyClicksSendTheItemBack) {
    Carry("key");
    // No rule joins key and door. CombinationClickThru turns what would be a failed combination
    // into an ordinary click, so the door's OnUse list is asked for and the key is not sent home.
    room->OnSceneClick(At("door"), false);
    EXPECT_TRUE(room->messages.empty()) << "no failure text";
    EXPECT_EQ(std::count(actions->made.begin(), actions->made.end(), "open_door@door"), 1);
    EXPECT_EQ(drag->GetCarried(), ItemData::Instance().Find("key")) << "the key is still held";

    // The target is plain, where a left click would say KEY_FAILED, so the missing text is due to
    // the right button.
    room->OnSceneClick(At("plain"), true);
    EXPECT_EQ(drag->GetCarried(), nullptr);
    EXPECT_EQ(drag->GetReturns().size(), 1u);
    EXPECT_TRUE(room->messages.empty()) << "a right click says nothing";
    EXPECT_EQ(RecordSounds("key"), (std::vector<int>{hom::kSoundOnInventory}));

    // Lets the flight land, since an item on its way home cannot be picked from the bar.
    drag->Update(1.0f);
    ASSERT_TRUE(drag->Pick(ItemData::Instance().Find("key")));
    // The point lies below the row of items. With no room item hit, the default text is used even
    // though the key has a failure text of its own.
    room->OnSceneClick(math::Vec2(0.5f, 0.7f), false);
    EXPECT_EQ(drag->GetCarried(), nullptr);
    EXPECT_EQ(room->messages, (std::vector<std::string>{"DEFAULT_COMBINE_FAILED"}));
}

// The item meant for the carried one may lie out of view: a click on an arrow's place scrolls the bar under
// the carried item, which stays in hand, also when that click hides the arrow at the bar's end; a right
// click there, or a click on the bar beside the arrows, still puts it back.
TEST_F(InteractionTest, AClickOnTheBarsArrowKeepsTheCarriedItemInHand) {
    Carry("key");
    for (int i = 1; i <= 8; ++i)
        inventory->AddItem("a" + std::to_string(i), true, 1);
    // The key and a1 to a8 make nine entries for seven slots, so at its end the bar starts at
    // entry 9 - 7 = 2. That is also why the right arrow is hidden two lines further down.
    ASSERT_EQ(inventory->GetFirstVisible(), 2);
    const math::Vec2 leftArrow(0.025f, 0.95f);
    const math::Vec2 rightArrow(0.975f, 0.95f);
    ASSERT_FALSE(Widget("inv_right_arrow")->visible);
    // The left place comes first because the bar stands at its right end, where there is nothing
    // more to scroll to on the other side.
    for (const math::Vec2& at : {leftArrow, rightArrow}) {
        ASSERT_TRUE(inventory->IsOnArrow(at));
        room->OnInventoryClick(at, false);
        EXPECT_EQ(drag->GetCarried(), ItemData::Instance().Find("key"));
        EXPECT_TRUE(drag->GetReturns().empty());
    }
    // The same height as the arrows but a little further in, so it lies on the bar and not on the
    // arrow. The last click uses this point for the opposite outcome.
    EXPECT_FALSE(inventory->IsOnArrow(math::Vec2(0.075f, 0.95f)));
    room->OnInventoryClick(leftArrow, true);
    EXPECT_EQ(drag->GetCarried(), nullptr);
    ASSERT_TRUE(drag->Pick(ItemData::Instance().Find("key")));
    room->OnInventoryClick(math::Vec2(0.075f, 0.95f), false);
    EXPECT_EQ(drag->GetCarried(), nullptr);
}

TEST_F(InteractionTest, TheBarGivesOnlyCompleteSetsAndPicksUpFromTheSceneFly) {
    // gear is complete at three. With two in the bar the click gives a message and nothing in
    // hand.
    inventory->AddItem("gear", true, 2);
    room->OnInventoryClick(SlotCentre(0), false);
    EXPECT_EQ(drag->GetCarried(), nullptr);
    EXPECT_EQ(room->messages, (std::vector<std::string>{"NEED_COMPLETE_SET"}));
    // The third gear lies in the room: picking it up asks for its fly-in.
    room->OnSceneClick(At("rm_gear"), false);
    EXPECT_EQ(transitions->asked, (std::vector<std::string>{"fly_gear:rm_gear"}));
    EXPECT_EQ(room->hoverItem, nullptr);
    // The bar is filled up by hand, so that a complete set does not depend on the fly-in that was
    // merely recorded.
    inventory->AddItem("gear", true, 1);
    room->messages.clear();
    room->OnInventoryClick(SlotCentre(0), false);
    EXPECT_EQ(drag->GetCarried(), ItemData::Instance().Find("gear"));
    EXPECT_EQ(room->messages, (std::vector<std::string>{"TT_GEAR"}));
    // A full set is not picked up again; nor is an item held by a state that is not passive.
    transitions->asked.clear();
    // The hand has to be empty first: with gear on the cursor the next click would be an attempt
    // to combine it with rm_gear, not a pick-up.
    drag->Release(true, true);
    room->OnSceneClick(At("rm_gear"), false);
    EXPECT_TRUE(transitions->asked.empty());
    // The state is not marked as passive, and its data is reset so that the new file is read.
    // coin_a could be picked up otherwise, so the missing request comes from the state.
    Write("infos/itemstates.lua", "ItemStates = { { Name = 'spinning', Duration = 0 } }");
    ItemStateData::ResetForTests();
    Item("coin_a")->SetState("spinning", true);
    room->OnSceneClick(At("coin_a"), false);
    EXPECT_TRUE(transitions->asked.empty());
    // The TearDown above does not reset the state data, so the test removes its own state here.
    ItemStateData::ResetForTests();
}

TEST_F(InteractionTest, TheCarriedItemCombinesWithAnotherItemOfTheBarUnderItsRule) {
    // The bar in slot order ("name:count"; the carried item is one of them, picked up), the item whose slot
    // is clicked, a right click; then what the cursor carries ("-" nothing), what the bar holds and no
    // longer holds, the message ("" none), the return flights and the carried item's first sound.
    struct Case {
        const char* name;
        const char* bar;
        const char* carried;
        const char* onto;
        bool right;
        const char* after;
        const char* held;
        const char* gone;
        const char* message;
        size_t flights;
        int sound;
    };
    // Some rows differ from the same clicks in a room. Without a rule, the key goes home silently
    // and KEY_FAILED is not shown. An incomplete gear set gives no NEED_COMPLETE_SET either, as
    // the click is a use of the lid and not a pick-up. In the wrench row the rule has DeleteA, but
    // the wrench has uses left and is kept.
    const Case cases[] = {
        {"the result replaces both on the cursor", "lid:1 gear:3", "gear", "lid", false, "oiled", "oiled",
         "gear lid", "", 0, hom::kSoundOnCorrect},
        {"either way round", "gear:3 lid:1", "lid", "gear", false, "oiled", "oiled", "gear lid", "", 0,
         hom::kSoundOnCorrect},
        {"a tool with uses left stays in hand, the result goes to the bar", "bead:1 wrench:1", "wrench",
         "bead", false, "wrench", "bead wrench oiled", "", "FOUND_ALL_oiled", 0, hom::kSoundOnCorrect},
        {"kept by its rule, it goes back to its slot beside the result", "key:1 box:1", "box", "key", false,
         "-", "box oiled", "key", "FOUND_ALL_oiled", 0, hom::kSoundOnCorrect},
        {"an unmet prerequisite says why and sends it home", "tool:1 key:1", "key", "tool", false, "-",
         "key tool", "oiled", "NEED_TOOL_KNOWN", 1, hom::kSoundOnWrong},
        {"an incomplete set does not combine", "gear:2 lid:1", "lid", "gear", false, "-", "gear lid", "oiled",
         "", 1, hom::kSoundOnInventory},
        {"no rule: it goes home", "lid:1 key:1", "key", "lid", false, "-", "key lid", "oiled", "", 1,
         hom::kSoundOnInventory},
        {"a right click only puts it back", "lid:1 gear:3", "gear", "lid", true, "-", "gear lid", "oiled", "",
         1, hom::kSoundOnInventory},
    };
    // Splits at white space, so an empty text gives an empty list. That is how "" in the table
    // stands for no message and for nothing gone.
    auto words = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string word; in >> word;)
            out.push_back(word);
        return out;
    };
    // Keeps the pointer far from the bar, because a flight that starts near its slot ends at once
    // and the expected flight counts of 1 would fail.
    MoveMouse(0.5f, 0.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        for (const std::string& held : words(c.bar)) {
            // Each entry needs its colon: "gear:3" becomes the name gear and the count 3.
            const size_t colon = held.find(':');
            ASSERT_TRUE(inventory->AddItem(held.substr(0, colon), true, std::stoi(held.substr(colon + 1))));
        }
        ASSERT_TRUE(drag->Pick(ItemData::Instance().Find(c.carried)));
        // The slot is found by the name it shows, so the rows need not know which slot the item
        // landed in.
        const std::vector<std::string> shown = Shown();
        const auto slot = std::find(shown.begin(), shown.end(), c.onto);
        ASSERT_NE(slot, shown.end());
        room->OnInventoryClick(SlotCentre(int(slot - shown.begin())), c.right);

        const ItemInfo* now = drag->GetCarried();
        EXPECT_EQ(now ? now->Name : std::string("-"), c.after);
        for (const std::string& name : words(c.held))
            EXPECT_TRUE(inventory->HasItem(name, true, false)) << name;
        for (const std::string& name : words(c.gone))
            EXPECT_FALSE(inventory->HasItem(name, true, false)) << name;
        EXPECT_EQ(room->messages, words(c.message));
        EXPECT_EQ(drag->GetReturns().size(), c.flights);
        const std::vector<int> sounds = RecordSounds(c.carried);
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.front(), c.sound);
    }
}

TEST_F(InteractionTest, AFlightEndsAtOnceWithoutAShownSlotOrNearItAndBlocksPickingMeanwhile) {
    inventory->AddItem("key", true, 1);
    const ItemInfo* key = ItemData::Instance().Find("key");
    // Far from its slot: half a second in the air, not pickable meanwhile.
    MoveMouse(0.5f, 0.3f);
    ASSERT_TRUE(drag->Pick(key));
    EXPECT_EQ(drag->FindPickableItem(SlotCentre(0), nullptr), nullptr) << "carried";
    drag->Release(true, true);
    ASSERT_EQ(drag->GetReturns().size(), 1u);
    EXPECT_FLOAT_EQ(drag->GetReturns().front()->timer.remaining, 0.5f);
    EXPECT_EQ(drag->GetReturns().front()->turns, 0);
    // The flag is cleared by hand while the item is in the air. Both the flag and the flight block
    // picking, and without this line the next check could pass because of the flag alone.
    inventory->FindEntry("key")->carried = false;
    EXPECT_EQ(drag->FindPickableItem(SlotCentre(0), nullptr), nullptr) << "still flying";
    // 0.4 of 0.5 seconds leaves the flight running; the 0.2 that follow bring it to 0.6 and it
    // lands.
    drag->Update(0.4f);
    EXPECT_EQ(drag->GetReturns().size(), 1u);
    drag->Update(0.2f);
    EXPECT_TRUE(drag->GetReturns().empty());
    EXPECT_EQ(drag->FindPickableItem(SlotCentre(0), nullptr), key);

    // No slot shows it: the flight ends at the next update.
    inventory->BindUI(nullptr, 0);
    // With the panel unbound there is no slot to fly to. Release still makes a return, but its
    // timer is already below zero, so even an update of 0 seconds completes it and clears the
    // carried flag.
    ASSERT_TRUE(drag->Pick(key));
    drag->Release(true, true);
    ASSERT_EQ(drag->GetReturns().size(), 1u);
    EXPECT_LT(drag->GetReturns().front()->timer.remaining, 0.0f);
    drag->Update(0.0f);
    EXPECT_FALSE(inventory->FindEntry("key")->carried);
}

// An item whose cursor picture is missing is held with its bar picture (the numbered one of an indexed
// item), and the log names what is missing; with neither, it is still held and the log says so.
TEST_F(InteractionTest, AnItemWithoutItsCursorPictureIsHeldWithItsBarPicture) {
    ui::SpriteSet& sprites = ui::SpriteSet::Instance();
    sprites.deferredLoading = true;
    // bead gets a plain bar picture and coin a numbered one, where the 2 matches the count carried
    // below. a1 gets neither, and key already has its large icon from SetUp.
    sprites.AddSprite("icon_bead_sm", "none.png", 1, 1, false, false, 0, 0, false, 0, false);
    sprites.AddSprite("icon_coin_sm_2", "none.png", 1, 1, false, false, 0, 0, false, 0, false);
    sprites.deferredLoading = false;
    struct Case {
        const char* item;
        int count;
        const char* shown; // the picture's name, "" for none
    } cases[] = {
        {"key", 1, "icon_key_lg"}, {"bead", 1, "icon_bead_sm"}, {"coin", 2, "icon_coin_sm_2"}, {"a1", 1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Reset();
        // Opened after Reset and just before the pick-up, so each count covers one case.
        LogCapture log;
        Carry(c.item, c.count);
        EXPECT_EQ(drag->GetCarried(), ItemData::Instance().Find(c.item));
        EXPECT_EQ(drag->GetPicture().HasImage(), *c.shown != '\0');
        if (*c.shown) {
            EXPECT_EQ(drag->GetPicture().GetName(), c.shown);
        }
        // True for a1 as well, which has no picture to fall back on: the message is about the
        // missing large icon, whether or not another picture takes its place.
        const bool substituted = std::string(c.shown) != "icon_key_lg";
        EXPECT_EQ(log.Count(std::string("Item ") + c.item + " has no cursor picture icon_" + c.item + "_lg"),
                  substituted ? 1 : 0);
    }
}

TEST_F(InteractionTest, ALockedItemStaysOnTheCursorWhileTheInventoryHoldsIt) {
    Carry("key");
    // While locked, Release has no effect as long as the inventory still has the item. Once it has
    // been removed, the same call empties the cursor and also takes the lock away, so the next
    // item is not locked by accident.
    drag->SetLocked(true);
    drag->Release(true, true);
    EXPECT_EQ(drag->GetCarried(), ItemData::Instance().Find("key"));
    inventory->RemoveItem("key", false);
    drag->Release(true, true);
    EXPECT_EQ(drag->GetCarried(), nullptr);
    EXPECT_FALSE(drag->IsLocked());
}

TEST_F(InteractionTest, HintsPreferHigherPrioritiesButNotTheItemHintedLast) {
    // chest and lamp have priority 3, box the lowest: the two first take turns.
    std::vector<std::string> hinted;
    // A fixed seed makes the choice between chest and lamp repeatable. The checks hold for either
    // start.
    util::SeedRand(7);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(room->ShowHint(0));
        // hintMemory keeps the last hinted item under the room's name. Leaving that one out while
        // another is available makes the two items of priority 3 alternate, and box does not get a
        // turn.
        hinted.push_back(room->hintMemory["hall"]);
    }
    for (size_t i = 1; i < hinted.size(); ++i) {
        EXPECT_NE(hinted[i], hinted[i - 1]);
        EXPECT_TRUE(hinted[i] == "chest" || hinted[i] == "lamp") << hinted[i];
    }
    // Alone, the same item is hinted again; none at all gives false.
    Item("chest")->hint = false;
    // Only lamp is left with a hint. Two calls are made because the first may still follow a hint
    // for chest; the second is certain to repeat lamp.
    Item("box")->hint = false;
    ASSERT_TRUE(room->ShowHint(0));
    ASSERT_TRUE(room->ShowHint(0));
    EXPECT_EQ(room->hintMemory["hall"], "lamp");
    Item("lamp")->hint = false;
    EXPECT_FALSE(room->ShowHint(0));
}

TEST_F(InteractionTest, HintTextsFollowKeywordsThenTheRoomThenTheDefault) {
    // The box record has a text at each level: a default, one for the room hall and two bound to
    // keywords. The steps below raise the level one at a time.
    Write("infos/hints.lua", R"(Hints = {
  { Name = "box", DefaultDesc = "HINT_BOX", Keyword1 = "a", Desc1 = "HINT_A", Keyword2 = "b", Desc2 = "HINT_B",
    Room1 = "hall", RoomDesc1 = "HINT_HALL" },
  { Name = "box_explicit", DefaultDesc = "HINT_BOX_EXPLICIT" },
})");
    HintData::ResetForTests();
    // A name without a record is given back as it is.
    EXPECT_EQ(room->GetHintText("nothing"), "nothing");
    EXPECT_EQ(room->GetHintText("box"), "HINT_HALL");
    store->SetKeywords("a", false, nullptr, true);
    // A keyword pair outranks the room's text, which still applies. Once b is set as well, both
    // pairs hold and the later one wins.
    EXPECT_EQ(room->GetHintText("box"), "HINT_A");
    store->SetKeywords("b", false, nullptr, true);
    EXPECT_EQ(room->GetHintText("box"), "HINT_B") << "the last pair that holds";
    // When the hint is shown rather than just looked up, the record with the suffix _explicit is
    // preferred. Without it the text would come from box, which by now gives HINT_B.
    room->ShowHintText("box", 3.0f, nullptr, 1);
    EXPECT_EQ(room->messages.back(), "HINT_BOX_EXPLICIT");
    EXPECT_FLOAT_EQ(room->lastSeconds, 3.0f);
}

TEST_F(InteractionTest, FindMessagesCountWhatIsLeftInTheRoom) {
    // {gears held, the room's gear still usable, message}
    struct Case {
        int held;
        bool roomGear;
        const char* text;
    };
    // A set is three gears. rm_gear counts as one more because its AddInventory names gear. With
    // one held and that one usable, there is more to find here; with two held and none usable, the
    // set is partial; with three it is complete.
    const Case cases[] = {
        {1, true, "FIND_MORE_gear"}, {2, false, "FOUND_PARTIAL_gear"}, {3, false, "FOUND_ALL_gear"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reset();
        inventory->AddItem("gear", true, c.held);
        Item("rm_gear")->active = c.roomGear;
        room->ShowFindMessage("gear");
        EXPECT_EQ(room->messages, (std::vector<std::string>{c.text}));
    }
    room->messages.clear();
    room->ShowFindMessage("key");
    EXPECT_TRUE(room->messages.empty()) << "the key shows no find message";
}

TEST_F(InteractionTest, ARuleWithAJournalEntryAddsItToTheJournal) {
    Write("infos/journal.lua", "Journal = {\n{ ID = 'jn_lamp', Title = 'one' },\n}\n");
    // Both the journal's data and the journal itself are reset, so that the entries come from the
    // file just written and the list starts empty.
    JournalData::ResetForTests();
    hom::HOMJournal::ResetForTests();
    hom::JournalEnabled = true;
    hom::HOMJournal* journal = hom::HOMJournal::Current();
    ASSERT_NE(journal, nullptr);
    Carry("lid");
    // The lid and lamp rule has nothing but a Journal field, so the new entry is its whole effect.
    room->OnSceneClick(At("lamp"), false);
    ASSERT_EQ(journal->entries.size(), 1u);
    EXPECT_EQ(journal->entries[0]->GetID(), "jn_lamp");
    EXPECT_EQ(journal->currentIndex, 0) << "selected";

    // A game without a journal passes over the field.
    Reset();
    // The same click again with the flag off: the count has to stay at the entry made above.
    hom::JournalEnabled = false;
    Carry("lid");
    room->OnSceneClick(At("lamp"), false);
    EXPECT_EQ(journal->entries.size(), 1u);
    JournalData::ResetForTests();
    // Ends the use of the journal pointer taken above; the flag is left off.
    hom::HOMJournal::ResetForTests();
}

} // namespace
} // namespace rooms_test
