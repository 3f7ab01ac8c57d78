#pragma once
// The inventory item carried on the cursor: drawn at the pointer, dropped on the room item under it (or
// on one connected to it), and flown back to its inventory slot when it is put back. The room decides
// what a drop means; this object supplies the carried item and the geometry.
#include <memory>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "scene/biped.h"
#include "ui/ui_sprite.h"

struct ItemInfo;

namespace hom {

class HOMItem;
class HOMRoom;
struct HOMInventoryEntry;

class HOMDragItem {
public:
    // A carried item on its way back to its slot.
    struct RETURN_ITEM {
        virtual ~RETURN_ITEM() = default;
        // Position of the top-left corner; rotation in degrees; alpha 0..255.
        virtual void Render(const math::Vec2& position, float rotation, float scale, int alpha) = 0;

        const ItemInfo* item = nullptr;
        math::Vec2 from;
        math::Vec2 to;
        int turns = 0;
        float startScale = 1.0f;
        float endScale = 1.0f;
        float startAlpha = 1.0f;
        float endAlpha = 1.0f;
        math::Counter timer{0.0f, 0.0f};
        math::Vec2 size;
    };
    struct RETURN_ITEM_SPRITE : RETURN_ITEM {
        void Render(const math::Vec2& position, float rotation, float scale, int alpha) override;
        ui::UISprite picture;
    };
    struct RETURN_ITEM_BIPED : RETURN_ITEM {
        void Render(const math::Vec2& position, float rotation, float scale, int alpha) override;
        bones::Biped picture;
    };

    // Made through the hooks object on first use; none without a hooks object.
    static HOMDragItem* Instance();
    // Tests only: the next Instance() asks the hooks object again.
    static void ResetForTests();

    HOMDragItem();
    virtual ~HOMDragItem();
    HOMDragItem(const HOMDragItem&) = delete;
    HOMDragItem& operator=(const HOMDragItem&) = delete;

    // Drops every return flight without giving the units back, and unlocks.
    virtual void Clear();
    virtual void Update(float dt);
    virtual void Render();
    // False without an inventory entry of the item.
    virtual bool Pick(const ItemInfo* item);
    // A locked item stays on the cursor while the inventory still holds it.
    virtual void Release(bool returnToInventory, bool argument);
    // The frontmost room item of the click group under the point; resolved through its connections.
    virtual HOMItem* FindTarget(const math::Vec2& point, HOMRoom* room, bool resolve);
    virtual HOMItem* ResolveTarget(const math::Vec2& point, HOMItem* item);
    // The inventory item under the point that may be taken on the cursor now.
    virtual const ItemInfo* FindPickableItem(const math::Vec2& point, HOMInventoryEntry** outEntry);
    virtual void GetDrawPos(math::Vec2& out, const math::Vec2& point, const math::Vec2& size, int anchor);
    virtual void UpdateReturns(float dt);
    virtual void TickReturn(RETURN_ITEM& flight, float dt);
    virtual void RenderReturns();
    virtual void RenderReturn(RETURN_ITEM& flight);
    virtual void StartReturn(bool argument);
    virtual void RestoreEntry(RETURN_ITEM& flight);
    virtual float GetReturnTime() const { return 0.5f; }
    virtual float GetReturnSpin() const { return 360.0f; }

    // The record of the carried inventory item, or none.
    const ItemInfo* GetCarried() const { return carried; }
    // Leaving a play screen: the carried item flies home and every flight ends.
    void ReturnToInventory();
    bool IsFlying(const ItemInfo* item) const;
    const std::vector<std::unique_ptr<RETURN_ITEM>>& GetReturns() const { return returns; }
    void SetLocked(bool on) { locked = on; }
    bool IsLocked() const { return locked; }
    // The carried picture's size, in screen fractions.
    virtual math::Vec2 GetPictureSize() const;
    const ui::UISprite& GetPicture() const { return picture; }

    int anchor = 0;

protected:
    bool HasPicture() const;

    const ItemInfo* carried = nullptr;
    ui::UISprite picture;
    bones::Biped skeletal;
    std::vector<std::unique_ptr<RETURN_ITEM>> returns;
    bool locked = false;
};

} // namespace hom
