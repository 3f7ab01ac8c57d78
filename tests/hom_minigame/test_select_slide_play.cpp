// The gallery's picking, timing, sliding and layer parcels as a player meets them: each parcel clicked in its
// room, its puzzle played to the end by the mouse from where the pieces lie (the shuffles use rand, so each
// test reads what it was dealt), the wrong move shown, and the parcel's keyword set when it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "game/morv_game_ui.h"
#include "game/morv_minigame_selection.h"
#include "game/morv_minigame_slides.h"
#include "gameflow/ui_popup.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_layergroup.h"
#include "hom/minigame/hom_minigame_pictureslide.h"
#include "hom/minigame/hom_minigame_selection_kind.h"
#include "hom/minigame/hom_minigame_timer.h"
#include "hom/minigame/hom_minigame_vertmatchslide.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_video_item.h"
#include "parcel_play.h"
#include "ui/ui_widget.h"

namespace {

class SelectSlidePlay : public gallery_play::ParcelPlay {
protected:
    // Frames until the message box has come, been answered and gone (or a while has passed).
    void AnswerWhenShown(int frames = 120) {
        for (int i = 0; i < frames; ++i) {
            if (AnswerPrompt()) {
                break;
            }
            harness->Frames(1);
        }
        for (int i = 0; i < frames && PromptShown(); ++i) {
            harness->Frames(1);
        }
    }
    // Pressed on the point, pulled to the other in a few steps, released.
    void Drag(const math::Vec2& from, const math::Vec2& to) {
        harness->MoveMouse(from.x, from.y);
        harness->Frames(2);
        harness->Button(0, true);
        harness->Frames(1);
        for (int step = 1; step <= 4; ++step) {
            const math::Vec2 at = from + (to - from) * (float(step) / 4.0f);
            harness->MoveMouse(at.x, at.y);
            harness->Frames(1);
        }
        harness->Button(0, false);
        harness->Frames(2);
    }
};

TEST_F(SelectSlidePlay, TheThreeBrassThingsArePickedOutOfTheTray) {
    auto* tray = OpenParcel<hom::HOMMinigameSelection>("rm048", "lp15");
    ASSERT_NE(tray, nullptr);
    AnswerWhenShown();
    ASSERT_EQ(tray->entries.size(), 6u);
    ASSERT_EQ(tray->correctSet.size(), 3u);
    std::vector<hom::HOMItem*> brass;
    hom::HOMItem* spoon = nullptr;
    for (const auto& entry : tray->entries) {
        if (tray->IsInCorrectSet(entry.get())) {
            brass.push_back(entry->item);
        } else if (entry->item->name == "lp15_spoon") {
            spoon = entry->item;
        }
    }
    ASSERT_EQ(brass.size(), 3u);
    ASSERT_NE(spoon, nullptr);
    EXPECT_EQ(brass[0]->name, "lp15_key");
    auto picked = [&](hom::HOMItem* thing) {
        return tray->IsSelected(tray->FindEntry(thing)) && thing->selected;
    };
    // The spoon is picked by mistake: it stays picked and the three brass things are not enough.
    Click(Middle(spoon));
    EXPECT_TRUE(picked(spoon));
    for (hom::HOMItem* thing : {brass[2], brass[0], brass[1]}) {
        Click(Middle(thing));
        EXPECT_TRUE(picked(thing)) << thing->name;
    }
    EXPECT_FALSE(tray->done);
    // Put back, the tray is right.
    Click(Middle(spoon));
    EXPECT_FALSE(picked(spoon));
    EXPECT_TRUE(tray->done);
    ExpectClosedAndReturned("lp15");
    EXPECT_TRUE(Seen("SELECTION_START_MSG", "Pick out the things that were asked for."));
    EXPECT_TRUE(Seen("SELECTION_WIN_MSG", "Just what the owner described!"));
}

// The shortest run of slides from the cells dealt to the home cells, as the tiles to slide in turn.
std::vector<int> SolveSlides(const std::vector<int>& board, const std::vector<int>& goal, int columns) {
    std::map<std::vector<int>, std::pair<std::vector<int>, int>> from;
    std::queue<std::vector<int>> open;
    from[board] = {board, -1};
    open.push(board);
    while (!open.empty() && !from.count(goal)) {
        const std::vector<int> state = open.front();
        open.pop();
        const int hole = int(std::find(state.begin(), state.end(), -1) - state.begin());
        const int hc = hole % columns;
        const int hr = hole / columns;
        const int rows = int(state.size()) / columns;
        for (const auto& [dc, dr] : std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int c = hc + dc;
            const int r = hr + dr;
            if (c < 0 || c >= columns || r < 0 || r >= rows) {
                continue;
            }
            std::vector<int> next = state;
            std::swap(next[size_t(hole)], next[size_t(c + columns * r)]);
            if (!from.count(next)) {
                from[next] = {state, state[size_t(c + columns * r)]};
                open.push(next);
            }
        }
    }
    std::vector<int> moves;
    if (!from.count(goal)) {
        return moves;
    }
    for (std::vector<int> state = goal; from[state].second >= 0; state = from[state].first) {
        moves.insert(moves.begin(), from[state].second);
    }
    return moves;
}

// The cell of a 3 x 3 picture a tile stands in.
int CellOf(const hom::HOMSliderTile* tile) {
    return tile->column + 3 * tile->row;
}

// For each cell of a 3 x 3 picture, the tile standing in it (-1 for the hole), as it is and as solved.
std::vector<int> TileCells(const hom::HOMMinigamePictureSlide& picture) {
    std::vector<int> cells(9, -1);
    for (size_t i = 0; i < picture.tiles.size(); ++i) {
        cells[size_t(CellOf(picture.tiles[i].get()))] = int(i);
    }
    return cells;
}

std::vector<int> HomeCells(const hom::HOMMinigamePictureSlide& picture) {
    std::vector<int> cells(9, -1);
    for (size_t i = 0; i < picture.tiles.size(); ++i) {
        cells[size_t(picture.HomeIndex(picture.tiles[i].get()))] = int(i);
    }
    return cells;
}

TEST_F(SelectSlidePlay, TheCanalPictureIsSlidBackTogether) {
    auto* picture = OpenParcel<hom::HOMMinigamePictureSlide>("rm049", "lp26");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->columns, 3);
    ASSERT_EQ(picture->rows, 3);
    ASSERT_EQ(picture->tiles.size(), 8u);
    hom::HOMItem* missing = picture->holeItem;
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsVisible());
    EXPECT_GE(picture->shuffleMoves, 25);
    // The whole board stands clear of the bottom panel, where it shows once slid in.
    const MORVPanelSlide& strip = MORVGameUI::Instance().GetSlide(MORVGameUI::kMinigame);
    ASSERT_NE(strip.widget, nullptr);
    for (const auto& tile : picture->tiles)
        EXPECT_LE(tile->item->position.y + tile->item->size.y, strip.shownPos.y) << tile->item->name;
    auto board = [&]() { return TileCells(*picture); };
    const std::vector<int> goal = HomeCells(*picture);
    const auto cellMiddle = [&](int cell) {
        return picture->CellPosition(cell % 3, cell / 3) + picture->cellSize * 0.5f;
    };
    // A tile that is not next to the hole does not move, whichever way it is pulled.
    const std::vector<int> dealt = board();
    const int hole = int(std::find(dealt.begin(), dealt.end(), -1) - dealt.begin());
    for (size_t i = 0; i < picture->tiles.size(); ++i) {
        const int cell = CellOf(picture->tiles[i].get());
        const int distance = std::abs(cell % 3 - hole % 3) + std::abs(cell / 3 - hole / 3);
        if (distance < 2) {
            continue;
        }
        const int toward = cell % 3 != hole % 3 ? (hole % 3 > cell % 3 ? cell + 1 : cell - 1)
                                                : (hole / 3 > cell / 3 ? cell + 3 : cell - 3);
        Drag(cellMiddle(cell), cellMiddle(toward) + (cellMiddle(toward) - cellMiddle(cell)) * 0.6f);
        EXPECT_EQ(CellOf(picture->tiles[i].get()), cell) << picture->tiles[i]->item->name;
        break;
    }
    EXPECT_EQ(board(), dealt);
    const std::vector<int> moves = SolveSlides(dealt, goal, 3);
    ASSERT_FALSE(moves.empty());
    for (int index : moves) {
        hom::HOMSliderTile* tile = picture->tiles[size_t(index)].get();
        const std::vector<int> before = board();
        const int to = int(std::find(before.begin(), before.end(), -1) - before.begin());
        Drag(Middle(tile->item), cellMiddle(to));
        ASSERT_EQ(CellOf(tile), to) << tile->item->name;
    }
    for (int i = 0; i < 120 && !picture->done; ++i) {
        harness->Frames(1);
    }
    EXPECT_TRUE(picture->done);
    harness->Frames(30);
    // The missing tile is back in its place.
    EXPECT_TRUE(missing->IsVisible());
    EXPECT_EQ(missing->position.x, missing->initialPosition.x);
    EXPECT_EQ(missing->position.y, missing->initialPosition.y);
    ExpectClosedAndReturned("lp26");
}

