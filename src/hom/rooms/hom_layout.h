#pragma once
// A room's layout: numbered waypoints, links between them, paths with a spline along them and volumes
// that keep dragged items in, read from and written to "layouts/<name>.lua", and the items placed on its
// waypoints (at most one per waypoint, one waypoint per item).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "scene/game_base.h"

namespace editor {
class Editor;
}

namespace math {
class SplineCache2D;
}

namespace hom {

class HOMRoom;
class HOMItem;

struct HOMLayoutWaypoint {
    int32_t UID = 0;
    int32_t Type = 0;
    math::Vec2 Pos;
    float Rot = 0.0f;
    int32_t Layer = 0;
    // 1: a placed box hangs with its bottom centre on the point; else it is centred on it.
    int32_t Alignment = 0;

    math::Vec2 GetTopLeft(const math::Vec2& size) const;
};

struct HOMLayoutLink {
    HOMLayoutWaypoint* from = nullptr;
    HOMLayoutWaypoint* to = nullptr;
};

struct HOMLayoutPath {
    HOMLayoutPath();
    ~HOMLayoutPath();
    // None while the path has fewer than two points.
    std::unique_ptr<math::SplineCache2D> spline;
    std::vector<HOMLayoutWaypoint*> points;
};

struct HOMLayoutVolume {
    math::Vec2 min;
    math::Vec2 max;
    int32_t Type = 0;
};

class HOMLayout : public editor::GameBase {
public:
    struct Placement {
        HOMLayoutWaypoint* waypoint = nullptr;
        HOMItem* item = nullptr;
    };

    // A layout that owns its room (the room-layout editor's) hands the room back to the pool when it goes.
    HOMLayout(HOMRoom* room, bool ownsRoom);
    ~HOMLayout() override;
    HOMLayout(const HOMLayout&) = delete;
    HOMLayout& operator=(const HOMLayout&) = delete;

    bool Save(const std::string& path) override;
    // False when the file does not run; bad entries are skipped (dangling ones with a warning).
    bool Load(const std::string& path) override;
    // Deletes the placed items and every waypoint, link, path and volume.
    bool Reset() override;
    bool Clear() { return Reset(); }
    const char* GetTypeName() const override { return "layout"; }

    static void OnRoomReleased(HOMRoom* room, int64_t key, intptr_t value);

    // Waypoints.
    HOMLayoutWaypoint* AddWaypoint(const math::Vec2& pos, int type, float rot, int layer);
    void AddWaypointRecord(std::unique_ptr<HOMLayoutWaypoint> waypoint);
    bool RemoveWaypoint(HOMLayoutWaypoint* waypoint, bool withAttachments);
    bool RemoveWaypointAt(const math::Vec2& point, int type, bool withAttachments);
    void RenumberWaypoints();
    int GetWaypoints(std::vector<HOMLayoutWaypoint*>& out, int type) const;
    HOMLayoutWaypoint* FindWaypointByUID(int uid) const;
    static bool HitTestWaypoint(const HOMLayoutWaypoint& waypoint, const math::Vec2& point);
    HOMLayoutWaypoint* FindWaypointAt(const math::Vec2& point, int direction) const;
    HOMLayoutWaypoint* FindWaypointOfTypeAt(const math::Vec2& point, int type, int direction) const;
    HOMLayoutWaypoint* FindWaypoint(const math::Vec2& point, int type) const;
    static math::Vec2 AlignToWaypoint(int alignment, const math::Vec2& point, const math::Vec2& size);
    static const char* AlignmentName(int alignment);

    // Links.
    bool AddLink(int fromUID, int toUID);
    void AddLinkRecord(std::unique_ptr<HOMLayoutLink> link);
    HOMLayoutLink* FindLink(const HOMLayoutWaypoint* from, const HOMLayoutWaypoint* to) const;
    int GetLinks(const HOMLayoutWaypoint* waypoint, std::vector<HOMLayoutLink*>& out) const;
    HOMLayoutLink* FindNearestLink(const math::Vec2& point) const;
    static void ReverseLink(HOMLayoutLink* link);
    void RemoveLink(HOMLayoutLink* link, bool remove);
    void RemoveLinksOf(const HOMLayoutWaypoint* waypoint);
    void ClearLinks();

