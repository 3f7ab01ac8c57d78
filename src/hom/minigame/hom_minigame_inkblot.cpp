/*
 * Plays a mini-game in which blots drawn by the player bring one picture out over another. Setup
 * picks a "from" and a "to" sprite item out of the item list and puts one splash item into the
 * room that draws both. LoadLineTexture lays a grid of test points over the room, spaced by the
 * size of the blot picture. Every drawn point then adds a growing blot to the splash, and
 * CheckComplete strikes off the grid points the splash covers until few enough are left. The
 * splash item's clock runs in Update, but the blots advance only when the item is rendered.
 */
#include "hom/minigame/hom_minigame_inkblot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "graphics/debug_draw.h"
#include "hom/data/hom_data.h"
#include "hom/rooms/hom_layout.h"
#include "hom/rooms/hom_room.h"
#include "scene/vfx_splashtrans.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {

constexpr float kDebugGridPixels = 4.0f;
constexpr uint32_t kDebugGridColour = 0x7FFF0000u;
constexpr const char* kDefaultLineTexture = "ui_img/cursor.png";

// The cast is unchecked, so the item must be of the sprite kind; Setup tests IsSpriteItem before
// it asks for the sprite.
ui::UISprite* SpriteOf(HOMItem* item) {
    return item != nullptr ? static_cast<ui::UISprite*>(item->GetKindData()) : nullptr;
}

bool IsSpriteItem(const HOMItem* item) {
    return util::ToLower(item->GetKindName()) == "sprite";
}

} // namespace

// The splash item ----------------------------------------------------------------------------------------

HOMInkBlotItem::HOMInkBlotItem(HOMRoom* room) : HOMItem(room) {
    persistent = false;
}

HOMInkBlotItem::~HOMInkBlotItem() = default;

// With either item null nothing is made: the splash stays unset, RenderImage draws nothing and
// HitTest answers false.
void HOMInkBlotItem::SetupSplash(HOMItem* from, HOMItem* to) {
    if (from == nullptr || to == nullptr) {
        return;
    }
    const math::Vec2 fromPos = from->GetPos(true);
    const math::Vec2 toPos = to->GetPos(true);
    const math::Vec2 topLeft(std::min(fromPos.x, toPos.x), std::min(fromPos.y, toPos.y));
    const math::Vec2 extent(std::max(from->size.x, to->size.x), std::max(from->size.y, to->size.y));
    // Sizes are fractions of the screen here and Init takes pixels. Rounding up keeps a partly
    // covered pixel: 0.3 of a width of 1024 is 307.2 and becomes 308.
    const int pixelWidth = int(std::ceil(screen::values.Width() * extent.x));
    const int pixelHeight = int(std::ceil(screen::values.Height() * extent.y));
    fromItem = from;
    toItem = to;
    splash.reset();
    // The library's splash lays its picture over the whole screen, so it is made screen-sized; the item
    // itself keeps the pictures' place and size.
    splash = std::make_unique<vfx::VFXSplash>(int(screen::values.width), int(screen::values.height));
    splash->SetSprites(SpriteOf(from), SpriteOf(to));
    Init(from->name + "_splashfx", from->image, int(topLeft.x * screen::values.Width()),
         int(topLeft.y * screen::values.Height()), pixelWidth, pixelHeight, from->depth, std::string());
    // The splash draws the "from" picture from now on, so the item itself is taken out of the
    // room's view. ApplyState runs only when the flag really changes.
    if (!from->removed) {
        from->removed = true;
        from->ApplyState();
    }
}

void HOMInkBlotItem::Update(float dt) {
    HOMItem::Update(dt);
    // Several updates between two frames add up, so two steps of 0.016 reach the splash as 0.032
    // at the next drawing.
    pendingSeconds += dt;
}

