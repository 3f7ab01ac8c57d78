// The item animations by name: positions, angles and scales at given moments on a small room, the
// actions they run on items and the recipes' results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "hom/actions/hom_action.h"
#include "hom/actions/hom_recipe_matcher.h"
#include "hom/data/hom_sound_data.h"
#include "hom/minigame/hom_item_anim_kinds.h"
#include "hom/rooms/hom_layout.h"
#include "minigame_test_support.h"
#include "test_ho_fixture.h"

namespace {

using namespace hom;

// Notes the effects it is asked to play.
class AnimGame : public HOMMinigameBase {
public:
    using HOMMinigameBase::HOMMinigameBase;
    // Plays nothing and stores the suffix with the item's name, or "-" for a null item, together
    // with the position, as in "_onmatch@a".
    int PlayEffect(const std::string& suffix, HOMItem* item, const math::Vec2& pos) override {
        effects.push_back({suffix + "@" + (item ? item->name : "-"), pos});
        return 0;
    }
    // The flag can only add to the base answer: while it is false, the game's real state decides.
    bool IsBusy() override { return busy || HOMMinigameBase::IsBusy(); }
    struct Played {
        std::string what;
        math::Vec2 pos;
    };
    std::vector<Played> effects;
    bool busy = false;
};

class ItemAnimTest : public ho_test::SceneFixture {
protected:
    // The recorder takes the place of the action factory's instance, so actions the animations run
    // end up as text in this fixture's list, in the form "HIDE_ITEM@a".
    void SetUp() override {
        SceneFixture::SetUp();
        HOMActionFactory::SetInstance(std::make_unique<minigame_test::RecordingActions>(actions));
        game = std::make_unique<AnimGame>(room.get());
    }
    // The order matters: the animation was created with a pointer to the game and the game with
    // one to the room, so each goes before what it points to. The factory instance and the recipe
    // data outlive a single test and are reset so that the next one starts without them.
    void TearDown() override {
        anim.reset();
        game.reset();
        HOMActionFactory::SetInstance(nullptr);
        RecipeData::ResetForTests();
        HOMRecipeMatcher::ResetForTests();
        SceneFixture::TearDown();
    }
    // Builds the animation, hands its ownership to anim and starts it. The new one is created
    // while the previous one still exists, which is then deleted. An unknown spec gives null and
    // leaves anim empty, so callers assert on the result before using anim.
    HOMMinigameItemAnim* Make(const std::string& spec) {
        anim.reset(HOMMinigameItemAnimFactory::Instance().Create(spec, game.get()));
        if (anim) {
            anim->Start();
        }
        return anim.get();
    }
    // The position is the item's top-left corner: an item at 0.5 with size 0.1 has its centre at
    // 0.55.
    HOMItem* Place(const std::string& name, const math::Vec2& pos, const math::Vec2& size = {0.1f, 0.1f}) {
        HOMItem* item = AddItem(name);
        item->position = pos;
        item->size = size;
        item->visible = true;
        return item;
    }
    // Ticks in steps of at most 1/100 s.
    void Run(float seconds) {
        // Repeated subtraction leaves a tiny float remainder, and the limit keeps that from
        // causing one more tick. A time of zero or less ticks nothing.
        while (seconds > 1e-6f) {
            const float dt = std::min(seconds, 0.01f);
            anim->Tick(dt);
            seconds -= dt;
        }
    }

