// The credits screen on its own: a panel of seventeen text rows and a credits file made by each test in
// a scratch folder, entered, updated with chosen steps and left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/credit_state.h"
#include "foundation/color.h"
#include "foundation/log.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

namespace fs = std::filesystem;

// Function-local and outside the fixture because the log hook set in SetUp captures nothing and so
// has no fixture to write to. The list outlives each test, so SetUp empties it.
std::vector<std::string>& LogLines() {
    static std::vector<std::string> lines;
    return lines;
}

// A test calls Make, then Enter on the state, then Update, directly or through Run. Make writes to
// relative paths, so it relies on SetUp having moved the process into the scratch folder.
class CreditScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs in parallel processes apart. Tests within one process
        // share the folder, hence the removal before it is created.
        folder = fs::path(testing::TempDir()) / ("credit_screen_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "ui");
        fs::create_directories(folder / "scripts");
        // Read before the working directory changes, since TearDown returns to it.
        previous = fs::current_path();
        fs::current_path(folder);
        ui::UIManager::ResetForTests();
        LogLines().clear();
        util::Log::Instance().firstHook = [](const char* text) { LogLines().emplace_back(text); };
    }
    void TearDown() override {
        // The rows hold pointers to widgets, so the state goes before the UI is reset.
        state.reset();
        ui::UIManager::ResetForTests();
        util::Log::Instance().firstHook = nullptr;
        // Leaving the folder comes before deleting it; otherwise the process would be left in a
        // working directory that no longer exists.
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    // The panel with every row but the missing one, and the file's text.
    void Make(const std::string& credits, int missingRow = -1) {
        std::ofstream panel("ui/credits.ui");
        panel << "Panel = { Name = 'credits', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n";
        for (int r = 0; r < CreditState::kRows; ++r)
            if (r != missingRow)
                panel << "{ Name = 'Credits" << r
                      << "', Pos = { 0.25, 1 }, Size = { 0.5, 0.04 }, Text = '' },\n";
        panel << "{ Name = 'ReturnWidget', Pos = { 0.4, 0.9 }, Size = { 0.2, 0.06 } } } }\n";
        // Closing writes the buffered text to disk before the state is constructed; left open, the
        // stream could hold it until Make returns.
        panel.close();
        // Empty text writes no file but does not remove an earlier one either.
        if (!credits.empty())
            std::ofstream("scripts/credits.lua") << credits;
        state = std::make_unique<CreditState>(nullptr);
    }
    // The rows' texts from the top of the screen down.
    std::vector<std::string> TopToBottom() const {
        std::vector<const CreditState::Row*> rows;
        for (const CreditState::Row& row : state->rows)
            if (row.widget)
                rows.push_back(&row);
        // Stable, so rows at the same height keep their index order and the result is repeatable.
        std::stable_sort(rows.begin(), rows.end(), [](const CreditState::Row* a, const CreditState::Row* b) {
            return a->widget->GetPos().y < b->widget->GetPos().y;
        });
        std::vector<std::string> texts;
        for (const CreditState::Row* row : rows)
            texts.push_back(row->widget->GetDisplayText());
        return texts;
    }
    // Steps of a sixtieth of a second.
    void Run(float seconds) {
        // Adding a half rounds to the nearest step: 3.3 seconds gives 198 steps even if the float
        // product falls just below 198.
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i)
            state->Update(1.0f / 60.0f);
    }
    static bool Logged(const std::string& piece) {
        return std::any_of(LogLines().begin(), LogLines().end(),
                           [&](const std::string& line) { return line.find(piece) != std::string::npos; });
    }
    // Every row's text follows the one above it in the file's order, wrapping at the end.
    static void ExpectCycle(const std::vector<std::string>& texts, const std::vector<std::string>& lines) {
        ASSERT_FALSE(texts.empty());
        // The search stops at the first match, so the lines passed in must all differ for the
        // starting index to be right.
        const auto first = std::find(lines.begin(), lines.end(), texts.front());
        ASSERT_NE(first, lines.end()) << texts.front();
        size_t index = size_t(first - lines.begin());
        for (const std::string& text : texts) {
            EXPECT_EQ(text, lines[index]);
            index = (index + 1) % lines.size();
        }
    }

    fs::path folder;
    fs::path previous;
    std::unique_ptr<CreditState> state;
};

TEST_F(CreditScreen, ThreeLinesCycleUpTheScreenWithoutEnd) {
    Make("CREDITS = { '*Heading', 'one', 'two' }");
    ASSERT_TRUE(state->Enter());
    // A step of zero lets the starting positions be checked before anything scrolls.
    state->Update(0.0f);
    // Row r starts r seventeenths down the screen; from the top the lines run 0, 1, 2, 0, 1, 2, ...
    for (int r = 0; r < CreditState::kRows; ++r) {
        EXPECT_NEAR(state->rows[r].widget->GetPos().y, float(r) / 17.0f, 1e-4f) << r;
        EXPECT_FLOAT_EQ(state->rows[r].widget->GetPos().x, 0.0f) << "placed at the left edge on entry";
    }
    std::vector<std::string> expected;
    for (int r = 0; r < CreditState::kRows; ++r)
        expected.push_back(std::vector<std::string>{"Heading", "one", "two"}[size_t(r % 3)]);
    EXPECT_EQ(TopToBottom(), expected);
    // The top row takes a new line at once and starts again at the bottom.
    state->Update(1.0f / 60.0f);
    // One step is 1/60 of a second out of seven, or 1/420 of the screen, enough to carry row 0
    // past the top from y = 0.
    EXPECT_GT(state->rows[0].widget->GetPos().y, 0.99f);
    EXPECT_EQ(state->rows[0].widget->GetDisplayText(), "two");
    ExpectCycle(TopToBottom(), {"Heading", "one", "two"});
    // A row crosses the screen in seven seconds; the lines keep cycling.
    const float before = state->rows[8].widget->GetPos().y;
    // Row 8 starts near 0.47 and rises about 0.14 in this second, so it does not wrap and the two
    // heights can be subtracted.
    Run(1.0f);
    EXPECT_NEAR(state->rows[8].widget->GetPos().y, before - 1.0f / 7.0f, 0.01f);
    for (int i = 0; i < 4; ++i) {
        Run(3.3f);
        ExpectCycle(TopToBottom(), {"Heading", "one", "two"});
        for (const CreditState::Row& row : state->rows) {
            EXPECT_GE(row.widget->GetPos().y, 0.0f);
            EXPECT_LE(row.widget->GetPos().y, 1.0f);
        }
    }
}

