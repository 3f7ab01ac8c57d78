#pragma once
// The items the player carries in one sub-game of one profile: entries with their counts, the row of
// slot widgets on the game's inventory panel that shows a window of them, and their block in the save
// file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "ui/ui_bindings.h"

struct ItemInfo;

namespace util {
class AbstractFile;
}
namespace vfs {
class FileData;
}

namespace hom {

class HOMInventory;

// What the last temporary removal of an entry changed.
struct HOMTemporaryRemoval {
    int count = 0;
    int useCount = 0;
};

struct HOMInventoryEntry {
    // Never none for a stored entry.
    ItemInfo* item = nullptr;
    int count = 0;
    // Uses counted toward the item's ReuseQuantity.
    int useCount = 0;
    // Units added but still flying into the inventory.
    int pendingCount = 0;
    // One unit is on the cursor.
    bool carried = false;
    std::unique_ptr<HOMTemporaryRemoval> temporary;
    // Placed in a slot that is reserved for its item.
    bool reservedMatch = false;
};

// One slot widget of the inventory panel with its quantity text and icon.
class HOMInventorySlot {
public:
    HOMInventorySlot() = default;
    virtual ~HOMInventorySlot() = default;
    HOMInventorySlot(const HOMInventorySlot&) = delete;
    HOMInventorySlot& operator=(const HOMInventorySlot&) = delete;

    // Finds the slot's three widgets in the panel (index 0 is "inv_slot1" and so on).
    virtual void Bind(ui::UIWidget* panel, int index);
    virtual void Clear();
    // False without a slot widget; the centre instead of the top-left corner when asked.
    virtual bool GetPosition(math::Vec2& out, bool centre, math::Vec2* outSize);
    virtual void Show(HOMInventoryEntry* entry);
    virtual bool HitTest(const math::Vec2& point, bool filledOnly);
    virtual bool OwnsWidget(const ui::UIWidget* widget) const;

    // The count the slot shows: less what is on the cursor or still flying in.
    static int ShownCount(const HOMInventoryEntry& entry);

    HOMInventory* owner = nullptr;
    HOMInventoryEntry* entry = nullptr;
    ui::UIWidget* slotWidget = nullptr;
    ui::UIWidget* quantityWidget = nullptr;
    ui::UIWidget* iconWidget = nullptr;
    // Empty in the base slot; a game's slot may keep itself for one item.
    std::string reservedName;
    // The icon name last given to the icon widget (the widget keeps only what it could load).
    std::string shownIcon;
};

class HOMInventory {
public:
    static constexpr uint32_t kMagic = 0x494e5601;
    static constexpr const char* kUnknownItem = "_UNKNOWN_ITEM";

    // The inventory of the current profile's current sub-game, or none.
    static HOMInventory* Instance();

    HOMInventory();
    virtual ~HOMInventory();
    HOMInventory(const HOMInventory&) = delete;
    HOMInventory& operator=(const HOMInventory&) = delete;

    // Makes the slots on the panel and binds the two arrows; no panel or no slots unbinds.
    virtual void BindUI(ui::UIWidget* panel, int slotCount);
    virtual void OnHook2(int /*a*/, int /*b*/) {}
    virtual void OnHook1(int /*a*/) {}
    // Temporary removals are undone first; the entries the item table did not know when they were read
    // follow the others.
    virtual bool Write(util::AbstractFile& file);
    // Replaces the entries; names the items table does not know are kept apart, unseen, for the next
    // save. Refresh is the caller's.
    virtual bool Read(vfs::FileData& reader);

    // Not shown yet unless showNow: one unit stays pending until its flight lands.
    bool AddItem(const std::string& name, bool showNow, int count);
    // True when the item is gone afterwards (or was never held), false while it stays.
    bool RemoveItem(const std::string& name, bool all);
    bool RemoveTemporarily(const std::string& name, bool all);
    void UndoTemporaryRemovals();
    void SetPending(const std::string& name, bool release, bool all);
    void ClearCarried(const std::string& name);
    // The entry of the item of that name, letter case aside.
    HOMInventoryEntry* FindEntry(const std::string& name) const;
    bool HasRoomFor(const std::string& name) const;
    bool HasItem(const std::string& name, bool needOne, bool needComplete) const;
    bool IsEntryComplete(int index) const;
    int GetEntryCount() const { return static_cast<int>(entries.size()); }
    HOMInventoryEntry* GetEntry(int index) const;
    HOMInventoryEntry* GetEntryAt(const math::Vec2& point) const;
    bool GetEntryPosition(math::Vec2& out, const HOMInventoryEntry* entry, bool centre,
                          math::Vec2* outSize) const;
    bool GetItemPosition(math::Vec2& out, const ItemInfo* item, bool centre, math::Vec2* outSize) const;
    // The slot whose widgets include this one, or none.
    HOMInventorySlot* FindSlotOf(const ui::UIWidget* widget) const;
    // Whether the point lies on an arrow's place on the shown bar, the arrow shown or hidden.
    bool IsOnArrow(const math::Vec2& point) const;
    void Refresh();
    void ScrollLeft();
    void ScrollRight();
    // Deletes every entry; the slots go too with the flag, else they are emptied.
    void Clear(bool deleteSlots = false);

    int GetSlotCount() const { return static_cast<int>(slots.size()); }
    HOMInventorySlot* GetSlot(int index) const;
    int GetFirstVisible() const { return firstVisible; }
    int GetVisibleCount() const { return static_cast<int>(visible.size()); }
    ui::UIWidget* GetLeftArrow() const { return leftArrow; }
    ui::UIWidget* GetRightArrow() const { return rightArrow; }

    std::vector<std::unique_ptr<HOMInventoryEntry>> entries;

    // A saved entry whose item the item table does not know (it lost the row, or did not load at all):
    // written back as it was read, so that the player has the item again once the data names it.
    struct UnknownEntry {
        std::string name;
        int32_t count = 0;
        int32_t useCount = 0;
    };
    std::vector<UnknownEntry> unknownEntries;

protected:
    // The most of an item one entry holds: its MaxQuantity, at least 1.
    static int Limit(const ItemInfo& item);
    void ReleaseArrows();
    void ScrollTo(const std::string& exactName);

    std::vector<std::unique_ptr<HOMInventorySlot>> slots;
    std::vector<HOMInventoryEntry*> visible;
    int firstVisible = 0;
    ui::UIWidget* leftArrow = nullptr;
    ui::UIWidget* rightArrow = nullptr;
    ui::UIBindings arrowBindings;
    int reservedCount = 0;
};

} // namespace hom