    std::vector<std::string> actions;
    std::unique_ptr<AnimGame> game;
    std::unique_ptr<HOMMinigameItemAnim> anim;
};

// Wide enough for the rounding of many small steps, yet far below the distances of 0.1 and more
// that the items travel.
constexpr float kTol = 2e-3f;

// Wrapping both checks in do/while makes the macro a single statement, so it also works as the
// body of an if. The item expression is evaluated twice and must have no side effects.
#define EXPECT_AT(item, ex, ey)                                                                              \
    do {                                                                                                     \
        EXPECT_NEAR((item)->GetPos(true).x, (ex), kTol);                                                     \
        EXPECT_NEAR((item)->GetPos(true).y, (ey), kTol);                                                     \
    } while (0)

TEST_F(ItemAnimTest, SpecsNameTheirKindAndArguments) {
    struct Case {
        std::string spec;
        const std::type_info* type;
        std::string args;
    };
    // A null type means that Create must return null. The name is matched in any letter case, and
    // the arguments reach from the first bracket to the closing one at the very end, so
    // "fade[a]b]" yields "a]b". An empty name or a missing closing bracket makes the whole spec
    // invalid.
    const Case cases[] = {
        {"scale[0.5]", &typeid(HOMItemAnimScale), "0.5"},
        {"FADE", &typeid(HOMItemAnimFade), ""},
        {"fade[a]b]", &typeid(HOMItemAnimFade), "a]b"},
        {"[fade]", nullptr, ""},
        {"fade[open", nullptr, ""},
        {"nosuchkind", nullptr, ""},
        {"", nullptr, ""},
        {"recipe[kitchen]", &typeid(HOMItemAnimRecipe), "kitchen"},
        {"move", &typeid(HOMItemAnimMove), ""},
        {"fly_left", &typeid(HOMItemAnimFly), ""},
        {"fly_right", &typeid(HOMItemAnimFly), ""},
        {"fly_top", &typeid(HOMItemAnimFly), ""},
        {"fly_bottom", &typeid(HOMItemAnimFly), ""},
        {"fly_surround", &typeid(HOMItemAnimFly), ""},
        {"explodefx[boom]", &typeid(HOMItemAnimExplodeFX), "boom"},
        {"combo[fade+scale]", &typeid(HOMItemAnimCombo), "fade+scale"},
        {"picswap", &typeid(HOMItemAnimPicSwap), ""},
        {"picswaplock", &typeid(HOMItemAnimPicSwapLock), ""},
        {"rotscale[2]", &typeid(HOMItemAnimRotScale), "2"},
        {"swapimage[found_item]", &typeid(HOMItemAnimSwapImage), "found_item"},
        {"popanim[time[0.4],spin[1],nostart]", &typeid(HOMItemAnimPop), "time[0.4],spin[1],nostart"},
        {"simple_move", &typeid(HOMItemAnimSimpleMove), ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<HOMMinigameItemAnim> made(
            HOMMinigameItemAnimFactory::Instance().Create(c.spec, game.get()));
        if (c.type == nullptr) {
            EXPECT_EQ(made, nullptr) << c.spec;
            continue;
        }
        ASSERT_NE(made, nullptr) << c.spec;
        // Through a reference to a polymorphic object typeid gives the object's actual class;
        // applied to the pointer it would give only the declared one.
        const auto& kind = *made;
        EXPECT_EQ(typeid(kind), *c.type) << c.spec;
        EXPECT_EQ(made->args, c.args) << c.spec;
    }
    // All five fly names make the same class, so the type check above cannot tell them apart and
    // the direction is compared as well.
    const int directions[] = {HOMItemAnimFly::kLeft, HOMItemAnimFly::kRight, HOMItemAnimFly::kTop,
                              HOMItemAnimFly::kBottom, HOMItemAnimFly::kSurround};
    const char* flyNames[] = {"fly_left", "fly_right", "fly_top", "fly_bottom", "fly_surround"};
    for (int i = 0; i < 5; ++i) {
        // Made without a game: the direction comes from the name alone.
        std::unique_ptr<HOMMinigameItemAnim> fly(
            HOMMinigameItemAnimFactory::Instance().Create(flyNames[i], nullptr));
        EXPECT_EQ(static_cast<HOMItemAnimFly*>(fly.get())->GetDirection(), directions[i]) << flyNames[i];
    }
}

TEST_F(ItemAnimTest, UnknownNameLeavesTheGameWithoutAnimation) {
    game->SetItemAnim("nosuchkind[1]");
    EXPECT_EQ(game->itemAnim, nullptr);
    game->SetItemAnim("scale");
    ASSERT_NE(game->itemAnim, nullptr);
    // An empty spec keeps what is there.
    game->SetItemAnim("");
    EXPECT_NE(game->itemAnim, nullptr);
}

TEST_F(ItemAnimTest, ScaleAndFadeRunInlineActions) {
    struct Case {
        std::string spec;
        std::vector<std::string> made; // placed, removed, shown, hidden
    };
    // Each list follows the four calls below in order. The argument text is passed on whole, so
    // "scale[0.5]" gives "GROW_ITEM[0.5]@a", and both ways of appearing use the same action. No
    // tick is needed, as the actions run inside the calls.
    const Case cases[] = {
        {"scale", {"GROW_ITEM@a", "SHRINK_ITEM@a", "GROW_ITEM@a", "SHRINK_ITEM@a"}},
        {"scale[0.5]", {"GROW_ITEM[0.5]@a", "SHRINK_ITEM[0.5]@a", "GROW_ITEM[0.5]@a", "SHRINK_ITEM[0.5]@a"}},
        {"fade[0.3|1]",
         {"SHOW_ITEM[0.3|1]@a", "HIDE_ITEM[0.3|1]@a", "SHOW_ITEM[0.3|1]@a", "HIDE_ITEM[0.3|1]@a"}},
    };
    HOMItem* a = Place("a", {0.2f, 0.2f});
    for (const Case& c : cases) {
        actions.clear();
        ASSERT_NE(Make(c.spec), nullptr);
        EXPECT_TRUE(anim->OnItemPlaced(a, 0, 0));
        EXPECT_TRUE(anim->OnItemRemoved(a, 1, 0));
        EXPECT_TRUE(anim->ShowItem(a, 0));
        EXPECT_TRUE(anim->HideItem(a, 0));
        EXPECT_TRUE(anim->HideItem(nullptr, 0)) << "a null item is handled, doing nothing";
        EXPECT_EQ(actions, c.made) << c.spec;
    }
}

TEST_F(ItemAnimTest, ComboOffersEventsFromTheLastChild) {
    HOMItem* a = Place("a", {0.4f, 0.3f});
    // The blanks around the plus sign are not part of the names, so both children are found.
    ASSERT_NE(Make("combo[scale + fly_left]"), nullptr);
    auto* combo = static_cast<HOMItemAnimCombo*>(anim.get());
    ASSERT_EQ(combo->GetChildren().size(), 2u);
    EXPECT_TRUE(anim->OnItemPlaced(a, 0, 0));
    EXPECT_TRUE(actions.empty()) << "the fly kind took the event; scale was not asked";
    EXPECT_TRUE(anim->IsBusy());
    EXPECT_TRUE(anim->IsAnimatingItem(a, 0));

    // An unknown child is left out, which makes scale the last one and lets it take the event that
    // fly_left took before.
    ASSERT_NE(Make("combo[scale+nosuchkind]"), nullptr);
    EXPECT_EQ(static_cast<HOMItemAnimCombo*>(anim.get())->GetChildren().size(), 1u);
    EXPECT_TRUE(anim->OnItemPlaced(a, 0, 0));
    EXPECT_EQ(actions, std::vector<std::string>{"GROW_ITEM@a"});

    // With no child left nobody takes the event, and the combo answers as an idle animation: not
    // busy, items free to be released.
    ASSERT_NE(Make("combo[nosuchkind]"), nullptr);
    EXPECT_FALSE(anim->OnItemPlaced(a, 0, 0));
    EXPECT_FALSE(anim->IsBusy());
    EXPECT_TRUE(anim->CanReleaseItems());
}

TEST_F(ItemAnimTest, ExplodeHidesBothItemsInTheEffect) {
    HOMItem* a = Place("a", {0.1f, 0.1f});
    HOMItem* b = Place("b", {0.5f, 0.1f});
    ASSERT_NE(Make("explodefx"), nullptr);
    EXPECT_FALSE(anim->SendItem(a, 0.5f, 0.1f, b, -1)) << "no effect named";
    ASSERT_NE(Make("explodefx[boom]"), nullptr);
    // Items are held back from release even before anything is sent.
    EXPECT_FALSE(anim->CanReleaseItems());
    EXPECT_FALSE(anim->SendItem(nullptr, 0.5f, 0.1f, b, -1));
    EXPECT_TRUE(anim->SendItem(a, 0.5f, 0.1f, b, -1));
    // One call runs all four without a tick. The first item is hidden before its effect is
    // created, the second only after.
    EXPECT_EQ(actions, (std::vector<std::string>{"HIDE_ITEM@a", "CREATE_EFFECT[boom]@a",
                                                 "CREATE_EFFECT[boom]@b", "HIDE_ITEM@b"}));
}

// Five items flying in from the left start 0.1 s apart, each flight lasting 0.5 s, seen all the way.
TEST_F(ItemAnimTest, FlyInsAreStaggeredAndDrawn) {
    ASSERT_NE(Make("fly_left"), nullptr);
    std::vector<HOMItem*> items;
    for (int i = 0; i < 5; ++i) {
        // The rows lie 0.15 apart, from 0.1 to 0.7, so each item's height identifies it.
        items.push_back(Place("i" + std::to_string(i), {0.5f, 0.1f + 0.15f * float(i)}));
        EXPECT_TRUE(anim->OnItemPlaced(items.back(), 0, 0));
        // Placement moves the item to its start at once: one item width left of the room, where it
        // waits for its turn.
        EXPECT_AT(items.back(), -0.1f, 0.1f + 0.15f * float(i));
    }
    struct Moment {
        float time;
        int item;
        float p; // flight progress; below 0 still waiting at the start
    };
    // Progress is (time - 0.1 * item) / 0.5, so item 1 at 0.2 s has done 0.1 / 0.5 = 0.2 of its
    // flight. Any negative value stands for waiting, and 1 for landed.
    const Moment moments[] = {{0.05f, 0, 0.1f}, {0.05f, 1, -1.0f}, {0.2f, 1, 0.2f}, {0.2f, 2, 0.0f},
                              {0.3f, 0, 0.6f},  {0.45f, 4, 0.1f},  {0.5f, 3, 0.4f}, {0.75f, 1, 1.0f}};
    float now = 0.0f;
    for (const Moment& m : moments) {
        // Works only while the moments are sorted by time. Two moments at the same time give a
        // difference of zero and run no tick.
        Run(m.time - now);
        now = m.time;
        HOMItem* item = items[size_t(m.item)];
        const float endX = 0.5f;
        const float y = 0.1f + 0.15f * float(m.item);
        const float p = std::max(0.0f, m.p);
        // The path bows upwards by up to 0.1 in the middle of the flight and meets the straight
        // line at both ends.
        const float wobble = -0.1f * std::sin(p * 3.14159f);
        SCOPED_TRACE("t=" + std::to_string(m.time) + " item " + std::to_string(m.item));
        if (m.p >= 1.0f) {
            EXPECT_AT(item, endX, y);
            EXPECT_FALSE(anim->IsAnimatingItem(item, 0));
        } else {
            // Item 1 at 0.2 s: x is -0.1 + 0.2 * 0.6 = 0.02, and y is 0.25 less about 0.059 of
            // bow, so about 0.191.
            EXPECT_AT(item, -0.1f + p * (endX + 0.1f), y + wobble);
            EXPECT_TRUE(anim->IsAnimatingItem(item, 0));
        }
        EXPECT_FALSE(item->removed) << "the room draws the item while it flies";
        EXPECT_TRUE(item->IsVisible());
    }
    // The last item starts at 0.4 s and lands at 0.9 s; this brings the clock to 1.05 s.
    Run(0.3f);
    EXPECT_FALSE(anim->IsBusy());
    for (HOMItem* item : items) {
        EXPECT_NEAR(item->rotation, 0.0f, kTol);
    }
}

TEST_F(ItemAnimTest, FlightsSpinOnceAndLeaveByTheOppositeEdge) {
    struct Case {
        const char* spec;
        math::Vec2 outside; // where an item at (0.4, 0.3) of size 0.1 leaves to
    };
    // Leaving goes on in the direction of arrival, so what flies in from the left goes out on the
    // right. On the left and top edges the goal is minus the item's size, on the others 1.0, so
    // the item ends just out of sight.
    const Case cases[] = {
        {"fly_left", {1.0f, 0.3f}},
        {"fly_right", {-0.1f, 0.3f}},
        {"fly_top", {0.4f, 1.0f}},
        {"fly_bottom", {0.4f, -0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        // Every case gets its own item, because the earlier ones stay in the room.
        HOMItem* item = Place(std::string("out_") + c.spec, {0.4f, 0.3f});
        item->rotation = 10.0f;
        ASSERT_NE(Make(c.spec), nullptr);
        EXPECT_TRUE(anim->HideItem(item, 0));
        Run(0.25f);
        // The absolute value accepts a turn either way; only its size is fixed. Once the flight is
        // over, the angle must be back at the 10 degrees the item started with.
        const float turned = std::fabs(item->rotation - 10.0f);
        EXPECT_NEAR(turned, 180.0f, 1.0f) << "half a turn halfway";
        Run(0.3f);
        EXPECT_AT(item, c.outside.x, c.outside.y);
        EXPECT_NEAR(item->rotation, 10.0f, kTol);
    }
    HOMItem* around = Place("around", {0.4f, 0.3f});
    ASSERT_NE(Make("fly_surround"), nullptr);
    // The point may differ from call to call, so many are drawn, and each must lie on one of the
    // four outer edges.
    for (int i = 0; i < 20; ++i) {
        const math::Vec2 p =
            HOMItemAnimFly::OutsidePoint(HOMItemAnimFly::kSurround, around->position, around->size);
        const bool onEdge = p.x == -0.1f || p.x == 1.0f || p.y == -0.1f || p.y == 1.0f;
        EXPECT_TRUE(onEdge) << p.x << "," << p.y;
    }
    EXPECT_FALSE(anim->ShowItem(nullptr, 0));
}

TEST_F(ItemAnimTest, SimpleMoveGlidesAtOneUnitASecondAndReportsArrivals) {
    HOMItem* a = Place("a", {0.1f, 0.2f});
    HOMItem* b = Place("b", {0.4f, 0.2f});
    ASSERT_NE(Make("simple_move"), nullptr);
    std::vector<std::string> arrived;
    num::CallbackList<HOMItem*>* event = anim->GetEvent(0);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(anim->GetEvent(1), nullptr);
    // The listener captures nothing, so the list travels as an integer value and is cast back
    // inside.
    event->Add(
        1,
        [](HOMItem* item, num::CallbackList<HOMItem*>::Key, intptr_t value) {
            reinterpret_cast<std::vector<std::string>*>(value)->push_back(item->name);
        },
        reinterpret_cast<intptr_t>(&arrived));
    // Both target points are passed as zero, yet the items change places: this kind takes its
    // goals from where the two items stand.
    EXPECT_TRUE(anim->SwapItems(a, b, 0, 0, {0.0f, 0.0f}, {0.0f, 0.0f}, 0, 0));
    EXPECT_FALSE(anim->IsBusy());
    // The distance of 0.3 takes 0.3 s, so after 0.15 s both items are at 0.25. The next two runs
    // stop at 0.29 s, with no arrival yet, and at 0.32 s, with both.
    Run(0.15f);
    EXPECT_AT(a, 0.25f, 0.2f);
    EXPECT_AT(b, 0.25f, 0.2f);
    EXPECT_TRUE(anim->IsAnimatingItem(a, 0));
    Run(0.14f);
    EXPECT_TRUE(arrived.empty());
    Run(0.03f);
    EXPECT_AT(a, 0.4f, 0.2f);
    EXPECT_AT(b, 0.1f, 0.2f);
    // Both items land at about the same moment, and the order of their reports is not part of the
    // rule.
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (std::vector<std::string>{"a", "b"}));
    Run(0.1f);
    EXPECT_EQ(arrived.size(), 2u) << "each item arrives once";

    auto* glide = static_cast<HOMItemAnimSimpleMove*>(anim.get());
    EXPECT_FALSE(glide->MoveItemTo(nullptr, 0.0f, 0.0f));
    // A move to the place where the item already stands is accepted and reported as an arrival on
    // the next tick, the third one in the list.
    EXPECT_TRUE(glide->MoveItemTo(a, 0.4f, 0.2f)) << "zero length";
    anim->Tick(0.01f);
    EXPECT_EQ(arrived.size(), 3u);
    EXPECT_TRUE(glide->MoveItemTo(a, 0.9f, 0.2f));
    // Although the answer is false and the hiding is left to the game, the call ends the running
    // glide, as the next line shows.
    EXPECT_FALSE(anim->HideItem(a, 0)) << "the game hides the item";
    EXPECT_FALSE(anim->IsAnimatingItem(a, 0));
}

class MoveAnimTest : public ItemAnimTest {
protected:
    // The layout is hung on the game that the base SetUp creates, so it has to come second. Tests
    // add their waypoints before they make the animation.
    void SetUp() override {
        ItemAnimTest::SetUp();
        game->layout = std::make_unique<HOMLayout>(room.get(), false);
    }
    HOMLayoutWaypoint* Waypoint(const math::Vec2& topLeft, int type) {
        // Centred waypoints: a 0.1 item's top-left lies 0.05 up and left.
        return game->layout->AddWaypoint({topLeft.x + 0.05f, topLeft.y + 0.05f}, type, 0.0f, 0);
    }
    // An unchecked cast, valid only after Make was given a "move" spec.
    HOMItemAnimMove* Move() { return static_cast<HOMItemAnimMove*>(anim.get()); }
};

TEST_F(MoveAnimTest, AWandererSkipsWaypointsTooCloseAndStaysPut) {
    Waypoint({0.35f, 0.2f}, 0); // 0.15 away: 0.0225 is not above 0.025
    Waypoint({0.2f, 0.8f}, 1);  // the found area is not wandered to
    HOMItem* a = Place("a", {0.2f, 0.2f});
    ASSERT_NE(Make("move"), nullptr);
    // Two waypoints exist, but only the one of type 0 counts as free for wandering.
    EXPECT_EQ(Move()->GetFreeWaypoints().size(), 1u);
    EXPECT_TRUE(anim->OnItemPlaced(a, 0, 0));
    EXPECT_TRUE(anim->OnItemPlaced(a, 0, 0)) << "a second placement keeps the one record";
    EXPECT_EQ(Move()->GetRecords().size(), 1u);
    Run(2.0f);
    EXPECT_AT(a, 0.2f, 0.2f);
    EXPECT_FALSE(anim->IsBusy());

    Waypoint({0.2f, 0.6f}, 0);
    // Made anew after the waypoint was added, so that the animation starts with both wandering
    // points in the layout.
    ASSERT_NE(Make("move"), nullptr);
    EXPECT_TRUE(anim->OnItemPlaced(a, 0, 0));
    Run(0.05f);
    // The reference points into the animation's own record and must not be used after the item is
    // removed below.
    const auto& record = *Move()->GetRecords().front();
    ASSERT_NE(record.waypoint, nullptr);
    // This waypoint is 0.4 away, and 0.16 is above the limit of 0.025 that the nearer one missed.
    // The item's goal is 0.6, the waypoint's centre 0.65.
    EXPECT_NEAR(record.waypoint->Pos.y, 0.65f, kTol) << "the far waypoint is taken";
    EXPECT_EQ(Move()->GetFreeWaypoints().size(), 1u);
    EXPECT_FALSE(anim->IsBusy()) << "wandering is not busy";
    anim->OnItemRemoved(a, 1, 0);
    EXPECT_EQ(Move()->GetFreeWaypoints().size(), 2u) << "its waypoint is free again";
}

TEST_F(MoveAnimTest, ASentPairMeetsHalfwayThenFliesToTheFoundSlot) {
    Write("infos/itemanim.lua", "ItemAnim = { { Name = 'quick', RandomMoveSpeed = 0.1, "
                                "MoveToFoundSlotSpeed = 1.0, RotationSpeed = 90 } }");
    // Drops the animation data held so far, so that the file just written is read when "quick" is
    // looked up.
    ItemAnimData::ResetForTests();
    HOMLayoutWaypoint* slot = Waypoint({0.6f, 0.8f}, 1);
    HOMItem* a = Place("a", {0.2f, 0.2f});
    HOMItem* b = Place("b", {0.6f, 0.2f});
    game->kindCode = 4;
    ASSERT_NE(Make("move[quick]"), nullptr);
    EXPECT_FLOAT_EQ(Move()->foundSpeed, 1.0f);
    anim->SetEffectsEnabled(true);
    EXPECT_FALSE(anim->SendItem(b, 0.2f, 0.2f, nullptr, -1)) << "an item without a record";
    // Placement creates the record that SendItem needs; item b has none, which is why sending it
    // was refused.
    anim->OnItemPlaced(a, 0, 0);
    EXPECT_TRUE(anim->SendItem(a, 0.6f, 0.2f, b, slot->UID));
    EXPECT_TRUE(a->removed) << "the animation draws it now";
    ASSERT_EQ(Move()->GetRecords().size(), 2u);
    // The second record starts at b's place and travels towards a, so that the two halves meet in
    // the middle.
    const auto& twin = *Move()->GetRecords().back();
    EXPECT_TRUE(twin.drawn);
    EXPECT_TRUE(twin.hideAtEnd);
    EXPECT_NEAR(twin.pos.x, 0.6f, kTol);
    Run(0.25f);
    EXPECT_TRUE(anim->IsBusy());
    EXPECT_TRUE(game->effects.empty()) << "the pause holds the effect";
    EXPECT_TRUE(a->visible);
    // Both halves reach the midpoint (0.4, 0.2) in about 0.2 s and wait out the pause there.
    Run(0.3f);
    EXPECT_FALSE(a->visible) << "the partner's half ends hidden";
    ASSERT_EQ(game->effects.size(), 1u);
    EXPECT_EQ(game->effects[0].what, "_onmatch@a");
    EXPECT_NEAR(game->effects[0].pos.x, 0.4f, 0.02f);
    EXPECT_NEAR(game->effects[0].pos.y, 0.2f, 0.02f);
    // From (0.4, 0.2) to the slot at (0.6, 0.8) is about 0.63, hence about 0.63 s at a speed of
    // 1.0, well within this run.
    Run(1.5f);
    EXPECT_FALSE(anim->IsBusy());
    const auto& record = *Move()->GetRecords().front();
    EXPECT_NEAR(record.pos.x, 0.6f, kTol);
    EXPECT_NEAR(record.pos.y, 0.8f, kTol);
    EXPECT_TRUE(record.drawn) << "it stays drawn at the found slot";
    anim->ResetItem(a, 0);
    EXPECT_TRUE(Move()->GetRecords().empty()) << "no record of a reset item is left behind";
}

TEST_F(MoveAnimTest, WithoutALayoutItemsStayButSentOnesStillHide) {
    game->layout.reset();
    game->record = nullptr;
    HOMItem* a = Place("a", {0.2f, 0.2f});
    // Set up before Make, because the message is logged while the animation is made and started.
    rooms_test::LogCapture log;
    ASSERT_NE(Make("move"), nullptr);
    EXPECT_EQ(log.Count("Cannot animate movement, no valid layout for minigame"), 1);
    anim->OnItemPlaced(a, 0, 0);
    // There is no layout in which slot 7 could be found. The send is accepted all the same, and
    // the item ends hidden instead of flying, with nothing left busy.
    EXPECT_TRUE(anim->SendItem(a, 0.0f, 0.0f, nullptr, 7));
    Run(0.6f);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(anim->IsBusy());
    EXPECT_TRUE(anim->HideItem(nullptr, 0));
}

TEST_F(ItemAnimTest, SwappedPiecesCrossOnMirroredArcs) {
    HOMItem* a = Place("a", {0.1f, 0.3f});
    HOMItem* b = Place("b", {0.5f, 0.3f});
    ASSERT_NE(Make("picswap"), nullptr);
    EXPECT_FALSE(anim->SwapItems(a, a, 1, 1, {0.5f, 0.3f}, {0.1f, 0.3f}, 0, 0)) << "a piece with itself";
    EXPECT_TRUE(anim->SwapItems(a, b, 1, 0, {0.5f, 0.3f}, {0.1f, 0.3f}, 0, 0));
    EXPECT_TRUE(a->removed && b->removed);
    EXPECT_TRUE(anim->IsBusy());
    auto* swap = static_cast<HOMItemAnimPicSwap*>(anim.get());
    const auto& record = *swap->GetRecords().front();
    math::Vec2 first;
    math::Vec2 second;
    // Computes both places from the record for a given progress, so the middle of the arc can be
    // checked without ticking.
    HOMItemAnimPicSwap::PositionsAt(record, 0.5f, first, second);
    EXPECT_NEAR(first.x, 0.3f, kTol);
    EXPECT_NEAR(second.x, 0.3f, kTol);
    // The pieces are 0.4 apart, so each arc rises 0.2 from the line between them, one on either
    // side.
    EXPECT_NEAR(std::fabs(first.y - 0.3f), 0.2f, kTol) << "half the distance";
    EXPECT_NEAR(first.y - 0.3f, -(second.y - 0.3f), kTol) << "to opposite sides";
    Run(0.45f);
    // In flight at 0.45 s and landed by 0.55 s. Landing clears removed, which gives the pieces
    // back to the room at the target points passed to SwapItems.
    EXPECT_TRUE(a->removed);
    Run(0.1f);
    EXPECT_FALSE(a->removed || b->removed);
    EXPECT_AT(a, 0.5f, 0.3f);
    EXPECT_AT(b, 0.1f, 0.3f);
    EXPECT_FALSE(anim->IsBusy());

    // Swaps them back, so b is on its way to 0.5 when a is reset. A swap has two pieces in one
    // record, and ending it for one must not leave the other in mid-air.
    EXPECT_TRUE(anim->SwapItems(a, b, 0, 0, {0.1f, 0.3f}, {0.5f, 0.3f}, 0, 0));
    anim->ResetItem(a, 0);
    EXPECT_FALSE(b->removed) << "the other piece lands at once";
    EXPECT_AT(b, 0.5f, 0.3f);
    EXPECT_TRUE(a->removed) << "the reset piece is the caller's";
    EXPECT_FALSE(anim->IsAnimatingItem(a, 0));
}

TEST_F(ItemAnimTest, OnlyPiecesLandingCorrectFlash) {
    HOMItem* a = Place("a", {0.1f, 0.3f});
    HOMItem* b = Place("b", {0.5f, 0.3f});
    a->image = "piece_a";
    b->image = "piece_b";
    ASSERT_NE(Make("picswaplock"), nullptr);
    auto* lock = static_cast<HOMItemAnimPicSwapLock*>(anim.get());
    // The flags 1 and 0 mark a as landing correct and b as not, so a single flash appears, on a at
    // 0.5 plus half its width.
    EXPECT_TRUE(anim->SwapItems(a, b, 1, 0, {0.5f, 0.3f}, {0.1f, 0.3f}, 0, 0));
    Run(0.51f);
    ASSERT_EQ(lock->GetFlashes().size(), 1u);
    EXPECT_NEAR(lock->GetFlashes()[0].centre.x, 0.55f, kTol) << "centred on the piece that landed correct";
    // The flash fades out with its progress and is fully transparent at the end, after which its
    // entry is dropped.
    EXPECT_EQ(HOMItemAnimPicSwapLock::FlashAlpha(0.0f), 191);
    EXPECT_EQ(HOMItemAnimPicSwapLock::FlashAlpha(1.0f), 0);
    Run(1.0f);
    EXPECT_TRUE(lock->GetFlashes().empty());
}

TEST_F(ItemAnimTest, RotScaleSpinsItsTurnsWhileGrowing) {
    struct Case {
        std::string spec;
        int turns;
    };
    // A missing, zero, unreadable or negative number of turns all fall back to one turn.
    const Case cases[] = {
        {"rotscale", 1}, {"rotscale[0]", 1}, {"rotscale[x]", 1}, {"rotscale[-2]", 1}, {"rotscale[3]", 3}};
    HOMItem* a = Place("a", {0.1f, 0.3f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        ASSERT_NE(Make(c.spec), nullptr);
        // A leftover angle shows that the start sets the rotation to zero instead of adding to it.
        a->rotation = 30.0f;
        EXPECT_TRUE(anim->OnItemPlaced(a, 0, 0));
        EXPECT_FLOAT_EQ(a->scale, 0.0f);
        EXPECT_FLOAT_EQ(a->rotation, 0.0f);
        Run(0.25f);
        EXPECT_NEAR(a->scale, 0.25f, kTol);
        // After a quarter of the one-second growth, one turn gives 90 degrees and three turns give
        // 270. The remainder keeps the expected angle below 360.
        EXPECT_NEAR(a->rotation, std::fmod(0.25f * float(c.turns) * 360.0f, 360.0f), 0.5f);
        Run(0.8f);
        EXPECT_FLOAT_EQ(a->scale, 1.0f);
        EXPECT_FLOAT_EQ(a->rotation, 0.0f);
    }
    // A second start on a running record restarts it with new ends.
    EXPECT_TRUE(anim->OnItemPlaced(a, 0, 0));
    Run(0.5f);
    EXPECT_TRUE(anim->HideItem(a, 0));
    Run(0.5f);
    // Hiding starts again from full size rather than from the 0.5 just reached: half a second into
    // shrinking from 1 gives 0.5, where continuing would have given less. The running record is
    // reused, so there is still just one.
    EXPECT_NEAR(a->scale, 0.5f, kTol);
    EXPECT_EQ(static_cast<HOMItemAnimRotScale*>(anim.get())->GetRecords().size(), 1u);
    EXPECT_TRUE(anim->ShowItem(nullptr, 0));
}

TEST_F(ItemAnimTest, PopGrowsSpinningThenPops) {
    HOMItem* a = Place("a", {0.1f, 0.3f});
    ASSERT_NE(Make("popanim[nostart,spin[1]]"), nullptr);
    // Needed before any tick, since the animation stands still until it has been told that the
    // game started.
    anim->SetStarted(true);
    EXPECT_FALSE(anim->OnItemPlaced(a, 0, 0)) << "items set out at the start appear at once";
    EXPECT_TRUE(anim->HideItem(a, 0));
    // Without a time argument the change takes 0.5 s, so at 0.25 s the item is at half size and
    // half through its single turn.
    Run(0.25f);
    EXPECT_NEAR(a->scale, 0.5f, kTol);
    EXPECT_NEAR(a->rotation, 180.0f, 0.5f);
    Run(0.3f);
    EXPECT_TRUE(a->removed);
    // The finished hide has set removed, and the test clears it by hand before showing the item
    // again.
    a->removed = false;
    EXPECT_TRUE(anim->ShowItem(a, 0));
    Run(0.25f);
    EXPECT_NEAR(a->scale, 0.5f, kTol);
    // Growth ends at 0.5 s and the pop follows. At 0.51 s it has just begun, at 0.61 s it is near
    // its peak of 1.25, and at 0.81 s the scale is back at exactly 1.
    Run(0.26f);
    EXPECT_TRUE(anim->IsAnimatingItem(a, 0)) << "popping";
    Run(0.1f);
    EXPECT_NEAR(a->scale, 1.25f, 0.02f) << "the pop's peak halfway";
    Run(0.2f);
    EXPECT_FLOAT_EQ(a->scale, 1.0f);
    EXPECT_FALSE(anim->IsBusy());

    ASSERT_NE(Make("popanim[time[1],pop[0]]"), nullptr);
    EXPECT_TRUE(anim->ShowItem(a, 0));
    Run(0.5f);
    EXPECT_FLOAT_EQ(a->scale, 1.0f) << "nothing moves before the game starts";
    anim->SetStarted(true);
    Run(0.5f);
    // Half of the one second given by time[1]. Had the half second before the start been counted,
    // the item would already be at full size.
    EXPECT_NEAR(a->scale, 0.5f, kTol);
    Run(0.51f);
    EXPECT_FALSE(anim->IsBusy()) << "no pop";
    EXPECT_FLOAT_EQ(a->scale, 1.0f);
}

TEST_F(ItemAnimTest, PictureChangesSlideOnlyOnceTheGameHasStarted) {
    HOMItem* a = Place("a", {0.1f, 0.3f});
    a->image = "old_face";
    ASSERT_NE(Make("swapimage"), nullptr);
    EXPECT_TRUE(anim->ChangeImage(a, "new_face", 0, 0));
    EXPECT_EQ(a->GetImage(), "new_face");
    EXPECT_FALSE(anim->IsAnimatingItem(a, 0)) << "not started: changed at once";
    anim->SetStarted(true);
    // The picture itself changes at once here too; what the start adds is the slide, which is seen
    // through IsAnimatingItem and never makes the animation busy. It is over between 0.25 s and
    // 0.31 s.
    EXPECT_TRUE(anim->ChangeImage(a, "third_face", 0, 0));
    EXPECT_EQ(a->GetImage(), "third_face");
    EXPECT_TRUE(anim->IsAnimatingItem(a, 0));
    EXPECT_FALSE(anim->IsBusy());
    Run(0.25f);
    EXPECT_TRUE(anim->IsAnimatingItem(a, 0));
    Run(0.06f);
    EXPECT_FALSE(anim->IsAnimatingItem(a, 0));
}

class RecipeAnimTest : public ItemAnimTest {
protected:
    void SetUp() override {
        ItemAnimTest::SetUp();
        // Two recipes share one set. The first needs both kettle and cup, the second only the cup,
        // and the second names no targets, so its actions run without an item.
        Write("infos/recipe.lua", R"(Recipe = {
            { Name = 'kitchen', Item1 = 'kettle', Item2 = 'cup', ResultAction = 'POUR', ResultTarget = 'pot',
              UndoAction = 'SPILL', UndoTarget = 'floor' },
            { Name = 'kitchen', Item1 = 'cup', ResultAction = 'CLINK', UndoAction = 'HUSH' },
        })");
        // Comes after the file is written, so that recipes held from before are dropped and the
        // new ones get read.
        RecipeData::ResetForTests();
        HOMRecipeMatcher::ResetForTests();
        // The pot and the floor are only targets and the spoon is in no recipe, but all must be in
        // the room to be found by name.
        for (const char* name : {"kettle", "cup", "spoon", "pot", "floor"}) {
            Place(name, {0.1f, 0.1f});
        }
    }
};

TEST_F(RecipeAnimTest, ResultsRunOnceAndUndoOnTheirOwnTargets) {
    ASSERT_NE(Make("recipe[kitchen]"), nullptr);
    EXPECT_FALSE(anim->done);
    // The 1 marks the placement as correct. Both calls only note their item and leave the results
    // to the next tick, where both recipes are complete.
    EXPECT_TRUE(anim->OnItemPlaced(Item("kettle"), 1, 0));
    EXPECT_FALSE(anim->OnCorrectItem(Item("cup"), 0));
    EXPECT_TRUE(actions.empty()) << "nothing before the tick";
    anim->Tick(0.01f);
    EXPECT_EQ(actions, (std::vector<std::string>{"POUR@pot", "CLINK@-"})) << "in the set's order";
    actions.clear();
    anim->OnCorrectItem(Item("spoon"), 0);
    anim->Tick(0.01f);
    anim->Tick(0.01f);
    EXPECT_TRUE(actions.empty()) << "a third item fires nothing again";
    // Losing the kettle breaks only the first recipe. The cup still stands, so the second one is
    // not undone.
    EXPECT_FALSE(anim->OnWrongItem(Item("kettle"), 0));
    anim->Tick(0.01f);
    EXPECT_EQ(actions, std::vector<std::string>{"SPILL@floor"}) << "the undo's own target";
    actions.clear();
    // The kettle becomes correct and the cup wrong. The first recipe stays incomplete for want of
    // the cup, so the second one's undo is all that runs. The false answer leaves the swap itself
    // to the game.
    EXPECT_FALSE(anim->SwapItems(Item("kettle"), Item("cup"), 1, 0, {0, 0}, {0, 0}, 0, 0));
    anim->Tick(0.01f);
    EXPECT_EQ(actions, std::vector<std::string>{"HUSH@-"}) << "an empty undo target is the room";
    actions.clear();
    anim->OnItemPlaced(Item("cup"), 1, 0);
    // A busy game delays the results without losing them: the first tick after it fits runs both.
    game->busy = true;
    anim->Tick(0.01f);
    EXPECT_TRUE(actions.empty()) << "waits for the game's animations";
    game->busy = false;
    anim->Tick(0.01f);
    EXPECT_EQ(actions, (std::vector<std::string>{"POUR@pot", "CLINK@-"})) << "complete again, fired again";
}

TEST_F(RecipeAnimTest, WithoutRoomOrSetTheAnimationEndsItself) {
    ASSERT_NE(Make("recipe"), nullptr);
    EXPECT_TRUE(anim->done);
    game->room = nullptr;
    ASSERT_NE(Make("recipe[kitchen]"), nullptr);
    EXPECT_TRUE(anim->done);
    // The room is put back before the game is ticked. SetItemAnim keeps the ended animation at
    // first, and the game's own Tick removes it.
    game->room = room.get();
    game->SetItemAnim("recipe");
    ASSERT_NE(game->itemAnim, nullptr);
    game->Tick(0.01f);
    EXPECT_EQ(game->itemAnim, nullptr) << "the game drops it";

    // A set name that matches no recipe is harmless: events are accepted and no action follows.
    ASSERT_NE(Make("recipe[nosuchset]"), nullptr);
    anim->OnItemPlaced(Item("cup"), 1, 0);
    anim->Tick(0.01f);
    EXPECT_TRUE(actions.empty());
}

} // namespace
