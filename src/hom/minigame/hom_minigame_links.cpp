/*
 * Runs puzzles in which items sit on the waypoints of a layout, joined by lines that follow them
 * as the player drags. Load makes one line item; Start then has BuildLinks pick an item for each
 * waypoint, join the nodes and place the lines. Tick turns the mouse into hover, drag and drop and
 * redraws the lines, while CheckDone asks IsLinksSolved and carries a win to its end. The slider
 * variant overrides moving and dropping so that an item travels along one link towards a free
 * node.
 */
#include "hom/minigame/hom_minigame_links.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cutscene/tutorial.h"
#include "foundation/angles.h"
#include "foundation/geometry.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "hom/actions/hom_item_transition.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "hom/rooms/kinds/hom_links_item.h"
#include "scene/vfx_texturedline.h"

namespace hom {

namespace {

constexpr uint32_t kLineWhite = 0xFFFFFFFFu;
constexpr uint32_t kLineDark = 0xFF808080u;
// Two links leaving a node this close in direction (degrees) lie on each other.
constexpr float kOverlapDegrees = 0.5f;
// Given in pixels and multiplied by inverseWidth before use. A drag shorter than this does not
// choose a link yet.
constexpr float kSlideStartPixels = 6.0f;

// Accepts text only if the number uses up all of it: "12" and "-3" pass, while "12a", an empty
// text or a value too large for int fail. After a failure out may still have been written ("12a"
// leaves 12), so callers must go by the result.
bool ParseWhole(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return !text.empty() && error == std::errc() && ptr == end;
}

float LengthSquared(const math::Vec2& v) {
    return v.x * v.x + v.y * v.y;
}

} // namespace

HOMMinigameLinksBase::HOMMinigameLinksBase(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = 14;
    // The pool keeps a raw pointer to this object, so the destructor has to erase the entry under
    // the same key, or a later room release would call into a deleted game.
    HOMRoomPool::Instance().AddListener(num::CallbackList<HOMRoom*>::KeyOf(this), &OnRoomReleased,
                                        reinterpret_cast<intptr_t>(this));
}

HOMMinigameLinksBase::~HOMMinigameLinksBase() {
    // Existing is used rather than Instance because the pool may be gone before the game is.
    if (HOMRoomPool* pool = HOMRoomPool::Existing()) {
        pool->Erase(num::CallbackList<HOMRoom*>::KeyOf(this));
    }
    RemoveLineItem();
    links.clear();
    nodes.clear();
}

void HOMMinigameLinksBase::OnRoomReleased(HOMRoom* released, int64_t, intptr_t value) {
    auto* game = reinterpret_cast<HOMMinigameLinksBase*>(value);
    // A released room has deleted its items, the line item among them.
    if (game != nullptr && game->room == released) {
        game->lineItem = nullptr;
    }
}

void HOMMinigameLinksBase::RemoveLineItem() {
    if (lineItem == nullptr) {
        return;
    }
    // The room's list owns it (one missing from the list is gone already); without a room it is ours.
    if (room != nullptr) {
        room->items.Remove(lineItem, true);
    } else {
        delete lineItem;
    }
    lineItem = nullptr;
}

// Turns a list of UIDs into inclusive ranges: "4,9-7" gives (4,4) and (7,9). Pieces that cannot be
// read are skipped without a message; BuildLinks warns when no range is left.
std::vector<std::pair<int, int>> HOMMinigameLinksBase::ParseUidRanges(const std::string& text) {
    std::vector<std::pair<int, int>> ranges;
    for (const std::string& piece : util::Split(text, ",;|/ ", true)) {
        int a = 0;
        int b = 0;
        if (ParseWhole(piece, a)) {
            ranges.emplace_back(a, a);
            continue;
        }
        // The search starts at the second character so that a leading minus belongs to the number:
        // "-3-5" splits into -3 and 5.
        const size_t dash = piece.find('-', 1);
        if (dash == std::string::npos || !ParseWhole(piece.substr(0, dash), a) ||
            !ParseWhole(piece.substr(dash + 1), b)) {
            continue;
        }
        ranges.emplace_back(std::min(a, b), std::max(a, b));
    }
    return ranges;
}

// The item list and the line parameters have to be read before SetupLineObject and LoadState,
// which depend on them. A missing item list only gives a warning here, but Start then builds no
// links and saved state is not loaded.
void HOMMinigameLinksBase::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr) {
        return;
    }
    itemList = nullptr;
    if (!data->ItemList.empty()) {
        itemList = ItemListData::Instance().Find(data->ItemList);
    }
    if (itemList == nullptr) {
        ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                          << data->Name << " !!!";
    }
    const float lineWidth = GetParam("LineWidth", -1.0f);
    overlapLine = GetParam("OverlapLine", -1.0f) > 0.0f;
    darkenIntersect = GetParam("DarkenIntersect", -1.0f) > 0.0f;
    altIntersectImage = GetParam("AltIntersectImage", -1.0f) > 0.0f;
    SetupLineObject();
    // The width is scaled by inverseWidth. Without a positive LineWidth the line item keeps the
    // width it already has.
    if (lineItem != nullptr && lineWidth > 0.0f) {
        lineItem->SetLineWidth(lineWidth * screen::values.inverseWidth);
    }
    if (!data->Layout.empty()) {
        LoadLayout(data->Layout);
    }
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
    }
    PrepareEndDelay(false);
    // Restored state means that the game has been started before, so the first-start handling is
    // switched off.
    if (itemList != nullptr && LoadState(*data)) {
        firstStart = false;
    }
}