TEST_F(CreditScreen, HeadingsLoseTheirStarAndOtherValuesAreEmptyLines) {
    // The number and the table still take up a line each, and only the first star of '**' is
    // dropped; a star elsewhere, as in 'x*', makes no heading.
    Make("CREDITS = { '*Team', 'Ada', 42, {}, '**', 'x*' }");
    ASSERT_TRUE(state->Enter());
    ASSERT_EQ(state->lines.size(), 6u);
    const std::vector<std::pair<std::string, bool>> lines = {{"Team", true}, {"Ada", false}, {"", false},
                                                             {"", false},    {"*", true},    {"x*", false}};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(state->lines[i].text, lines[i].first) << i;
        EXPECT_EQ(state->lines[i].heading, lines[i].second) << i;
    }
    EXPECT_EQ(state->rows[0].widget->GetDisplayText(), "Team");
    EXPECT_EQ(state->rows[0].widget->textBox.color, math::PackColor(1.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_EQ(state->rows[1].widget->textBox.color, 0xFFFFFFFFu);
    EXPECT_EQ(state->rows[4].widget->GetDisplayText(), "*");
    EXPECT_EQ(state->rows[6].widget->GetDisplayText(), "Team") << "the seventh row starts the file again";
}

TEST_F(CreditScreen, AnEmptyTableEntersWithEmptyRows) {
    Make("CREDITS = {}");
    ASSERT_TRUE(state->Enter());
    // Longer than the seven-second crossing, so every row reaches the top and needs a new line
    // while there are none to take.
    Run(8.0f);
    for (const CreditState::Row& row : state->rows)
        EXPECT_EQ(row.widget->GetDisplayText(), "");
    EXPECT_EQ(state->nextLine, 0);
}

TEST_F(CreditScreen, MissingOrBrokenFileIsReportedAndNotShown) {
    for (const char* file : {"", "CREDITS = { 'unclosed'"}) {
        // Make("") leaves an existing file alone, so the absent-file case holds only if this
        // clears it, whatever the order of the cases.
        fs::remove("scripts/credits.lua");
        // Without this the second case could pass on the message logged by the first.
        LogLines().clear();
        Make(file);
        EXPECT_FALSE(state->Enter()) << file;
        EXPECT_TRUE(Logged("Unable to load Credits !")) << file;
        EXPECT_TRUE(state->lines.empty());
        // Update and Exit are called after the failed Enter to show that both cope with a state
        // that has no lines.
        state->Update(1.0f);
        state->Exit();
        state.reset();
        ui::UIManager::ResetForTests();
    }
}

TEST_F(CreditScreen, LeavingAndComingBackStartsAgainFromTheFirstLine) {
    Make("CREDITS = { 'a', 'b', 'c', 'd', 'e' }");
    ASSERT_TRUE(state->Enter());
    const std::vector<std::string> first = TopToBottom();
    Run(2.5f);
    // Entry leaves the index at 17 % 5 = 2. In 2.5 seconds about seven rows wrap, which moves it
    // on; a run wrapping exactly five or ten rows would bring it back to 2 and fail here.
    EXPECT_NE(state->nextLine, 17 % 5);
    state->Exit();
    EXPECT_EQ(state->nextLine, 0);
    // Edits show on the next visit.
    std::ofstream("scripts/credits.lua") << "CREDITS = { 'a', 'b', 'c', 'd', 'e', 'f' }";
    ASSERT_TRUE(state->Enter());
    EXPECT_EQ(state->rows[0].widget->GetDisplayText(), "a");
    // Tells the new file from the old: with six lines row 6 takes 6 % 6 = 0, "a", while the former
    // five would give 6 % 5 = 1, "b".
    EXPECT_EQ(state->rows[6].widget->GetDisplayText(), "a");
    EXPECT_EQ(state->lines.size(), 6u);
    EXPECT_EQ(first[5], "a") << "five lines wrapped at the sixth row the first time";
}

TEST_F(CreditScreen, AMissingRowStaysEmptyWhileTheOthersScroll) {
    Make("CREDITS = { 'a', 'b', 'c' }", 5);
    ASSERT_TRUE(state->Enter());
    EXPECT_EQ(state->rows[5].widget, nullptr);
    EXPECT_EQ(state->rows[4].widget->GetDisplayText(), "b");
    EXPECT_EQ(state->rows[6].widget->GetDisplayText(), "c") << "the missing row takes no line";
    // Three seconds scroll 3/7 of the screen, about seven row spacings, so the gap at row 5 has
    // passed the top too. If it took a line there, the cycle below would skip one.
    Run(3.0f);
    EXPECT_EQ(TopToBottom().size(), 16u);
    ExpectCycle(TopToBottom(), {"a", "b", "c"});
}

} // namespace
