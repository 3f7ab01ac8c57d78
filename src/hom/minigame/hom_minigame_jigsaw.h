#pragma once
// The jigsaw games: the player drags scattered room items back to where the room file put them, turning
// them first when the game has several orientations. The ordered kind blocks pieces until others are
// placed; the multi-round kind plays its pieces in rounds and swaps background items between rounds.
#include <memory>
#include <string>
#include <vector>

#include "foundation/mouse.h"
#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_base.h"

namespace hom {

class HOMJigsawPiece {
public:
    virtual ~HOMJigsawPiece() = default;

    HOMItem* item = nullptr;
    const ItemListRow* entry = nullptr;
    std::string customName;
    std::string customArgs;
    math::Vec2 home{0.0f, 0.0f};
    int rightOrientation = 0;
    int orientation = 0;
    int baseLayer = 0;
    bool placed = false;
    // The drop's result, applied once the item has stopped animating.
    bool pendingPlaced = false;
    bool pendingReturned = false;
};

class HOMOrderedJigsawPiece : public HOMJigsawPiece {
public:
    std::vector<std::string> blockedBy;
};

class HOMMultiRoundJigsawPiece : public HOMOrderedJigsawPiece {
public:
    int round = 1;
};

class HOMMinigameJigsaw : public HOMMinigameBase {
public:
    static constexpr int kKindCode = 6;

    explicit HOMMinigameJigsaw(HOMRoom* room);
    ~HOMMinigameJigsaw() override;

    bool CanCheatSolve() override;
    void Load(const MinigameInfo* data) override;
    void ReadParams() override;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    void Solve() override;
    int Hint(int mode) override;
    void OnClickOutside() override;
    void OnAnimationDone() override;
    void OnCorrectItem(HOMItem* item, bool playSound) override;

    virtual bool CanPick(HOMJigsawPiece* piece);
    virtual bool IsPickable(HOMJigsawPiece* piece);
    virtual bool IsCorrect(HOMJigsawPiece* piece);
    virtual void SolvePiece(HOMJigsawPiece* piece);
    virtual int BuildPieces();
    virtual void Shuffle();
    virtual void UpdatePieces(bool notify);
    virtual std::unique_ptr<HOMJigsawPiece> CreatePiece();
    virtual void SetCustomData(HOMJigsawPiece* piece, const std::string& name, const std::string& args);
    virtual void ApplyPieceLook(HOMJigsawPiece* piece);
    virtual void DropPiece(HOMJigsawPiece* piece);
    virtual void RotatePiece(HOMJigsawPiece* piece, const math::Vec2* pivot, int direction);
    virtual bool IsBackgroundItem(HOMItem* item, const ItemListRow& entry);

    // The orientation index nearest to the item's rotation; the item is snapped to it.
    int OrientationFromRotation(HOMItem* item) const;
    // Within the hooks' snap distance (pixels times the item's scale) of home, on either axis strictly.
    bool IsNearHome(const HOMJigsawPiece* piece) const;
    HOMJigsawPiece* FindPiece(const HOMItem* item) const;
    // Every unplaced piece with an item is placed.
    bool AllPlaced() const;

    std::vector<std::unique_ptr<HOMJigsawPiece>> pieces;
    HOMJigsawPiece* dragged = nullptr;
    HOMJigsawPiece* hovered = nullptr;
    HOMJigsawPiece* hintPiece = nullptr;
    int highestLayer = 0;
    int lowestLayer = 0;
    math::Vec2 pressPosition{0.0f, 0.0f};
    math::Vec2 grabOffset{0.0f, 0.0f};
    math::Vec2 dragStart{0.0f, 0.0f};
    bool moved = false;

    // A press of the left button that came and went between two ticks: a quick click is still a click.
    struct PressLatch : input::MouseListener {
        void OnClick(const input::MouseButton& button, const math::Vec2& pos) override;
        bool seen = false;
        math::Vec2 at{0.0f, 0.0f};
        int frame = 0;
    };
    PressLatch pressLatch;
    // The frame of the last tick: a press is only the game's when the game was ticking as it came.
    int lastTickFrame = -1;

    int rotateAngles = -1;
    bool darkenIncorrect = false;
    bool customCorrectSprite = false;
    bool alwaysReshuffle = false;
    bool sortOnTop = false;
    bool enableDragReturn = false;
    bool constrainDragReturn = false;
    bool enableFX = false;

protected:
    void SetLayer(HOMItem* item, int layer);
    void SortRoom();
    // The item's rotation for the piece's orientation.
    float AngleOf(int orientation) const;
    void ResolvePending();
    bool IsQueuedToMove(HOMItem* item) const;
    void TickDrag();
    void TickHover(bool pressedSinceTick);
    bool TakeQuickPress();
    void ReleaseSelection();
};

class HOMMinigameOrderedJigsaw : public HOMMinigameJigsaw {
public:
    using HOMMinigameJigsaw::HOMMinigameJigsaw;

    void Solve() override;
    void OnCorrectItem(HOMItem* item, bool playSound) override;
    void OnWrongItem(HOMItem* item) override;

    bool IsPickable(HOMJigsawPiece* piece) override;
    bool IsCorrect(HOMJigsawPiece* piece) override;
    int BuildPieces() override;
    std::unique_ptr<HOMJigsawPiece> CreatePiece() override;
    void SetCustomData(HOMJigsawPiece* piece, const std::string& name, const std::string& args) override;

    static bool IsBlocked(const HOMJigsawPiece* piece);
    // Takes the item's name out of every unplaced piece's blocked-by list.
    void Unblock(const std::string& itemName);
};

class HOMMinigameMultiRoundJigsaw : public HOMMinigameOrderedJigsaw {
public:
    using HOMMinigameBase::NextRound;
    using HOMMinigameOrderedJigsaw::HOMMinigameOrderedJigsaw;

    struct BackgroundItem {
        HOMItem* item = nullptr;
        int round = 1;
    };

    void Solve() override;
    void OnCorrectItem(HOMItem* item, bool playSound) override;

    bool IsPickable(HOMJigsawPiece* piece) override;
    bool IsCorrect(HOMJigsawPiece* piece) override;
    int BuildPieces() override;
    std::unique_ptr<HOMJigsawPiece> CreatePiece() override;
    void SetCustomData(HOMJigsawPiece* piece, const std::string& name, const std::string& args) override;
    bool IsBackgroundItem(HOMItem* item, const ItemListRow& entry) override;
    virtual void NextRound();

    static int RoundOf(const HOMJigsawPiece* piece);

    int currentRound = 1;
    std::vector<BackgroundItem> backgroundItems;
};

} // namespace hom
