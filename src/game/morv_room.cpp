#include "game/morv_room.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/game_application.h"
#include "app/game_rms.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/state_holder.h"
#include "foundation/string_util.h"
#include "game/morv_game_ui.h"
#include "game/morv_hint_controller.h"
#include "game/morv_hint_offset.h"
#include "graphics/font.h"
#include "hom/actions/hom_overlay.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_popup_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {
constexpr const char* kGlowActions = "GLOW_ITEM";

std::string NumberedText(const char* format) {
    char text[64];
    std::snprintf(text, sizeof(text), format, util::Random::Instance().Int(1, 10));
    return text;
}
// Hint button: where the sparkles land for an item, in screen pixels from its centre.
math::Vec2 HintOffsetPixels(const std::string& itemName) {
    return MORVHintOffsetData::Instance().GetOffset(itemName);
}

// The item's centre where it is drawn: moved by its room's scroll and zoom and by the play screen's view,
// as a click finds it.
math::Vec2 ItemCentre(const hom::HOMItem& item) {
    math::Vec2 offset = item.room ? item.room->offset : math::Vec2(0.0f, 0.0f);
    float zoom = item.room ? item.room->zoom : 1.0f;
    if (HOMGameState* state = HOMGameState::GetCurrent()) {
        offset = offset + state->GetView().offset;
        zoom *= state->GetView().zoom;
    }
    return (item.position + item.size * 0.5f - offset) * zoom;
}

math::Vec2 LocateHinted(const MORVHintTarget& target) {
    // A taken item stays where it was last seen.
    if (!target.item || target.item->IsDeleted())
        return target.anchor;
    return ItemCentre(*target.item);
}

void OnHintArrived(MORVHintTarget& target) {
    hom::HOMItem* item = target.item;
    if (!item)
        return;
    item->RunActions(kGlowActions);
    if (MORVHintController* hint = MORVGameUI::Instance().GetHintController())
        hint->StartCircle(ItemCentre(*item));
    if (item->room && item->data && !item->data->HintID.empty())
        item->room->ShowHintText(item->data->HintID, 4.0f, item, 0);
}

// The inventory name on its plate, which shows only while it names something: the plate keeps the
// name readable over whatever part of the room lies behind it (a light note, a lamp's glare).
void SetItemName(ui::UIWidget* label, const std::string& text) {
    label->SetText(text);
    label->visible = !text.empty();
}

// The plate fitted round the shown name, centred over the slot, at the box's height above it.
void FitItemName(ui::UIWidget& label, const math::Vec2& slotPos, const math::Vec2& slotSize) {
    math::Vec2 size = label.GetSize();
    if (Font* font = label.textBox.GetFont()) {
        math::Vec2 origin(0.0f, 0.0f);
        math::Vec2 measured(0.0f, 0.0f);
        font->MeasureTextW(util::ToWide(label.GetDisplayText()), math::Vec2(1.0f, 1.0f), origin, measured, 0);
        size.x = std::min(measured.x + MORVRoom::kItemNamePadding * 2.0f, 1.0f);
        label.SetSize(size);
    }
    const float x = std::clamp(slotPos.x + (slotSize.x - size.x) * 0.5f, 0.0f, 1.0f - size.x);
    label.SetPos(math::Vec2(x, slotPos.y + MORVRoom::kItemNameOffsetY));
}
} // namespace

MORVRoom::MORVRoom() {
    const float wait = script::GetConstant("GLINT_TIMER", 15.0f);
    glintTimer = math::Counter(wait, wait);
    if (ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("game_screen"))
        itemName = panel->FindChild("item_name");
    if (itemName)
        SetItemName(itemName, std::string());
}

void MORVRoom::Unload() {
    ledger = gallery::LedgerShown{};
    HOMRoom::Unload();
}

void MORVRoom::Exit() {
    // The flight must not arrive in a room that is no longer shown; a hint on one of this room's things
    // ends with it, sparks and all, since the thing goes with the room.
    if (MORVHintController* hint = MORVGameUI::Instance().GetHintController()) {
        if (hint->PointsInto(this))
            hint->EndHint();
        else
            hint->ShowHint(nullptr);
    }
    HOMRoom::Exit();
}

