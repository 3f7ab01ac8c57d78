// Room items: placement from layer pixels, hit tests (rotated too), drawing thresholds, children,
// and the order in which keyword conditions change an item.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_rms.h"
#include "hom/data/hom_game_rms.h"
#include "hom/rooms/hom_item.h"
#include "rooms_test_support.h"

namespace {

using hom::HOMItem;

class ItemTest : public rooms_test::RoomsFixture {
protected:
    // A room of the size, scrolling or not, loaded from a file without layers.
    hom::HOMRoom* MakeRoom(int width, int height, bool scrolls) {
        // Info takes the size, while the scroll flag goes into a separate part of the room's file
        // and stays empty for a room that does not scroll.
        WriteRooms(
            {{"r",
              "Info = { Width = " + std::to_string(width) + ", Height = " + std::to_string(height) + " }",
              scrolls ? "CanScroll = true" : ""}});
        // The assignment destroys the room of an earlier call, so an item made for that room must
        // be gone before MakeRoom runs again.
        room = std::make_unique<hom::HOMRoom>();
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
        // so cannot stand in a method that returns a pointer.
        EXPECT_TRUE(room->Load("r"));
        return room.get();
    }
    std::unique_ptr<hom::HOMRoom> room;
};

// One layer rectangle in pixels (x, y, w, h), the room it lies in, and the screen fractions
// expected for its position (px, py) and size (sx, sy).
struct PlacementCase {
    const char* what;
    int roomWidth;
    int roomHeight;
    bool scrolls;
    bool scaleByRoom;
    int x, y, w, h;
    float px, py, sx, sy;
};

TEST_F(ItemTest, LayerPixelsBecomeScreenFractionsByTheRoomsScaleScrollAndAspect) {
    // The screen is 1024 by 768. Unscaled, x 512 gives 512 / 1024 = 0.5; scaled in a 2048 wide
    // room it gives 512 / 2048 = 0.25. The scrolling room divides by the screen's width, so 1280 /
    // 1024 = 1.25 lies off to the right, while the squeezed room divides by its own, 800 / 1600 =
    // 0.5. The 768 wide room gets a margin of (1024 - 768) / 2 = 128 pixels: (384 + 128) / 1024 =
    // 0.5. The last room's aspect, 1.302, is 0.031 short of 1.333, so x is simply 500 / 1000.
    const std::vector<PlacementCase> cases = {
        {"screen pixels when items do not scale", 2048, 1536, false, false, 512, 384, 256, 192, 0.5f, 0.5f,
         0.25f, 0.25f},
        {"room pixels", 2048, 1536, false, true, 512, 384, 256, 192, 0.25f, 0.25f, 0.125f, 0.125f},
        {"a wide scrolling room keeps screen pixels", 1600, 768, true, true, 1280, 384, 64, 64, 1.25f, 0.5f,
         0.0625f, 0.0833333f},
        {"a wide room that does not scroll is squeezed", 1600, 768, false, true, 800, 384, 160, 64, 0.5f,
         0.5f, 0.1f, 0.0833333f},
        {"a narrow room is centred on the screen", 768, 768, false, true, 384, 0, 768, 768, 0.5f, 0.0f, 0.75f,
         1.0f},
        {"aspect within 0.05 is left alone", 1000, 768, false, true, 500, 0, 100, 100, 0.5f, 0.0f, 0.1f,
         0.1302083f},
    };
    for (const PlacementCase& c : cases) {
        // Set on every pass before the item's Init, so that no case inherits the choice of the one
        // before.
        hooks->scaleByRoom = c.scaleByRoom;
        hom::HOMRoom* r = MakeRoom(c.roomWidth, c.roomHeight, c.scrolls);
        {
            // The item goes before its room, as a room's own items do.
            HOMItem item(r);
            item.Init("i", "", c.x, c.y, c.w, c.h, 0, "");
            EXPECT_NEAR(item.position.x, c.px, 1e-5f) << c.what;
            EXPECT_NEAR(item.position.y, c.py, 1e-5f) << c.what;
            EXPECT_NEAR(item.size.x, c.sx, 1e-5f) << c.what;
            EXPECT_NEAR(item.size.y, c.sy, 1e-5f) << c.what;
            // Compared exactly: straight after Init the initial and the current position must be
            // the same value, not merely close ones.
            EXPECT_EQ(item.initialPosition.x, item.position.x) << c.what;
        }
        room.reset();
    }
}

TEST_F(ItemTest, HitsIncludeTheEdgesAndRotatedItemsAreTestedOnScreen) {
    hom::HOMRoom* r = MakeRoom(1024, 768, false);
    HOMItem item(r);
    item.Init("i", "", 409, 307, 204, 154, 0, "");
    // The pixels above only come near these fractions (409 / 1024 is 0.3994), so the exact box is
    // set by hand for the edge checks that follow.
    item.position = math::Vec2(0.4f, 0.4f);
    item.size = math::Vec2(0.2f, 0.2f);
    // Both ends of the box belong to it: 0.4 + 0.2 = 0.6 still hits, 0.61 does not.
    EXPECT_TRUE(item.HitTest(math::Vec2(0.6f, 0.6f))) << "bottom-right edge";
    EXPECT_TRUE(item.HitTest(math::Vec2(0.4f, 0.4f)));
    EXPECT_FALSE(item.HitTest(math::Vec2(0.61f, 0.5f)));

    // Turned by 45 degrees about its centre (512, 384) in pixels: 204.8 by 153.6 pixels.
    item.rotation = 45.0f;
    // Turns an offset in pixels from the centre into a screen fraction. Offsets are given in
    // pixels because a tenth of the width (102.4 pixels) and a tenth of the height (76.8) differ
    // in length, which would distort a rotation.
    const auto at = [](float dx, float dy) {
        return math::Vec2((512.0f + dx) / 1024.0f, (384.0f + dy) / 768.0f);
    };
    struct HitCase {
        float dx, dy;
        bool hit;
        const char* what;
    };
    // Half the box is 102.4 by 76.8 pixels. Turned back by 45 degrees, (0, 90) becomes 63.6 along
    // both axes and lies inside, though 90 exceeds 76.8. The corner (95, -70) comes out at 165 /
    // 1.414 = 116.7 along one axis, beyond either half, so it misses whichever way the box turns.
    // The bounding circle has a radius of 128, which 150 exceeds.
    const std::vector<HitCase> cases = {
        {0.0f, 0.0f, true, "centre"},
        {0.0f, 90.0f, true, "outside the unturned box, inside the turned one"},
        {95.0f, -70.0f, false, "a corner of the unturned box"},
        {-95.0f, 70.0f, false, "the opposite corner"},
        {0.0f, 150.0f, false, "beyond the bounding circle"},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(item.HitTest(at(c.dx, c.dy)), c.hit) << c.what;
}

TEST_F(ItemTest, FaintItemsAreNotHitAndTinyItemsAreNotDrawnButStillHit) {
    hom::HOMRoom* r = MakeRoom(1024, 768, false);
    // Overrides just the drawing of the picture, so that Render's own decision whether to draw is
    // what the count shows, and no picture is needed.
    struct Drawn : HOMItem {
        using HOMItem::HOMItem;
        void RenderImage(const math::Vec2&, const math::Vec2&, float) override { ++draws; }
        int draws = 0;
    } item(r);
    item.Init("i", "", 0, 0, 512, 384, 0, "");
    // The centre of the item, which spans 0 to 0.5 in both directions, so a change of scale about
    // the centre cannot move the item away from the point.
    const math::Vec2 inside(0.25f, 0.25f);
    item.alpha = 0.0005f;
    item.Render(math::Vec2(), 1.0f);
    EXPECT_FALSE(item.HitTest(inside));
    item.alpha = 1.0f;
    item.scale = 0.0005f;
    item.Render(math::Vec2(), 1.0f);
    EXPECT_TRUE(item.HitTest(inside));
    // One check covers both Render calls above, the faint one and the tiny one.
    EXPECT_EQ(item.draws, 0);
    item.scale = 1.0f;
    item.Render(math::Vec2(), 1.0f);
    EXPECT_EQ(item.draws, 1);

    // Without a room a hit test must fail softly: it answers false and logs one assertion message
    // instead of reaching through the null room.
    HOMItem orphan(nullptr);
    rooms_test::LogCapture log;
    EXPECT_FALSE(orphan.HitTest(inside));
    EXPECT_EQ(log.Count("--- PROGRAMMER ASSERT!!! ---"), 1);
}

TEST_F(ItemTest, ChildrenMoveWithTheirParentAndHideWithIt) {
    HOMItem parent(nullptr);
    HOMItem child(nullptr);
    parent.position = math::Vec2(0.1f, 0.1f);
    child.position = math::Vec2(0.3f, 0.2f);
    parent.AttachChild(&child);
    // Attaching the same child again must not list it twice, or a move of the parent would risk
    // shifting it twice.
    parent.AttachChild(&child);
    EXPECT_EQ(parent.GetChildren().size(), 1u);
    // The parent moves by (0.1, 0.2) and the child takes the same shift, from (0.3, 0.2) to (0.4,
    // 0.4).
    parent.SetPos(math::Vec2(0.2f, 0.3f), true);
    EXPECT_NEAR(child.position.x, 0.4f, 1e-6f);
    EXPECT_NEAR(child.position.y, 0.4f, 1e-6f);
    // With false the position is relative to the parent: 0.2 + 0.05 = 0.25 on the screen, while
    // GetPos(false) gives back 0.05.
    child.SetPos(math::Vec2(0.05f, 0.05f), false);
    EXPECT_NEAR(child.position.x, 0.25f, 1e-6f);
    EXPECT_NEAR(child.GetPos(false).x, 0.05f, 1e-6f);
    parent.visible = false;
    // The child's own flags are untouched; its answer follows the parent's visible flag here and
    // the parent's removed flag below.
    EXPECT_FALSE(child.IsVisible());
    parent.visible = true;
    parent.removed = true;
    EXPECT_FALSE(child.IsVisible());

    HOMItem other(nullptr);
    // A child has one parent at a time, so attaching it elsewhere also takes it off the former
    // parent's list.
    other.AttachChild(&child);
    EXPECT_EQ(child.GetParent(), &other);
    EXPECT_TRUE(parent.GetChildren().empty());
}

} // namespace

namespace {

// Keywords come from a save store of the test's own with one profile.
class KeywordItemTest : public ItemTest {
protected:
    // The base comes first because it provides the folder the store is written to. The store is
    // then installed as the global instance before the room is made, since rooms and items look
    // keywords up there.
    void SetUp() override {
        ItemTest::SetUp();
        std::filesystem::create_directories(folder / "save");
        store = std::make_unique<HOMGameRMS>((folder / "save").string() + "/", "k.sav");
        store->Load();
        store->AddProfile("ann", "english", "");
        GameRMS::SetInstance(store.get());
        // The box ties deletion and hiding to one keyword to show which of them wins, and the last
        // item has no conditions, as a control.
        WriteItems("{ Name = 'lamp', IsVisible = false, IsActive = true, Keyword_Visible = 'on', "
                   "Keyword_Hide = 'off' },\n"
                   "{ Name = 'box', IsVisible = true, IsActive = true, Keyword_Delete = 'gone', Keyword_Hide "
                   "= 'gone' },\n"
                   "{ Name = 'map', IsVisible = true, IsActive = true, ShowHint = false, Keyword_Hint = 'h', "
                   "Keyword_Unhint = 'u', HintID = 'm' },\n"
                   "{ Name = 'gate', IsVisible = true, IsActive = false, Keyword_Active = 'open' },\n"
                   "{ Name = 'plain', IsVisible = false, IsActive = true },\n");
        room = std::make_unique<hom::HOMRoom>();
    }
    // The room goes while the store is still installed, and the global pointer is cleared before
    // the store dies, so that it does not dangle.
    void TearDown() override {
        room.reset();
        GameRMS::SetInstance(nullptr);
        store.reset();
        ItemTest::TearDown();
    }
    // Picks this item's events out of the recorded audio calls by its address and keeps the order
    // in which they were made.
    std::vector<int> ItemSounds(const HOMItem& item) {
        std::vector<int> events;
        for (const auto& call : hom::HOMAudioManager::Instance().GetCalls())
            if (call.what == "item" && call.object == &item)
                events.push_back(call.event);
        return events;
    }
    std::unique_ptr<HOMGameRMS> store;
};

struct KeywordCase {
    const char* item;
    const char* keywords;
    bool visible, active, hint, deleted;
    std::vector<int> sounds;
};

TEST_F(KeywordItemTest, ConditionsApplyInTheirOrderWithTheirSounds) {
    using namespace hom;
    // The lamp starts hidden, so "on,off" shows it and then hides it, with the sounds of both
    // steps, while "off" alone changes nothing and is silent. For the box, deletion comes first
    // and the hide is no longer applied: visible stays true.
    const std::vector<KeywordCase> cases = {
        {"lamp", "on", true, true, false, false, {kSoundOnShow, kSoundActiveLoop}},
        {"lamp", "on,off", false, true, false, false, {kSoundOnShow, kSoundActiveLoop, kSoundOnHide}},
        {"lamp", "off", false, true, false, false, {}},
        {"box", "gone", true, true, false, true, {}},
        {"map", "h", true, true, true, false, {}},
        {"map", "h,u", true, true, false, false, {}},
        {"gate", "open", true, true, false, false, {}},
        {"plain", "on,off,h", false, true, false, false, {}},
    };
    for (const KeywordCase& c : cases) {
        // Keywords outlive an item because they sit in the store, so each pass clears them and
        // zeroes every name both per profile and outside it.
        store->ClearKeywords(nullptr, false);
        for (const char* name : {"on", "off", "gone", "h", "u", "open"})
            for (bool perProfile : {true, false})
                store->GetKeywords().SetValue(name, perProfile, 0, false);
        store->SetKeywords(c.keywords, false, nullptr, false);
        HOMItem item(room.get());
        item.Init(c.item, "", 0, 0, 10, 10, 0, "");
        // Cleared after Init, so that just the sounds of ApplyKeywords count. An item of an
        // earlier pass may also have had the same address, and its sounds would be taken for this
        // one's.
        HOMAudioManager::Instance().ClearCalls();
        item.ApplyKeywords();
        EXPECT_EQ(item.visible, c.visible) << c.item << " " << c.keywords;
        EXPECT_EQ(item.active, c.active) << c.item << " " << c.keywords;
        EXPECT_EQ(item.hint, c.hint) << c.item << " " << c.keywords;
        EXPECT_EQ(item.deleted, c.deleted) << c.item << " " << c.keywords;
        EXPECT_EQ(ItemSounds(item), c.sounds) << c.item << " " << c.keywords;
    }
}

TEST_F(KeywordItemTest, ItemsOfALoadingRoomChangeSilently) {
    WriteRooms({{"r", "Layers = { { Name = 'lamp' } }", ""}});
    store->SetKeywords("on", false, nullptr, false);
    ASSERT_TRUE(room->Load("r"));
    HOMItem* lamp = room->items.FindByName("lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->visible) << "keywords are applied at load";
    // Only the room's ambience start sounds the item's loop; no show sound while loading.
    EXPECT_EQ(ItemSounds(*lamp), (std::vector<int>{hom::kSoundActiveLoop}));
    // Passing true as the last argument carries the change to the loaded room. The earlier calls
    // pass false and leave the applying to Load or ApplyKeywords.
    store->SetKeywords("off", false, nullptr, true);
    EXPECT_FALSE(lamp->visible) << "a keyword change reaches the room's items at once";
}

TEST_F(KeywordItemTest, AnItemsChangesComeBackToTheNextItemOfItsNameUntilItIsReset) {
    WriteRooms({{"r", "", ""}});
    ASSERT_TRUE(room->Load("r"));
    {
        // The inner scope ends this item before the next is made, so what the next one shows must
        // come from the store.
        HOMItem first(room.get());
        first.Init("lamp", "", 0, 0, 10, 10, 0, "");
        first.SetVisible(true);
        first.SetPos(math::Vec2(0.3f, 0.4f), true);
        first.SetRotation(15.0f);
    }
    HOMItem again(room.get());
    again.Init("lamp", "", 0, 0, 10, 10, 0, "");
    // The item file says hidden and Init asks for position 0, so these values can come from the
    // kept record alone.
    EXPECT_TRUE(again.visible);
    EXPECT_NEAR(again.position.x, 0.3f, 1e-6f);
    EXPECT_NEAR(again.position.y, 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(again.rotation, 15.0f);
    again.Reset();
    HOMItem fresh(room.get());
    fresh.Init("lamp", "", 0, 0, 10, 10, 0, "");
    EXPECT_FALSE(fresh.visible) << "the record went with the reset";
}

TEST_F(KeywordItemTest, ARoomLoadWritesTheStoreFromSaveLevelTwoOn) {
    WriteRooms({{"r", "", ""}});
    const std::filesystem::path file = folder / "save" / "k.sav";
    // The save level is static and outlives the test, so it is put back at the end.
    const int before = HOMGameRMS::GetSaveLevel();
    for (int level : {0, 1, 2, 5}) {
        // Whatever an earlier step wrote is removed first, so that the file's existence speaks for
        // this load.
        std::filesystem::remove(file);
        HOMGameRMS::SetSaveLevel(level);
        ASSERT_TRUE(room->Load("r"));
        // Checked before Unload, so that a write made while unloading could not be mistaken for
        // one made by the load.
        EXPECT_EQ(std::filesystem::exists(file), level >= 2) << "save level " << level;
        room->Unload();
    }
    HOMGameRMS::SetSaveLevel(before);
}

} // namespace
