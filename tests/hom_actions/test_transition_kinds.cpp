// Item transitions: the inventory flight that holds its unit back until it lands, the pop of a found
// item, the glide to a waypoint, the factory's kinds, and the manager's ticking, freezing and Cancel.
#include "graphics/image.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/data/hom_item_save_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/kinds/hom_sprite_item.h"
#include "hom_rooms/inventory_test_support.h"
#include "sound_test_support.h"
#include "ui/sprite_set.h"

namespace {

// A room that notes the find messages it was asked for.
class FindRoom : public hom::HOMRoom {
public:
    // The name is only noted, so a test can see when a flight reports its find and under which
    // name.
    void ShowFindMessage(const std::string& itemName) override { found.push_back(itemName); }
    std::vector<std::string> found;
};

class TransitionTest : public rooms_test::InventoryFixture {
protected:
    void SetUp() override {
        // The extra rows are set before the base SetUp runs. The item rm_gear adds "gear" to the
        // inventory, so the name in the room and the name in the inventory differ and the tests
        // can tell which one is used.
        extraItems = R"(
  { Name = "rm_gear", IsVisible = true, IsActive = true, IsInventory = true, AddInventory = "gear" },
  { Name = "vase", IsVisible = true, IsActive = true },
)";
        InventoryFixture::SetUp();
        inventory->BindUI(MakePanel(7), 7);
        Write("infos/sounds.lua", "Sounds = { { Name = 'gear', OnInventory = 'clink' } }");
        // Dropping the sound data that may already be loaded lets the file just written take
        // effect.
        SoundData::ResetForTests();
        WriteRooms({{"hall", "", ""}, {"attic", "", ""}});
        room = std::make_unique<FindRoom>();
        ASSERT_TRUE(room->Load("hall"));
        // Both items are 0.1 wide and high, so the gear's centre is (0.35, 0.25) and the vase's
        // (0.65, 0.45). The flight tests rely on these numbers.
        gear = AddItem(*room, "rm_gear", math::Vec2(0.3f, 0.2f));
        vase = AddItem(*room, "vase", math::Vec2(0.6f, 0.4f));
        // Cleared last, so that no sound from the setup is counted in a test.
        hom::HOMAudioManager::Instance().ClearCalls();
    }
    void TearDown() override {
        // Transitions point at the room and its items, so they go first, while those still exist.
        Manager().Clear();
        room.reset();
        SoundData::ResetForTests();
        InventoryFixture::TearDown();
    }
    // The item is handed to the room's list and the caller keeps a plain pointer, good only while
    // the room lives. Its data comes from the record of the same name, so the records must be
    // loaded before.
    static hom::HOMItem* AddItem(hom::HOMRoom& owner, const std::string& name, math::Vec2 pos) {
        auto* item = new hom::HOMItem(&owner);
        item->name = name;
        item->data = ItemData::Instance().Find(name);
        item->position = pos;
        item->size = math::Vec2(0.1f, 0.1f);
        owner.items.Add(item);
        return item;
    }
    static hom::HOMItemTransitionManager& Manager() { return hom::HOMItemTransitionManager::Instance(); }
    // Returns -1 when the inventory has no such entry, which differs from 0, an entry whose units
    // are all still held back.
    int Shown(const std::string& name) const {
        const hom::HOMInventoryEntry* entry = inventory->FindEntry(name);
        return entry ? hom::HOMInventorySlot::ShownCount(*entry) : -1;
    }
    // Many short steps instead of one long one let a transition pass through its phases as it
    // would over frames.
    static void Ticks(int count, float step) {
        for (int i = 0; i < count; ++i)
            Manager().Tick(step);
    }

    std::unique_ptr<FindRoom> room;
    hom::HOMItem* gear = nullptr;
    hom::HOMItem* vase = nullptr;
};

