#pragma once
// The particle-grid editor that the game state of a developer profile opens with F5 on its grid set:
// line chains drawn and deleted with the mouse, a particle system and a sprite per grid, delay and
// progress on the arrow keys, one-shot or continuous emission, and a background picture to draw over.
#include <string>

#include "editor/editor_main.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace vfx {

class VFXGridSet;
class VFXPartGrid;

class VFXPartGridEditor : public editor::EditorMain {
public:
    static constexpr const char* kHelp =
        "Editor Help [H]:\t\t\t\t\t\t\n(0)   : Create new group\t\t\t\t\n(1)   : Edit current "
        "Group\t\t\t\t\n(2)   : Assign sprite\t\t\t\t\t\n(+)   : Previous group\t\t\t\t\t\n(-)   : Last "
        "group\t\t\t\t\t\t\n(del) : Delete current group\t\t\t\n(C)   : Toggle Continuous mode on/off \n(up) "
        " : "
        "Increase gen-rate in continuous mode\n(down): Decrease gen-rate in continuous mode\n(L)   : "
        "Enable/disable looping\t\t\t\n(R)   : Restart groups\t\t\t\t\t\n(U)   : Toggle UI "
        "off\t\t\t\t\t\n(H)  "
        " : Toggle Help text off\t\t\t\n(G)   : Toggle Snap To Grid on/off\t\t\n(D)   : Toggle Debug Draw "
        "on/off\t\t\n(8)   : Synch all systems to current\t\n(9)   : Load Particle system current\t\n(F8)  : "
        "Load Background Image\t\t\t\n(F9)  : Save\t\t\t\t\t\t\t\n(F10) : Load\t\t\t\t\t\t\t\n";
    static constexpr float kMinSpawnRate = -1.0f;
    static constexpr float kMaxSpawnRate = 300.0f;

    explicit VFXPartGridEditor(VFXGridSet* set);
    ~VFXPartGridEditor() override;

    void Update(float dt) override;
    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnKeyDown(int key) override;
    void OnKeyHeld(int key) override;
    bool BeforeLoad(const std::string& path) override;
    void AfterLoad() override;
    void RenderScene(const math::Vec2& viewOffset, float zoom) override;

    // The grid the brushes work on; always one of the set's (a reload or an undo may have replaced
    // them), null only without a set.
    VFXPartGrid* GetCurrentGrid();
    int GetCurrentIndex() const { return index; }
    VFXGridSet* GetGridSet() const { return set; }
    // Every grid's delay and progress run from their start again.
    void RestartGrids();
    // The particle-system name for a chosen file: its last folder and its name.
    static std::string SystemNameFor(const std::string& path);

    ui::UISprite background;
    bool continuous = false;
    float spawnRate = 100.0f;

private:
    void SelectIndex(int newIndex);

    VFXGridSet* set;
    VFXPartGrid* current = nullptr;
    int index = 0;
};

class VFXPartGridBrush : public editor::EditorBrush {
public:
    static constexpr const char* kHelp =
        "[LMB]:\tPlace point/Line \n[RMB]: Delete Lines(s) \n[CTRL]: Toggle continuous / discreet mode "
        "\n[LEFT/RIGHT]: Toggle initial delay \n[UP/DOWN]: Increase/Decrease Duration of particle "
        "movement\n[2]: Finish editing";

    explicit VFXPartGridBrush(VFXPartGridEditor* owner);

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;
    void OnMouseDown() override;
    void OnDrag(const math::Vec2& delta) override;
    void OnCtrl() override;
    void StepVertical(int n) override;
    void Step(int n) override;

    bool continuous = true;
    bool startPending = true;
    math::Vec2 lastPoint{0.0f, 0.0f};
    bool dragging = false;

private:
    VFXPartGridEditor* owner;
};

class VFXPartGridSpriteBrush : public editor::EditorBrush {
public:
    explicit VFXPartGridSpriteBrush(VFXPartGridEditor* owner);

    void Render(const math::Vec2& /*viewOffset*/, float /*zoom*/) override {}
    void OnSelect(const std::string& name) override;
    bool OnRightClick(const math::Vec2& pos) override;

private:
    VFXPartGridEditor* owner;
};

} // namespace vfx
