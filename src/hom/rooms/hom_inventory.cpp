/*
 * Keeps the held items as counted entries and shows a scrolling window of them in a row of UI
 * slots. Changes go to the entries first; Refresh then lists the entries with a count of at least
 * one and hands each slot an entry or null, so the slots and the visible list only borrow what the
 * entries own. Temporary removals are stored as differences and undone before writing. Names
 * missing from the item data are kept aside on reading and written back unchanged.
 */
#include "hom/rooms/hom_inventory.h"

#include <algorithm>
#include <cstdio>

#include "app/game_rms.h"
#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/vfs.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_item_data.h"
#include "hom/data/hom_profile_data.h"
#include "hom/data/hom_save_fields.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

constexpr int kInventorySaveLevel = 4;

void SaveAtInventoryLevel() {
    GameRMS* store = GameRMS::Instance();
    if (store != nullptr && HOMGameRMS::GetSaveLevel() >= kInventorySaveLevel)
        store->Save();
}

// The pattern is itself the printf format, so it must take one integer and nothing else:
// "inv_slot%i" with 1 gives "inv_slot1". Results over 255 characters are cut.
std::string Format(const std::string& pattern, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), number);
    return buffer;
}

void OnLeftArrow(void* object, int, ui::UIWidget*) {
    static_cast<HOMInventory*>(object)->ScrollLeft();
}

void OnRightArrow(void* object, int, ui::UIWidget*) {
    static_cast<HOMInventory*>(object)->ScrollRight();
}

} // namespace

// Slots ----------------------------------------------------------------------------------------------

void HOMInventorySlot::Bind(ui::UIWidget* panel, int index) {
    slotWidget = quantityWidget = iconWidget = nullptr;
    if (!panel)
        return;
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    const std::string slotName = hooks ? hooks->GetInventorySlotName() : "inv_slot%i";
    const std::string quantityName = hooks ? hooks->GetInventorySlotQuantityName() : "inv_slot%i_quantity";
    const std::string iconName = hooks ? hooks->GetInventorySlotIconName() : "inv_slot%i_icon";
    // Indexes start at 0 and widget names at 1, so index 0 binds inv_slot1 with the default
    // pattern.
    slotWidget = panel->FindChild(Format(slotName, index + 1));
    quantityWidget = panel->FindChild(Format(quantityName, index + 1));
    iconWidget = panel->FindChild(Format(iconName, index + 1));
}

void HOMInventorySlot::Clear() {
    entry = nullptr;
}

bool HOMInventorySlot::GetPosition(math::Vec2& out, bool centre, math::Vec2* outSize) {
    if (!slotWidget)
        return false;
    out = slotWidget->GetPos();
    if (centre)
        out += slotWidget->GetSize() * 0.5f;
    if (outSize)
        *outSize = slotWidget->GetSize();
    return true;
}

// Takes carried and pending pieces off the held count. A carried multi item with count 5 and one
// pending shows 5 - 1 - 1 = 3; any other carried item shows 0. Show treats a result below 1 as
// empty.
int HOMInventorySlot::ShownCount(const HOMInventoryEntry& shown) {
    int count = shown.count;
    if (shown.carried)
        count = shown.item && shown.item->IsMultiItem ? count - 1 : 0;
    if (count > 0 && shown.pendingCount > 0)
        count -= shown.pendingCount;
    return count;
}

void HOMInventorySlot::Show(HOMInventoryEntry* shown) {
    // Assigned even when nothing is drawn, so a carried item keeps its slot while its picture is
    // gone.
    entry = shown;
    const int count = shown && shown->item ? ShownCount(*shown) : 0;
    std::string quantity;
    std::string icon;
    if (count > 0) {
        const ItemInfo& item = *shown->item;
        HOMSysOpt* hooks = HOMSysOpt::Instance();
        if (item.MaxQuantity >= 2)
            quantity = hooks ? hooks->FormatQuantity(count, item.MaxQuantity, !item.IsMultiItem)
                             : std::to_string(count);
        icon = hooks ? hooks->GetInfoSmallIconName(&item) : "icon_" + item.Name + "_sm";
        // The shown count picks the picture: icon_key_sm with a count of 3 becomes icon_key_sm_3.
        // An empty name stays empty, so that it still clears the icon.
        if (!icon.empty() && item.UseIndexedIcon)
            icon += "_" + std::to_string(count);
    }
    if (quantityWidget)
        quantityWidget->SetText(quantity);
    // The icon is the image of the widget's first state; an empty name clears it.
    shownIcon = icon;
    if (iconWidget)
        iconWidget->SetStateImage(0, icon);
}

