/*
 * Adapts five swapping and sliding puzzles to this game, mostly by working out the next move to
 * hint from the current state of the board. The link slider and the lever swap search breadth
 * first over copied states and remember the first move on the way to each, while the scale and the
 * trays look just one exchange ahead. The picture swap has its own click handling, the scale also
 * turns a beam towards the balance of its pans, and the link slider reads its answers in Load and
 * checks them in IsLinksSolved.
 */
#include "game/morv_minigame_swaps.h"

#include <cstdlib>
#include <deque>
#include <map>

#include "foundation/log.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_factory.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"

namespace {

// The sound record's event for a refused piece.
constexpr int kWrongEvent = 8;

// Accepts a null piece, so ClickItem can pass selection and hover unchecked. It changes only the
// item's look; the caller has to clear the pointers itself.
void Unselect(hom::HOMSwapPiece* piece) {
    if (piece != nullptr && piece->item != nullptr) {
        piece->item->SetSelected(false, false, false);
    }
}

template <typename T> hom::HOMMinigameBase* MakeKind(hom::HOMRoom* room) {
    return new T(room);
}

} // namespace

// --- picture swap

int MORVMinigamePictureSwap::ClickItem(hom::HOMMinigameItem& handle) {
    hom::HOMItem* item = handle.item;
    if (done || locked ||
        hom::HOMCursorManager::Instance().IsLocked(hom::HOMCursorManager::kLockSceneClick)) {
        return kNotUsed;
    }
    // A click during the end delay only cuts the delay short and never reaches the pieces.
    if (IsEnding()) {
        SkipEndDelay(false);
        return kRetry;
    }
    if (IsItemAnimating(item, 0)) {
        return kRetry;
    }
    if (item == nullptr) {
        return kNotUsed;
    }
    // A second click on the selected piece turns it where clicking may rotate pieces; otherwise it
    // drops the selection, unless disableToggle forbids that.
    if (selection != nullptr && item == selection->item) {
        const hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance();
        if (rotateSteps > 1 && !dragItems && hooks != nullptr && hooks->ClickRotatesPieces()) {
            RotateEntry(selection);
            return kUsed;
        }
        if (disableToggle) {
            return kNotUsed;
        }
        Unselect(selection);
        Unselect(hover);
        selection = nullptr;
        hover = nullptr;
        RefreshUI();
        return kUsed;
    }
    hom::HOMSwapPiece* piece = FindPiece(item);
    if (piece == nullptr) {
        return kNotUsed;
    }
    // Asked before IsSelectable, so a piece locked in its right place gives the refusal sound and
    // is not passed over in silence.
    if (lockCorrect && IsCorrect(piece, -1)) {
        hom::HOMAudioManager::Instance().PlayNamedEvent("GENERIC_ITEM_WRONG", kWrongEvent);
        return kNotUsed;
    }
    if (!IsSelectable(piece)) {
        return kNotUsed;
    }
    if (selection == nullptr) {
        selection = piece;
        item->SetSelected(true, false, false);
        hom::HOMItemRegistry::Instance().SetSelected(item, true);
        // If the hovered piece is the one just picked, it is left alone, or its new mark would be
        // wiped at once.
        if (hover != nullptr && hover != piece) {
            Unselect(hover);
        }
    } else if (CanSwap(selection, piece)) {
        // The marks go first, then the exchange, then the rotations; IsCorrect is asked last so
        // that it judges the finished swap.
        hom::HOMSwapPiece* other = selection;
        Unselect(other);
        Unselect(piece);
        Unselect(hover);
        SwapEntries(other, piece);
        ApplyRotation(other);
        ApplyRotation(piece);
        const bool clickedInPlace = IsCorrect(piece, -1);
        if (clickedInPlace) {
            OnCorrectItem(piece->item, true);
        }
        // One sound for a swap that puts both in place.
        if (IsCorrect(other, -1)) {
            OnCorrectItem(other->item, !clickedInPlace);
        }
        selection = nullptr;
    } else {
        // The two cannot be exchanged, so the selection moves over to the clicked piece.
        Unselect(selection);
        selection = piece;
        item->SetSelected(true, false, false);
    }
    hover = nullptr;
    RefreshUI();
    return kUsed;
}

