/*
 * Moves an emission point along a chain of lines, feeds a particle system from it, and loads,
 * saves and edits such chains in sets. A grid's Tick runs its delay and then its pass, and PointAt
 * turns the fraction of the pass into a place on the chain by means of each line's share of the
 * total length. Those shares come from UpdateLineLengths, which Load calls but the editing methods
 * do not, so it has to run after a chain is edited. The set owns its grids and passes them its
 * looping flag and emission mode on each tick.
 */
#include "scene/vfx_partgrid.h"

#include <algorithm>

#include "foundation/geometry.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"

namespace vfx {

namespace {

// Points this close join, snap and are picked: 10 pixels down.
float SnapDistance() {
    // On a screen 1000 pixels high this is 0.01, and it serves as a radius in both axes.
    return 10.0f * screen::values.inverseHeight;
}

bool Near(const math::Vec2& a, const math::Vec2& b) {
    return (a - b).Length() <= SnapDistance();
}

} // namespace

VFXPartGrid::VFXPartGrid() = default;

VFXPartGrid::~VFXPartGrid() {
    ReleaseSystem();
    sprite.Release();
}

// Clearing the pointer makes a second call harmless, so the destructor and AcquireSystem can both
// call this without checking.
void VFXPartGrid::ReleaseSystem() {
    if (system)
        part2d::Part2DCache::Instance().Release(system);
    system = nullptr;
}

void VFXPartGrid::AcquireSystem(const std::string& name) {
    ReleaseSystem();
    // A grid without a system names none: there is no file to ask the cache for.
    if (!name.empty())
        system = part2d::Part2DCache::Instance().Acquire(name, kReadyCopies);
    // The name is kept beside the pointer because Save writes it and CopyFrom uses it to acquire a
    // system for another grid.
    systemName = name;
}

void VFXPartGrid::SetParticleSystem(const std::string& name) {
    AcquireSystem(name);
}

void VFXPartGrid::SetSprite(const std::string& name) {
    if (!name.empty())
        sprite.Setup(name, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    else
        sprite.Release();
    spriteName = name;
}

// Takes the particle system and the two durations, and rewinds both timers; the lines, the sprite
// and the selection stay as they are. The system is acquired anew by name instead of sharing the
// pointer, since each grid releases its own. Copying a grid onto itself would only restart it,
// hence the early return.
void VFXPartGrid::CopyFrom(const VFXPartGrid& source) {
    if (&source == this)
        return;
    AcquireSystem(source.systemName);
    progress.duration = progress.remaining = source.progress.duration;
    delay.duration = delay.remaining = source.delay.duration;
}

// Needs two passes, as a share can be worked out only once the total is known: lengths of 3 and 1
// give shares of 0.75 and 0.25. The pass is also rewound, so the point starts over on the changed
// chain.
void VFXPartGrid::UpdateLineLengths() {
    float total = 0.0f;
    for (Line& l : lines) {
        l.length = (l.to - l.from).Length();
        total += l.length;
    }
    // A chain of no length has no shares to give out (and would divide by zero).
    for (Line& l : lines)
        l.share = total > 0.0f ? l.length / total : 0.0f;
    progress.remaining = progress.duration;
}

// Walks the chain, taking each line's share off t until the rest falls inside a line. With shares
// of 0.75 and 0.25, t = 0.875 leaves 0.125 for the second line, and 0.125 / 0.25 puts the point
// halfway along it.
math::Vec2 VFXPartGrid::PointAt(float t) const {
    if (lines.empty())
        return {0.0f, 0.0f};
    for (const Line& l : lines) {
        if (t <= l.share) {
            // A line of no share (no length) is its start: 0 / 0 has no point.
            if (!(l.share > 0.0f))
                return l.from;
            return l.from + (l.to - l.from) * (t / l.share);
        }
        t -= l.share;
    }
    // Reached when rounding leaves a little of t after the last share, when t is above 1, or when
    // no line has a share and t is above 0.
    return lines.back().to;
}

float VFXPartGrid::ProgressFraction() const {
    return std::clamp(progress.GetProgress(), 0.0f, 1.0f);
}

// The timers run even without a system, so the sprite still travels and the set can still finish.
void VFXPartGrid::Tick(float dt, bool looping, int continuousCount) {
    delay.Advance(dt);
    // Waiting: the system is neither updated nor fed, so its particles stand still.
    if (delay.remaining >= 0.0f)
        return;
    if (system)
        system->Update(dt);
    progress.Advance(dt);
    if (progress.remaining < 0.0f) {
        // A looping grid waits out its delay again before each pass. Without looping, progress
        // stays below zero: later ticks still update the system, so live particles play out, but
        // emit nothing more, and IsFinished reads that same state.
        if (looping) {
            progress.remaining = progress.duration;
            delay.remaining = delay.duration;
        }
        return;
    }
    if (!system)
        return;
    // An area of three pixels in each axis, expressed in screen fractions.
    const math::Vec2 size(3.0f * screen::values.inverseWidth, 3.0f * screen::values.inverseHeight);
    // Zero or a negative count, such as the default of -1, emits from the travelling point. A
    // positive count ignores progress and picks random points, which spread evenly over the
    // chain's length because shares follow length.
    if (continuousCount <= 0) {
        system->EmitInRect(dt, PointAt(ProgressFraction()), size);
        return;
    }
    for (int i = 0; i <= continuousCount; ++i)
        system->EmitInRect(dt, PointAt(util::Random::Instance().Float(0.0f, 1.0f)), size);
}

void VFXPartGrid::Render(const math::Vec2& origin, float zoom) {
    if (system)
        system->Render(origin, zoom, {0.0f, 0.0f}, {1.0f, 1.0f});
    if (sprite.HasImage()) {
        const math::Vec2 p = (PointAt(ProgressFraction()) - origin) * zoom;
        // The size is scaled only for this draw and then put back; otherwise the zoom would build
        // up from frame to frame, and a zoom of 2 would double the sprite each time.
        const math::Vec2 kept = sprite.size;
        sprite.size = kept * zoom;
        sprite.pos = p - sprite.size * 0.5f;
        sprite.Render();
        sprite.size = kept;
    }
}

void VFXPartGrid::RenderDebug(const math::Vec2& origin, float zoom) {
    const uint32_t alpha = selected ? 255u : 120u;
    const math::Vec2 below(0.0f, 10.0f * screen::values.inverseHeight);
    FontManager& fonts = FontManager::Instance();
    int counter = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const math::Vec2 a = (lines[i].from - origin) * zoom;
        const math::Vec2 b = (lines[i].to - origin) * zoom;
        if (selected) {
            // Where a line starts within 5 pixels of the previous line's end, measured after
            // zooming, the common point has its number already. Two joined lines therefore show 0,
            // 1, 2 and two separate ones 0, 1, 2, 3.
            const bool joined = i > 0 && ((lines[i - 1].to - origin) * zoom - a).Length() <=
                                             5.0f * screen::values.inverseWidth;
            if (!joined)
                fonts.PrintCentered(a + below, "%i", counter++);
            fonts.PrintCentered(b + below, "%i", counter++);
        }
        dd::DebugDraw::Instance().AddLine2D(a, b, alpha << 24 | 0xFFFFFFu, false);
    }
    const math::Vec2 p = (PointAt(ProgressFraction()) - origin) * zoom;
    const math::Vec2 half(3.0f * zoom * screen::values.inverseWidth,
                          3.0f * zoom * screen::values.inverseHeight);
    dd::DebugDraw::Instance().AddBox2D(p - half, p + half, alpha << 24 | 0xFF0000u, false);
    if (selected)
        fonts.Print({0.0f, 0.0f}, "Delay : %.2f\nDuration : %.2f\n", double(delay.duration),
                    double(progress.duration));
}

bool VFXPartGrid::HitTest(const math::Vec2& point) const {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
        return math::DistanceToSegment(l.from, l.to, point) < SnapDistance();
    });
}

