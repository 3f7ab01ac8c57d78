#pragma once
// Resting logic of the animated decorations of a room (butterflies, birds, fish), made by name, and the
// framework's own behaviour "flee_mouse": a decoration that rests near the pointer leaves at once.
#include "foundation/meta_factory.h"
#include "foundation/vec2.h"

namespace hom {

// What a behaviour sees of the animated object it belongs to.
class HOMAnimObject {
public:
    virtual ~HOMAnimObject() = default;

    // Screen fractions.
    math::Vec2 position;
    math::Vec2 size;
};

class HOMAnimBehaviour {
public:
    virtual ~HOMAnimBehaviour() = default;
    // May change the object's wait before its next move; true when the object's own waiting should be
    // skipped this frame.
    virtual bool Update(float dt, float& waitTime) = 0;
};

class HOMAnimBehaviourFactory : public num::MetaFactory1<HOMAnimBehaviour, HOMAnimObject*> {
public:
    static HOMAnimBehaviourFactory& Instance();
};

class HOMFleeMouseBehaviour : public HOMAnimBehaviour {
public:
    explicit HOMFleeMouseBehaviour(HOMAnimObject* sprite) : sprite(sprite) {}
    static HOMAnimBehaviour* Create(HOMAnimObject* sprite) { return new HOMFleeMouseBehaviour(sprite); }
    // Adds "flee_mouse"; a name already registered keeps its creator.
    static void Register();

    bool Update(float dt, float& waitTime) override;

    HOMAnimObject* sprite = nullptr;
};

} // namespace hom
