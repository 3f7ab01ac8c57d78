// The inventory: limits of sets and tools, the slot window with its arrows and reserved slots, units
// still flying in, temporary removals, and the save block byte for byte.
#include "foundation/byte_order.h"
#include "hom/data/hom_item_data.h"
#include "inventory_test_support.h"

namespace rooms_test {
namespace {

class InventoryTest : public InventoryFixture {
protected:
    std::string Icon(int slot) const { return inventory->GetSlot(slot)->shownIcon; }
};

TEST_F(InventoryTest, AddingRespectsTheLimitsAndASetIsCompleteAtItsSize) {
    LogCapture log;
    EXPECT_TRUE(inventory->AddItem("key", true, 1));
    EXPECT_FALSE(inventory->AddItem("key", true, 1));
    EXPECT_EQ(log.Count("Unable to add new Item key. Already full!"), 1);
    EXPECT_FALSE(inventory->AddItem("ghost", true, 1));
    EXPECT_EQ(log.Count("Unable to add new Item ghost. Does not exist in data!"), 1);
    EXPECT_NE(log.Find("Already full!").find("[MSG_ERROR]"), std::string::npos);

    // Two gears of three: held, but not the complete set a click needs.
    ASSERT_TRUE(inventory->AddItem("gear", true, 2));
    EXPECT_TRUE(inventory->HasItem("GEAR", true, false));
    EXPECT_FALSE(inventory->HasItem("gear", true, true));
    EXPECT_TRUE(inventory->HasRoomFor("gear"));
    EXPECT_FALSE(inventory->IsEntryComplete(1));
    // More than the set holds is cut at its size, and the set is complete.
    ASSERT_TRUE(inventory->AddItem("gear", true, 5));
    EXPECT_EQ(inventory->FindEntry("gear")->count, 3);
    EXPECT_TRUE(inventory->IsEntryComplete(1));
    EXPECT_TRUE(inventory->HasItem("gear", true, true));
    EXPECT_FALSE(inventory->HasRoomFor("gear"));
    // A multi-item is used unit by unit, so an incomplete one still counts as held.
    ASSERT_TRUE(inventory->AddItem("bead", true, 1));
    EXPECT_TRUE(inventory->HasItem("bead", true, true));
    EXPECT_EQ(inventory->GetEntryCount(), 3);
}

TEST_F(InventoryTest, RemovingCountsUsesOfToolsAndUnitsOfMultiItems) {
    inventory->AddItem("wrench", true, 1);
    inventory->AddItem("bead", true, 3);
    inventory->AddItem("gear", true, 3);
    // {name, all flag, expected result, count after, use count after}
    struct Step {
        const char* name;
        bool all;
        bool gone;
        int count;
        int uses;
    };
    const Step steps[] = {
        {"wrench", false, false, 1, 1}, {"wrench", false, false, 1, 2}, {"wrench", false, true, 0, 0},
        {"wrench", false, true, 0, 0},  {"bead", false, false, 2, 0},   {"bead", true, true, 0, 0},
        {"gear", false, true, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(inventory->RemoveItem(step.name, step.all), step.gone);
        EXPECT_EQ(inventory->FindEntry(step.name)->count, step.count);
        EXPECT_EQ(inventory->FindEntry(step.name)->useCount, step.uses);
    }
    EXPECT_FALSE(inventory->RemoveItem("key", false));
}

TEST_F(InventoryTest, TheSlotWindowScrollsOneEntryAtATimeAndFollowsNewItems) {
    inventory->BindUI(MakePanel(7), 7);
    ASSERT_EQ(inventory->GetSlotCount(), 7);
    for (int i = 1; i <= 9; ++i)
        inventory->AddItem("a" + std::to_string(i), true, 1);
    // The ninth item scrolled the window so that it shows in the last slot.
    EXPECT_EQ(inventory->GetFirstVisible(), 2);
    inventory->ScrollLeft();
    inventory->ScrollLeft();
    inventory->ScrollLeft();
    EXPECT_EQ(inventory->GetFirstVisible(), 0);
    EXPECT_FALSE(Widget("inv_left_arrow")->visible);
    EXPECT_TRUE(Widget("inv_right_arrow")->visible);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7"}));
    // The arrows are widgets of the panel: their release scrolls.
    Widget("inv_right_arrow")->FireEvent(ui::kEventLmbRelease);
    inventory->ScrollRight();
    inventory->ScrollRight();
    EXPECT_EQ(inventory->GetFirstVisible(), 2);
    EXPECT_TRUE(Widget("inv_left_arrow")->visible);
    EXPECT_FALSE(Widget("inv_right_arrow")->visible);
    inventory->ScrollLeft();
    inventory->ScrollLeft();
    inventory->AddItem("a10", true, 1);
    EXPECT_EQ(Shown().back(), "a10");
    EXPECT_EQ(inventory->GetFirstVisible(), 3);
    // Used-up entries leave the window; it closes up and the arrows follow.
    for (int i = 1; i <= 4; ++i)
        inventory->RemoveItem("a" + std::to_string(i), false);
    EXPECT_EQ(inventory->GetFirstVisible(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a5", "a6", "a7", "a8", "a9", "a10", "-"}));
    EXPECT_FALSE(Widget("inv_left_arrow")->visible);
    EXPECT_FALSE(Widget("inv_right_arrow")->visible);
}

// A mini-game lends the bar an inventory of its own and gives the player's back; the lent one, freed
// afterwards, leaves the arrows working for the player's.
TEST_F(InventoryTest, AnInventoryFreedAfterTheBarWentBackLeavesTheArrowsToThePlayers) {
    ui::UIWidget* bar = MakePanel(7);
    inventory->BindUI(bar, 7);
    for (int i = 1; i <= 9; ++i)
        inventory->AddItem("a" + std::to_string(i), true, 1);
    auto lent = std::make_unique<hom::HOMInventory>();
    lent->BindUI(bar, 7);
    inventory->BindUI(bar, 7);
    lent.reset();
    ASSERT_EQ(inventory->GetFirstVisible(), 2);
    Widget("inv_left_arrow")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(inventory->GetFirstVisible(), 1);
    Widget("inv_right_arrow")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(inventory->GetFirstVisible(), 2);
    // Its own binding is let go all the same: a freed inventory is never called.
    inventory->BindUI(nullptr, 0);
    EXPECT_FALSE(Widget("inv_left_arrow")->callbacks[ui::kEventLmbRelease].IsBound());
    EXPECT_FALSE(Widget("inv_right_arrow")->callbacks[ui::kEventLmbRelease].IsBound());
}

// A game's slot kept for one item, and the hooks that make the first slot so.
class ReservedSlot : public hom::HOMInventorySlot {};
class ReservingHooks : public TestSysOpt {
public:
    std::vector<std::unique_ptr<hom::HOMInventorySlot>> CreateInventorySlots(int count) override {
        auto slots = TestSysOpt::CreateInventorySlots(count);
        slots.front()->reservedName = "key";
        return slots;
    }
};

TEST_F(InventoryTest, AReservedSlotKeepsItsItemAndTheOthersFillAroundIt) {
    hooks.reset();
    hooks = std::make_unique<ReservingHooks>();
    inventory->BindUI(MakePanel(3), 3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"-", "-", "-"}));
    inventory->AddItem("a1", true, 1);
    inventory->AddItem("a2", true, 1);
    inventory->AddItem("key", true, 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"key", "a1", "a2"}));
    inventory->AddItem("a3", true, 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"key", "a2", "a3"}));
    inventory->ScrollLeft();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"key", "a1", "a2"}));
    inventory->RemoveItem("key", false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"-", "a1", "a2"}));
}