// A tile beside the gap is taken into it from any point of its picture: its middle, the middles of its edges
// and its corners, a few pixels in. Checked for every tile beside the gap, with the gap moved through the cells of the board.
TEST_F(SelectSlidePlay, ACanalTileBesideTheGapSlidesInFromAnyPointOfIt) {
    auto* picture = OpenParcel<hom::HOMMinigamePictureSlide>("rm049", "lp26");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->columns, 3);
    ASSERT_EQ(picture->rows, 3);
    const auto cellMiddle = [&](int cell) {
        return picture->CellPosition(cell % 3, cell / 3) + picture->cellSize * 0.5f;
    };
    const auto gapCell = [&] {
        const std::vector<int> cells = TileCells(*picture);
        return int(std::find(cells.begin(), cells.end(), -1) - cells.begin());
    };
    const math::Vec2 in(3.0f / 1024.0f, 3.0f / 768.0f);
    std::set<int> gaps;
    size_t slid = 0;
    for (int moves = 0; moves < 14 && gaps.size() < 9 && !picture->done; ++moves) {
        const int gap = gapCell();
        gaps.insert(gap);
        std::vector<hom::HOMSliderTile*> beside;
        for (const auto& tile : picture->tiles) {
            const int cell = CellOf(tile.get());
            if (std::abs(cell % 3 - gap % 3) + std::abs(cell / 3 - gap / 3) == 1) {
                beside.push_back(tile.get());
            }
        }
        ASSERT_GE(beside.size(), 2u);
        for (hom::HOMSliderTile* tile : beside) {
            const int home = CellOf(tile);
            const math::Vec2 low = tile->item->position + in;
            const math::Vec2 high = tile->item->position + tile->item->size - in;
            const math::Vec2 mid = Middle(tile->item);
            const std::vector<math::Vec2> points = {
                mid,          {low.x, mid.y},  {high.x, mid.y}, {mid.x, low.y},  {mid.x, high.y},
                {low.x, low.y}, {high.x, low.y}, {low.x, high.y}, {high.x, high.y}};
            for (size_t n = 0; n < points.size() && !picture->done; ++n) {
                Drag(points[n], points[n] + cellMiddle(gap) - cellMiddle(home));
                ASSERT_EQ(CellOf(tile), gap) << tile->item->name << " from point " << n << " at "
                                             << int(points[n].x * 1024.0f) << "," << int(points[n].y * 768.0f)
                                             << ", gap in cell " << gap;
                ++slid;
                if (picture->done) {
                    break;
                }
                Drag(Middle(tile->item), cellMiddle(home));
                ASSERT_EQ(CellOf(tile), home) << tile->item->name << " back";
            }
        }
        // The gap moves on, to a cell it has not been in when it can.
        hom::HOMSliderTile* next = beside[size_t(moves) % beside.size()];
        for (hom::HOMSliderTile* tile : beside) {
            next = gaps.count(CellOf(tile)) == 0 ? tile : next;
        }
        Drag(Middle(next->item), cellMiddle(gap));
    }
    EXPECT_GE(gaps.size(), 6u);
    // Two tiles at least beside the gap, each from every point, at each place the gap went.
    EXPECT_GE(slid, gaps.size() * 2 * 9) << "the picture came whole early";
}