void HOMInkBlotItem::RenderImage(const math::Vec2& /*position*/, const math::Vec2& offset, float zoom) {
    ui::UISprite* fromSprite = SpriteOf(fromItem);
    ui::UISprite* toSprite = SpriteOf(toItem);
    if (!splash || fromSprite == nullptr || toSprite == nullptr) {
        return;
    }
    // The pictures are drawn where their items stand, then put back as their items keep them.
    const math::Vec2 fromPos = fromSprite->pos;
    const math::Vec2 fromSize = fromSprite->size;
    const math::Vec2 toPos = toSprite->pos;
    const math::Vec2 toSize = toSprite->size;
    // Room coordinates become view coordinates: an item at x 0.5 with offset 0.1 and zoom 2 is
    // drawn at 0.8. The sprites belong to the items, so each value changed here must be restored
    // below.
    fromSprite->pos = (fromItem->GetPos(true) - offset) * zoom;
    fromSprite->size = fromItem->size * zoom;
    toSprite->pos = (toItem->GetPos(true) - offset) * zoom;
    toSprite->size = toItem->size * zoom;
    // The blots grow and are drawn into the mask first, at this frame's offset and zoom.
    splash->primitiveOffset = offset;
    splash->primitiveScale = zoom;
    splash->RenderToTarget(pendingSeconds);
    // Time is spent once: a second rendering before the next Update advances the blots by zero
    // seconds.
    pendingSeconds = 0.0f;
    splash->Render(offset, zoom);
    fromSprite->pos = fromPos;
    fromSprite->size = fromSize;
    toSprite->pos = toPos;
    toSprite->size = toSize;
}

bool HOMInkBlotItem::HitTest(const math::Vec2& point) {
    return splash && splash->HitTest(point);
}

// The game ---------------------------------------------------------------------------------------------

HOMMinigameInkBlot::HOMMinigameInkBlot(HOMRoom* room) : HOMMinigameDrawBase(room) {}

void HOMMinigameInkBlot::ReadParams() {
    HOMMinigameDrawBase::ReadParams();
    minTime = std::max(0.01f, GetParam("MinTime", 0.5f));
    // An upper limit below its lower one is raised to it: MinTime 2 with MaxTime 1 gives 2 for
    // both. The scales follow the same rule, so the random ranges keep their order.
    maxTime = std::max(minTime, GetParam("MaxTime", 1.0f));
    minScale = std::max(0.01f, GetParam("MinScale", 1.0f));
    maxScale = std::max(minScale, GetParam("MaxScale", 2.0f));
    // At most 0.9, so the low end of a varied scale, scale x (1 - variance), stays above zero.
    scaleVariance = std::clamp(GetParam("ScaleVariance", 0.1f), 0.0f, 0.9f);
    // Not clamped, as IsCovered handles ratios outside 0 to 1 and NaN itself.
    correctRatio = GetParam("CorrectRatio", 0.8f);
}

bool HOMMinigameInkBlot::Setup() {
    const std::string gameName = record != nullptr ? record->Name : std::string();
    if (itemList == nullptr || itemList->Entries.size() < 2) {
        ELOG(MSG_FATAL) << "Error: Inkblot minigame " << gameName
                        << " requires valid ItemList with at least 2 items to specify sprites!!";
        return false;
    }
    HOMItem* from = nullptr;
    HOMItem* to = nullptr;
    // Unusable entries are skipped with a warning and the search goes on. It stops once both roles
    // are filled; until then a later entry replaces an earlier one of the same role, so from A,
    // from B, to C uses B and C.
    for (const auto& owned : itemList->Entries) {
        if (from != nullptr && to != nullptr) {
            break;
        }
        if (!owned) {
            continue;
        }
        const ItemListRow& entry = *owned;
        if (entry.CustomData.empty()) {
            ELOG(MSG_WARNING) << "Item in list " << entry.Item
                              << " does not have any CustomData for inkblot!!";
            continue;
        }
        HOMItem* item = room != nullptr ? room->items.FindByName(entry.Item) : nullptr;
        if (item == nullptr) {
            ELOG(MSG_WARNING) << "Could not find item " << entry.Item << " in room!!";
            continue;
        }
        if (!IsSpriteItem(item)) {
            ELOG(MSG_WARNING) << "Invalid item specified, expecting item " << entry.Item
                              << " to be a sprite!!";
            continue;
        }
        const std::string role = util::ToLower(entry.CustomData);
        if (role != "from" && role != "to") {
            ELOG(MSG_WARNING) << "Unrecognized CustomData " << entry.CustomData
                              << ", expecting either 'from' or 'to' !!";
            continue;
        }
        const ui::UISprite* sprite = SpriteOf(item);
        if (sprite == nullptr || !sprite->HasImage()) {
            ELOG(MSG_WARNING) << "Item " << entry.Item << " does not have a valid sprite loaded!!";
            continue;
        }
        (role == "from" ? from : to) = item;
    }
    if (from == nullptr || to == nullptr) {
        ELOG(MSG_ERROR) << "Error: Could not find a complete FROM and/or TO image to use for inkblot game!!";
        return false;
    }
    // The room is not null here, since both items were found in it. The release below hands the
    // new item to the room's list, and splashItem remains a plain pointer to it.
    auto made = std::make_unique<HOMInkBlotItem>(room);
    made->SetupSplash(from, to);
    splashItem = made.get();
    room->items.Add(made.release());
    room->SortItems(false);
    return true;
}

