#pragma once
// The item carried on the cursor in the game: an item refused by the room swings in place (+30, -30,
// +30 degrees and back to 0 at 500 degrees a second) before it flies home, and no flight spins. The
// picture in hand is never larger than the bar's icon, so that it stays within the slot it leaves.
#include "hom/rooms/hom_drag_item.h"

class MORVDragItem : public hom::HOMDragItem {
public:
    static constexpr int kRefusedSwings = 4;
    static constexpr float kSwingAngle = 30.0f;
    static constexpr float kSwingSpeed = 500.0f;

    void Update(float step) override;
    void RenderReturn(RETURN_ITEM& flight) override;
    void StartReturn(bool refused) override;
    math::Vec2 GetPictureSize() const override;

    float GetLastStep() const { return lastStep; }

    // One frame of the swing: the angle moves toward its next end and the swings left drop on reaching it.
    static void Swing(float& angle, int& swings, float step);

private:
    float lastStep = 0.0f;
};