// Fits a line into the chain in one of three places: before the first line, after the last, or in
// a gap where both of its ends meet the neighbours. The meeting ends are set to exactly the
// neighbours' points. The line is changed only on success, so the caller can try it again the
// other way round.
bool VFXPartGrid::JoinLine(Line& line) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 && Near(line.to, lines[0].from)) {
            line.to = lines[0].from;
            lines.insert(lines.begin(), line);
            return true;
        }
        if (Near(line.from, lines[i].to)) {
            if (i + 1 == lines.size()) {
                line.from = lines[i].to;
                lines.push_back(line);
                return true;
            }
            // In the middle of the chain one matching end is not enough, since the next line would
            // then no longer start where its predecessor ends.
            if (Near(line.to, lines[i + 1].from)) {
                line.from = lines[i].to;
                line.to = lines[i + 1].from;
                lines.insert(lines.begin() + std::ptrdiff_t(i + 1), line);
                return true;
            }
        }
    }
    return false;
}

void VFXPartGrid::AddLine(const math::Vec2& from, const math::Vec2& to, bool connect) {
    Line line;
    line.from = from;
    line.to = to;
    if (connect) {
        if (JoinLine(line))
            return;
        // The line may have been drawn against the direction of the chain, so it is tried reversed
        // as well. If that fails too, the second swap restores the given direction before the line
        // is added loose at the end.
        std::swap(line.from, line.to);
        if (JoinLine(line))
            return;
        std::swap(line.from, line.to);
    }
    lines.push_back(line);
}

