#pragma once
// The cut-scene actor "roomitem": an item of the current room, addressed by name. The item factory
// registers it with the cut-scene's actor factory.
#include <cstdint>
#include <string>

#include "cutscene/actor.h"

namespace hom {
class HOMItem;
class HOMRoom;
} // namespace hom

namespace cutscene {

class RoomItemActor : public Actor {
public:
    explicit RoomItemActor(Cutscene* owner);
    ~RoomItemActor() override;

    bool SetSource(const std::string& name) override;
    void Tick(float dt) override;
    void Render(const math::Vec2&, float) override {}
    bool HitTest(const math::Vec2& point) override;
    void SetAnimation(const std::string& name) override;
    bool IsExternal() const override { return true; }

    hom::HOMRoom* room = nullptr;
    hom::HOMItem* item = nullptr;

private:
    // The item only while the room still lists it: a cut-scene does not tick this actor, so the item
    // may have left the room (and been deleted) since the last check.
    hom::HOMItem* LiveItem();
    static void OnRoomReleased(hom::HOMRoom* room, int64_t key, intptr_t value);
};

} // namespace cutscene
