#pragma once
// The puzzle item ("puzzle"): hosts a physics puzzle ("puzzle/<name>.lua") in the room and hands it the
// pointer; releasing the button plays the item's OnCorrect or OnWrong sound by whether it is solved. It
// is under the pointer while its puzzle holds a piece or a pickable piece is there.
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
    void* GetKindData() override { return puzzle.get(); }

    void ResetPuzzle();
    // Every piece in place.
    bool IsSolved() const;
    // The puzzle holds a piece.
    bool IsHolding() const;

    std::unique_ptr<puzzle::PuzzleSystem> puzzle;
    math::Vec2 lastPointer;
    bool buttonHeld = false;
};

} // namespace hom
