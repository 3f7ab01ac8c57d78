#include "scene/bg_scene.h"

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"

namespace background {

BGScene::BGScene() = default;
BGScene::~BGScene() = default;

bool BGScene::Load(const std::string& path) {
    script::StateHolder holder;
    script::LuaObject table;
    if (holder.LoadScript(path))
        holder.GetObject(table, "BGScene");
    if (!table.IsTable())
        return false;
    fileName = path;
    // Tiles and elements are read once the scene elements exist; the scene stays empty until then.
    ELOG(MSG_LOAD) << "Background scene " << path << " has no elements in this build";
    return true;
}

void BGScene::Tick(float) {
    ++ticks;
}

void BGScene::EdgeScroll(const math::Vec2& mouse, float dt) {
    const float step = dt * kEdgeScrollSpeed;
    if (mouse.x < kEdgeScrollMargin)
        cameraPosition.x -= step;
    else if (mouse.x > 1.0f - kEdgeScrollMargin)
        cameraPosition.x += step;
    if (mouse.y < kEdgeScrollMargin)
        cameraPosition.y -= step;
    else if (mouse.y > 1.0f - kEdgeScrollMargin)
        cameraPosition.y += step;
}

void BGScene::RenderBackground(float) {
    ++renders;
}
void BGScene::RenderForeground(float) {}
// The elements and the editor that take these arrive with the scene elements.
void BGScene::OnMouseDown(int, const math::Vec2&) {
    ++inputEvents;
}
void BGScene::OnMouseUp(int, const math::Vec2&) {
    ++inputEvents;
}
void BGScene::OnMouseMove(const math::Vec2&, const math::Vec2&) {
    ++inputEvents;
}
void BGScene::OnMouseWheel(int, const math::Vec2&) {
    ++inputEvents;
}
void BGScene::OnKeyDown(int) {
    ++inputEvents;
}
void BGScene::ForwardKey(int) {
    ++inputEvents;
}

} // namespace background
