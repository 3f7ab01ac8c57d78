/*
 * Keeps the waypoints, links, paths and volumes of a room and the items placed on its waypoints,
 * reads and writes them as Lua tables, and draws them for debugging. Links, paths and placements
 * hold plain pointers to waypoints the layout owns, so whatever refers to a waypoint has to go
 * before the waypoint does. Load fills the waypoints first, because links and paths name them by
 * UID, and then builds a spline for each path. Splines copy positions, so RebuildPath or
 * RebuildPaths must run after a path's points change. The room is a borrowed or owned pointer that
 * the room pool's listener clears when the room is released. Positions are fractions of the
 * screen, and hit distances are given in pixels of its width.
 */
#include "hom/rooms/hom_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

extern "C" {
#include <lua.h>
}

#include "foundation/callback_list.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/spline2d.h"
#include "foundation/state_cache.h"
#include "foundation/vfs.h"
#include "foundation/write_lua.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_factory.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "scene/editor.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {

constexpr float kSplineSpacing = 0.001f;
constexpr uint32_t kLinkColour = 0x80FFFF00u;
constexpr uint32_t kNearLinkColour = 0xFFFFFF00u;
constexpr uint32_t kCrossingLinkColour = 0x80FF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The width of one pixel as a fraction of the screen: on a screen 1000 pixels wide it is 0.001, so
// a reach of 5 pixels is 0.005.
float PixelX() {
    return 1.0f / screen::values.Width();
}

