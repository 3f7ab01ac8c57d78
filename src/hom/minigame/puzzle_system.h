#pragma once
// A physics puzzle: movable objects, the target volumes they go into and the paths sliders run on. The
// system routes the pointer to the object under it, ticks and draws everything and tells whether every
// object sits where it belongs. Kinematic and pointer-driven: no forces, gravity or collision.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/spline2d.h"
#include "foundation/vec2.h"
#include "scene/game_base.h"

namespace script {
class LuaObject;
class WriteLua;
} // namespace script

namespace editor {
class Editor;
class EditorListeners;
} // namespace editor

namespace puzzle {

class PuzzleSystem;
class PuzzleObject;

// Elements in drawing order. While a pass runs, additions and removals are only recorded; Flush then
// appends the additions and carries out the removals, each in the order they came.
template <typename T> class PuzzleList {
public:
    explicit PuzzleList(bool owns = true) : owning(owns) { items.reserve(100); }
    ~PuzzleList() { Clear(); }
    PuzzleList(const PuzzleList&) = delete;
    PuzzleList& operator=(const PuzzleList&) = delete;

    void Add(T* element) {
        if (element == nullptr)
            return;
        if (inPass)
            additions.push_back(element);
        else
            items.push_back(element);
    }
    // Deletes only what it found, so a second removal of one element does nothing.
    void Remove(T* element, bool destroy) {
        if (inPass) {
            removals.emplace_back(element, destroy);
            return;
        }
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (*it == element) {
                items.erase(it);
                if (destroy && owning)
                    delete element;
                return;
            }
        }
    }
    void Clear() {
        if (inPass) {
            for (T* element : items)
                removals.emplace_back(element, true);
            return;
        }
        std::vector<T*> gone;
        gone.swap(items);
        gone.insert(gone.end(), additions.begin(), additions.end());
        additions.clear();
        removals.clear();
        if (owning)
            for (T* element : gone)
                delete element;
    }
    // visit(element) over the list, from the last element when reverse; changes wait for the end.
    template <typename Visit> void Pass(bool reverse, Visit&& visit) {
        const bool nested = inPass;
        inPass = true;
        const size_t count = items.size();
        for (size_t n = 0; n < count; ++n)
            visit(items[reverse ? count - 1 - n : n]);
        if (!nested) {
            inPass = false;
            Flush();
        }
    }
    void Flush() {
        std::vector<T*> added;
        added.swap(additions);
        for (T* element : added)
            items.push_back(element);
        std::vector<std::pair<T*, bool>> removed;
        removed.swap(removals);
        for (const auto& removal : removed)
            Remove(removal.first, removal.second);
    }

    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    T* operator[](size_t index) const { return items[index]; }
    typename std::vector<T*>::const_iterator begin() const { return items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items.end(); }
    bool InPass() const { return inPass; }

private:
    std::vector<T*> items;
    std::vector<T*> additions;
    std::vector<std::pair<T*, bool>> removals;
    bool owning;
    bool inPass = false;
};

// Volumes and paths.
class PuzzleElement {
public:
    explicit PuzzleElement(PuzzleSystem* owner) : system(owner) {}
    virtual ~PuzzleElement() = default;
    PuzzleElement(const PuzzleElement&) = delete;
    PuzzleElement& operator=(const PuzzleElement&) = delete;

    virtual void Render(const math::Vec2& /*offset*/, float /*scale*/) {}
    virtual void RenderDebug(const math::Vec2& offset, float scale) = 0;
    virtual void Tick(float /*dt*/) {}
    virtual void Save(script::WriteLua& writer) const = 0;
    virtual void Load(const script::LuaObject& table) = 0;
    virtual bool DeleteOnRemove() const { return true; }
    virtual bool IsDead() const { return dead != 0; }

    PuzzleSystem* system;
    int ID = -1;
    unsigned char dead = 0;
};

// A target area: the union of its rectangles.
class PuzzleVolume : public PuzzleElement {
public:
    struct Rect {
        math::Vec2 min;
        math::Vec2 max;
    };

    explicit PuzzleVolume(PuzzleSystem* owner) : PuzzleElement(owner) {}

    void RenderDebug(const math::Vec2& offset, float scale) override;
    void Save(script::WriteLua& writer) const override;
    void Load(const script::LuaObject& table) override;

    bool ContainsPoint(const math::Vec2& point) const { return FindRect(point) != nullptr; }
    const Rect* FindRect(const math::Vec2& point) const;
    // Each rotated corner of the object in some rectangle; the corners need not share one.
    bool ContainsObject(const PuzzleObject& object) const;
    math::Vec2 GetCentre() const { return boundsMin + (boundsMax - boundsMin) * 0.5f; }

