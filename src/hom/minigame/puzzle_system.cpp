// The physics puzzle system, its volumes and paths. Puzzle files are read and written in puzzle_file.cpp.
#include "hom/minigame/puzzle_system.h"

#include <algorithm>

#include "scene/editor_listeners.h"
#include "foundation/screen_values.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "hom/minigame/puzzle_object.h"
#include "scene/editor.h"

namespace puzzle {

namespace {

constexpr uint32_t kVolumeColour = 0xFF323232u;
constexpr uint32_t kPathColour = 0xFF646464u;
// Objects this far outside the screen (in screens) are not drawn.
constexpr float kCullMargin = 1.0f;

// Tries 0, 1, 2 and so on and rescans the list for each candidate, so IDs 0, 1 and 3 give 2 and an
// empty list gives 0. Dead elements still in the list keep their IDs taken.
template <typename T> int LowestFreeID(const PuzzleList<T>& list) {
    for (int n = 0;; ++n) {
        bool used = false;
        for (const T* element : list)
            if (element->ID == n) {
                used = true;
                break;
            }
        if (!used)
            return n;
    }
}

// The tick pass from the last element to the first, then the purge of the dead ones.
template <typename T> void TickAndPurge(PuzzleList<T>& list, float dt, PuzzleObject** held) {
    // Running inside Pass lets a Tick add or remove elements: the list records the change and
    // applies it when the pass ends.
    list.Pass(true, [dt](T* element) { element->Tick(dt); });
    // A second pass, because an element may be marked dead by another one's Tick after its own
    // turn has gone by.
    list.Pass(true, [&list, held](T* element) {
        if (!element->IsDead())
            return;
        // The held pointer has to go before the object is deleted, or the next tick would use
        // freed memory. Comparing through void* lets the same template compile for volumes and
        // paths, whose callers pass no held pointer.
        if (held && *held == static_cast<void*>(element))
            *held = nullptr;
        list.Remove(element, element->DeleteOnRemove());
    });
}

} // namespace

// ---- volume ----

const PuzzleVolume::Rect* PuzzleVolume::FindRect(const math::Vec2& p) const {
    // Edges count as inside, and where rectangles overlap the first one added wins. The result
    // points into rects, so it is valid until that vector changes.
    for (const Rect& rect : rects)
        if (rect.min.x <= p.x && p.x <= rect.max.x && rect.min.y <= p.y && p.y <= rect.max.y)
            return &rect;
    return nullptr;
}

bool PuzzleVolume::ContainsObject(const PuzzleObject& object) const {
    math::Vec2 corners[4];
    object.GetCorners(corners);
    for (const math::Vec2& corner : corners)
        if (!ContainsPoint(corner))
            return false;
    return true;
}

void PuzzleVolume::RenderDebug(const math::Vec2& offset, float scale) {
    dd::DebugDraw& debug = dd::DebugDraw::Instance();
    for (const Rect& rect : rects) {
        // The reverse of ToPuzzle: with offset 1 and scale 2, puzzle x 1.5 is drawn at (1.5 - 1) *
        // 2 = 1, and ToPuzzle turns 1 back into 1 + 1 / 2 = 1.5.
        const math::Vec2 a = (rect.min - offset) * scale;
        const math::Vec2 b = (rect.max - offset) * scale;
        debug.AddBox2D(a, b, kVolumeColour, false);
        FontManager::Instance().Print(a + (b - a) * 0.5f, "%i", ID);
    }
}

void PuzzleVolume::AddRect(const math::Vec2& a, const math::Vec2& b) {
    // The two points may be any opposite corners: (3, 1) and (1, 2) are stored as min (1, 1) and
    // max (3, 2). FindRect matches nothing in a rectangle whose min exceeds its max.
    rects.push_back({math::Vec2(std::min(a.x, b.x), std::min(a.y, b.y)),
                     math::Vec2(std::max(a.x, b.x), std::max(a.y, b.y))});
    RecalcBounds();
}

void PuzzleVolume::RemoveRect(const Rect* rect) {
    // Matched by address, so rect has to come from this volume, as FindRect returns it. The erase
    // moves later rectangles, which makes other Rect pointers stale, and taking out the last one
    // kills the volume through RecalcBounds.
    for (auto it = rects.begin(); it != rects.end(); ++it) {
        if (&*it == rect) {
            rects.erase(it);
            break;
        }
    }
    RecalcBounds();
}

void PuzzleVolume::Move(const math::Vec2& delta) {
    for (Rect& rect : rects) {
        rect.min = rect.min + delta;
        rect.max = rect.max + delta;
    }
    RecalcBounds();
}

void PuzzleVolume::Grow(const math::Vec2& delta) {
    // Half the delta goes to each side, so the centre stays. Shrinking past zero turns the
    // rectangle over: 1 to 2 with a delta of -1.5 becomes min 1.75 and max 1.25, which the swap
    // puts right as 1.25 to 1.75.
    for (Rect& rect : rects) {
        rect.max = rect.max + delta * 0.5f;
        rect.min = rect.min - delta * 0.5f;
        if (rect.min.x > rect.max.x)
            std::swap(rect.min.x, rect.max.x);
        if (rect.min.y > rect.max.y)
            std::swap(rect.min.y, rect.max.y);
    }
    RecalcBounds();
}

void PuzzleVolume::SetDead(bool on) {
    // This sets the mark; the memory goes in the system's next purge. The objects drop their
    // references at once, since they would dangle after that purge.
    dead = on ? 1 : 0;
    if (on && system)
        system->DropVolumeEverywhere(this);
}

void PuzzleVolume::AssignNextID() {
    // Clearing the old ID first keeps the volume from blocking itself: among 0, 1 and 2, the one
    // with 1 gets 1 again instead of 3.
    ID = -1;
    ID = system->NextFreeVolumeID();
}

void PuzzleVolume::RecalcBounds() {
    if (rects.empty()) {
        SetDead(true);
        return;
    }
    // Starting from a real rectangle rather than from zero keeps the origin out of the bounds, and
    // so out of GetCentre, when no rectangle reaches it.
    boundsMin = rects.front().min;
    boundsMax = rects.front().max;
    for (const Rect& rect : rects) {
        boundsMin = math::Vec2(std::min(boundsMin.x, rect.min.x), std::min(boundsMin.y, rect.min.y));
        boundsMax = math::Vec2(std::max(boundsMax.x, rect.max.x), std::max(boundsMax.y, rect.max.y));
    }
}

void PuzzleVolume::AddOccupant(PuzzleObject* object) {
    // Entered once at most, so the single erase in RemoveOccupant is enough to forget the object.
    if (std::find(occupants.begin(), occupants.end(), object) == occupants.end())
        occupants.push_back(object);
}

void PuzzleVolume::RemoveOccupant(PuzzleObject* object) {
    auto it = std::find(occupants.begin(), occupants.end(), object);
    if (it != occupants.end())
        occupants.erase(it);
}

// ---- path ----

void PuzzlePath::RenderDebug(const math::Vec2& offset, float scale) {
    dd::DebugDraw::Instance().AddSpline(&spline, 0.01f, kPathColour, false, offset, scale);
}

void PuzzlePath::CopyFrom(const math::Spline2D& other) {
    // The points are cleared before the copy, so other must not be this path's own spline.
    spline.Clear();
    for (int i = 0; i < other.GetPointCount(); ++i) {
        const math::Spline2D::Point* point = other.GetPoint(i);
        spline.AddPoint(math::Vec2(point->x, point->y));
    }
    spline.interpolation = other.interpolation;
}

int PuzzlePath::FindNearestSegment(const math::Vec2& point) {
    int index = -1;
    math::Vec2 at;
    if (!spline.FindNearestSegment(point, index, at, 15.0f * screen::values.inverseHeight))
        return -1;
    return index;
}

void PuzzlePath::AssignNextID() {
    ID = -1;
    ID = system->NextFreePathID();
}

// ---- system ----

PuzzleSystem::PuzzleSystem() = default;

PuzzleSystem::~PuzzleSystem() {
    // The listeners were built on the editor and have to go before it. An editor still attached
    // after that belongs to someone else and may outlive the puzzle, so it is told that the puzzle
    // is gone.
    ownInput.reset();
    ownEditor.reset();
    if (editor)
        editor->OnEditedChange(editor::Editor::EditedChange::Gone);
    editor = nullptr;
    held = nullptr;
    objects.Clear();
    paths.Clear();
    volumes.Clear();
}

bool PuzzleSystem::Reset() {
    // The held object goes with the list.
    held = nullptr;
    objects.Clear();
    paths.Clear();
    volumes.Clear();
    return true;
}

void PuzzleSystem::Tick(float dt) {
    // Objects tick and are purged first, while the volumes and paths they point to still exist. A
    // volume that dies during an object's Tick is deleted later in this same call.
    TickAndPurge(objects, dt, &held);
    TickAndPurge(volumes, dt, nullptr);
    TickAndPurge(paths, dt, nullptr);
    // The held object is drawn above all others and found first.
    if (held && !objects.empty() && objects[objects.size() - 1] != held) {
        // Passing false moves the object without deleting it: with A held, the order A, B, C
        // becomes B, C, A.
        objects.Remove(held, false);
        objects.Add(held);
    }
    // An editor hosted by the room layout editor is run by its host; the others by the puzzle.
    if (editor && editor->TickedByEdited())
        editor->Update(dt);
    if (ownEditor && ownEditor->IsCloseRequested()) {
        // Input stops first. Moving the editor into a local leaves ownEditor empty while Close
        // runs, and the editor is destroyed at the end of this block.
        ownInput.reset();
        std::unique_ptr<editor::Editor> closing = std::move(ownEditor);
        closing->Close();
    }
}

void PuzzleSystem::Render(const math::Vec2& offset, float scale) {
    // Kept for ToPuzzle, so that the pointer is measured against what was last drawn. ToPuzzle
    // divides by the scale, which therefore must not be zero.
    renderOffset = offset;
    renderScale = scale;
    objects.Pass(false, [&](PuzzleObject* object) {
        if (object->IsOnScreen(offset, scale, kCullMargin))
            object->Render(offset, scale);
    });
    volumes.Pass(false, [&](PuzzleVolume* volume) { volume->Render(offset, scale); });
    paths.Pass(false, [&](PuzzlePath* path) { path->Render(offset, scale); });
    // Only the editor the puzzle keeps: a framework draws the ones it holds.
    if (ownEditor)
        ownEditor->Render(offset, scale);
}

void PuzzleSystem::RenderDebug(const math::Vec2& offset, float scale) {
    objects.Pass(false, [&](PuzzleObject* object) { object->RenderDebug(offset, scale); });
    volumes.Pass(false, [&](PuzzleVolume* volume) { volume->RenderDebug(offset, scale); });
    paths.Pass(false, [&](PuzzlePath* path) { path->RenderDebug(offset, scale); });
}

void PuzzleSystem::OnMouseDown(int /*button*/, const math::Vec2& position) {
    // A press on empty space clears the held object, since ObjectAt then returns null. The -1
    // searches from the last drawn object, so the topmost one under the pointer is taken.
    if (!editor)
        held = ObjectAt(ToPuzzle(position), -1);
}

void PuzzleSystem::OnMouseUp(int /*button*/, const math::Vec2& /*position*/) {
    if (!editor)
        held = nullptr;
}

void PuzzleSystem::OnKey(int keyCode) {
    if (editor || keyCode != kKeyF4)
        return;
    OpenOwnEditor();
}

PuzzleObject* PuzzleSystem::ObjectAt(const math::Vec2& point, int order) const {
    const size_t count = objects.size();
    for (size_t n = 0; n < count; ++n) {
        // With three objects and a negative order the indices run 2, 1, 0; otherwise 0, 1, 2.
        PuzzleObject* object = objects[order < 0 ? count - 1 - n : n];
        if (!object->IsDead() && object->HitTest(point))
            return object;
    }
    return nullptr;
}

PuzzleVolume* PuzzleSystem::VolumeAt(const math::Vec2& point, int order) const {
    const size_t count = volumes.size();
    for (size_t n = 0; n < count; ++n) {
        PuzzleVolume* volume = volumes[order < 0 ? count - 1 - n : n];
        if (!volume->IsDead() && volume->ContainsPoint(point))
            return volume;
    }
    return nullptr;
}

PuzzlePath* PuzzleSystem::PathAt(const math::Vec2& point, int order) const {
    const size_t count = paths.size();
    for (size_t n = 0; n < count; ++n) {
        PuzzlePath* path = paths[order < 0 ? count - 1 - n : n];
        // Segment 0 is a hit too; -1 is what signals a miss.
        if (!path->IsDead() && path->FindNearestSegment(point) >= 0)
            return path;
    }
    return nullptr;
}

void PuzzleSystem::RemovePath(PuzzlePath* path) {
    if (!path)
        return;
    // A slider would otherwise keep running on a path that is gone.
    for (PuzzleObject* object : objects)
        if (auto* slider = dynamic_cast<SliderObject*>(object); slider && slider->path == path)
            slider->path = nullptr;
    // The path stays in the list, marked, until the purge in Tick deletes it.
    path->dead = 1;
}

bool PuzzleSystem::AllCorrect() const {
    // A puzzle without objects counts as correct. The base class answers false, so one object of a
    // kind that does not override IsCorrect keeps the puzzle unsolved.
    for (const PuzzleObject* object : objects)
        if (!object->IsCorrect())
            return false;
    return true;
}

std::unique_ptr<editor::Editor> PuzzleSystem::OpenEditor() {
    // The stand-alone editor is closed before another is made, its listeners first because they
    // refer to it.
    ownInput.reset();
    ownEditor.reset();
    return editor::MakeEditor("physics puzzle", this);
}

editor::Editor* PuzzleSystem::OpenOwnEditor() {
    ownEditor = OpenEditor();
    // Without an editor there is nothing to listen for, and the caller gets null.
    if (ownEditor)
        ownInput = std::make_unique<editor::EditorListeners>(*ownEditor);
    return ownEditor.get();
}

void PuzzleSystem::ForgetEditor() {
    editor = nullptr;
}

void PuzzleSystem::DropVolumeEverywhere(PuzzleVolume* volume) {
    for (PuzzleObject* object : objects)
        object->RemoveVolume(volume);
}

int PuzzleSystem::NextFreeObjectID() const {
    return LowestFreeID(objects);
}

int PuzzleSystem::NextFreeVolumeID() const {
    return LowestFreeID(volumes);
}

int PuzzleSystem::NextFreePathID() const {
    return LowestFreeID(paths);
}

PuzzlePath* PuzzleSystem::FindPath(int id) const {
    // The test comes before the decrement, so the unsigned index stops after 0 instead of
    // wrapping, and an empty list is skipped. Where IDs repeat, the path added last is found.
    for (size_t n = paths.size(); n-- > 0;)
        if (paths[n]->ID == id)
            return paths[n];
    return nullptr;
}

PuzzleVolume* PuzzleSystem::FindVolume(int id) const {
    for (size_t n = volumes.size(); n-- > 0;)
        if (volumes[n]->ID == id && !volumes[n]->IsDead())
            return volumes[n];
    return nullptr;
}

} // namespace puzzle
