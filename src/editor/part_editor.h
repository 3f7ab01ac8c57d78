#pragma once
// The particle-system editor that a room of a developer profile opens with F3: one ".p2d" system keeps
// emitting while its groups are placed, sized and given their image, speeds, sizes, lifespans, gravity,
// speed stretching and colour ramp with the mouse.
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_main.h"
#include "editor/spline_brush.h"
#include "foundation/color.h"
#include "foundation/vec2.h"
#include "scene/game_base.h"
#include "ui/ui_sprite.h"

namespace part2d {

class Part2DEmitter;
class ParticleGroup;
class ParticleSystem;
class PartEditor;

// The edited scene: saves and loads go to its own editor's system (each room keeps its own editor, so
// another room's may be open as well).
class PartScene : public editor::GameBase {
public:
    explicit PartScene(PartEditor* owner) : owner(owner) {}
    bool Save(const std::string& path) override;
    bool Load(const std::string& path) override;
    bool Reset() override { return false; }

private:
    PartEditor* owner;
};

class PartEditor : public editor::EditorMain {
public:
    static constexpr const char* DefaultTexture = "effects/default_part.png";
    static constexpr const char* kHelp =
        "Editor Help [H]:\t\t\t\t\t\t\n(1) : Create/delete groups\t\t\t\t\n(2) : Set "
        "Texture\t\t\t\t\t\t\n(3) : "
        "Set Initial force\t\t\t\t\n(4) : Set intial and final size\t\t\n(5) : Gravity\t\t\t\t\t\t\t\n(6) : "
        "Min/Max lifespan\t\t\t\t\t\n(7) : Stretch particle speed\t\t\t\n(0) : Color "
        "ramp\t\t\t\t\t\t\n\t\t\t\t"
        "\t\t\t\t\t\t\nTAB : Toggle continuous/burst generation \n(A) : Toggle additive blending "
        "on/off\t\n(R) "
        ": Toggle force rectangular on/off\t\n(S) : Toggle force constant size on/off\t\n(F) : Force single "
        "offset on/off\t\t\n\t\t\t\t\t\t\t\t\t\t\n(U) : Toggle UI off\t\t\t\t\t\n(H) : Toggle Help text "
        "off\t\t\t\t\n(D) : Toggle Debug Draw on/off\t\t\t\n(F9)\t: Save\t\t\t\t\t\t\t\n(F10)  : "
        "Load\t\t\t\t\t\t\t\n";

    // The open particle editor, or null.
    static inline PartEditor* Instance = nullptr;

    // Edits the given system (it stays the caller's), or a new empty one that the editor owns.
    explicit PartEditor(ParticleSystem* given = nullptr);
    ~PartEditor() override;

    void Update(float dt) override;
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnKeyDown(int key) override;
    bool BeforeSave(const std::string& path) override;
    void AfterSave() override;

    // Takes the file's system when it has at least one group; otherwise keeps the current one.
    bool LoadSystem(const std::string& path);
    bool GetGroupBox(int index, math::Vec2& min, math::Vec2& max) const;
    // The first group whose pick box holds the point, or null.
    ParticleGroup* GroupAt(const math::Vec2& point) const;
    math::Vec2 GroupCentre(const ParticleGroup& group) const;

    ParticleSystem* GetSystem() const { return system; }
    Part2DEmitter* GetEmitter() const { return emitter.get(); }
    bool OwnsSystem() const { return ownedSystem != nullptr; }

    ParticleGroup* selected = nullptr;
    bool forceSingleOffset = false;

private:
    void MakeEmitter();

    std::unique_ptr<PartScene> scene;
    // Set when the editor made or loaded the system; a given one is never deleted here.
    std::unique_ptr<ParticleSystem> ownedSystem;
    ParticleSystem* system = nullptr;
    std::unique_ptr<Part2DEmitter> emitter;
    std::string savingTo;
};

class GroupBrush : public editor::EditorBrush {
public:
    static constexpr const char* kHelp =
        "[LMB]:\tSelect group \n[RMB]: Delete group \n[CTRL+LMB]: Create new group\n[ALT+LMB]: Resize "
        "group\n[SHIFT+MOVE]: Move Group\n[UP/DOWN]: Increase/Decrease the number of particle\n";

