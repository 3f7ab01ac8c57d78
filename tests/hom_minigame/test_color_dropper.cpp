// The colour dropper: sources and targets from CustomData, the tint table and the image names, picking
// up and dropping colours, start values (bounded when every source carries the goal), hint, solve, the
// end of the game and the progress kept in its saved record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_autosolve.h"
#include "hom/minigame/hom_minigame_drop.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "test_ho_fixture.h"

namespace {

using hom::HOMMinigameColorDropper;
using DropEntry = hom::HOMMinigameDropBase::DropEntry;

// Records the name of each item passed to the two outcome hooks, then forwards to the real
// handler, so the dropper under test plays as usual while a test reads which drops counted as
// right or wrong.
class ProbeDropper : public HOMMinigameColorDropper {
public:
    using HOMMinigameColorDropper::HOMMinigameColorDropper;
    // The name is stored before the base handler runs, so the record does not depend on what that
    // handler does to the item or the game.
    void OnCorrectItem(hom::HOMItem* item, bool playSound) override {
        correct.push_back(item->name);
        HOMMinigameColorDropper::OnCorrectItem(item, playSound);
    }
    void OnWrongItem(hom::HOMItem* item) override {
        wrong.push_back(item->name);
        HOMMinigameColorDropper::OnWrongItem(item);
    }
    // Linear search by full item name, such as pot_red, not by the prefix written in the row.
    // Entries without an item are skipped and an unknown name gives null. The pointer belongs to
    // the game's entries, so it must not be used once the game is destroyed.
    DropEntry* Entry(const std::string& itemName) const {
        for (const auto& entry : entries) {
            if (entry->item != nullptr && entry->item->name == itemName) {
                return entry.get();
            }
        }
        return nullptr;
    }
    std::vector<std::string> correct;
    std::vector<std::string> wrong;
};

// Writes the data tables, fills the room and makes a dropper from them. The helpers return a game
// that has not been started, so a test can look at the parsed entries first and calls Start itself
// when it needs start values.
class ColorDropperTest : public ho_test::SceneFixture {
protected:
    // rows: (Item, CustomData); items: the room's item names.
    ProbeDropper* Dropper(const std::vector<std::pair<std::string, std::string>>& rows,
                          const std::vector<std::string>& items, const std::string& fields = "") {
        std::string list;
        // All rows share the name cd, which the game's ItemList refers to. The texts go into
        // single-quoted strings unescaped, so a quote in an item name or CustomData would break
        // the table.
        for (const auto& row : rows) {
            list += "{ Name = 'cd', Item = '" + row.first + "', CustomData = '" + row.second + "' },\n";
        }
        std::string itemTable;
        for (const std::string& name : items) {
            itemTable += "{ Name = '" + name + "', IsVisible = true, IsActive = true },\n";
        }
        // The extra fields are raw table text put after ItemList. The comma is added here, so
        // callers pass them without a leading one.
        WriteTables(itemTable, list,
                    "{ Name = 'cd', Type = 'colordrop', ItemList = 'cd'" +
                        (fields.empty() ? "" : ", " + fields) + " }");
        // Items the room already has are left as they are, with their state. Missing ones are
        // added visible, active and with a size of 0.1 by 0.1. This must happen before the game is
        // made, because entries look up their items by name at that point.
        for (const std::string& name : items) {
            if (Item(name) == nullptr) {
                hom::HOMItem* item = AddItem(name);
                item->visible = item->active = true;
                item->size = math::Vec2(0.1f, 0.1f);
            }
        }
        return MakeGame<ProbeDropper>("cd");
    }
    // Three pots and two boxes: the red box starts blue, the green one gets a random start.
    ProbeDropper* Paints(const std::string& fields = "") {
        // The item name is the row's prefix plus the source colour or the goal: pot_ with src[red]
        // is pot_red, and box_ with red,blue is box_red with goal red and start blue. The three
        // pots deliberately use three spellings of the source form.
        return Dropper({{"pot_", "src[red]"},
                        {"pot_", "S[blue]"},
                        {"pot_", "source[green]"},
                        {"box_", "red,blue"},
                        {"box_", "green"}},
                       {"pot_red", "pot_blue", "pot_green", "box_red", "box_green"}, fields);
    }
};

TEST_F(ColorDropperTest, CustomDataFormsGiveSourcesTargetsAndStartValues) {
    struct Case {
        const char* text;
        bool accepted;
        bool source;
        const char* value;
        const char* start;
    };
    // Brackets alone do not make a source: the word before them decides, so tin[red] is a target.
    // In lists, empty parts are skipped, the first name is the goal, the second the start value,
    // and a third is ignored. Inner spaces are trimmed but the case of the name is kept. The
    // refused src[] still leaves the source flag set.
    const Case cases[] = {
        {"src[blue]", true, true, "blue", ""},
        {"S[blue]", true, true, "blue", ""},
        {"Source[ Green ]", true, true, "Green", ""},
        {"tin[red]", true, false, "red", ""},
        {"[red]", true, false, "red", ""},
        {"red,blue", true, false, "red", "blue"},
        {"red ; blue", true, false, "red", "blue"},
        {"red|blue|green", true, false, "red", "blue"},
        {",,blue", true, false, "blue", ""},
        {"red", true, false, "red", ""},
        // Nothing to give or no goal: refused.
        {"src[]", false, true, "", ""},
        {" , ; ", false, false, "", ""},
        {"   ", false, false, "", ""},
    };
    ProbeDropper* game = Paints();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh entry for each case keeps values of the previous text from showing up in the
        // next. It is never added to the game's entries.
        DropEntry entry;
        EXPECT_EQ(game->ParseCustomData(entry, c.text), c.accepted);
        EXPECT_EQ(entry.isSource, c.source);
        EXPECT_EQ(entry.value, c.value);
        EXPECT_EQ(entry.startValue, c.start);
    }
}