// Gives null without a room, which is why the uses of lineItem test it first.
HOMLinksItem* HOMMinigameLinksBase::CreateLineObject() {
    return room != nullptr ? new HOMLinksItem(room) : nullptr;
}

void HOMMinigameLinksBase::SetupLineObject() {
    // A second Load replaces the line item instead of leaving one behind in the room.
    RemoveLineItem();
    lineItem = CreateLineObject();
    if (lineItem == nullptr || record == nullptr) {
        return;
    }
    lineItem->persistent = false;
    lineItem->Init(record->Name + "_linkobj", record->CustomData, 0, 0, int(screen::values.Width()),
                   int(screen::values.Height()), 0, std::string());
    if (vfx::VFXTexturedLine* line = lineItem->GetLine()) {
        line->overlap = overlapLine;
    }
    if (altIntersectImage) {
        lineItem->SetSecondImage(record->CustomData + "_alt");
    }
    // Variants without visible lines still get the object, marked as removed, so links can be
    // added to it in the same way.
    if (!ShowsLines()) {
        lineItem->removed = true;
        lineItem->ApplyState();
    }
    if (room != nullptr) {
        room->items.Add(lineItem);
    }
}

void HOMMinigameLinksBase::Start() {
    // Cleared for each run, or CheckDone would take the completion of an earlier run for this
    // one's and skip OnComplete.
    completionFired = false;
    if (itemList != nullptr) {
        BuildLinks();
    }
    PrepareEndDelay(false);
    HOMMinigameBase::Start();
}

void HOMMinigameLinksBase::Stop() {
    ClearLinks();
    HOMMinigameBase::Stop();
}