void MORVRoom::Update(float dt) {
    HOMRoom::Update(dt);
    gallery::UpdateLedger(*this, ledger);
    glintTimer.Advance(dt);
    if (glintTimer.remaining < 0.0f) {
        glintTimer.remaining = glintTimer.duration;
        // Only when the settings' "Show hints" asks for it; the hint button answers either way.
        GameApp* app = GameApp::Instance();
        const GameRMS* store = app ? app->GetRMS() : nullptr;
        if (HOMGameState* state = HOMGameState::GetCurrent(); state && store && store->header.hints != 0)
            state->SparkleRandomItem();
    }
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    if (inventory && itemName && !inventory->GetEntryAt(input::Mouse::Instance().GetPosition()))
        SetItemName(itemName, std::string());
}

void MORVRoom::OnRelease(int button, const math::Vec2& pos) {
    glintTimer.remaining = glintTimer.duration;
    HOMRoom::OnRelease(button, pos);
}

bool MORVRoom::IsExit(const hom::HOMItem& item) const {
    return item.data && !item.data->MetaData.empty() &&
           item.data->MetaData.front().find("room") != std::string::npos;
}

void MORVRoom::OnReleaseOverUI(int button, const math::Vec2& pos) {
    glintTimer.remaining = glintTimer.duration;
    HOMRoom::OnReleaseOverUI(button, pos);
}

void MORVRoom::ShowMessage(const std::string& textId, float seconds, int priority) {
    // The tutorial's own box speaks meanwhile; other messages are dropped, not queued.
    if (!textId.empty() &&
        hom::HOMPopupManager::Instance().FindOverlay(std::string(), hom::HOMOverlay::kTypeTutorial, nullptr))
        return;
    MORVGameUI::Instance().ShowTooltip(textId, seconds, priority);
}

void MORVRoom::ShowHintText(const std::string& hintName, float seconds, hom::HOMItem*, int mode) {
    ShowHintLine(GetHintText(mode == 1 ? hintName + "_explicit" : hintName), seconds);
}

void MORVRoom::ShowHintLine(const std::string& textId, float seconds) {
    if (textId.empty() ||
        hom::HOMPopupManager::Instance().FindOverlay(std::string(), hom::HOMOverlay::kTypeTutorial, nullptr))
        return;
    MORVGameUI::Instance().ShowHintLine(textId, seconds);
}

bool MORVRoom::IsShowingMessage() {
    return MORVGameUI::Instance().IsTooltipShowing();
}

void MORVRoom::HintItem(hom::HOMItem* item, int) {
    MORVHintController* hint = MORVGameUI::Instance().GetHintController();
    if (!hint)
        return;
    if (!item) {
        // A puzzle whose own hint rang something may still hand the press on to the room (the knots' hint
        // does): the ring this press started stands, and there is something to look at after all.
        if (hint->GetState() == MORVHintController::kFlying && hint->GetTarget())
            return;
        hint->MarkNothingToHint();
        ShowHintLine("NO_HINTS_HERE", 4.0f);
        return;
    }
    // A thing that takes something the player holds: the held thing is rung in the bar, and the line says
    // to bring it; the thing is brought into view. A way out keeps its ring: it is the way there.
    if (item->room == this && !IsExit(*item))
        if (const std::string held = HeldItemTaken(*item); !held.empty()) {
            BringIntoView(*item);
            ShowHintLine(item->data ? HeldItemHintText(held, *item->data) : std::string(), 4.0f);
            if (HintBarItems({held}))
                return;
        }
    const math::Vec2 offset = HintOffsetPixels(item->name);
    auto target = std::make_unique<MORVHintTarget>();
    target->anchor = ItemCentre(*item);
    target->position = target->anchor + math::Vec2(offset.x * screen::values.inverseWidth,
                                                   offset.y * screen::values.inverseHeight);
    target->arrived = &OnHintArrived;
    target->item = item;
    target->locate = &LocateHinted;
    hint->ShowHint(std::move(target));
    BringIntoView(*item);
}

