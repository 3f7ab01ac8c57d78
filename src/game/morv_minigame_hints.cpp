/*
 * The Hint methods look for one useful next step, show it on an item or as a ring, and return 2,
 * or 0 when they have nothing to offer; they refuse while the game is done, ending or busy. The
 * tangram and the rods carry out the move themselves before pointing at it. Points given in room
 * coordinates pass through MORVRingSpot to the screen and from there through MORVRingOnScreen to
 * the hint controller. Other overrides follow the play between hints, answering right and wrong
 * pieces or strokes and holding a finished round in view. RegisterMORVHintKinds puts the classes
 * into the factory by name.
 */
#include "game/morv_minigame_hints.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_tangram.h"
#include "hom/minigame/hom_tripeaks.h"
#include "hom/minigame/puzzle_object.h"
#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_links_item.h"

namespace {

// One plain function per class, so that its address can be registered; the object comes from new
// and belongs to the caller.
template <typename T> hom::HOMMinigameBase* MakeHintKind(hom::HOMRoom* room) {
    return new T(room);
}

// Screen fractions: a rod nearer its place than this stands on it.
constexpr float kRodPlaceReach = 0.01f;

} // namespace

// The point is in screen coordinates already. Returns false when there is no game UI or it has no
// hint controller, so callers can tell that no ring was shown.
bool MORVRingOnScreen(hom::HOMItem* owner, const math::Vec2& at) {
    MORVHintController* hint = MORVGameUI::Exists() ? MORVGameUI::Instance().GetHintController() : nullptr;
    if (hint == nullptr) {
        return false;
    }
    auto target = std::make_unique<MORVHintTarget>();
    target->anchor = at;
    target->position = at;
    target->item = owner;
    hint->ShowHint(std::move(target));
    return true;
}

bool MORVRingSpot(hom::HOMRoom* room, hom::HOMItem* owner, const math::Vec2& spot) {
    if (room == nullptr) {
        return false;
    }
    // Where the room draws the point, as a click finds it.
    math::Vec2 offset = room->offset;
    float zoom = room->zoom;
    // The game state's view lies on top of the room's own: offsets add up and zooms multiply.
    if (HOMGameState* state = HOMGameState::GetCurrent()) {
        offset = offset + state->GetView().offset;
        zoom *= state->GetView().zoom;
    }
    // The offset comes off before scaling: spot (0.5, 0.3), offsets adding up to (0.2, 0) and a
    // zoom of 2 give (0.6, 0.6) on screen.
    return MORVRingOnScreen(owner, (spot - offset) * zoom);
}

// --- postcards