TEST_F(InventoryTest, SlotsShowCountsLessWhatIsCarriedOrStillFlying) {
    inventory->BindUI(MakePanel(7), 7);
    inventory->AddItem("gear", false, 1);
    hom::HOMInventoryEntry* gear = inventory->FindEntry("gear");
    EXPECT_EQ(gear->pendingCount, 1);
    EXPECT_EQ(Widget("inv_slot1_quantity")->GetText(), "");
    EXPECT_EQ(Icon(0), "");
    inventory->SetPending("gear", true, false);
    EXPECT_EQ(Widget("inv_slot1_quantity")->GetText(), "1/3");
    EXPECT_EQ(Icon(0), "icon_gear_sm");
    inventory->AddItem("gear", false, 1);
    EXPECT_EQ(Widget("inv_slot1_quantity")->GetText(), "1/3");
    inventory->SetPending("gear", true, true);
    EXPECT_EQ(Widget("inv_slot1_quantity")->GetText(), "2/3");

    inventory->AddItem("coin", true, 3);
    EXPECT_EQ(Widget("inv_slot2_quantity")->GetText(), "3");
    EXPECT_EQ(Icon(1), "icon_coin_sm_3");
    inventory->FindEntry("coin")->carried = true;
    inventory->Refresh();
    EXPECT_EQ(Icon(1), "icon_coin_sm_2");
    inventory->FindEntry("gear")->carried = true;
    inventory->Refresh();
    EXPECT_EQ(Icon(0), "");
    inventory->ClearCarried("gear");
    EXPECT_EQ(Icon(0), "icon_gear_sm");
    // Only a filled slot whose unit is at home answers a hit.
    EXPECT_EQ(inventory->GetEntryAt(SlotCentre(0)), gear);
    EXPECT_EQ(inventory->GetEntryAt(SlotCentre(1)), nullptr);
    EXPECT_EQ(inventory->GetEntryAt(SlotCentre(4)), nullptr);
    math::Vec2 centre;
    ASSERT_TRUE(inventory->GetItemPosition(centre, gear->item, true, nullptr));
    EXPECT_NEAR(centre.x, 0.15f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.95f, 1e-5f);
}

