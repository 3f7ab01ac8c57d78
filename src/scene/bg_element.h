/*
 * Declares a base class for placement, visibility and saved state, and one derived class per kind
 * of background object. An element is made by a factory, filled through Load or through CopyFrom,
 * then ticked and rendered with the scene's camera and zoom; RestoreState puts the loaded values
 * back and calls Reset for the rest. Coordinates are fractions of the screen, with position at the
 * top-left corner. Derived kinds differ mainly in how they read direction and in which resource
 * they hold.
 */
#pragma once
// The animated objects placed in a background scene: decals (still, panning, rotating, bobbing,
// texture-scrolling, glowing), soft bodies, bipeds and particle systems. Created by type name from a
// scene file's Background entries or by the editor, owned, ticked and drawn by their scene.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace script {
class LuaObject;
class WriteLua;
} // namespace script
namespace vfx {
// A forward declaration is enough for the unique_ptr members below as long as the destructors are
// defined where the full type is known, in the .cpp file.
class SFXSoftbody;
}
namespace bones {
class Biped;
}
namespace part2d {
class ParticleSystem;
}

namespace background {

class BGScene;

class BGElement {
public:
    // The values index the type-name table in the .cpp file, so both must change together. kNone
    // lies outside that table and stands for an unknown name.
    enum Code {
        kPartSys = 0,
        kDecal = 1,
        kUVDecal = 2,
        kBobDecal = 3,
        kRotDecal = 4,
        kGlowDecal = 5,
        kPanDecal = 6,
        kBiped = 7,
        kSoftbody = 8,
        kNone = 11
    };

    BGElement(BGScene* scene, int typeCode, const math::Vec2& defaultSize);
    virtual ~BGElement();
    // Copying is off because derived kinds hold owned or cache-held resources; Clone makes a
    // second element instead.
    BGElement(const BGElement&) = delete;
    BGElement& operator=(const BGElement&) = delete;

    virtual void Render(const math::Vec2& camera, float zoom) = 0;
    virtual void RenderBounds(const math::Vec2& camera, float zoom);
    virtual void Tick(float /*dt*/) {}
    virtual void Load(const script::LuaObject& table);
    virtual void Save(script::WriteLua& writer) const;
    // Must be called after a change of size, or IsVisible goes on using the old extent.
    virtual void UpdateRadius();
    virtual void ReleaseResource() {}
    virtual void Reset() {}
    virtual bool UsesResource(const std::string& /*text*/) const { return false; }
    virtual std::string GetResourceName() const { return ""; }
    virtual void CopyFrom(const BGElement& other);
    virtual void SetResource(const std::string& /*name*/) {}

    // Both factories return null on an unknown type, and the caller owns what they return.
    static std::unique_ptr<BGElement> CreateByType(BGScene* scene, const std::string& typeName);
    static std::unique_ptr<BGElement> CreateFromTable(BGScene* scene, const script::LuaObject& table);
    static int TypeCodeOf(const std::string& typeName);
    static const char* TypeNameOf(int code);

    std::unique_ptr<BGElement> Clone() const;
    const char* GetTypeName() const { return TypeNameOf(typeCode); }
    int GetTypeCode() const { return typeCode; }
    BGScene* GetScene() const { return scene; }
    math::Vec2 GetScreenPos(const math::Vec2& camera, float zoom) const;
    bool IsVisible(const math::Vec2& camera, float zoom) const;
    bool Contains(const math::Vec2& point) const;
    bool Overlaps(const math::Vec2& cornerA, const math::Vec2& cornerB) const;
    void RestoreState();

    // Top-left corner in scene coordinates, where 1 is the width or height of the view at zoom 1.
    math::Vec2 position;
    math::Vec2 size;
    // Read differently by each kind: speed when panning, turning rate when rotating, swing when
    // bobbing and texture speed when scrolling.
    math::Vec2 direction;
    // Gives a panning decal its place across the motion each time it comes in again.
    math::Vec2 initialPosition;
    // Half extents around the centre, used for the visibility test and not for picking.
    math::Vec2 radius;
    // A negative value puts the element behind, in the background layer; zero and above go to the
    // foreground. Lower values are drawn first within a layer.
    float sort = 0.0f;
    float rotation = 0.0f;
    // Off while the editor holds the element, so that its own right clicks never delete it.
    bool pickable = true;

    // The state taken when the element was loaded, which a scene reset returns to.
    struct SavedState {
        math::Vec2 position, size, direction, initialPosition;
        float sort = 0.0f;
        float rotation = 0.0f;
    } saved;
    bool hasSaved = false;

protected:
    // The scene's camera and zoom, for kinds that act on their own visibility.
    math::Vec2 SceneCamera() const;
    float SceneZoom() const;
    // The scene file's vectors are scaled by the scene's screen-size ratio.
    math::Vec2 ScreenRatio() const;

