// Item specs as rooms and layouts name their layers: kind, name and extra, and what gets made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_factory.h"
#include "rooms_test_support.h"

namespace {

using hom::HOMItemFactory;

struct SpecCase {
    const char* spec;
    const char* name;
    const char* kind;
    const char* extra;
};

// A bracket counts only after a non-empty name and when the spec ends in a closing one: "[x:]" and
// "a[" stay whole names. The first colon splits kind from extra, so "waterfx:calm[1]" keeps its
// inner brackets in the extra. A colon with nothing before it splits nothing, and "x[:arg]" has
// the kind ":arg".
TEST(ItemSpec, NameKindAndExtraComeFromTheBracketsOrThePrefix) {
    const std::vector<SpecCase> cases = {
        {"door", "door", "sprite", ""},
        {"$hall", "hall", "bgscene", ""},
        {"#lamp", "lamp", "sprite", ""},
        {"clock[biped:walk]", "clock", "biped", "walk"},
        {"pool[waterfx:calm[1]]", "pool", "waterfx", "calm[1]"},
        {"x[:arg]", "x", ":arg", ""},
        {"w[water:]", "w", "water", ""},
        {"[x:]", "[x:]", "sprite", ""},
        {"a]b[", "a]b[", "sprite", ""},
        {"a[", "a[", "sprite", ""},
        {"$", "", "bgscene", ""},
    };
    for (const SpecCase& c : cases) {
        // Fresh strings for each case, so that an expected empty extra cannot be met or spoiled by
        // the case before.
        std::string name, kind, extra;
        HOMItemFactory::ParseSpec(c.spec, name, kind, extra);
        EXPECT_EQ(name, c.name) << c.spec;
        EXPECT_EQ(kind, c.kind) << c.spec;
        EXPECT_EQ(extra, c.extra) << c.spec;
    }
}

class ItemFactoryTest : public rooms_test::RoomsFixture {};

TEST_F(ItemFactoryTest, UnknownKindsMakeSpritesAndAnEmptySpecMakesNothing) {
    std::string name, kind, extra;
    EXPECT_EQ(HOMItemFactory::Instance().CreateItem("", nullptr, name, kind, extra), nullptr);
    // The kind handed back is the text of the spec, while GetKindName tells what was really made;
    // for an unknown kind the two differ.
    auto unknown = HOMItemFactory::Instance().CreateItem("thing[no_such_kind]", nullptr, name, kind, extra);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(kind, "no_such_kind");
    EXPECT_EQ(unknown->GetKindName(), "sprite");
    auto scene = HOMItemFactory::Instance().CreateItem("$demo", nullptr, name, kind, extra);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetKindName(), "bgscene");
    auto effect = HOMItemFactory::Instance().CreateItem("fx[effect]", nullptr, name, kind, extra);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetKindName(), "effect");
}

TEST_F(ItemFactoryTest, ALayerNamedInTheRoomsItemListIsNotMade) {
    // The list says 'coin' and the spec below says "COIN", so the match has to ignore case.
    Write("infos/itemlist.lua", "ItemList = { { Name = 'list', Item = 'coin' } }");
    ItemListData::ResetForTests();
    hom::HOMRoom room;
    room.SetItemList("list");
    ASSERT_NE(room.itemList, nullptr);
    std::string name, kind, extra;
    EXPECT_EQ(HOMItemFactory::Instance().CreateItem("COIN", &room, name, kind, extra), nullptr);
    EXPECT_NE(HOMItemFactory::Instance().CreateItem("other", &room, name, kind, extra), nullptr);
}

TEST_F(ItemFactoryTest, ScenesOfOneFileArePooledAndAFailedFileIsNeverTriedAgain) {
    Write("backgrounds/demo.lua", "BGScene = {}");
    hom::HOMBGScenePool& pool = hom::HOMBGScenePool::Instance();
    auto first = pool.Acquire("backgrounds/demo.lua");
    auto second = pool.Acquire("backgrounds/demo.lua");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    // The address is kept because the pointer itself moves into the pool on release.
    background::BGScene* released = first.get();
    pool.Release(std::move(first));
    auto third = pool.Acquire("backgrounds/demo.lua");
    EXPECT_EQ(third.get(), released) << "handed on without a second load";
    // The second scene cost a load because the first was still out; the third came from the pool.
    EXPECT_EQ(pool.loads, 2);

    EXPECT_EQ(pool.Acquire("backgrounds/missing.lua"), nullptr);
    Write("backgrounds/missing.lua", "BGScene = {}");
    EXPECT_EQ(pool.Acquire("backgrounds/missing.lua"), nullptr);
    // The failed attempt counts as the third load. The retry adds none, although the file exists
    // by then.
    EXPECT_EQ(pool.loads, 3);
}

} // namespace