// Projects p onto the line through a and b and clamps the foot to the segment. For a (0,0), b
// (4,0) and p (7,4), t is 28 / 16 = 1.75, clamped to 1, so the distance is measured from b and is
// 5.
float DistanceToSegment(const math::Vec2& p, const math::Vec2& a, const math::Vec2& b) {
    const math::Vec2 ab = b - a;
    // This is the squared length, which is what the projection divides by. A segment of no length
    // keeps t at 0 and gives the distance to a.
    const float length = ab.x * ab.x + ab.y * ab.y;
    float t = length > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const math::Vec2 d = p - (a + ab * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Where two segments cross, if they do.
bool Crossing(const math::Vec2& a, const math::Vec2& b, const math::Vec2& c, const math::Vec2& d,
              math::Vec2& at) {
    // Solves a + r * t = c + s * u with cross products. For (0,0)-(2,2) and (0,2)-(2,0) the
    // denominator is -8, t and u are both 0.5, and the crossing is at (1,1).
    const math::Vec2 r = b - a;
    const math::Vec2 s = d - c;
    const float denominator = r.x * s.y - r.y * s.x;
    // Parallel segments give a denominator of about zero and count as not crossing, even where
    // they lie on top of each other.
    if (std::fabs(denominator) < 1e-12f)
        return false;
    const math::Vec2 q = c - a;
    const float t = (q.x * s.y - q.y * s.x) / denominator;
    const float u = (q.x * r.y - q.y * r.x) / denominator;
    // The ends belong to the segments, so two links that share a waypoint do cross there;
    // RenderDebug has to sort those out itself.
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    at = a + r * t;
    return true;
}

float Length(const math::Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Turns a layout position into the drawn one: the offset is taken off before the zoom scales the
// rest.
math::Vec2 View(const math::Vec2& p, const math::Vec2& offset, float zoom) {
    return (p - offset) * zoom;
}

} // namespace

HOMLayoutPath::HOMLayoutPath() = default;
HOMLayoutPath::~HOMLayoutPath() = default;

// The listener is keyed by this layout's address and carries it as the value, so each layout hears
// of released rooms separately and the destructor can take its own entry out again.
HOMLayout::HOMLayout(HOMRoom* layoutRoom, bool owns) : room(layoutRoom), ownsRoom(owns) {
    waypoints.reserve(100);
    HOMRoomPool::Instance().AddListener(num::CallbackList<HOMRoom*>::KeyOf(this), &OnRoomReleased,
                                        reinterpret_cast<intptr_t>(this));
}

HOMLayout::~HOMLayout() {
    // The pool is gone already when it deletes its rooms (and their layouts) itself.
    HOMRoomPool* pool = HOMRoomPool::Existing();
    // The listener goes before the owned room is freed, so a release notice cannot reach a layout
    // that is half destroyed.
    if (pool)
        pool->Erase(num::CallbackList<HOMRoom*>::KeyOf(this));
    CloseEditor();
    if (ownsRoom && room && pool)
        pool->Free(room);
    placements.clear();
}

// Called for whichever room the pool releases, so other rooms are ignored. The placements are
// dropped without touching the items, as both they and the room pointer would dangle afterwards;
// later calls see a null room and leave it alone.
void HOMLayout::OnRoomReleased(HOMRoom* released, int64_t, intptr_t value) {
    auto* layout = reinterpret_cast<HOMLayout*>(value);
    if (!layout || layout->room != released)
        return;
    layout->CloseEditor();
    layout->placements.clear();
    layout->room = nullptr;
}

// Loading and saving ---------------------------------------------------------------------------------

bool HOMLayout::Load(const std::string& file) {
    // The old content goes first, so a load that fails leaves an empty layout and not the previous
    // one. This also deletes the placed items from the room.
    Reset();
    // An undo snapshot stands in for the layout's own file: the layout keeps its name, by which the room
    // reloads it when the editor closes.
    if (!editor || file != editor->GetSnapshotPath()) {
        path = file;
        name = vfs::StripExtension(vfs::GetFileName(file));
    }
    nextUID = 0;
    // No file yet is a layout still to be made (the editor opens one on any room): it stays empty, keeps
    // its name for the first save, and the caller says what it means for it.
    if (!vfs::VFS::Instance().Exists(file))
        return false;
    script::StateCache& cache = script::StateCache::Instance();
    lua_State* state = cache.GetState(file, false);
    if (!state)
        return false;

    script::LuaObject table;
    script::GetGlobal(table, state, "Waypoints");
    if (table.IsTable()) {
        const int count = table.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = table.GetByIndex(i);
            if (!entry.IsTable()) {
                ELOG(MSG_WARNING) << "Waypoint " << i << " of layout " << file
                                  << " is not a table and is skipped";
                continue;
            }
            auto waypoint = std::make_unique<HOMLayoutWaypoint>();
            // Zero stands for no UID, here and in the links and paths below. A third entry without
            // one gets UID 3.
            waypoint->UID = script::GetInt(entry, "UID", 0);
            if (waypoint->UID == 0)
                waypoint->UID = i;
            if (entry.GetByName("Pos").IsNil())
                ELOG(MSG_WARNING) << "Waypoint " << waypoint->UID << " of layout " << file << " has no Pos";
            script::GetVec2(waypoint->Pos, entry, "Pos", math::Vec2(0.0f, 0.0f));
            waypoint->Type = script::GetInt(entry, "Type", 0);
            waypoint->Rot = script::GetFloat(entry, "Rot", 0.0f);
            waypoint->Layer = script::GetInt(entry, "Layer", 0);
            waypoint->Alignment = script::GetInt(entry, "Alignment", 0);
            // Keeps the highest UID read, so that AddWaypoint goes on above it: after 2, 7 and 5
            // the next new waypoint gets 8.
            nextUID = std::max(nextUID, waypoint->UID);
            waypoints.push_back(std::move(waypoint));
        }
    }

    script::GetGlobal(table, state, "Links");
    if (table.IsTable()) {
        const int count = table.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = table.GetByIndex(i);
            if (!entry.IsTable())
                continue;
            const int from = script::GetInt(entry, "LinkFrom", 0);
            const int to = script::GetInt(entry, "LinkTo", 0);
            // An entry lacking either end is passed over silently, while one naming an unknown
            // waypoint gets the warning below.
            if (from == 0 || to == 0)
                continue;
            if (!AddLink(from, to))
                ELOG(MSG_WARNING) << "Could not load links " << from << ", " << to << " from layout " << file
                                  << " !!!";
        }
    }

    script::GetGlobal(table, state, "Paths");
    if (table.IsTable()) {
        const int count = table.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = table.GetByIndex(i);
            if (!entry.IsTable())
                continue;
            // The path is made only when its first known waypoint turns up, so an entry with
            // nothing but unknown UIDs leaves no path behind.
            HOMLayoutPath* built = nullptr;
            const int points = entry.GetCount();
            for (int j = 1; j <= points; ++j) {
                const script::LuaObject element = entry.GetByIndex(j);
                // Read as every other number of the file: a value past the int range is clamped.
                const int uid = script::ToInt(element, 0);
                if (uid == 0)
                    continue;
                HOMLayoutWaypoint* waypoint = FindWaypointByUID(uid);
                if (!waypoint) {
                    ELOG(MSG_WARNING)
                        << "Path " << i << " of layout " << file << " names no waypoint " << uid;
                    continue;
                }
                // AddPathPoint refuses a waypoint the path already has, so the list 1, 2, 1 loads
                // as the two points 1 and 2.
                if (!built)
                    built = AddPath(waypoint);
                else
                    AddPathPoint(built, waypoint);
            }
            // One point makes no curve. The count is checked after unknown and repeated UIDs have
            // dropped out, so a longer list can end here too.
            if (built && built->points.size() < 2)
                RemovePath(built, true);
        }
        // Adding points does not touch the splines, so they are all built once here, when every
        // path is complete.
        if (!paths.empty())
            RebuildPaths(nullptr);
    }

    script::GetGlobal(table, state, "Volumes");
    if (table.IsTable()) {
        const int count = table.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = table.GetByIndex(i);
            if (!entry.IsTable())
                continue;
            math::Vec2 from;
            math::Vec2 to;
            script::GetVec2(from, entry, "From", math::Vec2(0.0f, 0.0f));
            script::GetVec2(to, entry, "To", math::Vec2(0.0f, 0.0f));
            const math::Vec2 d = to - from;
            // Only a volume whose corners coincide is skipped; one with width but no height, or
            // the reverse, is kept.
            if (d.x * d.x + d.y * d.y > 0.0f)
                AddVolume(from, to, script::GetInt(entry, "Type", 0));
        }
    }
    // The table object refers into the Lua state, so it lets go before the state is handed back to
    // the cache.
    table.Reset();
    cache.ReleaseState(state);
    return true;
}