TEST_F(ColorDropperTest, BadEntriesAreRefusedWithTheirWarnings) {
    // The capture has to exist before the game is made, since the warnings are logged while the
    // rows are being read and Start is not called here.
    rooms_test::LogCapture log;
    ProbeDropper* game = Dropper(
        {{"pot_", "src[red]"}, {"pot_", ""}, {"pot_", "src[]"}, {"pot_", "src[mauve]"}, {"box_", "red"}},
        {"pot_red", "box_red"});
    // Of five rows two survive: the empty text, the empty brackets and the colour without a
    // matching item in the room are dropped, and the rows after them are still read.
    ASSERT_EQ(game->entries.size(), 2u);
    EXPECT_EQ(log.Count("Item pot_ from ItemList does not have valid CustomData property!"), 1);
    EXPECT_EQ(log.Count("Could not find item pot_mauve in room!"), 1);
    EXPECT_EQ(log.Count("Unable to initialize CustomData for item pot_ !"), 2);
    EXPECT_TRUE(game->Entry("pot_red")->isSource);
    EXPECT_FALSE(game->Entry("box_red")->isSource);
}

TEST_F(ColorDropperTest, TintTableAndUnknownNames) {
    struct Case {
        const char* name;
        float r, g, b;
        bool known;
    };
    // The PINK row shows that case does not matter. Unknown and empty names return false but still
    // give white, so a caller may use the three values without checking the result.
    const Case cases[] = {
        {"red", 1, 0, 0, true},        {"green", 0, 1, 0, true},        {"blue", 0, 0, 1, true},
        {"yellow", 1, 1, 0, true},     {"orange", 1, 0.5f, 0, true},    {"cyan", 0, 1, 1, true},
        {"purple", 0.5f, 0, 1, true},  {"brown", 0.5f, 0.25f, 0, true}, {"pink", 1, 0.5f, 0.5f, true},
        {"PINK", 1, 0.5f, 0.5f, true}, {"mauve", 1, 1, 1, false},       {"", 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from -1, which is no tint in the table, proves that all three outputs are
        // written even when the name is unknown.
        float r = -1.0f;
        float g = -1.0f;
        float b = -1.0f;
        EXPECT_EQ(HOMMinigameColorDropper::TintOf(c.name, r, g, b), c.known);
        EXPECT_FLOAT_EQ(r, c.r);
        EXPECT_FLOAT_EQ(g, c.g);
        EXPECT_FLOAT_EQ(b, c.b);
    }
}

TEST_F(ColorDropperTest, AppliedColoursShowAsTintsOrImages) {
    struct Case {
        const char* params;
        const char* colour;
        // Expected tint (ColorOnly) or image name.
        float r, g, b;
        const char* image;
    };
    // The box's goal is red, so under ColorCorrectOnly blue is a wrong colour: it shows as white
    // in tint mode and as the bare box_ image otherwise. Rows with an image name are checked by
    // that name alone; their tint numbers are not compared.
    const Case cases[] = {
        {"ColorOnly[1]", "blue", 0, 0, 1, ""},
        {"ColorOnly[1]", "mauve", 1, 1, 1, ""},
        {"ColorOnly[1]|ColorCorrectOnly[1]", "blue", 1, 1, 1, ""},
        {"ColorOnly[1]|ColorCorrectOnly[1]", "red", 1, 0, 0, ""},
        {"", "blue", 1, 1, 1, "box_blue"},
        {"ColorCorrectOnly[1]", "blue", 1, 1, 1, "box_"},
        {"ColorCorrectOnly[1]", "red", 1, 1, 1, "box_red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.params) + " " + c.colour);
        // The old games point at items of the old room, so they are dropped before the room is
        // replaced. The new room is empty, which makes the helper add fresh items for this case.
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        ProbeDropper* game = Paints(std::string("Parameters = '") + c.params + "'");
        DropEntry* box = game->Entry("box_red");
        ASSERT_NE(box, nullptr);
        // A grey, half-transparent colour matches none of the expected tints, so the checks pass
        // only if all four channels, alpha included, are set anew.
        box->item->color = math::Color(0.3f, 0.3f, 0.3f, 0.5f);
        box->item->SetImage("");
        game->ApplyValue(*box, c.colour);
        // The value is kept as given even where it is not shown, as with blue under
        // ColorCorrectOnly or the unknown mauve.
        EXPECT_EQ(box->current, c.colour);
        if (*c.image == '\0') {
            EXPECT_FLOAT_EQ(box->item->color.r, c.r);
            EXPECT_FLOAT_EQ(box->item->color.g, c.g);
            EXPECT_FLOAT_EQ(box->item->color.b, c.b);
            EXPECT_FLOAT_EQ(box->item->color.a, 1.0f);
        } else {
            EXPECT_EQ(box->item->image, c.image);
        }
    }
}

TEST_F(ColorDropperTest, StartValuesNeverShowTheGoalWhileAnotherSourceExists) {
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        // Seeded before the game is made and started, so the random start value depends on this
        // seed and not on the cases run before it.
        util::SeedRand(seed);
        ProbeDropper* game = Paints();
        game->Start();
        EXPECT_EQ(game->Entry("box_red")->current, "blue");
        EXPECT_FALSE(game->Entry("box_red")->done);
        EXPECT_FALSE(game->Entry("box_green")->current.empty());
        // With pots red, blue and green and the goal green, the draw can only end on red or blue.
        // The red box has its start value written in its row, so no seed changes it.
        EXPECT_NE(game->Entry("box_green")->current, "green");
        EXPECT_FALSE(game->Entry("box_green")->done);
    }
}

TEST_F(ColorDropperTest, StartValuesWhenNoOtherColourCanBeDrawn) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> rows;
        std::vector<std::string> items;
        const char* warning;
        bool startsDone;
    };
    // In the first case RED counts as the goal red, so colours are compared without regard to
    // case, while the item name keeps the spelling of the row. A null warning means the log is not
    // checked.
    const Case cases[] = {
        // Every pot carries the goal: drawing again could never end.
        {{{"pot_", "src[red]"}, {"pot2_", "src[RED]"}, {"box_", "red"}},
         {"pot_red", "pot2_RED", "box_red"},
         "Warning: every source carries the goal red of item box_red; it starts done!",
         true},
        // One source: the target may start done.
        {{{"pot_", "src[red]"}, {"box_", "red"}}, {"pot_red", "box_red"}, nullptr, true},
        {{{"box_", "red"}}, {"box_red"}, "No valid source items found!", false},
        {{{"pot_", "src[red]"}}, {"pot_red"}, "No valid target items found!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.back());
        games.clear();
        room = std::make_unique<hom::HOMRoom>();
        rooms_test::LogCapture log;
        ProbeDropper* game = Dropper(c.rows, c.items);
        // Returning from this call is part of the test: a draw repeated until it misses the goal
        // would hang on the first two cases.
        game->Start();
        if (c.warning != nullptr) {
            EXPECT_EQ(log.Count(c.warning), 1);
        }
        // The last case has no box, so Entry gives null and its startsDone value is not read.
        if (DropEntry* box = game->Entry("box_red")) {
            EXPECT_EQ(box->done, c.startsDone);
        }
    }
}

