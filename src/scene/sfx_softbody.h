#pragma once
// A picture drawn on a grid of point masses joined by springs: paper, cloth, flags and banners that sag,
// swing in gusts of wind, ripple in a travelling wave and may be pinned at corners or edges. Loaded from
// a Lua file (table Softbody), simulated in fixed steps of 0.004 seconds, drawn as a textured mesh, or as
// a strip when the grid has one row or one column.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace script {
class LuaObject;
class WriteLua;
} // namespace script

namespace vfx {

class SFXSoftbodyForce;

class SFXSoftbody {
public:
    struct Node {
        math::Vec2 rest;
        math::Vec2 position;
        math::Vec2 velocity;
        math::Vec2 layout; // NodePosition of its cell, kept for the wave and the tension
        int column = 0;
        int row = 0;
        float mass = 1.0f;
        bool pinned = false;
    };
    struct Spring {
        int a = 0; // node indices
        int b = 0;
        float length = 0.0f;
        float restLength = 0.0f;
        float layoutLength = 0.0f; // the nodes' distance in the layout, for the tension thresholds
        float strength = 0.0f;
    };

    static constexpr float kStep = 0.004f;
    // The simulation a single Tick runs at most (a start time from a file may ask for hours).
    static constexpr int kMaxStepsPerTick = 2500;
    // Grids larger than the shared scratch arrays can draw are refused.
    static constexpr int kMaxNodes = 10000;

    // Spring kinds.
    static constexpr int kStructural = 1;
    static constexpr int kShear = 2;
    static constexpr int kBend = 4;
    static constexpr int kBraces = 8;

    explicit SFXSoftbody(bool localLayout);
    virtual ~SFXSoftbody();
    SFXSoftbody(const SFXSoftbody&) = delete;
    SFXSoftbody& operator=(const SFXSoftbody&) = delete;

    bool Load(const std::string& path);
    // Reads a Softbody table (what Load does once the file has run).
    bool ReadTable(const script::LuaObject& table);
    virtual bool Create(const std::string& image, int columns, int rows, int springFlags, float mass,
                        float springStrength);
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float scale);
    virtual void RenderDebug(const math::Vec2& offset, float scale);
    void PinNodes(int flags);
    math::Vec2 NodePosition(int column, int row) const;
    // The pin flags of a clamping name ("flag_left", "top", "banner", ...); 0 for other names.
    static int ClampingFlags(const std::string& name);
    // The spring kinds of a type name: "paper" 7, "cloth" 3, anything else 15.
    static int SpringFlagsOfType(const std::string& type);

    bool IsCreated() const { return created; }
    int GetColumns() const { return columns; }
    int GetRows() const { return rows; }
    float GetTilt() const { return tilt; }
    int GetPinFlags() const { return pinFlags; }
    const math::Vec2& GetNaturalSize() const { return naturalSize; }
    std::vector<Node>& GetNodes() { return nodes; }
    const std::vector<Spring>& GetSprings() const { return springs; }
    Node* GetNode(int column, int row);
    const std::vector<std::unique_ptr<SFXSoftbodyForce>>& GetForces() const { return forces; }
    void AddForce(std::unique_ptr<SFXSoftbodyForce> force);

    float springStrength = 3.0f;
    float mass = 1.0f;
    float gravity = 1.0f;
    float friction = 0.2f;
    float renderScale = 1.0f;
    math::Vec2 origin{0.0f, 0.0f};
    math::Vec2 springTension{0.0f, 0.0f};
    math::Vec2 startTime{0.0f, 0.0f};
    uint32_t color = 0xFFFFFFFFu;
    bool additive = false;
    bool flipped = false;
    bool hasFloor = true;
    bool noOverlap = false;
    bool substeps = true;

private:
    void Step(float dt);
    void FreeMesh();
    void AddSpring(int c1, int r1, int c2, int r2, float strength);
    int NodeIndex(int column, int row) const;
    void RenderMesh(const math::Vec2& offset, float scale);
    void RenderStrip(const math::Vec2& offset, float scale);
    // Draws the scratch vertices and indices with the body's texture and blending.
    void DrawScratch(int vertexCount, int indexCount);

    std::vector<Node> nodes;
    std::vector<Spring> springs;
    std::vector<std::unique_ptr<SFXSoftbodyForce>> forces;
    int columns = 1;
    int rows = 1;
    float tilt = 0.0f;
    int springFlags = 15;
    int pinFlags = 0;
    ui::UISprite sprite;
    math::Vec2 naturalSize{0.0f, 0.0f};
    bool inStep = false;
    float tiltSine = 0.0f;
    float tiltCosine = 0.0f;
    bool created = false;
    bool localLayout;
};

class SFXSoftbodyForce {
public:
    explicit SFXSoftbodyForce(SFXSoftbody* body) : body(body) {}
    virtual ~SFXSoftbodyForce() = default;
    virtual void Start() = 0;
    virtual void Tick(float /*dt*/) {}
    virtual void ApplySprings(float /*dt*/, std::vector<SFXSoftbody::Spring>& /*springs*/) {}
    virtual void Apply(float /*dt*/, std::vector<SFXSoftbody::Node>& /*nodes*/) {}
    virtual void Read(const script::LuaObject& table) = 0;
    virtual void Write(script::WriteLua& writer) const = 0;

    // "wind" or "wave", ignoring case; none for other names.
    static std::unique_ptr<SFXSoftbodyForce> Create(SFXSoftbody* body, const std::string& typeName);

    SFXSoftbody* body;
};

} // namespace vfx

// Gusts: blows with a random strength for a random time, then pauses for a random time.
class SFXSoftbodyForceWind : public vfx::SFXSoftbodyForce {
public:
    using SFXSoftbodyForce::SFXSoftbodyForce;
    void Start() override;
    void Tick(float dt) override;
    void Apply(float dt, std::vector<vfx::SFXSoftbody::Node>& nodes) override;
    void Read(const script::LuaObject& table) override;
    void Write(script::WriteLua& writer) const override;

    math::Vec2 durationRange{0.0f, 0.0f};
    math::Vec2 delayRange{0.0f, 0.0f};
    math::Vec2 accelerationRange{0.0f, 0.0f};
    math::Counter timer{0.0f, 0.0f};
    float acceleration = 0.0f;
    float smoothening = -1.0f;
    bool blowing = false;
};

// A travelling sine wave that lifts and lowers the free nodes.
class SFXSoftbodyForceWave : public vfx::SFXSoftbodyForce {
public:
    using SFXSoftbodyForce::SFXSoftbodyForce;
    void Start() override;
    void Apply(float dt, std::vector<vfx::SFXSoftbody::Node>& nodes) override;
    void Read(const script::LuaObject& table) override;
    void Write(script::WriteLua& writer) const override;

    float time = 0.0f;
    float amplitude = 0.1f;
    float horizontalScale = 0.1f;
    float timeScale = 1.0f;
    std::vector<float> offsets;
};