hom::HOMLayerEntry* MORVMinigameLayerGroup::NextClick() const {
    // A stacking is the entries from the top layer down; a click sends one to the bottom and lifts the
    // ones that lay below it, whatever the layer numbers are.
    using Stacking = std::vector<int>;
    // A breadth-first search over stackings, so the click returned begins a shortest way to a
    // solved stack. Entries without an item take no part.
    std::vector<hom::HOMLayerEntry*> live;
    for (const auto& entry : entries) {
        if (entry->item != nullptr) {
            live.push_back(entry.get());
        }
    }
    // The highest depth is the top card. The stable sort keeps cards of equal depth in entry
    // order, so the same layout gives the same hint.
    std::stable_sort(live.begin(), live.end(), [](const hom::HOMLayerEntry* a, const hom::HOMLayerEntry* b) {
        return a->item->depth > b->item->depth;
    });
    std::vector<std::string> group;
    for (const hom::HOMLayerEntry* entry : live) {
        group.push_back(util::ToLower(GroupOf(entry)));
    }
    // True when each group forms one unbroken run. With a, b, a the step to b closes a, and
    // meeting a again fails; a, a, b passes.
    auto together = [&](const Stacking& stacking) {
        std::vector<std::string> closed;
        for (size_t i = 1; i < stacking.size(); ++i) {
            const std::string& before = group[size_t(stacking[i - 1])];
            const std::string& now = group[size_t(stacking[i])];
            if (now == before) {
                continue;
            }
            if (std::find(closed.begin(), closed.end(), now) != closed.end()) {
                return false;
            }
            closed.push_back(before);
        }
        return true;
    };
    Stacking start;
    for (size_t i = 0; i < live.size(); ++i) {
        start.push_back(int(i));
    }
    // Dealt with the views together, the stack still wants a click that keeps them so: the game is won by
    // a click, not by the deal.
    if (live.size() < 2) {
        return nullptr;
    }
    // Each stacking reached remembers the card first clicked on the way to it.
    std::map<Stacking, int> firstClick;
    std::deque<Stacking> queue;
    // The -1 is never used as an index: from the start stacking the card clicked is taken instead.
    firstClick[start] = -1;
    queue.push_back(start);
    // The number of orders grows as a factorial (8 cards have 40320), so the search gives up at a
    // limit. It is tested between stackings, so the map can end slightly above it.
    while (!queue.empty() && firstClick.size() < kMaxStackings) {
        const Stacking current = queue.front();
        queue.pop_front();
        // The bottom card is not moved by its click.
        for (size_t at = 0; at + 1 < current.size(); ++at) {
            // A click on the middle card of 0, 1, 2 gives 0, 2, 1; a click on the top one gives 1,
            // 2, 0.
            Stacking next = current;
            const int card = next[at];
            next.erase(next.begin() + long(at));
            next.push_back(card);
            const int first = current == start ? card : firstClick[current];
            // Tested before the check for stackings already seen: the start is in the map from the
            // beginning but was never tested, and a way that leads back to it counts as solved
            // too.
            if (together(next)) {
                return live[size_t(first)];
            }
            if (firstClick.count(next) != 0) {
                continue;
            }
            firstClick[next] = first;
            queue.push_back(next);
        }
    }
    // No way was found, or the limit was reached; Hint then returns 0.
    return nullptr;
}

int MORVMinigameLayerGroup::Hint(int /*mode*/) {
    if (done || IsEnding() || IsBusy() || room == nullptr) {
        return 0;
    }
    hom::HOMLayerEntry* next = NextClick();
    if (next == nullptr) {
        return 0;
    }
    room->HintItem(next->item, 0);
    return 2;
}

// --- tangram

bool MORVMinigameTangram::IsHome(const hom::HOMTangramPiece& piece) {
    const math::Vec2 d = piece.position - piece.initialPosition;
    // The piece must be on the board, unturned and at its solved place. The small tolerance on
    // each axis allows for rounding in the stored positions.
    return piece.placed && piece.GetCurrentStep() == 0 && std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f;
}

