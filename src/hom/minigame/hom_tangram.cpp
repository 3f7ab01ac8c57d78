/*
 * Implements a tangram puzzle: pieces made of small pictures are dragged and turned until they
 * cover an outline, with a repeating grid of slots to build shapes from. An element is a shared
 * base picture plus a centre position and a rotation step; a set groups elements around a pivot
 * and derives their places from offsets whenever it moves or turns. The outline is a set whose
 * elements remember which piece element covers them, and TrySnapPiece fills in those links.
 * Changes to element places raise placesChanged, which tells the outline when its packed copy is
 * stale. The grid owns the bases and rebuilds its slots in Update after an edit.
 */
#include "hom/minigame/hom_tangram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "foundation/log.h"
#include "graphics/debug_draw.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_room.h"
#include "scene/editor.h"

namespace hom {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kNearZero = 0.000001f;
// A squared distance: places count as the same when they are less than about 0.003 apart.
constexpr float kCoincideSquared = 0.00001f;
constexpr uint32_t kOutlineColour = 0xFF646464u;
constexpr uint32_t kPieceColour = 0xFF3C0064u;
constexpr uint32_t kMarkedColour = 0xFFC8FFFFu;
constexpr uint32_t kSlotCoveredColour = 0xFFFF8080u;
constexpr uint32_t kDebugRed = 0xFFFF0000u;
// A share of the picture's size on each axis: a picture 0.2 wide and 0.1 high snaps when it is
// less than 0.1 away across and less than 0.05 away down.
constexpr float kSnapTolerance = 0.5f;
constexpr float kSlotTolerance = 0.1f;

bool InBounds(const math::Vec2& p, const math::Vec2& low, const math::Vec2& high) {
    return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
}

} // namespace

// A count outside the range becomes 1, so the result can be used as a divisor.
int TangramSteps(int steps) {
    return steps >= 1 && steps <= kTangramMaxSteps ? steps : 1;
}

// The remainder in C++ takes the sign of the value, so negative results are lifted by one count:
// -1 with 8 steps gives 7. A count of zero or less gives 0 instead of dividing by it.
int TangramWrap(int value, int count) {
    if (count <= 0) {
        return 0;
    }
    const int r = value % count;
    return r < 0 ? r + count : r;
}

// Element base ----------------------------------------------------------------------------------------

void HOMTangramElementBase::SetRotationCount(int n) {
    if (n >= 1 && n <= kTangramMaxSteps) {
        stepsPerTurn = n;
        // The period starts again as a full turn, because the old one need not divide the new step
        // count.
        period = n;
    }
}

void HOMTangramElementBase::SetPeriod(int n) {
    // The period is the number of steps after which the picture looks the same again, so it must
    // divide the turn. With 8 steps, 2 is accepted and 3 is refused, leaving the old value.
    if (n >= 1 && n <= kTangramMaxSteps && stepsPerTurn % n == 0) {
        period = n;
    }
}

int HOMTangramElementBase::GetEffectivePeriod() const {
    return period >= 1 && stepsPerTurn % period == 0 ? period : stepsPerTurn;
}

// Compares rotations by how they look. With 8 steps and a period of 2, rotations 1 and 7 are the
// same and 1 and 4 are not.
bool HOMTangramElementBase::SameRotation(int a, int b) const {
    const int p = GetEffectivePeriod();
    return TangramWrap(a, p) == TangramWrap(b, p);
}

math::Vec2 HOMTangramElementBase::GetImageSize() const {
    math::Vec2 out;
    image.GetImageSize(out);
    return out;
}

std::string HOMTangramElementBase::GetImageName() const {
    return image.HasImage() ? image.GetName() : std::string();
}

// The point is relative to the element's centre. Without a hit mask the picture's bounds decide.
bool HOMTangramElementBase::HitTest(const math::Vec2& point, int rotation) {
    if (!image.HasImage()) {
        return false;
    }
    const float angle = float(TangramWrap(rotation, stepsPerTurn)) * 360.0f / float(stepsPerTurn);
    image.rotation = angle;
    const math::Vec2 half = image.size * 0.5f;
    bool hit;
    if (std::fabs(angle) <= kNearZero) {
        // The upright test takes the picture's corner as its place, so the corner is set half a
        // size back to keep the centre at the origin. The turned test below takes the centre
        // itself.
        image.pos = math::Vec2(-half.x, -half.y);
        hit = image.HasHitMask() ? image.HitTest(point, false, 0.0f) : image.HitTestBounds(point, false);
    } else {
        image.pos = math::Vec2(0.0f, 0.0f);
        hit = image.HasHitMask() ? image.HitTest(point, true, 0.0f) : image.HitTestBounds(point, true);
    }
    image.pos = math::Vec2(-half.x, -half.y);
    return hit;
}

void HOMTangramElementBase::Render(const math::Vec2& position, uint32_t colour, int rotation) {
    if (!image.HasImage()) {
        return;
    }
    // One base serves many elements, so its place and colour are put back after each draw. The
    // rotation is left as it is, because drawing and hit testing both set it first.
    const math::Vec2 savedPos = image.pos;
    const uint32_t savedColour = image.color;
    image.pos = position;
    image.color = colour;
    image.rotation = float(rotation) * 360.0f / float(stepsPerTurn);
    image.RenderRotated();
    image.pos = savedPos;
    image.color = savedColour;
}