// Gives each waypoint a node, then joins the nodes. A row of the item list is a candidate when its
// round range fits, RejectsEntry lets it pass and its CustomData is empty or names the waypoint's
// UID. A static row beats the random draw among the others. Chosen rows are not struck off here,
// so one row can serve several waypoints unless RejectsEntry prevents it.
void HOMMinigameLinksBase::BuildLinks() {
    ClearLinks();
    const std::string gameName = record != nullptr ? record->Name : std::string();
    // Below -1: no waypoint has a layer.
    int topLayer = -2;
    if (!layout) {
        ELOG(MSG_WARNING) << "Warning!!! Minigame " << gameName << " requires a valid layout with links!!!";
    } else {
        for (const auto& owned : layout->GetWaypointList()) {
            HOMLayoutWaypoint* waypoint = owned.get();
            // Taken before TakesWaypoint, so that waypoints the variant handles itself also count
            // towards the depth of the lines.
            topLayer = std::max(topLayer, waypoint->Layer);
            if (TakesWaypoint(waypoint)) {
                continue;
            }
            const ItemListRow* staticChoice = nullptr;
            std::vector<const ItemListRow*> candidates;
            if (itemList != nullptr) {
                for (const auto& row : itemList->Entries) {
                    const ItemListRow* entry = row.get();
                    if (entry == nullptr || !IsRoundInRange(entry->RoundMin, entry->RoundMax) ||
                        RejectsEntry(waypoint, entry)) {
                        continue;
                    }
                    // A row without CustomData fits any UID. If it is static it becomes the
                    // choice, but the search goes on, so a later static row can still replace it;
                    // one that names the UID also ends the search.
                    if (entry->CustomData.empty()) {
                        candidates.push_back(entry);
                        if (entry->IsStatic) {
                            staticChoice = entry;
                        }
                        continue;
                    }
                    const auto ranges = ParseUidRanges(entry->CustomData);
                    if (ranges.empty()) {
                        ELOG(MSG_WARNING) << "Warning!!! Itemlist item " << entry->Item
                                          << " does not contain valid CustomData!!!";
                        continue;
                    }
                    bool chosen = false;
                    for (const auto& [low, high] : ranges) {
                        if (waypoint->UID < low || waypoint->UID > high) {
                            continue;
                        }
                        if (entry->IsStatic) {
                            staticChoice = entry;
                            chosen = true;
                        } else {
                            candidates.push_back(entry);
                        }
                        // One match is enough. With ranges "1-5,3-8" and UID 4, going on would add
                        // the row twice and double its chance in the draw.
                        break;
                    }
                    if (chosen) {
                        break;
                    }
                }
            }
            // The waypoint stays without a node, so LinkLayoutNodes will warn about the links that
            // lead to it and leave them out.
            if (staticChoice == nullptr && candidates.empty()) {
                ELOG(MSG_WARNING) << "Could not find suitable item from itemlist for waypoint UID "
                                  << waypoint->UID << " !!!";
                continue;
            }
            const ItemListRow* entry =
                staticChoice != nullptr ? staticChoice : candidates[size_t(util::Rand()) % candidates.size()];
            PlaceNode(entry, waypoint);
        }

        LinkLayoutNodes();
    }
    // Runs without a layout too: topLayer is then still -2 and the line item gets depth -1.
    PlaceLines(topLayer);
}

// Needs the nodes in place, since each layout link is matched to them by its two waypoints. A link
// with an end that has no node is reported and dropped, so the links kept have both ends set.
void HOMMinigameLinksBase::LinkLayoutNodes() {
    std::vector<HOMLayoutLink*> layoutLinks;
    layout->GetLinks(nullptr, layoutLinks);
    if (layoutLinks.empty()) {
        ELOG(MSG_WARNING) << "No links were found in layout " << (record ? record->Layout : std::string())
                          << " !!!";
    }
    for (HOMLayoutLink* layoutLink : layoutLinks) {
        HOMLinkNode* a = FindNode(layoutLink->from);
        HOMLinkNode* b = FindNode(layoutLink->to);
        if (a == nullptr || b == nullptr) {
            ELOG(MSG_WARNING) << "Could not find items to link " << (layoutLink->from ? layoutLink->from->UID : -1)
                              << ", " << (layoutLink->to ? layoutLink->to->UID : -1) << " !!!";
            continue;
        }
        auto link = std::make_unique<HOMLinkLine>();
        link->nodeA = a;
        link->nodeB = b;
        // The raw pointer stays good after the move, as the list owns the link by pointer and its
        // growth does not shift the link itself.
        HOMLinkLine* made = link.get();
        links.push_back(std::move(link));
        MakeLinkLine(made);
    }
}

void HOMMinigameLinksBase::PlaceLines(int topLayer) {
    if (lineItem != nullptr) {
        // One more than the highest waypoint layer: layers 0, 2 and 5 give 6. The room has to be
        // sorted again for the new depth to count.
        lineItem->depth = topLayer >= -1 ? topLayer + 1 : -1;
        if (room != nullptr) {
            room->SortItems(false);
        }
    }
    // Redraws all links and makes the first crossing marks, which need the complete set of links.
    UpdateLinks(nullptr);
}

// A node is made only if the layout could create the item. The waypoint belongs to the node for
// good, whereas itemHome travels with the item when the slider swaps two nodes, so it still tells
// where the item began.
void HOMMinigameLinksBase::PlaceNode(const ItemListRow* entry, HOMLayoutWaypoint* waypoint) {
    if (entry == nullptr || waypoint == nullptr || !layout) {
        return;
    }
    HOMItem* item = layout->CreateItemAtWaypoint(entry->Item, entry->Item, waypoint);
    if (item == nullptr) {
        return;
    }
    auto node = std::make_unique<HOMLinkNode>();
    node->item = item;
    node->listEntry = entry;
    node->waypoint = waypoint;
    node->itemHome = waypoint;
    nodes.push_back(std::move(node));
    item->SetActive(true);
    // The top left corner depends on the item's size, so the position can only be set once the
    // item exists.
    item->SetPos(waypoint->GetTopLeft(item->size), true);
    if (itemAnim) {
        itemAnim->OnItemPlaced(item, false, false);
    }
}

