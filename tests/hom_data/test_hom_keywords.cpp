// The framework store's keyword interface: the list grammar, staged keywords, listeners, the
// definitions file, save levels and the console's commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <lua.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/file_test_support.h"
#include "foundation/script_test_support.h"
#include "game/morv_game_rms.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/keyword_def_data.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScriptFolder;

// Counts the saves the keyword operations ask for instead of writing the file.
class CountingRMS : public HOMGameRMS {
public:
    using HOMGameRMS::HOMGameRMS;
    // Reports success without touching the disk, so the callers carry on as after a real save.
    bool Save() override {
        ++saves;
        return true;
    }
    int saves = 0;
};

// One call of a listener. The object is kept only to compare its address and is never
// dereferenced.
struct Heard {
    const void* object;
    std::string keyword;
    int value;
};

// Global because a listener is a plain function pointer that can't carry a reference to the test;
// SetUp empties it.
std::vector<Heard> gHeard;

void Listen(void* object, const std::string& keyword, int value) {
    gHeard.push_back({object, keyword, value});
}

// Fixture with a store that holds one profile, "ann". Most tests pass SetKeywords a list, a flag
// that stages the entries instead of setting them, a tag that marks their owner, and a flag that
// tells the listeners.
class HOMKeywordsTest : public ::testing::Test {
protected:
    // The save level and the definitions are shared by all stores, so they are put into a known
    // state first. The save count is cleared last, so that it covers only what the test itself
    // does.
    void SetUp() override {
        KeywordDefData::ResetForTests();
        HOMGameRMS::SetSaveLevel(1);
        gHeard.clear();
        store.Load();
        store.AddProfile("ann", "english", "");
        store.saves = 0;
    }
    // Undoes the changes to shared state, which would otherwise reach the tests that run
    // afterwards.
    void TearDown() override {
        KeywordDefData::ResetForTests();
        HOMGameRMS::SetSaveLevel(1);
    }
    // Reads what is really set, in the profile's own set and the shared one. Staged records don't
    // show up here.
    int Value(const std::string& name) { return store.GetKeywords().GetValue(name, true, true); }
    std::vector<std::string> HeardTexts() const {
        std::vector<std::string> texts;
        for (const Heard& heard : gHeard) {
            texts.push_back(heard.keyword);
        }
        return texts;
    }

    // Must be declared before the store, whose initializer uses the folder's path.
    ScriptFolder folder;
    LogCapture log;
    CountingRMS store{folder.Path() + "/", "keywords.sav"};
};

// The setting flag selects how the entry is parsed, for setting a keyword or for testing one,
// since the two read "[+2]" differently.
struct GrammarCase {
    const char* entry;
    bool setting;
    const char* name;
    int count;
    bool add;
};

// Test names show the entry, not the case's bytes.
void PrintTo(const GrammarCase& c, std::ostream* out) {
    *out << (c.setting ? "set " : "test ") << c.entry;
}

class KeywordGrammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(KeywordGrammar, ParsesNameCountAndAddFlag) {
    const GrammarCase& c = GetParam();
    const HOMGameRMS::KeywordEntry entry = HOMGameRMS::ParseKeyword(c.entry, c.setting);
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(entry.count, c.count);
    EXPECT_EQ(entry.add, c.add);
}

// A count that is missing, unreadable or below 1 becomes 1, and one too large for an int becomes
// INT_MAX. The add flag depends only on the plus sign, so "[+x]" still adds, with a count of 1.
INSTANTIATE_TEST_SUITE_P(
    Entries, KeywordGrammar,
    ::testing::Values(
        GrammarCase{"door_open", true, "door_open", 1, false},
        GrammarCase{"door[3]", false, "door", 3, false}, GrammarCase{"door[+2]", true, "door", 2, true},
        // Testing has no add form: "+2" is read as the number 2.
        GrammarCase{"door[+2]", false, "door", 2, false}, GrammarCase{"door[0]", false, "door", 1, false},
        GrammarCase{"door[-4]", true, "door", 1, false}, GrammarCase{"door[two]", false, "door", 1, false},
        GrammarCase{"door[+x]", true, "door", 1, true}, GrammarCase{"door[]", false, "door", 1, false},
        GrammarCase{"door[ 7 ]", false, "door", 7, false},
        GrammarCase{"door[99999999999]", false, "door", INT_MAX, false},
        // The last "]" closes the count; the first "[" opens it.
        GrammarCase{"a[2]b]", false, "a", 2, false},
        // Plain names: a leading "[", no closing bracket, or one before the opening.
        GrammarCase{"[door]", false, "[door]", 1, false}, GrammarCase{"door[2", true, "door[2", 1, false},
        GrammarCase{"door]x[", false, "door]x[", 1, false}));