// Element ---------------------------------------------------------------------------------------------

bool HOMTangramElement::HitTest(const math::Vec2& point) {
    return base != nullptr && base->HitTest(point - position, rotation);
}

void HOMTangramElement::Render(uint32_t colour) {
    if (base != nullptr) {
        base->Render(position, colour, rotation);
    }
}

// Means the same element in the same place, whatever the picture's size, and is used to keep
// duplicates out of a set. Bases are compared by index and not by address.
bool HOMTangramElement::Coincides(const HOMTangramElement& a, const HOMTangramElement& b) {
    if (a.base == nullptr || b.base == nullptr || a.base->index != b.base->index) {
        return false;
    }
    if (!a.base->SameRotation(a.rotation, b.rotation)) {
        return false;
    }
    const math::Vec2 d = a.position - b.position;
    return d.x * d.x + d.y * d.y < kCoincideSquared;
}

bool HOMTangramElement::Fits(const HOMTangramElement& a, const HOMTangramElement& b, float tolerance) {
    if (a.base == nullptr || b.base == nullptr || a.base->index != b.base->index) {
        return false;
    }
    if (!a.base->SameRotation(a.rotation, b.rotation)) {
        return false;
    }
    // The reach comes from the first element's picture, so the order of arguments matters when two
    // bases with equal indices differ in size. The comparison is strict, so a picture of no size
    // fits nothing.
    const math::Vec2 size = a.base->GetImageSize();
    return std::fabs(a.position.x - b.position.x) < tolerance * size.x &&
           std::fabs(a.position.y - b.position.y) < tolerance * size.y;
}

// Element set -----------------------------------------------------------------------------------------

HOMTangramElementSet::HOMTangramElementSet(HOMRoom* itemRoom, HOMTangramGrid* setGrid)
    : HOMItem(itemRoom), grid(setGrid) {
    // A set without a room is allowed; ToRoomPoint then returns points unchanged.
    if (itemRoom != nullptr) {
        itemRoom->items.Add(this);
    }
}

HOMTangramElementSet::~HOMTangramElementSet() = default;

math::Vec2 HOMTangramElementSet::ToRoomPoint(const math::Vec2& point) const {
    if (room == nullptr) {
        return point;
    }
    return HOMGameState::ToViewPosition(point, room->offset, room->zoom);
}

// Adding an element that coincides with one already present returns the present one, so the result
// may be older than the call. The offset is not copied: RecomputeBounds works it out once the set
// is filled.
HOMTangramElement* HOMTangramElementSet::AddElement(const HOMTangramElement& element) {
    if (HOMTangramElement* same = FindCoincidingElement(element)) {
        return same;
    }
    // Made through the virtual NewElement, so an outline gets its own element type, which its
    // casts depend on.
    std::unique_ptr<HOMTangramElement> copy = NewElement();
    copy->base = element.base;
    copy->position = element.position;
    copy->rotation = element.rotation;
    elements.push_back(std::move(copy));
    ++placesChanged;
    return elements.back().get();
}

void HOMTangramElementSet::RemoveElement(const HOMTangramElement& element) {
    for (auto it = elements.begin(); it != elements.end(); ++it) {
        if (HOMTangramElement::Coincides(**it, element)) {
            // The argument may be the very element that is erased here, so it must not be read
            // after this line.
            elements.erase(it);
            ++placesChanged;
            // The picture showed the old shape.
            ownImage.Release();
            return;
        }
    }
}

HOMTangramElement* HOMTangramElementSet::GetElement(int index) const {
    if (index < 0 || index >= int(elements.size())) {
        return nullptr;
    }
    return elements[size_t(index)].get();
}

HOMTangramElement* HOMTangramElementSet::FindCoincidingElement(const HOMTangramElement& element) const {
    for (const auto& own : elements) {
        if (HOMTangramElement::Coincides(*own, element)) {
            return own.get();
        }
    }
    return nullptr;
}

std::string HOMTangramElementSet::GetImageName() const {
    return ownImage.HasImage() ? ownImage.GetName() : std::string();
}

void HOMTangramElementSet::Clear() {
    elements.clear();
    ++placesChanged;
}

std::unique_ptr<HOMTangramElement> HOMTangramElementSet::NewElement() const {
    return std::make_unique<HOMTangramElement>();
}

void HOMTangramElementSet::SetPos(const math::Vec2& newPosition, bool absolute) {
    HOMItem::SetPos(newPosition, absolute);
    // The offsets are relative to the pivot, so the pivot follows first: position (10, 10) with
    // size (4, 2) gives (12, 11). Setting the current step again then carries every element along
    // without turning it.
    pivot = position + size * 0.5f;
    SetRotation(currentStep);
}

