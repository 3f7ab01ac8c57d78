#pragma once
// A hidden-object scene opened from inside another hidden-object game (its parent) that collects what the
// parent still needs: its entries are the room items the parent lacks, clicks are judged by the parent,
// the parent's list stays in charge, and the scene closes when the parent closes.
#include "hom/minigame/hom_minigame_ho.h"

namespace hom {

class HOMMinigameHOSlave : public HOMMinigameHO {
public:
    explicit HOMMinigameHOSlave(HOMRoom* room = nullptr);
    ~HOMMinigameHOSlave() override;

    void Load(const MinigameInfo* data) override;
    using HOMMinigameHO::Load;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    void Solve() override;
    bool SaveState(const MinigameInfo& data) override;
    int ClickItem(HOMMinigameItem& gameItem) override;
    int UseItemOn(HOMMinigameItem& item, const ItemInfo* held) override;
    int HoverItem(HOMMinigameItem& item, const ItemInfo* held) override;
    void OnChildClosed(HOMMinigameBase* child) override;
    bool OnKey(int /*key*/) override { return false; }
    bool IsValidItem(HOMItem* item) override;
    bool CanFind(HOMItem* item) override;
    bool ReportsWrongItems() override;

    void OnParentClosed(HOMMinigameBase* closed);

    HOMMinigameHO* parent = nullptr;
    bool allowGroups = false;
    bool showAllItems = false;
    bool dontCloseEmpty = false;

private:
    void Unsubscribe();

    bool subscribed = false;
};

} // namespace hom