// Each tile the hint rings is slid into the gap: the picture is whole after as few slides as it can be.
TEST_F(SelectSlidePlay, EachCanalTileTheHintRingsIsASlideOfAShortestWayHome) {
    auto* picture =
        dynamic_cast<MORVMinigameTileSlide*>(OpenParcel<hom::HOMMinigamePictureSlide>("rm049", "lp26"));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->columns, 3);
    ASSERT_EQ(picture->tiles.size(), 8u);
    auto board = [&]() { return TileCells(*picture); };
    const std::vector<int> goal = HomeCells(*picture);
    const size_t fewest = SolveSlides(board(), goal, 3).size();
    ASSERT_GT(fewest, 0u);
    for (size_t slid = 0; slid < fewest; ++slid) {
        const std::string name = Hinted(picture);
        hom::HOMSliderTile* tile = nullptr;
        for (const auto& owned : picture->tiles) {
            tile = owned->item->name == name ? owned.get() : tile;
        }
        ASSERT_NE(tile, nullptr) << "slide " << slid << ": " << name;
        const std::vector<int> before = board();
        const int to = int(std::find(before.begin(), before.end(), -1) - before.begin());
        Drag(Middle(tile->item), picture->CellPosition(to % 3, to / 3) + picture->cellSize * 0.5f);
        ASSERT_EQ(CellOf(tile), to) << name;
    }
    EXPECT_EQ(board(), goal);
    for (int i = 0; i < 120 && !picture->done; ++i) {
        harness->Frames(1);
    }
    EXPECT_TRUE(picture->done);
    ExpectClosedAndReturned("lp26");
}

