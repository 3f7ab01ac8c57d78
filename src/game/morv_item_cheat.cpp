// The item list of the developer panels: every inventory item of the items table, a page of slots at a
// time; a click on an item's name puts it into the inventory, unless the inventory holds it in full.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "game/morv_cheat_panels.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_popup_manager.h"
#include "ui/ui_widget.h"

namespace {
// Full rows: grey, still readable on the dark slots.
constexpr float kFullShade = 0.62f;
constexpr const char* kFullText = "ITEM_CHEAT_FULL_TXT";

struct ItemRow {
    std::string name;
    std::string description;
};

// The inventory items of "infos/items.lua" in file order, read afresh so that edits show at once.
std::vector<ItemRow> InventoryItems() {
    std::vector<ItemRow> out;
    script::StateHolder holder;
    // A file that does not load, or has no Items table, gives an empty list, and the panel then
    // hides its slots.
    if (!holder.LoadScript("infos/items.lua", script::kScriptInstructionBudget))
        return out;
    script::LuaObject items;
    holder.GetObject(items, "Items");
    if (!items.IsTable())
        return out;
    const int count = items.GetCount();
    for (int i = 1; i <= count; ++i) {
        const script::LuaObject item = items.GetByIndex(i);
        if (!item.IsTable())
            continue;
        const script::LuaObject inventory = item.GetByName("IsInventory");
        if (!inventory.GetBoolean())
            continue;
        const script::LuaObject name = item.GetByName("Name");
        const script::LuaObject description = item.GetByName("Description");
        // A missing name or description becomes an empty string, so the row keeps its slot; Give
        // ignores an empty name.
        out.push_back({name.IsString() ? name.GetString() : std::string(),
                       description.IsString() ? description.GetString() : std::string()});
    }
    return out;
}

ui::UIWidget* FindLogged(ui::UIWidget* parent, const std::string& name) {
    ui::UIWidget* found = parent->FindChild(name);
    if (!found)
        ELOG(MSG_WARNING) << "Can't find widget " << name << "in panel " << parent->name;
    return found;
}

std::string SlotName(const char* format, int slot) {
    char text[64];
    std::snprintf(text, sizeof(text), format, slot);
    return text;
}

void OnExit(void*, int, ui::UIWidget*) {
    MORVItemCheat::Instance().Close();
}

// Without an inventory nothing counts as full, so the list is shown ungreyed; Give checks for the
// inventory itself.
bool IsFull(const std::string& name) {
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    return inventory && !inventory->HasRoomFor(name);
}

void OnPrevious(void*, int, ui::UIWidget*) {
    MORVItemCheat::Instance().PreviousPage();
}

void OnNext(void*, int, ui::UIWidget*) {
    MORVItemCheat::Instance().NextPage();
}

// The name's text is the only link from a click back to the item, which is why Refresh shows it
// untranslated.
void OnItemName(void*, int, ui::UIWidget* widget) {
    if (widget)
        MORVItemCheat::Instance().Give(widget->GetText());
}

// A widget the layout lacks is skipped without a message. The callback carries a null context, so
// the handlers reach the panel through Instance.
void Bind(ui::UIWidget* panel, const char* name, ui::UIEventCallback::Function function) {
    if (ui::UIWidget* widget = panel->FindChild(name))
        widget->callbacks[ui::kEventLmbRelease] = {nullptr, function};
}
} // namespace

MORVItemCheat::MORVItemCheat() {
    Register("ui/item_cheat.ui", false);
    if (!panel)
        return;
    entries = panel->FindChild("entries_panel");
    Bind(panel, "exit_btn", &OnExit);
    Bind(panel, "prev_btn", &OnPrevious);
    Bind(panel, "next_btn", &OnNext);
    // The layout's colours are saved before the first Refresh, which greys the rows of full items;
    // saved later, that grey would be taken for the normal colour.
    if (entries)
        for (int slot = 0; slot < entries->GetChildCount(); ++slot)
            for (const char* format : {"entry%d_name", "entry%d_human_name"})
                if (ui::UIWidget* text = entries->FindChild(SlotName(format, slot)))
                    slotTexts.push_back({text, text->textBox.color});
    Refresh();
}