TEST_F(ColorDropperTest, PickUpAndDropUntilEveryTargetIsDone) {
    ProbeDropper* game = Paints();
    game->Start();
    hom::HOMItem* red = Item("pot_red");
    hom::HOMItem* green = Item("pot_green");
    hom::HOMItem* blue = Item("pot_blue");
    hom::HOMItem* boxRed = Item("box_red");
    hom::HOMItem* boxGreen = Item("box_green");
    // A target without a held colour takes nothing.
    EXPECT_EQ(Click(*game, boxRed), hom::HOMMinigameBase::kUsed);
    EXPECT_EQ(game->Entry("box_red")->current, "blue");
    EXPECT_EQ(Click(*game, blue), hom::HOMMinigameBase::kUsed);
    EXPECT_EQ(game->heldSource, game->Entry("pot_blue"));
    EXPECT_EQ(Click(*game, boxGreen), hom::HOMMinigameBase::kUsed);
    // Blue on the box with goal green goes to the wrong hook. Clicking the red pot next replaces
    // the held blue directly, with no need to put it down first.
    EXPECT_EQ(game->wrong, std::vector<std::string>{"box_green"});
    EXPECT_EQ(Click(*game, red), hom::HOMMinigameBase::kUsed);
    EXPECT_EQ(Click(*game, boxRed), hom::HOMMinigameBase::kUsed);
    EXPECT_TRUE(game->Entry("box_red")->done);
    EXPECT_EQ(game->correct, std::vector<std::string>{"box_red"});
    // The held colour stays after a drop; a right click puts it down.
    EXPECT_EQ(game->heldSource, game->Entry("pot_red"));
    hom::HOMGameItem handle(boxGreen);
    EXPECT_EQ(game->AltClickItem(handle), hom::HOMMinigameBase::kUsed);
    EXPECT_EQ(game->heldSource, nullptr);
    // The red box is done but the green one is not, so the game stays open. CheckDone returns
    // false here and also after the last target, so completion has to be read from done and
    // IsEnding, not from its result.
    EXPECT_FALSE(game->CheckDone());
    EXPECT_FALSE(game->done);
    Click(*game, green);
    Click(*game, boxGreen);
    EXPECT_FALSE(game->CheckDone());
    EXPECT_TRUE(game->done);
    EXPECT_TRUE(game->IsEnding());
    // A click that is not on an entry is not used.
    hom::HOMItem stranger;
    EXPECT_EQ(Click(*game, &stranger), hom::HOMMinigameBase::kNotUsed);
}

