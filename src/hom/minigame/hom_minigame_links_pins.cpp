/*
 * Keeps track of which pieces and pins hang together by stamping each linked chain with one group
 * id, so that the solved test only compares numbers. Pieces get their joints and a first id in
 * AddLinks, then OnPiecesBuilt appends the pins to the same list, where a pin differs by having no
 * item. Linking or disconnecting a piece floods the affected chains with new ids from
 * groupCounter, and IsAssembled reads the result. Solve takes everything apart first and then
 * sends each item to its stored target.
 */
#include "hom/minigame/hom_minigame_links_pins.h"

#include <string>
#include <vector>

#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"

namespace hom {

namespace {

const char* const kJointKeys[] = {"J1", "J2"};

} // namespace

HOMMinigameLinksPins::HOMMinigameLinksPins(HOMRoom* gameRoom) : HOMMinigameConstructorBase(gameRoom) {}

std::unique_ptr<HOMConstructorPiece> HOMMinigameLinksPins::NewPiece() {
    return std::make_unique<HOMLinksPinsPiece>();
}

bool HOMMinigameLinksPins::IsPinJoint(const HOMConstructorLink* link) {
    const auto* joint = dynamic_cast<const HOMConstructorJoint*>(link);
    return joint != nullptr && joint->fixed;
}

// A joint offset is the item's size scaled by the entry's value: a size of (0.2, 0.1) with J1 at
// (0.5, 1) gives (0.1, 0.1). Without an item the size is zero, so the joints sit at offset zero.
// Each piece starts in a group of its own.
void HOMMinigameLinksPins::AddLinks(HOMConstructorPiece* piece, int /*index*/) {
    if (piece == nullptr) {
        return;
    }
    HOMLinksPinsPiece* own = AsPiece(piece);
    if (piece->item != nullptr) {
        own->targetPosition = piece->homePosition;
        own->targetRotation = piece->item->rotation;
    }
    if (piece->entry != nullptr) {
        const math::Vec2 size = piece->item != nullptr ? piece->item->size : math::Vec2(0.0f, 0.0f);
        for (const char* key : kJointKeys) {
            if (!piece->entry->Params.Has(key)) {
                continue;
            }
            const math::Vec2 value = piece->entry->Params.GetVec2(key, 0.0f, 0.0f);
            auto joint = std::make_unique<HOMConstructorJoint>();
            joint->piece = piece;
            joint->offset = math::Vec2(size.x * value.x, size.y * value.y);
            piece->links.push_back(std::move(joint));
        }
    }
    own->groupId = groupCounter++;
}

void HOMMinigameLinksPins::OnPiecesBuilt() {
    startPin = nullptr;
    endPin = nullptr;
    if (!layout) {
        return;
    }
    for (const auto& owned : layout->GetWaypointList()) {
        const HOMLayoutWaypoint* waypoint = owned.get();
        if (waypoint->Type != kPinType && waypoint->Type != kEndPinType) {
            continue;
        }
        auto pin = std::make_unique<HOMLinksPinsPiece>();
        pin->targetPosition = waypoint->Pos;
        auto joint = std::make_unique<HOMConstructorJoint>();
        joint->fixed = true;
        joint->piece = pin.get();
        joint->offset = waypoint->Pos;
        pin->links.push_back(std::move(joint));
        pin->groupId = groupCounter++;
        // The first two waypoints of the end type, in layout order, become the start and the end
        // pin; a further one is just another pin. The raw pointers stay good when pieces grows,
        // because it holds the pins through unique_ptr.
        if (waypoint->Type == kEndPinType) {
            if (startPin == nullptr) {
                startPin = pin.get();
            } else if (endPin == nullptr) {
                endPin = pin.get();
            }
        }
        pieces.push_back(std::move(pin));
    }
}

bool HOMMinigameLinksPins::CanConnect(HOMConstructorLink* candidate, HOMConstructorLink* link) {
    if (candidate == nullptr || link == nullptr) {
        return false;
    }
    // Piece joints never link to each other directly, and a pin holds at most two pieces.
    return IsPinJoint(candidate) != IsPinJoint(link) && candidate->connections.size() < 2 &&
           link->connections.size() < 2;
}

// The id doubles as the visited mark, which ends the walk on closed chains. It must therefore be a
// fresh one: a piece that already carries it is skipped together with everything behind it.
void HOMMinigameLinksPins::FloodGroup(HOMConstructorPiece* piece, int id) {
    // Depth first, with a stack of our own so that a long chain cannot run the call stack out.
    std::vector<HOMConstructorPiece*> pending{piece};
    while (!pending.empty()) {
        HOMConstructorPiece* next = pending.back();
        pending.pop_back();
        if (next == nullptr || AsPiece(next)->groupId == id) {
            continue;
        }
        AsPiece(next)->groupId = id;
        // Walking backwards makes the first joint's first connection the next one popped.
        for (auto joint = next->links.rbegin(); joint != next->links.rend(); ++joint) {
            for (auto linked = (*joint)->connections.rbegin(); linked != (*joint)->connections.rend();
                 ++linked) {
                pending.push_back((*linked)->piece);
            }
        }
    }
}

void HOMMinigameLinksPins::ShowLinkedImage(HOMConstructorPiece* piece) {
    HOMMinigameConstructorBase::ShowLinkedImage(piece);
    if (piece != nullptr) {
        FloodGroup(piece, groupCounter++);
    }
}

void HOMMinigameLinksPins::DisconnectPiece(HOMConstructorPiece* piece) {
    if (piece == nullptr) {
        return;
    }
    // The neighbours are noted before the base call, since the joint connections are the only way
    // to reach them. The floods come after it, so that they do not run through the piece being
    // taken out.
    std::vector<HOMConstructorPiece*> neighbours;
    for (const auto& joint : piece->links) {
        if (!joint->connections.empty()) {
            neighbours.push_back(joint->connections.front()->piece);
        }
    }
    HOMMinigameConstructorBase::DisconnectPiece(piece);
    // With the counter at 7 and the piece between two pins, one side gets 7, the other 8 and the
    // piece 9. Sides still joined some other way both end up with the later id.
    for (HOMConstructorPiece* neighbour : neighbours) {
        FloodGroup(neighbour, groupCounter++);
    }
    if (!neighbours.empty()) {
        FloodGroup(piece, groupCounter++);
    }
}

bool HOMMinigameLinksPins::IsAssembled() {
    if (startPin == nullptr || endPin == nullptr || startPin->groupId != endPin->groupId ||
        startPin->links.size() != 1 || endPin->links.size() != 1) {
        return false;
    }
    // Pins have no item and are passed over, so an unused pin does not block the solution; nor
    // does a piece without joints.
    for (const auto& piece : pieces) {
        if (piece->item != nullptr && !piece->links.empty() &&
            AsPiece(piece.get())->groupId != startPin->groupId) {
            return false;
        }
    }
    return true;
}

void HOMMinigameLinksPins::EndRound(bool skip, bool roundWon) {
    // Both pointers are borrowed from pieces, so they are dropped before the base ends the round.
    startPin = nullptr;
    endPin = nullptr;
    groupCounter = 0;
    HOMMinigameConstructorBase::EndRound(skip, roundWon);
}

void HOMMinigameLinksPins::Solve() {
    if (IsBusy()) {
        return;
    }
    if (held != nullptr) {
        ReleaseHeld(held);
    }
    // All pieces come apart before the first one is placed; in a single loop, a later disconnect
    // could undo a link that SnapPiece has just made.
    for (const auto& piece : pieces) {
        if (piece->item != nullptr) {
            DisconnectPiece(piece.get());
        }
    }
    for (const auto& owned : pieces) {
        HOMItem* item = owned->item;
        if (item == nullptr) {
            continue;
        }
        HOMLinksPinsPiece* piece = AsPiece(owned.get());
        const math::Vec2 target = piece->targetPosition;
        const bool sent = itemAnim && itemAnim->SendItem(item, target.x, target.y, nullptr, -1);
        if (!sent) {
            item->SetPos(target, true);
        }
        // Read after the move was started or made, so a piece put down at once turns about its
        // centre at the target.
        const math::Vec2 centre = item->GetCenter(true);
        if (!(itemAnim &&
              itemAnim->RotateItem(item, item->rotation, piece->targetRotation, centre.x, centre.y, 0, 0))) {
            item->SetRotation(piece->targetRotation);
            item->StoreRecord();
        }
        // A sent item links when its flight ends; one put there at once links now, or the game would
        // stay unsolved.
        if (!sent) {
            SnapPiece(piece);
        }
    }
}

} // namespace hom
