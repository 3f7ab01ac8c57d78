// The difficulty shares and the item pick they weight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hom/data/hom_difficulty.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_item.h"
#include "hom_data/data_test_support.h"

namespace {

// Fixture for the share table and PickItems. The two vectors of unique_ptr own the records and
// items, while candidates holds the raw pointers handed to PickItems. Tests that need particular
// shares write difficulty.lua before they first call Instance().
class Difficulty : public testsupport::DataFolderTest {
protected:
    // Room items of the given classes, each with its own visible item record.
    void MakeItems(const std::vector<int>& classes) {
        // The names run on from items.size(), so two calls without a clear in between still give
        // different names: item0, item1 and so on.
        for (int itemClass : classes) {
            auto info = std::make_unique<ItemInfo>();
            info->Name = "item" + std::to_string(items.size());
            info->Difficulty = itemClass;
            info->IsVisible = true;
            auto item = std::make_unique<hom::HOMItem>();
            item->name = info->Name;
            // The item only points at its record; infos keeps that record alive.
            item->data = info.get();
            // The raw pointer is taken before the unique_ptr is moved. The item itself stays where
            // it is on the heap, so the pointer remains valid when items grows.
            candidates.push_back(item.get());
            infos.push_back(std::move(info));
            items.push_back(std::move(item));
        }
    }
    // How many picked items belong to each class.
    static std::vector<int> ClassCounts(const std::vector<hom::HOMItem*>& picked) {
        std::vector<int> counts(3, 0);
        for (const hom::HOMItem* item : picked) {
            const int itemClass = item->data->Difficulty;
            // Classes are clamped to 0..2 as the pick is expected to do, so class 7 counts as hard
            // and -1 as easy.
            ++counts[itemClass < 0 ? 0 : itemClass > 2 ? 2 : itemClass];
        }
        return counts;
    }
    void WriteShares(const std::string& rows) { Write("difficulty.lua", "Difficulty = { " + rows + " }"); }