// A null waypoint finds nothing, so a link with a missing end is reported by the caller.
HOMLinkNode* HOMMinigameLinksBase::FindNode(const HOMLayoutWaypoint* waypoint) const {
    if (waypoint == nullptr) {
        return nullptr;
    }
    for (const auto& node : nodes) {
        if (node->waypoint == waypoint) {
            return node.get();
        }
    }
    return nullptr;
}

// The point where lines meet the node: the middle of its item, or the waypoint's own position
// while the node is empty. An item at (100, 40) of size (60, 20) gives (130, 50).
math::Vec2 HOMMinigameLinksBase::NodePoint(const HOMLinkNode& node) {
    if (node.item != nullptr) {
        return node.item->GetPos(true) + node.item->size * 0.5f;
    }
    return node.waypoint != nullptr ? node.waypoint->Pos : math::Vec2(0.0f, 0.0f);
}

void HOMMinigameLinksBase::MakeLinkLine(HOMLinkLine* link) {
    if (link == nullptr || link->nodeA == nullptr || link->nodeB == nullptr) {
        return;
    }
    // At least two points, which also keeps the division by count - 1 from being one by zero.
    const int count = std::max(2, GetLinePointCount());
    const math::Vec2 a = NodePoint(*link->nodeA);
    const math::Vec2 b = NodePoint(*link->nodeB);
    link->points.clear();
    link->points.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Points are spread evenly from a to b: three points lie at 0, one half and the end. The
        // last one is b itself rather than a computed value, so rounding cannot leave a gap at the
        // node.
        link->points.push_back(i == count - 1 ? b : a + (b - a) * (float(i) / float(count - 1)));
    }
    if (lineItem != nullptr) {
        link->lineId = lineItem->AddLink(link->points, kLineWhite, FlagsLinkLines() ? 1 : 0, false);
    }
}

// Moves the existing points to the nodes' present places and keeps their number. It also sets the
// plain colour and image again, so crossing marks are lost until UpdateLinks puts them back.
void HOMMinigameLinksBase::UpdateLinkLine(HOMLinkLine* link) {
    if (link == nullptr || link->nodeA == nullptr || link->nodeB == nullptr) {
        return;
    }
    const size_t count = link->points.size();
    const math::Vec2 a = NodePoint(*link->nodeA);
    const math::Vec2 b = NodePoint(*link->nodeB);
    for (size_t c = 0; c < count; ++c) {
        link->points[c] = c + 1 == count ? b : a + (b - a) * (float(c) / float(count - 1));
    }
    if (lineItem != nullptr) {
        lineItem->UpdateLink(link->lineId, &link->points, kLineWhite, false);
    }
}

// Answers from the list made by the last UpdateLinks, which does not fill it unless
// darkenIntersect is set.
bool HOMMinigameLinksBase::IsCrossing(const HOMLinkLine* link) const {
    return std::find(crossing.begin(), crossing.end(), link) != crossing.end();
}

// With a node, only the links that end at it are moved; with null, all of them. The crossing pass
// after that looks at the whole set either way, because moving one link can also free or cross
// links that did not move.
void HOMMinigameLinksBase::UpdateLinks(HOMLinkNode* node) {
    for (const auto& link : links) {
        if (node == nullptr || link->nodeA == node || link->nodeB == node) {
            UpdateLinkLine(link.get());
        }
    }
    if (!darkenIntersect || lineItem == nullptr || links.size() < 2) {
        return;
    }
    crossing.clear();
    std::vector<bool> crosses(links.size(), false);
    for (size_t i = 0; i < links.size(); ++i) {
        // Starting at i + 1 tests each pair once: four links make six tests. Both links of a
        // crossing pair are marked.
        for (size_t j = i + 1; j < links.size(); ++j) {
            if (LinksCross(links[i].get(), links[j].get(), nullptr)) {
                crosses[i] = true;
                crosses[j] = true;
            }
        }
    }
    for (size_t i = 0; i < links.size(); ++i) {
        const HOMLinkLine* link = links[i].get();
        if (!crosses[i]) {
            // No points are passed here, since the loop at the top has dealt with the shape; this
            // sets only colour and image.
            lineItem->UpdateLink(link->lineId, nullptr, kLineWhite, false);
            continue;
        }
        crossing.push_back(link);
        if (altIntersectImage) {
            lineItem->UpdateLink(link->lineId, nullptr, kLineWhite, true);
        } else {
            lineItem->UpdateLink(link->lineId, nullptr, kLineDark, false);
        }
    }
}