// Writes the same four tables Load reads. Links and paths are stored by UID, so the UIDs must be
// distinct for them to find the same waypoints again.
bool HOMLayout::Save(const std::string& file) {
    script::WriteLua writer;
    if (!writer.Open(file)) {
        ELOG(MSG_ERROR) << "Unable to save layout file " << file << "!";
        return false;
    }
    // Set once the file is open, so a later failure in Close leaves the new path in place. The
    // layout's name does not change here.
    path = file;
    writer.BeginTable("Waypoints");
    for (const auto& waypoint : waypoints) {
        writer.BeginTable(std::string());
        writer.WriteInt("UID", waypoint->UID);
        writer.WriteVec2("Pos", waypoint->Pos);
        writer.WriteInt("Type", waypoint->Type);
        writer.WriteFloat("Rot", waypoint->Rot);
        writer.WriteInt("Layer", waypoint->Layer);
        writer.WriteInt("Alignment", waypoint->Alignment);
        writer.EndTable(true);
    }
    writer.EndTable(false);
    writer.BeginTable("Links");
    for (const auto& link : links) {
        writer.BeginTable(std::string());
        writer.WriteInt("LinkFrom", link->from->UID);
        writer.WriteInt("LinkTo", link->to->UID);
        writer.EndTable(true);
    }
    writer.EndTable(false);
    writer.BeginTable("Paths");
    for (const auto& each : paths) {
        // Load would drop such a path anyway, so it is not written.
        if (each->points.size() < 2)
            continue;
        writer.BeginTable(std::string());
        for (const HOMLayoutWaypoint* point : each->points)
            writer.PrintLine("%i,", point->UID);
        writer.EndTable(true);
    }
    writer.EndTable(false);
    writer.BeginTable("Volumes");
    for (const auto& volume : volumes) {
        writer.BeginTable(std::string());
        writer.WriteVec2("From", volume->min);
        writer.WriteVec2("To", volume->max);
        writer.WriteInt("Type", volume->Type);
        writer.EndTable(true);
    }
    writer.EndTable(false);
    if (!writer.Close())
        return false;
    // Load reads through this cache, so the file is reloaded for the next Load to see what was
    // just saved.
    script::StateCache::Instance().Reload(file);
    return true;
}

// Placements go first, while the room can still remove their items, and the waypoints last, since
// the other lists point to them. nextUID is not reset here; Load does that itself.
bool HOMLayout::Reset() {
    if (room && !placements.empty())
        RemoveAllPlacements();
    placements.clear();
    links.clear();
    paths.clear();
    volumes.clear();
    waypoints.clear();
    return true;
}

// Waypoints ------------------------------------------------------------------------------------------

HOMLayoutWaypoint* HOMLayout::AddWaypoint(const math::Vec2& pos, int type, float rot, int layer) {
    auto waypoint = std::make_unique<HOMLayoutWaypoint>();
    // nextUID holds the last number given, so it is raised before use and the first waypoint of an
    // empty, freshly loaded layout gets 1.
    waypoint->UID = ++nextUID;
    waypoint->Pos = pos;
    waypoint->Type = type;
    waypoint->Rot = rot;
    waypoint->Layer = layer;
    HOMLayoutWaypoint* added = waypoint.get();
    // Each waypoint has its own allocation, so pointers to it stay valid when the list grows or is
    // reordered.
    waypoints.push_back(std::move(waypoint));
    return added;
}

// Takes over a finished waypoint with the UID it brings; nextUID is not raised to match.
void HOMLayout::AddWaypointRecord(std::unique_ptr<HOMLayoutWaypoint> waypoint) {
    if (waypoint)
        waypoints.push_back(std::move(waypoint));
}

// With attachments, the waypoint is deleted together with its placed item, its links and its place
// in paths. Without them only the list entry goes: the caller then owns the waypoint, and links,
// paths and placements still point to it.
bool HOMLayout::RemoveWaypoint(HOMLayoutWaypoint* waypoint, bool withAttachments) {
    if (!waypoint)
        return false;
    if (withAttachments) {
        RemovePlacement(waypoint, true);
        RemoveLinksOf(waypoint);
        RemoveFromPaths(waypoint, nullptr, true);
        // The waypoint is already out of the point lists, so asking for the paths through it would
        // find none; null rebuilds them all.
        RebuildPaths(nullptr);
    }
    auto it = std::find_if(waypoints.begin(), waypoints.end(),
                           [waypoint](const auto& w) { return w.get() == waypoint; });
    if (it == waypoints.end())
        return false;
    // Erasing the entry would delete the waypoint, so it is released first when the caller is to
    // keep it.
    if (withAttachments)
        waypoints.erase(it);
    else
        (void)it->release(), waypoints.erase(it);
    return true;
}