    // Declared before items, so the records are destroyed after the items that point at them.
    std::vector<std::unique_ptr<ItemInfo>> infos;
    std::vector<std::unique_ptr<hom::HOMItem>> items;
    std::vector<hom::HOMItem*> candidates;
};

TEST_F(Difficulty, SharesAreNormalisedAndMissingRowsShareEqually) {
    WriteShares(R"(
        { Difficulty = "easy", easy = 0.5, medium = 0.3, hard = 0.2 },
        { Difficulty = "Medium", easy = 2, medium = 1, hard = 1 },
        { Difficulty = "hard", easy = -1, medium = 1, hard = 0 },
        { Difficulty = "hard", easy = 0, medium = 0, hard = 4 },
        { Difficulty = "", easy = 1 },
        { Difficulty = "bogus", easy = 0, medium = 1, hard = 0 },
    )");
    // Three names reach one row here: of the rows for "easy", "" and "bogus" the last one wins,
    // which leaves easy with 0, 1, 0.
    DifficultyData& table = DifficultyData::Instance();
    // An unknown name sets the easy row; a later row of a difficulty overwrites the earlier one.
    EXPECT_FLOAT_EQ(table.GetShare(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(table.GetShare(0, 1), 1.0f);
    // The medium row adds up to 4, so 2, 1, 1 become 0.5, 0.25, 0.25. The name "Medium" is matched
    // without regard to case.
    EXPECT_FLOAT_EQ(table.GetShare(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(table.GetShare(1, 1), 0.25f);
    EXPECT_FLOAT_EQ(table.GetShare(1, 2), 0.25f);
    EXPECT_FLOAT_EQ(table.GetShare(2, 2), 1.0f);
    // No row names difficulty 3, so each class gets a third.
    for (int itemClass = 0; itemClass < 3; ++itemClass) {
        EXPECT_FLOAT_EQ(table.GetShare(3, itemClass), 0.33333334f);
    }
    // The shares are plain numbers by now; no Lua state is kept behind the table.
    EXPECT_EQ(table.GetState(), nullptr);
}

TEST_F(Difficulty, SharesThatAreNotNumbersCountAsNone) {
    // In Lua 0/0 is NaN and 1/0 is infinity. Left in the sum, either would spoil every share of
    // its row.
    WriteShares(R"(
        { Difficulty = "easy", easy = 0/0, medium = 1/0, hard = 1 },
        { Difficulty = "medium", easy = -1/0, medium = "0.5" },
    )");
    DifficultyData& table = DifficultyData::Instance();
    EXPECT_FLOAT_EQ(table.GetShare(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(table.GetShare(0, 1), 0.0f);
    // NaN and infinity both count as 0, so hard holds the whole sum of 1.
    EXPECT_FLOAT_EQ(table.GetShare(0, 2), 1.0f);
    // Negative infinity, a quoted number and a missing key leave a sum of 0, and the row falls
    // back to equal shares. The text "0.5" is not converted.
    EXPECT_FLOAT_EQ(table.GetShare(1, 1), 0.33333334f);
}

// Lookups by name ignore case, and whatever is unknown or out of range falls back to easy. There
// are four difficulties but only three classes, so index 3 is "insane" as a difficulty and "easy"
// as a class.
TEST_F(Difficulty, NamesAndIndexes) {
    EXPECT_STREQ(DifficultyData::GetDifficultyName(3), "insane");
    EXPECT_STREQ(DifficultyData::GetDifficultyName(4), "easy");
    EXPECT_STREQ(DifficultyData::GetDifficultyName(-1), "easy");
    EXPECT_EQ(DifficultyData::FindDifficulty("HARD"), 2);
    EXPECT_EQ(DifficultyData::FindDifficulty("Insane"), 3);
    EXPECT_EQ(DifficultyData::FindDifficulty("expert"), 0);
    EXPECT_EQ(DifficultyData::FindDifficulty(""), 0);
    EXPECT_STREQ(DifficultyData::GetClassKey(2), "hard");
    EXPECT_STREQ(DifficultyData::GetClassKey(3), "easy");
}

TEST_F(Difficulty, QuotasRoundAndCarryWhatAClassLeavesUnfilled) {
    // The picked field holds the expected number of items per class, in the order easy, medium,
    // hard.
    struct Case {
        const char* what;
        int count;
        std::vector<int> classes;
        std::vector<int> picked;
    };
    const Case cases[] = {
        // Shares 0.5, 0.3, 0.2: quotas 3, 2 (1.5 rounds up), 0 of 5; 5, 3, 2 of 10.
        {"count 5", 5, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, {3, 2, 0}},
        {"count 10", 10, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, {5, 3, 2}},
        // Two easy items for a quota of 3: the unfilled one goes to the medium class.
        {"carried", 5, {0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, {2, 3, 0}},
        // No medium items: the medium quota moves on to the hard class.
        {"carried twice", 5, {0, 2, 2, 2, 2}, {1, 0, 4}},
        // Too few of every class: the rest comes from whatever is left, easy first.
        {"filled up", 10, {0, 1, 2, 2, 2, 2}, {1, 1, 4}},
        {"class 7 is hard, -1 easy", 2, {7, -1}, {1, 0, 1}},
        {"count 0", 0, {0, 1, 2}, {0, 0, 0}},
        {"no candidates", 3, {}, {0, 0, 0}},
    };
    WriteShares("{ Difficulty = 'easy', easy = 0.5, medium = 0.3, hard = 0.2 }");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three lists are emptied together, because candidates would otherwise keep pointers
        // to items of the previous case.
        infos.clear();
        items.clear();
        candidates.clear();
        MakeItems(c.classes);
        std::vector<hom::HOMItem*> out;
        const int picked =
            DifficultyData::Instance().PickItems(out, candidates, c.count, 0, nullptr, nullptr);
        EXPECT_EQ(picked, int(out.size()));
        EXPECT_EQ(ClassCounts(out), c.picked);
        // A set drops duplicates, so equal sizes prove that no item was picked twice.
        EXPECT_EQ(std::set<hom::HOMItem*>(out.begin(), out.end()).size(), out.size());
    }
}

TEST_F(Difficulty, ThePickNeverExceedsTheCount) {
    // Shares 0.5 and 0.5 round both quotas of an odd count up: 2 and 2 of 3.
    WriteShares("{ Difficulty = 'medium', easy = 1, medium = 1, hard = 0 }");
    // Three items in each class cover the largest quota, 2.5 rounded up to 3 for a count of 5, so
    // only the cap on the total can hold the pick back.
    MakeItems({0, 0, 0, 1, 1, 1});
    for (int count : {1, 3, 5}) {
        std::vector<hom::HOMItem*> out;
        EXPECT_EQ(DifficultyData::Instance().PickItems(out, candidates, count, 1, nullptr, nullptr), count);
        EXPECT_EQ(int(out.size()), count);
    }
}

TEST_F(Difficulty, OnlyCandidatesWithDataThatTheFilterOrVisibilityAcceptsTakePart) {
    // An empty table gives every class an equal share, so no class is left out because of its
    // share.
    WriteShares("");
    MakeItems({0, 0, 1, 1});
    infos[1]->IsVisible = false;
    // This item never gets a record, and together with the null pointer below it must be passed
    // over without being read.
    auto bare = std::make_unique<hom::HOMItem>();
    candidates.push_back(bare.get());
    candidates.push_back(nullptr);

    std::vector<hom::HOMItem*> out = {bare.get()};
    // Of the six candidates one is hidden, one has no record and one is null. Asking for 10
    // therefore yields the remaining 3, and the return value leaves out the entry already in the
    // list.
    EXPECT_EQ(DifficultyData::Instance().PickItems(out, candidates, 10, 0, nullptr, nullptr), 3);
    // Appended after what the list held.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], bare.get());
    EXPECT_EQ(std::count(out.begin(), out.end(), items[1].get()), 0);

    // A filter replaces the visibility test and gets the user pointer.
    auto onlyMedium = [](hom::HOMItem* item, void* user) {
        ++*static_cast<int*>(user);
        return item->data->Difficulty == 1;
    };
    int calls = 0;
    out.clear();
    EXPECT_EQ(DifficultyData::Instance().PickItems(out, candidates, 10, 0, onlyMedium, &calls), 2);
    // The filter sees each of the four items with a record once, the hidden one included. The bare
    // item and the null pointer are sorted out before it, so it may read item->data.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(ClassCounts(out), (std::vector<int>{0, 2, 0}));

    // A game difficulty outside 0..3 chooses nothing.
    out.clear();
    EXPECT_EQ(DifficultyData::Instance().PickItems(out, candidates, 2, 4, nullptr, nullptr), 0);
    EXPECT_EQ(DifficultyData::Instance().PickItems(out, candidates, 2, -1, nullptr, nullptr), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(Difficulty, TheChoiceWithinAClassFollowsRand) {
    WriteShares("{ Difficulty = 'easy', easy = 1 }");
    MakeItems({0, 0, 0, 0, 0, 0, 0, 0});
    std::set<std::string> firsts;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // The pick draws from std::rand, so seeding right before the call fixes its result.
        std::srand(seed);
        std::vector<hom::HOMItem*> out;
        DifficultyData::Instance().PickItems(out, candidates, 1, 0, nullptr, nullptr);
        ASSERT_EQ(out.size(), 1u);
        firsts.insert(out[0]->name);
        // The same seed makes the same pick.
        std::srand(seed);
        std::vector<hom::HOMItem*> again;
        DifficultyData::Instance().PickItems(again, candidates, 1, 0, nullptr, nullptr);
        // The pointers are compared, so it has to be the same item and not just one of the same
        // class.
        EXPECT_EQ(again, out);
    }
    // At least five of the eight items must turn up over the 40 seeds; a pick that favoured the
    // front of the list would fail here.
    EXPECT_GT(firsts.size(), 4u);
}

} // namespace