// Links without a common node cross where their straight segments meet. Links that share a node
// always touch there, so they count only if they lie on each other, and crossingPoint is then left
// unwritten. The points between the first and last play no part.
bool HOMMinigameLinksBase::LinksCross(HOMLinkLine* link, HOMLinkLine* other, math::Vec2* crossingPoint) {
    if (link == nullptr || other == nullptr || link->points.size() < 2 || other->points.size() < 2) {
        return false;
    }
    HOMLinkNode* shared = nullptr;
    if (link->nodeA == other->nodeA || link->nodeA == other->nodeB) {
        shared = link->nodeA;
    } else if (link->nodeB == other->nodeA || link->nodeB == other->nodeB) {
        shared = link->nodeB;
    }
    if (shared == nullptr) {
        math::Vec2 at;
        if (!math::SegmentIntersection(link->points.front(), link->points.back(), other->points.front(),
                                       other->points.back(), at)) {
            return false;
        }
        if (crossingPoint != nullptr) {
            *crossingPoint = at;
        }
        return true;
    }
    // From the shared end to the far end of each link.
    auto direction = [shared](const HOMLinkLine* line) {
        return line->nodeA == shared ? line->points.back() - line->points.front()
                                     : line->points.front() - line->points.back();
    };
    const math::Vec2 first = direction(link);
    const math::Vec2 second = direction(other);
    // A link of no length has no direction to compare.
    if (LengthSquared(first) == 0.0f || LengthSquared(second) == 0.0f) {
        return false;
    }
    // The plain difference of two headings near +-180 degrees is near 360: wrapped into (-180, 180].
    float difference = math::AngleBetween(first, second);
    // Headings of 179.9 and -179.9 degrees differ by 359.8, which this turns into -0.2, within the
    // limit.
    difference = std::remainder(difference, 360.0f);
    if (difference <= -180.0f) {
        difference += 360.0f;
    }
    return difference >= -kOverlapDegrees && difference <= kOverlapDegrees;
}

// Treats each item as a circle whose radius is half its shorter side. Two items of 60 by 40 have
// radius 20 each; with their middles 30 apart they overlap by 10. pushOut has that length and
// points from node towards other, so the caller subtracts it to move node away.
bool HOMMinigameLinksBase::NodesOverlap(HOMLinkNode* node, HOMLinkNode* other, math::Vec2* pushOut) {
    if (node == nullptr || other == nullptr || node->item == nullptr || other->item == nullptr) {
        return false;
    }
    const math::Vec2 a = NodePoint(*node);
    const math::Vec2 b = NodePoint(*other);
    const float radiusA = std::min(node->item->size.x, node->item->size.y) * 0.5f;
    const float radiusB = std::min(other->item->size.x, other->item->size.y) * 0.5f;
    const math::Vec2 between = b - a;
    const float d = std::sqrt(LengthSquared(between));
    const float r = radiusA + radiusB;
    // Circles that just touch do not overlap.
    if (!(d < r)) {
        return false;
    }
    if (pushOut != nullptr) {
        // Nodes on the same spot have no direction between them: push along x.
        const math::Vec2 unit = d > 0.0f ? between / d : math::Vec2(1.0f, 0.0f);
        *pushOut = unit * (r - d);
    }
    return true;
}

// Handles the first overlapping neighbour and stops, so one call makes at most one push. With
// apply false it only tests.
bool HOMMinigameLinksBase::ResolveOverlap(HOMLinkNode* node, bool apply) {
    if (node == nullptr || node->item == nullptr) {
        return false;
    }
    for (const auto& other : nodes) {
        if (other.get() == node || other->item == nullptr) {
            continue;
        }
        math::Vec2 push;
        if (!NodesOverlap(node, other.get(), &push)) {
            continue;
        }
        if (apply) {
            node->item->SetPos(node->item->GetPos(true) - push, true);
        }
        return true;
    }
    return false;
}