TEST_F(SelectSlidePlay, TheStickerShelvesAreSlidUntilEveryTownHasComeOff) {
    auto* shelves = OpenParcel<hom::HOMMinigameVertMatchSlide>("rm049", "lp27");
    ASSERT_NE(shelves, nullptr);
    ASSERT_EQ(shelves->slideRows.size(), 3u);
    const float cell = shelves->cellSize.x;
    auto settle = [&]() {
        for (int i = 0; i < 30 && shelves->matchedColumn >= 0; ++i) {
            harness->Frames(1);
        }
        harness->Frames(2);
    };
    // A shelf cannot be pulled down: nothing moves. The release asks for a match, and a shuffle may have
    // left a town lined up: then that column comes off and the shelf closes up instead.
    hom::HOMItem* first = shelves->slideRows[0].tiles[0]->item;
    const size_t onTop = shelves->slideRows[0].tiles.size();
    const math::Vec2 before = first->position;
    Drag(Middle(first), Middle(first) + math::Vec2(0.0f, shelves->cellSize.y));
    settle();
    // A shuffle that lined every town up is won by that first release: the game goes with its overlay.
    if (!IsOpen("lp27") || shelves->done) {
        ExpectClosedAndReturned("lp27");
        return;
    }
    if (shelves->slideRows[0].tiles.size() == onTop) {
        EXPECT_EQ(first->position.x, before.x);
        EXPECT_EQ(first->position.y, before.y);
    }
    // The middle shelf pulled one column by one sticker: the whole shelf goes along (when a column that
    // came off above has left it two stickers or more).
    hom::HOMSlideRow& middle = shelves->slideRows[1];
    if (middle.tiles.size() >= 2) {
        std::vector<float> xs;
        for (const hom::HOMSliderTile* tile : middle.tiles) {
            xs.push_back(tile->item->position.x);
        }
        const float pull = middle.tiles[0]->column > 0 ? -cell : cell;
        const math::Vec2 from = Middle(middle.tiles[1]->item);
        Drag(from, from + math::Vec2(pull, 0.0f));
        settle();
        if (middle.tiles.size() == xs.size()) {
            for (size_t i = 0; i < xs.size(); ++i) {
                EXPECT_NEAR(middle.tiles[i]->item->position.x - xs[i], pull, 2.0f / 1024.0f);
            }
        }
    }
    // Each town in turn: the lower shelves are slid so its stickers stand under the top shelf's one.
    for (int turn = 0; turn < 40 && IsOpen("lp27") && !shelves->done; ++turn) {
        if (shelves->slideRows[0].tiles.empty()) {
            break;
        }
        const hom::HOMSliderTile* top = shelves->slideRows[0].tiles[0];
        const int home = shelves->HomeColumn(top);
        for (size_t r = 1; r < shelves->slideRows.size() && !shelves->done; ++r) {
            for (hom::HOMSliderTile* tile : shelves->slideRows[r].tiles) {
                if (shelves->HomeColumn(tile) != home || tile->column == top->column) {
                    continue;
                }
                const float shift = float(top->column - tile->column) * cell;
                const int column = top->column;
                const std::string name = tile->item->name;
                // The sticker may come off with its town before the drag returns: read nothing through it.
                Drag(Middle(tile->item), Middle(tile->item) + math::Vec2(shift, 0.0f));
                EXPECT_EQ(tile->column, column) << name;
                break;
            }
            settle();
            if (shelves->slideRows[0].tiles.empty() || shelves->slideRows[0].tiles[0] != top) {
                break;
            }
        }
        settle();
    }
    for (int i = 0; i < 120 && IsOpen("lp27") && !shelves->done; ++i) {
        harness->Frames(1);
    }
    EXPECT_TRUE(!IsOpen("lp27") || shelves->done);
    ExpectClosedAndReturned("lp27");
}

