// The "effect" room item: it hosts one effect by name, follows or watches the item it decorates, ends
// the effect when that item goes, and leaves the room once the effect has finished.
#include <gtest/gtest.h>

#include "hom/actions/hom_effect_item.h"
#include "hom/rooms/hom_room.h"
#include "test_effects_support.h"

namespace {

using rooms_test::LogCapture;

// Hosts probe effects in room items over a lamp and follows them from creation to removal. Tests
// call Update by hand; the probe logs calls such as start, render, stop and delete to a shared
// list, which gives their order. The room is 1024 by 768, so pixel positions can be checked as
// fractions of it. TearDown drops the room first, while the base fixture's set-up still stands.
class EffectItemTest : public effects_test::EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        // fx_long lasts 10 s, far longer than the few updates of 0.1 s it gets, so when it ends in
        // a test, time is not the cause.
        WriteEffects("{ Name = 'fx_probe', Type = 'probe', Duration = 0.5 },\n"
                     "{ Name = 'fx_long', Type = 'probe', Duration = 10 }");
        WriteRooms({{"r", "Info = { Width = 1024, Height = 768 }", ""}});
        room = std::make_unique<hom::HOMRoom>();
        ASSERT_TRUE(room->Load("r"));
        decorated = new hom::HOMItem(room.get());
        decorated->Init("lamp", "", 100, 200, 64, 32, 10, "");
        room->items.Add(decorated);
    }
    void TearDown() override {
        room.reset();
        EffectsFixture::TearDown();
    }

    std::unique_ptr<hom::HOMRoom> room;
    hom::HOMItem* decorated = nullptr;
};

TEST_F(EffectItemTest, AnEffectItemHostsItsEffectOverTheDecoratedItemAndLeavesWhenItFinishes) {
    // The text in brackets reaches the effect as its argument and shows up in the probe's lines.
    // With no item to watch, the effect ends by its own duration.
    hom::HOMEffectItem* item = room->AddItemEffect("fx_probe[a]", decorated, nullptr, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetKindName(), "effect");
    hom::HOMEffect* effect = item->GetEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(item->GetKindData(), effect);
    EXPECT_EQ(effect->owner, decorated);
    EXPECT_EQ(effect->layer, 9) << "the decorated item's layer minus the offset";
    EXPECT_NEAR(effect->pos.x, 100.0f / 1024.0f, 1e-6f);
    EXPECT_NEAR(effect->size.y, 32.0f / 768.0f, 1e-6f);
    EXPECT_EQ(effects_test::ProbeEffect::Lines(), std::vector<std::string>{"start:a"});
    EXPECT_TRUE(hom::HOMEffectManager::Instance().GetEffects().empty())
        << "the item, not the manager, runs it";
    EXPECT_FALSE(item->HitTest(item->GetCenter(true)));

    // Drawn at the place it is given, then put back.
    const math::Vec2 kept = effect->pos;
    item->RenderImage(math::Vec2(0.3f, 0.3f), math::Vec2(), 1.0f);
    EXPECT_EQ(effects_test::ProbeEffect::Lines().back(), "render:a");
    EXPECT_EQ(effect->pos, kept);

    int called = 0;
    item->SetFinishCallback([](hom::HOMEffectItem*, void* user) { ++*static_cast<int*>(user); }, &called);
    item->Update(0.1f);
    EXPECT_NE(item->GetEffect(), nullptr);
    EXPECT_FALSE(item->removed);
    // Up to 3 s for an effect of 0.5 s. The loop asks the item for its effect, because the pointer
    // taken earlier is stale once the effect is deleted.
    for (int i = 0; i < 30 && item->GetEffect(); ++i)
        item->Update(0.1f);
    EXPECT_EQ(item->GetEffect(), nullptr);
    EXPECT_TRUE(item->removed);
    EXPECT_EQ(called, 1);
    const std::vector<std::string>& lines = effects_test::ProbeEffect::Lines();
    EXPECT_EQ(lines.back(), "delete:a");
    EXPECT_EQ(lines[lines.size() - 2], "stop:a");
}

TEST_F(EffectItemTest, AnUnknownEffectIsLoggedAndMakesNoItem) {
    LogCapture log;
    EXPECT_EQ(room->AddItemEffect("fx_nothing", decorated, nullptr, 1), nullptr);
    EXPECT_EQ(log.Count("Unable to create item effect fx_nothing !!!"), 1);
    EXPECT_EQ(room->items.FindByName("fx_nothing"), nullptr);
}

TEST_F(EffectItemTest, AFollowingItemMovesWithItsItemAndEndsItsEffectWhenTheItemIsHidden) {
    hom::HOMEffectItem* item = room->AddItemEffect("fx_long", decorated, decorated, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->watched, decorated);
    EXPECT_TRUE(item->follows);
    decorated->position = math::Vec2(0.5f, 0.25f);
    // Update brings the item to the lamp's new place; after PrepareRender the effect has it too.
    item->Update(0.1f);
    EXPECT_EQ(item->position, decorated->position);
    item->PrepareRender(math::Vec2(), 1.0f);
    EXPECT_EQ(item->GetEffect()->pos, decorated->position);

    decorated->SetVisible(false);
    item->Update(0.1f);
    EXPECT_EQ(item->watched, nullptr) << "no longer follows";
    ASSERT_NE(item->GetEffect(), nullptr) << "ended, it finishes on its next tick";
    // Moving the lamp after it was let go shows that the item stays where it was.
    const math::Vec2 left = item->position;
    decorated->position = math::Vec2(0.1f, 0.1f);
    item->Update(0.1f);
    EXPECT_EQ(item->position, left);
    EXPECT_EQ(item->GetEffect(), nullptr);
    EXPECT_TRUE(item->removed);
}

TEST_F(EffectItemTest, AWatchedItemThatIsReleasedOrLeavesTheRoomEndsTheEffect) {
    struct Case {
        const char* name;
        void (*gone)(hom::HOMRoom&, hom::HOMItem*, hom::HOMEffectItem*);
    };
    // The flags sit on different objects: released is set on the effect item, removed on the lamp.
    // The third case stops the effect through the room, with the name in capitals to show that
    // letter case does not matter.
    const Case cases[] = {
        {"released", [](hom::HOMRoom&, hom::HOMItem*, hom::HOMEffectItem* e) { e->released = true; }},
        {"removed", [](hom::HOMRoom&, hom::HOMItem* d, hom::HOMEffectItem*) { d->removed = true; }},
        {"stopped by name",
         [](hom::HOMRoom& r, hom::HOMItem*, hom::HOMEffectItem*) { r.StopItemEffect("FX_LONG", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The removed case leaves this flag set on the shared lamp. Without the reset, the third
        // case could end for that reason and not because of StopItemEffect.
        decorated->removed = false;
        hom::HOMEffectItem* item = room->AddItemEffect("fx_long", decorated, decorated, 1);
        ASSERT_NE(item, nullptr);
        item->Update(0.1f);
        ASSERT_NE(item->GetEffect(), nullptr);
        c.gone(*room, decorated, item);
        // One update may be needed to notice the change and end the effect, and a second for the
        // effect to finish.
        item->Update(0.1f);
        item->Update(0.1f);
        EXPECT_EQ(item->GetEffect(), nullptr);
        EXPECT_TRUE(item->removed);
    }
}

} // namespace
