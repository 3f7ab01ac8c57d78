#pragma once
// Rotating combination locks: a switch shows its variation as a turn of its one picture (variation v of n
// stands at v / n x 360 degrees). Clicks turn it at a set speed, queuing turns while it is still on its
// way; the dragging kind leaves clicks to the player's drag and snaps the dropped switch to a variation.
#include <deque>
#include <memory>
#include <vector>

#include "foundation/angles.h"
#include "hom/minigame/hom_minigame_combi.h"

namespace hom {

// One switch whose picture is turning toward its queued angles.
struct HOMCombiRotation {
    HOMCombiSwitch* sw = nullptr;
    math::AngleTracker tracker;
    // Degrees; the first is the one being approached.
    std::deque<float> targets;
    // The switch stood right after the last queued turn.
    bool correct = false;
};

class HOMMinigameCombiRotate : public HOMMinigameCombi {
public:
    explicit HOMMinigameCombiRotate(HOMRoom* room = nullptr);
    ~HOMMinigameCombiRotate() override;

    void ReadParams() override;
    void Stop() override;
    void Tick(float dt) override;
    void Solve() override;
    int Hint(int mode) override;
    bool IsBusy() override;
    int TurnSwitch(HOMMinigameItem& item, bool alt) override;
    void SetSwitchImage(HOMItem* item, const std::string& name, int variation) override;
    bool UsesVariationSprites() override { return false; }

    virtual void OnRotationDone(HOMCombiSwitch& sw);

    HOMCombiRotation* FindRotation(const HOMItem* item) const;
    // The item repeated once per click it needs to come right, its direction from its list position.
    std::vector<HOMItem*> ClicksFor(size_t index) const;
    // variation / count x 360.
    static float AngleOf(int variation, int count);

    std::vector<std::unique_ptr<HOMCombiRotation>> rotations;
    float rotateSpeed = 0.0f;
    bool turning = false;
    bool darkenIncorrect = false;
};

class HOMMinigameCombiDragRotate : public HOMMinigameCombiRotate {
public:
    explicit HOMMinigameCombiDragRotate(HOMRoom* room = nullptr);
    ~HOMMinigameCombiDragRotate() override;

    void Solve() override;
    int Hint(int mode) override;
    bool IsBusy() override;
    int TurnSwitch(HOMMinigameItem& item, bool alt) override;

    void OnDragged(HOMItem* item);
    void OnDragEnded(HOMItem* item);

    bool dragging = false;
};

} // namespace hom