// The hint rings a sticker and lights its town's stickers in the column it goes to: its shelf dragged
// there each time, the shelves are cleared in at most one move per town and shelf below the first.
TEST_F(SelectSlidePlay, TheShelfTheHintShowsLinesATownUpEachTime) {
    auto* shelves =
        dynamic_cast<MORVMinigameShelfSlide*>(OpenParcel<hom::HOMMinigameVertMatchSlide>("rm049", "lp27"));
    ASSERT_NE(shelves, nullptr);
    ASSERT_EQ(shelves->slideRows.size(), 3u);
    const size_t most = shelves->slideRows[0].tiles.size() * (shelves->slideRows.size() - 1);
    size_t moves = 0;
    for (; moves <= most && IsOpen("lp27") && !shelves->done; ++moves) {
        hom::HOMSliderTile* tile = nullptr;
        int column = 0;
        std::vector<hom::HOMSliderTile*> lined;
        ASSERT_TRUE(shelves->NextShift(tile, column, lined)) << "move " << moves;
        const std::string name = tile->item->name;
        ASSERT_EQ(Hinted(shelves), name);
        for (const hom::HOMSliderTile* sticker : lined) {
            EXPECT_EQ(sticker->column, column) << sticker->item->name;
            EXPECT_EQ(shelves->HomeColumn(sticker), shelves->HomeColumn(tile)) << sticker->item->name;
            EXPECT_TRUE(sticker->item->selected) << sticker->item->name;
        }
        const math::Vec2 from = Middle(tile->item);
        // The sticker may come off with its town before the drag returns: read nothing through it.
        Drag(from, from + math::Vec2(float(column - tile->column) * shelves->cellSize.x, 0.0f));
        for (int i = 0; i < 30 && shelves->matchedColumn >= 0; ++i) {
            harness->Frames(1);
        }
        harness->Frames(2);
    }
    EXPECT_LE(moves, most);
    for (int i = 0; i < 120 && IsOpen("lp27") && !shelves->done; ++i) {
        harness->Frames(1);
    }
    EXPECT_TRUE(!IsOpen("lp27") || shelves->done);
    ExpectClosedAndReturned("lp27");
}

