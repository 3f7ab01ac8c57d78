#pragma once
// What the effects' showcase pages share: a picture drawn over a rectangle of the screen.
#include <string>

#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace showcase {

struct Backdrop {
    void Show(const std::string& image) { sprite.Setup(image, {0.0f, 0.0f}, {1.0f, 1.0f}, false); }
    void Render(const math::Vec2& pos = {0.0f, 0.0f}, const math::Vec2& size = {1.0f, 1.0f}) {
        sprite.pos = pos;
        sprite.size = size;
        sprite.Render();
    }
    ui::UISprite sprite;
};

} // namespace showcase