bool HOMLayout::RemoveWaypointAt(const math::Vec2& point, int type, bool withAttachments) {
    HOMLayoutWaypoint* found = FindWaypoint(point, type);
    return found && RemoveWaypoint(found, withAttachments);
}

// Links and paths hold pointers, so they follow the new numbers by themselves: waypoints 4, 9 and
// 12 become 1, 2 and 3 in list order, and the next Save writes those. UIDs remembered elsewhere no
// longer match.
void HOMLayout::RenumberWaypoints() {
    nextUID = 0;
    for (const auto& waypoint : waypoints)
        waypoint->UID = ++nextUID;
}

// Adds to what the list already holds and returns only the number added. A negative type takes
// every waypoint.
int HOMLayout::GetWaypoints(std::vector<HOMLayoutWaypoint*>& out, int type) const {
    int count = 0;
    for (const auto& waypoint : waypoints) {
        if (type >= 0 && waypoint->Type != type)
            continue;
        out.push_back(waypoint.get());
        ++count;
    }
    return count;
}

// Where waypoints share a UID the first in the list wins; links and paths being loaded then attach
// to that one.
HOMLayoutWaypoint* HOMLayout::FindWaypointByUID(int uid) const {
    for (const auto& waypoint : waypoints)
        if (waypoint->UID == uid)
            return waypoint.get();
    return nullptr;
}

bool HOMLayout::HitTestWaypoint(const HOMLayoutWaypoint& waypoint, const math::Vec2& point) {
    return Length(point - waypoint.Pos) < 5.0f * PixelX();
}

// A negative direction searches from the end, so of overlapping waypoints the one added last,
// which is also drawn last, is found. With three waypoints the order is 2, 1, 0. This search does
// not look at waypointsEnabled.
HOMLayoutWaypoint* HOMLayout::FindWaypointOfTypeAt(const math::Vec2& point, int type, int direction) const {
    const int count = int(waypoints.size());
    for (int n = 0; n < count; ++n) {
        const int i = direction < 0 ? count - 1 - n : n;
        HOMLayoutWaypoint* waypoint = waypoints[size_t(i)].get();
        if ((type < 0 || waypoint->Type == type) && HitTestWaypoint(*waypoint, point))
            return waypoint;
    }
    return nullptr;
}

HOMLayoutWaypoint* HOMLayout::FindWaypointAt(const math::Vec2& point, int direction) const {
    return waypointsEnabled ? FindWaypointOfTypeAt(point, -1, direction) : nullptr;
}

// Only the search for any type goes through FindWaypointAt and so finds nothing while waypoints
// are disabled; a search for a given type still works then.
HOMLayoutWaypoint* HOMLayout::FindWaypoint(const math::Vec2& point, int type) const {
    return type < 0 ? FindWaypointAt(point, -1) : FindWaypointOfTypeAt(point, type, -1);
}

// Every value but 1 reads as "middle", including the 0 Load gives a waypoint without an Alignment.
const char* HOMLayout::AlignmentName(int alignment) {
    return alignment == 1 ? "bottomcenter" : "middle";
}

// Links ----------------------------------------------------------------------------------------------

bool HOMLayout::AddLink(int fromUID, int toUID) {
    // An existing link between the two is not looked for, so callers that want one link per pair
    // ask FindLink first.
    HOMLayoutWaypoint* from = FindWaypointByUID(fromUID);
    HOMLayoutWaypoint* to = FindWaypointByUID(toUID);
    if (!from || !to)
        return false;
    // The first waypoint of each UID: one linked to itself fails unless two share the UID.
    if (from == to)
        return false;
    auto link = std::make_unique<HOMLayoutLink>();
    link->from = from;
    link->to = to;
    AddLinkRecord(std::move(link));
    return true;
}

void HOMLayout::AddLinkRecord(std::unique_ptr<HOMLayoutLink> link) {
    if (link)
        links.push_back(std::move(link));
}

// Direction does not matter: a link from 1 to 2 is also found as 2 to 1. The first match in the
// list is returned.
HOMLayoutLink* HOMLayout::FindLink(const HOMLayoutWaypoint* from, const HOMLayoutWaypoint* to) const {
    for (const auto& link : links)
        if ((link->from == from && link->to == to) || (link->from == to && link->to == from))
            return link.get();
    return nullptr;
}