void HOMMinigameInkBlot::LoadLineTexture() {
    HOMMinigameDrawBase::LoadLineTexture();
    // Cleared before any early return, so a grid that cannot be built leaves a count of 0, which
    // IsCovered never takes as complete.
    gridPoints.clear();
    initialGridCount = 0;
    if (!lineImage.HasImage()) {
        ELOG(MSG_WARNING) << "Inkblot minigame " << (record != nullptr ? record->Name : std::string())
                          << " has no blot picture: it cannot be won by drawing";
        return;
    }
    math::Vec2 natural;
    lineImage.GetSize(natural, 1.0f);
    // A quarter of width plus height, in pixels. A picture of 0.1 by 0.1 on a width of 1000 gives
    // 50, and the grid step is half of that as a fraction of the width, 0.025.
    pointSpacing = (natural.x + natural.y) * screen::values.Width() / 4.0f;
    const float step = pointSpacing * screen::values.inverseWidth / 2.0f;
    // The negated comparison also refuses a NaN step, which a plain "step <= 0" would let through.
    if (room == nullptr || !(step > 0.0f)) {
        return;
    }
    math::Vec2 min;
    math::Vec2 max;
    room->GetBounds(min, max);
    // Counted in double so that a tiny step cannot overflow an int; the limit is checked before
    // the counts are converted for the loops.
    const double columns = std::ceil(double(max.x - min.x) / step);
    const double rows = std::ceil(double(max.y - min.y) / step);
    if (!(columns >= 0.0 && rows >= 0.0) || columns * rows > double(kMaxGridPoints)) {
        ELOG(MSG_WARNING) << "Inkblot minigame " << (record != nullptr ? record->Name : std::string())
                          << ": its blot picture is too small for a grid of test points over the room";
        return;
    }
    const bool anyVolume = layout && !layout->GetVolumeList().empty();
    for (int row = 0; row < int(rows); ++row) {
        for (int column = 0; column < int(columns); ++column) {
            const math::Vec2 point = min + math::Vec2(float(column) * step, float(row) * step);
            // The same test as in CanDrawAt. A point where drawing is refused would otherwise
            // count towards the total though no stroke can be placed on it.
            if (!anyVolume || layout->FindVolumeAt(point, -1)) {
                gridPoints.push_back(point);
            }
        }
    }
    initialGridCount = int(gridPoints.size());
}

bool HOMMinigameInkBlot::CanDrawAt(const math::Vec2& position) {
    if (layout && !layout->GetVolumeList().empty()) {
        return layout->FindVolumeAt(position, -1);
    }
    return true;
}

