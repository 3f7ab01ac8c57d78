#pragma once
// The objects a cut-scene moves about (characters, bipeds, decals, room items), the factory of their
// kinds, the character that rooms also show as items, and the actor that stands for an item of the
// current room. The actors' own drawing comes with the cut-scenes; until then a character loads
// nothing and says so.
#include <string>

#include "foundation/callback_list.h"
#include "foundation/meta_factory.h"
#include "foundation/vec2.h"

namespace hom {
class HOMRoom;
class HOMItem;
} // namespace hom

namespace cutscene {

class Cutscene;

class Actor {
public:
    explicit Actor(Cutscene* owner = nullptr) : owner(owner) {}
    virtual ~Actor() = default;
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    virtual bool SetSource(const std::string& name);
    virtual void Tick(float /*dt*/) {}
    virtual void SetPosition(const math::Vec2& at) { position = at; }
    virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual bool HitTest(const math::Vec2& /*point*/) { return false; }
    virtual void OnClick(int /*value*/) {}
    virtual void SetAnimation(const std::string& name) { animation = name; }
    // An external actor is neither ticked nor deleted by its cut-scene.
    virtual bool IsExternal() const { return false; }

    Cutscene* owner = nullptr;
    std::string source;
    std::string animation;
    math::Vec2 position;
    math::Vec2 size;
};

// One clickable animation of a character; its OnClick is an action list.
struct CharacterAnimation {
    std::string Name;
    std::string OnClick;
};

class Character : public Actor {
public:
    using Actor::Actor;
    bool SetSource(const std::string& name) override;

    // Told with the animation record of a click on the character.
    num::CallbackList<const CharacterAnimation*> clickListeners;
};

class ActorFactory : public num::MetaFactory1<Actor, Cutscene*> {
public:
    static ActorFactory& Instance();
    // Tests only: the next Instance() makes a fresh factory.
    static void ResetForTests();
    ActorFactory();
};

// The actor "roomitem": an item of the current room, addressed by name. It draws nothing itself.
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
    static void OnRoomReleased(hom::HOMRoom* room, int64_t key, intptr_t value);
};

} // namespace cutscene