int MORVMinigameTangram::Hint(int /*mode*/) {
    hom::HOMTangramOutline* board = GetBoard();
    // A piece in the player's hand also blocks the hint, since the search below moves pieces
    // about.
    if (done || IsEnding() || IsBusy() || IsEditing() || GetDragged() != nullptr || board == nullptr ||
        room == nullptr) {
        return 0;
    }
    // A piece offered to the board at its place, turned right; false leaves it as it was.
    auto tryHome = [&](hom::HOMTangramPiece* piece) {
        const math::Vec2 was = piece->position;
        const int step = piece->GetCurrentStep();
        const bool placed = piece->placed;
        // The piece leaves the board first, so that the place it holds now cannot stand in the way
        // of its new one.
        if (placed) {
            board->ReleasePiece(*piece);
            piece->placed = false;
        }
        piece->SetRotation(0);
        piece->SetPos(piece->initialPosition, true);
        // UpdatePlaced sets the flag again if the board takes the piece here; the flag was cleared
        // above, so its value is the answer.
        UpdatePlaced(piece);
        if (piece->placed) {
            return true;
        }
        // Turned back before it is offered again, as the board has to see the piece just as it
        // lay. A piece that was loose stays loose.
        piece->SetRotation(step);
        piece->SetPos(was, true);
        if (placed) {
            UpdatePlaced(piece);
        }
        return false;
    };
    hom::HOMTangramPiece* hinted = nullptr;
    // First the cheap case: a loose piece whose place is free, with no other piece disturbed.
    for (hom::HOMTangramPiece* piece : GetPieces()) {
        if (!piece->placed && tryHome(piece)) {
            hinted = piece;
            break;
        }
    }
    if (hinted == nullptr) {
        // Every loose piece's place is taken by pieces lying elsewhere than theirs: those come off the
        // board, the piece goes to its place and what no longer fits goes where the piece lay.
        for (hom::HOMTangramPiece* piece : GetPieces()) {
            if (IsHome(*piece)) {
                continue;
            }
            const math::Vec2 was = piece->position;
            std::vector<hom::HOMTangramPiece*> lifted;
            for (hom::HOMTangramPiece* other : GetPieces()) {
                // Pieces already at home are never lifted, so a hint does not undo finished work.
                if (other != piece && other->placed && !IsHome(*other)) {
                    board->ReleasePiece(*other);
                    other->placed = false;
                    lifted.push_back(other);
                }
            }
            // The piece is tried before the lifted ones are offered back, or they would take its
            // place again. If it fails, tryHome has restored it and the others return to where
            // they lay.
            const bool home = tryHome(piece);
            for (hom::HOMTangramPiece* other : lifted) {
                UpdatePlaced(other);
                if (!other->placed) {
                    other->SetPos(was, true);
                }
            }
            if (home) {
                hinted = piece;
                break;
            }
        }
    }
    // Also needed when no piece was found, because the attempts took pieces off the board and put
    // them back.
    UpdatePieceLayers();
    if (hinted == nullptr) {
        return 0;
    }
    room->HintItem(hinted, 0);
    return 2;
}

// --- physics puzzle

puzzle::PuzzleObject* MORVMinigamePuzzle::NextObject(hom::HOMItem*& owner) const {
    // The first pickable object that is not yet correct, in the order of the items and their
    // systems. The owner is set together with the result and is null when there is none.
    for (hom::HOMItem* item : GetPuzzleItems()) {
        puzzle::PuzzleSystem* system = item != nullptr ? SystemOf(item) : nullptr;
        if (system == nullptr) {
            continue;
        }
        for (puzzle::PuzzleObject* object : system->objects) {
            if (object != nullptr && !object->IsDead() && object->IsPickable() && !object->IsCorrect()) {
                owner = item;
                return object;
            }
        }
    }
    owner = nullptr;
    return nullptr;
}