// Every line with an end near the old point follows, which keeps joined lines joined. At most one
// end of a line moves, so a line shorter than the snap distance does not collapse onto the new
// point.
void VFXPartGrid::MovePoint(const math::Vec2& oldPoint, const math::Vec2& newPoint) {
    for (Line& l : lines) {
        if (Near(l.from, oldPoint))
            l.from = newPoint;
        else if (Near(l.to, oldPoint))
            l.to = newPoint;
    }
}

bool VFXPartGrid::DeleteLinesNear(const math::Vec2& point) {
    bool removed = false;
    // Going from the back keeps the indices still to be visited valid after an erase.
    for (size_t i = lines.size(); i-- > 0;) {
        if (math::DistanceToSegment(lines[i].from, lines[i].to, point) <= SnapDistance()) {
            lines.erase(lines.begin() + std::ptrdiff_t(i));
            removed = true;
        }
    }
    return removed;
}

// Lines are appended to those already held, so this expects a fresh grid, as ReadTables gives it.
// A missing delay or pass time becomes 0, not the member's default. Entries that are not tables
// are skipped, and the shares are worked out at the end because the file does not hold them.
void VFXPartGrid::Load(const script::LuaObject& table) {
    if (!table.IsTable())
        return;
    std::string name;
    script::GetString(name, table, "ParticleSystem", "");
    AcquireSystem(name);
    const float wait = script::GetFloat(table, "Delay", 0.0f);
    delay.duration = delay.remaining = wait;
    const float pass = script::GetFloat(table, "Progress", 0.0f);
    progress.duration = progress.remaining = pass;
    script::LuaObject list;
    script::GetField(list, table, "Lines");
    if (list.IsTable()) {
        const int count = list.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = list.GetByIndex(i);
            if (!entry.IsTable())
                continue;
            Line line;
            script::GetVec2(line.from, entry, "From", {0.0f, 0.0f});
            script::GetVec2(line.to, entry, "To", {0.0f, 0.0f});
            lines.push_back(line);
        }
    }
    UpdateLineLengths();
}

// Writes the full durations and not the time left, so saving in mid-pass does not alter what is
// loaded later. The sprite is not written.
void VFXPartGrid::Save(script::WriteLua& writer) const {
    writer.WriteString("ParticleSystem", systemName);
    writer.WriteFloat("Delay", delay.duration);
    writer.WriteFloat("Progress", progress.duration);
    writer.BeginTable("Lines");
    for (const Line& l : lines) {
        writer.BeginTable("");
        writer.WriteVec2("From", l.from);
        writer.WriteVec2("To", l.to);
        writer.EndTable(true);
    }
    writer.EndTable(true);
}

// Clear is virtual, but from a destructor this class's own version runs, even for a derived set.
VFXGridSet::~VFXGridSet() {
    Clear();
}

void VFXGridSet::Clear() {
    grids.clear();
}

bool VFXGridSet::Reset() {
    Clear();
    return true;
}

