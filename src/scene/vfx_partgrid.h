#pragma once
// Particle grids: chains of line segments along which a particle system is emitted, from a point that
// travels the chain over a set time (or from random points of it), optionally with a sprite riding the
// point. A grid set shares a looping flag and an emission mode and is saved as a Lua file with the
// tables SFXGridData and SFXGrid.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "scene/game_base.h"
#include "ui/ui_sprite.h"

struct lua_State;

namespace part2d {
class ParticleSystem;
}
namespace script {
class LuaObject;
class WriteLua;
} // namespace script

namespace vfx {

class VFXPartGrid {
public:
    static constexpr int kReadyCopies = 5;

    struct Line {
        math::Vec2 from;
        math::Vec2 to;
        float length = 0.0f;
        float share = 0.0f;
    };

    VFXPartGrid();
    virtual ~VFXPartGrid();
    VFXPartGrid(const VFXPartGrid&) = delete;
    VFXPartGrid& operator=(const VFXPartGrid&) = delete;

    void Load(const script::LuaObject& table);
    void Save(script::WriteLua& writer) const;
    void SetParticleSystem(const std::string& name);
    void SetSprite(const std::string& name);
    void CopyFrom(const VFXPartGrid& source);
    void UpdateLineLengths();
    math::Vec2 PointAt(float t) const;
    void Tick(float dt, bool looping, int continuousCount);
    void Render(const math::Vec2& origin, float zoom);
    void RenderDebug(const math::Vec2& origin, float zoom);
    bool HitTest(const math::Vec2& point) const;

    // Editing.
    void AddLine(const math::Vec2& from, const math::Vec2& to, bool connect);
    bool JoinLine(Line& line);
    void MovePoint(const math::Vec2& oldPoint, const math::Vec2& newPoint);
    bool DeleteLinesNear(const math::Vec2& point);

    // Where the travelling point is: 0 at the start of a pass, 1 at its end.
    float ProgressFraction() const;

    std::vector<Line> lines;
    math::Counter progress{10.0f, 10.0f};
    math::Counter delay{0.0f, 0.0f};
    part2d::ParticleSystem* system = nullptr;
    std::string systemName;
    bool selected = false;
    std::string spriteName;
    ui::UISprite sprite;

private:
    void ReleaseSystem();
    void AcquireSystem(const std::string& name);
};

class VFXGridSet : public editor::GameBase {
public:
    VFXGridSet() = default;
    ~VFXGridSet() override;

    bool Save(const std::string& path) override;
    bool Load(const std::string& path) override;
    bool Reset() override;
    virtual void Clear();
    virtual void Render(const math::Vec2& origin, float zoom);
    virtual void RenderDebug(const math::Vec2& origin, float zoom);
    virtual void Tick(float dt);

    // Reads the tables of a set file already run in the state (Load's work after running the file).
    void ReadTables(lua_State* state);
    bool IsFinished() const;
    VFXPartGrid* AddGrid();
    VFXPartGrid* GetGrid(int index) const;
    int GetGridCount() const { return int(grids.size()); }
    // Takes the grid out of the set without destroying it: the caller owns it. Null out of range.
    std::unique_ptr<VFXPartGrid> RemoveGridAt(int index);
    void Select(const VFXPartGrid* grid);

    std::vector<std::unique_ptr<VFXPartGrid>> grids;
    bool looping = true;
    int spawnContinuousC = -1;
};

} // namespace vfx
