#pragma once
// Puzzles about the order of overlapping items: a click sends an item to the lowest layer and lifts the
// ones that were below it, until the kind reports the order correct.
#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_base.h"

namespace hom {

struct HOMLayerEntry {
    HOMItem* item = nullptr;
    int value = 0;
    // The item's layer when it was added.
    int layer = 0;
};

class HOMMinigameLayerBase : public HOMMinigameBase {
public:
    static constexpr int kKindCode = 11;

    explicit HOMMinigameLayerBase(HOMRoom* room = nullptr);
    ~HOMMinigameLayerBase() override;

    void Load(const MinigameInfo* data) override;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    int ClickItem(HOMMinigameItem& handle) override;
    void OnClickOutside() override;

    virtual void BuildEntries() = 0;
    virtual void Shuffle() = 0;
    virtual bool CanSelect(HOMLayerEntry* entry) = 0;
    virtual bool IsEntryCorrect(HOMLayerEntry* entry) = 0;
    virtual bool AllCorrect() = 0;
    virtual void ComputeLayerRange();
    virtual HOMLayerEntry* AddLayerItem(const std::string& name, int value);
    virtual int GetTargetLayer() { return lowestLayer; }
    virtual void MoveToLayer(HOMLayerEntry* entry, int layer);

    HOMLayerEntry* FindEntry(const HOMItem* item) const;

    std::vector<std::unique_ptr<HOMLayerEntry>> entries;
    HOMLayerEntry* hovered = nullptr;
    int lowestLayer = 0;
    int highestLayer = 1;

private:
    void ClearHover();
};

} // namespace hom