    // Paths.
    HOMLayoutPath* AddPath(HOMLayoutWaypoint* first);
    bool AddPathPoint(HOMLayoutPath* path, HOMLayoutWaypoint* waypoint);
    int GetPaths(const HOMLayoutWaypoint* waypoint, std::vector<HOMLayoutPath*>& out) const;
    void RemoveFromPaths(const HOMLayoutWaypoint* waypoint, HOMLayoutPath* path, bool dropShort);
    void RemovePath(HOMLayoutPath* path, bool remove);
    void ClearPaths();
    static void RebuildPath(HOMLayoutPath* path);
    void RebuildPaths(const HOMLayoutWaypoint* waypoint);
    // A distance of 0 or below means 6 horizontal screen pixels.
    HOMLayoutPath* FindPathNear(const math::Vec2& point, float distance) const;

    // Volumes.
    HOMLayoutVolume* AddVolume(const math::Vec2& cornerA, const math::Vec2& cornerB, int type);
    bool FindVolumeAt(const math::Vec2& point, int group) const;
    int FindVolumes(const math::Vec2& point, int type, std::vector<HOMLayoutVolume*>& out) const;
    bool IsInVolume(const math::Vec2& topLeft, const math::Vec2& bottomRight, int group) const;
    // True when the item lies inside a volume of the group, or (unless only testing) was moved into the
    // nearest one.
    bool ClampToVolumes(HOMItem* item, int group, bool testOnly, math::Vec2* outDelta);
    void RemoveVolume(HOMLayoutVolume* volume, bool remove);
    void ClearVolumes();

    // Placements.
    bool PlaceItem(HOMItem* item, HOMLayoutWaypoint* waypoint, bool move);
    HOMItem* CreateItemAtWaypoint(const std::string& kind, const std::string& spriteName,
                                  HOMLayoutWaypoint* waypoint);
    HOMItem* GetPlacedItem(const HOMLayoutWaypoint* waypoint) const;
    int GetPlacedItems(std::vector<HOMItem*>& out, int type) const;
    void RemovePlacement(HOMLayoutWaypoint* waypoint, bool deleteItem);
    void RemoveAllPlacements();
    // Forgets an item that is being destroyed.
    void RemoveItem(HOMItem* item);
    void PlaceItems();

    // Editor and debug drawing.
    void OpenEditor();
    void CloseEditor();
    editor::Editor* GetEditor() const { return editor.get(); }
    void RenderOwnedRoom(const math::Vec2& offset, float zoom);
    void RenderDebug(const math::Vec2& offset, float zoom);
    static uint32_t TypeColor(int type);

    const std::string& GetName() const { return name; }
    const std::string& GetPath() const { return path; }
    HOMRoom* GetRoom() const { return room; }
    bool OwnsRoom() const { return ownsRoom; }
    void SetOwnsRoom(bool on) { ownsRoom = on; }
    int GetNextUID() const { return nextUID; }
    const std::vector<std::unique_ptr<HOMLayoutWaypoint>>& GetWaypointList() const { return waypoints; }
    const std::vector<std::unique_ptr<HOMLayoutLink>>& GetLinkList() const { return links; }
    const std::vector<std::unique_ptr<HOMLayoutPath>>& GetPathList() const { return paths; }
    const std::vector<std::unique_ptr<HOMLayoutVolume>>& GetVolumeList() const { return volumes; }
    const std::vector<Placement>& GetPlacements() const { return placements; }

    // FindWaypointAt answers nothing while the waypoints are switched off (the editor does so).
    bool waypointsEnabled = true;
    // The links are drawn with arrow heads (the editor's D).
    bool showLinkArrows = false;

private:
    void PlaceOnWaypoint(HOMItem* item, const HOMLayoutWaypoint& waypoint);

    HOMRoom* room = nullptr;
    std::unique_ptr<editor::Editor> editor;
    std::string name;
    std::string path;
    bool ownsRoom = false;
    std::vector<std::unique_ptr<HOMLayoutWaypoint>> waypoints;
    std::vector<std::unique_ptr<HOMLayoutLink>> links;
    std::vector<std::unique_ptr<HOMLayoutPath>> paths;
    std::vector<std::unique_ptr<HOMLayoutVolume>> volumes;
    std::vector<Placement> placements;
    int32_t nextUID = 0;
};

// Inline: a flock asks for every waypoint's place each time one of its objects picks a target.
inline math::Vec2 HOMLayout::AlignToWaypoint(int alignment, const math::Vec2& point, const math::Vec2& size) {
    if (alignment == 1)
        return math::Vec2(point.x - size.x / 2.0f, point.y - size.y);
    return math::Vec2(point.x - size.x / 2.0f, point.y - size.y / 2.0f);
}

inline math::Vec2 HOMLayoutWaypoint::GetTopLeft(const math::Vec2& size) const {
    return HOMLayout::AlignToWaypoint(Alignment, Pos, size);
}

} // namespace hom