TEST_F(TransitionTest, AFlightHoldsItsUnitBackUntilItLands) {
    // Creating the flight already adds the unit to the inventory. Only the count the slot shows
    // waits for the landing.
    hom::HOMItemTransition* flight = Manager().Create("go_inv", gear, room.get(), nullptr);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->itemData, gear->data);
    ASSERT_NE(inventory->FindEntry("gear"), nullptr) << "added at the start";
    EXPECT_EQ(inventory->FindEntry("gear")->count, 1);
    EXPECT_EQ(Shown("gear"), 0) << "held back while it flies";
    // It flies to the centre of the slot that shows the entry.
    EXPECT_NEAR(flight->to.x, rooms_test::InventoryFixture::SlotCentre(0).x, 1e-5f);
    // The start is the item's centre, not its corner: 0.3 + 0.05 across and 0.2 + 0.05 down.
    EXPECT_NEAR(flight->from.x, 0.35f, 1e-5f);
    EXPECT_NEAR(flight->from.y, 0.25f, 1e-5f);
    EXPECT_TRUE(Manager().IsBusy());
    EXPECT_FALSE(Manager().IsBlocking()) << "the framework's flights let input through";
    // Either the item or its record is enough to find a flight, and two nulls match nothing even
    // while one is running.
    EXPECT_TRUE(Manager().HasTransitionFor(gear, nullptr));
    EXPECT_TRUE(Manager().HasTransitionFor(nullptr, gear->data));
    EXPECT_FALSE(Manager().HasTransitionFor(vase, nullptr));
    EXPECT_FALSE(Manager().HasTransitionFor(nullptr, nullptr));

    Ticks(13, 0.1f); // the pulse (0.7 s) and most of the flight (0.7 s)
    EXPECT_TRUE(Manager().Contains(flight));
    EXPECT_EQ(Shown("gear"), 0);
    EXPECT_TRUE(room->found.empty());
    EXPECT_TRUE(sound_test::MusicCalls().empty());
    // This makes 1.6 s in all, past the 1.4 s of pulse and flight. The shown unit, the find
    // message and the sound all come at the landing and not before.
    Ticks(3, 0.1f);
    EXPECT_FALSE(Manager().IsBusy());
    EXPECT_EQ(Shown("gear"), 1) << "landed";
    // The message names what went into the inventory, "gear", not the room's item rm_gear.
    EXPECT_EQ(room->found, (std::vector<std::string>{"gear"}));
    EXPECT_EQ(sound_test::MusicCalls(), (std::vector<std::string>{"PlaySound clink"}));
}

TEST_F(TransitionTest, CancelLandsAtOnceWithoutDrawingAndOnlyForItsRoomAndItem) {
    // This room is local to the test, so its flight has to be gone before the test returns; the
    // last Cancel sees to that.
    FindRoom attic;
    ASSERT_TRUE(attic.Load("attic"));
    hom::HOMItem* other = AddItem(attic, "rm_gear", math::Vec2(0.1f, 0.1f));
    Manager().Create("go_inv", gear, room.get(), nullptr);
    Manager().Create("go_inv", other, &attic, nullptr);
    // Both units are counted at once, though neither is shown yet.
    EXPECT_EQ(inventory->FindEntry("gear")->count, 2);
    Ticks(3, 0.1f);

    // Room and item must both match. The vase is not flying in the hall, and this gear belongs to
    // the hall and not to the attic, so neither call ends a flight.
    Manager().Cancel(room.get(), vase);
    Manager().Cancel(&attic, gear);
    EXPECT_EQ(Manager().Count(), 2) << "nothing of that room and item";
    EXPECT_EQ(Shown("gear"), 0);

    // A null item stands for every item of the room. The cancelled flight still lands in full: its
    // unit shows, and the message and sound follow.
    Manager().Cancel(room.get(), nullptr);
    EXPECT_EQ(Manager().Count(), 1);
    EXPECT_FALSE(Manager().HasTransitionFor(gear, nullptr));
    EXPECT_EQ(Shown("gear"), 1);
    EXPECT_EQ(room->found, (std::vector<std::string>{"gear"}));
    EXPECT_EQ(sound_test::MusicCalls(), (std::vector<std::string>{"PlaySound clink"}));

    // With both arguments null every remaining flight lands, the attic's included.
    Manager().Cancel(nullptr, nullptr);
    EXPECT_FALSE(Manager().IsBusy());
    EXPECT_EQ(Shown("gear"), 2);
    EXPECT_EQ(attic.found, (std::vector<std::string>{"gear"}));
}

