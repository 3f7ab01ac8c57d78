#pragma once
// The tangram's data classes: element bases (one shape with its rotation rules), elements (placed copies
// of a base), element sets (room items made of elements that turn about a pivot in equal steps), the
// outline that pieces snap onto, and the grid: the bases plus a lattice of candidate element positions.
// Rotations are whole steps of a turn divided into steps-per-turn parts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "hom/rooms/hom_item.h"
#include "scene/game_base.h"
#include "ui/ui_sprite.h"

namespace editor {
class Editor;
}

namespace script {
class LuaObject;
class WriteLua;
} // namespace script

namespace hom {

class HOMTangramGrid;
class HOMTangramElementEditor;

// Steps per turn a shape may have; anything else reads as 1.
inline constexpr int kTangramMaxSteps = 12;
// The lattice grows no further than this many slots.
inline constexpr int kTangramMaxSlots = 10000;

// Steps in 1..12, else 1: a count of 0 would divide by zero wherever a rotation is taken modulo it.
int TangramSteps(int steps);
// value modulo count, in 0..count-1 also for negative values.
int TangramWrap(int value, int count);

class HOMTangramElementBase {
public:
    HOMTangramElementBase() = default;
    HOMTangramElementBase(const HOMTangramElementBase&) = delete;
    HOMTangramElementBase& operator=(const HOMTangramElementBase&) = delete;

    // 1..12 sets both the steps per turn and the period; other values change nothing.
    void SetRotationCount(int n);
    // Taken only when 1..12 and a divisor of the steps per turn.
    void SetPeriod(int n);
    bool SameRotation(int a, int b) const;
    // point relative to the element's position.
    bool HitTest(const math::Vec2& point, int rotation);
    void Render(const math::Vec2& position, uint32_t colour, int rotation);
    bool LoadImage(const std::string& name);
    void Save(script::WriteLua& writer) const;
    void Load(const script::LuaObject& table);

    int GetStepsPerTurn() const { return stepsPerTurn; }
    int GetPeriod() const { return period; }
    // The period the rotation tests use: one that does not divide the steps per turn means none.
    int GetEffectivePeriod() const;
    math::Vec2 GetImageSize() const;
    std::string GetImageName() const;

    int index = -1;
    ui::UISprite image;

private:
    int stepsPerTurn = 1;
    int period = 1;
};

class HOMTangramElement {
public:
    virtual ~HOMTangramElement() = default;

    bool HitTest(const math::Vec2& point);
    void Render(uint32_t colour);
    // Same base, same rotation modulo the base's period and the same place.
    static bool Coincides(const HOMTangramElement& a, const HOMTangramElement& b);
    // As Coincides, but each axis closer than tolerance x the size of a's base image (strictly).
    static bool Fits(const HOMTangramElement& a, const HOMTangramElement& b, float tolerance);
    int GetBaseIndex() const { return base ? base->index : -1; }

    HOMTangramElementBase* base = nullptr;
    // Centre of the base image.
    math::Vec2 position;
    // From the set's pivot at the set's step 0.
    math::Vec2 offset;
    int rotation = 0;
    bool selected = false;
};

// An element of the outline: it knows the piece element lying on it.
class HOMTangramOutlineElement : public HOMTangramElement {
public:
    HOMTangramElement* coveredBy = nullptr;
};

class HOMTangramElementSet : public HOMItem {
public:
    // Adds itself to the room's items (the room's list owns it then).
    HOMTangramElementSet(HOMRoom* room, HOMTangramGrid* grid);
    ~HOMTangramElementSet() override;

    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2& point) override;
    void SetPos(const math::Vec2& position, bool absolute) override;
    void SetImage(const std::string& imageName) override;

    // The coinciding element of the set, else a new copy of element.
    virtual HOMTangramElement* AddElement(const HOMTangramElement& element);
    virtual void RemoveElement(const HOMTangramElement& element);
    virtual HOMTangramElement* GetElement(int index) const;
    virtual HOMTangramElement* FindCoincidingElement(const HOMTangramElement& element) const;
    virtual int GetElementCount() const { return int(elements.size()); }
    virtual std::string GetImageName() const;
    // The writer stands inside the set's own table.
    virtual bool Save(script::WriteLua& writer) const;
    virtual void Load(const script::LuaObject& table);
    virtual void RecomputeBounds();
    virtual void Clear();
    virtual std::unique_ptr<HOMTangramElement> NewElement() const;

    using HOMItem::SetRotation;
    // Turns the set to the step (modulo the steps per turn) about its pivot.
    void SetRotation(int step);
    // One step further round: (step + 1) modulo the steps per turn.
    void RotateStep() { SetRotation(TangramWrap(currentStep + 1, stepsPerTurn)); }
    void ToggleElementSelectionAt(const math::Vec2& point, bool all);
    // Shifts the set's picture; nothing without one.
    void MoveSprite(const math::Vec2& delta);
    void SetSprite(const std::string& imageName) { SetImage(imageName); }
    void SetStepsPerTurn(int steps) { stepsPerTurn = TangramSteps(steps); }
    int GetStepsPerTurn() const { return stepsPerTurn; }
    int GetCurrentStep() const { return currentStep; }
    HOMTangramGrid* GetGrid() const { return grid; }
    const std::vector<std::unique_ptr<HOMTangramElement>>& GetElements() const { return elements; }

    uint32_t elementColour = 0xFF3C0064u;
    bool marked = false;
    bool debugBox = false;
    math::Vec2 pivot{0.0f, 0.0f};
    math::Vec2 imageOffset{0.0f, 0.0f};
    bool recentreImage = false;
    ui::UISprite ownImage;

protected:
    // The room point in room space.
    math::Vec2 ToRoomPoint(const math::Vec2& point) const;
    void RenderElements(const math::Vec2& offset, float zoom, bool outline);
    void RenderDebugBox(const math::Vec2& offset, float zoom);