// A null waypoint takes every link. The results are added to the list without clearing it.
int HOMLayout::GetLinks(const HOMLayoutWaypoint* waypoint, std::vector<HOMLayoutLink*>& out) const {
    int count = 0;
    for (const auto& link : links) {
        if (waypoint && link->from != waypoint && link->to != waypoint)
            continue;
        out.push_back(link.get());
        ++count;
    }
    return count;
}

HOMLayoutLink* HOMLayout::FindNearestLink(const math::Vec2& point) const {
    HOMLayoutLink* nearest = nullptr;
    // The reach is the starting best, so a link 6 pixels away or more is never taken, and of
    // equally near links the earlier one stays.
    float best = 6.0f * PixelX();
    for (const auto& link : links) {
        const float distance = DistanceToSegment(point, link->from->Pos, link->to->Pos);
        if (distance < best) {
            best = distance;
            nearest = link.get();
        }
    }
    return nearest;
}

void HOMLayout::ReverseLink(HOMLayoutLink* link) {
    if (link)
        std::swap(link->from, link->to);
}

// When remove is false the link is only taken out of the list, and the caller's pointer becomes
// its owner.
void HOMLayout::RemoveLink(HOMLayoutLink* link, bool remove) {
    auto it = std::find_if(links.begin(), links.end(), [link](const auto& l) { return l.get() == link; });
    if (it == links.end())
        return;
    if (!remove)
        (void)it->release();
    links.erase(it);
}

void HOMLayout::RemoveLinksOf(const HOMLayoutWaypoint* waypoint) {
    std::erase_if(links,
                  [waypoint](const auto& link) { return link->from == waypoint || link->to == waypoint; });
}

void HOMLayout::ClearLinks() {
    links.clear();
}

// Paths ----------------------------------------------------------------------------------------------

HOMLayoutPath* HOMLayout::AddPath(HOMLayoutWaypoint* first) {
    auto created = std::make_unique<HOMLayoutPath>();
    if (first)
        created->points.push_back(first);
    HOMLayoutPath* added = created.get();
    paths.push_back(std::move(created));
    return added;
}

// A waypoint can be on a path only once, so a path cannot close by returning to its first point.
// The spline stays as it was until RebuildPath.
bool HOMLayout::AddPathPoint(HOMLayoutPath* each, HOMLayoutWaypoint* waypoint) {
    if (!each || !waypoint ||
        std::find(each->points.begin(), each->points.end(), waypoint) != each->points.end())
        return false;
    each->points.push_back(waypoint);
    return true;
}

int HOMLayout::GetPaths(const HOMLayoutWaypoint* waypoint, std::vector<HOMLayoutPath*>& out) const {
    int count = 0;
    for (const auto& each : paths) {
        if (waypoint && std::find(each->points.begin(), each->points.end(), waypoint) == each->points.end())
            continue;
        out.push_back(each.get());
        ++count;
    }
    return count;
}

// Takes the waypoint out of one path, or of all when only is null. With dropShort a visited path
// left with fewer than two points is deleted, even if it was that short before, so pointers to it
// must not be used afterwards.
void HOMLayout::RemoveFromPaths(const HOMLayoutWaypoint* waypoint, HOMLayoutPath* only, bool dropShort) {
    // Runs backwards because erasing path i shifts only the later ones, which have been visited
    // already.
    for (size_t i = paths.size(); i-- > 0;) {
        HOMLayoutPath* each = paths[i].get();
        if (only && each != only)
            continue;
        std::erase(each->points, waypoint);
        if (dropShort && each->points.size() < 2)
            paths.erase(paths.begin() + long(i));
    }
}

void HOMLayout::RemovePath(HOMLayoutPath* each, bool remove) {
    auto it = std::find_if(paths.begin(), paths.end(), [each](const auto& p) { return p.get() == each; });
    if (it == paths.end())
        return;
    if (!remove)
        (void)it->release();
    paths.erase(it);
}

void HOMLayout::ClearPaths() {
    paths.clear();
}

// Fills the spline from the points' present positions, so a moved waypoint shows only after this.
// A path with fewer than two points loses its spline, and drawing and FindPathNear then pass it
// over.
void HOMLayout::RebuildPath(HOMLayoutPath* each) {
    if (!each)
        return;
    if (each->points.size() < 2) {
        each->spline.reset();
        return;
    }
    if (!each->spline)
        each->spline = std::make_unique<math::SplineCache2D>(kSplineSpacing);
    // The old points and the samples taken from them both go, or the new curve would be added to
    // the old one.
    each->spline->Clear();
    each->spline->FreeSamples();
    for (const HOMLayoutWaypoint* point : each->points)
        each->spline->AddPoint(point->Pos);
}

// Rebuilds the paths through this waypoint, or all of them for null.
void HOMLayout::RebuildPaths(const HOMLayoutWaypoint* waypoint) {
    std::vector<HOMLayoutPath*> touched;
    GetPaths(waypoint, touched);
    for (HOMLayoutPath* each : touched)
        RebuildPath(each);
}

