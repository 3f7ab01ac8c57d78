#pragma once
// What a background scene needs of the background editor attached to it. The editor itself belongs to
// the developer tools, which install the maker; until they do, the scene's editor key opens nothing.
#include <functional>
#include <memory>

#include "foundation/vec2.h"

namespace background {

class BGScene;

class BGSceneEditor {
public:
    using Maker = std::function<std::unique_ptr<BGSceneEditor>(BGScene& scene)>;

    virtual ~BGSceneEditor() = default;
    virtual void Tick(float dt) = 0;
    virtual void Render(const math::Vec2& camera, float zoom) = 0;
    // The result of the editor's key handling.
    virtual bool OnKeyDown(int key) = 0;
    virtual void ForwardKey(int key) = 0;
    virtual void OnMouseMove(const math::Vec2& from, const math::Vec2& to) = 0;
    virtual void OnMouseDown(int button, const math::Vec2& point) = 0;
    virtual void OnMouseUp(int button, const math::Vec2& point) = 0;
    virtual void OnMouseWheel(int direction, const math::Vec2& point) = 0;
    // Closes the active sub-editor (the editor framework's SetSubEditor with none).
    virtual void CloseSubEditor() = 0;
    virtual bool WantsOverlays() const = 0;
    // The current brush hides the scene's foreground layer.
    virtual bool HidesForeground() const = 0;

    // The maker of editors for scenes; empty until the developer tools install one.
    static Maker& Factory() {
        static Maker maker;
        return maker;
    }
};

} // namespace background