bool HOMInventorySlot::HitTest(const math::Vec2& point, bool filledOnly) {
    if (!iconWidget)
        return false;
    // One carried or pending piece rules out the whole entry, even while other pieces of it are
    // shown.
    if (filledOnly && (!entry || entry->carried || entry->pendingCount > 0))
        return false;
    return iconWidget->HitTest(point);
}

bool HOMInventorySlot::OwnsWidget(const ui::UIWidget* widget) const {
    // Unbound widgets are null too, so without the null test a null argument would match them.
    return widget && (widget == slotWidget || widget == quantityWidget || widget == iconWidget);
}

// Inventory ------------------------------------------------------------------------------------------

HOMInventory* HOMInventory::Instance() {
    // The inventory belongs to the current profile's sub-game, so a pointer kept across a change
    // of either may no longer be the current one.
    const HOMProfile* profile = HOMProfileData::Instance().GetCurrent();
    if (profile == nullptr || profile->currentSubGame == nullptr) {
        return nullptr;
    }
    return profile->currentSubGame->inventory.get();
}

HOMInventory::HOMInventory() = default;

HOMInventory::~HOMInventory() {
    ReleaseArrows();
}

// A MaxQuantity of 0 still allows one piece.
int HOMInventory::Limit(const ItemInfo& item) {
    return std::max(1, item.MaxQuantity);
}

void HOMInventory::ReleaseArrows() {
    // The panel outlives the binding; its arrows must not call into a freed inventory. Another
    // inventory bound to them since keeps its handlers.
    arrowBindings.Clear();
    leftArrow = rightArrow = nullptr;
}

// Drops the old slots and arrow handlers but keeps the entries and the scroll position, which
// Refresh clamps to the new slot count.
void HOMInventory::BindUI(ui::UIWidget* panel, int slotCount) {
    slots.clear();
    visible.clear();
    reservedCount = 0;
    ReleaseArrows();
    if (!panel || slotCount <= 0)
        return;
    HOMSysOpt* hooks = HOMSysOpt::Instance();
    slots = hooks ? hooks->CreateInventorySlots(slotCount) : std::vector<std::unique_ptr<HOMInventorySlot>>();
    if (!hooks)
        for (int i = 0; i < slotCount; ++i)
            slots.push_back(std::make_unique<HOMInventorySlot>());
    // Goes by the slots actually made, since the hooks decide how many they return for the number
    // asked.
    for (int i = 0; i < GetSlotCount(); ++i) {
        slots[size_t(i)]->owner = this;
        slots[size_t(i)]->Bind(panel, i);
        if (!slots[size_t(i)]->reservedName.empty())
            ++reservedCount;
    }
    leftArrow = panel->FindChild(hooks ? hooks->GetInventoryLeftArrowName() : "inv_left_arrow");
    rightArrow = panel->FindChild(hooks ? hooks->GetInventoryRightArrowName() : "inv_right_arrow");
    arrowBindings.Bind(leftArrow, ui::kEventLmbRelease, this, &OnLeftArrow);
    arrowBindings.Bind(rightArrow, ui::kEventLmbRelease, this, &OnRightArrow);
    Refresh();
}

HOMInventorySlot* HOMInventory::GetSlot(int index) const {
    return index >= 0 && index < GetSlotCount() ? slots[size_t(index)].get() : nullptr;
}

void HOMInventory::ScrollLeft() {
    if (firstVisible > 0) {
        --firstVisible;
        Refresh();
    }
}

void HOMInventory::ScrollRight() {
    // The window stays full at the end: 10 visible entries in 6 slots let firstVisible reach 4.
    if (firstVisible + GetSlotCount() < GetVisibleCount()) {
        ++firstVisible;
        Refresh();
    }
}

HOMInventoryEntry* HOMInventory::GetEntry(int index) const {
    return index >= 0 && index < GetEntryCount() ? entries[size_t(index)].get() : nullptr;
}

// Compares hashes of the names, while ScrollTo and the reserved slots need the exact text. Used-up
// entries are found as well, because removal leaves them in the list with a count of 0. A found
// entry has an item, which callers rely on.
HOMInventoryEntry* HOMInventory::FindEntry(const std::string& name) const {
    const uint32_t hash = util::HashName(name.c_str(), true);
    for (const auto& entry : entries) {
        if (entry->item != nullptr && util::HashName(entry->item->Name.c_str(), true) == hash) {
            return entry.get();
        }
    }
    return nullptr;
}