// A distance of zero or less means 6 pixels. The limit itself still counts, and of equally near
// paths the later one wins, unlike in FindNearestLink.
HOMLayoutPath* HOMLayout::FindPathNear(const math::Vec2& point, float distance) const {
    if (distance <= 0.0f)
        distance = 6.0f * PixelX();
    HOMLayoutPath* nearest = nullptr;
    float best = distance;
    for (const auto& each : paths) {
        if (!each->spline)
            continue;
        math::Vec2 on;
        if (!each->spline->GetNearestPosition(point, on, each->spline->tolerance))
            continue;
        const float d = Length(on - point);
        if (d <= best) {
            best = d;
            nearest = each.get();
        }
    }
    return nearest;
}

// Volumes --------------------------------------------------------------------------------------------

HOMLayoutVolume* HOMLayout::AddVolume(const math::Vec2& a, const math::Vec2& b, int type) {
    // The corners may come in any order: (0.6,0.2) and (0.3,0.5) become min (0.3,0.2) and max
    // (0.6,0.5). The tests below rely on min not exceeding max.
    auto volume = std::make_unique<HOMLayoutVolume>();
    volume->min = math::Vec2(std::min(a.x, b.x), std::min(a.y, b.y));
    volume->max = math::Vec2(std::max(a.x, b.x), std::max(a.y, b.y));
    volume->Type = type;
    HOMLayoutVolume* added = volume.get();
    volumes.push_back(std::move(volume));
    return added;
}

// The edges count as inside, and a negative group accepts volumes of every type.
bool HOMLayout::FindVolumeAt(const math::Vec2& point, int group) const {
    for (const auto& volume : volumes)
        if ((group < 0 || volume->Type == group) && point.x >= volume->min.x && point.x <= volume->max.x &&
            point.y >= volume->min.y && point.y <= volume->max.y)
            return true;
    return false;
}

int HOMLayout::FindVolumes(const math::Vec2& point, int type, std::vector<HOMLayoutVolume*>& out) const {
    int count = 0;
    for (const auto& volume : volumes) {
        if ((type >= 0 && volume->Type != type) || point.x < volume->min.x || point.x > volume->max.x ||
            point.y < volume->min.y || point.y > volume->max.y)
            continue;
        out.push_back(volume.get());
        ++count;
    }
    return count;
}

// The whole box must fit in a single volume; one lying across two adjoining volumes is not inside.
bool HOMLayout::IsInVolume(const math::Vec2& topLeft, const math::Vec2& bottomRight, int group) const {
    for (const auto& volume : volumes)
        if ((group < 0 || volume->Type == group) && topLeft.x >= volume->min.x &&
            bottomRight.x <= volume->max.x && topLeft.y >= volume->min.y && bottomRight.y <= volume->max.y)
            return true;
    return false;
}

// Finds the shortest move that brings the item into a volume of the group and, unless testOnly,
// makes it. True means the item was inside already or a move was found; outDelta is written only
// in the second case, so callers should set it beforehand.
bool HOMLayout::ClampToVolumes(HOMItem* item, int group, bool testOnly, math::Vec2* outDelta) {
    if (volumes.empty() || !item)
        return false;
    const math::Vec2 p = item->GetPos(true);
    const math::Vec2 far = p + item->size;
    if (IsInVolume(p, far, group))
        return true;
    // With testOnly and nowhere to put the move, the question was only whether the item is inside,
    // and that is answered.
    if (testOnly && !outDelta)
        return false;
    float best = std::numeric_limits<float>::max();
    math::Vec2 delta(0.0f, 0.0f);
    bool any = false;
    for (const auto& volume : volumes) {
        if (group >= 0 && volume->Type != group)
            continue;
        // Each axis is corrected by itself. In a volume from 0.2 to 0.8, an item 0.2 wide at 0.7
        // ends at 0.9, so it moves by -0.1 to 0.6.
        math::Vec2 c = p;
        if (p.x < volume->min.x)
            c.x = volume->min.x;
        else if (far.x > volume->max.x)
            c.x = p.x + (volume->max.x - far.x);
        if (p.y < volume->min.y)
            c.y = volume->min.y;
        else if (far.y > volume->max.y)
            c.y = p.y + (volume->max.y - far.y);
        const math::Vec2 move = c - p;
        const float squared = move.x * move.x + move.y * move.y;
        // Squared lengths order the moves just as lengths would, without a square root; the first
        // volume wins a tie.
        if (!any || squared < best) {
            best = squared;
            delta = move;
            any = true;
        }
    }
    if (!any || best <= 0.0f)
        return false;
    if (!testOnly)
        item->SetPos(p + delta, true);
    if (outDelta)
        *outDelta = delta;
    return true;
}