void HOMTangramElementSet::SetImage(const std::string& imageName) {
    if (imageName.empty()) {
        return;
    }
    ownImage.Setup(imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (!ownImage.HasImage()) {
        ELOG(MSG_ERROR) << "Cannot load image " << imageName;
        return;
    }
    ownImage.BuildHitMask();
    ownImage.pos = math::Vec2(0.0f, 0.0f);
}

void HOMTangramElementSet::SetRotation(int step) {
    step = TangramWrap(step, stepsPerTurn);
    // Places are worked out afresh from the step 0 offsets each time, so rounding does not build
    // up over many turns.
    const float theta = float(step) / float(stepsPerTurn) * kTwoPi;
    for (const auto& element : elements) {
        element->position = pivot + ui::RotateScreenVec(element->offset, -theta);
        // Wrapped first: a rotation read from a file may be any number.
        element->rotation =
            TangramWrap(TangramWrap(element->rotation, stepsPerTurn) + step - currentStep, stepsPerTurn);
    }
    ++placesChanged;
    currentStep = step;
    HOMItem::SetRotation(float(step) / float(stepsPerTurn) * 360.0f);
}

// Fits the set's box, pivot and offsets to where the elements stand now. The elements do not move,
// so placesChanged is left alone. SetRotation treats the offsets as those of step 0, so call this
// while currentStep is 0, or the next move turns them a second time.
void HOMTangramElementSet::RecomputeBounds() {
    // The box starts inverted: a set without usable elements ends up -1 by -1 and leaves at the
    // size test below with its old bounds.
    math::Vec2 low(1.0f, 1.0f);
    math::Vec2 high(0.0f, 0.0f);
    for (const auto& element : elements) {
        if (element->base == nullptr) {
            continue;
        }
        const math::Vec2 h = element->base->GetImageSize() * 0.5f;
        const float radians = float(element->rotation) / float(element->base->GetStepsPerTurn()) * kTwoPi;
        const math::Vec2 corners[4] = {math::Vec2(h.x, h.y), math::Vec2(-h.x, h.y), math::Vec2(h.x, -h.y),
                                       math::Vec2(-h.x, -h.y)};
        for (const math::Vec2& corner : corners) {
            // The sense of the turn does not matter here, because a rectangle turned either way
            // about its centre has the same upright box.
            const math::Vec2 p = element->position + ui::RotateScreenVec(corner, radians);
            low.x = std::min(low.x, p.x);
            low.y = std::min(low.y, p.y);
            high.x = std::max(high.x, p.x);
            high.y = std::max(high.y, p.y);
        }
    }
    // Written as a negated test so that a size that is not a number also leaves the old bounds in
    // place.
    if (!(high.x - low.x > 0.0f && high.y - low.y > 0.0f)) {
        return;
    }
    size = high - low;
    const math::Vec2 centre = (low + high) * 0.5f;
    if (recentreImage) {
        // Keeps the sum of pivot and offset, and so the picture, where it was: if the pivot goes
        // from 0.4 to 0.5, an offset of 0.1 becomes 0.
        imageOffset = imageOffset - (centre - pivot);
    }
    pivot = centre;
    position = pivot - size * 0.5f;
    for (const auto& element : elements) {
        element->offset = element->position - pivot;
    }
}

// Once the set has its own picture, that picture alone decides and the elements are not asked.
bool HOMTangramElementSet::HitTest(const math::Vec2& point) {
    const math::Vec2 p = ToRoomPoint(point);
    if (ownImage.HasImage()) {
        const float angle = float(currentStep) / float(stepsPerTurn) * 360.0f;
        const math::Vec2 savedPos = ownImage.pos;
        ownImage.rotation = angle;
        // The picture's offset turns with the set, just as in RenderImage, so the test covers what
        // is drawn.
        ownImage.pos = pivot + ui::RotateScreenVec(imageOffset, -angle * kTwoPi / 360.0f);
        const bool hit =
            ownImage.HasHitMask() ? ownImage.HitTest(p, true, 0.0f) : ownImage.HitTestBounds(p, true);
        ownImage.pos = savedPos;
        return hit;
    }
    for (const auto& element : elements) {
        if (element->HitTest(p)) {
            return true;
        }
    }
    return false;
}

void HOMTangramElementSet::RenderElements(const math::Vec2& offset, float zoom, bool outline) {
    for (const auto& element : elements) {
        uint32_t colour = elementColour;
        // The outline flag promises that the elements are outline elements, and the cast is valid
        // only then. The covered colour wins over the marked one.
        if (outline && static_cast<HOMTangramOutlineElement*>(element.get())->coveredBy != nullptr) {
            colour = kSlotCoveredColour;
        } else if (marked || element->selected) {
            colour = kMarkedColour;
        }
        const math::Vec2 saved = element->position;
        // The place is changed to view coordinates just for the draw and restored straight after,
        // so placesChanged does not need to rise.
        element->position = (saved - offset) * zoom;
        element->Render(colour);
        element->position = saved;
    }
}

void HOMTangramElementSet::RenderDebugBox(const math::Vec2& offset, float zoom) {
    dd::DebugDraw::Instance().AddBox2D((position - offset) * zoom, (position + size - offset) * zoom,
                                       kDebugRed, false);
}

void HOMTangramElementSet::RenderImage(const math::Vec2& /*itemPosition*/, const math::Vec2& offset,
                                       float zoom) {
    const float angle = float(currentStep) / float(stepsPerTurn) * 360.0f;
    // Elements show when there is no picture, or underneath it in debug mode, where the picture is
    // drawn half transparent.
    if (!ownImage.HasImage() || debugBox) {
        RenderElements(offset, zoom, false);
    }
    if (debugBox) {
        RenderDebugBox(offset, zoom);
    }
    if (ownImage.HasImage()) {
        const math::Vec2 savedPos = ownImage.pos;
        ownImage.rotation = angle;
        ownImage.color = debugBox ? 0x80FFFFFFu : 0xFFFFFFFFu;
        ownImage.pos = (pivot + ui::RotateScreenVec(imageOffset, -angle * kTwoPi / 360.0f) - offset) * zoom;
        ownImage.RenderRotated();
        ownImage.pos = savedPos;
    }
}

// With all set, every element under the point flips and every other one is deselected. Otherwise
// only the first hit flips and the rest keep their state. The point must already be in room
// coordinates, since unlike HitTest nothing converts it.
void HOMTangramElementSet::ToggleElementSelectionAt(const math::Vec2& point, bool all) {
    for (const auto& element : elements) {
        if (element->HitTest(point)) {
            element->selected = !element->selected;
            if (!all) {
                return;
            }
        } else if (all) {
            element->selected = false;
        }
    }
}

void HOMTangramElementSet::MoveSprite(const math::Vec2& delta) {
    if (ownImage.HasImage()) {
        // The offset is stored unturned, so at a turned step the picture moves along the turned
        // direction and not along delta.
        imageOffset = imageOffset + delta;
    }
}

// Outline ---------------------------------------------------------------------------------------------

HOMTangramOutline::HOMTangramOutline(HOMRoom* itemRoom, HOMTangramGrid* setGrid)
    : HOMTangramElementSet(itemRoom, setGrid) {
    pivot = math::Vec2(-1.0f, -1.0f);
    elementColour = kOutlineColour;
    // Makes RecomputeBounds hold the outline's picture still when the pivot shifts.
    recentreImage = true;
}

HOMTangramElement* HOMTangramOutline::AddElement(const HOMTangramElement& element) {
    // Tested here as well as in the base, so an element that is already present keeps its offset
    // and its cover.
    if (HOMTangramElement* same = FindCoincidingElement(element)) {
        return same;
    }
    HOMTangramElement* added = HOMTangramElementSet::AddElement(element);
    // The full position serves as offset until RecomputeBounds subtracts the pivot.
    added->offset = added->position;
    static_cast<HOMTangramOutlineElement*>(added)->coveredBy = nullptr;
    return added;
}

void HOMTangramOutline::Clear() {
    HOMTangramElementSet::Clear();
    imageOffset = math::Vec2(0.0f, 0.0f);
    ownImage.UnloadImage();
    ownImage.Release();
    pivot = math::Vec2(0.5f, 0.5f);
    size = math::Vec2(0.1f, 0.1f);
    // Calls the item's own SetPos, because the set's override would work out the pivot again:
    // position 0.4 plus half of 0.1 would give 0.45 instead of 0.5.
    HOMItem::SetPos(pivot - size, true);
}

std::unique_ptr<HOMTangramElement> HOMTangramOutline::NewElement() const {
    return std::make_unique<HOMTangramOutlineElement>();
}

HOMTangramOutlineElement* HOMTangramOutline::GetOutlineElement(int index) const {
    return static_cast<HOMTangramOutlineElement*>(GetElement(index));
}

// The outline is drawn unturned, above the grid's slots when those are shown. A picture replaces
// the elements, so the covered colour appears only without one.
void HOMTangramOutline::RenderImage(const math::Vec2& /*itemPosition*/, const math::Vec2& offset,
                                    float zoom) {
    if (showGrid && grid != nullptr) {
        grid->RenderSlots(offset, zoom);
    }
    if (ownImage.HasImage()) {
        const math::Vec2 savedPos = ownImage.pos;
        ownImage.rotation = 0.0f;
        ownImage.color = 0xFFFFFFFFu;
        ownImage.pos = (pivot + imageOffset - offset) * zoom;
        ownImage.RenderRotated();
        ownImage.pos = savedPos;
    } else {
        RenderElements(offset, zoom, true);
    }
    if (debugBox) {
        RenderDebugBox(offset, zoom);
    }
}

namespace {

// Places within reach of a piece's elements. The comparisons are false for a place that is not a number.
struct SnapBox {
    // Starts inverted and infinite, so the box holds no point until the first Grow. For a piece of
    // one element notedBox stays that way.
    math::Vec2 low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    math::Vec2 high{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

    void Grow(const math::Vec2& centre, const math::Vec2& around) {
        low.x = std::min(low.x, centre.x - around.x);
        low.y = std::min(low.y, centre.y - around.y);
        high.x = std::max(high.x, centre.x + around.x);
        high.y = std::max(high.y, centre.y + around.y);
    }
    bool Holds(const math::Vec2& p) const {
        return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
    }
};

} // namespace

// Moves the piece onto the outline if every one of its elements finds a free outline element of
// its own. The first element's match sets the move, and no other match is tried if the rest then
// fail. Success leaves the piece moved and the covers set; failure moves it back and changes no
// cover. Covers the piece already holds count as taken, so call ReleasePiece first. An empty piece
// succeeds at once.
bool HOMTangramOutline::TrySnapPiece(HOMTangramElementSet& piece) {
    const int count = piece.GetElementCount();
    if (count == 0) {
        return true;
    }
    // What each piece element asks of an outline element, kept by value for the walk below. Outline
    // elements of a piece element's own base share its size: the reach is worked out once per element.
    struct Wanted {
        HOMTangramElement* element;
        const HOMTangramElementBase* base;
        math::Vec2 position;
        math::Vec2 reach;
        HOMTangramOutlineElement* match;
    };
    std::vector<Wanted> wanted;
    wanted.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        HOMTangramElement* a = piece.GetElement(i);
        const math::Vec2 reach =
            a->base != nullptr ? a->base->GetImageSize() * kSnapTolerance : math::Vec2(0.0f, 0.0f);
        wanted.push_back({a, a->base, a->position, reach, nullptr});
    }
    const auto fits = [](const HOMTangramOutlineElement* p, const Wanted& w) {
        // Different base objects can still share an index, so those go through the full Fits test.
        // The usual case of one shared base uses the reach worked out above.
        if (w.base == nullptr || p->base != w.base) {
            return HOMTangramElement::Fits(*p, *w.element, kSnapTolerance);
        }
        return std::fabs(p->position.x - w.position.x) < w.reach.x &&
               std::fabs(p->position.y - w.position.y) < w.reach.y &&
               w.base->SameRotation(p->rotation, w.element->rotation);
    };
    // An outline element fits a piece element only when their bases have the same index, and then only
    // within the reach of its own base (Fits takes the reach from the outline element's base): outside a
    // box that far round the wanted places it fits none of them, and the walk reads no more than its
    // packed place.
    PackPlaces();
    // Takes the largest reach on each axis over the outline bases that the piece also uses. With
    // none in common it stays zero, and nothing will fit.
    math::Vec2 widest(0.0f, 0.0f);
    for (const HOMTangramElementBase* base : packedBases) {
        const bool matched =
            base != nullptr && std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& w) {
                return w.base != nullptr && w.base->index == base->index;
            });
        if (matched) {
            const math::Vec2 reach = base->GetImageSize() * kSnapTolerance;
            widest.x = std::max(widest.x, reach.x);
            widest.y = std::max(widest.y, reach.y);
        }
    }
    // A little wider than the reach, so that rounding in the box cannot leave out an element that fits.
    const math::Vec2 margin = widest * 1.01f + math::Vec2(1e-6f, 1e-6f);
    // One walk of the outline where it can be: the first element takes the first free outline element it
    // fits and the piece moves by what that takes, so the others' places are known only then. On the way
    // the outline elements that one of the others could fit once the piece has moved by up to the reach
    // are noted, to be offered to them in order afterwards.
    const math::Vec2 moveReach = margin;
    SnapBox firstBox;
    firstBox.Grow(wanted[0].position, margin);
    SnapBox notedBox;
    for (size_t i = 1; i < wanted.size(); ++i) {
        // The others may first move by up to moveReach and then still be up to margin away, so
        // both are added: a reach of 0.1 gives a box of about 0.2 each way.
        notedBox.Grow(wanted[i].position, margin + moveReach);
    }
    noted.clear();
    const size_t total = elements.size();
    const math::Vec2* places = packedPlaces.data();
    size_t at = 0;
    for (; at < total; ++at) {
        const bool first = firstBox.Holds(places[at]);
        if (!first && !notedBox.Holds(places[at])) {
            continue;
        }
        auto* p = static_cast<HOMTangramOutlineElement*>(elements[at].get());
        // Elements held by another piece are neither matched nor noted.
        if (p->coveredBy != nullptr) {
            continue;
        }
        if (first && fits(p, wanted[0])) {
            wanted[0].match = p;
            // The index in at is kept, because the walk for the other elements carries on just
            // after it.
            break;
        }
        if (count > 1) {
            noted.push_back(at);
        }
    }
    if (wanted[0].match == nullptr) {
        return false;
    }
    // With the outline element at 0.50 and the piece element at 0.47, the whole piece moves by
    // 0.03.
    const math::Vec2 shift = wanted[0].match->position - wanted[0].element->position;
    piece.SetPos(piece.GetPos(true) + shift, true);
    // Only a piece that is the outline itself moves what was packed.
    PackPlaces();
    places = packedPlaces.data();
    // The noted elements hold every candidate only when each of the others moved by no more than
    // assumed (a piece whose elements do not follow its pivot may move them anywhere).
    bool notedAll = true;
    for (Wanted& w : wanted) {
        const math::Vec2 moved = w.element->position - w.position;
        // Negated so that a move that is not a number also counts as too far and leads to the full
        // walk.
        if (!(std::fabs(moved.x) <= moveReach.x && std::fabs(moved.y) <= moveReach.y)) {
            notedAll = false;
        }
        // The fits test compares against this copy, so it must follow the move before anything is
        // offered.
        w.position = w.element->position;
    }
    // Each of the others takes the first free outline element it fits, and one outline element holds one
    // piece element, the earlier piece element first (as if each walked the outline in turn).
    SnapBox othersBox;
    for (size_t i = 1; i < wanted.size(); ++i) {
        othersBox.Grow(wanted[i].position, margin);
    }
    int missing = count - 1;
    const auto offer = [&](HOMTangramOutlineElement* p) {
        // Starts at 1 because the first element is already matched. The outline element goes to
        // the earliest unmatched piece element it fits and to no other.
        for (int i = 1; i < count; ++i) {
            Wanted& w = wanted[size_t(i)];
            if (w.match == nullptr && fits(p, w)) {
                w.match = p;
                --missing;
                return;
            }
        }
    };
    size_t from = at + 1;
    if (notedAll) {
        for (size_t index : noted) {
            if (missing == 0) {
                break;
            }
            offer(static_cast<HOMTangramOutlineElement*>(elements[index].get()));
        }
    } else {
        // The noted list is incomplete here, so the walk starts again from the beginning. Only
        // then can it meet the first element's match, which the loop below leaves out.
        from = 0;
    }
    for (size_t i = from; i < total && missing > 0; ++i) {
        if (!othersBox.Holds(places[i])) {
            continue;
        }
        auto* p = static_cast<HOMTangramOutlineElement*>(elements[i].get());
        if (p->coveredBy != nullptr || p == wanted[0].match) {
            continue;
        }
        offer(p);
    }
    if (missing > 0) {
        piece.SetPos(piece.GetPos(true) - shift, true);
        return false;
    }
    // Covers are written only once all matches are known, so a failed attempt leaves the outline
    // as it was.
    for (const Wanted& w : wanted) {
        w.match->coveredBy = w.element;
    }
    return true;
}