// Returns true even when only part of the count fits: holding 3 of 5 and adding 4 gives 5. It
// fails for an entry that is already full and for a name the item data lacks. A negative count
// adds nothing.
bool HOMInventory::AddItem(const std::string& name, bool showNow, int count) {
    HOMInventoryEntry* entry = FindEntry(name);
    if (entry) {
        const int limit = Limit(*entry->item);
        if (entry->count >= limit) {
            ELOG(MSG_ERROR) << "Unable to add new Item " << name << ". Already full!";
            return false;
        }
        // A set is complete at its MaxQuantity: more never fits.
        entry->count = std::min(entry->count + std::max(count, 0), limit);
        // One call marks one more piece as pending, whatever the count added, and stops at the
        // number of pieces not carried.
        if (!showNow && entry->pendingCount < entry->count - int(entry->carried))
            ++entry->pendingCount;
    } else {
        ItemInfo* item = ItemData::Instance().Find(name);
        if (!item) {
            ELOG(MSG_ERROR) << "Unable to add new Item " << name << ". Does not exist in data!";
            return false;
        }
        auto created = std::make_unique<HOMInventoryEntry>();
        created->item = item;
        created->count = std::min(std::max(count, 0), Limit(*item));
        if (!showNow && created->count > 0)
            created->pendingCount = 1;
        entries.push_back(std::move(created));
    }
    // Must precede ScrollTo, which searches the visible list and would miss a new entry until the
    // list is rebuilt.
    Refresh();
    ScrollTo(name);
    SaveAtInventoryLevel();
    return true;
}

void HOMInventory::ScrollTo(const std::string& exactName) {
    for (int i = 0; i < GetVisibleCount(); ++i) {
        if (visible[size_t(i)]->item->Name != exactName)
            continue;
        // Moves the window no further than needed: with 4 slots an item at index 6 sets
        // firstVisible to 3, so entries 3 to 6 are in view. An item before the window becomes its
        // first.
        if (firstVisible < i - GetSlotCount() + 1)
            firstVisible = i - GetSlotCount() + 1;
        if (i < firstVisible)
            firstVisible = i;
        Refresh();
        return;
    }
}

// False means that there is no such entry, or that uses or pieces remain; a count already at 0
// gives true.
bool HOMInventory::RemoveItem(const std::string& name, bool all) {
    HOMInventoryEntry* entry = FindEntry(name);
    if (!entry || !entry->item)
        return false;
    if (entry->temporary) {
        // The earlier temporary removal becomes the removal.
        entry->temporary.reset();
        return true;
    }
    if (entry->count <= 0)
        return true;
    const ItemInfo& item = *entry->item;
    if (item.ReuseQuantity >= 2) {
        // With a ReuseQuantity of 3 the first two calls only count up; the third resets the
        // counter and goes on to the removal.
        ++entry->useCount;
        if (entry->useCount < item.ReuseQuantity)
            return false;
        entry->useCount = 0;
    }
    // Only a multi item goes down by one; a set of 5 drops to 0 at once.
    entry->count = all || !item.IsMultiItem ? 0 : entry->count - 1;
    entry->carried = false;
    SaveAtInventoryLevel();
    Refresh();
    return entry->count < 1;
}

bool HOMInventory::RemoveTemporarily(const std::string& name, bool all) {
    HOMInventoryEntry* entry = FindEntry(name);
    if (!entry)
        return false;
    // With a record still present RemoveItem would only confirm it and take nothing. Dropping it
    // makes the earlier removal final.
    entry->temporary.reset();
    const int count = entry->count;
    const int uses = entry->useCount;
    const bool gone = RemoveItem(name, all);
    auto record = std::make_unique<HOMTemporaryRemoval>();
    // Stores the change, not the old value: a count going from 5 to 4 gives -1. Undoing subtracts
    // that, so pieces added in between are kept.
    record->count = entry->count - count;
    record->useCount = entry->useCount - uses;
    entry->temporary = std::move(record);
    return gone;
}