void HOMLayout::RemoveVolume(HOMLayoutVolume* volume, bool remove) {
    auto it =
        std::find_if(volumes.begin(), volumes.end(), [volume](const auto& v) { return v.get() == volume; });
    if (it == volumes.end())
        return;
    if (!remove)
        (void)it->release();
    volumes.erase(it);
}

void HOMLayout::ClearVolumes() {
    volumes.clear();
}

// Placements -----------------------------------------------------------------------------------------

void HOMLayout::PlaceOnWaypoint(HOMItem* item, const HOMLayoutWaypoint& waypoint) {
    // The corner depends on the item's size, so the size must be set before this is called.
    item->SetPos(waypoint.GetTopLeft(item->size), true);
    item->rotation = waypoint.Rot;
    item->StoreRecord();
    item->depth = waypoint.Layer;
}

// A waypoint holds one item and an item sits on one waypoint; a second pairing of either is
// refused. Without move the item keeps its position, rotation and depth, and without a room only
// the pair is noted.
bool HOMLayout::PlaceItem(HOMItem* item, HOMLayoutWaypoint* waypoint, bool move) {
    if (!item || !waypoint)
        return false;
    for (const Placement& placement : placements)
        if (placement.waypoint == waypoint || placement.item == item)
            return false;
    if (room) {
        if (move)
            PlaceOnWaypoint(item, *waypoint);
        // Placed items are the layout's: their state is not kept in the profile.
        item->persistent = false;
        room->items.Add(item);
    }
    placements.push_back(Placement{waypoint, item});
    return true;
}

