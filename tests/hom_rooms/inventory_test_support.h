#pragma once
// Shared by the inventory, carried-item and interaction tests: the rooms fixture with the placeholder
// profile's inventory, an items table of a set, a reusable tool, a key and a box, and an inventory panel
// built in code with its slots and arrows.
#include <memory>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/vfs.h"
#include "hom/data/hom_game_rms.h"
#include "hom/data/hom_profile_data.h"
#include "hom/rooms/hom_inventory.h"
#include "rooms_test_support.h"
#include "ui/ui_widget.h"

namespace rooms_test {

constexpr const char* kInventoryItems = R"(
  { Name = "gear", IsInventory = true, MaxQuantity = 3, Tooltip = "TT_GEAR", ShowFindMessage = true },
  { Name = "bead", IsInventory = true, IsMultiItem = true, MaxQuantity = 4, Tooltip = "TT_BEAD" },
  { Name = "wrench", IsInventory = true, ReuseQuantity = 3, Tooltip = "TT_WRENCH" },
  { Name = "key", IsInventory = true, Tooltip = "TT_KEY", CombineFailed = "KEY_FAILED" },
  { Name = "coin", IsInventory = true, UseIndexedIcon = true, MaxQuantity = 5, IsMultiItem = true },
  { Name = "a1", IsInventory = true }, { Name = "a2", IsInventory = true }, { Name = "a3", IsInventory = true },
  { Name = "a4", IsInventory = true }, { Name = "a5", IsInventory = true }, { Name = "a6", IsInventory = true },
  { Name = "a7", IsInventory = true }, { Name = "a8", IsInventory = true }, { Name = "a9", IsInventory = true },
  { Name = "a10", IsInventory = true },
)";

class InventoryFixture : public RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        HOMProfileData::ResetForTests();
        WriteItems(std::string(kInventoryItems) + extraItems);
        inventory = hom::HOMInventory::Instance();
        ASSERT_NE(inventory, nullptr);
    }
    void TearDown() override {
        // The bar lets go of the panel's widgets before they go.
        if (hom::HOMInventory* current = hom::HOMInventory::Instance())
            current->BindUI(nullptr, 0);
        panel.reset();
        HOMProfileData::ResetForTests();
        RoomsFixture::TearDown();
    }

    // A panel of slots 0.1 wide on a row at y 0.9, and the two arrows.
    ui::UIWidget* MakePanel(int slotCount) {
        panel = std::make_unique<ui::UIWidget>(nullptr, "inventory");
        auto add = [this](const std::string& name, math::Vec2 pos, math::Vec2 size) {
            auto widget = std::make_unique<ui::UIWidget>(nullptr, name);
            widget->Init(name, pos, size);
            panel->AddChild(widget);
        };
        for (int i = 1; i <= slotCount; ++i) {
            const math::Vec2 pos(0.1f * float(i), 0.9f);
            add("inv_slot" + std::to_string(i), pos, math::Vec2(0.1f, 0.1f));
            add("inv_slot" + std::to_string(i) + "_quantity", pos, math::Vec2(0.1f, 0.02f));
            add("inv_slot" + std::to_string(i) + "_icon", pos, math::Vec2(0.1f, 0.1f));
        }
        add("inv_left_arrow", math::Vec2(0.0f, 0.9f), math::Vec2(0.05f, 0.1f));
        add("inv_right_arrow", math::Vec2(0.95f, 0.9f), math::Vec2(0.05f, 0.1f));
        return panel.get();
    }
    ui::UIWidget* Widget(const std::string& name) const { return panel->FindChild(name); }
    // The item names the slots show, "-" for an empty slot.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (int i = 0; i < inventory->GetSlotCount(); ++i) {
            const hom::HOMInventoryEntry* entry = inventory->GetSlot(i)->entry;
            names.push_back(entry ? entry->item->Name : "-");
        }
        return names;
    }
    // The centre of the slot's icon.
    static math::Vec2 SlotCentre(int index) { return math::Vec2(0.1f * float(index + 1) + 0.05f, 0.95f); }

    static std::vector<uint8_t> Bytes(util::MemoryFile& file) {
        return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetPosition());
    }

    std::string extraItems;
    hom::HOMInventory* inventory = nullptr;
    std::unique_ptr<ui::UIWidget> panel;
};

} // namespace rooms_test