void HOMInventory::UndoTemporaryRemovals() {
    bool changed = false;
    for (const auto& entry : entries) {
        if (!entry->temporary)
            continue;
        entry->count = std::max(0, entry->count - entry->temporary->count);
        // A use that did not finish the item was stored as +1 and is taken back here, for example
        // 2 - 1 = 1.
        entry->useCount = std::max(0, entry->useCount - entry->temporary->useCount);
        entry->temporary.reset();
        changed = true;
    }
    if (changed)
        Refresh();
}

void HOMInventory::SetPending(const std::string& name, bool release, bool all) {
    HOMInventoryEntry* entry = FindEntry(name);
    if (!entry)
        return;
    // Releasing lowers the pending count by one, or to 0 with all. Marking works only from 0 and
    // needs a piece that is not carried, so repeated marking does not add up.
    if (release && entry->pendingCount > 0)
        entry->pendingCount = all ? 0 : entry->pendingCount - 1;
    else if (!release && entry->pendingCount == 0 && 0 < entry->count - int(entry->carried))
        entry->pendingCount = 1;
    Refresh();
}

void HOMInventory::ClearCarried(const std::string& name) {
    if (HOMInventoryEntry* entry = FindEntry(name)) {
        entry->carried = false;
        Refresh();
    }
}

bool HOMInventory::HasRoomFor(const std::string& name) const {
    const HOMInventoryEntry* entry = FindEntry(name);
    return !entry || entry->count < Limit(*entry->item);
}

bool HOMInventory::HasItem(const std::string& name, bool needOne, bool needComplete) const {
    const HOMInventoryEntry* entry = FindEntry(name);
    if (!entry)
        return false;
    // Entries outlast their pieces, so without needOne an item that was used up still counts as
    // present.
    if (needOne && entry->count < 1)
        return false;
    const ItemInfo& item = *entry->item;
    // Only a set can be incomplete: 3 of 5 fails here, while a multi item with the same numbers
    // passes.
    if (needComplete && !item.IsMultiItem && item.MaxQuantity > 1 && entry->count < item.MaxQuantity)
        return false;
    return true;
}

bool HOMInventory::IsEntryComplete(int index) const {
    const HOMInventoryEntry* entry = GetEntry(index);
    return entry && entry->item && entry->count >= Limit(*entry->item) && entry->pendingCount == 0;
}

HOMInventoryEntry* HOMInventory::GetEntryAt(const math::Vec2& point) const {
    for (const auto& slot : slots)
        if (slot->HitTest(point, true))
            return slot->entry;
    return nullptr;
}

bool HOMInventory::GetEntryPosition(math::Vec2& out, const HOMInventoryEntry* entry, bool centre,
                                    math::Vec2* outSize) const {
    // Empty slots hold a null entry, so a null argument would match the first of them.
    if (!entry)
        return false;
    for (const auto& slot : slots)
        if (slot->entry == entry)
            return slot->GetPosition(out, centre, outSize);
    return false;
}

bool HOMInventory::GetItemPosition(math::Vec2& out, const ItemInfo* item, bool centre,
                                   math::Vec2* outSize) const {
    if (!item)
        return false;
    for (const auto& entry : entries)
        if (entry->item == item)
            return GetEntryPosition(out, entry.get(), centre, outSize);
    return false;
}

HOMInventorySlot* HOMInventory::FindSlotOf(const ui::UIWidget* widget) const {
    for (const auto& slot : slots)
        if (slot->OwnsWidget(widget))
            return slot.get();
    return nullptr;
}

bool HOMInventory::IsOnArrow(const math::Vec2& point) const {
    // Shown or not: the click that scrolls to an end hides the arrow under the pointer.
    for (ui::UIWidget* arrow : {leftArrow, rightArrow}) {
        const ui::UIWidget* bar = arrow ? arrow->GetParent() : nullptr;
        if (arrow && arrow->enabled && (!bar || bar->IsVisibleInTree()) && arrow->HitTest(point))
            return true;
    }
    return false;
}