// Places the item, keeps it within bounds and, during a drag, pushes it off a neighbour. A drop
// skips the push, so the item stays at the place the caller settled on.
void HOMMinigameLinksBase::MoveNode(HOMLinkNode* node, const math::Vec2& position, bool dropping) {
    if (node == nullptr || node->item == nullptr) {
        return;
    }
    node->item->SetPos(position, true);
    ClampItem(node->item);
    if (!dropping && ResolvesOverlaps()) {
        ResolveOverlap(node, true);
    }
}

void HOMMinigameLinksBase::DropNode(HOMLinkNode* node) {
    if (node == nullptr) {
        return;
    }
    if (node->item != nullptr) {
        const math::Vec2 size = node->item->size;
        const math::Vec2 at = node->item->GetPos(true);
        // Bounds applied one after the other: an item larger than the area keeps to its top-left.
        const math::Vec2 clamped(std::max(playMin.x, std::min(at.x, playMax.x - size.x)),
                                 std::max(playMin.y, std::min(at.y, playMax.y - size.y)));
        // This goes to the variant's own MoveNode with dropping set, which may choose another
        // resting place than the clamped one.
        MoveNode(node, clamped, true);
    }
    // Comes after the move, as the lines are drawn from the items' new positions.
    UpdateLinks(darkenIntersect ? nullptr : node);
}

// With a node in hand, the pointer moves it until the button is up; otherwise the node under the
// pointer is looked up and can be picked up. Input is ignored while the game is ending or busy,
// but the base Tick runs regardless.
void HOMMinigameLinksBase::Tick(float dt) {
    if (!IsEnding() && !IsBusy()) {
        const input::Mouse& mouse = input::Mouse::Instance();
        const math::Vec2 pointer = mouse.GetPosition();
        const bool held = mouse.IsButtonDown(input::Mouse::kLeft);
        if (draggedNode != nullptr) {
            MoveNode(draggedNode, pointer - grabOffset, false);
            if (held) {
                UpdateLinks(darkenIntersect ? nullptr : draggedNode);
            } else {
                if (draggedNode->item != nullptr) {
                    draggedNode->item->SetSelected(false, false, false);
                }
                HOMLinkNode* dropped = draggedNode;
                // Cleared before DropNode and RefreshUI, since RefreshUI keeps the panel's buttons
                // locked as long as a node is being dragged.
                draggedNode = nullptr;
                DropNode(dropped);
                RefreshUI();
            }
        } else {
            HOMItem* under = room != nullptr ? room->items.FindAt(pointer, 0, -1) : nullptr;
            HOMLinkNode* found = nullptr;
            if (under != nullptr) {
                for (const auto& node : nodes) {
                    // An empty node cannot match, because the item under the pointer is not null
                    // here. That is why the item of a found node is used below without a test.
                    if (node->item == under && CanDragNode(node.get())) {
                        found = node.get();
                        break;
                    }
                }
            }
            // The selection is touched only when the hovered node changes, not on each tick.
            if (found != hoveredNode) {
                if (hoveredNode != nullptr && hoveredNode->item != nullptr) {
                    hoveredNode->item->SetSelected(false, false, false);
                }
                hoveredNode = found;
                if (hoveredNode != nullptr) {
                    hoveredNode->item->SetSelected(true, false, false);
                }
            }
            // Tests whether the button is down, not the moment it was pressed, so moving onto a
            // node with the button held also picks it up.
            if (held) {
                draggedNode = hoveredNode;
                if (draggedNode != nullptr) {
                    // Keeps the item from jumping to the pointer. Grabbed at (130, 50) with its
                    // corner at (100, 40), the offset is (30, 10); a pointer at (150, 60) then
                    // puts the corner at (120, 50).
                    grabOffset = pointer - draggedNode->item->GetPos(true);
                    // The item stays selected during the drag; the release above takes the
                    // selection off.
                    hoveredNode = nullptr;
                    if (room != nullptr) {
                        room->SortItems(false);
                    }
                    RefreshUI();
                }
            }
        }
    }
    HOMMinigameBase::Tick(dt);
}

void HOMMinigameLinksBase::OnComplete() {
    // Tells CheckDone that completion has been reported, so that it is not reported twice.
    completionFired = true;
    HOMMinigameBase::OnComplete();
}

