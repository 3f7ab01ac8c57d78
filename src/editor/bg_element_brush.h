#pragma once
// The background editor's element brushes: one unplaced element rides under the pointer inside the
// scene; a click places it (a second click first, for decals that move) and the next one of the same
// resource takes its place. Decals of six kinds, particle systems, soft bodies and bipeds.
#include <memory>
#include <string>

#include "editor/editor_main.h"
#include "foundation/vec2.h"

namespace background {

class BGBiped;
class BGEditor;
class BGElement;
class BGScene;

class ElementBrush : public editor::EditorBrush {
public:
    explicit ElementBrush(BGEditor* editor);
    // An element not yet placed leaves the scene with the brush.
    ~ElementBrush() override;

    void Render(const math::Vec2& viewOffset, float zoom) override;
    void OnMouseUp() override;
    bool OnRightClick(const math::Vec2& pos) override;
    void StepVertical(int n) override;
    void OnEnter() override { OnMouseUp(); }
    void StepSnapped(int n) override;
    void Step(int n) override;

    virtual void PlaceElement(const math::Vec2& pos);
    virtual void ApplyElement();
    virtual void CreateElement(const std::string& resource);
    // The held element (if any) is deleted; the given one is held and put into the scene.
    virtual void SetElement(std::unique_ptr<BGElement> created);
    virtual bool PreviewsMotion() { return false; }
    virtual bool StartsMotion() { return false; }

    BGScene& GetScene() const;
    BGElement* GetElement() const { return element; }

    BGElement* element = nullptr; // owned by the scene while held
    float rotation = 0.0f;
    float layer = 1.0f;
    math::Vec2 lastPos;
    math::Vec2 motionStart;
    math::Vec2 motion;
    bool inMotion = false;

protected:
    void DeleteHeld();
    // Gives the new element the resource and the cursor's place, holds it and places it.
    void HoldNew(std::unique_ptr<BGElement> created, const std::string& resource);
    void ApplyRotation();
};

class DecalBrush : public ElementBrush {
public:
    static constexpr int kTypeCount = 6;
    static const char* TypeName(int type);

    explicit DecalBrush(BGEditor* editor);

    void OnCtrl() override;
    void OnShift() override;
    void OnDrag(const math::Vec2& delta) override;
    void AdjustValue(float delta) override;
    void OnSelect(const std::string& selected) override { CreateElement(selected); }
    void CreateElement(const std::string& resource) override;
    bool PreviewsMotion() override { return decalType != 1; }
    bool StartsMotion() override { return decalType >= 1 && decalType <= 4; }

    int decalType = 0;
    bool additive = false;

private:
    void UpdateHelp();
};

class PartBrush : public ElementBrush {
public:
    explicit PartBrush(BGEditor* editor) : ElementBrush(editor) {}

    void OnDrag(const math::Vec2& delta) override;
    void OnSelect(const std::string& selected) override;
    void CreateElement(const std::string& resource) override;
};

class SoftbodyBrush : public ElementBrush {
public:
    explicit SoftbodyBrush(BGEditor* editor);

    void OnShift() override;
    void OnDrag(const math::Vec2& delta) override;
    void AdjustValue(float delta) override;
    void OnSelect(const std::string& selected) override;
    void CreateElement(const std::string& resource) override;

    bool additive = false;

private:
    void UpdateHelp();
};

class BipedBrush : public ElementBrush {
public:
    explicit BipedBrush(BGEditor* editor);

    void OnCtrl() override;
    void OnSelect(const std::string& selected) override;
    void CreateElement(const std::string& resource) override;

    BGBiped* biped = nullptr; // the last one made; the scene owns it
};

} // namespace background