TEST_F(ColorDropperTest, LockCorrectAndKeepCursor) {
    ProbeDropper* game = Paints("Parameters = 'LockCorrect[1]|KeepCursor[1]'");
    game->Start();
    Click(*game, Item("pot_red"));
    Click(*game, Item("box_red"));
    ASSERT_TRUE(game->Entry("box_red")->done);
    Click(*game, Item("pot_blue"));
    // Blue dropped on the locked red box still uses up the click, but neither the colour nor the
    // done state changes.
    EXPECT_EQ(Click(*game, Item("box_red")), hom::HOMMinigameBase::kUsed);
    EXPECT_EQ(game->Entry("box_red")->current, "red");
    EXPECT_TRUE(game->Entry("box_red")->done);
    hom::HOMGameItem handle(Item("box_green"));
    // With KeepCursor the right click is passed on as not used and the blue pot stays held, the
    // opposite of the default behaviour.
    EXPECT_EQ(game->AltClickItem(handle), hom::HOMMinigameBase::kNotUsed);
    EXPECT_EQ(game->heldSource, game->Entry("pot_blue"));
}

TEST_F(ColorDropperTest, HintPicksUpTheRightColourAndClicksItsTarget) {
    ProbeDropper* game = Paints();
    game->Start();
    Click(*game, Item("pot_blue"));
    // Blue matches no target: the first pair that does is used instead.
    EXPECT_EQ(game->Hint(0), 2);
    EXPECT_EQ(game->heldSource, game->Entry("pot_red"));
    // The frame limit makes a step that never finishes fail the checks below instead of hanging:
    // 60 frames of 0.05 are at most 3 seconds of game time.
    for (int frame = 0; frame < 60 && !game->steps.empty(); ++frame) {
        game->Tick(0.05f);
    }
    EXPECT_TRUE(game->Entry("box_red")->done);
    EXPECT_EQ(game->Hint(0), 2);
    for (int frame = 0; frame < 60 && !game->steps.empty(); ++frame) {
        game->Tick(0.05f);
    }
    EXPECT_TRUE(game->Entry("box_green")->done);
    EXPECT_EQ(game->Hint(0), 0);
}