// --- scale swap

MORVMinigameScaleSwap::MORVMinigameScaleSwap(hom::HOMRoom* gameRoom) : hom::HOMMinigameScaleSwap(gameRoom) {
    beamAngle.Init(180.0f, 0.0f);
    beamAngle.speed = kBeamSpeed;
    beamAngle.initialised = false;
}

void MORVMinigameScaleSwap::BuildPieces() {
    hom::HOMMinigameScaleSwap::BuildPieces();
    if (itemList == nullptr) {
        return;
    }
    // The first entry without CustomData names the beam and is not a weight. Further ones are only
    // logged.
    bool found = false;
    for (const auto& owned : itemList->Entries) {
        const ItemListRow& entry = *owned;
        if (!entry.CustomData.empty()) {
            continue;
        }
        if (!found) {
            found = true;
            beam = room != nullptr ? room->items.FindByName(entry.Item) : nullptr;
            continue;
        }
        ELOG(MSG_WARNING) << "Warning: List item " << entry.Item
                          << " does not contain CustomData; only one such item can be in wy6 scaleswap!";
    }
}

// True for the same entry that BuildPieces takes as the beam. Entries are compared by address, so
// the row has to come from itemList itself; a copy would never match.
bool MORVMinigameScaleSwap::ReadsOwnEntry(const ItemListRow& entry) const {
    if (itemList == nullptr || !entry.CustomData.empty()) {
        return false;
    }
    for (const auto& owned : itemList->Entries) {
        if (owned->CustomData.empty()) {
            return owned.get() == &entry;
        }
    }
    return false;
}

bool MORVMinigameScaleSwap::BeamAngleFor(double b, double a, float& angle) {
    if (a < 1.0 || b < 1.0) {
        return false;
    }
    // The lighter side divided by the heavier one gives the tilt, and the sign tells which is
    // heavier. With b = 30 and a = 40 the angle is 90 * (1 - 0.75) = 22.5, with the two exchanged
    // -22.5, and 0 when equal. As both are at least 1, it stays short of 90 either way.
    const double x = b < a ? 1.0 - b / a : a / b - 1.0;
    angle = float(90.0 * x);
    return true;
}

void MORVMinigameScaleSwap::RecomputeSums() {
    hom::HOMMinigameScaleSwap::RecomputeSums();
    if (groupOrder.size() != 2) {
        ELOG(MSG_WARNING) << "There should be exactly two groups for wy6 scaleswap.";
        return;
    }
    float angle = 0.0f;
    // The first group goes in as b, so the angle is positive while the second group is heavier.
    // When either sum is below 1 the beam keeps its earlier target.
    if (!BeamAngleFor(double(groupOrder[0]->sum), double(groupOrder[1]->sum), angle)) {
        return;
    }
    beamAngle.SetTarget(angle);
    // While shuffling, the beam jumps straight to the angle; otherwise Tick brings it there over
    // time.
    if (shuffling) {
        beamAngle.current = angle;
        if (beam != nullptr) {
            beam->SetRotation(angle);
        }
    }
}

void MORVMinigameScaleSwap::Tick(float dt) {
    hom::HOMMinigameScaleSwap::Tick(dt);
    beamAngle.Update(dt);
    if (beam != nullptr) {
        beam->SetRotation(beamAngle.current);
    }
}