// Copies the places into one array and lists the distinct bases, so that TrySnapPiece can reject
// most elements without following their pointers. Code that changes an element's position or base
// must raise placesChanged, or the old copy stays in use.
void HOMTangramOutline::PackPlaces() {
    if (packedAt == placesChanged && packedPlaces.size() == elements.size()) {
        return;
    }
    packedPlaces.clear();
    packedPlaces.reserve(elements.size());
    packedBases.clear();
    for (const auto& element : elements) {
        packedPlaces.push_back(element->position);
        const HOMTangramElementBase* base = element->base;
        // Neighbouring elements often share a base, so the last one is compared before the whole
        // list is searched. A null base may be listed too, and the reader has to skip it.
        if ((packedBases.empty() || packedBases.back() != base) &&
            std::find(packedBases.begin(), packedBases.end(), base) == packedBases.end()) {
            packedBases.push_back(base);
        }
    }
    packedAt = placesChanged;
}

// Covers are recognised by the address of the piece's elements, so call this before the piece
// drops or replaces them.
void HOMTangramOutline::ReleasePiece(const HOMTangramElementSet& piece) {
    for (const auto& own : elements) {
        auto* p = static_cast<HOMTangramOutlineElement*>(own.get());
        if (p->coveredBy == nullptr) {
            continue;
        }
        for (const auto& pieceElement : piece.GetElements()) {
            if (p->coveredBy == pieceElement.get()) {
                p->coveredBy = nullptr;
                break;
            }
        }
    }
}

