#pragma once
// The movable pieces of a physics puzzle (pivots, pickups, swaps, sliders), the visuals they show
// themselves through (sprite, biped, room item) and the factories that make both by name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/angles.h"
#include "foundation/meta_factory.h"
#include "foundation/vec2.h"
#include "hom/minigame/puzzle_system.h"
#include "ui/ui_sprite.h"

namespace bones {
class Biped;
}
namespace hom {
class HOMItem;
}

namespace puzzle {

class PuzzleVisual;

enum PuzzleState : int {
    kStateIdle = 0,
    kStateStart = 1,
    kStateMoving = 2,
    kStateCorrect = 3,
    kStateAction = 4
};
constexpr int kStateCount = 5;
// "idle" for any index outside the five.
const char* StateName(int state);

class PuzzleObject {
public:
    struct VolumeEntry {
        PuzzleVolume* volume = nullptr;
        unsigned char correct = 0;
    };

    explicit PuzzleObject(PuzzleSystem* owner);
    virtual ~PuzzleObject();
    PuzzleObject(const PuzzleObject&) = delete;
    PuzzleObject& operator=(const PuzzleObject&) = delete;

    virtual void Render(const math::Vec2& offset, float scale);
    virtual void RenderDebug(const math::Vec2& offset, float scale);
    virtual void Tick(float dt);
    virtual void Save(script::WriteLua& writer) const;
    virtual void Load(const script::LuaObject& table);
    virtual void SetState(int newState);
    virtual bool DeleteOnRemove() const { return true; }
    virtual bool IsDead() const { return dead != 0; }
    virtual bool IsMarked() const { return marked != 0; }
    virtual void SetStateImage(int index, const std::string& name);
    virtual void SetVisual(const std::string& kind);
    virtual bool IsCorrect() const { return false; }
    virtual bool AcceptsVolumes() const { return true; }
    virtual void AddVolume(PuzzleVolume* volume, bool isCorrect);
    virtual void RemoveVolume(PuzzleVolume* volume);
    virtual void SnapToVolume(PuzzleVolume* volume);
    virtual bool AcceptsPath() const { return false; }
    virtual void SetPath(PuzzlePath* /*path*/, const math::Vec2& /*position*/) {}
    virtual bool IsPivot() const { return false; }
    virtual void SetMarked(bool on) { marked = on ? 1 : 0; }
    virtual bool IsPickable() const { return pickable != 0; }
    virtual void SetPickable(bool on) { pickable = on ? 1 : 0; }
    virtual bool IsMarkedAndPickable() const { return marked != 0 && pickable != 0; }
    virtual void OnStateChanged(int /*oldState*/, int /*newState*/) {}
    virtual void SaveExtra(script::WriteLua& /*writer*/) const {}
    virtual void LoadExtra(const script::LuaObject& /*table*/) {}

    void SetPosition(const math::Vec2& pos);
    void SetSize(const math::Vec2& size) { Size = size; }
    // The rotated box corners: (-x, +y), (-x, -y), (+x, +y), (+x, -y) of half the size.
    void GetCorners(math::Vec2 corners[4]) const;
    // In the unrotated box and on the visual; a piece without a visual is never hit.
    bool HitTest(const math::Vec2& point) const;
    bool IsOnScreen(const math::Vec2& offset, float scale, float margin) const;
    PuzzleVolume* NearestVolume(const math::Vec2& pos) const;
    bool InCorrectVolume() const;
    void AssignNextID();
    // Held: the system holds it and the left button is down.
    bool IsHeld() const;
    // The mouse in puzzle coordinates.
    math::Vec2 PointerInPuzzle() const;

    PuzzleSystem* system;
    std::string kindName;
    math::Vec2 Size{0.1f, 0.1f};
    math::Vec2 Pos{0.5f, 0.5f};
    math::Vec2 Pivot{0.5f, 0.2f};
    int state = kStateStart;
    unsigned char marked = 0;
    // Pieces are pickable until something says otherwise: the room item only hits pickable pieces.
    unsigned char pickable = 1;
    unsigned char dead = 0;
    math::AngleTracker rotation;
    uint32_t tint = 0xFFFFFFFFu;
    int ID = -1;
    float SnapDistance = 0.0f;
    std::unique_ptr<PuzzleVisual> visual;
    std::vector<VolumeEntry> volumes;
};

class PivotObject : public PuzzleObject {
public:
    explicit PivotObject(PuzzleSystem* owner) : PuzzleObject(owner) {}
    void RenderDebug(const math::Vec2& offset, float scale) override;
    void Tick(float dt) override;
    // Within a degree of the target; a target outside 0..360 is never reached.
    bool IsCorrect() const override;
    bool AcceptsVolumes() const override { return false; }
    bool IsPivot() const override { return true; }
    void SaveExtra(script::WriteLua& writer) const override;
    void LoadExtra(const script::LuaObject& table) override;

