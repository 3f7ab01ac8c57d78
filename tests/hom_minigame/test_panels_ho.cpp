// The framework's mini-game panels: the widgets they find, the close, skip and leave buttons, the
// hidden-object text list by ColumnC and ShowFound, the picture row, and the panel-type registry.
#include <gtest/gtest.h>

#include "../ui/kinds_test_support.h"
#include "foundation/color.h"
#include "foundation/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_panels.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_listwidget.h"

namespace {

using List = ui::UIListWidget;

// A game that counts what the panel asks of it.
class PanelGame : public hom::HOMMinigameBase {
public:
    // The base's record pointer is aimed at the game's own info, so parameters parsed into info by
    // MakePanel are the ones a panel sees through its game.
    PanelGame() { record = &info; }
    void Solve() override { ++solves; }
    void SolveAndFinish() override { ++fastSolves; }
    bool CoversScreen() override { return covers; }
    bool IsSolved() override { return solved; }

    MinigameInfo info;
    int solves = 0;
    int fastSolves = 0;
    // Read through CoversScreen. The leave button is shown or kept hidden by this answer, so a
    // test sets it before it calls Show.
    bool covers = true;
    bool solved = false;
};

// Holds one game and one panel at a time. The game only counts calls, so a test can tell which of
// its methods a button reached without running a real puzzle.
class PanelTest : public ui_test::KindsTest {
protected:
    void SetUp() override {
        KindsTest::SetUp();
        hooks = std::make_unique<hom::HOMSysOpt>();
    }
    // The panel goes first: its destructor unbinds the buttons on the file's widgets, so those
    // widgets must still exist when it runs. The hooks follow, and the base fixture is torn down
    // last.
    void TearDown() override {
        panelObject.reset();
        hooks.reset();
        KindsTest::TearDown();
    }
    // A hidden-object panel file: the buttons, the play area and a list of the given keys.
    ui::UIWidget* HOPanelFile(const std::string& listKeys) {
        // listKeys is spliced in as the last keys of ho_list, so it takes comma-separated pairs
        // such as "ColumnC = 1, RowSpacing = 0" with no comma at the end.
        return Panel("{ Name = 'panel_minigame', Pos = { 0, 0.8 }, Size = { 1, 0.2 } },"
                     "{ Name = 'active_area', Pos = { 0.1, 0.05 }, Size = { 0.8, 0.7 } },"
                     "{ Name = 'minigame_close', Pos = { 0.9, 0.85 }, Size = { 0.08, 0.05 } },"
                     "{ Name = 'minigame_skip', Pos = { 0.9, 0.92 }, Size = { 0.08, 0.05 } },"
                     "{ Name = 'ho_leave', Pos = { 0.02, 0.85 }, Size = { 0.08, 0.05 } },"
                     "{ Name = 'ho_list', Type = 'list', Pos = { 0.2, 0.82 }, Size = { 0.6, 0.16 }, " +
                     listKeys + " }");
    }
    // Makes a panel through the registry rather than by constructor, so the type name lookup is
    // tested too. T picks the name: the two hidden-object panels have their own, and any other T
    // gets "default", which suits HOMGenUI. The parameters are parsed before the panel exists and
    // must replace those of the previous call; the ColumnC[2] case that follows ShowFound[1]
    // relies on that.
    template <typename T> T* MakePanel(ui::UIWidget* file, const std::string& params = "") {
        game.info.Params.Parse(params, true);
        // Create runs before reset frees the old panel, so for a moment both exist. The loops that
        // make several panels therefore free the old one and clear the widgets themselves first.
        panelObject.reset(
            hom::HOMMinigameUIFactory::Instance().Create(std::is_same_v<T, hom::HOMHOSpriteUI> ? "UI_HOSPRITE"
                                                         : std::is_same_v<T, hom::HOMHOUI>     ? "ui_ho"
                                                                                               : "default",
                                                         nullptr, file));
        // The cast gives null both when the registry made nothing and when it made another type.
        // Callers check the result before using it.
        T* made = dynamic_cast<T*>(panelObject.get());
        EXPECT_NE(made, nullptr);
        if (made) {
            // Game and panel point at each other without owning: the panel calls Solve and the
            // exit request through game, and the fixture keeps both alive.
            made->game = &game;
            game.panel = made;
        }
        return made;
    }
    // The name doubles as the shown text. A color of -1 means the entry has none of its own, so
    // the list colours from the hooks apply.
    static hom::HOMItemListEntry Entry(const std::string& name, bool found, bool keep = false,
                                       int32_t color = -1) {
        hom::HOMItemListEntry entry;
        entry.text = util::ToWide(name);
        entry.name = name;
        entry.found = found;
        entry.keepShown = keep;
        entry.color = color;
        return entry;
    }
    // Every data row's cells as texts, "|" between the columns.
    static std::vector<std::string> Rows(List* list) {
        // An empty cell still adds its bar, so a half-filled row of two columns reads "owl|" and a
        // blank row of one column reads "".
        std::vector<std::string> out;
        for (const auto& row : list->GetRows()) {
            if (row->header) {
                continue;
            }
            std::string text = util::ToNarrow(row->first.text);
            for (const auto& cell : row->cells) {
                text += "|" + util::ToNarrow(cell->text);
            }
            out.push_back(text);
        }
        return out;
    }

