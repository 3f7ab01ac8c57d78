#pragma once
// The base of the puzzles played on a graph drawn in the room: a node (a room item) on each layout
// waypoint, every layout link drawn as a line between its two nodes by one links item, nodes dragged
// with the mouse and pushed apart when they overlap, crossing lines darkened on request. The link slider
// moves its nodes only along their links, onto empty places. The kinds decide when the graph is solved.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/vec2.h"
#include "hom/minigame/hom_minigame_base.h"

namespace hom {

struct HOMLayoutWaypoint;
class HOMLinksItem;

struct HOMLinkNode {
    // None for an empty place.
    HOMItem* item = nullptr;
    // The entry that chose the item, or none.
    const ItemListRow* listEntry = nullptr;
    // Nodes stay on their waypoints; a slider exchanges items between nodes.
    HOMLayoutWaypoint* waypoint = nullptr;
    // Where the node's item was first placed.
    HOMLayoutWaypoint* itemHome = nullptr;
};

struct HOMLinkLine {
    // In the layout link's from and to order.
    HOMLinkNode* nodeA = nullptr;
    HOMLinkNode* nodeB = nullptr;
    int lineId = 0;
    // Screen fractions, both ends included.
    std::vector<math::Vec2> points;
};

class HOMMinigameLinksBase : public HOMMinigameBase {
public:
    explicit HOMMinigameLinksBase(HOMRoom* room);
    ~HOMMinigameLinksBase() override;

    void Load(const MinigameInfo* data) override;
    void Start() override;
    void Stop() override;
    void Tick(float dt) override;
    bool CheckDone() override;
    void RefreshUI() override;
    int ClickItem(HOMMinigameItem& item) override;
    void OnClickOutside() override;
    void OnComplete() override;

    virtual HOMLinksItem* CreateLineObject();
    virtual void SetupLineObject();
    virtual void BuildLinks();
    virtual void PlaceNode(const ItemListRow* entry, HOMLayoutWaypoint* waypoint);
    // position: the item's new top-left in room space.
    virtual void MoveNode(HOMLinkNode* node, const math::Vec2& position, bool dropping);
    virtual void DropNode(HOMLinkNode* node);
    virtual bool NodesOverlap(HOMLinkNode* node, HOMLinkNode* other, math::Vec2* pushOut);
    virtual bool ResolveOverlap(HOMLinkNode* node, bool apply);
    virtual bool LinksCross(HOMLinkLine* link, HOMLinkLine* other, math::Vec2* crossing);
    virtual void MakeLinkLine(HOMLinkLine* link);
    virtual void UpdateLinkLine(HOMLinkLine* link);
    // None: every link.
    virtual void UpdateLinks(HOMLinkNode* node);
    virtual bool IsLinksSolved() = 0;
    virtual bool CanDragNode(HOMLinkNode* /*node*/) { return true; }
    virtual int GetLinePointCount() { return 2; }
    virtual bool FlagsLinkLines() { return false; }
    virtual bool UsesLinkExtra() { return false; }
    virtual bool ResolvesOverlaps() { return true; }
    virtual bool ShowsLines() { return true; }
    // True takes the waypoint without putting an item on it.
    virtual bool TakesWaypoint(HOMLayoutWaypoint* /*waypoint*/) { return false; }
    virtual bool RejectsEntry(HOMLayoutWaypoint* /*waypoint*/, const ItemListRow* /*entry*/) { return false; }
    virtual void ClearLinks();

    HOMLinkNode* FindNode(const HOMLayoutWaypoint* waypoint) const;
    // The centre of the node's item, or its waypoint without one.
    static math::Vec2 NodePoint(const HOMLinkNode& node);
    // Whole-number pieces "n" or "a-b" between any of ",;|/ "; pieces that are not plain numbers are
    // left out.
    static std::vector<std::pair<int, int>> ParseUidRanges(const std::string& text);
    // The links whose lines are styled as crossing, after the last UpdateLinks.
    bool IsCrossing(const HOMLinkLine* link) const;

    std::vector<std::unique_ptr<HOMLinkNode>> nodes;
    std::vector<std::unique_ptr<HOMLinkLine>> links;
    HOMLinkNode* hoveredNode = nullptr;
    HOMLinkNode* draggedNode = nullptr;
    math::Vec2 grabOffset{0.0f, 0.0f};
    bool overlapLine = false;
    bool darkenIntersect = false;
    bool altIntersectImage = false;
    HOMLinksItem* lineItem = nullptr;

protected:
    // Joins the placed nodes as the layout's links say.
    void LinkLayoutNodes();
    // Puts the lines over the highest waypoint layer (below -1: none has one) and draws them.
    void PlaceLines(int topLayer);
    static void OnRoomReleased(HOMRoom* released, int64_t key, intptr_t value);
    void RemoveLineItem();

    std::vector<const HOMLinkLine*> crossing;
    // The completion event goes out once, whichever way the game was completed.
    bool completionFired = false;
};

class HOMMinigameLinkSlider : public HOMMinigameLinksBase {
public:
    explicit HOMMinigameLinkSlider(HOMRoom* room);

    void Load(const MinigameInfo* data) override;
    void MoveNode(HOMLinkNode* node, const math::Vec2& position, bool dropping) override;
    void DropNode(HOMLinkNode* node) override;
    void UpdateLinkLine(HOMLinkLine* /*link*/) override {}
    bool TakesWaypoint(HOMLayoutWaypoint* waypoint) override;
    void ClearLinks() override;

    virtual bool CanSlideAlong(HOMLinkNode* /*node*/, HOMLinkLine* /*link*/) { return true; }
    virtual bool NeedsEmptyEnd() { return true; }

    HOMLinkLine* currentLink = nullptr;
    int emptyId = -1;
};

} // namespace hom