void MORVItemCheat::Open(hom::HOMRoom* forRoom) {
    MORVCheatPanel::Open(forRoom);
    // The inventory may have changed since the panel was last shown. The page is kept, unless the
    // list has shrunk.
    Refresh();
    hom::HOMPopupManager::Instance().OpenPopup(popupName, true, 0);
}

void MORVItemCheat::Give(const std::string& name) {
    hom::HOMInventory* inventory = hom::HOMInventory::Instance();
    // The inventory refuses more than an item's most, with an error: the list does not ask.
    if (!inventory || name.empty() || IsFull(name))
        return;
    inventory->AddItem(name, true, 1);
    inventory->Refresh();
    // The item just added may have reached its limit, and its row then has to turn grey.
    Refresh();
}

void MORVItemCheat::PreviousPage() {
    if (page > 0)
        --page;
    Refresh();
}

void MORVItemCheat::NextPage() {
    // Stops at the last page that shows anything.
    page = std::min(page + 1, lastPage);
    Refresh();
}

void MORVItemCheat::Refresh() {
    if (!entries)
        return;
    // Each child of entries is taken as one slot, so the slot backgrounds must be numbered from
    // entry0_bg without gaps.
    const int slots = entries->GetChildCount();
    const std::vector<ItemRow> items = InventoryItems();
    // Subtracting 1 keeps a full last page from adding an empty one: with 10 slots, 20 items give
    // 19 / 10 = 1 and 25 items give 24 / 10 = 2, counted from page 0.
    lastPage = slots > 0 && !items.empty() ? (static_cast<int>(items.size()) - 1) / slots : 0;
    page = std::clamp(page, 0, lastPage);
    // Page p shows the items p*S .. p*S+S-1, each once.
    const size_t first = std::min(items.size(), static_cast<size_t>(page) * static_cast<size_t>(slots));
    // With 25 items and 10 slots, page 2 gets items 20 to 24.
    const size_t end = std::min(items.size(), first + static_cast<size_t>(slots));
    // A slot that held a full item may now get one that still fits, so the saved colours go back
    // before any row is greyed.
    for (const SlotText& text : slotTexts)
        text.widget->textBox.color = text.colour;
    int slot = 0;
    for (size_t i = first; i < end; ++i, ++slot) {
        ui::UIWidget* background = entries->FindChild(SlotName("entry%d_bg", slot));
        if (!background) {
            ELOG(MSG_WARNING) << "Can't find widget " << SlotName("entry%d_bg", slot) << "in panel "
                              << entries->name;
            // Item and slot both move on here, so this item is left out and those after it keep
            // their places.
            continue;
        }
        const bool full = IsFull(items[i].name);
        if (ui::UIWidget* name = FindLogged(background, SlotName("entry%d_name", slot))) {
            // The item's own name, never a text id's translation that happens to share it.
            name->textBox.translate = false;
            name->SetText(items[i].name);
            name->SetVisible(true);
            // Full rows stay clickable; Give turns the click down.
            name->callbacks[ui::kEventLmbRelease] = {nullptr, &OnItemName};
            if (full)
                name->SetTextColor(kFullShade, kFullShade, kFullShade, 1.0f);
        }
        if (ui::UIWidget* description = FindLogged(background, SlotName("entry%d_human_name", slot))) {
            description->SetVisible(true);
            description->SetText(full ? std::string(kFullText) : items[i].description);
            if (full)
                description->SetTextColor(kFullShade, kFullShade, kFullShade, 1.0f);
        }
        if (ui::UIWidget* icon = FindLogged(background, SlotName("entry%d", slot))) {
            icon->SetStateImage(0, "icon_" + items[i].name + "_sm");
            icon->SetVisible(true);
        }
    }
    // slot goes on from the loop above: five items on a page of ten leave slots 5 to 9 to hide,
    // which may still show the page before.
    for (; slot < slots; ++slot) {
        ui::UIWidget* background = entries->FindChild(SlotName("entry%d_bg", slot));
        if (!background) {
            ELOG(MSG_WARNING) << "Can't find widget " << SlotName("entry%d_bg", slot) << "in panel "
                              << entries->name;
            continue;
        }
        for (const char* format : {"entry%d", "entry%d_name", "entry%d_human_name"})
            if (ui::UIWidget* widget = FindLogged(background, SlotName(format, slot)))
                widget->SetVisible(false);
    }
}