TEST_F(HOMKeywordsTest, ListsSplitAtEverySeparatorAndDropBlanksAndEmptyPieces) {
    store.AddKeywordListener(&store, Listen, 0, false);
    // Commas, semicolons, slashes and ampersands all separate entries and can be mixed. The
    // listener is called once per entry, which shows how the list was cut.
    store.SetKeywords(" a ,b;c /d&e ,, ;", false, nullptr, true);
    EXPECT_EQ(HeardTexts(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(store.TestKeywords("a,b;c/d&e"));
    // An empty list asks for nothing, so the test succeeds.
    EXPECT_TRUE(store.TestKeywords(""));
    // All entries must be set; the missing "f" is enough to fail the list.
    EXPECT_FALSE(store.TestKeywords("a, b, f"));
}

TEST_F(HOMKeywordsTest, CountsAssignOrAddAndTestAsMinimum) {
    store.SetKeywords("plus[+2]", false, nullptr, false);
    store.SetKeywords("plus[+2]", false, nullptr, false);
    store.SetKeywords("set[2]", false, nullptr, false);
    store.SetKeywords("set[2]", false, nullptr, false);
    // With the plus sign the second call adds, 2 + 2 = 4. Without it the count is assigned again
    // and stays 2.
    EXPECT_EQ(Value("plus"), 4);
    EXPECT_EQ(Value("set"), 2);
    store.SetKeywords("three[3]", false, nullptr, false);
    EXPECT_TRUE(store.TestKeyword("THREE[3]"));
    // The plus sign has no effect in a test, so this asks for at least 3 as well.
    EXPECT_TRUE(store.TestKeyword("three[+3]"));
    EXPECT_FALSE(store.TestKeyword("three[4]"));
    EXPECT_FALSE(store.TestKeyword("unknown"));
    EXPECT_FALSE(store.TestKeyword("unknown[0]")); // a count below 1 still asks for 1
}

TEST_F(HOMKeywordsTest, StagedRecordWinsOverTheStore) {
    store.SetKeywords("k[5]", false, nullptr, false);
    store.SetKeywords("k[2], fresh[2]", true, nullptr, false);
    EXPECT_EQ(Value("k"), 5);
    // The staged count of 2 answers the test, although the store holds 5 and would satisfy it.
    EXPECT_FALSE(store.TestKeyword("k[3]"));
    EXPECT_TRUE(store.TestKeyword("k[2]"));
    EXPECT_TRUE(store.TestKeyword("fresh[2]"));
    // A staged keyword can be tested but isn't set until it is committed.
    EXPECT_EQ(Value("fresh"), 0);
    // Staging adds or assigns to the staged count and takes the newest tag.
    int owner = 0;
    store.SetKeywords("k[+3]", true, &owner, false);
    ASSERT_NE(store.FindStaged("K"), nullptr);
    // The addition starts from the staged 2, giving 5; starting from the stored 5 would give 8.
    EXPECT_EQ(store.FindStaged("K")->count, 5);
    EXPECT_EQ(store.FindStaged("k")->tag, &owner);
}

TEST_F(HOMKeywordsTest, CommitSetsTheTagsRecordsAssignedAndKeepsThemStaged) {
    int mine = 0, other = 0;
    store.SetKeywords("b[5]", false, nullptr, false);
    store.SetKeywords("a, b[3]", true, &mine, false);
    store.SetKeywords("c", true, &other, false);
    store.AddKeywordListener(&store, Listen, 7, false);

    store.CommitKeywords(&mine);
    EXPECT_EQ(Value("a"), 1);
    // Committing assigns the staged count: the stored 5 becomes 3, not 8.
    EXPECT_EQ(Value("b"), 3);
    EXPECT_EQ(Value("c"), 0);
    std::vector<std::string> texts = HeardTexts();
    // Sorted because the order in which the records are committed isn't part of this test.
    std::sort(texts.begin(), texts.end());
    // The listeners get the text rebuilt from the record, and a count of 1 is left out of it.
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b[3]"}));
    // Committing leaves the records staged; only ClearKeywords or a profile event takes them away.
    EXPECT_EQ(store.GetStagedCount(), 3);

    // A null tag stands for every record, so the one tagged with other is committed too.
    store.CommitKeywords(nullptr);
    EXPECT_EQ(Value("c"), 1);
}

TEST_F(HOMKeywordsTest, ClearDropsOnlyTheTagsRecordsAndNotifiesOnce) {
    int mine = 0, other = 0, nobody = 0;
    store.SetKeywords("a, b", true, &mine, false);
    store.SetKeywords("c", true, &other, false);
    store.AddKeywordListener(&store, Listen, 0, false);
    HOMGameRMS::SetSaveLevel(5);

    // No record carries this tag, so even at the top save level there is neither a call nor a
    // save.
    store.ClearKeywords(&nobody, true);
    EXPECT_TRUE(gHeard.empty());
    EXPECT_EQ(store.saves, 0);
    EXPECT_EQ(store.GetStagedCount(), 3);

    store.ClearKeywords(&mine, true);
    // Two records are dropped, but the listener hears a single call with an empty keyword, which
    // says that something changed without naming what.
    EXPECT_EQ(HeardTexts(), (std::vector<std::string>{""}));
    EXPECT_EQ(store.saves, 1);
    EXPECT_EQ(store.FindStaged("a"), nullptr);
    EXPECT_NE(store.FindStaged("c"), nullptr);

    // A null tag drops all that is left. The last argument turns off only the notification; the
    // save still takes place.
    store.ClearKeywords(nullptr, false);
    EXPECT_EQ(store.GetStagedCount(), 0);
    EXPECT_EQ(gHeard.size(), 1u);
    // Nothing staged: nothing happens at all.
    store.ClearKeywords(nullptr, true);
    // One save came from clearing mine and one from clearing the rest. The last call found nothing
    // staged and added none.
    EXPECT_EQ(store.saves, 2);
}

TEST_F(HOMKeywordsTest, ListenersAreCalledInAddressOrderWithTheEntryAsGiven) {
    // Elements of one array have rising addresses, so the expected order is known although the
    // listeners are added in the order 2, 0, 1.
    char objects[3] = {};
    store.AddKeywordListener(&objects[2], Listen, 2, false);
    store.AddKeywordListener(&objects[0], Listen, 0, false);
    store.AddKeywordListener(&objects[1], Listen, 1, false);
    store.AddKeywordListener(&objects[1], Listen, 10, false); // kept: not asked to replace
    store.AddKeywordListener(&objects[0], Listen, 20, true);
    // Five calls leave three listeners, since an object has at most one entry.
    EXPECT_EQ(store.GetListenerCount(), 3);

    store.SetKeywords("Gate[+2]", false, nullptr, true);
    ASSERT_EQ(gHeard.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gHeard[i].object, &objects[i]);
        EXPECT_EQ(gHeard[i].keyword, "Gate[+2]");
    }
    // The last call for this object asked to replace the entry, so its value went from 0 to 20.
    EXPECT_EQ(gHeard[0].value, 20);
    EXPECT_EQ(gHeard[1].value, 1);

    store.RemoveKeywordListener(&objects[1]);
    gHeard.clear();
    store.SetKeywords("x", false, nullptr, true);
    EXPECT_EQ(gHeard.size(), 2u);
}

// A listener that removes the next one (as a room does when a keyword closes it) and adds another.
struct Remover {
    // The three pointers are borrowed; the test keeps the store and both objects alive during the
    // notification.
    HOMGameRMS* store;
    void* victim;
    void* newcomer;
    // Called in the middle of a notification, so the store has to cope with its list of listeners
    // changing while it goes through it.
    static void OnKeyword(void* object, const std::string& keyword, int value) {
        auto* self = static_cast<Remover*>(object);
        Listen(object, keyword, value);
        self->store->RemoveKeywordListener(self->victim);
        self->store->AddKeywordListener(self->newcomer, Listen, 9, false);
    }
};

TEST_F(HOMKeywordsTest, ListenerRemovedDuringNotificationIsNotCalled) {
    // The members of one struct lie in rising address order. The remover is therefore called
    // first, and both the victim and the newcomer would come after it.
    struct Block {
        Remover remover;
        char victim;
        char newcomer;
    } block{};
    block.remover = {&store, &block.victim, &block.newcomer};
    store.AddKeywordListener(&block.remover, Remover::OnKeyword, 0, false);
    store.AddKeywordListener(&block.victim, Listen, 1, false);
    store.SetKeywords("k", false, nullptr, true);
    // Only the remover was called. The victim was already gone when its turn came, and a listener
    // added during a notification waits for the next one.
    ASSERT_EQ(gHeard.size(), 1u);
    EXPECT_EQ(gHeard[0].object, &block.remover);
    // What remains is the remover and the newcomer.
    EXPECT_EQ(store.GetListenerCount(), 2);
}

TEST_F(HOMKeywordsTest, OnlyTheTopSaveLevelSavesAndOncePerCallOrRecord) {
    int tag = 0;
    for (int level = 0; level <= 4; ++level) {
        HOMGameRMS::SetSaveLevel(level);
        store.SetKeywords("a, b, c", false, nullptr, true);
        store.SetKeywords("s1, s2", true, &tag, false);
        store.CommitKeywords(&tag);
        // Leaves nothing staged, so the commit at level 5 below finds only its own two records.
        store.ClearKeywords(&tag, true);
    }
    EXPECT_EQ(store.saves, 0);

    HOMGameRMS::SetSaveLevel(5);
    store.SetKeywords("a, b, c", false, nullptr, true);
    // Three keywords in one call cost one save.
    EXPECT_EQ(store.saves, 1);
    store.SetKeywords("s1, s2", true, &tag, false);
    EXPECT_EQ(store.saves, 2);
    store.CommitKeywords(&tag);
    // Two saves came before the commit. The commit itself saves once for each of its two records
    // and once more at its end.
    EXPECT_EQ(store.saves, 2 + 2 + 1);
}

TEST_F(HOMKeywordsTest, DefinitionsRouteKeywordsAndRaiseTheLevel) {
    folder.Write("infos/keywords.lua", R"(Keywords = {
        { Name = "chapter_two", Level = 2, Global = false },
        { Name = "mine", Level = 1, Global = true },
        { Name = "CHAPTER_TWO", Level = 7, Global = true },
        { Name = "", Level = 9 },
        "not a row",
        { Level = 8 },
        { Name = "plain" },
    })");
    KeywordDefData::ResetForTests(); // read again, now with the file
    const KeywordDefData& definitions = KeywordDefData::Instance();
    std::vector<const KeywordDefInfo*> all;
    definitions.GetAll(all);
    // Seven rows leave three definitions. The rows without a name and the one that isn't a table
    // are dropped, and "CHAPTER_TWO" repeats an earlier name.
    ASSERT_EQ(all.size(), 3u);
    ASSERT_NE(definitions.Find("Chapter_Two"), nullptr);
    // The first row of a name wins, so the later one with level 7 changes nothing.
    EXPECT_EQ(definitions.Find("chapter_two")->Level, 2);
    EXPECT_FALSE(definitions.Find("chapter_two")->Global);
    EXPECT_EQ(definitions.Find("plain")->Level, -1);

    Keywords& keywords = store.GetKeywords();
    // One list with a shared keyword, a keyword for the profile and one without a definition shows
    // that the target is chosen per entry.
    store.SetKeywords("chapter_two, mine, loose", false, nullptr, false);
    // Global false goes to the shared set, Global true (and no definition) to the profile's own.
    EXPECT_EQ(keywords.GetValue("chapter_two", false, true), 1);
    EXPECT_EQ(keywords.GetValue("chapter_two", true, false), 0);
    EXPECT_EQ(keywords.GetValue("mine", true, false), 1);
    EXPECT_EQ(keywords.GetValue("mine", false, true), 0);
    EXPECT_EQ(keywords.GetValue("loose", true, false), 1);
    // The highest level among the set keywords counts: 2 from "chapter_two" and 1 from "mine".
    EXPECT_EQ(store.GetKeywordLevel(), 2);

    // The level is worked out again from what is set after a profile change.
    store.AddProfile("ben", "english", "");
    EXPECT_EQ(store.GetKeywordLevel(), 2); // the shared keyword is still set
    // Only staged, so it is dropped by ClearKeywords and not by ClearAll.
    store.SetKeywords("mine", true, nullptr, false);
    keywords.ClearAll();
    store.ClearKeywords(nullptr, false);
    // With nothing set or staged any more, the level falls back to 0.
    EXPECT_EQ(store.GetKeywordLevel(), 0);
}