    std::vector<std::unique_ptr<HOMTangramElement>> elements;
    HOMTangramGrid* grid = nullptr;
    int currentStep = 0;
    int stepsPerTurn = 1;
    // Goes up whenever elements are added, removed or moved by the set, so that a copy of their places
    // knows when it is out of date.
    uint64_t placesChanged = 1;
};

class HOMTangramOutline : public HOMTangramElementSet {
public:
    HOMTangramOutline(HOMRoom* room, HOMTangramGrid* grid);

    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    HOMTangramElement* AddElement(const HOMTangramElement& element) override;
    void Clear() override;
    std::unique_ptr<HOMTangramElement> NewElement() const override;
    virtual void SetShowGrid(bool on) { showGrid = on; }

    // Moves the piece so that its first element lies on its outline element and covers the outline
    // elements it fits; false (the piece back where it was, nothing covered) when one does not fit.
    bool TrySnapPiece(HOMTangramElementSet& piece);
    void ReleasePiece(const HOMTangramElementSet& piece);
    bool IsComplete() const;
    HOMTangramOutlineElement* GetOutlineElement(int index) const;

    bool showGrid = false;

private:
    // The snap walks every element's place in order: it reads them packed, and the bases among them once.
    // The copy follows the set's own changes (placesChanged); elements are moved through the set.
    void PackPlaces();

    std::vector<math::Vec2> packedPlaces;
    std::vector<const HOMTangramElementBase*> packedBases;
    uint64_t packedAt = 0;
    std::vector<size_t> noted;
};

class HOMTangramPiece : public HOMTangramElementSet {
public:
    HOMTangramPiece(HOMRoom* room, HOMTangramGrid* grid);
    ~HOMTangramPiece() override;

    bool placed = false;
};

// A placed base of the grid file with the lattice vectors that repeat it.
struct HOMTangramGridElement {
    HOMTangramElementBase* base = nullptr;
    std::vector<math::Vec2> displacements;
    int rotation = 0;
    math::Vec2 position;
};

struct HOMTangramSlot {
    HOMTangramElement* element = nullptr;
    HOMTangramGridElement* source = nullptr;
    bool selected = false;
};

class HOMTangramGrid : public editor::GameBase {
public:
    HOMTangramGrid();
    ~HOMTangramGrid() override;
    HOMTangramGrid(const HOMTangramGrid&) = delete;
    HOMTangramGrid& operator=(const HOMTangramGrid&) = delete;

    bool Save(const std::string& path) override;
    bool Load(const std::string& path) override;
    bool Reset() override;
    const char* GetTypeName() const override { return "gamebase"; }
    virtual void OnEditorClosed();

    void Update();
    void RebuildSlots();
    // The first slot element that element fits (within 0.1 of its size), or none.
    HOMTangramElement* MatchesAnySlot(const HOMTangramElement& element) const;
    void RenderSlots(const math::Vec2& offset, float zoom);
    void ToggleSelectionAt(const math::Vec2& point, bool all);
    void GetSelectedPieces(std::vector<HOMTangramElement*>& out) const;

    // Editing (each marks the grid changed).
    HOMTangramGridElement* AddElement(const ui::UISprite& holder, int rotation);
    void RemoveElement(HOMTangramGridElement* element);
    void SetRotationCount(int n);
    int RotateElement(HOMTangramGridElement* element, int steps);
    void SetElementPos(HOMTangramGridElement* element, const math::Vec2& position);
    int SetDisplacement(HOMTangramGridElement* element, int index, const math::Vec2& vector);
    math::Vec2 GetDisplacement(const HOMTangramGridElement* element, int index) const;
    void ClearDisplacements(HOMTangramGridElement* element);

    // As read from or written to the file; the rotations use GetStepsPerTurn.
    int GetRotationCount() const { return stepsPerTurn; }
    int GetStepsPerTurn() const { return TangramSteps(stepsPerTurn); }
    HOMTangramElementBase* GetBase(int index) const;
    const std::vector<std::unique_ptr<HOMTangramElementBase>>& GetBases() const { return bases; }
    const std::vector<std::unique_ptr<HOMTangramGridElement>>& GetGridElements() const {
        return gridElements;
    }
    const std::vector<std::unique_ptr<HOMTangramSlot>>& GetSlots() const { return slots; }
    // The open element editor (HOMTangramElementEditor::Open), or none.
    editor::Editor* GetEditor() const { return editor; }
    const std::string& GetName() const { return name; }
    // The name a grid written to the path takes: its folder and file name.
    void SetNameFromPath(const std::string& path);

    bool changed = false;
    const math::Vec2 boundsMin{0.2f, 0.15f};
    const math::Vec2 boundsMax{0.8f, 0.8f};

private:
    friend class HOMTangramElementEditor;

    int stepsPerTurn = 1;
    std::string name;
    std::vector<std::unique_ptr<HOMTangramElementBase>> bases;
    std::vector<std::unique_ptr<HOMTangramGridElement>> gridElements;
    std::vector<std::unique_ptr<HOMTangramElement>> slotElements;
    std::vector<std::unique_ptr<HOMTangramSlot>> slots;
    editor::Editor* editor = nullptr;
    // While the element editor is open its undo snapshots and temporary files are written through Save:
    // they must not rename the grid that the tangram file names.
    bool keepsName = false;
};

// A file picked in a dialog as the content names it: its folder and file name, "tangram/cell.png".
std::string TangramAssetName(const std::string& path);

} // namespace hom