    std::unique_ptr<hom::HOMSysOpt> hooks;
    PanelGame game;
    // Declared after the game, so it is also destroyed before the game it points to.
    std::unique_ptr<hom::HOMMinigameUIBase> panelObject;
};

TEST_F(PanelTest, TheRegistryKnowsTheFrameworkTypesInAnyCase) {
    auto& factory = hom::HOMMinigameUIFactory::Instance();
    for (const char* type : {"default", "UI_Generic", "ui_ho", "ui_hosprite", "ui_simonsays"}) {
        EXPECT_TRUE(factory.IsRegistered(type)) << type;
    }
    EXPECT_FALSE(factory.IsRegistered("morv_nothing"));
    // An unknown type yields null; there is no fallback to the default panel.
    EXPECT_EQ(factory.Create("morv_nothing", nullptr, nullptr), nullptr);
    // Create hands over a raw pointer that the caller must free. Both null arguments are
    // deliberate: a panel has to be constructible without a panel file.
    std::unique_ptr<hom::HOMMinigameUIBase> simon(factory.Create("UI_SIMONSAYS", nullptr, nullptr));
    ASSERT_NE(dynamic_cast<hom::HOMSimonSaysUI*>(simon.get()), nullptr);
    EXPECT_EQ(simon->typeName, "UI_SIMONSAYS");
    EXPECT_TRUE(simon->HasMessageBox());
    EXPECT_FALSE(simon->HasItemList());
}

TEST_F(PanelTest, ThePanelFindsItsWidgetsAndTakesThePlayAreaFromTheActiveArea) {
    auto* panel = MakePanel<hom::HOMHOUI>(HOPanelFile("ColumnC = 1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->closeButton, nullptr);
    EXPECT_NE(panel->skipButton, nullptr);
    EXPECT_NE(panel->panelWidget, nullptr);
    ASSERT_NE(panel->list, nullptr);
    ASSERT_NE(panel->leaveButton, nullptr);
    // Hidden from the moment the panel is built. Show decides later whether the game calls for it.
    EXPECT_FALSE(panel->leaveButton->visible);
    panel->Show();
    math::Vec2 min, max;
    panel->GetPlayArea(min, max);
    // The corners are the active_area's Pos and Pos plus Size: 0.1 + 0.8 = 0.9 across and 0.05 +
    // 0.7 = 0.75 down.
    EXPECT_NEAR(min.x, 0.1f, 1e-5f);
    EXPECT_NEAR(min.y, 0.05f, 1e-5f);
    EXPECT_NEAR(max.x, 0.9f, 1e-5f);
    EXPECT_NEAR(max.y, 0.75f, 1e-5f);
    panel->Hide();
}

TEST_F(PanelTest, APanelWithoutItsListSaysSoAndListsNothing) {
    ui::UIWidget* file = Panel("{ Name = 'minigame_close', Pos = { 0.9, 0.85 }, Size = { 0.08, 0.05 } }");
    auto* panel = MakePanel<hom::HOMHOUI>(file);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(log.Contains("Minigame panel p has no list ho_list"));
    EXPECT_EQ(panel->skipButton, nullptr);
    panel->Show();
    std::vector<hom::HOMItemListEntry> entries{Entry("cup", false)};
    panel->SetItemList(entries, 1, false);
    // Without a list every name counts as listed.
    EXPECT_TRUE(panel->HasItem("anything"));
    // The file has no skip button either, so the handler is called directly. The game is neither
    // locked nor done and FastSkip is off, so it ends in one plain Solve.
    panel->OnSkipButton();
    EXPECT_EQ(game.solves, 1);
    panel->Hide();
}

TEST_F(PanelTest, ColumnCSetsTheListsColumns) {
    struct Case {
        int loaded;
        const char* params;
        int columns;
    };
    // A ColumnC parameter wins over the count loaded from the file, whether it shrinks the list (3
    // to 1) or grows it (1 to 3). Without the parameter the file's count stays.
    const Case cases[] = {{3, "", 3}, {3, "ColumnC[1]", 1}, {1, "ColumnC[3]", 3}, {2, "ColumnC[2]", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + " " + c.params);
        auto* panel = MakePanel<hom::HOMHOUI>(HOPanelFile("ColumnC = " + std::to_string(c.loaded)), c.params);
        ASSERT_NE(panel, nullptr);
        panel->Show();
        EXPECT_EQ(panel->list->GetColumnCount(), c.columns);
        // Show only marks the row height as due, since the number of rows is not known until
        // SetItemList fills the list and clears the mark.
        EXPECT_TRUE(panel->rowFitPending);
        panel->Hide();
        panelObject.reset();
        ui().Clear();
    }
}

TEST_F(PanelTest, OneColumnKeepsEachEntryOnItsRowAndSeveralColumnsPackThem) {
    // One entry of each sort that matters: unfound, found (pen), and found but kept shown (map).
    // The unfound owl comes last, so its place shows whether the found ones before it left gaps.
    const std::vector<hom::HOMItemListEntry> entries{Entry("cup", false), Entry("key", false),
                                                     Entry("pen", true), Entry("map", true, true),
                                                     Entry("owl", false)};
    struct Case {
        int columns;
        const char* params;
        std::vector<std::string> rows;
    };
    // In one column the found pen leaves a blank row, so owl stays on the fifth, while map stays
    // readable through keepShown. In two columns found entries drop out and the rest close up, map
    // included, because keepShown does not hold a place there. ShowFound lists all five in either
    // layout.
    const Case cases[] = {
        {1, "", {"cup", "key", "", "map", "owl"}},
        {1, "ShowFound[1]", {"cup", "key", "pen", "map", "owl"}},
        {2, "ColumnC[2]", {"cup|key", "owl|"}},
        {2, "ColumnC[2], ShowFound[1]", {"cup|key", "pen|map", "owl|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        auto* panel = MakePanel<hom::HOMHOUI>(HOPanelFile("ColumnC = 1"), c.params);
        ASSERT_NE(panel, nullptr);
        panel->Show();
        std::vector<hom::HOMItemListEntry> copy = entries;
        panel->SetItemList(copy, int(copy.size()), false);
        EXPECT_EQ(Rows(panel->list), c.rows);
        EXPECT_FALSE(panel->rowFitPending);
        // HasItem matches the whole name and its case, so neither "OWL" nor "ow" counts as owl. A
        // found pen counts only while ShowFound keeps it listed.
        EXPECT_TRUE(panel->HasItem("owl"));
        EXPECT_FALSE(panel->HasItem("OWL"));
        EXPECT_FALSE(panel->HasItem("ow"));
        EXPECT_EQ(panel->HasItem("pen"), std::string(c.params).find("ShowFound") != std::string::npos);
        // Refilling replaces the rows.
        panel->SetItemList(copy, 1, false);
        // The count argument limits the fill: the vector still holds five entries, but a count of
        // 1 must leave one row and none from the fill before.
        EXPECT_EQ(Rows(panel->list).size(), 1u);
        panel->Hide();
        panelObject.reset();
        ui().Clear();
    }
}

// Refills one panel after each find and compares it with a new panel filled once from the final
// state. Any cell, colour or row left over from an earlier fill makes the two differ.
TEST_F(PanelTest, AFindShowsTheListAFreshPanelWouldShow) {
    std::vector<hom::HOMItemListEntry> entries;
    // Nine entries fill four columns as 4, 4 and 1. After three finds six are left, 4 and 2, so
    // both the cells and the number of rows have to change.
    for (const char* name : {"cup", "key", "pen", "map", "owl", "jug", "hat", "saw", "bow"})
        entries.push_back(Entry(name, false));
    // In four packed columns saw starts as the last cell of the second row and ends as the first
    // cell of that row. Its colour has to move with it.
    entries[7].color = int32_t(0xFF112233u);
    // Each cell's text, colour and data (the entry it stands for).
    auto cells = [](hom::HOMHOUI* panel) {
        std::vector<std::string> out;
        for (const auto& row : panel->list->GetRows()) {
            if (row->header) {
                continue;
            }
            // The first column's cell lives in the row itself and the others in row->cells, so
            // both are gathered to cover every column in order.
            std::vector<const List::Cell*> all{&row->first};
            for (const auto& cell : row->cells) {
                all.push_back(cell.get());
            }
            for (const List::Cell* cell : all) {
                out.push_back(util::ToNarrow(cell->text) + " " + std::to_string(cell->textColor) + " " +
                              std::to_string(cell->data));
            }
        }
        return out;
    };
    for (const char* params : {"ColumnC[4]", "ColumnC[1]", "ColumnC[4], ShowFound[1]"}) {
        SCOPED_TRACE(params);
        auto* panel = MakePanel<hom::HOMHOUI>(HOPanelFile("ColumnC = 1"), params);
        ASSERT_NE(panel, nullptr);
        panel->Show();
        panel->SetItemList(entries, int(entries.size()), false);
        std::vector<hom::HOMItemListEntry> later = entries;
        // The finds come out of list order, and the first entry goes last, which shifts each
        // remaining cell of the packed layout.
        for (const size_t found : {size_t(2), size_t(5), size_t(0)}) {
            later[found].found = true;
            panel->SetItemList(later, int(later.size()), false);
        }
        const std::vector<std::string> refilled = cells(panel);
        std::vector<bool> has;
        // The answers are stored now because this panel is freed before the fresh one is built.
        for (const auto& entry : later) {
            has.push_back(panel->HasItem(entry.name));
        }
        panel->Hide();
        panelObject.reset();
        ui().Clear();

        auto* fresh = MakePanel<hom::HOMHOUI>(HOPanelFile("ColumnC = 1"), params);
        ASSERT_NE(fresh, nullptr);
        fresh->Show();
        fresh->SetItemList(later, int(later.size()), false);
        EXPECT_EQ(refilled, cells(fresh));
        for (size_t i = 0; i < later.size(); ++i) {
            EXPECT_EQ(has[i], fresh->HasItem(later[i].name)) << later[i].name;
        }
        fresh->Hide();
        panelObject.reset();
        ui().Clear();
    }
}

TEST_F(PanelTest, TheRowsFitTheListHeightOnce) {
    auto* panel = MakePanel<hom::HOMHOUI>(HOPanelFile("ColumnC = 1, RowSpacing = 0"), "ColumnC[2]");
    ASSERT_NE(panel, nullptr);
    panel->Show();
    std::vector<hom::HOMItemListEntry> entries{Entry("a", false), Entry("b", false), Entry("c", false)};
    panel->SetItemList(entries, 3, false);
    // Two rows of two columns share the list's height less the row spacing.
    const float expected = (panel->list->GetSize().y - panel->list->rowSpacing * 3.0f) / 2.0f;
    // Three entries in two columns make two rows. With a list height of 0.16 and no spacing, each
    // row gets 0.08.
    EXPECT_NEAR(panel->list->rowHeight, expected, 1e-5f);
    panel->Hide();
}

TEST_F(PanelTest, EntryColoursWinOverTheHooksColours) {
    // ShowFound is needed here: in one column a found entry would otherwise be blank, with no text
    // to colour.
    auto* panel = MakePanel<hom::HOMHOUI>(HOPanelFile("ColumnC = 1"), "ShowFound[1]");
    ASSERT_NE(panel, nullptr);
    panel->Show();
    std::vector<hom::HOMItemListEntry> entries{Entry("cup", false), Entry("key", true),
                                               Entry("pen", true, false, int32_t(0xFF112233u))};
    panel->SetItemList(entries, 3, false);
    const auto& rows = panel->list->GetRows();
    // A header row, if the list has one, comes first in GetRows and pushes the data rows down by
    // one.
    const size_t first = panel->list->HasHeaderRow() ? 1 : 0;
    ASSERT_EQ(rows.size(), first + 3);
    EXPECT_EQ(rows[first]->first.textColor, math::PackColor(hooks->GetListTextColor()));
    EXPECT_EQ(rows[first + 1]->first.textColor, math::PackColor(hooks->GetListFoundColor()));
    // pen is found as well, yet its own colour beats the found colour that key gets.
    EXPECT_EQ(rows[first + 2]->first.textColor, 0xFF112233u);
    panel->Hide();
}

TEST_F(PanelTest, TheLeaveButtonShowsOnlyOverAWholeScreenGame) {
    for (const bool covers : {true, false}) {
        SCOPED_TRACE(covers);
        game.covers = covers;
        // The game is shared by both rounds, so a request left over from the first would hide a
        // failure in the second.
        game.exitRequested = false;
        auto* panel = MakePanel<hom::HOMHOUI>(HOPanelFile("ColumnC = 1"));
        ASSERT_NE(panel, nullptr);
        panel->Show();
        EXPECT_EQ(panel->leaveButton->visible, covers);
        // In the second round the event goes to a hidden button, and it must not request the exit.
        panel->leaveButton->FireEvent(ui::kEventLmbRelease);
        EXPECT_EQ(game.exitRequested, covers);
        panel->Hide();
        EXPECT_FALSE(panel->leaveButton->visible);
        panelObject.reset();
        ui().Clear();
    }
    // A solved game is not left through the leave button.
    game.covers = true;
    game.solved = true;
    game.exitRequested = false;
    auto* panel = MakePanel<hom::HOMHOUI>(HOPanelFile("ColumnC = 1"));
    panel->Show();
    // Calls the handler itself, so what is tested is its own check for a solved game and not the
    // button's visibility.
    panel->OnLeaveButton();
    EXPECT_FALSE(game.exitRequested);
    panel->Hide();
}

// The holder frees a panel on paths that never hide it (a parent game shown again by a closing child
// after its own stop): the buttons on the widgets, which outlive the panel, must not reach it.
TEST_F(PanelTest, APanelFreedWhileShownLeavesItsButtonsUnbound) {
    for (const char* type : {"ui_ho", "ui_hosprite", "ui_generic", "ui_simonsays"}) {
        SCOPED_TRACE(type);
        game.covers = true;
        game.exitRequested = false;
        game.solves = game.fastSolves = 0;
        ui::UIWidget* file = HOPanelFile("ColumnC = 1");
        panelObject.reset(hom::HOMMinigameUIFactory::Instance().Create(type, nullptr, file));
        ASSERT_NE(panelObject, nullptr);
        panelObject->game = &game;
        game.panel = panelObject.get();
        panelObject->Show();
        // The widgets are looked up in the file rather than read from the panel, because they are
        // used after the panel is gone.
        ui::UIWidget* leave = file->FindChild("ho_leave");
        ui::UIWidget* close = file->FindChild("minigame_close");
        ui::UIWidget* skip = file->FindChild("minigame_skip");
        // Shows that a callback was there to begin with; otherwise the unbound checks below would
        // pass without proving anything.
        EXPECT_TRUE(close->callbacks[ui::kEventLmbRelease].IsBound());
        panelObject.reset();
        game.panel = nullptr;
        for (ui::UIWidget* button : {leave, close, skip}) {
            SCOPED_TRACE(button->name);
            EXPECT_FALSE(button->callbacks[ui::kEventLmbRelease].IsBound());
            // Firing as well as checking the binding catches a handler that would still run on the
            // freed panel; the game's flags below would show it.
            button->FireEvent(ui::kEventLmbRelease);
        }
        EXPECT_FALSE(game.exitRequested);
        EXPECT_EQ(game.solves, 0);
        ui().Clear();
    }
}

TEST_F(PanelTest, SkipSolvesUnlessLockedAndFastSkipAlsoFinishes) {
    struct Case {
        bool locked;
        bool fastSkip;
        bool done;
        int solves;
        int fastSolves;
    };
    // FastSkip chooses SolveAndFinish in place of Solve, so exactly one counter moves. A locked or
    // finished game ignores the button, and the lock holds even with FastSkip on.
    const Case cases[] = {{false, false, false, 1, 0},
                          {false, true, false, 0, 1},
                          {true, true, false, 0, 0},
                          {false, false, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.locked) + std::to_string(c.fastSkip) + std::to_string(c.done));
        game.locked = c.locked;
        game.done = c.done;
        game.info.FastSkip = c.fastSkip;
        game.solves = game.fastSolves = 0;
        auto* panel = MakePanel<hom::HOMGenUI>(HOPanelFile("ColumnC = 1"));
        ASSERT_NE(panel, nullptr);
        panel->Show();
        panel->skipButton->FireEvent(ui::kEventLmbRelease);
        EXPECT_EQ(game.solves, c.solves);
        EXPECT_EQ(game.fastSolves, c.fastSolves);
        panel->Hide();
        // Once hidden, the buttons no longer reach the game.
        panel->skipButton->FireEvent(ui::kEventLmbRelease);
        EXPECT_EQ(game.solves, c.solves);
        panelObject.reset();
        ui().Clear();
    }
    game.locked = false;
    game.done = false;
}

TEST_F(PanelTest, CloseLeavesAnOpenGameAndLockButtonsDisablesBothButtons) {
    auto* panel = MakePanel<hom::HOMGenUI>(HOPanelFile("ColumnC = 1"));
    ASSERT_NE(panel, nullptr);
    panel->Show();
    panel->LockButtons(true);
    EXPECT_FALSE(panel->closeButton->enabled);
    EXPECT_FALSE(panel->skipButton->enabled);
    panel->LockButtons(false);
    EXPECT_TRUE(panel->skipButton->enabled);
    // The buttons are unlocked again before this click, and the release alone requests the exit,
    // with no further step.
    panel->closeButton->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(game.exitRequested);
    panel->Hide();
}

TEST_F(PanelTest, ThePictureCellSubtractsTheSpacingOncePerColumnAndIsSquareOnScreen) {
    struct Case {
        int columns;
        float spacing;
    };
    // With a list of 0.6 by 0.16 the height limit is 0.16 * 0.99 = 0.1584. Three columns allow
    // widths of 0.198 and, with spacing, 0.168, so height decides. Six columns with 0.005 spacing
    // allow 0.099 - 0.03 = 0.069, so width decides.
    for (const Case& c : {Case{3, 0.0f}, Case{3, 0.01f}, Case{6, 0.005f}}) {
        SCOPED_TRACE(c.columns);
        auto* panel = MakePanel<hom::HOMHOSpriteUI>(
            HOPanelFile("ColumnC = " + std::to_string(c.columns) +
                        ", ColumnSpacing = " + std::to_string(c.spacing) + ", RowSpacing = 0"));
        ASSERT_NE(panel, nullptr);
        List* list = panel->list;
        const float spacing = list->columnSpacing;
        const math::Vec2 cell = hom::HOMHOSpriteUI::CellSize(*list, c.columns);
        const float width = list->GetSize().x / float(c.columns) * 0.99f - float(c.columns) * spacing;
        const float height = list->GetSize().y * 0.99f - list->rowSpacing;
        // Sizes are fractions of the screen, so equal fractions are not square in pixels. On a
        // 1024 by 768 screen the ratio is 0.75: a cell 0.1584 high becomes 0.1188 wide, about 122
        // pixels each way.
        const float ratio = float(screen::values.height) / float(screen::values.width);
        if (width > height) {
            EXPECT_NEAR(cell.y, height, 1e-5f);
            EXPECT_NEAR(cell.x, height * ratio, 1e-5f);
        } else {
            EXPECT_NEAR(cell.x, width, 1e-5f);
            EXPECT_NEAR(cell.y, width / ratio, 1e-4f);
        }
        panelObject.reset();
        ui().Clear();
    }
}

TEST_F(PanelTest, ThePictureRowShowsTheFirstUnfoundEntriesAsIcons) {
    // The picture's name is built from the entry's as icon_NAME_sm. key needs none because it is
    // already found and the row skips it.
    ui_test::AddEntry("icon_cup_sm");
    ui_test::AddEntry("icon_pen_sm");
    ui_test::AddEntry("icon_owl_sm");
    auto* panel = MakePanel<hom::HOMHOSpriteUI>(HOPanelFile("ColumnC = 2"));
    ASSERT_NE(panel, nullptr);
    panel->Show();
    std::vector<hom::HOMItemListEntry> entries{Entry("cup", false), Entry("key", true), Entry("pen", false),
                                               Entry("owl", false)};
    panel->SetItemList(entries, 4, false);
    ASSERT_EQ(panel->list->GetColumnCount(), 2);
    EXPECT_EQ(panel->list->CellAt(0, 0)->imageName, "icon_cup_sm");
    EXPECT_EQ(panel->list->CellAt(0, 1)->imageName, "icon_pen_sm");
    // Only what the row shows can be found now.
    EXPECT_TRUE(panel->HasItem("pen"));
    // owl is unfound but third in line for two columns, so it cannot be picked until cup or pen is
    // found.
    EXPECT_FALSE(panel->HasItem("owl"));
    EXPECT_FALSE(panel->HasItem("key"));
    panel->Hide();
}

} // namespace
