/*
 * Runs a drawing puzzle in rounds. Setup pairs room items with layout names from the item list,
 * and LoadRound turns the spline paths of one layout into evenly spaced dots. Drawn points mark
 * nearby dots as covered, and CheckComplete weighs that coverage against stray points and the
 * stroke limit. An accepted drawing either starts a pause, at whose end Tick loads the next round,
 * or moves round past the last target. The lists targets and roundLayouts share round as their
 * index, and -1 means there is nothing to play.
 */
#include "hom/minigame/hom_minigame_traceline.h"

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/spline2d.h"
#include "graphics/debug_draw.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"

namespace hom {

namespace {

constexpr float kDebugDotPixels = 5.0f;
constexpr uint32_t kCoveredColour = 0xFFFFFF00u;
constexpr uint32_t kUncoveredColour = 0xFFFF0000u;

// Callers compare this with radius * radius, which spares a square root for each pair of dot and
// point.
float DistanceSquared(const math::Vec2& a, const math::Vec2& b) {
    const math::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// ApplyState runs only when the flag really changes; a null item is ignored.
void SetRemoved(HOMItem* item, bool on) {
    if (item != nullptr && item->removed != on) {
        item->removed = on;
        item->ApplyState();
    }
}

} // namespace

HOMMinigameTraceLine::HOMMinigameTraceLine(HOMRoom* room) : HOMMinigameDrawBase(room) {}

void HOMMinigameTraceLine::ReadParams() {
    HOMMinigameDrawBase::ReadParams();
    correctRatio = GetParam("CorrectRatio", 0.9f);
    // The default of 0 switches the stray check off, as the default of -1 below does for the
    // stroke limit.
    wrongRatio = GetParam("WrongRatio", 0.0f);
    drawCount = int(GetParam("DrawCount", -1.0f));
}

// A target and its layout name are added together, after both checks have passed, so a skipped
// entry uses up no round and the two lists stay in step.
bool HOMMinigameTraceLine::Setup() {
    targets.clear();
    roundLayouts.clear();
    if (itemList != nullptr && room != nullptr) {
        const std::string gameName = record != nullptr ? record->Name : std::string();
        for (const auto& owned : itemList->Entries) {
            if (!owned) {
                continue;
            }
            const ItemListRow& entry = *owned;
            if (entry.CustomData.empty()) {
                ELOG(MSG_WARNING) << "Item " << entry.Item
                                  << " requires layout in itemlist CustomData for minigame " << gameName
                                  << " !!";
                continue;
            }
            HOMItem* item = room->items.FindByName(entry.Item);
            if (item == nullptr) {
                ELOG(MSG_WARNING) << "Warning: Could not find item " << entry.Item << " in room for minigame "
                                  << gameName << " !!";
                continue;
            }
            AddTarget(item, 0, 0);
            roundLayouts.push_back(entry.CustomData);
        }
    }
    // Without targets LoadRound(-1) leaves the items alone and only lays dots for a layout that is
    // already loaded, while CanComplete is true from the start.
    round = targets.empty() ? -1 : 0;
    LoadRound(round);
    return true;
}

void HOMMinigameTraceLine::LoadRound(int index) {
    if (index >= 0) {
        RemoveStroke(-1);
        dots.clear();
        if (size_t(index) < roundLayouts.size()) {
            LoadLayout(roundLayouts[size_t(index)]);
        }
        for (size_t i = 0; i < targets.size(); ++i) {
            HOMItem* item = targets[i]->item;
            if (item == nullptr) {
                continue;
            }
            const bool shown = int(i) == index;
            // The first round sets the items' states at once. Later rounds try the item animation
            // first and fall back to the removed flag when there is no animator or it declines.
            if (index == 0) {
                SetRemoved(item, !shown);
            } else if (shown) {
                if (!item->IsVisible() && (!itemAnim || !itemAnim->ShowItem(item, 0))) {
                    SetRemoved(item, false);
                }
            } else if (item->IsVisible() && (!itemAnim || !itemAnim->HideItem(item, 0))) {
                SetRemoved(item, true);
            }
        }
    }
    // Needed for a negative index, which skips the clearing above.
    dots.clear();
    if (!layout) {
        ELOG(MSG_FATAL) << "Error!! No layout loaded for minigame " << (record != nullptr ? record->Name : "")
                        << " !!";
        return;
    }
    layout->RemoveAllPlacements();
    // Pixels become screen fractions here; dots lie twice as far apart as the point spacing.
    const float step = 2.0f * GetPointSpacing() * screen::values.inverseWidth;
    bool anyPath = false;
    for (const auto& path : layout->GetPathList()) {
        if (!path || !path->spline) {
            continue;
        }
        anyPath = true;
        const float length = path->spline->GetLength();
        int laid = 0;
        // The position is worked out from the dot count, not summed up, so rounding errors do not
        // pile up. A path of length 0.1 with step 0.04 gets dots at 0, 0.04 and 0.08, and none at
        // its very end. A step of 0 would never advance, so it lays nothing.
        for (float along = 0.0f; along < length && step > 0.0f && laid < kMaxDotsPerPath; ++laid) {
            HOMTraceDot dot;
            path->spline->GetPosition(dot.position, along, math::Spline2D::kByDistance);
            dots.push_back(dot);
            along = float(laid + 1) * step;
        }
    }
    if (!anyPath) {
        ELOG(MSG_FATAL) << "Error!! No spline paths found in layout "
                        << (record != nullptr ? record->Layout : "") << " !!";
    }
}

// During the pause the finished round's dots are still loaded, so no stroke may start.
bool HOMMinigameTraceLine::CanStartStroke() {
    return !IsRoundDelayRunning() && HOMMinigameDrawBase::CanStartStroke();
}

// Whichever stroke goes, all dots are uncovered, since a dot does not record which stroke covered
// it. The next CheckComplete marks them again from the points that remain.
void HOMMinigameTraceLine::RemoveStroke(int32_t strokeId) {
    HOMMinigameDrawBase::RemoveStroke(strokeId);
    for (HOMTraceDot& dot : dots) {
        dot.covered = false;
    }
}

void HOMMinigameTraceLine::OnPointAdded(const HOMDrawPoint& /*point*/) {
    if (points.empty()) {
        return;
    }
    // The flag goes on the stored point, not on the parameter, because CheckComplete later counts
    // the flags in points: 1 is near a dot, 0 is stray.
    HOMDrawPoint& added = points.back();
    const float radius = GetDotRadius() * screen::values.inverseWidth;
    added.flag = 0;
    for (const HOMTraceDot& dot : dots) {
        if (DistanceSquared(dot.position, added.position) < radius * radius) {
            added.flag = 1;
            break;
        }
    }
}

// Equality is enough: with a ratio of 0.9, 18 of 20 dots pass and 17 do not.
bool HOMMinigameTraceLine::ReachesRatio(int covered, int total, float ratio) {
    const float fraction = total > 0 ? float(covered) / float(total) : 1.0f;
    return fraction >= ratio;
}

bool HOMMinigameTraceLine::CheckComplete() {
    const float radius = GetDotRadius() * screen::values.inverseWidth;
    int covered = 0;
    for (HOMTraceDot& dot : dots) {
        // A covered dot stays covered until RemoveStroke, so repeated checks only search for the
        // open ones.
        if (!dot.covered) {
            for (const HOMDrawPoint& point : points) {
                if (DistanceSquared(dot.position, point.position) < radius * radius) {
                    dot.covered = true;
                    break;
                }
            }
        }
        covered += dot.covered ? 1 : 0;
    }
    // This comes before the coverage test, so a drawing that covers enough dots is still wiped if
    // too much of it strays. With wrongRatio 0.2 and 50 points, 11 stray points (0.22) wipe it and
    // 10 do not.
    if (wrongRatio > 0.0f) {
        int away = 0;
        for (const HOMDrawPoint& point : points) {
            away += point.flag == 0 ? 1 : 0;
        }
        const float fraction = points.empty() ? 0.0f : float(away) / float(points.size());
        if (fraction > wrongRatio) {
            OnWrongItem(nullptr);
            RemoveStroke(-1);
            return false;
        }
    }
    if (ReachesRatio(covered, int(dots.size()), correctRatio)) {
        return true;
    }
    // Tested last, so the final permitted stroke can still win. With drawCount 3 the drawing is
    // wiped once lastStrokeId reaches 2.
    if (drawCount > 0 && lastStrokeId >= drawCount - 1) {
        OnWrongItem(nullptr);
        RemoveStroke(-1);
    }
    return false;
}

void HOMMinigameTraceLine::OnDrawingAccepted() {
    if (targets.empty() || round < 0) {
        return;
    }
    // With three targets, rounds 0 and 1 start the pause, while round 2 becomes 3 at once, the
    // value CanComplete waits for.
    if (size_t(round) + 1 < targets.size()) {
        drawingDone = false;
        roundDelay.duration = GetRoundDelay();
        roundDelay.remaining = roundDelay.duration;
    } else {
        round += 1;
    }
}

void HOMMinigameTraceLine::Tick(float dt) {
    HOMMinigameDrawBase::Tick(dt);
    if (IsRoundDelayRunning()) {
        roundDelay.Advance(dt);
        if (!IsRoundDelayRunning()) {
            // Any negative value means that no pause is running. The round is raised before
            // LoadRound, which shows the item and layout of the index it is given.
            roundDelay.remaining = -1.0f;
            round += 1;
            LoadRound(round);
        }
    }
}

bool HOMMinigameTraceLine::CanComplete() {
    return round < 0 || size_t(round) >= targets.size();
}

// Refuses while the puzzle has rounds, because Tick moves them on by itself after the pause.
bool HOMMinigameTraceLine::NextRound(int /*round*/) {
    return round < 0;
}

void HOMMinigameTraceLine::RenderFront(const math::Vec2& offset, float zoom) {
    HOMMinigameDrawBase::RenderFront(offset, zoom);
    // The dots are drawn only as a debugging aid, in one colour when covered and another when not.
    if (room == nullptr || !room->showSceneInfo) {
        return;
    }
    const float radius = kDebugDotPixels * screen::values.inverseWidth * zoom;
    for (const HOMTraceDot& dot : dots) {
        dd::DebugDraw::Instance().AddCircle2D((dot.position - offset) * zoom, radius,
                                              dot.covered ? kCoveredColour : kUncoveredColour, false);
    }
}

} // namespace hom