bool VFXGridSet::Save(const std::string& path) {
    script::WriteLua writer;
    if (!writer.Open(path)) {
        ELOG(MSG_ERROR) << "Unable to open file!";
        return false;
    }
    writer.BeginTable("SFXGridData");
    writer.WriteInt("Looping", looping ? 1 : 0);
    writer.WriteInt("SpawnContinuousC", spawnContinuousC);
    writer.EndTable(false);
    writer.BeginTable("SFXGrid");
    for (const auto& grid : grids) {
        writer.BeginTable("");
        grid->Save(writer);
        writer.EndTable(true);
    }
    writer.EndTable(false);
    return writer.Close();
}

// The old grids go first, so a failed load leaves the set empty. The Lua objects are locals of
// ReadTables and are gone before the state is closed.
bool VFXGridSet::Load(const std::string& path) {
    Clear();
    lua_State* state = script::NewState(false);
    if (!state || !script::DoFile(state, path)) {
        ELOG(MSG_ERROR) << "\t Error loading Grid " << path;
        if (state)
            script::CloseState(state);
        return false;
    }
    ReadTables(state);
    script::CloseState(state);
    return true;
}

void VFXGridSet::ReadTables(lua_State* state) {
    script::LuaObject data;
    script::GetGlobal(data, state, "SFXGridData");
    // Without this table the set keeps its present settings; with it, a missing field falls back
    // to false or -1.
    if (data.IsTable()) {
        looping = script::GetBool(data, "Looping", false);
        spawnContinuousC = script::GetInt(data, "SpawnContinuousC", -1);
    }
    script::LuaObject list;
    script::GetGlobal(list, state, "SFXGrid");
    if (!list.IsTable())
        return;
    const int count = list.GetCount();
    for (int i = 1; i <= count; ++i) {
        const script::LuaObject entry = list.GetByIndex(i);
        // A skipped entry leaves no hole: if the second of three is not a table, the third becomes
        // grid 1, counting from 0.
        if (!entry.IsTable())
            continue;
        auto grid = std::make_unique<VFXPartGrid>();
        grid->Load(entry);
        grids.push_back(std::move(grid));
    }
}

void VFXGridSet::Tick(float dt) {
    for (auto& grid : grids)
        grid->Tick(dt, looping, spawnContinuousC);
}

void VFXGridSet::Render(const math::Vec2& origin, float zoom) {
    for (auto& grid : grids)
        grid->Render(origin, zoom);
}

void VFXGridSet::RenderDebug(const math::Vec2& origin, float zoom) {
    for (auto& grid : grids)
        grid->RenderDebug(origin, zoom);
    FontManager::Instance().Print({0.0f, 0.04f}, "Continuous : %i\nLoop : %i", spawnContinuousC,
                                  looping ? 1 : 0);
}

// True for an empty set. In a looping set Tick rewinds a finished pass before it returns, so the
// end of a pass does not show here. Particles may still be alive when this turns true.
bool VFXGridSet::IsFinished() const {
    return std::all_of(grids.begin(), grids.end(),
                       [](const auto& g) { return g->progress.remaining < 0.0f; });
}

VFXPartGrid* VFXGridSet::AddGrid() {
    grids.push_back(std::make_unique<VFXPartGrid>());
    // The set keeps ownership; the address stays valid while further grids are added.
    return grids.back().get();
}

VFXPartGrid* VFXGridSet::GetGrid(int index) const {
    return index >= 0 && index < int(grids.size()) ? grids[size_t(index)].get() : nullptr;
}

std::unique_ptr<VFXPartGrid> VFXGridSet::RemoveGridAt(int index) {
    if (index < 0 || index >= int(grids.size()))
        return nullptr;
    // The pointer is moved out first, so the erase drops an empty slot and not the grid. Later
    // grids move down by one index.
    std::unique_ptr<VFXPartGrid> taken = std::move(grids[size_t(index)]);
    grids.erase(grids.begin() + index);
    return taken;
}

// Null, or a grid from outside the set, leaves nothing selected.
void VFXGridSet::Select(const VFXPartGrid* grid) {
    for (auto& g : grids)
        g->selected = g.get() == grid;
}

} // namespace vfx