// Reserved slots take their named item first, wherever it stands in the list; the others take the
// rest in order from the window's start. Without slots the visible list is not rebuilt either.
void HOMInventory::Refresh() {
    if (slots.empty())
        return;
    visible.clear();
    for (const auto& entry : entries)
        if (entry->count >= 1)
            visible.push_back(entry.get());
    // Removals can shorten the list and leave the window past its end: 7 visible entries in 5
    // slots allow a start from 0 to 2.
    firstVisible = std::clamp(firstVisible, 0, std::max(0, GetVisibleCount() - GetSlotCount()));

    int start = firstVisible;
    for (HOMInventoryEntry* entry : visible)
        entry->reservedMatch = false;
    if (reservedCount > 0) {
        for (const auto& slot : slots) {
            if (slot->reservedName.empty())
                continue;
            HOMInventoryEntry* match = nullptr;
            for (int i = 0; i < GetVisibleCount(); ++i) {
                if (visible[size_t(i)]->item->Name == slot->reservedName) {
                    match = visible[size_t(i)];
                    match->reservedMatch = true;
                    // Reserved items are skipped below, so one lying before the window would
                    // swallow a scroll step. With entries A to E and A reserved, the first free
                    // slot shows B at firstVisible 0; at 1, start becomes 2 and it shows C instead
                    // of B again.
                    if (i < firstVisible)
                        ++start;
                    break;
                }
            }
            slot->Show(match);
        }
    }
    size_t next = size_t(std::max(start, 0));
    for (const auto& slot : slots) {
        if (!slot->reservedName.empty())
            continue;
        HOMInventoryEntry* shown = nullptr;
        while (next < visible.size() && !shown) {
            HOMInventoryEntry* candidate = visible[next++];
            if (candidate->count >= 1 && !candidate->reservedMatch)
                shown = candidate;
        }
        slot->Show(shown);
    }
    if (leftArrow)
        leftArrow->SetVisible(firstVisible > 0);
    if (rightArrow)
        rightArrow->SetVisible(firstVisible + GetSlotCount() < GetVisibleCount());
}

void HOMInventory::Clear(bool deleteSlots) {
    entries.clear();
    unknownEntries.clear();
    visible.clear();
    if (deleteSlots) {
        slots.clear();
        reservedCount = 0;
        return;
    }
    // The slots still point at the freed entries here; showing null replaces those pointers.
    for (const auto& slot : slots)
        slot->Show(nullptr);
}

namespace {

// Read takes the fields in this same order, so a change to the layout must be made in both.
bool WriteEntry(util::AbstractFile& file, const std::string& name, int32_t count, int32_t useCount) {
    SaveRecordBytes out;
    out.Text(name);
    out.I32(count);
    out.I32(useCount);
    return out.WriteTo(file);
}

} // namespace

bool HOMInventory::Write(util::AbstractFile& file) {
    // Done before counting and writing, so the file holds the counts from before the temporary
    // removals, and the slots show them again too.
    UndoTemporaryRemovals();
    const size_t count = entries.size() + unknownEntries.size();
    if (!util::WriteU32(file, kMagic) || !util::WriteU32(file, static_cast<uint32_t>(count))) {
        return false;
    }
    for (const auto& entry : entries) {
        const std::string name = entry->item != nullptr ? entry->item->Name : kUnknownItem;
        if (name.size() > kSaveTextMax)
            ELOG(MSG_WARNING) << "Inventory item name cut to " << int(kSaveTextMax)
                              << " bytes: " << name.substr(0, 64);
        if (!WriteEntry(file, name, entry->count, entry->useCount)) {
            return false;
        }
    }
    for (const UnknownEntry& entry : unknownEntries) {
        if (!WriteEntry(file, entry.name, entry.count, entry.useCount)) {
            return false;
        }
    }
    return true;
}

bool HOMInventory::Read(vfs::FileData& reader) {
    uint32_t magic = 0;
    // Checked before Clear, so data without the magic leaves the inventory as it was. A failure
    // further on leaves the entries read up to then.
    if (!util::ReadU32(reader, magic) || magic != kMagic) {
        return false;
    }
    Clear();
    uint32_t count = 0;
    if (!util::ReadU32(reader, count)) {
        return false;
    }
    // Entry by entry: the count comes from the file and reserves nothing.
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        int32_t number = 0;
        int32_t uses = 0;
        if (!ReadSaveText(reader, name) || !ReadSaveI32(reader, number) || !ReadSaveI32(reader, uses)) {
            return false;
        }
        ItemInfo* item = ItemData::Instance().Find(name);
        if (item == nullptr) {
            unknownEntries.push_back({name, number, uses});
            continue;
        }
        auto entry = std::make_unique<HOMInventoryEntry>();
        entry->item = item;
        entry->count = number;
        entry->useCount = uses;
        entries.push_back(std::move(entry));
    }
    // Carried, pending and temporary states are not in the file, so loaded entries start with the
    // defaults. The slots stay unfilled until a Refresh.
    return true;
}

} // namespace hom
