#pragma once
// Resting logic of the animated decorations of a room (butterflies, birds, fish), made by name, and the
// framework's own behaviour "flee_mouse": a decoration that rests near the pointer leaves at once.
#include "hom/rooms/kinds/hom_anim_object.h"

namespace hom {

class HOMFleeMouseBehaviour : public HOMAnimBehaviour {
public:
    explicit HOMFleeMouseBehaviour(HOMAnimObject* sprite) : sprite(sprite) {}
    static HOMAnimBehaviour* Create(HOMAnimObject* sprite) { return new HOMFleeMouseBehaviour(sprite); }
    // Adds "flee_mouse"; a name already registered keeps its creator.
    static void Register();

    bool Tick(float dt, float& idleTimer) override;

    HOMAnimObject* sprite = nullptr;
};

} // namespace hom
