#pragma once
// The tiled background scene of a UI state: tiles, a background picture and scene elements before and
// behind the UI, with its own camera.
#include <string>

#include "foundation/vec2.h"
#include "scene/game_base.h"

namespace background {

class BGScene : public editor::GameBase {
public:
    static constexpr float kEdgeScrollMargin = 0.02f;
    static constexpr float kEdgeScrollSpeed = 0.8f;
    static constexpr int kEditorKey = 113; // F2

    BGScene();
    ~BGScene() override;

    bool Load(const std::string& path) override;
    void Tick(float dt);
    void EdgeScroll(const math::Vec2& mouse, float dt);
    void RenderBackground(float zoom);
    void RenderForeground(float zoom);
    void OnMouseDown(int button, const math::Vec2& position);
    void OnMouseUp(int button, const math::Vec2& position);
    void OnMouseMove(const math::Vec2& from, const math::Vec2& to);
    void OnMouseWheel(int direction, const math::Vec2& position);
    void OnKeyDown(int key);
    void ForwardKey(int key);

    // The developer background editor while it is open; none in this build.
    void* editor = nullptr;
    math::Vec2 cameraPosition;
    std::string fileName;
    int ticks = 0;
    int renders = 0;
    // Mouse and key events the scene was given.
    int inputEvents = 0;
};

} // namespace background