void HOMMinigameInkBlot::OnPointAdded(const HOMDrawPoint& point) {
    if (splashItem == nullptr || !splashItem->splash || !lineImage.HasImage()) {
        return;
    }
    vfx::VFXSplashPrimitive* blot = splashItem->splash->AddPrimitive("inkblot");
    if (blot == nullptr) {
        return;
    }
    blot->Load(lineImage.GetName());
    blot->SetPosition(point.position);
    util::Random& random = util::Random::Instance();
    const float seconds = random.Float(minTime, maxTime);
    // With MaxScale 2 and a variance of 0.1 the blot ends between 1.8 and 2.2 times its size; the
    // start scale varies around MinScale in the same way.
    const float endScale = random.Float(maxScale * (1.0f - scaleVariance), maxScale * (1.0f + scaleVariance));
    const float startScale =
        random.Float(minScale * (1.0f - scaleVariance), minScale * (1.0f + scaleVariance));
    blot->SetFade(startScale, endScale, seconds);
}

bool HOMMinigameInkBlot::IsCovered(float ratio, int initialCount, int left) {
    // A grid without points has nothing to cover.
    if (initialCount <= 0)
        return false;
    // Done when the points left are at most floor((1 - ratio) x grid), which a ratio of 1 reaches with none
    // left. The ratio is taken as the decimal it was written as (the shortest text that reads back as the
    // same float), and the bound is counted in whole numbers from it, so neither float rounding nor a
    // coarser scale moves the boundary: 0.8 of 200 allows 40 left, 0.12345 of 250000 allows 219137.
    if (std::isnan(ratio) || ratio >= 1.0f)
        return left <= 0;
    // No more points can be left than the grid began with, so a ratio of 0 or less is met from the
    // start.
    if (ratio <= 0.0f)
        return left <= initialCount;
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, ratio, std::chars_format::scientific);
    if (written.ec != std::errc())
        return left <= 0;
    // "d.ddde-x": the digits as one integer and the places after the decimal point.
    int64_t digits = 0;
    int places = 0;
    const char* p = text;
    // 0.8 is written "8e-01", giving digits 8 and places 1; 0.12345 is "1.2345e-01", giving 12345
    // and 5. The point is skipped, and the loop ends on the "e".
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + (*p - '0');
            ++places;
        }
    }
    int exponent = 0;
    if (p < written.ptr)
        std::from_chars(p + 1, written.ptr, exponent);
    // One digit stands before the point and the negative exponent adds places: for 0.12345 this is
    // 5 - (1 - 1) = 5, so the ratio is 12345 / 10^5.
    places -= 1 + exponent; // at least 1, as the ratio is below 1
    // Covered points needed: ceil(digits x grid / 10^places); the product stays below 2^62.
    const int64_t product = digits * int64_t(initialCount);
    // Beyond 18 places the divisor is larger than the product, so the rounded-up result is 1;
    // 10^19 would not fit the integer either.
    int64_t needed = 1;
    if (places <= 18) {
        int64_t scale = 1;
        for (int i = 0; i < places; ++i)
            scale *= 10;
        // Adding scale - 1 rounds the division up. For 0.8 of 201 points, (1608 + 9) / 10 gives
        // 161 needed, so 40 may be left.
        needed = (product + scale - 1) / scale;
    }
    return left <= int64_t(initialCount) - needed;
}

bool HOMMinigameInkBlot::CheckComplete() {
    if (splashItem != nullptr) {
        // Struck points are gone for good, so progress never falls back and later calls test only
        // what remains. The ratio is still measured against the count taken when the grid was
        // built.
        std::erase_if(gridPoints, [this](const math::Vec2& point) { return splashItem->HitTest(point); });
    }
    return IsCovered(correctRatio, initialGridCount, int(gridPoints.size()));
}

void HOMMinigameInkBlot::RenderFront(const math::Vec2& offset, float zoom) {
    HOMMinigameDrawBase::RenderFront(offset, zoom);
    if (room == nullptr || !room->showSceneInfo) {
        return;
    }
    // Only the points still uncovered are shown. The radius ignores the zoom, so the marks keep
    // their size while their spacing follows the view.
    const float radius = kDebugGridPixels * screen::values.inverseWidth;
    for (const math::Vec2& point : gridPoints) {
        dd::DebugDraw::Instance().AddCircle2D((point - offset) * zoom, radius, kDebugGridColour, false);
    }
}

} // namespace hom