// The item records written, by either way of writing one (a request that stores a missing record
// counts once).
class CountingRecords : public hom::HOMItemSaveData {
public:
    void Store(hom::HOMSaveableItem& item) override {
        // Only the outermost call counts. If SetFlags stores a missing record through Store,
        // inside is already 1 when Store is entered and writes goes up once, not twice. The
        // increment must therefore come before the base call.
        writes += inside == 0;
        ++inside;
        HOMItemSaveData::Store(item);
        --inside;
    }
    void SetFlags(const hom::HOMItemFlagRequest& request) override {
        writes += inside == 0;
        ++inside;
        HOMItemSaveData::SetFlags(request);
        --inside;
    }
    int writes = 0;
    // How many of the two overrides are running at the moment; it is back at 0 after each finished
    // write.
    int inside = 0;
};

// A found item leaves the room once: from its flight's start to its landing its record, which the item
// has from its play so far, is written once, and says it is hidden.
TEST_F(TransitionTest, AFoundItemsFlightWritesItsRecordOnce) {
    const struct {
        const char* kind;
        bool vaseFirst; // the pop takes the vase; the flight to the inventory the gear
    } cases[] = {{"go_inv", false}, {"found_item", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        hom::HOMItem* item = c.vaseFirst ? vase : gear;
        // The item is made visible and then stored, so the record starts out saying visible. The
        // false found at the end can then only come from the flight.
        item->SetVisible(true);
        hom::HOMProfile* profile = HOMProfileData::Instance().GetCurrent();
        ASSERT_NE(profile, nullptr);
        auto counting = std::make_unique<CountingRecords>();
        // The plain pointer is taken before the move, since the profile owns the records
        // afterwards. It holds until the next case puts in new ones.
        CountingRecords* records = counting.get();
        profile->itemRecords = std::move(counting);
        item->StoreRecord();
        // The write that made the starting record is not part of the flight, so the count begins
        // after it.
        records->writes = 0;
        ASSERT_NE(Manager().Create(c.kind, item, room.get(), nullptr), nullptr);
        // Two seconds outlast both kinds, so the one write covers the start, the whole run and the
        // landing together.
        Ticks(20, 0.1f);
        EXPECT_FALSE(Manager().IsBusy());
        EXPECT_EQ(records->writes, 1);
        const hom::HOMItemSaveRecord* record = records->Find(item->GetSaveKey());
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->visible);
    }
}

TEST_F(TransitionTest, AFlightTheInventoryRefusedDoesNotShowAnotherFlightsUnit) {
    // Two units are shown from the start and the first flight brings the third. That fills the
    // entry, so the next flight is refused.
    ASSERT_TRUE(inventory->AddItem("gear", true, 2));
    Manager().Create("go_inv", gear, room.get(), nullptr);
    hom::HOMItem* extra = AddItem(*room, "rm_gear", math::Vec2(0.5f, 0.2f));
    rooms_test::LogCapture log;
    hom::HOMItemTransition* refused = Manager().Create("go_inv", extra, room.get(), nullptr);
    ASSERT_NE(refused, nullptr) << "the picture still flies";
    EXPECT_EQ(log.Count("Unable to add new Item gear. Already full!"), 1);
    // With no unit of its own it flies to (0.5, 0.96) instead of a slot's centre.
    EXPECT_NEAR(refused->to.x, 0.5f, 1e-6f);
    EXPECT_NEAR(refused->to.y, 0.96f, 1e-6f);
    // The entry counts three units and one is in the air. The refused flight holds nothing back,
    // or this would read 1.
    EXPECT_EQ(Shown("gear"), 2);
    // Landing the refused flight must release nothing. If it did, the first flight's unit would
    // show before its own picture arrived.
    Manager().Cancel(nullptr, extra);
    EXPECT_EQ(Shown("gear"), 2) << "the first flight's unit is still on its way";
    Manager().Cancel(nullptr, gear);
    EXPECT_EQ(Shown("gear"), 3);
}