bool MORVRoom::OffsetShowing(const hom::HOMItem& item, bool centred, math::Vec2& end) {
    if (item.room != this || !IsScrollActive() || zoom <= 0.0f)
        return false;
    // The view's width and height in the room's own units.
    const math::Vec2 seen(1.0f / zoom, 1.0f / zoom);
    end = offset;
    for (int axis = 0; axis < 2; ++axis) {
        const float low = axis == 0 ? item.position.x : item.position.y;
        const float high = low + (axis == 0 ? item.size.x : item.size.y);
        float& at = axis == 0 ? end.x : end.y;
        const float span = axis == 0 ? seen.x : seen.y;
        if (centred || low < at || high > at + span)
            at = (low + high - span) * 0.5f;
    }
    math::Vec2 min, max;
    GetBounds(min, max);
    ClampOffset(end, min, max, zoom);
    return true;
}

void MORVRoom::BringIntoView(const hom::HOMItem& item) {
    math::Vec2 end;
    if (!OffsetShowing(item, false, end) || (end.x == offset.x && end.y == offset.y))
        return;
    scrollStart = offset;
    scrollEnd = end;
    scrollCounter = math::Counter(kHintScrollSeconds, kHintScrollSeconds);
}

void MORVRoom::ShowAtOnce(const hom::HOMItem& item) {
    math::Vec2 end;
    if (!OffsetShowing(item, true, end))
        return;
    offset = scrollStart = scrollEnd = end;
    scrollCounter.remaining = -1.0f;
}

void MORVRoom::OnLoaded() {
    HOMRoom::OnLoaded();
    pointerAtEntry = input::Mouse::Instance().GetPosition();
    edgeScrollWaits = true;
}

bool MORVRoom::CanEdgeScroll() {
    // The click that brought the player here often leaves the pointer in an edge's margin (the arrow of
    // the last room): resting there, it does not carry the room away from the way back.
    const math::Vec2 pointer = input::Mouse::Instance().GetPosition();
    if (edgeScrollWaits && !(pointer == pointerAtEntry))
        edgeScrollWaits = false;
    // The pointer on the game screen's buttons (the hint button stands in the right edge's margin) asks
    // for no scroll.
    return !edgeScrollWaits && HOMRoom::CanEdgeScroll() && !ui::UIManager::Instance().IsPointOverUI(pointer);
}

void MORVRoom::HintItems(const std::vector<hom::HOMItem*>& list) {
    for (hom::HOMItem* item : list)
        if (item)
            item->RunActions(kGlowActions);
    // The framework's single-item hint (sound and HintFX), not the hint button's flight.
    for (hom::HOMItem* item : list)
        if (item)
            HOMRoom::HintItem(item, 0);
}

bool MORVRoom::CanHintItem(hom::HOMItem* item) {
    return !item || !WantsItemNotHeld(*item);
}

namespace {
// Walks the combination rules that bring a held item to a plain picture (no action, nothing to take, no
// one to talk to), with the held item's name and whether the player holds it and the story lets it be
// used now; false when the thing is not such a picture.
template <typename Visit> bool ForEachHeldUse(const ItemInfo* data, const std::string& kind, Visit visit) {
    if (!data || !data->OnUse.empty() || data->IsInventory || (!kind.empty() && kind != "sprite"))
        return false;
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    HOMGameRMS* store = HOMGameRMS::Instance();
    CombinationData::Instance().records.ForEach([&](CombinationInfo* rule) {
        if (!rule)
            return;
        const bool isA = hom::EqualNoCase(rule->ItemA, data->Name);
        if (!isA && !hom::EqualNoCase(rule->ItemB, data->Name))
            return;
        const std::string& other = isA ? rule->ItemB : rule->ItemA;
        const ItemInfo* otherData = ItemData::Instance().Find(other);
        if (!otherData || !otherData->IsInventory)
            return;
        // A set is taken up only when whole; a rule waiting on the story takes nothing yet.
        const bool usable = inventory && inventory->HasItem(other, true, true) &&
                            (rule->Prerequisite.empty() || !store || store->TestKeywords(rule->Prerequisite));
        visit(otherData->Name, usable);
    });
    return true;
}
} // namespace

