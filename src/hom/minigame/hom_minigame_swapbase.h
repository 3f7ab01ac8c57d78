#pragma once
// Puzzles whose pieces sit on positions and are exchanged two at a time, by two clicks or by dragging
// one onto another, until each is back on its own position (and, with rotation, upright). A kind
// supplies the pieces and the rule which two may be exchanged; the picture swap is the plain kind.
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_base.h"

struct ItemListRow;

namespace hom {

class HOMItemManipulator;
struct HOMLayoutWaypoint;

struct HOMSwapPiece {
    HOMItem* item = nullptr;
    // Travels with the position: what AddSwapItem was given for it.
    const void* slotData = nullptr;
    HOMLayoutWaypoint* waypoint = nullptr;
    // Travels with the position.
    float baseRotation = 0.0f;
    int rotation = 0;
    // Index of the position the piece occupies; home when it equals the piece's own index.
    int slot = 0;
    bool pendingCorrect = false;
};

class HOMMinigameSwapBase : public HOMMinigameBase {
public:
    static constexpr int kKindCode = 5;

    explicit HOMMinigameSwapBase(HOMRoom* room = nullptr);
    ~HOMMinigameSwapBase() override;

    bool CanLeave() override { return !solving; }
    void Load(const MinigameInfo* data) override;
    void ReadParams() override;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    void Solve() override;
    void Win(bool onlyConfigured) override;
    int ClickItem(HOMMinigameItem& handle) override;
    int Hint(int mode) override;
    void OnClickEmpty() override;
    void OnClickOutside() override;
    int AltClickItem(HOMMinigameItem& handle) override;
    void OnCorrectItem(HOMItem* item, bool playSound) override;
    bool IsBusy() override;

    virtual void SolveStep();
    virtual void BuildPieces() = 0;
    virtual bool CanSwap(HOMSwapPiece* a, HOMSwapPiece* b) = 0;
    virtual bool SwapMovesItems() { return true; }
    virtual bool IsSelectable(HOMSwapPiece* /*piece*/) { return true; }
    virtual void AddSwapItem(const std::string& name, const void* slotData);
    virtual void ApplyRotation(HOMSwapPiece* piece);
    virtual void Shuffle();
    virtual void SwapEntries(HOMSwapPiece* a, HOMSwapPiece* b);
    virtual void RotateEntry(HOMSwapPiece* piece);
    // index -1 looks the piece up.
    virtual bool IsInPlace(HOMSwapPiece* piece, int index, bool rotated);
    virtual bool IsCorrect(HOMSwapPiece* piece, int index);
    virtual void OnSolved() {}
    virtual HOMSwapPiece* NewEntry() { return new HOMSwapPiece(); }
    virtual void DropPiece(HOMSwapPiece* piece);

    int IndexOfItem(const HOMSwapPiece* piece) const;
    HOMSwapPiece* FindPiece(const HOMItem* item) const;

    std::vector<std::unique_ptr<HOMSwapPiece>> pieces;
    HOMSwapPiece* selection = nullptr;
    HOMSwapPiece* hover = nullptr;
    int alignment = -1;
    bool shuffling = false;
    int rotateSteps = -1;
    bool darkenIncorrect = false;
    bool lockCorrect = false;
    bool useLayoutRotate = false;
    bool disableToggle = false;
    bool enableFX = false;
    bool sameGroupSwap = false;
    bool solving = false;
    // Owned by the room's item list while it is there.
    HOMItemManipulator* rotator = nullptr;
    bool dragItems = false;
    bool dragMoved = false;
    math::Vec2 pressPoint{0.0f, 0.0f};
    math::Vec2 grabOffset{0.0f, 0.0f};
    math::Vec2 dragStart{0.0f, 0.0f};
    int savedDepth = 0;
    HOMSwapPiece* lastDeselected = nullptr;

    static constexpr const char* kRotatorName = "__MINIGAME_ROTATOR_ITEM_";

protected:
    void ClearHighlights();
    void ClearSelection();
    // The shared tail of an accepted exchange by click, drop or hint.
    // SwapEntries(a, b) with its rotations, correct marks and effects (at b first when asked).
    void ExchangeNow(HOMSwapPiece* a, HOMSwapPiece* b, bool effectAtBFirst);
    // Drops the selection as a click on it does.
    void Deselect();
    float AngleOf(const HOMSwapPiece* piece) const;
    void TurnUpright(HOMSwapPiece* piece);
    void UpdateRotator();
    bool ClickRotatesPieces() const;
    static void OnRotatorEvent(HOMItemManipulator* manipulator, int event, void* user);
};

class HOMMinigamePictureSwap : public HOMMinigameSwapBase {
public:
    explicit HOMMinigamePictureSwap(HOMRoom* room = nullptr);

    void Load(const MinigameInfo* data) override;
    void BuildPieces() override;
    bool CanSwap(HOMSwapPiece* /*a*/, HOMSwapPiece* /*b*/) override { return true; }
    void ApplyRotation(HOMSwapPiece* piece) override;
    void OnSolved() override;

    bool customCorrectSprite = false;
    bool correctAfterComplete = false;
};

} // namespace hom