    void AddRect(const math::Vec2& a, const math::Vec2& b);
    void RemoveRect(const Rect* rect);
    void Move(const math::Vec2& delta);
    void Grow(const math::Vec2& delta);
    void SetDead(bool on);
    void AssignNextID();
    // Without rectangles the volume dies and no object keeps it.
    void RecalcBounds();

    void AddOccupant(PuzzleObject* object);
    void RemoveOccupant(PuzzleObject* object);

    math::Vec2 boundsMin;
    math::Vec2 boundsMax;
    std::vector<Rect> rects;
    std::vector<PuzzleObject*> occupants;
};

// A curve for sliders.
class PuzzlePath : public PuzzleElement {
public:
    explicit PuzzlePath(PuzzleSystem* owner) : PuzzleElement(owner), spline(0.001f) {}

    void RenderDebug(const math::Vec2& offset, float scale) override;
    void Save(script::WriteLua& writer) const override;
    void Load(const script::LuaObject& table) override;

    void CopyFrom(const math::Spline2D& other);
    // The nearest segment within 15 pixels, or -1.
    int FindNearestSegment(const math::Vec2& point);
    void AssignNextID();

    math::SplineCache2D spline;
};

class PuzzleSystem : public editor::GameBase {
public:
    static constexpr int kKeyF4 = 115;

    PuzzleSystem();
    ~PuzzleSystem() override;
    PuzzleSystem(const PuzzleSystem&) = delete;
    PuzzleSystem& operator=(const PuzzleSystem&) = delete;

    // Writes the puzzle file; false when it cannot be opened.
    bool Save(const std::string& path) override;
    // Runs a puzzle file and appends what it holds; false when it does not run.
    bool Load(const std::string& path) override;
    // Empties the three lists.
    bool Reset() override;
    const char* GetTypeName() const override { return "puzzle"; }
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float scale);
    virtual void RenderDebug(const math::Vec2& offset, float scale);
    virtual void OnMouseDown(int button, const math::Vec2& position);
    virtual void OnMouseUp(int button, const math::Vec2& position);
    virtual void OnMouseMove(const math::Vec2& /*from*/, const math::Vec2& /*to*/) {}
    virtual void OnKey(int keyCode);

    // The first live object whose HitTest takes the puzzle point, from the last when order < 0.
    PuzzleObject* ObjectAt(const math::Vec2& point, int order) const;
    // The first live volume with a rectangle holding the point, from the last when order < 0.
    PuzzleVolume* VolumeAt(const math::Vec2& point, int order) const;
    // The first live path passing within reach of the point, from the last when order < 0.
    PuzzlePath* PathAt(const math::Vec2& point, int order) const;
    bool AllCorrect() const;
    // Solved and nothing held.
    bool IsSolved() const { return held == nullptr && AllCorrect(); }
    // The physics-puzzle editor for this system; the caller (the editor framework) owns it.
    std::unique_ptr<editor::Editor> OpenEditor();
    // The stand-alone editor (F4), kept by the system until it asks to close. No host feeds it: it hears
    // the keyboard and the mouse itself.
    editor::Editor* OpenOwnEditor();
    void ForgetEditor();
    // An editor that opens on the puzzle; the puzzle lets go of what it held.
    void SetEditor(editor::Editor* open) {
        editor = open;
        held = nullptr;
    }
    editor::Editor* GetEditor() const { return editor; }
    void DropVolumeEverywhere(PuzzleVolume* volume);
    // Marks the path for removal; the sliders on it let it go first.
    void RemovePath(PuzzlePath* path);
    // Draws the objects, volumes and paths for editing.
    void RenderEditor(const math::Vec2& offset, float scale) { RenderDebug(offset, scale); }
    int NextFreeObjectID() const;
    int NextFreeVolumeID() const;
    int NextFreePathID() const;
    PuzzlePath* FindPath(int id) const;
    // A live volume of that ID, searched from the last.
    PuzzleVolume* FindVolume(int id) const;
    // A screen point in puzzle coordinates, by the last Render's offset and scale.
    math::Vec2 ToPuzzle(const math::Vec2& screen) const { return renderOffset + screen / renderScale; }
    PuzzleObject* GetHeld() const { return held; }

    // Objects go before the volumes when the lists are emptied: swap objects leave their volumes.
    PuzzleList<PuzzleVolume> volumes;
    PuzzleList<PuzzlePath> paths;
    PuzzleList<PuzzleObject> objects;
    PuzzleObject* held = nullptr;
    math::Vec2 renderOffset{0.0f, 0.0f};
    float renderScale = 1.0f;

private:
    editor::Editor* editor = nullptr;
    // The editor F4 opened: no framework holds it.
    std::unique_ptr<editor::Editor> ownEditor;
    // What it hears; gone before the editor.
    std::unique_ptr<editor::EditorListeners> ownInput;
};

} // namespace puzzle