TEST_F(ColorDropperTest, SolvePaintsEveryGoal) {
    ProbeDropper* game = Paints("Parameters = 'ColorOnly[1]'");
    game->Start();
    game->Solve();
    EXPECT_EQ(game->Entry("box_red")->current, "red");
    EXPECT_EQ(game->Entry("box_green")->current, "green");
    // In ColorOnly mode the solved colour must also reach the item's tint, not just the entry's
    // value.
    EXPECT_FLOAT_EQ(Item("box_green")->color.g, 1.0f);
    // The end of the game is evaluated here before done is read; the test does not rely on Solve
    // to set it.
    game->CheckDone();
    EXPECT_TRUE(game->done);
}

TEST_F(ColorDropperTest, ProgressComesBackFromItsRecord) {
    ProbeDropper* game = Paints();
    game->Start();
    Click(*game, Item("pot_red"));
    Click(*game, Item("box_red"));
    // Copied as a string because the entry is destroyed with the game below. This start value was
    // drawn at random, so matching it later shows that the saved colour was restored and not drawn
    // again.
    const std::string green = game->Entry("box_green")->current;
    ASSERT_TRUE(game->SaveState(*game->record));
    game->Stop();
    games.clear();

    ProbeDropper* again = MakeGame<ProbeDropper>("cd");
    // The record saved under the same game name makes this a continued game. The flag is read
    // before Start, so it is already set when the game is made.
    EXPECT_FALSE(again->firstStart);
    again->Start();
    EXPECT_EQ(again->Entry("box_red")->current, "red");
    EXPECT_TRUE(again->Entry("box_red")->done);
    EXPECT_EQ(again->Entry("box_green")->current, green);
    EXPECT_FALSE(again->Entry("box_green")->done);
    EXPECT_EQ(Item("box_green")->image, "box_" + green);
}

TEST_F(ColorDropperTest, TheFactoryMakesTheKind) {
    // Called for its side effect: it writes the cd row that is looked up below. The returned probe
    // is not used, since the factory has to build its own game.
    Paints();
    std::unique_ptr<hom::HOMMinigameBase> game(hom::HOMMinigameFactory::Instance().Create(
        "ColorDrop", MinigameData::Instance().Find("cd"), room.get(), nullptr));
    EXPECT_NE(dynamic_cast<HOMMinigameColorDropper*>(game.get()), nullptr);
    EXPECT_EQ(game->kindCode, 7);
}

} // namespace