TEST_F(TransitionTest, FlightsFreezeWhileAPopupIsOpenUnlessTheyRunOverPopups) {
    hom::HOMItemTransition* frozen = Manager().Create("go_inv", gear, room.get(), nullptr);
    hom::HOMItemTransition* reward = Manager().Create("go_inv", vase, room.get(), nullptr);
    ASSERT_NE(reward, nullptr);
    // Set on one flight only, so that both behaviours are seen over the same ticks.
    reward->runsOverPopups = true;
    hom::HOMPopupManager::Instance().openPopupCount = 1;
    // Three seconds are more than twice a flight's length, so the first one is still there because
    // it stood still, not because it was slow.
    Ticks(30, 0.1f);
    EXPECT_TRUE(Manager().Contains(frozen));
    EXPECT_FALSE(Manager().Contains(reward));
    EXPECT_EQ(Shown("gear"), 0);
    hom::HOMPopupManager::Instance().openPopupCount = 0;
    // The frozen flight used up none of its time, so it needs the full 1.4 s after the popup
    // closes; 1.6 s covers it.
    Ticks(16, 0.1f);
    EXPECT_FALSE(Manager().IsBusy());
    EXPECT_EQ(Shown("gear"), 1);
}

TEST_F(TransitionTest, AFoundItemVanishesAndPopsInPlaceWithoutBlockingInput) {
    hom::HOMItemTransition* pop = Manager().Create("found_item", vase, room.get(), nullptr);
    ASSERT_NE(pop, nullptr);
    EXPECT_NE(dynamic_cast<hom::HOMItemTransitionFound*>(pop), nullptr);
    // The item is hidden when the pop is created, not when it ends.
    EXPECT_FALSE(vase->IsVisible());
    EXPECT_EQ(inventory->FindEntry("vase"), nullptr) << "a found item goes to no inventory";
    EXPECT_FALSE(Manager().IsBlocking());
    EXPECT_TRUE(Manager().IsBusy());
    // The same pop counts or not depending on the argument: with true the room is free, with false
    // it is busy.
    EXPECT_FALSE(room->IsBusy(true));
    EXPECT_TRUE(room->IsBusy(false));
    // The two ticks add up to 0.71 s, just past the 0.7 s pulse. The tick that uses up the pulse
    // does not remove the pop; that takes one more, however short.
    Manager().Tick(0.69f);
    Manager().Tick(0.02f);
    EXPECT_TRUE(Manager().Contains(pop)) << "the pulse has just run out";
    Manager().Tick(0.01f);
    EXPECT_FALSE(Manager().IsBusy()) << "and it ends at the next tick";
}

TEST_F(TransitionTest, AFoundItemsPopMadeWhereAFinishedOneWasStartsClean) {
    // The bracketed text gives this pop arguments, which would show up in the next one if they
    // were left behind.
    auto* first = dynamic_cast<hom::HOMItemTransitionFound*>(
        Manager().Create("found_item[x]", vase, room.get(), nullptr));
    ASSERT_NE(first, nullptr);
    // The address is kept only for comparison; the pop itself must not be read through it once it
    // has ended.
    const void* storage = first;
    Manager().Tick(0.5f);
    // The second half second uses up the pulse and the short tick after it ends the pop.
    Manager().Tick(0.5f);
    Manager().Tick(0.01f);
    ASSERT_FALSE(Manager().IsBusy());
    auto* next =
        dynamic_cast<hom::HOMItemTransitionFound*>(Manager().Create("found_item", gear, room.get(), nullptr));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(static_cast<const void*>(next), storage) << "the finished pop's storage is taken again";
    EXPECT_EQ(next->item, gear);
    // Created without brackets, so an "x" here would be left over from the first pop. The lines
    // below check the finished state, the start point and the pulse time in the same way.
    EXPECT_TRUE(next->args.empty());
    EXPECT_FALSE(next->done);
    EXPECT_FALSE(gear->IsVisible());
    EXPECT_NEAR(next->from.x, 0.35f, 1e-6f);
    EXPECT_NEAR(next->delayCounter.remaining, 0.7f, 1e-6f);
    // It runs its own pulse to the end, as the first did.
    Manager().Tick(0.69f);
    EXPECT_TRUE(Manager().Contains(next));
    Manager().Tick(0.02f);
    Manager().Tick(0.01f);
    EXPECT_FALSE(Manager().IsBusy());
}

