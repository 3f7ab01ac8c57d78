#pragma once
// Switch groups: the player turns triggers, and each turn of a trigger steps every switch of the groups it
// names ("lid[ringA:1,ringB:-2,ringC]"), once the trigger has finished animating. The rotating kind shows
// a switch's variation as a rotation and turns it there at a set speed, one queued turn after another.
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/angles.h"
#include "hom/minigame/hom_minigame_combi.h"

namespace hom {

struct HOMCombiTrigger : HOMCombiSwitch {
    bool pending = false;
    // (group, variations per turn)
    std::vector<std::pair<std::string, int>> steps;
};

// One switch turning toward its queued angles.
struct HOMCombiGroup {
    HOMCombiSwitch* sw = nullptr;
    math::AngleTracker angle;
    // Degrees; the first is the one being approached.
    std::deque<float> queue;
};

class HOMMinigameCombiSwitch : public HOMMinigameCombi {
public:
    explicit HOMMinigameCombiSwitch(HOMRoom* room = nullptr);
    ~HOMMinigameCombiSwitch() override;

    void ReadParams() override;
    void Tick(float dt) override;
    int Hint(int mode) override;
    // A turned trigger's steps are still to come: the switches do not stand where the hint would read them.
    bool HintWaits() override;
    int AltClickItem(HOMMinigameItem& item) override;
    int TurnSwitch(HOMMinigameItem& item, bool alt) override;
    void CheckVariations(std::vector<const ItemListRow*>& out) override;
    void RandomizeSwitches() override;
    bool UsesVariationSprites() override { return false; }

    virtual void ApplyGroupStep(const std::string& group, int steps);

    // "a:1, b:-2, c" as (a, 1), (b, -2), (c, 1).
    static std::vector<std::pair<std::string, int>> ParseSteps(const std::string& inner);
    // (value + steps) wrapped into 0 .. variations - 1.
    static int Wrap(int64_t value, int variations);
    HOMCombiTrigger* FindTrigger(const HOMItem* item);
    // The trigger whose clicks bring every switch home in the fewest clicks, read from the switches
    // themselves; none when no mix of clicks does.
    HOMCombiTrigger* TriggerTowardHome();

    std::vector<std::unique_ptr<HOMCombiTrigger>> triggers;
    bool rotateTriggers = false;
    bool staticTriggers = false;

protected:
    // Shows the trigger's variation: by image or rotation, or not at all with StaticTriggers.
    void ShowTrigger(HOMCombiTrigger& trigger, bool animate, float from);
};

class HOMMinigameCombiSwitchRot : public HOMMinigameCombiSwitch {
public:
    explicit HOMMinigameCombiSwitchRot(HOMRoom* room = nullptr);
    ~HOMMinigameCombiSwitchRot() override;

    void Load(const MinigameInfo* data) override;
    void Stop() override;
    void Tick(float dt) override;
    int TurnSwitch(HOMMinigameItem& item, bool alt) override;
    void SetSwitchImage(HOMItem* item, const std::string& name, int variation) override;
    void ApplyGroupStep(const std::string& group, int steps) override;
    bool HintWaits() override { return !turns.empty() || HOMMinigameCombiSwitch::HintWaits(); }

    HOMCombiGroup* FindTurn(const HOMItem* item);

    std::vector<std::unique_ptr<HOMCombiGroup>> turns;
    float rotateSpeed = 180.0f;
    bool inClick = false;
};

} // namespace hom