bool MORVRoom::WantsItemNotHeld(const hom::HOMItem& item) {
    bool wants = false;
    bool held = false;
    ForEachHeldUse(item.data, item.GetKindName(), [&](const std::string&, bool usable) {
        wants = true;
        held = held || usable;
    });
    return wants && !held;
}

std::string MORVRoom::HeldItemTaken(const hom::HOMItem& item) {
    return HeldItemTaken(item.data, item.GetKindName());
}

std::string MORVRoom::HeldItemTaken(const ItemInfo* data, const std::string& kind) {
    std::string taken;
    ForEachHeldUse(data, kind, [&](const std::string& name, bool usable) {
        if (taken.empty() && usable)
            taken = name;
    });
    return taken;
}

std::string MORVRoom::HeldItemHintText(const std::string& held, const ItemInfo& thing) {
    const std::string use = held + ">" + thing.Name;
    if (HintData::Instance().Find(use))
        return GetHintText(use);
    return thing.HintID.empty() ? std::string() : GetHintText(thing.HintID);
}

bool MORVRoom::HintBarItems(const std::vector<std::string>& names) {
    MORVHintController* hint = MORVGameUI::Instance().GetHintController();
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    if (!hint || !inventory || names.empty())
        return false;
    for (const std::string& name : names)
        if (!inventory->FindEntry(name) || !inventory->HasItem(name, true, true))
            return false;
    // The bar shows only so many slots: it is turned until the first named item shows.
    auto shown = [&](const std::string& name, math::Vec2& at) {
        return inventory->GetEntryPosition(at, inventory->FindEntry(name), true, nullptr);
    };
    // To the left end, then a slot at a time to the right until it does.
    math::Vec2 first;
    if (!shown(names.front(), first)) {
        for (int turns = inventory->GetVisibleCount(); turns > 0 && inventory->GetFirstVisible() > 0; --turns)
            inventory->ScrollLeft();
        for (int turns = inventory->GetVisibleCount(); turns > 0 && !shown(names.front(), first); --turns)
            inventory->ScrollRight();
    }
    std::vector<math::Vec2> places;
    for (const std::string& name : names) {
        math::Vec2 at;
        if (shown(name, at))
            places.push_back(at);
    }
    if (places.empty())
        return false;
    // One ring: round the slots together when they sit side by side, else on the first named.
    math::Vec2 centre = places.front();
    const math::Vec2 last = places.back();
    if (std::abs(last.x - centre.x) <= kBarRingSpan && std::abs(last.y - centre.y) <= kBarRingSpan)
        centre = (centre + last) * 0.5f;
    auto target = std::make_unique<MORVHintTarget>();
    target->kind = kBarTarget;
    target->anchor = centre;
    target->position = centre;
    hint->ShowHint(std::move(target));
    return true;
}

void MORVRoom::SparkleItem(hom::HOMItem* item) {
    if (item && (!item->data || item->data->SparkleFX.empty())) {
        item->RunActions(kGlowActions);
        AddItemEffect("vfx_glint", item, item, 1);
    }
    HOMRoom::SparkleItem(item);
}

void MORVRoom::ShowTooltip(const ItemInfo* itemInfo, hom::HOMItem* item) {
    if (!itemInfo)
        return;
    const std::string text =
        item ? (item->data ? item->data->Description : std::string()) : itemInfo->Description;
    if (text.empty())
        return;
    if (item || !itemName) {
        ShowMessage(text, messageSeconds, -1);
        return;
    }
    SetItemName(itemName, text);
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    if (!inventory)
        return;
    math::Vec2 slot;
    math::Vec2 slotSize;
    if (inventory->GetEntryPosition(slot, inventory->GetEntryAt(input::Mouse::Instance().GetPosition()),
                                    false, &slotSize))
        FitItemName(*itemName, slot, slotSize);
}

std::string MORVRoom::GetCombineFailedText() {
    return NumberedText("DEFAULT_COMBINE_FAILED_%.2d");
}

std::string MORVRoom::GetNeedCompleteSetText() {
    return NumberedText("NEED_COMPLETE_SET_%.2d");
}