TEST_F(InventoryTest, TemporaryRemovalsAreUndoneForSavingOrMadePermanent) {
    inventory->AddItem("bead", true, 3);
    inventory->AddItem("wrench", true, 1);
    EXPECT_FALSE(inventory->RemoveTemporarily("bead", false));
    EXPECT_FALSE(inventory->RemoveTemporarily("wrench", false));
    EXPECT_EQ(inventory->FindEntry("bead")->count, 2);
    EXPECT_EQ(inventory->FindEntry("wrench")->useCount, 1);
    util::MemoryFile file;
    file.Open("memory", 0);
    ASSERT_TRUE(inventory->Write(file));
    EXPECT_EQ(inventory->FindEntry("bead")->count, 3);
    EXPECT_EQ(inventory->FindEntry("wrench")->useCount, 0);

    EXPECT_TRUE(inventory->RemoveTemporarily("bead", true));
    EXPECT_EQ(inventory->FindEntry("bead")->count, 0);
    // The later removal keeps the earlier one: the beads stay gone.
    EXPECT_TRUE(inventory->RemoveItem("bead", false));
    inventory->UndoTemporaryRemovals();
    EXPECT_EQ(inventory->FindEntry("bead")->count, 0);
}

TEST_F(InventoryTest, TheSaveBlockIsByteForByteAndDropsItemsTheDataLost) {
    inventory->AddItem("gear", true, 2);
    inventory->AddItem("wrench", true, 1);
    inventory->RemoveItem("wrench", false);
    util::MemoryFile file;
    file.Open("memory", 0);
    ASSERT_TRUE(inventory->Write(file));
    std::vector<uint8_t> bytes = Bytes(file);
    ASSERT_EQ(bytes.size(), 8u + 2u * 258u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0x01, 0x56, 0x4E, 0x49, 2, 0, 0, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8])), "gear");
    EXPECT_TRUE(
        std::all_of(bytes.begin() + 8 + 4, bytes.begin() + 8 + 250, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(util::GetU32(&bytes[258]), 2u);
    EXPECT_EQ(util::GetU32(&bytes[262]), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[266])), "wrench");
    EXPECT_EQ(util::GetU32(&bytes[258 + 258]), 1u);
    EXPECT_EQ(util::GetU32(&bytes[262 + 258]), 1u);

    // The data lost "gear": reading keeps the wrench alone.
    bytes[8] = 'x';
    vfs::FileData reader;
    reader.Assign(bytes.data(), uint32_t(bytes.size()));
    hom::HOMInventory read;
    ASSERT_TRUE(read.Read(reader));
    ASSERT_EQ(read.GetEntryCount(), 1);
    EXPECT_EQ(read.GetEntry(0)->item->Name, "wrench");
    EXPECT_EQ(read.GetEntry(0)->useCount, 1);

    // Another magic is refused and the entries stay; a cut block fails at its end.
    bytes[0] = 0x02;
    vfs::FileData wrong;
    wrong.Assign(bytes.data(), uint32_t(bytes.size()));
    EXPECT_FALSE(read.Read(wrong));
    EXPECT_EQ(read.GetEntryCount(), 1);
    bytes[0] = 0x01;
    vfs::FileData cut;
    cut.Assign(bytes.data(), 8 + 258 + 100);
    EXPECT_FALSE(read.Read(cut));
    EXPECT_EQ(cut.Remaining(), 0u);
}

} // namespace
} // namespace rooms_test