// An outline without elements counts as complete.
bool HOMTangramOutline::IsComplete() const {
    for (const auto& own : elements) {
        if (static_cast<const HOMTangramOutlineElement*>(own.get())->coveredBy == nullptr) {
            return false;
        }
    }
    return true;
}

// Piece -----------------------------------------------------------------------------------------------

HOMTangramPiece::HOMTangramPiece(HOMRoom* itemRoom, HOMTangramGrid* setGrid)
    : HOMTangramElementSet(itemRoom, setGrid) {
    // Stands until SetPos or RecomputeBounds works out the real pivot.
    pivot = math::Vec2(-1.0f, -1.0f);
    elementColour = kPieceColour;
}

HOMTangramPiece::~HOMTangramPiece() = default;

// Grid ------------------------------------------------------------------------------------------------

HOMTangramGrid::HOMTangramGrid() = default;

HOMTangramGrid::~HOMTangramGrid() {
    if (editor != nullptr) {
        editor::Editor* open = editor;
        // Cleared before the call, so code that comes back into the grid finds no open editor.
        editor = nullptr;
        open->OnEditedChange(editor::Editor::EditedChange::Gone);
    }
}

bool HOMTangramGrid::Reset() {
    // Slots point at slot elements and grid elements, and both of those point at bases, so the
    // holders of pointers go before what they point to.
    slots.clear();
    gridElements.clear();
    slotElements.clear();
    bases.clear();
    // The open element editor's entries point at the elements just freed.
    if (editor != nullptr) {
        editor->OnEditedChange(editor::Editor::EditedChange::Reset);
    }
    return true;
}