TEST_F(HOMKeywordsTest, MissingDefinitionsFileLeavesTheSetEmpty) {
    EXPECT_EQ(KeywordDefData::Instance().definitions.Count(), 0);
    EXPECT_TRUE(log.Contains("Unable to load Script from infos/keywords.lua!"));
    // Without a definition the keyword goes to the profile's own set, so keywords work even when
    // the file is absent.
    store.SetKeywords("anything", false, nullptr, false);
    EXPECT_EQ(store.GetKeywords().GetValue("anything", true, false), 1);
}

TEST_F(HOMKeywordsTest, ProfileEventsDropStagedRecordsWithoutNotifying) {
    store.AddKeywordListener(&store, Listen, 0, false);
    store.SetKeywords("held", true, nullptr, false);
    // Adding a profile also makes it the current one. Records still staged for the old profile
    // could otherwise be committed into the new one.
    store.AddProfile("ben", "english", "");
    EXPECT_EQ(store.GetStagedCount(), 0);
    store.SetKeywords("held", true, nullptr, false);
    store.SelectProfile(0);
    EXPECT_EQ(store.GetStagedCount(), 0);
    store.SetKeywords("held", true, nullptr, false);
    store.Reset();
    EXPECT_EQ(store.GetStagedCount(), 0);
    // The listener is still registered through all three events, so the silence comes from the
    // events and not from a missing listener.
    EXPECT_TRUE(gHeard.empty());
}