    float TargetRotation = 0.0f;
    float InitialRotation = 0.0f;
    float SnapAngle = 90.0f;
    math::Vec2 lastPointer{0.0f, 0.0f};
    unsigned char dragging = 0;
    // Held at the last tick: let go without a drag, it was a click, which turns the dial on by a step.
    unsigned char pressed = 0;
    // A click's step under way, to this angle.
    unsigned char stepping = 0;
    float stepTarget = 0.0f;
};

class PickupObject : public PuzzleObject {
public:
    explicit PickupObject(PuzzleSystem* owner) : PuzzleObject(owner) {}
    void Tick(float dt) override;
    bool IsCorrect() const override { return InCorrectVolume(); }
    bool AcceptsPath() const override { return true; }

    unsigned char dragging = 0;
    math::Vec2 grabOffset{0.0f, 0.0f};

protected:
    // Follows the pointer while held; true while held.
    bool Drag();
};

class SwapObject : public PickupObject {
public:
    explicit SwapObject(PuzzleSystem* owner) : PickupObject(owner) {}
    ~SwapObject() override;
    void Tick(float dt) override;
    bool AcceptsPath() const override { return false; }
    // Its current volume goes with the entry, so a dying volume leaves no reference behind.
    void RemoveVolume(PuzzleVolume* volume) override;
    void SnapToVolume(PuzzleVolume* volume) override { TakeVolume(volume); }
    void TakeVolume(PuzzleVolume* volume);

    PuzzleVolume* current = nullptr;
};

class SliderObject : public PuzzleObject {
public:
    explicit SliderObject(PuzzleSystem* owner) : PuzzleObject(owner) {}
    void RenderDebug(const math::Vec2& offset, float scale) override;
    void Tick(float dt) override;
    bool IsCorrect() const override { return InCorrectVolume(); }
    bool AcceptsPath() const override { return true; }
    void SetPath(PuzzlePath* newPath, const math::Vec2& position) override;
    void SaveExtra(script::WriteLua& writer) const override;
    void LoadExtra(const script::LuaObject& table) override;

    PuzzlePath* path = nullptr;
    float current = 0.0f;
    float target = 0.0f;
    float speed = 1.0f;
};

class PuzzleVisual {
public:
    explicit PuzzleVisual(PuzzleObject* object) : owner(object) {}
    virtual ~PuzzleVisual() = default;
    PuzzleVisual(const PuzzleVisual&) = delete;
    PuzzleVisual& operator=(const PuzzleVisual&) = delete;

    virtual void Render(const math::Vec2& /*offset*/, float /*scale*/) {}
    virtual void Tick(float /*dt*/) {}
    // Stores the name; switches when it is the current state or the current state has no name.
    virtual void SetStateImage(int index, const std::string& name);
    virtual bool HitTest(const math::Vec2& /*point*/) { return false; }
    virtual void SetState(int newState) { state = newState; }
    virtual void SetPosition(const math::Vec2& /*pos*/) {}
    virtual void Attach(const std::string& /*spec*/) {}

    // The state's name, else the idle name.
    const std::string& GetStateImage(int index) const;

    int state = 0;
    PuzzleObject* owner;
    std::string kindName;
    std::string images[kStateCount];
};

class SpriteVisual : public PuzzleVisual {
public:
    explicit SpriteVisual(PuzzleObject* object) : PuzzleVisual(object) {}
    // Drawn on the object's position as it is: the render offset and scale are not applied.
    void Render(const math::Vec2& offset, float scale) override;
    void Tick(float dt) override { sprite.Update(dt); }
    bool HitTest(const math::Vec2& point) override;
    void SetState(int newState) override;

    ui::UISprite sprite;

private:
    void Place();
};

class BipedVisual : public PuzzleVisual {
public:
    explicit BipedVisual(PuzzleObject* object);
    ~BipedVisual() override;
    void Render(const math::Vec2& offset, float scale) override;
    void Tick(float dt) override;
    bool HitTest(const math::Vec2& point) override;
    void SetState(int newState) override;

    std::unique_ptr<bones::Biped> biped;
};

class ItemVisual : public PuzzleVisual {
public:
    explicit ItemVisual(PuzzleObject* object) : PuzzleVisual(object) {}
    ~ItemVisual() override;
    bool HitTest(const math::Vec2& point) override;
    void SetState(int newState) override;
    void SetPosition(const math::Vec2& pos) override;
    void Attach(const std::string& spec) override;

    hom::HOMItem* item = nullptr;
    bool owned = false;

private:
    void Release();
};

class ObjectFactory : public num::MetaFactory1<PuzzleObject, PuzzleSystem*> {
public:
    static ObjectFactory& Instance();
    // The new object with its kind name, or none after "unable to create physics object <kind>".
    static std::unique_ptr<PuzzleObject> Create(const std::string& kind, PuzzleSystem* system);
    static void ListKinds(std::vector<std::string>& out);
    ObjectFactory();
};

class VisualFactory : public num::MetaFactory1<PuzzleVisual, PuzzleObject*> {
public:
    static VisualFactory& Instance();
    // The new visual with its kind name, or none after "unable to create visual object <kind>".
    static std::unique_ptr<PuzzleVisual> Create(const std::string& kind, PuzzleObject* object);
    VisualFactory();
};

} // namespace puzzle
