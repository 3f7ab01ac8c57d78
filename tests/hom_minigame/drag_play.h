#pragma once
// The puzzles a player wins with the mouse held down (the knots on their strings, the routes traced, the
// stamp inked, the physics puzzle's pieces), played as a player plays them: where to press, where to carry
// and where to let go is read off the game as the player reads it off the screen. The gallery's play tests
// and the bonus chapter's play-through share these; each plays them with its own hand.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "foundation/screen_values.h"
#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_inkblot.h"
#include "hom/minigame/hom_minigame_puzzle.h"
#include "hom/minigame/hom_minigame_traceline.h"
#include "hom/minigame/hom_minigame_untangle.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/hom_layout.h"

namespace drag_play {

// A player's hand on the mouse; the game runs a frame or more after each call.
struct Hand {
    std::function<void(const math::Vec2&)> moveTo; // the pointer to a point, in screen fractions
    std::function<void(bool)> button;              // the left button pressed (true) or let go
    std::function<void(int)> frames;               // the hand rests for that many frames
};
// Whether the puzzle played is still on screen: its game is freed when its close-up closes.
using Open = std::function<bool()>;

inline math::Vec2 ToPixels(const math::Vec2& at) {
    return math::Vec2(at.x * screen::values.Width(), at.y * screen::values.Height());
}
inline math::Vec2 FromPixels(const math::Vec2& px) {
    return math::Vec2(px.x / screen::values.Width(), px.y / screen::values.Height());
}

// Pressed at from, carried there in steps, let go.
inline void Drag(Hand& hand, const math::Vec2& from, const math::Vec2& to, int steps = 4) {
    hand.moveTo(from);
    hand.button(true);
    for (int step = 1; step <= steps; ++step)
        hand.moveTo(from + (to - from) * (float(step) / float(steps)));
    hand.button(false);
}

// The button held from the first corner to the last, the pointer a few pixels at a time between them, as a
// pen is drawn.
inline void Stroke(Hand& hand, const std::vector<math::Vec2>& corners, float pixelsPerStep = 6.0f) {
    if (corners.empty())
        return;
    hand.moveTo(corners.front());
    hand.button(true);
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const math::Vec2 d = ToPixels(corners[i + 1] - corners[i]);
        const int steps = std::max(1, int(std::ceil(std::sqrt(d.x * d.x + d.y * d.y) / pixelsPerStep)));
        for (int s = 1; s <= steps; ++s)
            hand.moveTo(corners[i] + (corners[i + 1] - corners[i]) * (float(s) / float(steps)));
    }
    hand.button(false);
}

// Pressed at the angle from (0 is up, 90 left, -90 right) round the middle, carried round it by a turn of
// degrees (ten at a time), let go.
inline void TurnAbout(Hand& hand, const math::Vec2& middle, float degrees, float radius = 0.05f,
                      float from = 0.0f) {
    auto at = [&](float angle) {
        const float r = angle * 3.14159265f / 180.0f;
        return middle + math::Vec2(-std::sin(r), -std::cos(r)) * radius;
    };
    hand.moveTo(at(from));
    hand.button(true);
    const int steps = std::max(1, int(std::lround(std::fabs(degrees) / 10.0f)));
    for (int step = 1; step <= steps; ++step)
        hand.moveTo(at(from + degrees * float(step) / float(steps)));
    hand.button(false);
}

// ---- the knots

// The knot standing on the place of that UID, or none.
inline hom::HOMLinkNode* KnotOn(const hom::HOMMinigameLinksBase& game, int uid) {
    for (const auto& node : game.nodes)
        if (node->waypoint != nullptr && node->waypoint->UID == uid && node->item != nullptr)
            return node.get();
    return nullptr;
}

