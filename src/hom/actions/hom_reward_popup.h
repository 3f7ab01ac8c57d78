#pragma once
// The reward popup: the panel "ui/gain_item.ui" with the picture, name and text of an item the player
// has been given, while the item flies to the inventory. Rewards given while it shows wait their turn.
#include <deque>
#include <memory>
#include <string>

#include "foundation/vec2.h"

struct ItemInfo;

namespace ui {
class UIWidget;
}

namespace hom {

class HOMRoom;
class HOMItemTransition;

class HOMRewardPopup {
public:
    struct Reward {
        std::string item;
        std::string text;
        int count = 1;
        HOMRoom* room = nullptr;
    };
    using ShowFunction = void (*)(HOMRoom* room, const ItemInfo* record, HOMItemTransition* transition,
                                  void* user);
    using CloseFunction = void (*)(HOMRoom* room, const ItemInfo* record, void* user);

    static constexpr const char* kPopupFile = "ui/gain_item.ui";

    static HOMRewardPopup& Instance();
    // Tests only: deletes the popup; the next Instance() makes a fresh one.
    static void ResetForTests();

    HOMRewardPopup();
    ~HOMRewardPopup();
    HOMRewardPopup(const HOMRewardPopup&) = delete;
    HOMRewardPopup& operator=(const HOMRewardPopup&) = delete;

    // Shows the reward now (the result of showing it) or queues it behind the one showing (true; no
    // transition). outTransition may be null.
    bool Give(const std::string& item, const std::string& text, int count, HOMRoom* room,
              HOMItemTransition** outTransition);
    // Every queued reward goes to the inventory at once and the popup closes.
    void Flush();
    // The inventory's name for a reward: the item its record adds (AddInventory) when it names one, as its
    // flight to the bar adds, else the reward itself.
    static std::string InventoryName(const std::string& item);
    void OnOK();

    bool IsShowing() const { return showing; }
    size_t GetQueuedCount() const { return queue.size(); }
    const ItemInfo* GetRecord() const { return record; }
    HOMItemTransition* GetTransition() const { return transition; }

    ui::UIWidget* panel = nullptr;
    ui::UIWidget* title = nullptr;
    ui::UIWidget* prompt = nullptr;
    ui::UIWidget* icon = nullptr;
    ui::UIWidget* okButton = nullptr;
    math::Vec2 iconPosition;
    std::string defaultTitle;

    struct {
        ShowFunction function = nullptr;
        void* user = nullptr;
    } onShow;
    struct {
        CloseFunction function = nullptr;
        void* user = nullptr;
    } onClose;

private:
    bool Show(const std::string& item, const std::string& text, int count, HOMRoom* room,
              HOMItemTransition** outTransition, bool queued);
    bool PanelShowing() const;
    // Finds the panel and its widgets (again when the popup was registered anew).
    void Bind();

    HOMRoom* room = nullptr;
    const ItemInfo* record = nullptr;
    HOMItemTransition* transition = nullptr;
    bool showing = false;
    std::deque<Reward> queue;
};

} // namespace hom
