#pragma once
// The switch puzzle: room items that each show one of several variations, stepped by clicks, solved when
// every switch shows variation 0. In combination-lock mode each switch also drives a dial read from the
// record's combination file, and the dials' sequences decide.
#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_base.h"

namespace num {
class CombinationSet;
class Combination;
} // namespace num

namespace hom {

struct HOMCombiSwitch {
    virtual ~HOMCombiSwitch() = default;

    HOMItem* item = nullptr;
    const ItemListRow* entry = nullptr;
    std::string name;
    int variations = 0;
    int correct = 0;
    int current = 0;
    // By variation; empty for numbered images.
    std::vector<std::string> images;
};

class HOMMinigameCombi : public HOMMinigameBase {
public:
    explicit HOMMinigameCombi(HOMRoom* room = nullptr);
    ~HOMMinigameCombi() override;

    void Load(const MinigameInfo* data) override;
    void ReadParams() override;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    void Solve() override;
    void RenderFront(const math::Vec2& offset, float zoom) override;
    int ClickItem(HOMMinigameItem& item) override;
    int Hint(int mode) override;
    void OnClickEmpty() override;
    void OnClickOutside() override;
    int AltClickItem(HOMMinigameItem& item) override;
    void OnTriggerFailed(HOMItem* item) override;

    virtual int TurnSwitch(HOMMinigameItem& item, bool alt);
    virtual void LoadSwitches();
    virtual void LoadCombination();
    virtual void CheckVariations(std::vector<const ItemListRow*>& out);
    virtual void RandomizeSwitches();
    virtual void StepVariation(HOMCombiSwitch& sw, bool odd, bool alt);
    virtual bool IsSwitchCorrect(const HOMCombiSwitch& sw);
    virtual void SetSwitchImage(HOMItem* item, const std::string& name, int variation);
    virtual bool UsesVariationSprites() { return true; }

    // Keeps the dial named like the switch's item in step with a change of variation.
    void SyncDial(HOMCombiSwitch& sw, int direction, int previous);
    num::Combination* FindDial(const HOMItem* item) const;
    HOMCombiSwitch* FindSwitch(const HOMItem* item) const;
    // Clicks in the given direction (+1 or -1) that bring the switch back to its correct variation.
    static int ClicksToCorrect(const HOMCombiSwitch& sw, int direction);
    // The direction of a plain click on a switch at that list position.
    int ClickDirection(bool odd) const;

    std::vector<std::unique_ptr<HOMCombiSwitch>> switches;
    std::unique_ptr<num::CombinationSet> combinations;
    int initialVariation = -1;
    bool reverseDirection = false;
    bool alternateDirection = false;
    bool lockCorrect = false;
    bool altClick = false;
    bool isCombinationLock = false;
    bool customImages = false;
    bool inSetup = false;

protected:
    // The start variation of a randomized switch of that many variations.
    int StartVariation(const ItemListRow* entry, int variations) const;
    // The guards every click passes: a result of 0 or more ends the click with it, -1 lets it go on.
    int PrecheckTurn(HOMItem* item);
};

} // namespace hom
