#pragma once
// A drawable picture: its own image or a sprite-set entry, with texture coordinates, place, size,
// rotation and colour.
#include <cstdint>
#include <string>

#include "foundation/vec2.h"

class Image;

namespace ui {

class UISprite {
public:
    UISprite() = default;
    ~UISprite();
    UISprite(const UISprite&) = delete;
    UISprite& operator=(const UISprite&) = delete;

    bool Setup(const std::string& file, const math::Vec2& uv1, const math::Vec2& uv2, bool additive);
    void SetRect(const math::Vec2& position, const math::Vec2& size, float rotation, float ignored,
                 uint32_t color);
    void GetSize(math::Vec2& out, float scale) const;
    bool HasImage() const { return image != nullptr; }
    bool Update(float dt);
    bool Render();
    bool BindTexture();
    void UnloadImage();
    void BuildHitMask();

    Image* image = nullptr;
    math::Vec2 uv1{0.0f, 0.0f};
    math::Vec2 uv2{1.0f, 1.0f};
    math::Vec2 position;
    math::Vec2 size;
    float rotation = 0.0f;
    uint32_t color = 0xFFFFFFFFu;
    bool additive = false;
};

} // namespace ui