void HOMTangramGrid::OnEditorClosed() {
    editor = nullptr;
    keepsName = false;
}

HOMTangramElementBase* HOMTangramGrid::GetBase(int index) const {
    if (index < 0 || index >= int(bases.size())) {
        return nullptr;
    }
    return bases[size_t(index)].get();
}

// Edits only raise the changed flag, so several edits in a row cost one rebuild here. Until then
// the slots may not show the edits.
void HOMTangramGrid::Update() {
    if (changed) {
        RebuildSlots();
    }
}

HOMTangramElement* HOMTangramGrid::MatchesAnySlot(const HOMTangramElement& element) const {
    for (const auto& existing : slotElements) {
        if (HOMTangramElement::Fits(*existing, element, kSlotTolerance)) {
            return existing.get();
        }
    }
    return nullptr;
}

namespace {

// The slot elements by base, rotation class and a cell of the match tolerance, so that the lattice's
// duplicate test looks at the neighbouring cells only: the same answer as the plain walk, without its
// cost growing with the square of the slot count.
class SlotIndex {
public:
    // An element without a key is left out of the index. It still becomes a slot, but no duplicate
    // test will find it.
    void Add(HOMTangramElement* element) {
        uint64_t key;
        if (KeyOf(*element, 0, 0, key)) {
            cells[key].push_back(element);
        }
    }
    bool Matches(const HOMTangramElement& element) const {
        // Fits needs a distance of less than one cell on each axis, so a match lies in the same
        // cell or one next to it. With cells of 10, places 19 and 28 are 9 apart and fall in cells
        // 1 and 2.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                uint64_t key;
                if (!KeyOf(element, dx, dy, key)) {
                    // What makes KeyOf fail does not depend on dx or dy, so the other neighbours
                    // would fail as well.
                    return false;
                }
                auto it = cells.find(key);
                if (it == cells.end()) {
                    continue;
                }
                for (const HOMTangramElement* existing : it->second) {
                    if (HOMTangramElement::Fits(*existing, element, kSlotTolerance)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

private:
    // False when the element can fit nothing (no base, no picture, a place that is not a number).
    static bool KeyOf(const HOMTangramElement& element, int dx, int dy, uint64_t& key) {
        if (element.base == nullptr) {
            return false;
        }
        const math::Vec2 cell = element.base->GetImageSize() * kSlotTolerance;
        if (!(cell.x > 0.0f && cell.y > 0.0f)) {
            return false;
        }
        // Floor and not truncation: -0.5 belongs to cell -1, while truncation would make cell 0
        // twice as wide.
        const float fx = std::floor(element.position.x / cell.x);
        const float fy = std::floor(element.position.y / cell.y);
        // Checked before the conversion, since turning a float that is out of range into an
        // integer is undefined. The limit also keeps the shifted cell number positive and within
        // its 22 bits.
        if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1.0e6f || std::fabs(fy) > 1.0e6f) {
            return false;
        }
        // Cells within 2^21 of the origin either way, a base index and a rotation class: one 64-bit key.
        const uint64_t cx = uint64_t(int64_t(fx) + dx + (1 << 21)) & 0x3FFFFFu;
        const uint64_t cy = uint64_t(int64_t(fy) + dy + (1 << 21)) & 0x3FFFFFu;
        // Rotations that look alike share a class, matching SameRotation inside Fits.
        const uint64_t turn = uint64_t(TangramWrap(element.rotation, element.base->GetEffectivePeriod()));
        // The row cell takes the low 22 bits, the column cell the next 22, and base and rotation
        // the top 20. Each base has 16 values for its rotation classes, so a period above 16 would
        // run into the next base's.
        key = ((uint64_t(uint32_t(element.base->index)) * 16u + turn) << 44) ^ (cx << 22) ^ cy;
        return true;
    }

    std::unordered_map<uint64_t, std::vector<HOMTangramElement*>> cells;
};

} // namespace

// Builds the lattice from nothing. The old slot elements are freed, so pointers from
// MatchesAnySlot or GetSelectedPieces must not be kept across a rebuild.
void HOMTangramGrid::RebuildSlots() {
    slots.clear();
    slotElements.clear();
    SlotIndex index;
    auto append = [&](HOMTangramGridElement* source, const math::Vec2& position) {
        auto element = std::make_unique<HOMTangramElement>();
        element->base = source->base;
        element->position = position;
        element->rotation = source->rotation;
        auto slot = std::make_unique<HOMTangramSlot>();
        // Taken before the element moves into its list. The element itself stays where it is in
        // memory, so the pointer remains good as the lists grow.
        slot->element = element.get();
        slot->source = source;
        index.Add(element.get());
        slotElements.push_back(std::move(element));
        slots.push_back(std::move(slot));
    };
    // The grid elements themselves come first and are added without a bounds or duplicate test.
    for (const auto& gridElement : gridElements) {
        if (int(slots.size()) >= kTangramMaxSlots) {
            break;
        }
        append(gridElement.get(), gridElement->position);
    }
    // The displacements repeat each element across the bounds like a tiling, each place once.
    for (size_t i = 0; i < slots.size() && i <= size_t(kTangramMaxSlots); ++i) {
        HOMTangramGridElement* source = slots[i]->source;
        const math::Vec2 from = slots[i]->element->position;
        for (const math::Vec2& d : source->displacements) {
            if (int(slots.size()) >= kTangramMaxSlots) {
                break;
            }
            const math::Vec2 candidate = from + d;
            if (!InBounds(candidate, boundsMin, boundsMax)) {
                continue;
            }
            HOMTangramElement probe;
            probe.base = source->base;
            probe.position = candidate;
            probe.rotation = source->rotation;
            // Ends the spread when displacements lead back: with 0.2 and -0.2, the slot at 0.3
            // would produce 0.1 again. A zero displacement meets its own slot and is dropped.
            if (index.Matches(probe)) {
                continue;
            }
            append(source, candidate);
        }
    }
    changed = false;
}

void HOMTangramGrid::RenderSlots(const math::Vec2& offset, float zoom) {
    for (const auto& slot : slots) {
        HOMTangramElement* element = slot->element;
        const math::Vec2 saved = element->position;
        element->position = (saved - offset) * zoom;
        element->Render(slot->selected ? kMarkedColour : kOutlineColour);
        element->position = saved;
    }
}

void HOMTangramGrid::ToggleSelectionAt(const math::Vec2& point, bool all) {
    for (const auto& slot : slots) {
        if (slot->element->HitTest(point)) {
            slot->selected = !slot->selected;
            // The flag is kept on both slot and element, so the two must change together.
            slot->element->selected = slot->selected;
            if (!all) {
                return;
            }
        } else if (all) {
            slot->selected = false;
            slot->element->selected = false;
        }
    }
}

// Appends to the caller's list without clearing it. The elements still belong to the grid.
void HOMTangramGrid::GetSelectedPieces(std::vector<HOMTangramElement*>& out) const {
    for (const auto& slot : slots) {
        if (slot->selected) {
            out.push_back(slot->element);
        }
    }
}

HOMTangramGridElement* HOMTangramGrid::AddElement(const ui::UISprite& holder, int rotation) {
    HOMTangramElementBase* base = nullptr;
    // Elements with the same picture share one base, found by image name.
    for (const auto& existing : bases) {
        if (existing->GetImageName() == holder.GetName()) {
            base = existing.get();
            break;
        }
    }
    if (base == nullptr) {
        auto created = std::make_unique<HOMTangramElementBase>();
        created->LoadImage(holder.GetName());
        created->SetRotationCount(GetStepsPerTurn());
        // The index is the base's place in the list, which is what GetBase expects.
        created->index = int(bases.size());
        base = created.get();
        bases.push_back(std::move(created));
    }
    auto element = std::make_unique<HOMTangramGridElement>();
    element->base = base;
    element->rotation = rotation;
    // Positions are centres, so a holder 0.2 wide starts with its left edge 0.1 inside the bounds.
    element->position = boundsMin + holder.size;
    gridElements.push_back(std::move(element));
    changed = true;
    return gridElements.back().get();
}

void HOMTangramGrid::RemoveElement(HOMTangramGridElement* element) {
    auto it = std::find_if(gridElements.begin(), gridElements.end(),
                           [element](const auto& own) { return own.get() == element; });
    // An element that is not in this grid is only compared by address and never read.
    if (it == gridElements.end()) {
        return;
    }
    // Read now, because the element is gone after the erase below.
    HOMTangramElementBase* base = element->base;
    // The lattice points at the element: it goes with it, and comes back on the next Update.
    slots.clear();
    slotElements.clear();
    gridElements.erase(it);
    changed = true;
    const bool used = std::any_of(gridElements.begin(), gridElements.end(),
                                  [base](const auto& other) { return other->base == base; });
    if (base != nullptr && !used) {
        auto baseIt =
            std::find_if(bases.begin(), bases.end(), [base](const auto& own) { return own.get() == base; });
        if (baseIt != bases.end()) {
            bases.erase(baseIt);
        }
        // Closes the gap left by the erased base, so that index and place in the list agree again
        // for GetBase and for the comparisons by index.
        for (size_t i = 0; i < bases.size(); ++i) {
            bases[i]->index = int(i);
        }
    }
}

void HOMTangramGrid::SetRotationCount(int n) {
    if (n < 1 || n > kTangramMaxSteps) {
        return;
    }
    for (const auto& base : bases) {
        base->SetRotationCount(n);
    }
    // A rotation equal to n would lie outside 0..n-1: taken modulo n.
    for (const auto& element : gridElements) {
        // Going from 8 steps to 6, a rotation of 7 becomes 1. The step number is kept where it can
        // be, not the angle.
        element->rotation = TangramWrap(element->rotation, n);
    }
    stepsPerTurn = n;
    changed = true;
}

// Turns the element by any number of steps, forwards or back, and returns how many whole turns
// that crossed.
int HOMTangramGrid::RotateElement(HOMTangramGridElement* element, int steps) {
    if (element == nullptr) {
        return 0;
    }
    const int turn = GetStepsPerTurn();
    const long long total = (long long)element->rotation + steps;
    long long turns = total / turn;
    // Integer division rounds towards zero, so negative totals are taken down by one. With 8
    // steps, rotation 1 and -3 steps the total is -2: turns becomes -1 and the rotation 6.
    // Rotation 6 and 5 steps give 11: one turn and rotation 3.
    if (total % turn != 0 && total < 0) {
        --turns;
    }
    element->rotation = int(total - turns * turn);
    changed = true;
    return int(turns);
}

void HOMTangramGrid::SetElementPos(HOMTangramGridElement* element, const math::Vec2& newPosition) {
    if (element != nullptr) {
        element->position = newPosition;
        changed = true;
    }
}

// A negative index appends, an existing one is overwritten. The result is the index used, or -1
// for no element or an index past the end.
int HOMTangramGrid::SetDisplacement(HOMTangramGridElement* element, int index, const math::Vec2& vector) {
    if (element == nullptr) {
        return -1;
    }
    changed = true;
    if (index < 0) {
        element->displacements.push_back(vector);
        return int(element->displacements.size()) - 1;
    }
    if (index < int(element->displacements.size())) {
        element->displacements[size_t(index)] = vector;
        return index;
    }
    return -1;
}

// Answers a zero vector when there is no such displacement, which looks the same as a stored zero.
math::Vec2 HOMTangramGrid::GetDisplacement(const HOMTangramGridElement* element, int index) const {
    if (element == nullptr || index < 0 || index >= int(element->displacements.size())) {
        return math::Vec2(0.0f, 0.0f);
    }
    return element->displacements[size_t(index)];
}

void HOMTangramGrid::ClearDisplacements(HOMTangramGridElement* element) {
    if (element != nullptr) {
        // Without displacements the element gives just its own slot at the next rebuild.
        element->displacements.clear();
        changed = true;
    }
}

} // namespace hom
