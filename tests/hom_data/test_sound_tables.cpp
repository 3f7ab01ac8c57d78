// Sounds with their numbered runs, recipes with ingredient ranges, and goals grouped in file order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/hash.h"
#include "hom/data/hom_sound_data.h"
#include "hom_data/data_test_support.h"

using testsupport::LogCapture;

namespace {

// As in the other table tests, the Lua file must be written before the first call of Instance,
// which reads it.
class SoundTables : public testsupport::DataFolderTest {};

using Names = std::vector<std::string>;

TEST_F(SoundTables, ASoundRowExpandsOverItsRunAndVariations) {
    struct Case {
        const char* keys;
        Names stored;
        Names absent;
    };
    // Run and variation multiply: 1 to 3 with 2 variations makes 3 * 2 = 6 names, the index first
    // and the variation second. A run that goes backwards or starts below 0 is ignored together
    // with its variations and leaves the plain name. Index 0 is a valid run, so 0 to 0 gives
    // door000, and a Variation of 0 adds no suffix.
    const Case cases[] = {
        {"FromIdx = 1, ToIdx = 3", {"door001", "door002", "door003"}, {"door", "door000", "door004"}},
        {"FromIdx = 1, ToIdx = 3, Variation = 2",
         {"door001_001", "door001_002", "door002_001", "door002_002", "door003_001", "door003_002"},
         {"door", "door001", "door001_003", "door004_001"}},
        {"FromIdx = 3, ToIdx = 1, Variation = 2", {"door"}, {"door003", "door001_001"}},
        {"FromIdx = -1, ToIdx = 5", {"door"}, {"door000", "door001"}},
        {"FromIdx = 0, ToIdx = 0, Variation = 0", {"door000"}, {"door"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The table stays loaded once it has been read, so without this the second case would
        // still see the rows of the first.
        SoundData::ResetForTests();
        Write("sounds.lua", std::string("Sounds = { { Name = 'door', Type = 'room', OnActivate = 'creak', ") +
                                c.keys + " } }");
        SoundData& sounds = SoundData::Instance();
        // Compares the full count, which catches surplus names that the absent list does not
        // mention.
        EXPECT_EQ(sounds.records.Count(), int(c.stored.size()));
        for (const std::string& name : c.stored) {
            const SoundInfo* sound = sounds.FindSound(name, hom::kContextRoom);
            ASSERT_NE(sound, nullptr) << name;
            EXPECT_EQ(sound->Name, name);
            EXPECT_EQ(sound->Context, hom::kContextRoom);
            // Each event has a fixed slot in Sounds; OnActivate is number 8.
            EXPECT_EQ(sound->Sounds[8], "creak");
            // The table key is the name, an underscore and the context, so both ways of asking
            // must reach the same record.
            EXPECT_EQ(sounds.Find(name + "_room"), sound);
            // The context is part of the key, so a room sound is not found as an item sound of the
            // same name.
            EXPECT_EQ(sounds.FindSound(name, hom::kContextItem), nullptr);
        }
        for (const std::string& name : c.absent) {
            EXPECT_EQ(sounds.FindSound(name, hom::kContextRoom), nullptr) << name;
        }
    }
}

TEST_F(SoundTables, EventsTypesAndContextsComeFromTheirKeys) {
    Write("sounds.lua", R"(
        Sounds = {
            { Name = "lens", OnPickup = "clink", OnHint = "sparkle", OnHint_Type = "STING", OnEnter = "in",
              ActiveLoop = "hum", ActiveLoop_Type = "loop", OnUse_Type = "bogus" },
            { Name = "ho001a", Type = "MiniGame", OnCorrect = "yes" },
            { Name = "odd", Type = "weird", OnWrong = "no" },
            { Name = "lens", Type = "item", OnPickup = "second row loses" },
            { Name = "lens", Type = "effect", OnShow = "glint" },
            { Type = "room" },
        }
    )");
    SoundData& sounds = SoundData::Instance();
    // Of six rows four are kept. The second item row for "lens" loses to the first, and the row
    // without a Name is dropped; the effect row for "lens" stays, as its context differs.
    EXPECT_EQ(sounds.records.Count(), 4);
    // The first row has no Type and is found as an item, which is the default context.
    const SoundInfo* lens = sounds.FindSound("LENS", hom::kContextItem);
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->Sounds[0], "clink");
    // An event without a _Type key counts as instant.
    EXPECT_EQ(lens->SoundTypes[0], hom::kSoundInstant);
    EXPECT_EQ(lens->Sounds[6], "sparkle");
    // Type words are matched without regard to case: "STING" here and "loop" below are both
    // understood.
    EXPECT_EQ(lens->SoundTypes[6], hom::kSoundSting);
    EXPECT_EQ(lens->Sounds[13], "hum");
    EXPECT_EQ(lens->SoundTypes[13], hom::kSoundLoop);
    // The row names OnEnter before ActiveLoop, but the slots are fixed by event, so ActiveLoop is
    // 13 and OnEnter 14.
    EXPECT_EQ(lens->Sounds[14], "in");
    EXPECT_EQ(lens->SoundTypes[1], hom::kSoundInstant);
    EXPECT_NE(sounds.FindSound("lens", hom::kContextEffect), nullptr);
    EXPECT_NE(sounds.FindSound("ho001a", hom::kContextMinigame), nullptr);
    EXPECT_EQ(sounds.FindSound("ho001a", hom::kContextItem), nullptr);
    // An unknown Type falls back to the item context, and the row is not lost.
    EXPECT_NE(sounds.FindSound("odd", hom::kContextItem), nullptr);

    // A record made in code joins the table under its own key; the first of a key still wins.
    auto extra = std::make_unique<SoundInfo>();
    extra->Name = "bell";
    extra->Context = hom::kContextEvent;
    EXPECT_TRUE(sounds.AddSound(extra));
    // AddSound takes ownership only when it succeeds, which empties the caller's pointer.
    EXPECT_EQ(extra, nullptr);
    EXPECT_NE(sounds.Find("BELL_event"), nullptr);
    auto again = std::make_unique<SoundInfo>();
    again->Name = "bell";
    again->Context = hom::kContextEvent;
    EXPECT_FALSE(sounds.AddSound(again));
    // A refused record stays with the caller, who can still use it.
    EXPECT_NE(again, nullptr);
}

TEST_F(SoundTables, RunsBeyondTheLimitsAreRefusedWithAWarning) {
    Write("sounds.lua", R"(
        Sounds = {
            { Name = "ok", FromIdx = 1, ToIdx = 2 },
            { Name = "typo", FromIdx = 1, ToIdx = 2000000000 },
            { Name = "wide", FromIdx = 1, ToIdx = 100, Variation = 101 },
        }
    )");
    // The capture must be in place before Instance, because the warnings are logged while the file
    // is being read.
    LogCapture log;
    SoundData& sounds = SoundData::Instance();
    // Both records come from the row "ok"; a refused row adds nothing, not even its plain name.
    EXPECT_EQ(sounds.records.Count(), 2);
    EXPECT_NE(sounds.FindSound("ok002", hom::kContextItem), nullptr);
    EXPECT_TRUE(log.Contains("Row 2 of infos/sounds.lua would expand into 2000000000 records"));
    // The limit applies to the product of run and variations: 100 * 101 = 10100 is over 10000,
    // though neither number is large by itself.
    EXPECT_TRUE(
        log.Contains("Row 3 of infos/sounds.lua would expand into 10100 records, more than the limit of "
                     "10000 per row; the row is refused  [MSG_WARNING]"));
}

TEST_F(SoundTables, RecipeIngredientsExpandTheirRangesWithUpperCaseHashes) {
    struct Case {
        const char* text;
        Names ingredients;
    };
    // Numbers are padded to three digits, so 7 becomes key007, while 1000 keeps its four. A
    // reversed range is put in order, unlike the run of a sound row. Text with empty brackets, or
    // with no name before them, is taken literally as one ingredient. A malformed range such as
    // 1-2-3 adds nothing.
    const Case cases[] = {
        {"key[1-3,7]", {"key001", "key002", "key003", "key007"}},
        {"key[3-1]", {"key001", "key002", "key003"}},
        {"key", {"key"}},
        {"key[]", {"key[]"}},
        {"[1-2]", {"[1-2]"}},
        {"lens[2;5 1000]", {"lens002", "lens005", "lens1000"}},
        {"odd[1-2-3]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecipeInfo recipe;
        // True even for the malformed range that yields no ingredient; the false result is seen
        // below for a range that is too large.
        EXPECT_TRUE(recipe.AddIngredient(c.text));
        EXPECT_EQ(recipe.Ingredients, c.ingredients);
        EXPECT_EQ(recipe.IngredientCount, int(c.ingredients.size()));
        // The hashes run parallel to the names, so their number is settled before the loop indexes
        // into them.
        ASSERT_EQ(recipe.IngredientHashes.size(), c.ingredients.size());
        for (size_t i = 0; i < c.ingredients.size(); ++i) {
            EXPECT_EQ(recipe.IngredientHashes[i], util::HashName(c.ingredients[i], true));
        }
    }
    RecipeInfo huge;
    EXPECT_FALSE(huge.AddIngredient("key[1-2000000000]"));
    // The refusal comes before anything is added, so the recipe is not left half filled.
    EXPECT_EQ(huge.IngredientCount, 0);
}

TEST_F(SoundTables, RecipeRowsReadUpToTheFirstMissingItemAndGroupByName) {
    Write("recipe.lua", R"(
        Recipe = {
            { Name = "lamp", Item1 = "lens[1-3]", Item2 = "wick", Item4 = "never", Result = "lit",
              ResultAction = "light", ResultTarget = "rm003_lamp", UndoAction = "dark", UndoTarget = "rm003_lamp" },
            { Name = "tea", Item1 = "kettle" },
            { Name = "LAMP", Result = "nothing needed" },
            { Name = "lamp", Item1 = "huge[1-99999]", Item2 = "wick" },
            { Item1 = "nameless" },
        }
    )");
    LogCapture log;
    RecipeData& recipes = RecipeData::Instance();
    // Two names remain, lamp and tea: names that differ only in case share one group, and the row
    // without a Name is dropped.
    EXPECT_EQ(recipes.records.Count(), 2);
    const RecipeGroup* lamp = recipes.Find("lamp");
    ASSERT_NE(lamp, nullptr);
    // The group keeps its rows in file order although the tea row stands between them.
    ASSERT_EQ(lamp->Rows.size(), 3u);
    // Item3 is missing, so reading stops there and Item4 is never reached. The range gives three
    // names and wick makes the fourth.
    EXPECT_EQ(lamp->Rows[0]->Ingredients, (Names{"lens001", "lens002", "lens003", "wick"}));
    EXPECT_EQ(lamp->Rows[0]->IngredientCount, 4);
    EXPECT_EQ(lamp->Rows[0]->ResultTarget, "rm003_lamp");
    EXPECT_EQ(lamp->Rows[0]->UndoAction, "dark");
    // A row without Item1 is still a recipe, one that needs no ingredients.
    EXPECT_EQ(lamp->Rows[1]->IngredientCount, 0);
    EXPECT_EQ(lamp->Rows[1]->Result, "nothing needed");
    // The range beyond the limit is refused; the row keeps its other ingredients.
    EXPECT_EQ(lamp->Rows[2]->Ingredients, (Names{"wick"}));
    // The warning counts rows of the file, not of the group: the third lamp row is row 4 because
    // tea comes before it.
    EXPECT_TRUE(log.Contains("Row 4 of infos/recipe.lua would expand into 99999 records"));
}

TEST_F(SoundTables, GoalsGroupInOrderOfFirstAppearance) {
    Write("goals.lua", R"(
        Goals = {
            { GroupName = "B", Name = "b1", Difficulty = "Hard", IncludeKeywords = "k1; k2|k3", Image = "i" },
            { GroupName = "A", Name = "a1", Difficulty = "nonsense" },
            { GroupName = "b", Name = "b2", ExcludeKeywords = "x" },
            { GroupName = "C", Difficulty = "easy" },
            { Name = "loose", Difficulty = "INSANE" },
        }
    )");
    GoalData& goals = GoalData::Instance();
    // The groups are B, A and the one with the empty name. "b" joins "B", since group names ignore
    // case.
    EXPECT_EQ(goals.records.Count(), 3);
    const GoalGroup* b = goals.Find("B");
    ASSERT_NE(b, nullptr);
    // Groups are numbered from 0 as they first appear, not by name, so B comes before A.
    EXPECT_EQ(b->Index, 0);
    // Groups and goals alike start out in state 1.
    EXPECT_EQ(b->State, 1);
    ASSERT_EQ(b->Goals.size(), 2u);
    EXPECT_EQ(b->Goals[0]->Name, "b1");
    EXPECT_EQ(b->Goals[0]->Difficulty, 2);
    EXPECT_EQ(b->Goals[0]->State, 1);
    EXPECT_EQ(b->Goals[0]->IncludeKeywords, (Names{"k1", "k2", "k3"}));
    // A missing Difficulty reads as 4, which keeps it apart from an unknown word, read as 0
    // further down.
    EXPECT_EQ(b->Goals[1]->Difficulty, 4);
    EXPECT_EQ(b->Goals[1]->ExcludeKeywords, (Names{"x"}));
    const GoalGroup* a = goals.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Index, 1);
    // "nonsense" is no known difficulty, and the goal is kept with 0.
    EXPECT_EQ(a->Goals[0]->Difficulty, 0);
    // A goal without a Name makes no group; one without a GroupName joins the group of the empty name.
    EXPECT_EQ(goals.Find("C"), nullptr);
    const GoalGroup* unnamed = goals.Find("");
    ASSERT_NE(unnamed, nullptr);
    // The row for C made no group and so used up no number, which leaves 2 for this one.
    EXPECT_EQ(unnamed->Index, 2);
    // "INSANE" in capitals is understood, so difficulty words ignore case as well.
    EXPECT_EQ(unnamed->Goals[0]->Difficulty, 3);
}

} // namespace
