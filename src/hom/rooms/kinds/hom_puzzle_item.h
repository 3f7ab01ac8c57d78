#pragma once
// The puzzle item ("puzzle"): hosts a physics puzzle ("puzzle/<name>.lua") in the room and hands it the
// pointer; releasing the button plays the item's OnCorrect or OnWrong sound by whether it is solved, and
// the release that solves it runs the item's OnUse. It is under the pointer while its puzzle holds a piece
// or a pickable piece is there. Where its pieces lie is kept in the item's saved record.
#include <memory>
#include <string>

#include "hom/minigame/puzzle_system.h"
#include "hom/rooms/hom_item.h"

namespace hom {

class HOMPuzzleItem : public HOMItem {
public:
    explicit HOMPuzzleItem(HOMRoom* room);
    ~HOMPuzzleItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderDebugText(const math::Vec2& offset, float zoom) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    // The puzzle's objects, whatever the item's own flags.
    bool HitTest(const math::Vec2& point) override;
    // The puzzle takes its input in Update.
    void OnClick(int) override {}
    // Loads the puzzle of that name; the image name stays.
    void SetImage(const std::string& name) override;
    std::string GetKindName() const override { return "puzzle"; }
    // The pieces' places and turns go in the record's state text (the item has no state machine).
    void CopyToRecord(HOMItemSaveRecord& record) const override;
    void ApplySavedRecord(const HOMItemSaveRecord& record) override;
    void* GetKindData() override { return puzzle.get(); }

    void ResetPuzzle();
    // Every piece in place.
    bool IsSolved() const;
    // The puzzle holds a piece.
    bool IsHolding() const;

    std::unique_ptr<puzzle::PuzzleSystem> puzzle;
    math::Vec2 lastPointer;
    bool buttonHeld = false;

private:
    // "pieces:" then "number:x,y,turn;" per object; empty when it would not fit the record.
    std::string PiecesText() const;
    void ApplyPieces(const std::string& text);

    // Read from the record before the puzzle was loaded.
    std::string savedPieces;
    // The text last stored, and the one of the frame before.
    std::string storedPieces;
    std::string lastPieces;
};

} // namespace hom
