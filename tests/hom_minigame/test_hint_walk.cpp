// A hint walk inside every puzzle the content defines, story and bonus: each opens over the room it is
// reached from, takes a few seeded random moves of a player (clicks and drags at its pieces), then the hint
// button is pressed again and again, each answer followed as a player follows it, until the puzzle closes
// solved. Each press while unsolved must show something (a ring, a move, a line other than the
// nothing-here one), and every piece drawn and pickable before it must still be so once it has settled:
// the puzzle stays solvable by hand. The puzzles are read from the content's list, so a new one is walked
// without a change here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "game/morv_pause_panel.h"
#include "hom/actions/hom_reward_popup.h"
#include "hom/data/hom_game_rms.h"
#include "hom/minigame/hom_minigame_col_memory.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "parcel_play.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress.h"

namespace hint_walk {

struct WalkedPuzzle {
    std::string name;
    std::string type;
    // The room the player opens it from.
    std::string room;
};

std::string ReadContent(const std::string& path) {
    std::ifstream in(std::string(ENGINE_SOURCE_DIR) + "/content/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The room a player opens the puzzle from: the room whose action starts it (named after the room), else
// the room whose file holds its parcel or opener ("rmNNN_<name>"), else the van.
std::string OpeningRoom(const std::string& name, const std::string& actions,
                        const std::map<std::string, std::string>& rooms) {
    const std::regex starts("Name = \"(rm[0-9]+)_[^\"]*\", Action = \"START_MINIGAME\", Var1 = \"" + name +
                            "\"");
    std::smatch found;
    if (std::regex_search(actions, found, starts))
        return found[1];
    for (const auto& [room, text] : rooms)
        if (text.find("\"" + room + "_" + name + "\"") != std::string::npos)
            return room;
    return "rm049";
}

// Every puzzle of the content's mini-game list, in its order.
std::vector<WalkedPuzzle> ContentPuzzles() {
    std::vector<WalkedPuzzle> puzzles;
    const std::string list = ReadContent("infos/minigames.lua");
    const std::string actions = ReadContent("infos/actions.lua");
    std::map<std::string, std::string> rooms;
    const std::string roomList = ReadContent("infos/room.lua");
    const std::regex roomFile("Name = \"(rm[0-9]+)\", File = \"([^\"]+)\"");
    for (std::sregex_iterator it(roomList.begin(), roomList.end(), roomFile), end; it != end; ++it)
        rooms[(*it)[1]] = ReadContent((*it)[2]);
    const std::regex entry("\\{ Name = \"([A-Za-z0-9_]+)\", Type = \"([A-Za-z0-9_]+)\"");
    for (std::sregex_iterator it(list.begin(), list.end(), entry), end; it != end; ++it)
        puzzles.push_back({(*it)[1], (*it)[2], OpeningRoom((*it)[1], actions, rooms)});
    return puzzles;
}

// What a kind's hint legitimately does otherwise than ring a piece that a click then moves on. A kind not
// named here is followed by clicks on what its hint rings (a hint that makes its move itself is not
// followed: a click would undo it).
enum class Follow {
    kClick,
    // The move is not a click on the rung piece: each press is checked between random moves of the
    // player's, then the puzzle is finished by its own solver, as the skip button finishes it.
    kPresses,
    // The scene opens from another puzzle and is walked inside it.
    kInsideOther,
};
struct KindRule {
    Follow follow = Follow::kClick;
    // A piece put in its right place by the hint stops taking clicks, as one the player puts there.
    bool locksPlaced = false;
    // The hint takes away spare copies, never what the player is after.
    bool removesSpares = false;
    const char* reason = "";
};
const std::map<std::string, KindRule>& KindRules() {
    static const std::map<std::string, KindRule> rules = {
        {"ho_slave",
         {Follow::kInsideOther, false, false, "the drawer is a scene of the hatbox, walked from it"}},
        {"reverse_ho",
         {Follow::kPresses, false, false, "each thing is dropped from the bar onto its outline"}},
        {"morv_slider", {Follow::kPresses, false, false, "the rung truck is slid along the track by a drag"}},
        {"tile_slide", {Follow::kPresses, false, false, "the rung tile is slid into the gap by a drag"}},
        {"shelf_slide", {Follow::kPresses, false, false, "the rung row or column is slid by a drag"}},
        {"morv_untangle",
         {Follow::kPresses, false, false, "the rung knot is dragged to where no string crosses"}},
        {"morv_traceline",
         {Follow::kPresses, false, false, "the route is traced from the rung dot by a stroke"}},
        {"morv_inkblot", {Follow::kPresses, false, false, "the stamp is dabbed on the rung blank by a drag"}},
        {"morv_puzzle", {Follow::kPresses, false, false, "the rung piece is dragged to its place"}},
        {"luggage_lock", {Follow::kPresses, false, false, "the rung wheel is turned by a drag"}},
        {"combi_dragrot", {Follow::kPresses, false, false, "the rung dial is dragged round"}},
        {"clock_timer",
         {Follow::kPresses, false, false,
          "a timing puzzle: the hint waits for the hand's window to ring a lever"}},
        {"simonsays",
         {Follow::kPresses, false, false, "the hint plays the next note; the tune is repeated by ear"}},
        {"morv_simonsays",
         {Follow::kPresses, false, false, "the hint plays the next note; the tune is repeated by ear"}},
        {"switch_order",
         {Follow::kPresses, false, false, "the hint plays the next switch; the order is repeated"}},
        {"jigsaw", {Follow::kClick, true, false, "a placed piece stays in its place"}},
        {"ordered_jigsaw", {Follow::kClick, true, false, "a placed piece stays in its place"}},
        {"multiround_jigsaw", {Follow::kClick, true, false, "a placed piece stays in its place"}},
        {"pictureswap", {Follow::kClick, true, false, "a tile in its right place is locked there"}},
        {"morv_pictureswap", {Follow::kClick, true, false, "a poster in its right place is locked there"}},
        {"col_oddone", {Follow::kClick, false, true, "the hint clears spare copies away from the odd one"}},
        {"col_onlypair", {Follow::kClick, false, true, "the hint clears single cards away from the pair"}},
    };
    return rules;
}
KindRule RuleOf(const std::string& type) {
    auto it = KindRules().find(type);
    return it != KindRules().end() ? it->second : KindRule{};
}

// Named in failures by its name, not its bytes.
void PrintTo(const WalkedPuzzle& puzzle, std::ostream* out) {
    *out << puzzle.name << " from " << puzzle.room;
}

class HintWalk : public gallery_play::ParcelPlay, public ::testing::WithParamInterface<WalkedPuzzle> {
protected:
    struct PieceState {
        bool drawn = false;
        bool pickable = false;
        math::Vec2 middle;
        std::string image;
        bool glowing = false;
        std::string name;
    };
    // By the piece itself: the copies a puzzle deals share their name.
    using Pieces = std::map<const hom::HOMItem*, PieceState>;
    // Where the pieces stand and what they show, glows apart.
    static bool SameStand(const Pieces& a, const Pieces& b) {
        if (a.size() != b.size())
            return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i->first != j->first || i->second.drawn != j->second.drawn ||
                i->second.middle != j->second.middle || i->second.image != j->second.image)
                return false;
        return true;
    }
    static int Glowing(const Pieces& pieces) {
        int count = 0;
        for (const auto& entry : pieces)
            count += entry.second.glowing ? 1 : 0;
        return count;
    }

    // The top mini-game open now, or null.
    static hom::HOMMinigameOverlay* TopOverlay() {
        for (const auto& entry : hom::HOMPopupManager::Instance().GetEntries())
            if (auto* overlay = dynamic_cast<hom::HOMMinigameOverlay*>(entry.overlay.get());
                overlay && overlay->GetHolder() && overlay->GetHolder()->game)
                return overlay;
        return nullptr;
    }
    static hom::HOMMinigameBase* TopGame() { return Game<hom::HOMMinigameBase>(TopOverlay()); }

    // The pieces of the game's room a player can pick: drawn, taking clicks, not its way out.
    static bool IsPiece(hom::HOMMinigameBase& game, hom::HOMItem& item) {
        const std::string exit = game.record ? game.record->ExitItem : std::string();
        return item.name != exit && item.name.find("_exit") == std::string::npos;
    }
    // A click reaches the piece somewhere: at its middle or a point between it and a corner, no panel and
    // no piece in front of it there.
    static bool Reachable(hom::HOMRoom& room, hom::HOMItem& item) {
        math::Vec2 at;
        return PointOn(room, item, at);
    }
    static bool PointOn(hom::HOMRoom& room, hom::HOMItem& item, math::Vec2& out) {
        if (!item.IsActive())
            return false;
        for (const math::Vec2& part : {math::Vec2(0.5f, 0.5f), math::Vec2(0.3f, 0.3f), math::Vec2(0.7f, 0.3f),
                                       math::Vec2(0.3f, 0.7f), math::Vec2(0.7f, 0.7f)}) {
            const math::Vec2 at = item.position + math::Vec2(item.size.x * part.x, item.size.y * part.y);
            if (room.items.FindAt(at, 0, -1) == &item &&
                !ui::UIManager::Instance().IsPointOverUI(at - room.offset)) {
                out = at - room.offset;
                return true;
            }
        }
        return false;
    }
    static Pieces Look(hom::HOMMinigameBase& game) {
        Pieces pieces;
        if (!game.room)
            return pieces;
        for (hom::HOMItem* item : game.room->items) {
            if (!item || !IsPiece(game, *item))
                continue;
            pieces[item] = {item->IsVisible() && item->alpha > 0.05f,
                            Reachable(*game.room, *item),
                            Middle(item),
                            item->GetImage(),
                            item->HasActiveEffect() || item->IsSelected() || item->selected,
                            item->name};
        }
        return pieces;
    }
    static bool OnScreen(const math::Vec2& at) { return at.x > 0 && at.x < 1 && at.y > 0 && at.y < 1; }

    // The boxes a player answers with their OK: the game's message box, the prompt and the reward.
    void AnswerBoxes() {
        AnswerPrompt();
        ui::UIWidget* panel = MORVPromptIcon::Instance().GetPanel();
        ui::UIWidget* ok = panel ? panel->FindChild("PromptOK") : nullptr;
        hom::HOMRewardPopup& reward = hom::HOMRewardPopup::Instance();
        if (ok && panel->IsShown() && !panel->HasMovers())
            Click(Middle(ok));
        else if (reward.IsShowing() && reward.okButton && reward.panel && reward.panel->IsShown() &&
                 !reward.panel->HasMovers())
            Click(Middle(reward.okButton));
    }

    // Frames until the open puzzle and the hint button are at rest, its message boxes answered.
    void Settle() {
        MORVHintController* hint = MORVGameUI::Instance().GetHintController();
        for (int i = 0; i < 600; ++i) {
            AnswerBoxes();
            hom::HOMMinigameBase* game = TopGame();
            const bool busy = (game && (game->IsBusy() || game->IsEnding())) ||
                              (game && game->room && game->room->IsBusy(false)) || (hint && hint->IsBusy()) ||
                              hom::HOMPopupManager::Instance().IsAnimating();
            if (!busy)
                return;
            harness->Frames(1, util::FrameTimer::kMaxStep);
        }
    }

    // A few seeded moves of a player: clicks on pieces and drags from one piece onto another.
    void RandomMoves(const std::string& puzzle, int count) {
        std::mt19937 random(unsigned(std::hash<std::string>()(puzzle)));
        for (int move = 0; move < count && IsOpen(puzzle); ++move) {
            hom::HOMMinigameBase* game = TopGame();
            if (!game)
                return;
            std::vector<hom::HOMItem*> pickable;
            for (hom::HOMItem* item : game->room->items)
                if (item && IsPiece(*game, *item) && item->IsVisible() && Reachable(*game->room, *item) &&
                    OnScreen(Middle(item)) && item->size.x * item->size.y < 0.5f)
                    pickable.push_back(item);
            if (pickable.empty())
                return;
            hom::HOMItem* piece = pickable[random() % pickable.size()];
            hom::HOMItem* onto = pickable[random() % pickable.size()];
            math::Vec2 from, to;
            PointOn(*game->room, *piece, from);
            PointOn(*game->room, *onto, to);
            // Named before the move: a wrong pick may lay out a new set and free these.
            moves += piece->name;
            const std::string ontoName = onto->name;
            if (random() % 2 == 0) {
                Click(from, 0, 10);
                moves += " clicked; ";
            } else {
                drag_play::Hand hand = DragHand();
                drag_play::Drag(hand, from, to, 8);
                harness->Frames(10);
                moves += " dragged onto " + ontoName + "; ";
            }
            Settle();
        }
    }

    // The answer to one press: what it showed, and what went wrong.
    struct Answer {
        bool nothing = false;
        bool ring = false;
        bool moved = false;
        bool newLine = false;
        bool glow = false;
        // The pieces glowing once it has answered, for a hint that picks them out so.
        std::vector<const hom::HOMItem*> glowing;
        std::string line;
        std::string rung;
        math::Vec2 at;
        bool ShowsSomething() const { return ring || moved || newLine || glow; }
    };
    Answer PressHint() {
        Answer answer;
        MORVHintController* hint = MORVGameUI::Instance().GetHintController();
        hom::HOMMinigameBase* game = TopGame();
        if (!hint || !hint->GetProgress() || !game) {
            ADD_FAILURE() << "no hint button or no puzzle";
            answer.nothing = true;
            return answer;
        }
        // The player waits for the button to fill.
        hint->Reset();
        for (int i = 0; i < 300 && (!hint->IsCharged() || hint->IsBusy()); ++i) {
            AnswerPrompt();
            hint->GetProgress()->SetProgress(1.0f);
            harness->Frames(1);
        }
        if (!hint->IsCharged() || hint->IsBusy())
            ADD_FAILURE() << "the hint button did not fill";
        const Pieces before = Look(*game);
        const std::string lineBefore = Tooltip();
        MORVGameUI::Instance().OnHintClicked();
        // The press may wait for the puzzle's own move; the sparkles then fly to the spot.
        for (int i = 0; i < 300 && hint->IsCharged() && !hint->IsNothingToHint(); ++i)
            harness->Frames(1);
        for (int i = 0; i < 200 && hint->GetState() == MORVHintController::kFlying; ++i)
            harness->Frames(1);
        answer.nothing = hint->IsNothingToHint() || Tooltip() == "NO_HINTS_HERE";
        answer.line = Tooltip();
        answer.newLine = !answer.line.empty() && answer.line != lineBefore && answer.line != "NO_HINTS_HERE";
        if (const MORVHintTarget* target = hint->GetTarget()) {
            answer.ring = true;
            answer.at = target->position;
            answer.rung = target->item ? target->item->name : std::string();
        }
        // A move the hint makes itself shows while it runs or once it has: the pieces stand otherwise.
        answer.moved =
            TopGame() != game || game->IsBusy() || game->IsEnding() || !SameStand(Look(*game), before);
        if (TopGame() == game) {
            const Pieces now = Look(*game);
            answer.glow = Glowing(now) > Glowing(before);
            // Those it lit; else those that glowed already (a card picked up glows too).
            for (bool lit : {true, false}) {
                for (const auto& [item, piece] : now) {
                    auto was = before.find(item);
                    const bool newly = was == before.end() || !was->second.glowing;
                    if (piece.glowing && piece.drawn && piece.pickable && newly == lit)
                        answer.glowing.push_back(item);
                }
                if (!answer.glowing.empty())
                    break;
            }
        }
        Settle();
        answer.moved = answer.moved || TopGame() != game || !SameStand(Look(*game), before);
        return answer;
    }

    // Pieces drawn and pickable before a press that are no longer so once it has settled.
    static std::string LostPieces(const Pieces& before, const Pieces& after, const KindRule& rule) {
        std::string out;
        for (const auto& [item, piece] : before) {
            const std::string& name = piece.name;
            if (!piece.drawn || !piece.pickable || !OnScreen(piece.middle))
                continue;
            auto it = after.find(item);
            if (rule.removesSpares)
                continue;
            if (it == after.end())
                out += name + " is gone; ";
            else if (!it->second.drawn)
                out += name + " is no longer drawn; ";
            else if (!it->second.pickable && !rule.locksPlaced)
                out += name + " no longer takes clicks; ";
            else if (!OnScreen(it->second.middle))
                out += name + " left the screen; ";
        }
        return out;
    }

    // Follows the answer as a player does: a click on the rung piece of the open puzzle.
    void FollowAnswer(const Answer& answer) {
        MORVHintController* hint = MORVGameUI::Instance().GetHintController();
        if (hint && hint->GetState() == MORVHintController::kArrived)
            hint->ShowHint(nullptr);
        hom::HOMMinigameBase* game = TopGame();
        if (game && !answer.ring && !answer.moved && answer.glow) {
            // The pieces it picks out, clicked in turn.
            for (const hom::HOMItem* lit : answer.glowing) {
                if (game != TopGame() || !game->room)
                    return;
                hom::HOMItem* item = nullptr;
                for (hom::HOMItem* piece : game->room->items)
                    item = piece == lit ? piece : item;
                math::Vec2 at;
                if (item && PointOn(*game->room, *item, at)) {
                    Click(at, 0, 10);
                    Settle();
                }
            }
            return;
        }
        if (!game || !answer.ring || answer.moved)
            return;
        hom::HOMItem* item = game->room ? game->room->items.FindByName(answer.rung) : nullptr;
        math::Vec2 at = answer.at;
        if (item)
            PointOn(*game->room, *item, at);
        Click(at, 0, 10);
    }

    std::string moves;
};

TEST_P(HintWalk, EachPressShowsAMoveAndLeavesEveryPieceToHand) {
    const WalkedPuzzle& puzzle = GetParam();
    const KindRule rule = RuleOf(puzzle.type);
    if (rule.follow == Follow::kInsideOther)
        GTEST_SKIP() << rule.reason;
    std::string keyword;
    // Moves that solve the puzzle outright leave nothing to walk: it is walked again, afresh, without.
    for (int moveCount : {4, 0}) {
        if (moveCount == 0) {
            TearDown();
            SetUp();
            moves += "solved by them, walked afresh; ";
        }
        ASSERT_NE(EnterRoomAsPlayer(puzzle.room), nullptr) << puzzle.room;
        ASSERT_NE(OpenMinigame(puzzle.name), nullptr) << puzzle.name << " did not open over " << puzzle.room;
        Settle();
        hom::HOMMinigameBase* game = TopGame();
        ASSERT_NE(game, nullptr);
        keyword = game->record ? game->record->CompletedKeyword : std::string();
        RandomMoves(puzzle.name, moveCount);
        if (IsOpen(puzzle.name))
            break;
    }
    SCOPED_TRACE("moves: " + moves);
    // Pressed until solved; a puzzle whose move is no click is pressed a few times between moves.
    const int presses = rule.follow == Follow::kPresses ? 6 : 60;
    int pressed = 0;
    for (; pressed < presses && IsOpen(puzzle.name); ++pressed) {
        Settle();
        hom::HOMMinigameBase* game = TopGame();
        // Solved, it closes by itself (a scene whose last find still flies to its list too).
        if (!game || game->IsEnding() || game->won || game->done || game->IsSolved() || !IsOpen(puzzle.name))
            break;
        const Pieces before = Look(*game);
        // Named before the press: a press that solves the puzzle may close and free it.
        const std::string where = "press " + std::to_string(pressed + 1) + " in " +
                                  (game->record ? game->record->Name : std::string("?"));
        const Answer answer = PressHint();
        if (std::getenv("HINT_WALK_TRACE"))
            std::printf("[ HINT     ] %s: line %s, rung %s at %.3f,%.3f%s%s\n", where.c_str(),
                        answer.line.c_str(), answer.rung.c_str(), answer.at.x, answer.at.y,
                        answer.moved ? ", moved" : "", answer.nothing ? ", NOTHING" : "");
        EXPECT_FALSE(answer.nothing) << where << ": says there is nothing to look for";
        EXPECT_TRUE(answer.nothing || answer.ShowsSomething()) << where << ": shows nothing";
        Settle();
        if (IsOpen(puzzle.name) && TopGame() == game && !game->IsEnding() && !game->won && !game->done) {
            std::string lost = LostPieces(before, Look(*game), rule);
            EXPECT_EQ(lost, "") << where << " (rung " << answer.rung << ")";
        }
        if (HasFailure())
            return;
        if (rule.follow == Follow::kPresses)
            RandomMoves(puzzle.name + std::to_string(pressed), 1);
        else
            FollowAnswer(answer);
    }
    if (rule.follow == Follow::kPresses && IsOpen(puzzle.name)) {
        Settle();
        if (hom::HOMMinigameBase* game = TopGame(); game && !game->done && !game->IsEnding())
            game->SolveAndFinish();
    }
    for (int i = 0; i < 600 && IsOpen(puzzle.name); ++i) {
        AnswerBoxes();
        harness->Frames(1, util::FrameTimer::kMaxStep);
    }
    EXPECT_FALSE(IsOpen(puzzle.name)) << "still unsolved after " << pressed << " presses";
    if (!keyword.empty())
        EXPECT_TRUE(HOMGameRMS::Instance()->TestKeywords(keyword)) << keyword;
}

INSTANTIATE_TEST_SUITE_P(Content, HintWalk, ::testing::ValuesIn(ContentPuzzles()),
                         [](const ::testing::TestParamInfo<WalkedPuzzle>& info) { return info.param.name; });

// Two memory cards that do not match stay up for a second; a press meanwhile waits for them to turn back
// and then picks out a pair, where it showed nothing and spent the charge.
class HintWalkMemory : public HintWalk {};
TEST_F(HintWalkMemory, APressWhileTwoCardsAreUpPicksOutAPairOnceTheyTurnBack) {
    ASSERT_NE(EnterRoomAsPlayer("rm048"), nullptr);
    ASSERT_NE(OpenMinigame("lp13"), nullptr);
    Settle();
    auto* cards = dynamic_cast<hom::HOMMinigameColMemory*>(TopGame());
    ASSERT_NE(cards, nullptr);
    hom::HOMCollectionSlot* first = nullptr;
    hom::HOMCollectionSlot* other = nullptr;
    for (const auto& slot : cards->slots) {
        if (slot->item && !first)
            first = slot.get();
        else if (slot->item && first && slot->tag != first->tag && !other)
            other = slot.get();
    }
    ASSERT_TRUE(first && other);
    for (hom::HOMCollectionSlot* slot : {first, other}) {
        math::Vec2 at;
        ASSERT_TRUE(PointOn(*cards->room, *slot->item, at));
        Click(at, 0, 2);
    }
    ASSERT_EQ(cards->faceUp.size(), 2u);
    const Answer answer = PressHint();
    EXPECT_FALSE(answer.nothing);
    EXPECT_TRUE(answer.glow) << "no pair picked out";
    EXPECT_TRUE(cards->faceUp.empty());
}

// The list is read whole: every parcel folder and every close-up folder has its puzzle walked.
TEST(HintWalkList, EveryPuzzleFolderOfTheContentIsWalked) {
    const std::vector<WalkedPuzzle> puzzles = ContentPuzzles();
    ASSERT_GT(puzzles.size(), 40u);
    std::map<std::string, std::string> names;
    for (const WalkedPuzzle& puzzle : puzzles)
        names[puzzle.name] = puzzle.room;
    for (const auto& folder :
         std::filesystem::directory_iterator(std::string(ENGINE_SOURCE_DIR) + "/content")) {
        const std::string name = folder.path().filename().string();
        if (std::regex_match(name, std::regex("(lp|mg|ho)[0-9]+[a-z]?")))
            EXPECT_TRUE(names.count(name)) << name << " is not in the walk";
    }
    EXPECT_EQ(names["mg005a"], "rm002");
    EXPECT_EQ(names["lp05"], "rm048");
    EXPECT_EQ(names["lp33"], "rm049");
}

} // namespace hint_walk