int MORVMinigameScaleSwap::Hint(int /*mode*/) {
    if (done || IsEnding() || IsBusy() || room == nullptr || balanced || groupOrder.size() != 2) {
        return 0;
    }
    const hom::HOMScaleGroup& first = *groupOrder[0];
    const hom::HOMScaleGroup& second = *groupOrder[1];
    const int64_t difference = first.sum - second.sum;
    // -1 when no weight is picked up, which leaves all pairs open below.
    const int picked = selection != nullptr ? IndexOfItem(selection) : -1;
    auto weight = [this](int index) {
        return index >= 0 && size_t(index) < values.size() ? values[size_t(index)] : 0;
    };
    auto usable = [this](int index) {
        return index >= 0 && size_t(index) < pieces.size() && pieces[size_t(index)]->item != nullptr;
    };
    // An exchange of a (first pan) and b (second pan) moves the difference by twice a - b.
    int bestFirst = -1;
    int bestSecond = -1;
    // Starting from the present imbalance with a strict comparison, only an exchange that really
    // improves it is accepted.
    int64_t best = difference < 0 ? -difference : difference;
    for (const int a : first.members) {
        for (const int b : second.members) {
            // With a weight already picked up, only exchanges that include it are considered,
            // since that is the one the player is about to make.
            if ((picked >= 0 && a != picked && b != picked) || !usable(a) || !usable(b)) {
                continue;
            }
            // With pans of 50 and 42 the difference is 8; exchanging a 9 for a 5 leaves 8 - 2 * 4
            // = 0. A larger gap would tip the scale the other way, so the size is compared without
            // its sign.
            int64_t after = difference - 2 * (int64_t(weight(a)) - int64_t(weight(b)));
            after = after < 0 ? -after : after;
            if (after < best) {
                best = after;
                bestFirst = a;
                bestSecond = b;
            }
        }
    }
    hom::HOMItem* next = nullptr;
    if (bestFirst < 0) {
        // Nothing helps with the weight picked up: it goes down again.
        next = selection != nullptr ? selection->item : nullptr;
    } else {
        // Rings the partner of the weight already picked up. With nothing picked up it rings the
        // first pan's weight, and the next hint then shows a partner for it.
        next = pieces[size_t(picked == bestFirst ? bestSecond : bestFirst)]->item;
    }
    if (next == nullptr) {
        return 0;
    }
    room->HintItem(next, 0);
    return 2;
}

// --- link slider

void MORVMinigameLinkSlider::Load(const MinigameInfo* data) {
    hom::HOMMinigameLinkSlider::Load(data);
    // Cleared first, so that loading data without an answer entry leaves no answers from before.
    answers.clear();
    if (itemList == nullptr) {
        return;
    }
    for (const auto& owned : itemList->Entries) {
        if (owned->Item == "correct_answer") {
            // Answer i is the UID of the waypoint where the token that began on node i has to end,
            // and "0" leaves it open. From "3,0,5", token 0 belongs on waypoint 3, token 1 may
            // stand anywhere and token 2 belongs on waypoint 5.
            answers = util::Split(owned->CustomData, ",;|", false);
            break;
        }
    }
}

void MORVMinigameLinkSlider::Solve() {
    // No node is moved; the flag alone makes IsLinksSolved answer true from now on.
    solved = true;
}

const hom::HOMLayoutWaypoint* MORVMinigameLinkSlider::StandingOf(size_t index) const {
    if (index >= nodes.size()) {
        return nullptr;
    }
    // Nodes keep their places and a slide exchanges what they hold, the place it came from with it: what
    // started on node i stands where that home is held now.
    const hom::HOMLayoutWaypoint* home = nodes[index]->waypoint;
    for (const auto& node : nodes) {
        if (node->itemHome == home) {
            return node->waypoint;
        }
    }
    // When no node holds that home, the node's own waypoint stands in for it.
    return home;
}

bool MORVMinigameLinkSlider::IsLinksSolved() {
    if (solved) {
        return true;
    }
    // Without an answer entry every node passes: the diagram is won at once, as the content asks for.
    for (size_t i = 0; i < nodes.size() && i < answers.size(); ++i) {
        if (answers[i] == "0") {
            continue;
        }
        const hom::HOMLayoutWaypoint* waypoint = StandingOf(i);
        if (waypoint == nullptr) {
            continue;
        }
        if (std::atoi(answers[i].c_str()) != waypoint->UID) {
            return false;
        }
    }
    return true;
}

