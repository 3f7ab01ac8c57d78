/*
 * Records the strokes the player draws with the left button held and renders them as textured line
 * segments. Tick begins, continues or ends one stroke at a time. All strokes share one point list
 * in drawing order, told apart by stroke id, and a negative currentPoint means that nothing is
 * being drawn. When a stroke ends, CheckComplete sets drawingDone, which CheckDone later turns
 * into Complete, Win and the end delay. Derived kinds steer this through hooks such as CanDrawAt,
 * CheckComplete and GetMaxPoints.
 */
#include "hom/minigame/hom_minigame_draw.h"

#include <algorithm>

#include "cutscene/tutorial.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "graphics/graphics.h"
#include "hom/data/hom_data.h"
#include "hom/minigame/hom_minigame_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

constexpr const char* kDefaultLineTexture = "ui_img/cursor.png";
constexpr int kSegmentVertices = 6;

// Left without the square root, so callers compare it with a squared distance.
float LengthSquared(const math::Vec2& v) {
    return v.x * v.x + v.y * v.y;
}

} // namespace

HOMMinigameDrawBase::HOMMinigameDrawBase(HOMRoom* room) : HOMMinigameBase(room) {
    kindCode = 16;
}

HOMMinigameDrawBase::~HOMMinigameDrawBase() {
    targets.clear();
    ReleaseDrawEffect();
}

// Clears the pointer after giving the effect back, so a second call, from ReadParams or the
// destructor, does not release it twice.
void HOMMinigameDrawBase::ReleaseDrawEffect() {
    if (drawEffect != nullptr) {
        part2d::Part2DCache::Instance().Release(drawEffect);
        drawEffect = nullptr;
    }
}

bool HOMMinigameDrawBase::CanCheatSolve() {
    return currentPoint < 0 && !IsEnding();
}

// The item animation is set before Setup because AddTarget reports new targets to it. A restored
// state clears firstStart, which keeps Start from wiping the restored strokes.
void HOMMinigameDrawBase::Load(const MinigameInfo* data) {
    HOMMinigameBase::Load(data);
    if (data == nullptr) {
        return;
    }
    // Without the reset, a list from an earlier load would remain when this record names none.
    itemList = nullptr;
    if (!data->ItemList.empty()) {
        itemList = ItemListData::Instance().Find(data->ItemList);
        if (itemList == nullptr) {
            ELOG(MSG_WARNING) << "Warning! Could not find itemlist " << data->ItemList << " for minigame "
                              << data->Name << " !!!";
        }
    }
    if (!data->Layout.empty()) {
        LoadLayout(data->Layout);
    }
    if (!data->ItemAnim.empty()) {
        SetItemAnim(data->ItemAnim);
    }
    PrepareEndDelay(true);
    LoadLineTexture();
    if (LoadState(*data)) {
        firstStart = false;
        return;
    }
    Setup();
}

void HOMMinigameDrawBase::ReadParams() {
    // A missing DrawFX reads as -1, so the effect is loaded only for a value above zero.
    if (record == nullptr || GetParam("DrawFX", -1.0f) <= 0.0f) {
        return;
    }
    ReleaseDrawEffect();
    // The cache logs a file that does not load, once.
    drawEffect = part2d::Part2DCache::Instance().Acquire("effects/" + record->Name + "_draw.p2d", 0);
}

