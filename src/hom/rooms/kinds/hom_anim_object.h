#pragma once
// The moving decorations of an animated-sprite item (butterflies, bats, fish, walkers): the flock's
// definition, the fading copies a travelling object leaves behind, the object itself and the named
// resting logic an object may hand its rests to.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/angles.h"
#include "foundation/counter.h"
#include "foundation/meta_factory.h"
#include "foundation/vec2.h"

namespace hom {

class HOMAnimSpriteItem;
class HOMAnimBehaviour;

// One "anim/<name>.lua" table; shared read-only by the objects of its item.
struct HOMAnimInfo {
    std::string layout;
    std::string idleSuffix;
    std::string moveSuffix;
    std::string type = "sprite";
    std::string behaviour;
    float moveSpeed = 5.0f;
    float bobSpeed = 0.0f;
    float bobAmplitude = 0.0f;
    float rotateSpeed = 360.0f;
    float idleTime = 1.0f;
    float trailTime = 0.0f;
    float trailDuration = 0.0f;
    float trailTransparency = 0.1f;
    int trailCount = 0;
    int objectCount = 0;
    bool additive = false;
    bool reverseFlip = false;
    bool clickThrough = false;
    bool canRotate = false;
    std::vector<std::string> images;

    bool IsBiped() const;
};

// The image list of a definition: pieces split at any of ",;/|", trimmed, empty pieces dropped.
std::vector<std::string> SplitAnimImages(const std::string& text);

struct HOMAnimTrail {
    math::Vec2 position;
    math::Counter life;
    float animTime = 0.0f;
    bool mirrored = false;
};

class HOMAnimObject {
public:
    HOMAnimObject(HOMAnimSpriteItem* item = nullptr, const HOMAnimInfo* info = nullptr);
    virtual ~HOMAnimObject();
    HOMAnimObject(const HOMAnimObject&) = delete;
    HOMAnimObject& operator=(const HOMAnimObject&) = delete;

    virtual void Place(const math::Vec2& /*pos*/) {}
    virtual void Update(float dt);
    virtual void Render(const math::Vec2& offset, float zoom);
    virtual bool HitTest(const math::Vec2& /*point*/) const { return false; }
    virtual float GetAnimTime() const { return 0.0f; }
    virtual void SetAnimTime(float /*t*/) {}
    virtual void UpdateIdle(float dt);
    virtual void Draw(const math::Vec2& /*pos*/, float /*zoom*/, bool /*mirrored*/, bool /*additive*/,
                      uint32_t /*colour*/) {}
    virtual void PlayAnim(bool /*travelling*/) {}

    HOMAnimBehaviour* GetBehaviour() const { return behaviour.get(); }
    const std::vector<HOMAnimTrail>& GetTrails() const { return trails; }

    HOMAnimSpriteItem* item = nullptr;
    const HOMAnimInfo* info = nullptr;
    std::string imageName;
    math::Counter trailTimer;
    // Room space: a sprite's centre, a biped's bottom centre.
    math::Vec2 position;
    // Screen units at scale 1.
    math::Vec2 size;
    math::Vec2 target;
    math::AngleTracker rotation;
    // Seconds left of the current rest; at or below 0 the object travels.
    float idleTimer = 0.0f;
    float bobOffset = 0.0f;
    float bobPhase = 0.0f;
    bool facingLeft = false;

protected:
    // The image list's random entry (rand() modulo its size), and the animation of a rest.
    void ChooseImage();
    void AppendTrail();

    std::unique_ptr<HOMAnimBehaviour> behaviour;
    std::vector<HOMAnimTrail> trails;
};

class HOMAnimBehaviour {
public:
    virtual ~HOMAnimBehaviour() = default;
    // May change the object's rest; true when the behaviour handled the object for this frame.
    virtual bool Tick(float dt, float& idleTimer) = 0;
};

class HOMAnimBehaviourFactory : public num::MetaFactory1<HOMAnimBehaviour, HOMAnimObject*> {
public:
    static HOMAnimBehaviourFactory& Instance();
};

} // namespace hom