bool MORVMinigameLinkSlider::NextSlide(const hom::HOMLinkNode*& from, const hom::HOMLinkNode*& to) const {
    // A state is the home each node holds (homes travel with their tokens, empty ones too, as a slide
    // exchanges them); a slide moves a token along a link onto a free place.
    const size_t count = nodes.size();
    // start[j] is the index of the node whose home is now held on node j. A home that matches no
    // node makes the state unreadable, so the search is not begun.
    std::vector<int> start(count, -1);
    std::vector<bool> token(count, false);
    for (size_t j = 0; j < count; ++j) {
        for (size_t k = 0; k < count; ++k) {
            if (nodes[k]->waypoint == nodes[j]->itemHome) {
                start[j] = int(k);
            }
        }
        if (start[j] < 0) {
            return false;
        }
        // Stored by home, not by node: a token travels with its home, so this table stays true for
        // each state of the search and need not be part of it.
        token[size_t(start[j])] = nodes[j]->item != nullptr;
    }
    std::vector<std::pair<size_t, size_t>> slides;
    for (const auto& link : links) {
        size_t a = count;
        size_t b = count;
        for (size_t j = 0; j < count; ++j) {
            if (nodes[j].get() == link->nodeA) {
                a = j;
            }
            if (nodes[j].get() == link->nodeB) {
                b = j;
            }
        }
        // A link counts only if both its ends are among the nodes. One pair serves both
        // directions, as a slide may go either way.
        if (a < count && b < count) {
            slides.emplace_back(a, b);
        }
    }
    auto solvedIn = [&](const std::vector<int>& state) {
        for (size_t i = 0; i < count && i < answers.size(); ++i) {
            if (answers[i] == "0") {
                continue;
            }
            for (size_t j = 0; j < count; ++j) {
                if (state[j] == int(i) && (nodes[j]->waypoint == nullptr ||
                                           nodes[j]->waypoint->UID != std::atoi(answers[i].c_str()))) {
                    return false;
                }
            }
        }
        return true;
    };
    // Nothing is left to show, so a solved diagram also returns false, with from and to untouched.
    if (solvedIn(start)) {
        return false;
    }
    // Breadth first, each state with the first slide of its way (from, to); count marks the start.
    constexpr size_t kMostStates = 200000;
    using Slide = std::pair<size_t, size_t>;
    std::map<std::vector<int>, Slide> firstFrom{{start, Slide{count, count}}};
    std::deque<std::vector<int>> queue{start};
    // The cap bounds time and memory on large diagrams. Reaching it ends in false, just as when no
    // way exists.
    while (!queue.empty() && firstFrom.size() < kMostStates) {
        const std::vector<int> state = queue.front();
        queue.pop_front();
        const Slide first = firstFrom[state];
        for (const auto& [a, b] : slides) {
            const bool atA = token[size_t(state[a])];
            const bool atB = token[size_t(state[b])];
            // A slide needs a token at exactly one end: two tokens block each other, and two empty
            // places have nothing to move.
            if (atA == atB) {
                continue;
            }
            std::vector<int> next = state;
            // State {0, 1, 2} with a slide between nodes 1 and 2 becomes {0, 2, 1}: what began on
            // node 1 now stands on node 2.
            std::swap(next[a], next[b]);
            // Only slides made from the start have no first slide to inherit; theirs runs from the
            // end that holds the token.
            const Slide way = first.first < count ? first : (atA ? Slide{a, b} : Slide{b, a});
            // A state already known was reached in no more slides than this, so its entry is kept.
            if (!firstFrom.emplace(next, way).second) {
                continue;
            }
            // States are made in order of their number of slides, so the first solved one lies on
            // a shortest way.
            if (solvedIn(next)) {
                from = nodes[way.first].get();
                to = nodes[way.second].get();
                return true;
            }
            queue.push_back(std::move(next));
        }
    }
    return false;
}

int MORVMinigameLinkSlider::Hint(int /*mode*/) {
    // IsLinksSolved is asked as well as done, so no hint appears once Solve has set its flag.
    if (done || IsEnding() || room == nullptr || draggedNode != nullptr || IsLinksSolved()) {
        return 0;
    }
    const hom::HOMLinkNode* from = nullptr;
    const hom::HOMLinkNode* to = nullptr;
    if (!NextSlide(from, to) || from->item == nullptr) {
        return 0;
    }
    room->HintItem(from->item, 0);
    return 2;
}

