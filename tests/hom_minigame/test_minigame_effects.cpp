// The mini-game base's effects by name: the record's name plus a suffix, placed on the item standing at
// the given point, drawn by the effect manager on layer 1 with the item as owner.
#include <gtest/gtest.h>

#include <cstdio>

#include "hom/actions/hom_effects.h"
#include "hom/data/hom_scene_data.h"
#include "test_collection_fixture.h"

using namespace collection_test;

namespace {

// What the probe saw when it started: its spec data and where its owner stood at that moment.
struct Seen {
    std::string name;
    math::Vec2 pos;
    math::Vec2 size;
    int layer = 0;
    void* owner = nullptr;
    // Copied at the start because the item moves on afterwards; reading it through the owner later
    // would give another place.
    math::Vec2 ownerPos;
};

// One list serves every probe in the process, since the manager creates them and a test has no
// other way in. SetUp empties it.
std::vector<Seen>& Started() {
    static std::vector<Seen> seen;
    return seen;
}

class ProbeEffect : public hom::HOMEffect {
public:
    using HOMEffect::HOMEffect;
    // Treats the owner as an item, which holds for effects started by a mini-game; without an
    // owner the position is logged as zero.
    void Start() override {
        const auto* item = static_cast<hom::HOMItem*>(owner);
        Started().push_back({record->Name, pos, size, layer, owner, item ? item->position : math::Vec2()});
    }
    void Render(const math::Vec2&, float) override {}
    static hom::HOMEffect* Make(const EffectInfo* record) { return new ProbeEffect(record); }
};

// Three decimals make nearly equal positions compare equal as text: 0.1 and 0.2 become
// "0.100,0.200".
std::string At(const math::Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f,%.3f", p.x, p.y);
    return text;
}

class MinigameEffectsFixture : public CollectionFixture {
protected:
    void SetUp() override {
        CollectionFixture::SetUp();
        Started().clear();
        // Ties the type named in the records below to the probe, so an effect found by name
        // creates one that logs itself.
        hom::HOMEffectManager::Factory().Register("mg_probe", &ProbeEffect::Make, false);
        Write("infos/effects.lua", "Effects = {\n"
                                   "{ Name = 'col_onbegin', Type = 'mg_probe' },\n"
                                   "{ Name = 'col_onend', Type = 'mg_probe' },\n"
                                   "}\n");
        // Done after the file is written, so records loaded earlier cannot stand in for the new
        // ones.
        EffectData::ResetForTests();
    }
    void TearDown() override {
        // Effects hold a bare pointer to their item, so they are dropped before the base fixture
        // takes the game's things apart.
        hom::HOMEffectManager::ResetForTests();
        EffectData::ResetForTests();
        CollectionFixture::TearDown();
    }
};

TEST_F(MinigameEffectsFixture, TheFlightsEffectsStartOnTheItemAtTheirPoint) {
    WriteGame("Layout = 'board', ItemC = 0, Parameters = 'EnableAnimation[1], EnableFX[1]'",
              "{ Name = 'col_list', Item = 'coin', IsStatic = true },");
    TestCollection* game = Make();
    game->Start();
    ASSERT_EQ(game->slots.size(), 1u);
    hom::HOMItem* item = game->slots[0]->item;
    // Taken before the click, because the flight then moves the item away. The waypoint needs the
    // item's size to turn its point into a top left corner.
    const math::Vec2 from = game->slots[0]->waypoint->GetTopLeft(item->size);
    ASSERT_EQ(Click(*game, game->slots[0].get()), 1);
    // Long enough for the flight to finish; the next check stops the test if it has not, as the
    // second effect would then be missing.
    Ticks(*game, 0.75f);
    ASSERT_TRUE(game->flights.empty());

    // "_onfollow" has no record: only the two named effects run.
    ASSERT_EQ(Started().size(), 2u);
    const math::Vec2 to = game->foundWaypoints[0]->GetTopLeft(item->size);
    const Seen& begin = Started()[0];
    EXPECT_EQ(begin.name, "col_onbegin");
    EXPECT_EQ(At(begin.pos), At(from));
    EXPECT_EQ(At(begin.ownerPos), At(from)) << "the item stands at the point while the effect starts";
    EXPECT_EQ(begin.owner, item);
    EXPECT_EQ(begin.layer, 1);
    EXPECT_EQ(At(begin.size), At(item->size));
    EXPECT_EQ(Started()[1].name, "col_onend");
    EXPECT_EQ(At(Started()[1].pos), At(to));
    EXPECT_EQ(hom::HOMEffectManager::Instance().GetEffects().size(), 2u)
        << "the manager holds and draws them over the UI";
    EXPECT_EQ(hom::HOMEffectManager::Instance().GetSplitIndex(), 0);
}

TEST_F(MinigameEffectsFixture, TheItemGoesBackAndBadCallsMakeNothing) {
    WriteGame("Layout = 'board', ItemC = 0", "{ Name = 'col_list', Item = 'coin', IsStatic = true },");
    TestCollection* game = Make();
    game->Start();
    ASSERT_FALSE(game->slots.empty());
    hom::HOMItem* item = game->slots[0]->item;
    const math::Vec2 home = item->position;

    // The result is 0 although an effect did start, so success is judged by the probe's log. The
    // item is moved to the point only for the start: the log shows "0.100,0.200" while the item is
    // back home afterwards.
    EXPECT_EQ(game->PlayEffect("_onbegin", item, math::Vec2(0.1f, 0.2f)), 0);
    EXPECT_EQ(At(item->position), At(home));
    ASSERT_EQ(Started().size(), 1u);
    EXPECT_EQ(At(Started()[0].pos), "0.100,0.200");

    // Three ways to fail: a suffix with no record, no item, and a game without a record of its
    // own. None may start an effect or leave the item displaced.
    game->PlayEffect("_nosuch", item, math::Vec2(0.1f, 0.2f));
    game->PlayEffect("_onbegin", nullptr, math::Vec2(0.1f, 0.2f));
    TestCollection bare(nullptr);
    bare.PlayEffect("_onbegin", item, math::Vec2(0.3f, 0.3f));
    EXPECT_EQ(Started().size(), 1u);
    EXPECT_EQ(At(item->position), At(home));
}

} // namespace
