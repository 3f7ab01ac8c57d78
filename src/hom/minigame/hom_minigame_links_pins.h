#pragma once
// "links_pins": an assembly puzzle whose pieces (room items of the item list) carry up to two joints,
// "J1" and "J2", and whose pins stand fixed on the layout's waypoints of types 1 and 2. A piece joint links
// only to a pin joint and a pin holds at most two pieces. Pieces linked together, directly or through
// pins, share a group id; the puzzle is solved when one group joins the start pin to the end pin and
// holds every piece.
#include <memory>

#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_constructor.h"

namespace hom {

class HOMConstructorJoint : public HOMConstructorLink {
public:
    // On for a pin's joint.
    bool fixed = false;
};

class HOMLinksPinsPiece : public HOMConstructorPiece {
public:
    // Where the piece sits when solved (its item's top-left), or a pin's position.
    math::Vec2 targetPosition{0.0f, 0.0f};
    float targetRotation = 0.0f;
    int groupId = 0;
};

class HOMMinigameLinksPins : public HOMMinigameConstructorBase {
public:
    static constexpr int kPinType = 1;
    static constexpr int kEndPinType = 2;

    explicit HOMMinigameLinksPins(HOMRoom* room = nullptr);

    void Solve() override;
    void EndRound(bool skip, bool won) override;
    std::unique_ptr<HOMConstructorPiece> NewPiece() override;
    void DisconnectPiece(HOMConstructorPiece* piece) override;
    bool CanConnect(HOMConstructorLink* candidate, HOMConstructorLink* link) override;
    // The pins, made once the item list's pieces are built.
    void OnPiecesBuilt() override;
    // The entry's joints "J1" and "J2".
    void AddLinks(HOMConstructorPiece* piece, int index) override;
    bool IsAssembled() override;
    // The base calls it when a piece has linked: the linked picture, then a fresh group for its chain.
    void ShowLinkedImage(HOMConstructorPiece* piece) override;

    // Gives the piece, and every piece linked to it, the id.
    void FloodGroup(HOMConstructorPiece* piece, int id);
    static bool IsPinJoint(const HOMConstructorLink* link);
    static HOMLinksPinsPiece* AsPiece(HOMConstructorPiece* piece) {
        return static_cast<HOMLinksPinsPiece*>(piece);
    }

    HOMLinksPinsPiece* startPin = nullptr;
    HOMLinksPinsPiece* endPin = nullptr;
    // The next free group id.
    int groupCounter = 0;
};

} // namespace hom