void HOMMinigameDrawBase::LoadLineTexture() {
    if (record == nullptr) {
        return;
    }
    std::string texture = record->CustomData;
    if (texture.empty()) {
        ELOG(MSG_WARNING) << "Warning! No line texture in custom data for minigame " << record->Name
                          << "; defaulting to cursor.png";
        texture = kDefaultLineTexture;
    }
    lineImage.Setup(texture, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

// The item may be null: the target is still recorded, but the item animation is not told.
void HOMMinigameDrawBase::AddTarget(HOMItem* item, int32_t value1, int32_t value2) {
    auto target = std::make_unique<HOMDrawTarget>();
    target->item = item;
    target->value1 = value1;
    target->value2 = value2;
    targets.push_back(std::move(target));
    if (itemAnim && item != nullptr) {
        itemAnim->OnItemPlaced(item, false, false);
    }
}

void HOMMinigameDrawBase::Start() {
    currentPoint = -1;
    PrepareEndDelay(true);
    // A negative id removes every stroke.
    if (firstStart) {
        RemoveStroke(-1);
    }
    HOMMinigameBase::Start();
}

bool HOMMinigameDrawBase::CanStartStroke() {
    // A press on the panel's buttons (skip, close) is theirs: as a stroke it would keep the skip refused.
    const input::Mouse& mouse = input::Mouse::Instance();
    // The button's state is tested, not the moment of the press. If CanDrawAt refuses the
    // position, the next tick tries again, so a stroke can start once the held pointer reaches a
    // drawable place.
    return !IsBusy() && !IsEnding() && currentPoint < 0 && mouse.IsButtonDown(input::Mouse::kLeft) &&
           !ui::UIManager::Instance().IsPointOverUI(mouse.GetCursorPosition());
}

bool HOMMinigameDrawBase::ShouldEndStroke() {
    return IsBusy() || IsEnding() || !input::Mouse::Instance().IsButtonDown(input::Mouse::kLeft);
}

void HOMMinigameDrawBase::Tick(float dt) {
    const math::Vec2 cursor = input::Mouse::Instance().GetCursorPosition();
    if (currentPoint >= 0) {
        if (ShouldEndStroke()) {
            EndStroke(cursor);
            // Judged afresh after each stroke, so a later stroke can also turn drawingDone back to
            // false.
            drawingDone = CheckComplete();
            if (drawingDone) {
                OnDrawingAccepted();
                OnCorrectItem(nullptr, true);
            }
        } else {
            ContinueStroke(cursor, dt);
        }
    } else if (CanStartStroke()) {
        BeginStroke(cursor);
    }
    if (drawEffect != nullptr) {
        drawEffect->Update(dt);
    }
    HOMMinigameBase::Tick(dt);
}

void HOMMinigameDrawBase::BeginStroke(const math::Vec2& position) {
    if (!CanDrawAt(position)) {
        return;
    }
    // RemoveStroke leaves lastStrokeId at the highest id still in the list, so one more is unused.
    lastStrokeId += 1;
    points.push_back(HOMDrawPoint{position, lastStrokeId, 0});
    currentPoint = int32_t(points.size()) - 1;
    OnPointAdded(points.back());
}

// Makes room for a new point; a maximum of zero or less means no limit. Older strokes go whole,
// while the current one loses points from its front. With a maximum of 100, stroke 3 holding 40
// points and current stroke 4 holding 61, all of stroke 3 goes and 61 points remain.
void HOMMinigameDrawBase::TrimPoints() {
    const int max = GetMaxPoints();
    if (max <= 0 || lastStrokeId < 0 || points.size() < size_t(max)) {
        return;
    }
    while (points.size() > size_t(max)) {
        const int32_t oldest = points.front().strokeId;
        if (oldest == lastStrokeId) {
            points.erase(points.begin());
        } else {
            RemoveStroke(oldest);
        }
    }
}

// A position refused by CanDrawAt is skipped without ending the stroke, so the next accepted point
// is joined to the last one by a straight segment.
void HOMMinigameDrawBase::ContinueStroke(const math::Vec2& position, float dt) {
    if (currentPoint < 0 || size_t(currentPoint) >= points.size() || !CanDrawAt(position)) {
        return;
    }
    math::Vec2 clamped = position;
    ClampToPlayArea(clamped);
    // Turns pixels into fractions of the screen width: a spacing of 8 with an inverseWidth of
    // 0.001 gives 0.008, and a pointer that moved no farther adds no point.
    const float spacing = GetPointSpacing() * screen::values.inverseWidth;
    if (LengthSquared(clamped - points[size_t(currentPoint)].position) > spacing * spacing) {
        // Trimming can shift the indices or reset currentPoint, so currentPoint must be set again
        // after the push.
        TrimPoints();
        points.push_back(HOMDrawPoint{clamped, lastStrokeId, 0});
        currentPoint = int32_t(points.size()) - 1;
        OnPointAdded(points.back());
    }
    if (drawEffect != nullptr) {
        drawEffect->EmitInRect(dt, position, math::Vec2(0.0f, 0.0f));
    }
}

void HOMMinigameDrawBase::EndStroke(const math::Vec2& position) {
    // Lets the line reach the release position if that is far enough from the last point.
    ContinueStroke(position, 0.0f);
    if (!points.empty()) {
        const int32_t stroke = points.back().strokeId;
        // A stroke's points are contiguous, so looking at the one before last is enough. With ids
        // 0, 0, 1 the last stroke is a lone point; removing it brings lastStrokeId back to 0.
        const bool lone = points.size() < 2 || points[points.size() - 2].strokeId != stroke;
        // A single point is no stroke; with the check skipped a lone first point stays as well.
        if (lone && !SkipsStrokeLengthCheck()) {
            RemoveStroke(stroke);
        }
    }
    currentPoint = -1;
}

// Also ends the stroke in progress, whichever id is given, because currentPoint is reset even when
// nothing matches.
void HOMMinigameDrawBase::RemoveStroke(int32_t strokeId) {
    if (!points.empty()) {
        lastStrokeId = -1;
        // Runs backwards so that erasing does not shift the entries still to be visited.
        for (size_t i = points.size(); i-- > 0;) {
            if (strokeId < 0 || points[i].strokeId == strokeId) {
                points.erase(points.begin() + long(i));
            } else {
                lastStrokeId = std::max(lastStrokeId, points[i].strokeId);
            }
        }
    }
    currentPoint = -1;
}

// The margin is one full line width on each side. For an area from 0.2 to 0.21 with a margin of
// 0.01, every x becomes 0.21. std::clamp cannot replace this, as it is undefined when the lower
// bound exceeds the upper.
void HOMMinigameDrawBase::ClampToPlayArea(math::Vec2& position) {
    const float margin = GetLineWidth() * screen::values.inverseWidth;
    // Bounds one after the other: an area narrower than two margins keeps its lower edge.
    position.x = std::max(playMin.x + margin, std::min(position.x, playMax.x - margin));
    position.y = std::max(playMin.y + margin, std::min(position.y, playMax.y - margin));
}

// Returns the first match in drawing order, not the nearest, or -1. A negative strokeId searches
// all strokes; the radius itself is excluded, so a radius of 0 finds nothing.
int HOMMinigameDrawBase::FindPointNear(const math::Vec2& position, float radius, int32_t strokeId) const {
    const float limit = radius * radius;
    for (size_t i = 0; i < points.size(); ++i) {
        if (strokeId >= 0 && points[i].strokeId != strokeId) {
            continue;
        }
        if (LengthSquared(points[i].position - position) < limit) {
            return int(i);
        }
    }
    return -1;
}

void HOMMinigameDrawBase::RenderFront(const math::Vec2& offset, float zoom) {
    Graphics* g = Graphics::Instance();
    if (g != nullptr && ShowsLine() && lineImage.GetImage() != nullptr && points.size() >= 2) {
        const float width = GetLineWidth() * screen::values.inverseWidth;
        const bool connects = ConnectsStrokes();
        gfx::Vertex* vertices = gfx::ScratchVertices();
        int count = 0;
        g->SetTexture(0, lineImage.GetImage());
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const HOMDrawPoint& from = points[i];
            const HOMDrawPoint& to = points[i + 1];
            // Otherwise the end of one stroke would be joined to the start of the next.
            if (!connects && from.strokeId != to.strokeId) {
                continue;
            }
            // Flushes before a quad that might not fit, so the vertex buffer is not overrun.
            if (count + kSegmentVertices > kBatchVertices) {
                g->DrawPrimitive(vertices, uint32_t(count), gfx::kTriangleList);
                count = 0;
            }
            // Positions follow the offset and zoom, while the width is passed unscaled.
            count += gfx::BuildLineQuad((from.position - offset) * zoom, (to.position - offset) * zoom, width,
                                        GetStrokeColour(from.strokeId), GetStrokeColour(to.strokeId),
                                        vertices + count);
        }
        if (count > 0) {
            g->DrawPrimitive(vertices, uint32_t(count), gfx::kTriangleList);
        }
    }
    if (drawEffect != nullptr) {
        drawEffect->Render(offset, zoom, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    }
}

// Returns true only once the end delay is over; even the call that wins returns false. While
// CanComplete refuses, drawingDone stays set and the next call asks again.
bool HOMMinigameDrawBase::CheckDone() {
    if (IsEnding()) {
        return IsEndDelayDone();
    }
    if (currentPoint >= 0) {
        return false;
    }
    if (!done) {
        if (!drawingDone || !CanComplete()) {
            return false;
        }
        Complete();
    }
    // Winning waits until nothing is busy; with done set, later calls skip Complete and come
    // straight here.
    if (IsBusy()) {
        return false;
    }
    Win(false);
    if (itemAnim) {
        for (const auto& target : targets) {
            if (target->item != nullptr) {
                itemAnim->OnItemRemoved(target->item, true, false);
            }
        }
    }
    if (record != nullptr && record->ClickContinue && room != nullptr) {
        room->ShowMessage(room->GetClickToContinueText(), 4.0f, 0);
    }
    return false;
}

void HOMMinigameDrawBase::RefreshUI() {
    if (panel != nullptr) {
        panel->OnRefresh();
    }
}

void HOMMinigameDrawBase::Solve() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    // Only raises the flag, leaving the finish to CheckDone. During a stroke the request is
    // dropped, since the stroke's end would overwrite the flag anyway.
    if (currentPoint < 0) {
        drawingDone = true;
    }
}

// A click during the end delay cuts it short; during a stroke it is ignored; otherwise it asks to
// leave, unless a tutorial blocks navigation.
void HOMMinigameDrawBase::OnClickOutside() {
    if (IsEnding()) {
        SkipEndDelay(true);
        return;
    }
    if (currentPoint >= 0) {
        return;
    }
    const tutorial::Tutorial* tutorial = tutorial::Tutorial::Current();
    if (tutorial == nullptr || !tutorial->IsNavigationBlocked()) {
        exitRequested = true;
    }
}

void HOMMinigameDrawBase::OnAnimationDone() {
    // Only the flag is updated here; unlike a stroke's end in Tick, OnDrawingAccepted and
    // OnCorrectItem are not called.
    drawingDone = CheckComplete();
}

} // namespace hom