HOMItem* HOMLayout::CreateItemAtWaypoint(const std::string& kind, const std::string& spriteName,
                                         HOMLayoutWaypoint* waypoint) {
    if (!room || !waypoint)
        return nullptr;
    // This sprite serves only to check that the image exists and to learn its size, which the
    // corner needs before the item is made.
    ui::UISprite sprite;
    sprite.Setup(spriteName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (!sprite.HasImage()) {
        ELOG(MSG_WARNING) << "Could not add layered item because failed to load sprite " << spriteName
                          << " !!!";
        return nullptr;
    }
    math::Vec2 size(0.0f, 0.0f);
    sprite.GetSize(size, 1.0f);
    const math::Vec2 topLeft = waypoint->GetTopLeft(size);
    const float width = screen::values.Width();
    const float height = screen::values.Height();
    std::string itemName;
    std::string itemKind;
    std::string extra;
    std::unique_ptr<HOMItem> created =
        HOMItemFactory::Instance().CreateItem(spriteName + "[" + kind + "]", room, itemName, itemKind, extra);
    if (!created)
        return nullptr;
    created->persistent = false;
    // Screen fractions become whole pixels, with halves rounded up: 0.25 of a width of 1366 is
    // 341.5 and gives 342.
    created->Init(kind, spriteName, int(std::floor(topLeft.x * width + 0.5f)),
                  int(std::floor(topLeft.y * height + 0.5f)), int(std::floor(size.x * width + 0.5f)),
                  int(std::floor(size.y * height + 0.5f)), waypoint->Layer, spriteName);
    HOMItem* item = created.get();
    // No move is asked for, as Init has just been given the corner and the layer. Until this
    // succeeds the item still belongs to the local pointer, so a refusal deletes it; afterwards
    // the room's list has it.
    if (!PlaceItem(item, waypoint, false)) {
        ELOG(MSG_WARNING) << "Could not add layered item " << kind
                          << " because it already exists, or waypoint is already occupied!!!";
        return nullptr;
    }
    (void)created.release();
    return item;
}

HOMItem* HOMLayout::GetPlacedItem(const HOMLayoutWaypoint* waypoint) const {
    for (const Placement& placement : placements)
        if (placement.waypoint == waypoint)
            return placement.item;
    return nullptr;
}

// Only -1 takes every type here; other negative values are compared like any type.
int HOMLayout::GetPlacedItems(std::vector<HOMItem*>& out, int type) const {
    int count = 0;
    for (const Placement& placement : placements) {
        if (type != -1 && placement.waypoint->Type != type)
            continue;
        out.push_back(placement.item);
        ++count;
    }
    return count;
}

void HOMLayout::RemovePlacement(HOMLayoutWaypoint* waypoint, bool deleteItem) {
    auto it = std::find_if(placements.begin(), placements.end(),
                           [waypoint](const Placement& p) { return p.waypoint == waypoint; });
    if (it == placements.end())
        return;
    // Read before the erase, which ends the iterator's use.
    HOMItem* item = it->item;
    placements.erase(it);
    if (room && item) {
        // The item under the pointer may be the one going: the room must not keep it.
        if (deleteItem && room->hoverItem == item)
            room->hoverItem = nullptr;
        room->items.Remove(item, deleteItem);
    }
}

void HOMLayout::RemoveAllPlacements() {
    // The list is emptied before items are deleted, so a call to RemoveItem in the meantime cannot
    // change the list being walked. Without a room the pairs are simply forgotten.
    std::vector<Placement> placed;
    placed.swap(placements);
    if (!room)
        return;
    for (const Placement& placement : placed) {
        if (room->hoverItem == placement.item)
            room->hoverItem = nullptr;
        room->items.Remove(placement.item, true);
    }
}

// Only forgets the pairing; the item itself stays in the room.
void HOMLayout::RemoveItem(HOMItem* item) {
    std::erase_if(placements, [item](const Placement& p) { return p.item == item; });
}

// Puts every placed item back on its waypoint, as is needed after waypoints have moved. The sort
// comes last, because placing sets the depths from the layers.
void HOMLayout::PlaceItems() {
    if (!room || placements.empty())
        return;
    for (const Placement& placement : placements)
        PlaceOnWaypoint(placement.item, *placement.waypoint);
    room->SortItems(false);
}

// Editor and debug drawing ---------------------------------------------------------------------------

void HOMLayout::OpenEditor() {
    if (editor)
        return;
    // No editor may come back, and then the layout stays closed and the cursor is not changed.
    editor = editor::MakeEditor("room layout", this);
    if (!editor)
        return;
    editor->Activate();
    HOMCursorManager::Instance().RequestCursor(0, true, false);
}

// Does nothing without an open editor, so the destructor and the release listener can call it at
// any time.
void HOMLayout::CloseEditor() {
    if (!editor)
        return;
    editor->Deactivate();
    editor.reset();
}

void HOMLayout::RenderOwnedRoom(const math::Vec2& offset, float zoom) {
    if (ownsRoom && room) {
        room->Render(offset, zoom);
        room->RenderExtra(offset, zoom);
    }
}

// Volumes and waypoints share these colours by type; types outside 0 to 5 are white.
uint32_t HOMLayout::TypeColor(int type) {
    switch (type) {
    case 0:
        return 0xFF00FF00u;
    case 1:
        return 0xFFFF0000u;
    case 2:
        return 0xFF0000FFu;
    case 3:
        return 0xFFFFFF00u;
    case 4:
        return 0xFF00FFFFu;
    case 5:
        return 0xFFFF00FFu;
    default:
        return kWhite;
    }
}

void HOMLayout::RenderDebug(const math::Vec2& offset, float zoom) {
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    for (const auto& volume : volumes)
        debug.AddBox2D(View(volume->min, offset, zoom), View(volume->max, offset, zoom),
                       TypeColor(volume->Type), false);
    const math::Vec2 mouse = input::Mouse::Instance().GetPosition();
    HOMLayoutLink* nearest = editor ? FindNearestLink(mouse) : nullptr;
    for (const auto& link : links) {
        uint32_t colour = kLinkColour;
        if (editor) {
            if (link.get() == nearest)
                colour = kNearLinkColour;
            // Every link is tested against every other, so this runs only with the editor open. A
            // crossing overrides the colour of the nearest link.
            for (const auto& other : links) {
                math::Vec2 at;
                if (other == link ||
                    !Crossing(link->from->Pos, link->to->Pos, other->from->Pos, other->to->Pos, at))
                    continue;
                // Links that share a waypoint meet at its position, so a crossing within a pixel
                // of either end of this link is not marked.
                if (Length(at - link->from->Pos) > PixelX() && Length(at - link->to->Pos) > PixelX())
                    colour = kCrossingLinkColour;
            }
        }
        // The arrow heads show which way a link runs.
        debug.AddLine2D(View(link->from->Pos, offset, zoom), View(link->to->Pos, offset, zoom), colour,
                        showLinkArrows);
    }
    for (const auto& each : paths)
        if (each->spline)
            debug.AddSpline(each->spline.get(), 0.01f, kWhite, false, offset, zoom);
    const float px = PixelX();
    const float py = 1.0f / screen::values.Height();
    for (const auto& waypoint : waypoints) {
        const math::Vec2 at = View(waypoint->Pos, offset, zoom);
        const uint32_t colour = TypeColor(waypoint->Type);
        // The pixels are added after the zoom, so the box keeps its size on screen at any zoom.
        debug.AddBox2D(at - math::Vec2(5.0f * px, 5.0f * py), at + math::Vec2(5.0f * px, 5.0f * py), colour,
                       false);
        // Rot is in degrees: at 0 the line points up the screen, and at 90 the sine is 1, so it
        // points left.
        const float radians = waypoint->Rot * 3.14159265f / 180.0f;
        const math::Vec2 tip =
            at + math::Vec2(-std::sin(radians) * 25.0f * px, -std::cos(radians) * 25.0f * px);
        debug.AddLine2D(at, tip, colour, false);
        FontManager::Instance().Print(at - math::Vec2(0.0f, 0.02f), "UID: %i", waypoint->UID);
    }
    if (editor)
        editor->Render(offset, zoom);
}

} // namespace hom
