/*
 * Creates cut-scene actors by the name of their kind and implements two of them, a skeletal biped
 * and a decal sprite. The factory maps a kind to a function that constructs the actor for its
 * cut-scene. In both actors SetSource binds what is shown, Tick advances it by time multiplied by
 * speed and calls OnAnimationEnd at an end, and Render places it at (position - offset) * zoom.
 */
#include "cutscene/actor.h"

#include <memory>

#include "cutscene/character.h"
#include "scene/biped.h"

namespace cutscene {

namespace {

int64_t& ActorCounter() {
    static int64_t constructed = 0;
    return constructed;
}

std::unique_ptr<ActorFactory>& Slot() {
    static std::unique_ptr<ActorFactory> factory;
    return factory;
}

template <typename T> Actor* Make(Cutscene* owner) {
    return new T(owner);
}

} // namespace

Actor::Actor(Cutscene* actorOwner) : owner(actorOwner) {
    // The first actor gets key 0 and the next 1; deleting an actor does not lower the count.
    // SetSort can replace the key later.
    sortKey = float(ActorCounter()++);
}

int64_t Actor::ConstructedCount() {
    return ActorCounter();
}

ActorFactory& ActorFactory::Instance() {
    if (!Slot())
        Slot() = std::make_unique<ActorFactory>();
    return *Slot();
}

void ActorFactory::ResetForTests() {
    Slot().reset();
}

ActorFactory::ActorFactory() {
    Register("character", &Make<Character>, false);
    Register("biped", &Make<BipedActor>, false);
    Register("decal", &Make<DecalActor>, false);
}

// --- biped ---

BipedActor::BipedActor(Cutscene* actorOwner) : Actor(actorOwner), biped(std::make_unique<bones::Biped>()) {}

// Defined here because the header only declares bones::Biped, and unique_ptr needs the complete
// type to delete it.
BipedActor::~BipedActor() = default;

bool BipedActor::SetSource(const std::string& name) {
    SetAnimation(name);
    return biped->GetAnimation() != nullptr;
}

void BipedActor::SetAnimation(const std::string& name) {
    biped->SetAnimation(name, false);
    biped->LoadImages();
    animationFrameCount = biped->GetFrameCount();
}

void BipedActor::Tick(float dt) {
    const int before = biped->GetFrameIndex();
    biped->Tick(dt * speed);
    const int now = biped->GetFrameIndex();
    // A frame index that falls means the animation wrapped: a step from 11 to 0 reports an end,
    // while an unchanged index reports nothing.
    if (now < before)
        OnAnimationEnd();
    animationFrame = now;
}

void BipedActor::Render(const math::Vec2& offset, float zoom) {
    biped->position = (position - offset) * zoom;
    biped->SetFlipped(flipped);
    biped->scale = zoom * scale;
    biped->Render(math::Vec2());
}

bool BipedActor::HitTest(const math::Vec2& point) {
    biped->SetPixelHitTest(true, false);
    return biped->HitTest(point, 0.0f) != nullptr;
}

// --- decal ---

bool DecalActor::SetSource(const std::string& name) {
    SetAnimation(name);
    return sprite.HasImage();
}

void DecalActor::SetAnimation(const std::string& name) {
    sprite.Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

void DecalActor::Tick(float dt) {
    if (!sprite.Update(dt * speed))
        OnAnimationEnd();
    // A plain picture has no sprite-set entry and stays at frame 0.
    animationFrame = sprite.GetEntry() ? sprite.GetFrameIndex() : 0;
}

void DecalActor::Render(const math::Vec2& offset, float zoom) {
    if (!sprite.HasImage())
        return;
    sprite.GetSize(extent, 1.0f);
    // extent keeps the unscaled size. A width of 0.2 at zoom 2 and scale 1.5 is drawn 0.6 wide.
    sprite.size = extent * (zoom * scale);
    sprite.pos = (position - offset) * zoom;
    sprite.Render();
}

} // namespace cutscene