void MORVMinigamePuzzle::Tick(float dt) {
    hom::HOMMinigamePuzzleBase::Tick(dt);
    if (done || IsEnding() || IsEditing() || room == nullptr)
        return;
    // The default of -1 leaves the rule off when the minigame does not give the parameter.
    const bool lastGoesLast = GetParam("LastPieceLast", -1.0f) > 0.0f;
    std::string texts = record != nullptr ? record->Name : std::string();
    // The record's name in capitals begins the message keys, so "Clock" gives keys starting with
    // CLOCK. The unsigned char matters: toupper is undefined for negative values, which a plain
    // char may hold.
    std::transform(texts.begin(), texts.end(), texts.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    for (hom::HOMItem* item : GetPuzzleItems()) {
        puzzle::PuzzleSystem* system = item != nullptr ? SystemOf(item) : nullptr;
        // Nothing is judged while a piece is held, so one dragged across its place gets no answer
        // until it is let go.
        if (system == nullptr || system->GetHeld() != nullptr)
            continue;
        std::vector<puzzle::PuzzleObject*> pieces;
        for (puzzle::PuzzleObject* object : system->objects)
            if (object != nullptr && !object->IsDead() && object->IsPickable())
                pieces.push_back(object);
        // The first pass only takes notes: where each piece starts and which ones are right
        // already, so that those are not announced as the player's doing.
        if (!watching) {
            for (puzzle::PuzzleObject* piece : pieces) {
                startPlaces[piece] = piece->Pos;
                if (piece->IsCorrect())
                    rightPieces.insert(piece);
            }
            continue;
        }
        // The last piece is the one of the highest number in the puzzle's file.
        puzzle::PuzzleObject* last = nullptr;
        for (puzzle::PuzzleObject* piece : pieces)
            if (last == nullptr || piece->ID > last->ID)
                last = piece;
        // With pieces 1, 2 and 3, placing 3 while 2 is still wrong sends 3 back to its start. The
        // size test comes before the pointer is used, since an empty list leaves it null.
        if (lastGoesLast && pieces.size() > 1 && last->IsCorrect() &&
            !std::all_of(pieces.begin(), pieces.end(),
                         [last](const auto* p) { return p == last || p->IsCorrect(); })) {
            // A piece without a noted start stays where it is.
            if (auto start = startPlaces.find(last); start != startPlaces.end())
                last->SetPosition(start->second);
            // Forgotten as right, so that placing it again in its turn is announced.
            rightPieces.erase(last);
            OnWrongItem(item);
            room->ShowMessage(texts + kTooSoonSuffix, 4.0f, 0);
            continue;
        }
        for (puzzle::PuzzleObject* piece : pieces) {
            if (!piece->IsCorrect()) {
                // A piece taken away again loses its mark, so its next correct placing counts
                // anew. The insert below succeeds only when the mark was missing, which gives one
                // message per placing rather than one per tick.
                rightPieces.erase(piece);
            } else if (rightPieces.insert(piece).second) {
                OnCorrectItem(item, true);
                room->ShowMessage(texts + kStepRightSuffix, 2.0f, 0);
            }
        }
    }
    // Set after the loop, so that the first pass takes its notes for all the items.
    watching = true;
}

int MORVMinigamePuzzle::Hint(int /*mode*/) {
    if (done || IsEnding() || IsBusy() || IsEditing() || room == nullptr) {
        return 0;
    }
    hom::HOMItem* owner = nullptr;
    puzzle::PuzzleObject* next = NextObject(owner);
    if (next == nullptr || next->system->GetHeld() != nullptr) {
        return 0;
    }
    // Where the puzzle last drew the thing.
    const puzzle::PuzzleSystem& system = *next->system;
    // From the puzzle's own units to the screen: position (300, 200), offset (100, 100) and scale
    // 0.002 give (0.4, 0.2).
    return MORVRingOnScreen(owner, (next->Pos - system.renderOffset) * system.renderScale) ? 2 : 0;
}

// --- rods on pegs

bool MORVMinigameLinksPins::Settled(const hom::HOMConstructorPiece& piece,
                                    const hom::HOMLinksPinsPiece& place) {
    // A piece without links is turned away here, because all_of over an empty list would call it
    // connected.
    if (piece.item == nullptr || piece.links.empty()) {
        return false;
    }
    const math::Vec2 d = piece.item->GetPos(true) - place.targetPosition;
    if (std::fabs(d.x) > kRodPlaceReach || std::fabs(d.y) > kRodPlaceReach) {
        return false;
    }
    // Standing in the right spot is not enough: every joint needs at least one connection.
    return std::all_of(piece.links.begin(), piece.links.end(),
                       [](const auto& joint) { return !joint->connections.empty(); });
}

int MORVMinigameLinksPins::Hint(int /*mode*/) {
    if (done || IsEnding() || IsBusy() || held != nullptr || room == nullptr) {
        return 0;
    }
    // The places of the chain are where the pieces stand solved; the pieces are alike, so any piece may
    // take any free place.
    std::vector<hom::HOMLinksPinsPiece*> places;
    std::vector<hom::HOMConstructorPiece*> movable;
    // The two lists run in step: places[i] is the own place of movable[i].
    for (const auto& owned : pieces) {
        if (owned->item != nullptr && !owned->links.empty()) {
            places.push_back(AsPiece(owned.get()));
            movable.push_back(owned.get());
        }
    }
    std::vector<bool> taken(places.size(), false);
    std::vector<bool> settled(movable.size(), false);
    // Each settled piece takes exactly one place and no place is taken twice, even when two pieces
    // stand within reach of it.
    for (size_t p = 0; p < movable.size(); ++p) {
        for (size_t q = 0; q < places.size(); ++q) {
            if (!taken[q] && Settled(*movable[p], *places[q])) {
                taken[q] = settled[p] = true;
                break;
            }
        }
    }
    for (size_t p = 0; p < movable.size(); ++p) {
        if (settled[p]) {
            continue;
        }
        // Its own place when free, else the first free one.
        size_t to = places.size();
        for (size_t q = 0; q < places.size(); ++q) {
            // The first free place is kept until the piece's own turns up. With places 0 and 2
            // free, piece 2 first gets 0 and then changes to 2.
            if (!taken[q] && (to == places.size() || places[q] == movable[p])) {
                to = q;
            }
        }
        if (to == places.size()) {
            return 0;
        }
        hom::HOMConstructorPiece* piece = movable[p];
        const hom::HOMLinksPinsPiece* place = places[to];
        // Its joints are undone before it moves, or they would stay linked to what it leaves
        // behind.
        DisconnectPiece(piece);
        hom::HOMItem* item = piece->item;
        // Without an animator, or when it declines, the piece is set in place at once.
        const bool sent = itemAnim && itemAnim->SendItem(item, place->targetPosition.x,
                                                         place->targetPosition.y, nullptr, -1);
        if (!sent) {
            item->SetPos(place->targetPosition, true);
        }
        item->SetRotation(place->targetRotation);
        item->StoreRecord();
        // Snapping makes sense only for a piece that has arrived; an animated one is still on its
        // way here.
        if (!sent) {
            SnapPiece(piece);
        }
        room->HintItem(item, 0);
        // One piece per hint; the next hint looks at the board afresh.
        return 2;
    }
    return 0;
}

// --- traced route

int MORVMinigameTraceLine::Hint(int /*mode*/) {
    // The round is tested for being negative before the cast, which would turn -1 into a huge
    // index.
    if (done || IsEnding() || IsBusy() || IsRoundDelayRunning() || IsDrawing() || room == nullptr ||
        round < 0 || size_t(round) >= targets.size()) {
        return 0;
    }
    // The first dot not yet covered, in the order of the route's list.
    for (const hom::HOMTraceDot& dot : dots) {
        if (!dot.covered) {
            return MORVRingSpot(room, targets[size_t(round)]->item, dot.position) ? 2 : 0;
        }
    }
    return 0;
}

bool MORVMinigameTraceLine::CheckComplete() {
    int drawn = 0;
    int away = 0;
    for (const hom::HOMDrawPoint& point : points) {
        if (point.strokeId == lastStrokeId) {
            ++drawn;
            away += point.flag == 0 ? 1 : 0;
        }
    }
    // The last stroke is taken away when more than half of its points have flag 0: of 10 points, 5
    // leave it (10 is not above 10) and 6 remove it (12 is). This comes before the base class
    // check, which then judges the drawing without that stroke.
    if (drawn > 0 && away * 2 > drawn) {
        OnWrongItem(nullptr);
        RemoveStroke(lastStrokeId);
    }
    return hom::HOMMinigameTraceLine::CheckComplete();
}

void MORVMinigameTraceLine::OnDrawingAccepted() {
    // The base class goes first, since only after it can a running delay tell that another round
    // follows.
    hom::HOMMinigameTraceLine::OnDrawingAccepted();
    // The round delay holds the traced map up; the line outlasts it a little.
    if (IsRoundDelayRunning() && room != nullptr)
        room->ShowMessage(kNextRoundText, GetRoundDelay() + 1.5f, 1);
}

// --- tangled string

void MORVMinigameUntangle::DropNode(hom::HOMLinkNode* node) {
    hom::HOMMinigameUntangle::DropNode(node);
    // The hold begins only once per round: a drop during it neither restarts the hold nor repeats
    // the message.
    if (!nextRoundPending || IsHolding()) {
        return;
    }
    // The untangled net stays drawn whole rather than fading under the line.
    hold.remaining = hold.duration;
    // Undoes a fade that the base class may already have begun on this drop.
    fade.remaining = -1.0f;
    fadingOut = false;
    if (lineItem != nullptr) {
        lineItem->alpha = 1.0f;
    }
    if (room != nullptr) {
        room->ShowMessage(kNextRoundText, kHoldSeconds + 1.5f, 1);
    }
}

void MORVMinigameUntangle::Tick(float dt) {
    // Counted down before the base class runs, so a hold that ends in this tick no longer blocks a
    // round change made in the same tick.
    if (IsHolding()) {
        hold.Tick(dt);
    }
    hom::HOMMinigameUntangle::Tick(dt);
}

void MORVMinigameUntangle::LoadNextRound() {
    // A call during the hold is dropped, not remembered: the round changes on a call made after
    // the hold has run out.
    if (IsHolding()) {
        return;
    }
    hom::HOMMinigameUntangle::LoadNextRound();
}

// --- inked stamp

int MORVMinigameInkBlot::BlankestPoint() const {
    if (gridPoints.empty()) {
        return -1;
    }
    // Points counted in squares about a blot wide: the fullest square is the widest blank, and the point
    // nearest the middle of its points is rung.
    math::Vec2 low = gridPoints.front();
    // The lowest corner becomes the origin of the squares, so no index is negative.
    for (const math::Vec2& point : gridPoints) {
        low.x = std::min(low.x, point.x);
        low.y = std::min(low.y, point.y);
    }
    // Half the blot picture's width and height together (the point spacing is a quarter of them), in
    // screen fractions: about a blot across.
    const float side = std::max(pointSpacing * 2.0f * screen::values.inverseWidth, 0.02f);
    // Keyed by column and row, with the number of points and their sum. With a side of 0.1 and the
    // lowest x at 0.2, a point at 0.45 falls in column 2. The lower limit on the side keeps the
    // divisions below from meeting a zero.
    std::map<std::pair<int, int>, std::pair<int, math::Vec2>> squares;
    for (const math::Vec2& point : gridPoints) {
        auto& square = squares[{int((point.x - low.x) / side), int((point.y - low.y) / side)}];
        ++square.first;
        square.second = square.second + point;
    }
    // Of squares as full, the one nearest the middle of the blank: on an untouched print, its middle.
    math::Vec2 centre(0.0f, 0.0f);
    for (const math::Vec2& point : gridPoints) {
        centre = centre + point;
    }
    centre = centre * (1.0f / float(gridPoints.size()));
    // Squared distances are enough for comparing, so no root is taken.
    auto away = [&](const std::pair<int, math::Vec2>& square) {
        const math::Vec2 d = square.second * (1.0f / float(square.first)) - centre;
        return d.x * d.x + d.y * d.y;
    };
    auto fullest = squares.begin();
    for (auto it = squares.begin(); it != squares.end(); ++it) {
        // The count decides first. Of squares with 9, 9 and 7 points, only the two nines are
        // compared by distance.
        if (it->second.first > fullest->second.first ||
            (it->second.first == fullest->second.first && away(it->second) < away(fullest->second))) {
            fullest = it;
        }
    }
    // The mean of the square's points need not be a point itself, hence the search for the nearest
    // one below.
    const math::Vec2 middle = fullest->second.second * (1.0f / float(fullest->second.first));
    int best = 0;
    float bestDistance = -1.0f;
    for (size_t i = 0; i < gridPoints.size(); ++i) {
        const math::Vec2 d = gridPoints[i] - middle;
        const float distance = d.x * d.x + d.y * d.y;
        // The negative start value means that nothing has been chosen yet, so the first point is
        // always accepted; of equally near ones the earlier stays.
        if (bestDistance < 0.0f || distance < bestDistance) {
            best = int(i);
            bestDistance = distance;
        }
    }
    return best;
}

int MORVMinigameInkBlot::Hint(int /*mode*/) {
    if (done || IsEnding() || IsBusy() || IsDrawing() || room == nullptr || splashItem == nullptr) {
        return 0;
    }
    const int point = BlankestPoint();
    if (point < 0) {
        return 0;
    }
    return MORVRingSpot(room, splashItem, gridPoints[size_t(point)]) ? 2 : 0;
}

// --- card table

bool MORVMinigameTripeaks::IsBusy() {
    const hom::HOMTripeaksTable* table = GetTable();
    // A table still in motion counts as busy too, which makes Hint wait until the cards have come
    // to rest.
    return hom::HOMMinigameTripeaks::IsBusy() || (table != nullptr && !table->IsIdle());
}

bool MORVMinigameTripeaks::CardMiddle(const hom::HOMTripeaksTable& table, const hom::HOMTripeaksCard& card,
                                      math::Vec2& at) {
    if (card.layer == nullptr) {
        return false;
    }
    // The card's position is its corner, so half a cell each way leads to the middle. Without a
    // layer the function returns false and leaves the point untouched.
    at = card.GetScreenPos() + table.CellSize(0.5f, 0.5f);
    return true;
}

int MORVMinigameTripeaks::Hint(int mode) {
    hom::HOMTripeaksTable* table = GetTable();
    if (table == nullptr || done || IsEnding() || IsBusy()) {
        return 0;
    }
    math::Vec2 at;
    // When the base class has found a hint, the ring on the selected pile is an addition: the
    // result stays 2 even if the ring cannot be shown.
    if (hom::HOMMinigameTripeaks::Hint(mode) >= 2) {
        const hom::HOMTripeaksCard* pile = table->GetSelectedPile();
        if (pile != nullptr && CardMiddle(*table, *pile, at)) {
            MORVRingOnScreen(GetTableItem(), at);
        }
        return 2;
    }
    const hom::HOMTripeaksDeck* deck = table->GetDeck();
    // With no hint from the piles, the deck is offered, provided cards remain and it can be
    // clicked. CardMiddle stands last because it fills in the point used below.
    if (deck == nullptr || table->GetBagRemaining() <= 0 || !deck->CanClick() ||
        !CardMiddle(*table, *deck, at)) {
        return 0;
    }
    return MORVRingOnScreen(GetTableItem(), at) ? 2 : 0;
}

void RegisterMORVHintKinds(hom::HOMMinigameFactory& factory) {
    // Each name is tied to the maker of its own class, so a name and its template argument have to
    // be changed together.
    factory.Register("morv_colordrop", &MakeHintKind<MORVMinigameColorDropper>, false);
    factory.Register("morv_inkblot", &MakeHintKind<MORVMinigameInkBlot>, false);
    factory.Register("morv_layergroup", &MakeHintKind<MORVMinigameLayerGroup>, false);
    factory.Register("morv_links_pins", &MakeHintKind<MORVMinigameLinksPins>, false);
    factory.Register("morv_puzzle", &MakeHintKind<MORVMinigamePuzzle>, false);
    factory.Register("morv_tangram", &MakeHintKind<MORVMinigameTangram>, false);
    factory.Register("morv_traceline", &MakeHintKind<MORVMinigameTraceLine>, false);
    factory.Register("morv_tripeaks", &MakeHintKind<MORVMinigameTripeaks>, false);
    factory.Register("morv_untangle", &MakeHintKind<MORVMinigameUntangle>, false);
}