TEST_F(SelectSlidePlay, ThePostcardsAreBroughtForwardUntilEachViewLiesTogether) {
    auto* cards = OpenParcel<hom::HOMMinigameLayerGroup>("rm049", "lp28");
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->entries.size(), 6u);
    auto front = [&]() {
        hom::HOMLayerEntry* lowest = nullptr;
        for (const auto& entry : cards->entries) {
            if (lowest == nullptr || entry->item->depth < lowest->item->depth) {
                lowest = entry.get();
            }
        }
        return lowest;
    };
    auto depths = [&]() {
        std::vector<int> list;
        for (const auto& entry : cards->entries) {
            list.push_back(entry->item->depth);
        }
        return list;
    };
    // The row does not look solved before a click: side by side in it, the cards are of different views.
    std::vector<hom::HOMLayerEntry*> row;
    for (const auto& entry : cards->entries)
        row.push_back(entry.get());
    std::sort(row.begin(), row.end(), [](const hom::HOMLayerEntry* a, const hom::HOMLayerEntry* b) {
        return a->item->position.x < b->item->position.x;
    });
    for (size_t i = 0; i + 1 < row.size(); ++i)
        EXPECT_NE(cards->GroupOf(row[i]), cards->GroupOf(row[i + 1]))
            << row[i]->item->name << " beside " << row[i + 1]->item->name;
    // The card in front clicked again: nothing changes.
    const std::vector<int> dealt = depths();
    Click(Middle(front()->item));
    EXPECT_EQ(depths(), dealt);
    EXPECT_FALSE(cards->done);
    // The town cards, then the hills, then the sea, each brought to the front in turn.
    for (const char* view : {"town", "hills", "sea"}) {
        for (const auto& entry : cards->entries) {
            if (cards->done || cards->GroupOf(entry.get()) != view) {
                continue;
            }
            Click(Middle(entry->item));
            EXPECT_EQ(entry->item->depth, cards->lowestLayer) << entry->item->name;
        }
    }
    for (int i = 0; i < 60 && !cards->done; ++i) {
        harness->Frames(1);
    }
    EXPECT_TRUE(cards->done);
    ExpectClosedAndReturned("lp28");
}

TEST_F(SelectSlidePlay, TheClockLeversArePulledWhileTheHandsPointToTwelve) {
    auto* clocks = OpenParcel<hom::HOMMinigameTimer>("rm048", "lp16");
    ASSERT_NE(clocks, nullptr);
    AnswerWhenShown();
    ASSERT_EQ(clocks->parts.size(), 3u);
    ASSERT_EQ(clocks->entries.size(), 3u);
    ASSERT_EQ(clocks->correctSet.size(), 2u);
    auto* left = static_cast<hom::HOMTimerEntry*>(clocks->correctSet[0]);
    auto* right = static_cast<hom::HOMTimerEntry*>(clocks->correctSet[1]);
    ASSERT_EQ(left->item->name, "lp16_lever_a");
    ASSERT_EQ(right->item->name, "lp16_lever_b");
    ASSERT_EQ(left->parts.size(), 1u);
    ASSERT_EQ(right->parts.size(), 2u);
    hom::HOMItem* handA = left->parts[0]->item;
    auto* pendulum = dynamic_cast<hom::HOMVideoItem*>(right->parts[1]->item);
    ASSERT_NE(pendulum, nullptr);
    // The pendulum's clip plays in its window, frame after frame, and the hands turn.
    std::set<int> frames;
    const float turnedFrom = handA->rotation;
    for (int i = 0; i < 60; ++i) {
        frames.insert(pendulum->GetFrame());
        harness->Frames(1);
    }
    EXPECT_GT(frames.size(), 5u);
    EXPECT_NE(handA->rotation, turnedFrom);
    // The bell lever stops nothing: the round ends with the wrong message.
    hom::HOMItem* bell = clocks->room->items.FindByName("lp16_lever_bell");
    ASSERT_NE(bell, nullptr);
    Click(Middle(bell));
    EXPECT_TRUE(clocks->roundOver || !clocks->message.empty());
    AnswerWhenShown();
    EXPECT_TRUE(Seen("TIMER_WRONG_MSG", "Not now. Everything runs again."));
    // Each lever pulled the moment its parts stand where they must, the left one first.
    const closeup_moves::Hand hand = PlayerHand([] { return IsOpen("lp16"); });
    ASSERT_TRUE(closeup_moves::PullOnTime(hand, *clocks, *left, 900));
    ASSERT_TRUE(clocks->IsSelected(left));
    EXPECT_FALSE(left->parts[0]->running);
    EXPECT_TRUE(right->parts[0]->running);
    EXPECT_EQ(closeup_moves::PullAllOnTime(hand, *clocks, 2400), "");
    EXPECT_TRUE(clocks->done);
    // The pendulum holds where it was caught.
    const int caught = pendulum->GetFrame();
    harness->Frames(10);
    if (!clocks->room->items.FindByName("lp16_pendulum")) {
        ADD_FAILURE() << "the pendulum left";
    } else {
        EXPECT_EQ(pendulum->GetFrame(), caught);
    }
    ExpectClosedAndReturned("lp16");
    EXPECT_TRUE(Seen("TIMER_START_MSG", "Click each thing when it stands right."));
    EXPECT_TRUE(Seen("TIMER_WIN_MSG", "Perfect timing!"));
}