// Works over several calls. Once IsLinksSolved holds, Complete is called; when done is set and
// nothing is busy, the win steps run, still returning false. True comes only from the end delay,
// on a later call.
bool HOMMinigameLinksBase::CheckDone() {
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (!done && IsLinksSolved()) {
        Complete();
    }
    if (!done || IsBusy()) {
        return false;
    }
    Win(false);
    if (itemAnim) {
        for (const auto& node : nodes) {
            if (node->item != nullptr) {
                itemAnim->OnItemRemoved(node->item, true, false);
            }
        }
    }
    if (record != nullptr && record->ClickContinue && room != nullptr) {
        room->ShowMessage(room->GetClickToContinueText(), 4.0f, 0);
    }
    // Skipped if OnComplete has already run since Start.
    if (!completionFired) {
        OnComplete();
    }
    return false;
}

void HOMMinigameLinksBase::RefreshUI() {
    if (panel == nullptr) {
        return;
    }
    if (panel->HasItemList()) {
        listEntries.clear();
        // Empty nodes and items without data have no name to show and are left out of the list.
        for (const auto& node : nodes) {
            if (node->item == nullptr || node->item->data == nullptr) {
                continue;
            }
            HOMItemListEntry entry;
            entry.text = util::ToWide(node->item->name);
            entry.name = node->item->data->Name;
            listEntries.push_back(entry);
        }
        panel->SetItemList(listEntries, int(listEntries.size()), false);
    } else {
        panel->OnRefresh();
    }
    // No panel button can be used in the middle of a drag; Tick refreshes again after the drop to
    // release them.
    panel->LockButtons(draggedNode != nullptr);
}

// Claims the click for the hovered or dragged item, which Tick handles from the mouse state.
// Clicks on other items are passed on as unused.
int HOMMinigameLinksBase::ClickItem(HOMMinigameItem& gameItem) {
    HOMItem* item = gameItem.item;
    if (item == nullptr) {
        return kNotUsed;
    }
    if ((hoveredNode != nullptr && hoveredNode->item == item) ||
        (draggedNode != nullptr && draggedNode->item == item)) {
        return kUsed;
    }
    return kNotUsed;
}

// A click beside the items first skips a running end delay; only otherwise does it ask to leave. A
// drag, a running item transition or a tutorial that blocks navigation keeps the game open.
void HOMMinigameLinksBase::OnClickOutside() {
    if (draggedNode != nullptr) {
        return;
    }
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    if (HOMItemTransitionManager::Instance().IsBusy()) {
        return;
    }
    const tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    if (tutorial == nullptr || !tutorial->IsNavigationBlocked()) {
        exitRequested = true;
    }
}

// Empties the puzzle but keeps the line item for the next Start. The crossing list and the hover
// and drag pointers refer to links and nodes owned by the two lists, so they have to be dropped
// with them.
void HOMMinigameLinksBase::ClearLinks() {
    links.clear();
    nodes.clear();
    crossing.clear();
    if (layout) {
        layout->RemoveAllPlacements();
    }
    if (lineItem != nullptr) {
        lineItem->ClearLinks();
    }
    hoveredNode = nullptr;
    draggedNode = nullptr;
}

// Link slider ---------------------------------------------------------------------------------------

HOMMinigameLinkSlider::HOMMinigameLinkSlider(HOMRoom* room) : HOMMinigameLinksBase(room) {}

// The base has to load first, as the parameter is read from the record it sets up.
void HOMMinigameLinkSlider::Load(const MinigameInfo* data) {
    HOMMinigameLinksBase::Load(data);
    if (data != nullptr) {
        emptyId = int(GetParam("EmptyID", -1.0f));
    }
}

// Turns a waypoint of the empty type into a node without an item, a free place to slide to.
// Returning true makes BuildLinks pass over the waypoint, while the links to it are still made
// because the node exists.
bool HOMMinigameLinkSlider::TakesWaypoint(HOMLayoutWaypoint* waypoint) {
    if (waypoint == nullptr || waypoint->Type != emptyId) {
        return false;
    }
    auto node = std::make_unique<HOMLinkNode>();
    node->waypoint = waypoint;
    node->itemHome = waypoint;
    nodes.push_back(std::move(node));
    return true;
}

