#pragma once
// Up to four pictures over the bars left around the game's picture when the screen's shape differs
// from it: each cut so that its edge next to the picture keeps its pixel scale.
#include <string>

#include "graphics/screen_border.h"
#include "ui/ui_sprite.h"

namespace ui {

class UIScreenBorder : public ScreenBorder {
public:
    struct Piece {
        UISprite sprite;
        ScreenRect rect;
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };
    enum { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

    UIScreenBorder(const std::string& left, const std::string& right, const std::string& top,
                   const std::string& bottom);

    void Update(float dt) override;
    bool Setup(const ScreenRect& left, const ScreenRect& right, const ScreenRect& top,
               const ScreenRect& bottom) override;
    void Render() override;

    Piece pieces[4];
    bool enabled = false;

private:
    bool SetupPiece(int index, const ScreenRect& rect);
};

} // namespace ui
