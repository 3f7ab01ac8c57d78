#pragma once
// The game's room: the framework's room whose messages go to the game screen's tooltip, whose idle
// player sees an item glint now and then when the settings' "Show hints" is ticked, whose inventory
// names show over their slot, and whose failed combinations and incomplete sets answer with one of ten
// texts picked at random.
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "game/gallery_ledger.h"
#include "hom/rooms/hom_room.h"

namespace ui {
class UIWidget;
}

class MORVRoom : public hom::HOMRoom {
public:
    // The inventory name stands on a plate fitted round it, this far above its slot and centred over it,
    // with this much room on either side of the name.
    static constexpr float kItemNameOffsetY = -0.09f;
    static constexpr float kItemNamePadding = 0.01f;

    // Seconds the view takes to bring a hinted item that lies outside it into view.
    static constexpr float kHintScrollSeconds = 0.6f;
    // A hint at the bar's slots rather than at a thing of the room; the slots are rung together when no
    // further apart than this (screen fractions), as two neighbours are.
    static constexpr int kBarTarget = 2;
    static constexpr float kBarRingSpan = 0.1f;

    MORVRoom();

    void Exit() override;
    void Update(float dt) override;
    // A pooled room is used again for the next room: the ledger's record of what it showed goes with it.
    void Unload() override;
    void OnRelease(int button, const math::Vec2& pos) override;
    void OnReleaseOverUI(int button, const math::Vec2& pos) override;
    void ShowMessage(const std::string& textId, float seconds, int priority) override;
    bool IsShowingMessage() override;
    // A hint's text shows as the hint's line (MORVGameUI::ShowHintLine); dropped while the tutorial speaks.
    void ShowHintText(const std::string& hintName, float seconds, hom::HOMItem* item, int mode) override;
    void ShowHintLine(const std::string& textId, float seconds);
    // Flies the hint button's sparkles to the item, or says there is nothing to hint.
    void HintItem(hom::HOMItem* item, int mode) override;
    // Scrolls a hinted item of this room that lies outside the view into it.
    void BringIntoView(const hom::HOMItem& item);
    // The view stands at once where the item is in it (centred on it as far as the room's edges allow).
    void ShowAtOnce(const hom::HOMItem& item);
    // Not over the game screen's buttons, nor while the pointer rests where it stood when the room was
    // entered.
    bool CanEdgeScroll() override;
    void OnLoaded() override;
    void HintItems(const std::vector<hom::HOMItem*>& list) override;
    // A thing whose step waits for something the player does not hold is not hinted: the hint goes to the
    // way of getting it instead.
    bool CanHintItem(hom::HOMItem* item) override;
    // The thing is a plain picture with no use of its own (no action, nothing to take): its step is done
    // by bringing it a held item, and the player holds none it takes now.
    static bool WantsItemNotHeld(const hom::HOMItem& item);
    // The held item such a thing takes now (the first its combination rules name), by name; empty when
    // the thing is not one of those or the player holds none it takes.
    static std::string HeldItemTaken(const hom::HOMItem& item);
    // The same for a thing of any room, by its record and kind ("sprite" or empty for a plain one).
    static std::string HeldItemTaken(const ItemInfo* data, const std::string& kind);
    // The hint text of bringing the held item to the thing: the hints' record named "<held>><thing>",
    // else the thing's own hint; the room's text when the thing is in the room the player is in.
    std::string HeldItemHintText(const std::string& held, const ItemInfo& thing);
    // Rings the bar's slots of the named items, where a step of the bar is done (one held item dropped on
    // another's slot), the bar turned to show them; false when the bar does not hold them all.
    bool HintBarItems(const std::vector<std::string>& names);
    void SparkleItem(hom::HOMItem* item) override;
    // The name of the inventory entry or scene item under the pointer.
    void ShowTooltip(const ItemInfo* itemInfo, hom::HOMItem* item) override;
    std::string GetCombineFailedText() override;
    std::string GetNeedCompleteSetText() override;
    // An item whose first MetaData entry names the room it leads to.
    bool IsExit(const hom::HOMItem& item) const override;

    const math::Counter& GetGlintTimer() const { return glintTimer; }
    ui::UIWidget* GetItemNameWidget() const { return itemName; }

private:
    // The offset that shows the item (centred on it when asked, else only when it lies outside the view),
    // within the room's bounds; false when this room does not scroll.
    bool OffsetShowing(const hom::HOMItem& item, bool centred, math::Vec2& end);

    math::Counter glintTimer;
    gallery::LedgerShown ledger;
    ui::UIWidget* itemName = nullptr;
    // Where the pointer stood as the room was entered; edge scrolling waits until it moves from there.
    math::Vec2 pointerAtEntry;
    bool edgeScrollWaits = false;
};