// Where each knot goes, by the UID of the place it stands on: round a ring about the knots' middle, in an
// order in which no two strings cross, each spot half a step round from a knot's place so that none is
// dropped on another. Empty when the strings cannot be laid round a ring uncrossed.
inline std::map<int, math::Vec2> UntangleRing(const hom::HOMMinigameLinksBase& game) {
    std::vector<const hom::HOMLinkNode*> knots;
    for (const auto& node : game.nodes)
        if (node->waypoint != nullptr && node->item != nullptr)
            knots.push_back(node.get());
    const size_t n = knots.size();
    if (n < 3)
        return {};
    auto indexOf = [&](const hom::HOMLinkNode* node) {
        return size_t(std::find(knots.begin(), knots.end(), node) - knots.begin());
    };
    std::vector<std::pair<size_t, size_t>> strings;
    for (const auto& line : game.links) {
        const size_t a = indexOf(line->nodeA);
        const size_t b = indexOf(line->nodeB);
        if (a < n && b < n && a != b)
            strings.emplace_back(a, b);
    }
    // Round a ring, two strings without a common knot cross when their ends alternate.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::vector<size_t> place(n);
    auto crossed = [&] {
        for (size_t k = 0; k < n; ++k)
            place[order[k]] = k;
        for (size_t i = 0; i < strings.size(); ++i)
            for (size_t j = i + 1; j < strings.size(); ++j) {
                auto [a, b] = std::minmax(place[strings[i].first], place[strings[i].second]);
                const size_t c = place[strings[j].first];
                const size_t d = place[strings[j].second];
                if (c == a || c == b || d == a || d == b)
                    continue;
                if ((a < c && c < b) != (a < d && d < b))
                    return true;
            }
        return false;
    };
    bool found = !crossed();
    while (!found && std::next_permutation(order.begin() + 1, order.end()))
        found = !crossed();
    if (!found)
        return {};
    // The ring in pixels, so that it is round on the screen.
    math::Vec2 middle(0.0f, 0.0f);
    for (const hom::HOMLinkNode* knot : knots)
        middle = middle + ToPixels(hom::HOMMinigameLinksBase::NodePoint(*knot)) * (1.0f / float(n));
    float radius = 0.0f;
    for (const hom::HOMLinkNode* knot : knots) {
        const math::Vec2 d = ToPixels(hom::HOMMinigameLinksBase::NodePoint(*knot)) - middle;
        radius += std::sqrt(d.x * d.x + d.y * d.y) / float(n);
    }
    const math::Vec2 first = ToPixels(hom::HOMMinigameLinksBase::NodePoint(*knots[order[0]])) - middle;
    const float start = std::atan2(first.y, first.x);
    const float step = 2.0f * 3.14159265f / float(n);
    std::map<int, math::Vec2> ring;
    for (size_t k = 0; k < n; ++k) {
        const float angle = start + step * (float(k) + 0.5f);
        ring[knots[order[k]]->waypoint->UID] =
            FromPixels(middle + math::Vec2(std::cos(angle), std::sin(angle)) * radius);
    }
    return ring;
}

// Frames while the puzzle is busy (a knot gliding, a round's strings fading).
inline void Rest(Hand& hand, hom::HOMMinigameBase& game, const Open& open) {
    hand.frames(3);
    for (int i = 0; i < 180 && open() && game.IsBusy(); ++i)
        hand.frames(1);
}

// Every round's knots carried to their ring until the strings of the last round no longer cross.
inline std::string PlayUntangle(Hand& hand, hom::HOMMinigameUntangle& game, const Open& open) {
    // Read once: the puzzle is gone as soon as its last round closes it.
    const int turns = 2 * game.roundCount + 2;
    for (int turn = 0; turn < turns && open() && !game.solved; ++turn) {
        Rest(hand, game, open);
        if (!open() || game.solved)
            break;
        const int round = game.round;
        const std::map<int, math::Vec2> ring = UntangleRing(game);
        if (ring.empty())
            return "the strings of round " + std::to_string(round) + " cannot be laid round a ring uncrossed";
        for (const auto& [uid, spot] : ring) {
            if (!open() || game.round != round || game.nextRoundPending)
                break;
            hom::HOMLinkNode* knot = KnotOn(game, uid);
            if (knot == nullptr)
                return "no knot on place " + std::to_string(uid);
            Drag(hand, hom::HOMMinigameLinksBase::NodePoint(*knot), spot);
            Rest(hand, game, open);
        }
        // The next round's strings fade in before its knots take the pointer.
        for (int i = 0; i < 600 && open() && !game.solved && (game.round == round || game.IsBusy()); ++i)
            hand.frames(1);
    }
    return std::string();
}

// ---- the routes and the stamp

// The routes of the round on screen, each along its legs: the places of its path, in order.
inline std::vector<std::vector<math::Vec2>> TraceRoutes(const hom::HOMMinigameTraceLine& game) {
    std::vector<std::vector<math::Vec2>> routes;
    if (game.layout == nullptr)
        return routes;
    for (const auto& path : game.layout->GetPathList()) {
        std::vector<math::Vec2> route;
        for (const hom::HOMLayoutWaypoint* place : path->points)
            route.push_back(place->Pos);
        if (route.size() >= 2)
            routes.push_back(route);
    }
    return routes;
}

// Every round's routes traced until the last map is done.
inline std::string PlayTrace(Hand& hand, hom::HOMMinigameTraceLine& game, const Open& open) {
    for (int turn = 0; turn < 8 && open() && !game.drawingDone; ++turn) {
        // The next map shows once the round's pause is over.
        for (int i = 0; i < 600 && open() && (game.IsRoundDelayRunning() || game.IsBusy()); ++i)
            hand.frames(1);
        if (!open() || game.drawingDone)
            break;
        const int round = game.round;
        const auto routes = TraceRoutes(game);
        if (routes.empty())
            return "round " + std::to_string(round) + " has no route to trace";
        for (const auto& route : routes) {
            if (!open() || game.round != round || game.drawingDone)
                break;
            Stroke(hand, route);
        }
        for (int i = 0; i < 600 && open() && !game.drawingDone && game.round == round; ++i)
            hand.frames(1);
    }
    return std::string();
}