void MORVMinigameLinkSlider::BuildLinks() {
    // Whatever an earlier build left is cleared before nodes are placed again.
    ClearLinks();
    const std::string gameName = record != nullptr ? record->Name : std::string();
    // Below -1: no waypoint has a layer.
    int topLayer = -2;
    if (!layout) {
        ELOG(MSG_WARNING) << "Warning!!! Minigame " << gameName << " requires a valid layout with links!!!";
    } else {
        // Waypoint i takes the i-th entry of the round, whatever the entry's CustomData says; an empty
        // place uses up its index.
        size_t index = 0;
        for (const auto& owned : layout->GetWaypointList()) {
            hom::HOMLayoutWaypoint* waypoint = owned.get();
            const size_t i = index++;
            // Taken before the skip below, so waypoints that get no node still count towards the
            // top layer.
            topLayer = std::max(topLayer, waypoint->Layer);
            // The index has already moved on: if waypoint 1 is skipped, waypoint 2 still takes
            // entry 2.
            if (TakesWaypoint(waypoint)) {
                continue;
            }
            std::vector<const ItemListRow*> entries;
            if (itemList != nullptr) {
                for (const auto& row : itemList->Entries) {
                    if (row && IsRoundInRange(row->RoundMin, row->RoundMax)) {
                        entries.push_back(row.get());
                    }
                }
            }
            // Waypoints beyond the last entry of the round get no node.
            if (i < entries.size()) {
                PlaceNode(entries[i], waypoint);
            }
        }
        // Runs after the loop, since links can join only nodes that have been placed.
        LinkLayoutNodes();
    }
    PlaceLines(topLayer);
}

// --- lever swap

const hom::HOMMinigameTriggerSwap::Trigger* MORVMinigameLeverSwap::NextTrigger() const {
    // An arrangement is every piece's place; a pull exchanges whatever lies on its trigger's two places.
    using Arrangement = std::vector<int>;
    Arrangement start;
    for (const auto& piece : pieces) {
        // start[p] is the slot of piece p, so the goal is the arrangement in which the two numbers
        // agree throughout.
        start.push_back(piece->slot);
    }
    auto solved = [](const Arrangement& places) {
        for (size_t i = 0; i < places.size(); ++i) {
            if (places[i] != int(i)) {
                return false;
            }
        }
        return true;
    };
    if (solved(start) || triggers.empty()) {
        return nullptr;
    }
    // Each arrangement reached remembers the trigger first pulled on the way to it.
    std::map<Arrangement, size_t> firstPull;
    std::deque<Arrangement> queue;
    // The start has no first pull; triggers.size() only marks it as seen and is never used as an
    // index.
    firstPull[start] = triggers.size();
    queue.push_back(start);
    while (!queue.empty() && firstPull.size() < kMaxArrangements) {
        const Arrangement current = queue.front();
        queue.pop_front();
        for (size_t t = 0; t < triggers.size(); ++t) {
            Arrangement next = current;
            int* a = nullptr;
            int* b = nullptr;
            // Finds the pieces lying on the trigger's two slots. For places {2, 0, 1} and slots 0
            // and 2 these are pieces 1 and 0, and the pull gives {0, 2, 1}.
            for (int& place : next) {
                if (place == triggers[t].slotA) {
                    a = &place;
                } else if (place == triggers[t].slotB) {
                    b = &place;
                }
            }
            // With a piece missing from either slot the pull is left out of the search.
            if (a == nullptr || b == nullptr) {
                continue;
            }
            std::swap(*a, *b);
            if (firstPull.count(next) != 0) {
                continue;
            }
            // A pull made from the start is itself the first one; deeper arrangements inherit
            // theirs. As the search goes by number of pulls, the first solved arrangement takes
            // the fewest.
            const size_t first = current == start ? t : firstPull[current];
            if (solved(next)) {
                return &triggers[first];
            }
            firstPull[next] = first;
            queue.push_back(next);
        }
    }
    return nullptr;
}

