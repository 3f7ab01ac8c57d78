// Physics puzzle pieces, their visuals and the factories that make them.
#include "hom/minigame/puzzle_object.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/screen_values.h"
#include "graphics/debug_draw.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_item_factory.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_room_pool.h"
#include "scene/biped.h"

namespace puzzle {

namespace {

// Degrees to radians with the sign reversed: 90 degrees becomes about -1.5708.
constexpr float kScreenDegToRad = -0.0174533f;
// The colours are in ARGB order, with full alpha in the top byte.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFFFF0000u;
// Squared screen distance the pointer moves before a pivot turns.
constexpr float kPivotDragStart = 0.001f;
// This is 24 times kPivotSnapSpeed, so a dragged dial keeps up with the pointer while a released
// one turns at a slower pace.
constexpr float kPivotDragSpeed = 4800.0f;
constexpr float kPivotSnapSpeed = 200.0f;
// Screen units per second at which dropped pieces glide into their volume.
constexpr float kGlideSpeed = 2.0f;

// Puzzle space to view space: the offset comes off first, then the scale applies. Point (0.6, 0.4)
// with offset (0.1, 0.1) and scale 2 gives (1.0, 0.6).
math::Vec2 View(const math::Vec2& p, const math::Vec2& offset, float scale) {
    return (p - offset) * scale;
}

float Length(const math::Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Moves toward the target by step, or onto it when closer than that.
math::Vec2 Glide(const math::Vec2& from, const math::Vec2& to, float step) {
    const math::Vec2 d = to - from;
    const float distance = Length(d);
    // The zero test matters when dt is 0: step is then 0 too, the first test fails for a piece
    // already on its target, and the division below would be 0 by 0.
    if (distance < step || distance <= 0.0f)
        return to;
    // With 0.1 to go and a step of 0.032 (speed 2, dt 0.016), the piece covers 32% of the
    // remaining way.
    return from + d * (step / distance);
}

template <typename T> PuzzleObject* MakeObject(PuzzleSystem* system) {
    return new T(system);
}
template <typename T> PuzzleVisual* MakeVisual(PuzzleObject* object) {
    return new T(object);
}

// The order matters: the ObjectFactory constructor pairs each index with a class. A new kind needs
// an entry here and a registration there.
const char* const kObjectKinds[] = {"pivot", "pickup", "slider", "swap"};

} // namespace

const char* StateName(int index) {
    // The position is the state number and the name is the key used in puzzle files, so reordering
    // or renaming changes how existing files are read.
    static const char* const names[kStateCount] = {"idle", "start", "moving", "correct", "action"};
    return index >= 0 && index < kStateCount ? names[index] : names[0];
}

// ---- PuzzleObject ----

PuzzleObject::PuzzleObject(PuzzleSystem* owner) : system(owner) {
    rotation.Init(0.0f, 0.0f);
}

PuzzleObject::~PuzzleObject() = default;

void PuzzleObject::Render(const math::Vec2& offset, float scale) {
    if (visual)
        visual->Render(offset, scale);
}

void PuzzleObject::RenderDebug(const math::Vec2& offset, float scale) {
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    math::Vec2 c[4];
    GetCorners(c);
    for (math::Vec2& corner : c)
        corner = View(corner, offset, scale);
    // Corners run (-x,+y), (-x,-y), (+x,+y), (+x,-y): the box edges pair them up.
    debug.AddLine2D(c[0], c[1], kWhite, false);
    debug.AddLine2D(c[1], c[3], kWhite, false);
    debug.AddLine2D(c[3], c[2], kWhite, false);
    debug.AddLine2D(c[2], c[0], kWhite, false);
    const math::Vec2 centre = View(Pos, offset, scale);
    const math::Vec2 up = (c[1] - c[0]) * 0.2f;
    debug.AddLine2D(centre, centre + up, kYellow, false);
    for (const VolumeEntry& entry : volumes) {
        if (!entry.volume)
            continue;
        debug.AddLine2D(centre, View(entry.volume->GetCentre(), offset, scale), entry.correct ? kGreen : kRed,
                        false);
        entry.volume->RenderDebug(offset, scale);
    }
}

void PuzzleObject::Tick(float dt) {
    if (visual)
        visual->Tick(dt);
    rotation.Update(dt);
}

void PuzzleObject::SetState(int newState) {
    const int old = state;
    // The new state is stored before the calls, so OnStateChanged finds it in place and learns the
    // previous one only from its argument.
    state = newState;
    if (visual)
        visual->SetState(newState);
    OnStateChanged(old, newState);
}

void PuzzleObject::SetStateImage(int index, const std::string& name) {
    if (visual)
        visual->SetStateImage(index, name);
}

void PuzzleObject::SetVisual(const std::string& kind) {
    // The old visual goes first, so an item visual has given up its item before a successor
    // exists. If the kind is unknown the object is left without a visual, which the methods here
    // check for.
    visual.reset();
    visual = VisualFactory::Create(kind, this);
    if (visual)
        visual->SetState(state);
}

void PuzzleObject::AddVolume(PuzzleVolume* volume, bool isCorrect) {
    if (!volume)
        return;
    // Removing first keeps a volume from being listed twice. Adding it again therefore updates its
    // correct flag and moves it to the end.
    RemoveVolume(volume);
    volumes.push_back({volume, static_cast<unsigned char>(isCorrect ? 1 : 0)});
}

void PuzzleObject::RemoveVolume(PuzzleVolume* volume) {
    for (auto it = volumes.begin(); it != volumes.end(); ++it) {
        if (it->volume == volume) {
            volumes.erase(it);
            return;
        }
    }
}

void PuzzleObject::SnapToVolume(PuzzleVolume* volume) {
    if (volume)
        SetPosition(volume->GetCentre());
}

void PuzzleObject::SetPosition(const math::Vec2& pos) {
    Pos = pos;
    // An item visual has to be told about each move, while sprites and bipeds read owner->Pos when
    // they are drawn. Writing Pos directly would leave an item behind.
    if (visual)
        visual->SetPosition(pos);
}

void PuzzleObject::GetCorners(math::Vec2 corners[4]) const {
    const math::Vec2 h = Size * 0.5f;
    const math::Vec2 offsets[4] = {{-h.x, h.y}, {-h.x, -h.y}, {h.x, h.y}, {h.x, -h.y}};
    // The corners turn about Pos, the centre of the box; Pivot plays no part here.
    const float radians = rotation.current * kScreenDegToRad;
    for (int i = 0; i < 4; ++i)
        corners[i] = Pos + ui::RotateScreenVec(offsets[i], radians);
}

bool PuzzleObject::HitTest(const math::Vec2& point) const {
    const math::Vec2 h = Size * 0.5f;
    // A quick first test against the box as if it were not rotated. The visual then decides, so an
    // object without one cannot be hit.
    if (point.x < Pos.x - h.x || point.x > Pos.x + h.x || point.y < Pos.y - h.y || point.y > Pos.y + h.y)
        return false;
    return visual && visual->HitTest(point);
}

bool PuzzleObject::IsOnScreen(const math::Vec2& offset, float scale, float margin) const {
    // Uses the full Size on each side of Pos, not half, so objects count as visible a little
    // beyond the edge. At scale 1 with no offset or margin, Size.x 0.1 keeps Pos.x 1.05 on screen
    // but not 1.15.
    if ((Pos.x + Size.x - offset.x) * scale < -margin || (Pos.y + Size.y - offset.y) * scale < -margin)
        return false;
    if ((Pos.x - Size.x - offset.x) * scale > 1.0f + margin ||
        (Pos.y - Size.y - offset.y) * scale > 1.0f + margin)
        return false;
    return true;
}

PuzzleVolume* PuzzleObject::NearestVolume(const math::Vec2& pos) const {
    PuzzleVolume* best = nullptr;
    float bestDistance = 1e11f;
    for (const VolumeEntry& entry : volumes) {
        if (!entry.volume)
            continue;
        const float distance = Length(entry.volume->GetCentre() - pos);
        // The strict comparison lets the earlier entry win a tie. With no volumes the result is
        // null, which callers must check.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry.volume;
        }
    }
    return best;
}

bool PuzzleObject::InCorrectVolume() const {
    // One correct volume that contains the object is enough; an object with none marked correct
    // gives false.
    for (const VolumeEntry& entry : volumes)
        if (entry.correct && entry.volume && entry.volume->ContainsObject(*this))
            return true;
    return false;
}

void PuzzleObject::AssignNextID() {
    // Cleared first, so the object does not carry its old number while the system picks a free
    // one.
    ID = -1;
    ID = system->NextFreeObjectID();
}

bool PuzzleObject::IsHeld() const {
    // Needs the button as well: once it is up the object no longer counts as held, even if the
    // system still points to it.
    return system->held == this && input::Mouse::Instance().IsButtonDown(0);
}

math::Vec2 PuzzleObject::PointerInPuzzle() const {
    return system->ToPuzzle(input::Mouse::Instance().GetPosition());
}

// ---- pivot ----

void PivotObject::Tick(float dt) {
    // The base call turns the dial towards the target set on an earlier tick; the code below only
    // chooses the next target and speed. While the editor is open no new target is chosen.
    PuzzleObject::Tick(dt);
    if (system->GetEditor())
        return;
    const math::Vec2 mouse = input::Mouse::Instance().GetPosition();
    if (IsHeld()) {
        pressed = 1;
        if (!dragging) {
            // lastPointer is not updated while the press is still undecided, so small movements
            // add up from where the press began. The limit is squared: 0.001 means a distance of
            // about 0.032.
            const math::Vec2 d = mouse - lastPointer;
            if (d.x * d.x + d.y * d.y > kPivotDragStart) {
                dragging = 1;
                // A real drag cancels a click step still under way. Turning starts on the next
                // tick and measures from the press point, so the movement used to pass the limit
                // is not lost.
                stepping = 0;
            }
            return;
        }
        const math::Vec2 c = View(Pos, system->renderOffset, system->renderScale);
        const float a0 = math::AngleTo(lastPointer, c);
        const float a1 = math::AngleTo(mouse, c);
        // Turns by the change in the pointer's angle about the centre, so the dial does not jump
        // to the pointer. From 30 to 40 degrees with the dial at 100, the target is 110.
        rotation.target = a1 + rotation.current - a0;
        rotation.speed = kPivotDragSpeed;
        lastPointer = mouse;
        return;
    }
    if (SnapAngle > 0.0f) {
        const float f = std::floor(rotation.current / SnapAngle) * SnapAngle;
        // Rounds to the closest multiple of SnapAngle. With 45, an angle of 50 goes back to 45,
        // while 70 lies 25 past 45, more than half a step, and goes on to 90.
        const float nearest = rotation.current - f > SnapAngle * 0.5f ? f + SnapAngle : f;
        // Let go without a drag, the press was a click: the dial turns on by a step from where it was
        // going, and keeps to that step until it gets there.
        if (pressed && !dragging) {
            // A second click during a turn counts from the pending target, so quick clicks add up:
            // with 45, two clicks from 0 lead to 90. The fmod wraps a step from 315 round to 0.
            stepTarget = std::fmod((stepping ? stepTarget : nearest) + SnapAngle, 360.0f);
            stepping = 1;
        }
        rotation.target = stepping ? stepTarget : nearest;
        rotation.speed = kPivotSnapSpeed;
        if (stepping && rotation.Distance() < 0.01f)
            stepping = 0;
    }
    // Reached only when the pivot is not held, after the code above has used these flags to tell a
    // click from a drag.
    pressed = 0;
    dragging = 0;
    lastPointer = mouse;
}

bool PivotObject::IsCorrect() const {
    // Compares the angle shown now, not the target, so a dial still turning counts only once it is
    // less than one degree away.
    return std::fabs(rotation.current - TargetRotation) < 1.0f;
}

void PivotObject::RenderDebug(const math::Vec2& offset, float scale) {
    PuzzleObject::RenderDebug(offset, scale);
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    const math::Vec2 at = View(Pivot, offset, scale);
    const float length = 30.0f * screen::values.inverseHeight * scale;
    // A throwaway tracker that turns an angle into a direction: the green arm shows the starting
    // angle, the red one the target.
    math::AngleTracker marker;
    marker.current = InitialRotation;
    debug.AddLine2D(at, at + marker.GetScreenDirection() * length, kGreen, false);
    marker.current = TargetRotation;
    debug.AddLine2D(at, at + marker.GetScreenDirection() * length, kRed, false);
}

// ---- pickup ----

bool PickupObject::Drag() {
    if (!IsHeld())
        return false;
    const math::Vec2 pointer = PointerInPuzzle();
    if (!dragging) {
        // The first tick of a grab only records the offset, so the piece does not jump to the
        // pointer. With Pos.x 0.50 and the pointer at 0.52 the offset is -0.02; moving the pointer
        // to 0.62 puts the piece at 0.60.
        grabOffset = Pos - pointer;
        dragging = 1;
        return true;
    }
    SetPosition(pointer + grabOffset);
    return true;
}

void PickupObject::Tick(float dt) {
    // Pieces stay where the editor puts them while it is open.
    if (system->GetEditor()) {
        PuzzleObject::Tick(dt);
        return;
    }
    if (!Drag()) {
        PuzzleVolume* volume = NearestVolume(Pos);
        // Once let go, the piece glides only if its nearest volume is closer than SnapDistance;
        // otherwise it stays where it was dropped.
        if (volume && SnapDistance > 0.0f) {
            const math::Vec2 centre = volume->GetCentre();
            if (Length(centre - Pos) < SnapDistance)
                SetPosition(Glide(Pos, centre, kGlideSpeed * dt));
        }
        dragging = 0;
    }
    PuzzleObject::Tick(dt);
}

// ---- swap ----

SwapObject::~SwapObject() {
    // The volume keeps a plain pointer to each occupant, so a piece must leave its place before it
    // goes. That requires the volume to still exist here.
    if (current)
        current->RemoveOccupant(this);
}

void SwapObject::RemoveVolume(PuzzleVolume* volume) {
    PuzzleObject::RemoveVolume(volume);
    // Losing the volume it sits in also frees the place, so current never points to a volume the
    // piece has just given up.
    if (volume && volume == current) {
        current->RemoveOccupant(this);
        current = nullptr;
    }
}

void SwapObject::TakeVolume(PuzzleVolume* volume) {
    if (!volume || volume == current)
        return;
    // Leaves the old volume before entering the new one, so current and the two occupant lists
    // stay in step.
    if (current)
        current->RemoveOccupant(this);
    volume->AddOccupant(this);
    current = volume;
}

void SwapObject::Tick(float dt) {
    if (system->GetEditor()) {
        PuzzleObject::Tick(dt);
        return;
    }
    if (!Drag()) {
        if (PuzzleVolume* nearest = NearestVolume(Pos)) {
            // Still set from the drag on the first tick after release and cleared below, so the
            // exchange is decided once per drop.
            if (nearest != current && dragging && current) {
                // A copy, because TakeVolume removes each piece from nearest->occupants while the
                // loop runs.
                const std::vector<PuzzleObject*> others = nearest->occupants;
                for (PuzzleObject* other : others)
                    if (auto* swap = dynamic_cast<SwapObject*>(other))
                        swap->TakeVolume(current);
                // Must follow the loop: it changes current, which the other pieces need as the
                // place to move to. They glide there on their own ticks.
                TakeVolume(nearest);
            }
            // Gives a piece without a place its nearest volume and guarantees that current is set
            // for the line below. Unlike a pickup, a swap piece glides from any distance.
            if (!current)
                TakeVolume(nearest);
            SetPosition(Glide(Pos, current->GetCentre(), kGlideSpeed * dt));
        }
        dragging = 0;
    }
    PuzzleObject::Tick(dt);
}

// ---- slider ----

void SliderObject::Tick(float dt) {
    PuzzleObject::Tick(dt);
    if (system->GetEditor())
        return;
    // Holding the slider only moves its target; the piece itself follows at its own speed.
    if (path && IsHeld())
        target = path->spline.FindNearestSample(PointerInPuzzle(), math::Vec2(1.0f, 0.1f));
    const float step = dt * speed;
    // Moves one step, or straight onto the target when it is no further than that, so it cannot
    // overshoot. With a step of 0.1, 0.2 on the way to 0.5 becomes 0.3, and 0.45 becomes 0.5.
    if (current < target - step)
        current += step;
    else if (current > target + step)
        current -= step;
    else
        current = target;
    // A path without samples has nowhere to put the slider: it stays where it is.
    if (path && path->spline.GetSampleCount() > 0) {
        math::Vec2 at;
        // current is a fraction of the path: 0.25 of 200 samples is sample position 50.
        path->spline.GetSamplePosition(at, float(path->spline.GetSampleCount()) * current);
        SetPosition(at);
    }
}

void SliderObject::SetPath(PuzzlePath* newPath, const math::Vec2& position) {
    path = newPath;
    if (!path)
        return;
    // Setting both values together puts the slider on the path at once instead of letting it
    // travel there.
    current = target = path->spline.FindNearestSample(position, math::Vec2(1.0f, 0.1f));
    if (path->spline.GetSampleCount() > 0) {
        math::Vec2 at;
        path->spline.GetSamplePosition(at, float(path->spline.GetSampleCount()) * current);
        SetPosition(at);
    }
}

void SliderObject::RenderDebug(const math::Vec2& offset, float scale) {
    PuzzleObject::RenderDebug(offset, scale);
    if (!path || path->spline.GetSampleCount() == 0)
        return;
    // Draws the gap between the slider's place on the path and its actual Pos; the line has no
    // length when they agree.
    math::Vec2 at;
    path->spline.GetSamplePosition(at, float(path->spline.GetSampleCount()) * current);
    dd::DebugDraw::Instance().AddLine2D(View(at, offset, scale), View(Pos, offset, scale), kRed, false);
}

// ---- visuals ----

const std::string& PuzzleVisual::GetStateImage(int index) const {
    // A state with no image, or a number out of range, falls back to the idle image, which may
    // itself be empty.
    if (index >= 0 && index < kStateCount && !images[index].empty())
        return images[index];
    return images[0];
}

void PuzzleVisual::SetStateImage(int index, const std::string& name) {
    if (index < 0 || index >= kStateCount)
        return;
    images[index] = name;
    // If the current state has nothing to show, the visual moves to the state just set, leaving
    // the owner's state as it was. The range test is needed because ItemVisual stores a state
    // without checking it.
    const bool currentEmpty = state < 0 || state >= kStateCount || images[state].empty();
    if (index == state || currentEmpty)
        SetState(index);
}

void SpriteVisual::Place() {
    sprite.pos = owner->Pos;
    sprite.rotation = owner->rotation.current;
}

void SpriteVisual::Render(const math::Vec2& /*offset*/, float /*scale*/) {
    if (!sprite.HasImage())
        return;
    Place();
    sprite.RenderRotated();
}

bool SpriteVisual::HitTest(const math::Vec2& point) {
    // The sprite is brought up to date first, so the test uses the owner's present place and
    // angle, not those last drawn.
    Place();
    return sprite.HitTest(point, true, 0.0f);
}

void SpriteVisual::SetState(int newState) {
    if (newState < 0 || newState >= kStateCount)
        return;
    state = newState;
    sprite.Setup(GetStateImage(newState), math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    if (sprite.HasImage()) {
        // The image decides the owner's Size, which the box test and corners rely on. The hit mask
        // is rebuilt as well, since it belongs to the image just set.
        math::Vec2 natural = owner->Size;
        sprite.GetSize(natural, 1.0f);
        owner->Size = natural;
        sprite.BuildHitMask();
    }
}

BipedVisual::BipedVisual(PuzzleObject* object)
    : PuzzleVisual(object), biped(std::make_unique<bones::Biped>()) {}

// The unique_ptr needs the full bones::Biped type to delete it, which biped.h supplies here.
BipedVisual::~BipedVisual() = default;

void BipedVisual::Render(const math::Vec2& offset, float scale) {
    biped->position = View(owner->Pos, offset, scale);
    biped->scale = scale;
    biped->color = owner->tint;
    // Offset and scale are already worked into the biped's position and scale, so nothing more is
    // passed on.
    biped->Render(math::Vec2(0.0f, 0.0f));
}

void BipedVisual::Tick(float dt) {
    biped->Tick(dt);
}

bool BipedVisual::HitTest(const math::Vec2& point) {
    return biped->HitTest(point, 0.0f) != nullptr;
}

void BipedVisual::SetState(int newState) {
    if (newState < 0 || newState >= kStateCount)
        return;
    state = newState;
    biped->SetAnimation(GetStateImage(newState), false);
    biped->LoadImages();
    math::Vec2 min, max;
    // Measured after the animation and its images are set; if there are no bounds, Size stays as
    // it was.
    if (biped->GetBounds(min, max))
        owner->Size = max - min;
}

ItemVisual::~ItemVisual() {
    Release();
}

void ItemVisual::Release() {
    // Only an item this visual made is taken out of the room. One it merely found there is left
    // alone and just forgotten.
    if (item && owned) {
        hom::HOMRoomPool* pool = hom::HOMRoomPool::Existing();
        hom::HOMRoom* room = pool ? pool->GetCurrent(nullptr) : nullptr;
        // Only an item the room still lists is touched: a room being emptied may have deleted it.
        if (room && std::find(room->items.begin(), room->items.end(), item) != room->items.end())
            room->items.Remove(item, true);
    }
    item = nullptr;
    owned = false;
}

bool ItemVisual::HitTest(const math::Vec2& point) {
    return item && item->HitTest(point);
}

void ItemVisual::SetPosition(const math::Vec2& pos) {
    // Pos is a centre and the item is placed by its corner, hence the half size.
    if (item)
        item->SetPos(pos - item->size * 0.5f, true);
}

void ItemVisual::SetState(int newState) {
    state = newState;
    // The idle entry names the item itself, so a changed name swaps the item before any image is
    // applied. Other states only change the image of the item already attached.
    if (newState == 0 && !images[0].empty() && (!item || item->name != images[0]))
        Attach(images[0]);
    if (item && newState >= 0 && newState < kStateCount) {
        item->SetImage(images[newState]);
        owner->Size = item->size;
    }
}

void ItemVisual::Attach(const std::string& spec) {
    hom::HOMRoomPool* pool = hom::HOMRoomPool::Existing();
    hom::HOMRoom* room = pool ? pool->GetCurrent(nullptr) : nullptr;
    if (!room)
        return;
    // Without a current room the old item is kept; from here on it is given up even if no new one
    // can be made.
    Release();
    // An item already in the room is borrowed, and only a name not found there leads to a new one.
    if (hom::HOMItem* found = room->items.FindByName(spec)) {
        item = found;
        owned = false;
        return;
    }
    std::string name, kind, extra;
    std::unique_ptr<hom::HOMItem> made =
        hom::HOMItemFactory::Instance().CreateItem(spec, room, name, kind, extra);
    if (!made)
        return;
    made->Init(name, "", int(owner->Pos.x * screen::values.Width()),
               int(owner->Pos.y * screen::values.Height()), 0, 0, 0, extra);
    // The pointer passes to the room's list, and owned records that this visual must take the item
    // out again in Release.
    item = made.release();
    owned = true;
    room->items.Add(item);
    // Init was given Pos as whole coordinates for the corner; this centres the item on Pos now
    // that its size can be used.
    SetPosition(owner->Pos);
}

// ---- factories ----

namespace {
// A static inside a function is built on first use, so the factory does not depend on the order in
// which globals are set up.
std::unique_ptr<ObjectFactory>& ObjectSlot() {
    static std::unique_ptr<ObjectFactory> factory;
    return factory;
}
std::unique_ptr<VisualFactory>& VisualSlot() {
    static std::unique_ptr<VisualFactory> factory;
    return factory;
}
} // namespace

ObjectFactory::ObjectFactory() {
    Register(kObjectKinds[0], &MakeObject<PivotObject>);
    Register(kObjectKinds[1], &MakeObject<PickupObject>);
    Register(kObjectKinds[2], &MakeObject<SliderObject>);
    Register(kObjectKinds[3], &MakeObject<SwapObject>);
}

ObjectFactory& ObjectFactory::Instance() {
    if (!ObjectSlot())
        ObjectSlot() = std::make_unique<ObjectFactory>();
    return *ObjectSlot();
}

std::unique_ptr<PuzzleObject> ObjectFactory::Create(const std::string& kind, PuzzleSystem* system) {
    const ObjectFactory& factory = Instance();
    // Names the base class explicitly because the static Create of this class hides the inherited
    // one.
    std::unique_ptr<PuzzleObject> object =
        factory.num::MetaFactory1<PuzzleObject, PuzzleSystem*>::Create(kind, system);
    if (!object) {
        ELOG(MSG_ERROR) << "unable to create physics object " << kind;
        return nullptr;
    }
    // Uses the registered name; PuzzleObject::Save writes it as "Type", from which Load finds the
    // same kind again.
    object->kindName = factory.Find(kind)->typeName;
    return object;
}

void ObjectFactory::ListKinds(std::vector<std::string>& out) {
    Instance();
    // Adds to the list without clearing it, in the fixed order of kObjectKinds.
    for (const char* kind : kObjectKinds)
        out.push_back(kind);
}

VisualFactory::VisualFactory() {
    Register("sprite", &MakeVisual<SpriteVisual>);
    Register("biped", &MakeVisual<BipedVisual>);
    Register("item", &MakeVisual<ItemVisual>);
}

VisualFactory& VisualFactory::Instance() {
    if (!VisualSlot())
        VisualSlot() = std::make_unique<VisualFactory>();
    return *VisualSlot();
}

std::unique_ptr<PuzzleVisual> VisualFactory::Create(const std::string& kind, PuzzleObject* object) {
    const VisualFactory& factory = Instance();
    std::unique_ptr<PuzzleVisual> visual =
        factory.num::MetaFactory1<PuzzleVisual, PuzzleObject*>::Create(kind, object);
    if (!visual) {
        ELOG(MSG_ERROR) << "unable to create visual object " << kind;
        return nullptr;
    }
    visual->kindName = factory.Find(kind)->typeName;
    return visual;
}

} // namespace puzzle
