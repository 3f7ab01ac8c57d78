// The showcase's puzzle close-ups: one row per close-up; a click on a row (or its number key) opens that
// mini-game over the play screen, as the console's Engine.OpenMinigame does.
#include <string>

#include "foundation/log.h"
#include "game/morv_game_state.h"
#include "game/showcase_page.h"
#include "graphics/font_manager.h"

namespace showcase {
namespace {

// The name passed on to open the mini-game, and the text shown beside it.
struct PuzzleRow {
    const char* minigame;
    const char* caption;
};

// One row per close-up, in the gallery's parcel order.
const PuzzleRow kRows[] = {
    {"lp05", "Dial lock: the luggage wheels, numbers on the tag"},
    {"lp05b", "Switch lock: the tiles"},
    {"lp08", "Switch groups: the music box's levers turn its rings"},
    {"lp09", "Switch groups, rotating: the three rings"},
    {"lp10", "All pairs: match the buttons, then the odd one"},
    {"lp11", "Odd one out: the odd glove, three times"},
    {"lp12", "Only pair: the two alike among the cards"},
    {"lp13", "Memory: picture and word cards"},
    {"lp14", "Group pairs: gloves, then buttons, then the framed pair"},
    {"lp17", "Simon Says: the bicycle's bells"},
    {"lp18", "Simon Says, toggled: the signal switches"},
    {"lp19", "Picture swap: the postcard, with the rotate button"},
    {"lp25", "Scale swap: parcels between the pans until they balance"},
    {"lp39", "Colour dropper: paint the tins from the pots"},
};

// Drawing and hit testing both use these values, so a changed layout keeps the clicks on the rows.
constexpr float kLeft = 0.08f;
constexpr float kTop = 0.16f;
constexpr float kRowHeight = 0.05f;
constexpr float kRowWidth = 0.7f;
constexpr int kKeyOne = '1';

class PuzzlesPage : public ShowcasePage {
public:
    void RenderOverUI() override {
        FontManager& fonts = FontManager::Instance();
        fonts.Print(math::Vec2(kLeft, kTop - 0.07f), "Puzzle close-ups: click a row or press its number");
        for (int i = 0; i < RowCount(); ++i) {
            // Rows count from 0 but show from 1, to match the number keys; with hovered at -1 no
            // row gets the marker.
            fonts.Print(math::Vec2(kLeft, kTop + kRowHeight * float(i)), "%d  %s  %s%s", i + 1,
                        kRows[i].minigame, kRows[i].caption, i == hovered ? "   <" : "");
        }
    }

    void OnMouseMove(const math::Vec2&, const math::Vec2& to) override { hovered = RowAt(to); }

    // Opens on release of button 0, by where the pointer is then; a release outside the rows gives
    // -1, which Open ignores.
    void OnMouseUp(int button, const math::Vec2& pos) override {
        if (button == 0) {
            Open(RowAt(pos));
        }
    }

    bool OnKeyDown(int key) override {
        // Key '3' gives row 2. Only '1' to '9' count, so the rows from the tenth on open by click
        // alone; other keys are reported as unused.
        const int row = key - kKeyOne;
        if (row < 0 || row >= RowCount() || row > 8) {
            return false;
        }
        Open(row);
        return true;
    }

    // Taken from the table, so a new row is drawn and clickable without further changes.
    static int RowCount() { return int(sizeof(kRows) / sizeof(kRows[0])); }

    static int RowAt(const math::Vec2& pos) {
        // The check against kTop has to come before the division: the cast rounds towards zero, so
        // a point just above the list would otherwise count as row 0.
        if (pos.x < kLeft || pos.x > kLeft + kRowWidth || pos.y < kTop) {
            return -1;
        }
        // A y of 0.27 is 0.11 below the top, or 2.2 rows, which gives row 2; below the last row
        // the result is -1.
        const int row = int((pos.y - kTop) / kRowHeight);
        return row < RowCount() ? row : -1;
    }

private:
    // Expects -1 or a valid row, as there is no upper check here; a failed opening is only logged.
    static void Open(int row) {
        if (row < 0) {
            return;
        }
        if (!MORVGameState::OpenMinigameOnPlayScreen(kRows[row].minigame)) {
            ELOG(MSG_WARNING) << "Showcase: no play screen to open " << kRows[row].minigame << " on";
        }
    }

    int hovered = -1;
};

} // namespace

SHOWCASE_PAGE(60, "puzzles", PuzzlesPage);

} // namespace showcase