// Clearing every transition leaves the list its storage, as ending them one by one does: the next finds
// are added without growing it again.
TEST_F(TransitionTest, ClearingKeepsTheListsStorageForTheNextFinds) {
    for (hom::HOMItem* item : {vase, gear})
        ASSERT_NE(Manager().Create("found_item", item, room.get(), nullptr), nullptr);
    // Capacity is read with two pops in the list. Clearing may empty the list but must not give
    // this room back.
    const size_t kept = Manager().GetTransitions().capacity();
    Manager().Clear();
    EXPECT_FALSE(Manager().IsBusy());
    EXPECT_GE(Manager().GetTransitions().capacity(), kept);
}

// A picture of a given pixel size without a renderer.
class SizedPicture : public Image {
public:
    // Setting the two sizes is enough for code that only measures the picture.
    SizedPicture(int w, int h) {
        width = w;
        height = h;
    }
};

TEST_F(TransitionTest, AFoundItemPopsThePictureItsRoomLoadedUnlessItsTransitionNamesOne) {
    ui::SpriteSet& sprites = ui::SpriteSet::Instance();
    // Loading is put off because the test writes no picture files; each entry gets its image by
    // hand below.
    sprites.deferredLoading = true;
    for (const char* name : {"vase_pic", "other_pic"}) {
        ui::SpriteInstance* entry =
            sprites.AddSprite(name, std::string(name) + ".png", 1, 10, false, false, 0, 0, false, -1, false);
        ASSERT_NE(entry, nullptr);
        // The pictures are 40 and 30 pixels wide and equally high, so the width alone tells which
        // one a pop was fitted to.
        entry->image = std::make_unique<SizedPicture>(name[0] == 'v' ? 40 : 30, 20);
        entry->right = 1.0f;
        entry->bottom = 1.0f;
    }
    // The fixture's vase is a plain item, so a sprite item with the same record takes its place
    // here and holds a picture of its own.
    auto* item = new hom::HOMSpriteItem(room.get());
    item->name = "vase";
    item->data = vase->data;
    item->position = math::Vec2(0.2f, 0.2f);
    item->size = math::Vec2(0.1f, 0.1f);
    room->items.Add(item);
    item->SetImage("vase_pic");
    ASSERT_TRUE(item->GetSprite().HasImage());

    const struct {
        const char* kind;
        const char* picture;
        float width; // pixels
    } cases[] = {{"found_item", "vase_pic", 40.0f}, {"found_item[other_pic]", "other_pic", 30.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The pop of the case before hid the item, so it is shown again first.
        item->SetVisible(true);
        auto* pop =
            dynamic_cast<hom::HOMItemTransitionFound*>(Manager().Create(c.kind, item, room.get(), nullptr));
        ASSERT_NE(pop, nullptr);
        EXPECT_FALSE(item->IsVisible());
        EXPECT_EQ(pop->sprite.GetName(), c.picture);
        // Compared as pointers: the pop uses the very image the sprite set holds, not a second
        // one.
        EXPECT_EQ(pop->sprite.GetImage(), sprites.Find(c.picture)->GetImage());
        // Fitted to the item as the picture by name would be: the picture's natural size is the item's
        // over the part of the picture drawn.
        EXPECT_NEAR(pop->sprite.size.x, item->size.x, 1e-6f);
        // Sizes are fractions of a 1024 by 768 screen. A 40 pixel picture is about 0.039 wide, so
        // for an item 0.1 wide uv2.x has to be 2.56; with 30 pixels it is about 3.41.
        EXPECT_NEAR(item->size.x / pop->sprite.uv2.x, c.width / 1024.0f, 1e-6f);
        EXPECT_NEAR(item->size.y / pop->sprite.uv2.y, 20.0f / 768.0f, 1e-6f);
        // The pop is dropped here without being run to its end, so the next case starts with an
        // empty list.
        Manager().Clear();
    }
    EXPECT_EQ(item->GetSprite().GetName(), "vase_pic") << "the room's sprite keeps its picture";
    ui::SpriteSet::ResetForTests();
}

TEST_F(TransitionTest, AGlideMovesTurnsAndReLayersTheItemTowardTheWaypoint) {
    // The item is 0.1 in size and ends centred on the point, so its corner goes from (0.6, 0.4) to
    // (0.75, 0.55) and not to the point itself.
    hom::HOMLayoutWaypoint point;
    point.Pos = math::Vec2(0.8f, 0.6f);
    point.Layer = 10;
    point.Rot = 90.0f;
    vase->depth = 30;
    hom::HOMItemTransition* glide = Manager().Create("go_waypoint", vase, room.get(), &point);
    ASSERT_NE(glide, nullptr);
    EXPECT_TRUE(Manager().IsBlocking());
    // Half of the 0.7 s, so every value is halfway: the corner at (0.675, 0.475), 45 of 90
    // degrees, and depth 20 between 30 and 10.
    Manager().Tick(0.35f);
    EXPECT_NEAR(vase->position.x, 0.675f, 1e-4f);
    EXPECT_NEAR(vase->position.y, 0.475f, 1e-4f);
    EXPECT_NEAR(vase->rotation, 45.0f, 1e-3f);
    EXPECT_EQ(vase->depth, 20);
    // The total of 0.75 s passes the end. Position and depth are set to their exact targets there,
    // but the rotation is not brought to 90.
    Manager().Tick(0.4f);
    EXPECT_FALSE(Manager().IsBusy());
    EXPECT_NEAR(vase->position.x, 0.75f, 1e-5f) << "centred on the point";
    EXPECT_NEAR(vase->position.y, 0.55f, 1e-5f);
    EXPECT_EQ(vase->depth, 10);
    EXPECT_NEAR(vase->rotation, 45.0f, 1e-3f) << "the turn keeps its last tick's value";

    rooms_test::LogCapture log;
    // A missing waypoint is reported, yet the caller still gets a transition, one that has nothing
    // to do.
    EXPECT_NE(Manager().Create("go_waypoint", vase, room.get(), nullptr), nullptr);
    EXPECT_EQ(log.Count("HOMItemTransitionWaypoint needs a valid waypoint!!!"), 1);
    EXPECT_TRUE(Manager().IsBusy()) << "done, but only purged on the next tick";
    // A tick of no length is enough, so the purge depends on the transition being done and not on
    // time passing.
    Manager().Tick(0.0f);
    EXPECT_FALSE(Manager().IsBusy());
}

TEST_F(TransitionTest, KindsFromTheFactoryAndTheirFailures) {
    // A spec is a kind's name, in upper or lower case, with optional arguments in square brackets.
    // The name picks the class and the text inside the brackets ends up in args.
    const struct {
        const char* spec;
        bool inventoryKind;
        const char* args;
    } cases[] = {
        {"go_inv", true, ""},          {"GO_INV[icons/big.png]", true, "icons/big.png"},
        {"default", true, ""},         {"vfx_hint_fly", true, ""}, // not registered: the default kind
        {"found_item[x]", false, "x"},
    };
    for (const auto& c : cases) {
        // Each case gets an item of its own, since a transition may hide the one it takes.
        hom::HOMItem* item = AddItem(*room, "rm_gear", math::Vec2(0.1f, 0.1f));
        hom::HOMItemTransition* made = Manager().Create(c.spec, item, room.get(), nullptr);
        ASSERT_NE(made, nullptr) << c.spec;
        EXPECT_EQ(dynamic_cast<hom::HOMItemTransitionInventory*>(made) != nullptr, c.inventoryKind) << c.spec;
        EXPECT_EQ(made->args, c.args) << c.spec;
    }
    rooms_test::LogCapture log;
    // A missing item and a missing record each give no transition and log one assert line, which
    // makes two.
    EXPECT_EQ(Manager().Create("go_inv", nullptr, room.get(), nullptr), nullptr);
    EXPECT_EQ(Manager().CreateForData("go_inv", nullptr, room.get(), nullptr, 1), nullptr);
    EXPECT_EQ(log.Count("--- PROGRAMMER ASSERT!!! ---"), 2);
}

TEST_F(TransitionTest, ARecordFliesFromTheMouseAndAnItemOnlyKindUsesTheRoomsVisibleItem) {
    // A record has no place in the room, so its flight starts where the mouse is. The position is
    // set before the flight is made, because that is when the start is taken.
    input::Mouse::Instance().position = math::Vec2(0.4f, 0.2f);
    const ItemInfo* record = ItemData::Instance().Find("gear");
    // One flight can carry several units: the last argument puts 2 into the entry at once.
    hom::HOMItemTransition* fly = Manager().CreateForData("go_inv", record, room.get(), nullptr, 2);
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->item, nullptr);
    EXPECT_NEAR(fly->from.x, 0.4f, 1e-6f);
    EXPECT_NEAR(fly->from.y, 0.2f, 1e-6f);
    EXPECT_EQ(inventory->FindEntry("gear")->count, 2);
    EXPECT_TRUE(Manager().IsRecordFlying(record));

    // "found_item" has no record form: the room's visible item of that name pops instead.
    EXPECT_NE(Manager().CreateForData("found_item", vase->data, room.get(), nullptr, 1), nullptr);
    EXPECT_FALSE(vase->IsVisible());
    // The pop just started has hidden the vase, the item found the first time, so the search comes
    // up empty. Without a room there is nothing to search at all.
    EXPECT_EQ(Manager().CreateForData("found_item", vase->data, room.get(), nullptr, 1), nullptr)
        << "no longer visible";
    EXPECT_EQ(Manager().CreateForData("found_item", vase->data, nullptr, nullptr, 1), nullptr) << "no room";
}