TEST_F(HOMKeywordsTest, WithoutACurrentProfileNothingIsSetIntoAProfile) {
    // A keyword without a definition belongs to the current profile, and with none selected there
    // is no set it could go into.
    store.header.currentProfile = -1;
    store.SetKeywords("loose", false, nullptr, false);
    EXPECT_FALSE(store.TestKeyword("loose"));
    EXPECT_EQ(store.GetKeywords().GetSet(0).Count(), 0);
}

TEST(HOMSaveLevel, NamesAndTheGameStoresStartingLevel) {
    LogCapture log;
    const char* expected[] = {
        "Save level set to default",
        "Save level set to per main room load",
        "Save level set to per room load",
        "Save level set to minigame completion mode",
        "Save level set to per inventory mode",
        "Save level set to paranoid mode",
    };
    for (int level = 0; level <= 5; ++level) {
        HOMGameRMS::ChangeSaveLevel(level);
        EXPECT_EQ(HOMGameRMS::GetSaveLevel(), level);
        EXPECT_TRUE(log.Contains(expected[level])) << level;
    }
    // Levels outside 0..5 are ignored, so the 5 from the loop stays in force.
    HOMGameRMS::ChangeSaveLevel(6);
    HOMGameRMS::ChangeSaveLevel(-1);
    EXPECT_EQ(HOMGameRMS::GetSaveLevel(), 5);
    EXPECT_EQ(HOMGameRMS::GetSaveLevelText(6), nullptr);

    testsupport::ScratchDir dir;
    MORVGameRMS game(dir.Path() + "/", "game.sav");
    // Constructing the game's store changes the shared save level to 2 as a side effect.
    EXPECT_EQ(HOMGameRMS::GetSaveLevel(), 2);
    // This test runs without the fixture, so it has to put the shared level back itself.
    HOMGameRMS::SetSaveLevel(1);
}