// One pass over what is left of the print: rows of dabs across it (every other pass half a row lower), a
// rest while the blots grow, then a short dab in its middle to have them counted.
inline void InkPass(Hand& hand, hom::HOMMinigameInkBlot& game, int pass, const Open& open) {
    if (game.gridPoints.empty())
        return;
    math::Vec2 low = ToPixels(game.gridPoints.front());
    math::Vec2 high = low;
    for (const math::Vec2& point : game.gridPoints) {
        const math::Vec2 p = ToPixels(point);
        low = math::Vec2(std::min(low.x, p.x), std::min(low.y, p.y));
        high = math::Vec2(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    // A dab a frame at most: the pen goes about a dab's spacing at a time.
    constexpr float kRow = 28.0f;
    const float pace = std::max(6.0f, game.pointSpacing * 0.9f);
    for (float y = low.y + (pass % 2 == 0 ? 0.0f : kRow * 0.5f); y <= high.y && open(); y += kRow)
        Stroke(hand, {FromPixels(math::Vec2(low.x, y)), FromPixels(math::Vec2(high.x, y))}, pace);
    if (open())
        hand.frames(80);
    const math::Vec2 middle = (low + high) * 0.5f;
    if (open())
        Stroke(hand,
               {FromPixels(middle - math::Vec2(10.0f, 0.0f)), FromPixels(middle + math::Vec2(10.0f, 0.0f))});
}

// Passes over the print until enough of it is inked.
inline std::string PlayInk(Hand& hand, hom::HOMMinigameInkBlot& game, const Open& open) {
    for (int pass = 0; pass < 8 && open() && !game.drawingDone; ++pass)
        InkPass(hand, game, pass, open);
    if (open() && !game.drawingDone)
        return "the print was not covered after eight passes";
    return std::string();
}

// ---- the physics puzzle

inline math::Vec2 OnScreen(const puzzle::PuzzleSystem& system, const math::Vec2& at) {
    return (at - system.renderOffset) * system.renderScale;
}

// The middle of the piece's right place (the first box of a volume it is right in); false when it has none.
inline bool RightPlace(const puzzle::PuzzleObject& piece, math::Vec2& at) {
    for (const auto& entry : piece.volumes)
        if (entry.correct && entry.volume != nullptr && !entry.volume->rects.empty()) {
            const auto& box = entry.volume->rects.front();
            at = OnScreen(*piece.system, (box.min + box.max) * 0.5f);
            return true;
        }
    return false;
}

// One move on the first piece not yet right: a dial turned on by a snap round its middle, a plate or a key
// carried to its place, a bead led along its groove by the pointer resting over its place. False when
// every piece is right, or the first piece not right has no place to go.
inline bool MovePiece(Hand& hand, puzzle::PuzzleSystem& system) {
    for (puzzle::PuzzleObject* piece : system.objects) {
        if (piece == nullptr || piece->IsCorrect() || piece->visual == nullptr)
            continue;
        const math::Vec2 from = OnScreen(system, piece->Pos);
        if (auto* dial = dynamic_cast<puzzle::PivotObject*>(piece)) {
            TurnAbout(hand, from, dial->SnapAngle > 0.0f ? dial->SnapAngle : 90.0f);
            return true;
        }
        math::Vec2 to;
        if (!RightPlace(*piece, to))
            return false;
        if (dynamic_cast<puzzle::SliderObject*>(piece) != nullptr) {
            hand.moveTo(from);
            hand.button(true);
            hand.moveTo(to);
            hand.frames(90);
            hand.button(false);
        } else {
            Drag(hand, from, to, 6);
        }
        return true;
    }
    return false;
}

// Piece after piece moved until the puzzle is right.
inline std::string PlayPieces(Hand& hand, hom::HOMMinigamePuzzleBase& game, const Open& open) {
    if (game.GetPuzzleItems().empty())
        return "the puzzle has no pieces";
    for (int move = 0; move < 24 && open(); ++move) {
        puzzle::PuzzleSystem* system = hom::HOMMinigamePuzzleBase::SystemOf(game.GetPuzzleItems().front());
        if (system == nullptr)
            return "the puzzle has no pieces";
        if (!MovePiece(hand, *system)) {
            for (const puzzle::PuzzleObject* piece : system->objects)
                if (piece != nullptr && !piece->IsCorrect())
                    return "piece " + std::to_string(piece->ID) + " has no place to go";
            break;
        }
        // The piece settles (a dial snaps, a key glides into its lock).
        hand.frames(40);
    }
    return std::string();
}

} // namespace drag_play
