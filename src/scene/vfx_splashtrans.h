#pragma once
// A picture revealed over another through a growing mask: primitives (sprites, circles, ink blots that
// spread for a few generations) are drawn as alpha only into a render target, the "to" picture as
// colour only into the same target, and the target over the "from" picture.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/meta_factory.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace vfx {

class VFXSplash;

class VFXSplashPrimitive {
public:
    explicit VFXSplashPrimitive(VFXSplash* owner_) : owner(owner_) {}
    virtual ~VFXSplashPrimitive() = default;
    VFXSplashPrimitive(const VFXSplashPrimitive&) = delete;
    VFXSplashPrimitive& operator=(const VFXSplashPrimitive&) = delete;

    virtual void Tick(float dt) { fade.Advance(dt); }
    virtual bool Render(const math::Vec2& offset, float scale) = 0;
    virtual void Load(const std::string& imageName) = 0;
    virtual void SetFade(float from, float to, float duration);
    virtual void SetMove(const math::Vec2& from, const math::Vec2& to);
    virtual void SetPosition(const math::Vec2& p);
    virtual float GetValue() const;
    virtual math::Vec2 GetPosition() const;
    virtual bool HitTest(const math::Vec2& point) = 0;

    VFXSplash* owner;
    float valueFrom = 1.0f;
    float valueTo = 1.0f;
    math::Counter fade{1.0f, 1.0f};
    math::Vec2 positionFrom;
    math::Vec2 positionTo;

protected:
    float Progress() const;
};

class VFXSplash {
public:
    VFXSplash(int width, int height);
    virtual ~VFXSplash();
    VFXSplash(const VFXSplash&) = delete;
    VFXSplash& operator=(const VFXSplash&) = delete;

    virtual void Render(const math::Vec2& offset, float scale);
    virtual void RenderToTarget(float dt);

    void SetSprites(ui::UISprite* from, ui::UISprite* to);
    VFXSplashPrimitive* AddPrimitive(const std::string& kindName);
    // Appends a primitive made elsewhere (an ink blot's child).
    void Append(std::unique_ptr<VFXSplashPrimitive> primitive);
    bool HitTest(const math::Vec2& point);

    const std::vector<std::unique_ptr<VFXSplashPrimitive>>& Primitives() const { return primitives; }
    ImageCache* GetTarget() const { return target; }

    std::vector<std::unique_ptr<VFXSplashPrimitive>> primitives;
    ui::UISprite* fromSprite = nullptr;
    ui::UISprite* toSprite = nullptr;
    ImageCache* target = nullptr;
    math::Vec2 primitiveOffset;
    float primitiveScale = 1.0f;
    int width = 0;
    int height = 0;
};

} // namespace vfx

// A sprite primitive: its value is the draw scale, its position the centre.
class VFXSplashSprite : public vfx::VFXSplashPrimitive {
public:
    explicit VFXSplashSprite(vfx::VFXSplash* owner_) : VFXSplashPrimitive(owner_) {}
    void Tick(float dt) override;
    bool Render(const math::Vec2& offset, float scale) override;
    void Load(const std::string& imageName) override;
    bool HitTest(const math::Vec2& point) override;
    // The picture's size at scale 1.
    math::Vec2 NaturalSize() const;

    ui::UISprite sprite;
};

// An ink blot: a circle that spawns smaller blots around itself while it has generations left.
class VFXSplashInkBlob : public VFXSplashSprite {
public:
    explicit VFXSplashInkBlob(vfx::VFXSplash* owner_);
    void Tick(float dt) override;

    float angleMin = 0.0f;
    float angleMax = 360.0f;
    float angleSpread = 30.0f;
    int generationsLeft = 5;
    math::Counter spawn;
    float spawnIntervalMax = 2.0f;
    float spawnIntervalMin = 0.3f;
};

class VFXSplashPrimitiveFactory : public num::MetaFactory1<vfx::VFXSplashPrimitive, vfx::VFXSplash*> {
public:
    static VFXSplashPrimitiveFactory& Instance();

private:
    VFXSplashPrimitiveFactory();
};