int MORVMinigameLeverSwap::Hint(int /*mode*/) {
    if (done || IsEnding() || IsBusy() || room == nullptr) {
        return 0;
    }
    const Trigger* next = NextTrigger();
    if (next == nullptr || next->piece == nullptr || next->piece->item == nullptr) {
        return 0;
    }
    // What gets ringed is the trigger's own item, the thing to pull, and not the pieces it
    // exchanges.
    room->HintItem(next->piece->item, 0);
    return 2;
}

// --- trays

bool MORVMinigameTraySwap::NextExchange(hom::HOMSwapPiece*& piece, hom::HOMSwapPiece*& partner) {
    piece = nullptr;
    partner = nullptr;
    // The group each place belongs to: its list entry travels with whatever lies there.
    std::vector<std::string> placeGroup(pieces.size());
    for (const auto& owned : pieces) {
        if (owned->slot >= 0 && size_t(owned->slot) < pieces.size()) {
            placeGroup[size_t(owned->slot)] = hom::PlaceCustomData(owned.get());
        }
    }
    auto sameText = [](const std::string& a, const std::string& b) {
        return util::ToLower(a) == util::ToLower(b);
    };
    // Pieces already right, without an item or in motion are left out, both as the piece to move
    // and as its partner.
    auto astray = [this](hom::HOMSwapPiece* p) {
        return p != nullptr && p->item != nullptr && !IsCorrect(p, -1) && !IsItemAnimating(p->item, 4);
    };
    std::vector<hom::HOMSwapPiece*> order;
    // The selected piece is tried first, so a hint given after a pick completes that exchange
    // where it can.
    if (astray(selection)) {
        order.push_back(selection);
    }
    for (const auto& owned : pieces) {
        if (owned.get() != selection && astray(owned.get())) {
            order.push_back(owned.get());
        }
    }
    for (hom::HOMSwapPiece* p : order) {
        const int home = IndexOfItem(p);
        if (home < 0) {
            continue;
        }
        const std::string& own = placeGroup[size_t(home)];
        for (const auto& owned : pieces) {
            hom::HOMSwapPiece* q = owned.get();
            // The partner has to lie in the group p belongs to and be astray itself, so that no
            // piece already right is disturbed.
            if (q == p || !astray(q) || !sameText(hom::PlaceCustomData(q), own) || !CanSwap(p, q)) {
                continue;
            }
            const int qHome = IndexOfItem(q);
            // True when q also belongs where p lies, so that one exchange settles both. If p lies
            // in A and belongs in B, a piece in B that belongs in A is such a partner.
            const bool both = qHome >= 0 && sameText(placeGroup[size_t(qHome)], hom::PlaceCustomData(p));
            // The first partner found is kept as a fallback, and only one that settles both
            // replaces it.
            if (partner == nullptr || both) {
                piece = p;
                partner = q;
            }
            if (both) {
                return true;
            }
        }
        // The fallback is returned before the next piece is tried, so an earlier piece with a
        // one-sided exchange wins over a later one that could settle both.
        if (partner != nullptr) {
            return true;
        }
    }
    return false;
}

int MORVMinigameTraySwap::Hint(int /*mode*/) {
    if (done || IsEnding() || IsBusy() || room == nullptr) {
        return 0;
    }
    hom::HOMSwapPiece* piece = nullptr;
    hom::HOMSwapPiece* partner = nullptr;
    if (!NextExchange(piece, partner)) {
        return 0;
    }
    // The piece is already in the player's hand, so only its partner is ringed. Otherwise both are
    // shown, even when another piece is selected that has no useful exchange.
    if (piece == selection) {
        room->HintItem(partner->item, 0);
        return 2;
    }
    room->HintItems({partner->item});
    room->HintItem(piece->item, 0);
    return 2;
}

void RegisterMORVSwapKinds(hom::HOMMinigameFactory& factory) {
    factory.Register("lever_swap", &MakeKind<MORVMinigameLeverSwap>, false);
    factory.Register("tray_swap", &MakeKind<MORVMinigameTraySwap>, false);
    factory.Register("morv_pictureswap", &MakeKind<MORVMinigamePictureSwap>, false);
    factory.Register("morv_scaleswap", &MakeKind<MORVMinigameScaleSwap>, false);
    factory.Register("morv_slider", &MakeKind<MORVMinigameLinkSlider>, false);
}