// Works in two steps. While no link is chosen, the drag has to go far enough and then picks one;
// from then on the item keeps to that link until DropNode lets it go.
void HOMMinigameLinkSlider::MoveNode(HOMLinkNode* node, const math::Vec2& position, bool dropping) {
    if (node == nullptr || node->item == nullptr) {
        return;
    }
    HOMItem* item = node->item;
    // Tick passes the pointer less the grab offset, so adding the offset gives back the pointer.
    const math::Vec2 pointer = position + grabOffset;
    if (currentLink == nullptr) {
        const float minimum = kSlideStartPixels * screen::values.inverseWidth;
        // Compares squares, which saves the root. A drop this close to the start just sets the
        // item down.
        if (LengthSquared(position - item->GetPos(true)) < minimum * minimum) {
            if (dropping) {
                HOMMinigameLinksBase::MoveNode(node, position, dropping);
            }
            return;
        }
        HOMLinkLine* nearest = nullptr;
        HOMLinkLine* nearestEmpty = nullptr;
        float best = 9999.0f;
        float bestEmpty = 9999.0f;
        for (const auto& owned : links) {
            HOMLinkLine* link = owned.get();
            if ((link->nodeA != node && link->nodeB != node) || link->points.size() < 2 ||
                !CanSlideAlong(node, link)) {
                continue;
            }
            const float distance =
                math::DistanceToSegment(link->points.front(), link->points.back(), pointer);
            if (distance < best) {
                best = distance;
                nearest = link;
            }
            const HOMLinkNode* other = link->nodeA == node ? link->nodeB : link->nodeA;
            // A link to a free node wins over a nearer one to a filled node: at distances 2
            // (filled) and 5 (free), the second is taken below.
            if (other->item == nullptr && distance < bestEmpty) {
                bestEmpty = distance;
                nearestEmpty = link;
            }
        }
        // In variants that need a free end, an item with nowhere to go stays put during the drag
        // and returns to its waypoint on the drop.
        if (NeedsEmptyEnd() && nearestEmpty == nullptr) {
            if (dropping && node->waypoint != nullptr) {
                HOMMinigameLinksBase::MoveNode(node, node->waypoint->GetTopLeft(item->size), true);
            }
            return;
        }
        currentLink = nearestEmpty != nullptr ? nearestEmpty : nearest;
        if (currentLink == nullptr) {
            if (dropping) {
                HOMMinigameLinksBase::MoveNode(node, position, dropping);
            }
            return;
        }
    }
    math::Vec2 target;
    HOMLinkNode* partner = nullptr;
    if (!dropping) {
        math::Vec2 onLine;
        // The pointer may stray from the line, so the item is set to the nearest point on the
        // link, then shifted by the waypoint's alignment to get its top left corner.
        math::ClosestPointOnSegment(onLine, currentLink->points.front(), currentLink->points.back(), pointer,
                                    true);
        const int alignment = node->waypoint != nullptr ? node->waypoint->Alignment : 0;
        target = HOMLayout::AlignToWaypoint(alignment, onLine, item->size);
    } else {
        HOMLinkNode* a = FindNode(currentLink->nodeA->waypoint);
        HOMLinkNode* b = FindNode(currentLink->nodeB->waypoint);
        // The far end already holds an item, so the slide is undone and the item goes back to its
        // own waypoint.
        if (a == nullptr || b == nullptr || (node == a && b->item != nullptr) ||
            (node == b && a->item != nullptr)) {
            target = node->waypoint->GetTopLeft(item->size);
        } else {
            const math::Vec2 atA = a->waypoint->GetTopLeft(item->size);
            const math::Vec2 atB = b->waypoint->GetTopLeft(item->size);
            const bool endA =
                LengthSquared(atA - position + grabOffset) < LengthSquared(atB - position + grabOffset);
            HOMLinkNode* end = endA ? a : b;
            target = endA ? atA : atB;
            // Only ending at the other node needs a swap; coming back to its own leaves the nodes
            // as they are.
            if (end != node) {
                partner = end;
            }
        }
    }
    // Has to come before the swap, since the base moves node's item and node is empty afterwards.
    HOMMinigameLinksBase::MoveNode(node, target, dropping);
    if (partner != nullptr) {
        // The item changes nodes while waypoints and links stay. If node 1 holds X and node 2 is
        // free, node 2 then holds X with X's home and node 1 is the free one.
        std::swap(node->item, partner->item);
        std::swap(node->itemHome, partner->itemHome);
    }
}

void HOMMinigameLinkSlider::DropNode(HOMLinkNode* node) {
    HOMMinigameLinksBase::DropNode(node);
    // Released only after the base drop, whose MoveNode still needs the link to find the end. The
    // next drag chooses afresh.
    currentLink = nullptr;
}

void HOMMinigameLinkSlider::ClearLinks() {
    HOMMinigameLinksBase::ClearLinks();
    // The pointer refers to a link that the base has just deleted.
    currentLink = nullptr;
}

} // namespace hom
