/*
 * Gives rewards one at a time through a shared panel. Give shows a reward at once or queues it;
 * Show starts the flight or adds the item directly, then fills in the panel; OnOK moves on to the
 * next queued reward or closes the popup. Flush skips the panel and adds what is queued straight
 * to the inventory. Give, OnOK and Flush call Bind first, because the panel and its widgets can be
 * replaced between calls.
 */
#include "hom/actions/hom_reward_popup.h"

#include "foundation/log.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_audio_manager.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

constexpr const char* kDefaultFlight = "go_inv";
// The popup manager knows the panel file by this name.
constexpr const char* kPopupName = "gain_item";
constexpr int kOnInventory = 2;

// Looks the pointer up in the pool without reading through it, so it can be asked about a room
// that may have been deleted while its reward waited.
bool RoomAlive(const HOMRoom* room) {
    HOMRoomPool* pool = HOMRoomPool::Existing();
    return room && pool && pool->Contains(room);
}

} // namespace

std::string HOMRewardPopup::InventoryName(const std::string& item) {
    const ItemInfo* info = ItemData::Instance().Find(item);
    return info && !info->AddInventory.empty() ? info->AddInventory : item;
}

HOMRewardPopup::HOMRewardPopup() {
    Bind();
}

HOMRewardPopup::~HOMRewardPopup() = default;

void HOMRewardPopup::Bind() {
    // Registering again hands back the popup already registered; a popup manager made afresh gets it
    // registered anew, so the widgets held here are never those of a panel that has gone.
    gameflow::UIPopup* popup =
        HOMPopupManager::Instance().RegisterPopup(kPopupFile, nullptr, nullptr, nullptr, 0);
    ui::UIWidget* found = popup ? popup->GetPanel() : nullptr;
    // An unchanged panel keeps its cached widgets, the icon's position and the default title.
    // Reading the title again after Show has set it would take a reward's text for the default.
    if (found == panel)
        return;
    panel = found;
    // Cleared before the new lookup, so that no pointer into the former panel stays behind when
    // there is no panel now.
    title = prompt = icon = okButton = nullptr;
    iconPosition = math::Vec2();
    defaultTitle.clear();
    if (!panel)
        return;
    title = panel->FindChild("Prompt2");
    prompt = panel->FindChild("PromptText");
    icon = panel->FindChild("PromptIcon");
    okButton = panel->FindChild("PromptOK");
    if (icon)
        iconPosition = icon->GetPos();
    if (title)
        defaultTitle = title->GetText();
    // The button reaches the popup through Instance(), so it never calls into a deleted one.
    if (okButton)
        okButton->callbacks[ui::kEventLmbRelease] = {nullptr,
                                                     [](void*, int, ui::UIWidget*) { Instance().OnOK(); }};
}

bool HOMRewardPopup::PanelShowing() const {
    return panel && panel->visible;
}

bool HOMRewardPopup::Give(const std::string& item, const std::string& text, int count, HOMRoom* giver,
                          HOMItemTransition** outTransition) {
    Bind();
    // Any of the three conditions sends the reward to the queue, which keeps rewards in the order
    // they were given.
    if (queue.empty() && !showing && !PanelShowing())
        return Show(item, text, count, giver, outTransition, false);
    queue.push_back(Reward{item, text, count, giver});
    if (outTransition)
        *outTransition = nullptr;
    return true;
}

// Room and record are replaced before the item is known to exist, so after an unknown item the
// record is null. Without an inventory there is neither a flight nor an added item, but the panel
// is still filled in.
bool HOMRewardPopup::Show(const std::string& item, const std::string& text, int count, HOMRoom* giver,
                          HOMItemTransition** outTransition, bool queued) {
    if (!giver)
        return false;
    room = giver;
    record = ItemData::Instance().Find(item);
    if (!record) {
        ELOG(MSG_WARNING) << "RewardPopup could not find item " << item << " !!!";
        return false;
    }
    transition = nullptr;
    if (HOMInventory* inventory = HOMInventory::Instance()) {
        HOMAudioManager::Instance().PlayItemDataEvent(record, kOnInventory);
        const std::string flight = record->FlyInFX.empty() ? std::string(kDefaultFlight) : record->FlyInFX;
        transition = HOMItemTransitionManager::Instance().CreateForData(flight, record, room, nullptr, count);
        if (transition) {
            // The flight starts at the icon's centre: position 0.4 with size 0.2 gives 0.5.
            // Without an icon it starts at (0.5, 0.5).
            transition->from = icon ? iconPosition + icon->GetSize() * 0.5f : math::Vec2(0.5f, 0.5f);
        } else {
            // With no flight, one unit is added whatever the count.
            const std::string added = InventoryName(item);
            inventory->AddItem(added, true, 1);
            room->ShowFindMessage(added);
        }
    }
    if (panel) {
        if (title)
            title->SetText(text.empty() ? defaultTitle : text);
        if (prompt)
            prompt->SetText(record->Description.empty() ? record->Name : record->Description);
        if (icon) {
            HOMSysOpt* hooks = HOMSysOpt::Instance();
            icon->SetStateImage(0, hooks ? hooks->GetLargeIconName(item) : "icon_" + item + "_lg");
        }
    }
    // A queued reward is shown from OnOK while the popup is still open, so it must not be opened
    // again.
    if (!queued)
        HOMPopupManager::Instance().OpenPopup(kPopupName, true, 0);
    if (outTransition)
        *outTransition = transition;
    if (onShow.function)
        onShow.function(room, record, transition, onShow.user);
    showing = true;
    return true;
}

// The close callback runs first, while room and record still describe the reward being dismissed;
// showing the next one overwrites both.
void HOMRewardPopup::OnOK() {
    Bind();
    if (room && record && onClose.function)
        onClose.function(room, record, onClose.user);
    // The flight may have ended while the panel was open, so the pointer is used only if the
    // manager still holds it.
    if (transition && HOMItemTransitionManager::Instance().Contains(transition)) {
        if (icon)
            icon->SetStateImage(0, std::string());
        transition->runsOverPopups = true;
    }
    transition = nullptr;
    while (!queue.empty()) {
        // Copied and removed before Show, whose callback may call Give and add to the queue.
        // Rewards whose room has gone, or that fail to show, are passed over until one succeeds.
        Reward next = queue.front();
        queue.pop_front();
        if (RoomAlive(next.room) && Show(next.item, next.text, next.count, next.room, nullptr, true))
            return;
    }
    HOMPopupManager::Instance().ClosePopup(kPopupName);
    showing = false;
}

void HOMRewardPopup::Flush() {
    Bind();
    if (HOMInventory* inventory = HOMInventory::Instance()) {
        // The reward on show is not in the queue: Show has already sent it off or added it. Queued
        // ones are added with their full count, and only the find message depends on the room
        // still being there.
        for (const Reward& reward : queue) {
            const std::string added = InventoryName(reward.item);
            inventory->AddItem(added, true, reward.count);
            if (RoomAlive(reward.room))
                reward.room->ShowFindMessage(added);
        }
    }
    queue.clear();
    if (showing) {
        HOMPopupManager::Instance().ClosePopup(kPopupName);
        showing = false;
    }
}

} // namespace hom
