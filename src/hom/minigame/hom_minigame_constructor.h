#pragma once
// The base of the assembly puzzles: pieces are the room items of the game's item list, scattered over the
// layout's type-0 waypoints with random rotation steps; the player drags a piece and drops it, or clicks
// it to turn it one step. A dropped piece attaches when each of its links finds a free matching link of
// another piece close by and all of them agree on one small shift, which is then applied. The kinds build
// the links, say which links fit and when the whole is assembled.
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_base.h"

namespace hom {

class HOMConstructorPiece;

// A connection point of a piece.
class HOMConstructorLink {
public:
    virtual ~HOMConstructorLink() = default;

    // The piece item's centre plus the offset turned with the item; the offset alone without an item.
    math::Vec2 GetWorldPos() const;

    // From the piece item's centre at rotation 0.
    math::Vec2 offset{0.0f, 0.0f};
    HOMConstructorPiece* piece = nullptr;
    // The links it is joined to (not owned).
    std::vector<HOMConstructorLink*> connections;
};

class HOMConstructorPiece {
public:
    virtual ~HOMConstructorPiece() = default;

    HOMItem* item = nullptr;
    const ItemListRow* entry = nullptr;
    // 0 .. rotate angles - 1.
    int rotationStep = 0;
    // The item's depth when the piece was built.
    int layer = 0;
    math::Vec2 homePosition{0.0f, 0.0f};
    // Set by the kind once the piece is in its final place: it cannot be taken and keeps its layer.
    bool placed = false;
    // The entry's "CustomLinkedSprite": the picture while attached (empty: no change).
    std::string linkedImage;
    std::string image;
    std::vector<std::unique_ptr<HOMConstructorLink>> links;
};

class HOMMinigameConstructorBase : public HOMMinigameBase {
public:
    static constexpr int kKindCode = 17;
    // Screen fractions.
    static constexpr float kSnapRadius = 0.04f;
    static constexpr float kShiftAgreement = 0.02f;

    explicit HOMMinigameConstructorBase(HOMRoom* room);
    ~HOMMinigameConstructorBase() override;

    using HOMMinigameBase::Load;
    bool CanCheatSolve() override;
    void Load(const MinigameInfo* data) override;
    void Start() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    void Solve() override;
    bool NextRound(int round) override;
    void OnClickOutside() override;
    void OnCorrectItem(HOMItem* item, bool playSound) override;

    virtual bool CanPick(HOMConstructorPiece* piece);
    virtual bool IsPieceFree(HOMConstructorPiece* piece);
    // A hook for the kinds; the base never calls it.
    virtual bool TestPiece(HOMConstructorPiece* /*piece*/) { return false; }
    virtual void BuildPieces();
    virtual void ScatterPieces();
    virtual void ArrangeLayers(bool refresh);
    virtual std::unique_ptr<HOMConstructorPiece> NewPiece();
    virtual void ApplyRotation(HOMConstructorPiece* piece);
    virtual void ReleaseHeld(HOMConstructorPiece* piece);
    // pivot: where the turn happens; none lets the item keep its place.
    virtual void RotatePiece(HOMConstructorPiece* piece, const math::Vec2* pivot, int direction);
    virtual HOMConstructorLink* FindSnapLink(HOMConstructorLink* link);
    virtual void ConnectLinks(HOMConstructorLink* a, HOMConstructorLink* b);
    virtual void DisconnectPiece(HOMConstructorPiece* piece);
    virtual bool TryAttach(HOMConstructorPiece* piece, math::Vec2& shift);
    virtual bool CanConnect(HOMConstructorLink* /*candidate*/, HOMConstructorLink* /*link*/) { return true; }
    virtual void OnPiecesBuilt() {}
    virtual bool SkipsEntry(HOMItem* /*item*/, const ItemListRow& /*entry*/) { return false; }
    virtual void AddLinks(HOMConstructorPiece* /*piece*/, int /*index*/) {}
    virtual bool CanWin() { return true; }
    virtual bool IsAssembled() { return false; }
    virtual void ShowLinkedImage(HOMConstructorPiece* piece);
    virtual void ShowUnlinkedImage(HOMConstructorPiece* piece);
    // Two slots, one for each of the item animation's movement-finished lists.
    virtual void SnapPiece(HOMConstructorPiece* piece);
    virtual void SnapPieceAfterMove(HOMConstructorPiece* piece);

    HOMConstructorPiece* FindPiece(const HOMItem* item) const;

    std::vector<std::unique_ptr<HOMConstructorPiece>> pieces;
    HOMConstructorPiece* held = nullptr;
    HOMConstructorPiece* hovered = nullptr;
    int highestLayer = 0;
    int lowestLayer = 0;
    math::Vec2 grabPosition{0.0f, 0.0f};
    math::Vec2 grabOffset{0.0f, 0.0f};
    math::Vec2 returnPosition{0.0f, 0.0f};
    // The pointer moved more than 2 pixels since the piece was taken.
    bool moved = false;
    // Rotation steps in a full turn; below 2 pieces do not turn.
    int rotateAngles = 0;
    bool alwaysReshuffle = false;
    bool enableFX = false;
    bool enableDragReturn = false;
    bool constrainDragReturn = false;

protected:
    // The item's rotation brought onto the nearest step, recorded; the step.
    int SnapRotationToStep(HOMItem* item);
    void SetHighlight(HOMConstructorPiece* piece, bool on);

private:
    static void OnMoveFinished(HOMItem* item, int64_t key, intptr_t game);
    static void OnMoveFinishedAlt(HOMItem* item, int64_t key, intptr_t game);
    void ListenToMoves(bool on);
};

} // namespace hom