// A kind that starts another transition when it ends.
class Chain : public hom::HOMItemTransition {
public:
    using hom::HOMItemTransition::HOMItemTransition;
    // This runs inside the manager's own tick, so Create is called while the manager is still
    // working through its transitions.
    void Finish() override {
        hom::HOMItemTransitionManager::Instance().Create("found_item", item, room, nullptr);
    }
};
// Behaves just like Chain; only its type differs, so a cast can tell which registration made an
// object.
class Other : public Chain {
public:
    using Chain::Chain;
};

TEST_F(TransitionTest, ATransitionStartedByAnotherOnesEndJoinsAfterThePurge) {
    hom::HOMItemTransitionFactory& factory = hom::HOMItemTransitionFactory::Instance();
    factory.Register(
        "chain_test",
        [](hom::HOMItem* item, hom::HOMRoom* owner) -> hom::HOMItemTransition* {
            return new Chain(item, owner, nullptr);
        },
        nullptr, false);
    // A second registration under a name already taken must not replace the first.
    factory.Register(
        "chain_test",
        [](hom::HOMItem* item, hom::HOMRoom* owner) -> hom::HOMItemTransition* {
            return new Other(item, owner, nullptr);
        },
        nullptr, false);
    hom::HOMItemTransition* chain = Manager().Create("Chain_Test", vase, room.get(), nullptr);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(dynamic_cast<Other*>(chain), nullptr) << "the first registration stays";
    // One tick outlasts the chain and makes it finish. The single transition left is the pop it
    // started: the purge removed the chain and did not take the newcomer with it.
    Manager().Tick(1.5f);
    ASSERT_EQ(Manager().Count(), 1);
    EXPECT_NE(dynamic_cast<hom::HOMItemTransitionFound*>(Manager().GetTransitions()[0]), nullptr);
    EXPECT_FALSE(vase->IsVisible());
}

} // namespace