    // Not owned. The scene helpers accept null, but a scene that is set must outlive the element.
    BGScene* scene;
    int typeCode;
};

// Base of all picture kinds. Derived decals change fields or the draw position and leave the
// loading and drawing of the sprite to this class.
class BGDecal : public BGElement {
public:
    explicit BGDecal(BGScene* scene, int code = kDecal);
    void Render(const math::Vec2& camera, float zoom) override;
    void Tick(float dt) override;
    void Load(const script::LuaObject& table) override;
    void Save(script::WriteLua& writer) const override;
    void ReleaseResource() override;
    void Reset() override;
    bool UsesResource(const std::string& text) const override;
    std::string GetResourceName() const override { return imageName; }
    void CopyFrom(const BGElement& other) override;
    void SetResource(const std::string& name) override;

    uint32_t Color() const;
    bool IsLoaded() const { return loaded; }
    ui::UISprite& GetSprite() { return sprite; }

    std::string imageName;
    bool additive = false;
    float alpha = 1.0f;
    // Running time for the kinds that swing or glow, started at random by the constructor.
    float phase = 0.0f;
    float savedAlpha = 1.0f;
    bool savedAdditive = false;
    // When set, the first Tick keeps the element's size instead of taking the picture's.
    bool sizeFromFile = false;

protected:
    // Draws the sprite centred on a screen point with the element's size, rotation and colour.
    void DrawAt(const math::Vec2& centre, float zoom);

    ui::UISprite sprite;
    bool loaded = false;
};

// Moves by direction and comes in again on the opposite side once it is out of view.
class BGPanDecal : public BGDecal {
public:
    explicit BGPanDecal(BGScene* scene) : BGDecal(scene, kPanDecal) {}
    void Tick(float dt) override;
};

// Turns in place, at a rate taken from the sum of direction's components.
class BGRotDecal : public BGDecal {
public:
    explicit BGRotDecal(BGScene* scene) : BGDecal(scene, kRotDecal) {}
    void Tick(float dt) override;
};

// Swings along direction around its resting place, on screen only.
class BGBobDecal : public BGDecal {
public:
    explicit BGBobDecal(BGScene* scene) : BGDecal(scene, kBobDecal) {}
    void Tick(float dt) override;
    void Render(const math::Vec2& camera, float zoom) override;
};

class BGUVDecal : public BGDecal {
public:
    explicit BGUVDecal(BGScene* scene) : BGDecal(scene, kUVDecal) {}
    void Tick(float dt) override;
    void Render(const math::Vec2& camera, float zoom) override;

    // Scroll gathered so far in texture units. It is applied to the sprite during a draw and taken
    // off again.
    math::Vec2 textureOffset{0.0f, 0.0f};
};

// Pulses its alpha and draws additively, whatever the file's values were.
class BGGlowDecal : public BGDecal {
public:
    explicit BGGlowDecal(BGScene* scene) : BGDecal(scene, kGlowDecal) {}
    void Tick(float dt) override;
    void Render(const math::Vec2& camera, float zoom) override;
};

class BGSoftbody : public BGElement {
public:
    explicit BGSoftbody(BGScene* scene);
    ~BGSoftbody() override;
    void Render(const math::Vec2& camera, float zoom) override;
    void RenderBounds(const math::Vec2& camera, float zoom) override;
    void Tick(float dt) override;
    void Load(const script::LuaObject& table) override;
    void Save(script::WriteLua& writer) const override;
    void Reset() override;
    std::string GetResourceName() const override { return fileName; }
    void CopyFrom(const BGElement& other) override;
    void SetResource(const std::string& name) override;

    // Still owned by the element, and replaced by SetResource and Reset, so the pointer should not
    // be kept. It is null before the first SetResource.
    vfx::SFXSoftbody* GetSoftbody() const { return softbody.get(); }

    std::string fileName;
    float alpha = 1.0f;
    bool additive = false;
    float savedAlpha = 1.0f;
    bool savedAdditive = false;

private:
    std::unique_ptr<vfx::SFXSoftbody> softbody;
};

class BGBiped : public BGElement {
public:
    explicit BGBiped(BGScene* scene);
    ~BGBiped() override;
    void Render(const math::Vec2& camera, float zoom) override;
    void Tick(float dt) override;
    void Load(const script::LuaObject& table) override;
    void Save(script::WriteLua& writer) const override;
    // Uses half the size on each axis instead of the longer side on both.
    void UpdateRadius() override;
    void Reset() override;
    std::string GetResourceName() const override { return animationName; }
    void CopyFrom(const BGElement& other) override;
    void SetResource(const std::string& name) override;

    // Null until SetResource is given a name that is not empty.
    bones::Biped* GetBiped() const { return biped.get(); }

    std::string animationName;

private:
    std::unique_ptr<bones::Biped> biped;
};

class BGPartSys : public BGElement {
public:
    explicit BGPartSys(BGScene* scene);
    ~BGPartSys() override;
    void Render(const math::Vec2& camera, float zoom) override;
    void Tick(float dt) override;
    void Load(const script::LuaObject& table) override;
    void Save(script::WriteLua& writer) const override;
    void Reset() override;
    std::string GetResourceName() const override { return fileName; }
    void CopyFrom(const BGElement& other) override;
    void SetResource(const std::string& name) override;

    // Held by the element until its next SetResource or its end; callers must not release it.
    part2d::ParticleSystem* GetSystem() const { return system; }

    std::string fileName;

private:
    part2d::ParticleSystem* system = nullptr; // held from the particle-system cache
};

} // namespace background
