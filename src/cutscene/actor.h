#pragma once
// The objects a cut-scene moves about (characters, bipeds, decals, room items) and the factory of their
// kinds. The character kind lives in character.h.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/meta_factory.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace bones {
class Biped;
}

namespace cutscene {

class Cutscene;

class Actor {
public:
    explicit Actor(Cutscene* owner = nullptr);
    virtual ~Actor() = default;
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    virtual void Tick(float dt) = 0;
    virtual void Render(const math::Vec2& offset, float zoom) = 0;
    // Binds what the actor shows; callers do not rely on the answer.
    virtual bool SetSource(const std::string& name) = 0;
    virtual bool HitTest(const math::Vec2& /*point*/) { return false; }
    // An external actor is neither ticked nor deleted by its cut-scene.
    virtual bool IsExternal() const { return false; }
    virtual void SetAnimation(const std::string& name) = 0;
    virtual void SetScale(float value) { scale = value; }
    virtual void SetPosition(const math::Vec2& at) { position = at; }
    virtual void SetFlipped(bool on) { flipped = on; }
    virtual void SetSpeed(float value) { speed = value; }
    virtual void SetAlpha(float value) { alpha = value; }
    virtual void SetSort(float value) { sortKey = value; }
    virtual void OnAnimationEnd() {}

    // How many actors the process has constructed: a new actor sorts after every earlier one.
    static int64_t ConstructedCount();

    Cutscene* owner = nullptr;
    math::Vec2 position;
    // The size of what the actor drew last.
    math::Vec2 extent;
    float scale = 1.0f;
    float speed = 1.0f;
    float sortKey = 0.0f;
    float alpha = 1.0f;
    bool flipped = false;
    int animationFrame = 0;
    int animationFrameCount = 0;
};

class ActorFactory : public num::MetaFactory1<Actor, Cutscene*> {
public:
    static ActorFactory& Instance();
    // Tests only: the next Instance() makes a fresh factory.
    static void ResetForTests();
    ActorFactory();
};

// The actor "biped": one skeletal animation, source and animation alike naming the biped animation.
class BipedActor : public Actor {
public:
    explicit BipedActor(Cutscene* owner);
    ~BipedActor() override;

    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;
    bool SetSource(const std::string& name) override;
    bool HitTest(const math::Vec2& point) override;
    void SetAnimation(const std::string& name) override;

    bones::Biped& GetBiped() { return *biped; }

private:
    std::unique_ptr<bones::Biped> biped;
};

// The actor "decal": one picture or sprite-set entry.
class DecalActor : public Actor {
public:
    using Actor::Actor;

    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;
    bool SetSource(const std::string& name) override;
    void SetAnimation(const std::string& name) override;

    ui::UISprite sprite;
};

} // namespace cutscene
