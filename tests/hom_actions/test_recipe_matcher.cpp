// The recipe matcher over room items: the sets' order, names by item record or own name without regard
// to case, extra items, exact matching and the scratch space growing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/actions/hom_recipe_matcher.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_sound_data.h"
#include "hom/rooms/hom_item.h"
#include "hom_rooms/rooms_test_support.h"

namespace {

// Feeds a small recipe table and hand-made room items to the recipe matcher and compares which
// recipes come back, and in what order. SetUp writes the table and then resets both the recipe
// data and the matcher, so each test starts from these four rows and an empty scratch space. The
// fixture owns the items until TearDown, while the matcher is given plain pointers to them.
class RecipeMatcherTest : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        // The four rows share one name and so form one set, whose row order is the order of the
        // results. The bracketed range stands for two ingredients, leaf001 and leaf002, and both
        // are needed.
        Write("infos/recipe.lua", R"(Recipe = {
            { Name = 'tea', Item1 = 'Kettle', Item2 = 'cup', Result = 'pot' },
            { Name = 'tea', Item1 = 'kettle', Result = 'steam' },
            { Name = 'tea', Item1 = 'leaf[1-2]', Item2 = 'cup', Result = 'brew' },
            { Name = 'tea', Item1 = 'sugar', Result = 'sweet' },
        })");
        // Comes after the write, so that recipes loaded earlier are dropped and the next use reads
        // this table.
        RecipeData::ResetForTests();
        hom::HOMRecipeMatcher::ResetForTests();
    }
    void TearDown() override {
        items.clear();
        RecipeData::ResetForTests();
        hom::HOMRecipeMatcher::ResetForTests();
        RoomsFixture::TearDown();
    }
    // The returned pointer stays good as the list grows, because only the owning pointers move and
    // not the items.
    hom::HOMItem* Add(const std::string& name) {
        items.push_back(std::make_unique<hom::HOMItem>());
        items.back()->name = name;
        return items.back().get();
    }
    // "-" stands for a null pointer and "" for an item with an empty name; the matcher has to pass
    // over both.
    std::vector<hom::HOMItem*> Items(const std::vector<std::string>& names) {
        std::vector<hom::HOMItem*> list;
        for (const std::string& name : names)
            list.push_back(name == "-" ? nullptr : Add(name));
        return list;
    }
    static std::string Results(const std::vector<const RecipeInfo*>& found) {
        std::string text;
        for (const RecipeInfo* recipe : found)
            text += (text.empty() ? "" : ",") + recipe->Result;
        return text;
    }
    // Needs the "tea" set to be there and an index from 0 to 3; neither is checked.
    static const RecipeInfo* Row(int index) {
        return RecipeData::Instance().Find("tea")->Rows[size_t(index)].get();
    }

    std::vector<std::unique_ptr<hom::HOMItem>> items;
};

TEST_F(RecipeMatcherTest, FindMatchesKeepsTheSetsOrderAndIgnoresExtrasAndCase) {
    struct Case {
        std::string set;
        std::vector<std::string> names;
        std::string results;
    };
    // Recipes do not use up items for each other: in the first case one kettle serves both "pot"
    // and "steam", and the spoon is ignored.
    const Case cases[] = {
        {"tea", {"CUP", "kettle", "spoon"}, "pot,steam"},
        {"TEA", {"kettle"}, "steam"},
        {"tea", {"leaf001", "cup", "leaf002"}, "brew"},
        {"tea", {"leaf001", "cup"}, ""},
        {"tea", {"-", "", "kettle"}, "steam"},
        {"tea", {"-", ""}, ""},
        {"tea", {}, ""},
        {"", {"kettle"}, ""},
        {"coffee", {"kettle"}, ""},
        // A name given twice counts twice but meets one ingredient only.
        {"tea", {"kettle", "kettle"}, "steam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set + " " + std::to_string(c.names.size()));
        std::vector<const RecipeInfo*> found;
        const int count = hom::HOMRecipeMatcher::Instance().FindMatches(c.set, Items(c.names), found);
        EXPECT_EQ(Results(found), c.results);
        EXPECT_EQ(count, int(found.size()));
    }
}

TEST_F(RecipeMatcherTest, FindMatchesAppendsToTheList) {
    // The null entry marks what the caller already had: it must stay in front, and the returned
    // count covers only the one recipe added.
    std::vector<const RecipeInfo*> found = {nullptr};
    EXPECT_EQ(hom::HOMRecipeMatcher::Instance().FindMatches("tea", Items({"sugar"}), found), 1);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1]->Result, "sweet");
}

TEST_F(RecipeMatcherTest, AnItemIsKnownByItsRecordsName) {
    ItemInfo record;
    record.Name = "kettle";
    // The item's own name fits no ingredient, so the match can only come from the record's name.
    hom::HOMItem* copy = Add("kettle_copy_2");
    copy->data = &record;
    std::vector<const RecipeInfo*> found;
    EXPECT_EQ(hom::HOMRecipeMatcher::Instance().FindMatches("tea", {copy}, found), 1);
    EXPECT_EQ(Results(found), "steam");
}

TEST_F(RecipeMatcherTest, StillMatchesWithAndWithoutExact) {
    struct Case {
        std::vector<std::string> names;
        bool exact;
        bool matches;
    };
    // Row 0 needs kettle and cup.
    const Case cases[] = {
        {{"cup", "kettle"}, true, true},
        {{"cup", "kettle"}, false, true},
        {{"cup", "kettle", "spoon"}, false, true},
        {{"cup", "kettle", "spoon"}, true, false},
        {{"cup"}, false, false},
        {{"cup", "-"}, true, false},
        {{"cup", "cup"}, false, false},
        {{}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.names.size()) + (c.exact ? " exact" : ""));
        EXPECT_EQ(hom::HOMRecipeMatcher::Instance().StillMatches(Row(0), Items(c.names), c.exact), c.matches);
    }
    // The items would fit row 0, so the refusal comes from the null recipe alone.
    EXPECT_FALSE(hom::HOMRecipeMatcher::Instance().StillMatches(nullptr, Items({"cup", "kettle"}), false));
}

TEST_F(RecipeMatcherTest, TheScratchSpaceGrowsToTheItemsPlusTen) {
    hom::HOMRecipeMatcher& matcher = hom::HOMRecipeMatcher::Instance();
    EXPECT_EQ(matcher.GetCapacity(), 0u);
    std::vector<const RecipeInfo*> found;
    matcher.FindMatches("tea", Items({"kettle", "cup"}), found);
    // Two items and ten to spare make 12. Below, 30 spoons and the sugar make 31, hence 41.
    EXPECT_EQ(matcher.GetCapacity(), 12u);
    std::vector<std::string> many(30, "spoon");
    many.push_back("sugar");
    found.clear();
    EXPECT_EQ(matcher.FindMatches("tea", Items(many), found), 1);
    EXPECT_EQ(matcher.GetCapacity(), 41u);
    // One item would need only 11, which the 41 already cover.
    matcher.FindMatches("tea", Items({"kettle"}), found);
    EXPECT_EQ(matcher.GetCapacity(), 41u) << "never shrinks";
}

} // namespace
