/*
 * Cuts short the rest of a decoration when the pointer comes near, by lowering the wait time the
 * caller passes in.
 */
#include "hom/actions/hom_flee_mouse.h"

#include "foundation/mouse.h"

namespace hom {

namespace {
// A short wait: the sprite sets off on the next frames.
constexpr float kLeaveSoon = 0.01f;
} // namespace

HOMAnimBehaviourFactory& HOMAnimBehaviourFactory::Instance() {
    static HOMAnimBehaviourFactory factory;
    return factory;
}

void HOMFleeMouseBehaviour::Register() {
    HOMAnimBehaviourFactory::Instance().Register("flee_mouse", &Create, false);
}

bool HOMFleeMouseBehaviour::Tick(float, float& waitTime) {
    if (waitTime <= 0.0f || !sprite)
        return false;
    // With a position of 0.5 and a size of 0.1 the zone runs from 0.45 to 0.66; its margins grow
    // with the coordinates.
    const math::Vec2 low = sprite->position * 0.9f;
    const math::Vec2 high = (sprite->position + sprite->size) * 1.1f;
    const math::Vec2 mouse = input::Mouse::Instance().GetPosition();
    if (mouse.x >= low.x && mouse.x <= high.x && mouse.y >= low.y && mouse.y <= high.y)
        waitTime = kLeaveSoon;
    return false;
}

} // namespace hom
