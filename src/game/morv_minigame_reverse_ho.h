#pragma once
// The reverse hidden-object game: the scene's missing items are handed to the player in an inventory of
// the game's own, and the player drops each one on its place in the scene. The player's own inventory
// is put back when all are placed and whenever the game goes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_base.h"
#include "ui/ui_bindings.h"

namespace hom {
class HOMInventory;
class HOMSubGame;
} // namespace hom

class MORVMinigameReverseHO : public hom::HOMMinigameBase {
public:
    // The framework's close-up kind code.
    static constexpr int kKindCode = 2;
    static constexpr int kInventorySlots = 7;

    explicit MORVMinigameReverseHO(hom::HOMRoom* room = nullptr);
    ~MORVMinigameReverseHO() override;

    bool PassesInputToRoom() override;
    void Load(const MinigameInfo* data) override;
    using hom::HOMMinigameBase::Load;
    void Start() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override {}
    void Solve() override;
    void RenderBack(const math::Vec2& /*offset*/, float /*zoom*/) override {}
    // 2 when an item was hinted, 0 when none.
    int Hint(int mode) override;
    // A drop: the places are invisible items, so the holder reports it as a click on nothing.
    void OnClickEmpty() override;
    virtual void FillInventory();

    static void OnLeaveReleased(void* object, int event, ui::UIWidget* widget);

    // The game's own inventory while it is swapped in, else none.
    hom::HOMInventory* GetOwnInventory() const { return ownInventory; }
    // The player's inventory, put back when the game completes or goes.
    hom::HOMInventory* GetSavedInventory() const { return savedInventory; }

    ui::UIWidget* leaveButton = nullptr;
    // The leave button's handler: it ends with the game.
    ui::UIBindings bindings;
    // In the room's item order.
    std::vector<hom::HOMItem*> itemsToPlace;
    // A game's Name to the item its last hint pointed at.
    std::map<std::string, std::string> lastHinted;
    hom::HOMItem* rewardItem = nullptr;
    bool completed = false;

private:
    // Puts the player's inventory back into its sub-game and on the panel; once.
    void RestoreInventory();

    hom::HOMInventory* ownInventory = nullptr;
    hom::HOMInventory* savedInventory = nullptr;
    // The sub-game whose inventory was swapped; it holds the player's aside meanwhile.
    hom::HOMSubGame* subGame = nullptr;
    // The game's own once the player's is back.
    std::unique_ptr<hom::HOMInventory> lentInventory;
};