// Once the left clock is stopped, the right one stands right (hand at twelve, pendulum in the middle) for
// a stretch a player can hit by eye, whatever the pendulum's phase against the hand: the pendulum is run on
// alone for a while before each look.
TEST_F(SelectSlidePlay, TheRightClockStandsRightLongEnoughToBeStoppedByEye) {
    auto* clocks = OpenParcel<hom::HOMMinigameTimer>("rm048", "lp16");
    ASSERT_NE(clocks, nullptr);
    AnswerWhenShown();
    ASSERT_EQ(clocks->correctSet.size(), 2u);
    auto* left = static_cast<hom::HOMTimerEntry*>(clocks->correctSet[0]);
    auto* right = static_cast<hom::HOMTimerEntry*>(clocks->correctSet[1]);
    ASSERT_EQ(right->parts.size(), 2u);
    hom::HOMTimerPart* hand = right->parts[0];
    ASSERT_EQ(hand->item->name, "lp16_hand_b");
    const closeup_moves::Hand player = PlayerHand([] { return IsOpen("lp16"); });
    ASSERT_TRUE(closeup_moves::PullOnTime(player, *clocks, *left, 900));
    AnswerWhenShown();
    // Each look: ten seconds of play at sixty frames a second, which must hold a stretch of two fifths of a
    // second or more.
    for (int alone : {20, 45, 70, 95}) {
        hand->running = false;
        harness->Frames(alone);
        hand->running = true;
        int run = 0, longest = 0;
        for (int i = 0; i < 10 * 60; ++i) {
            const bool rightNow = std::all_of(right->parts.begin(), right->parts.end(),
                                              [](hom::HOMTimerPart* part) { return part->IsCorrect(); });
            run = rightNow ? run + 1 : 0;
            longest = std::max(longest, run);
            harness->Frames(1);
        }
        EXPECT_GE(longest, 24) << "the pendulum run on alone for " << alone << " frames";
    }
}

// The hint rings the lever pulled next, and pulls it once its clock stands right: the left one, then the
// right one, and the clocks are stopped.
TEST_F(SelectSlidePlay, TheHintRingsEachClockLeverInTurnAndPullsItOnTime) {
    auto* clocks = dynamic_cast<MORVMinigameClockTimer*>(OpenParcel<hom::HOMMinigameTimer>("rm048", "lp16"));
    ASSERT_NE(clocks, nullptr);
    AnswerWhenShown();
    ASSERT_EQ(clocks->correctSet.size(), 2u);
    for (hom::HOMSelectionEntry* lever : clocks->correctSet) {
        ASSERT_EQ(clocks->NextEntry(), lever);
        EXPECT_EQ(Hinted(clocks), lever->item->name);
        for (int i = 0; i < 2400 && !clocks->IsSelected(lever) && !clocks->done; ++i) {
            harness->Frames(1);
        }
        EXPECT_TRUE(clocks->IsSelected(lever) || clocks->done) << lever->item->name;
    }
    EXPECT_TRUE(clocks->done);
    ExpectClosedAndReturned("lp16");
}

} // namespace