    explicit GroupBrush(PartEditor* owner);

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void Update(float dt) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;

    float count = 100.0f;

private:
    PartEditor* owner;
};

class SpriteSelectBrush : public editor::EditorBrush {
public:
    explicit SpriteSelectBrush(PartEditor* owner);

    void Render(const math::Vec2& /*viewOffset*/, float /*zoom*/) override {}
    void OnSelect(const std::string& name) override;

private:
    PartEditor* owner;
};

// A brush of N nodes clicked one after the other around the selected group; the group follows the
// pointer live, and the click past the last node finishes the brush.
class NodeBrush : public editor::EditorBrush {
public:
    NodeBrush(PartEditor* owner, int nodeCount);

    void Update(float dt) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;

    virtual void UpdateNodes() = 0;
    virtual std::string GetNodeLabel(int i) = 0;
    virtual void ApplyToGroup() = 0;

    int index = 0;
    const int count;
    // One more than the nodes: the finishing click's frame still writes at the index past the last.
    std::vector<math::Vec2> nodes;

protected:
    ParticleGroup* Group() const;
    math::Vec2 Centre() const;

    PartEditor* owner;
};

// Nodes are points: each draws as a line from the group centre.
class Force2Brush : public NodeBrush {
public:
    static constexpr const char* kHelp = "[LMB]:\tDefine min/max nodes \n[RMB]: Clear last node nodes ";

    Force2Brush(PartEditor* owner, int nodeCount);

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void UpdateNodes() override;
};

// Nodes are sizes: each draws as a box around its own anchor.
class Box2Brush : public NodeBrush {
public:
    static constexpr const char* kHelp = "[LMB]:\tDefine Size \n[RMB]: Clear any set nodes ";

    Box2Brush(PartEditor* owner, int nodeCount);

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void UpdateNodes() override;
    virtual math::Vec2 GetNodeAnchor(int i) = 0;
};

class InitialForceBrush : public Force2Brush {
public:
    explicit InitialForceBrush(PartEditor* owner) : Force2Brush(owner, 2) {}
    std::string GetNodeLabel(int) override { return std::string(); }
    void ApplyToGroup() override;
};

class ParticleSizeBrush : public Box2Brush {
public:
    explicit ParticleSizeBrush(PartEditor* owner) : Box2Brush(owner, 4) {}
    math::Vec2 GetNodeAnchor(int i) override;
    std::string GetNodeLabel(int i) override;
    void ApplyToGroup() override;
};

class GravityBrush : public Force2Brush {
public:
    explicit GravityBrush(PartEditor* owner);
    std::string GetNodeLabel(int) override { return "gravity"; }
    void ApplyToGroup() override;
};

class LifespanBrush : public Force2Brush {
public:
    explicit LifespanBrush(PartEditor* owner) : Force2Brush(owner, 2) {}
    std::string GetNodeLabel(int i) override;
    void ApplyToGroup() override;
    math::Vec2 ComputeLifespan() const;
};

class StretchPartBrush : public Force2Brush {
public:
    explicit StretchPartBrush(PartEditor* owner);
    std::string GetNodeLabel(int) override { return "Stretch force"; }
    void ApplyToGroup() override;
    bool OnRightClick(const math::Vec2& pos) override;
};

class ColorRampBrush : public editor::ColorPickerBrush {
public:
    static constexpr const char* kHelp =
        "[LMB] Click on the wheel to select colors\n[LMB] Click on the current color to add it to the "
        "ramp\n[RMB] Remove the last color added to the ramp\n";

    explicit ColorRampBrush(PartEditor* owner);

    void Render(const math::Vec2& viewOffset, float zoom) override;
    bool OnRightClick(const math::Vec2& pos) override;
    void OnColorPicked(float r, float g, float b, float a) override { AddColor(r, g, b, a); }
    void OnColorChanged(float r, float g, float b, float a) override { SetLastColor(r, g, b, a); }

    void AddColor(float r, float g, float b, float a);
    void SetLastColor(float r, float g, float b, float a);
    void ApplyToGroup();

    std::vector<math::Color> keys;
    ui::UISprite ramp;

private:
    PartEditor* owner;
};

} // namespace part2d