TEST_F(HOMKeywordsTest, ConsoleCommandsWorkOnTheApplicationsStore) {
    testsupport::ScopedState state(true);
    HOMGameRMS::RegisterConsoleCommands(state);
    // The assertion only leaves the lambda when a command fails, so the test goes on with the
    // commands after it.
    auto run = [&](const char* code) { ASSERT_EQ(script::DoString(state, code), 0) << code; };
    run("Engine.SetKeywords('x[2]')"); // no store yet: nothing happens
    // From here on the commands reach this store. The instance is a plain pointer to the fixture's
    // member.
    GameRMS::SetInstance(&store);
    run("Engine.SetKeywords('a, b[+2]; b[+1]')");
    run("Engine.StageKeywords('s[4]')");
    // The three entries cover a set keyword, one that was added up (2 + 1 = 3) and one that is
    // only staged.
    run("result = Engine.TestKeywords('a, b[3], s[4]')");
    EXPECT_TRUE(testsupport::Global(state, "result").GetBoolean());
    EXPECT_TRUE(log.Contains("Keywords a, b[3], s[4] are set"));
    run("Engine.CommitKeywords()");
    EXPECT_EQ(Value("s"), 4);
    run("Engine.ClearKeywords()");
    EXPECT_EQ(store.GetStagedCount(), 0);
    run("Engine.SetSaveLevel(4)");
    EXPECT_EQ(HOMGameRMS::GetSaveLevel(), 4);
    EXPECT_TRUE(log.Contains("Save level set to per inventory mode"));
    // Neither a level out of range nor a text in place of a number changes the level, and neither
    // makes the script fail.
    run("Engine.SetSaveLevel(9)");
    run("Engine.SetSaveLevel('high')");
    EXPECT_EQ(HOMGameRMS::GetSaveLevel(), 4);
    // The command given before there was a store was dropped, not kept for later.
    EXPECT_EQ(Value("x"), 0);
    // Must be undone before the fixture destroys the store, or the global pointer would outlive
    // it.
    GameRMS::SetInstance(nullptr);
}

} // namespace
