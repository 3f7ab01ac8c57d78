#pragma once
// The room-layout editor of developer profiles: opened on a layout, drawn from the layout's debug
// drawing, closed before the layout goes. Its tools come with the editors; until then it edits nothing.
#include "foundation/vec2.h"

namespace hom {

class HOMLayout;

class HOMLayoutEditor {
public:
    explicit HOMLayoutEditor(HOMLayout* layout) : layout(layout) {}
    virtual ~HOMLayoutEditor() = default;
    HOMLayoutEditor(const HOMLayoutEditor&) = delete;
    HOMLayoutEditor& operator=(const HOMLayoutEditor&) = delete;

    virtual void Start() { running = true; }
    virtual void Stop() { running = false; }
    virtual void Update(float /*dt*/) {}
    virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void OnKey(int /*key*/) {}

    HOMLayout* layout = nullptr;
    bool running = false;
    // Passed to the layout's link lines.
    bool lineFlag = false;
};

} // namespace hom
