#pragma once
// A textured quad given by four free corners with a colour per corner, optional additive blending and
// a perspective mode that foreshortens the texture like a plane seen at an angle.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/vec2.h"

class Image;

namespace ui {

class SpriteInstance;

class TrSprite {
public:
    enum Corner { kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3 };

    TrSprite();
    ~TrSprite();
    TrSprite(const TrSprite&) = delete;
    TrSprite& operator=(const TrSprite&) = delete;

    // "###" in the name stands for the current language's folder.
    void Load(const std::string& name);
    void Release();
    void Setup(const std::string& name, const math::Vec2& uv1, const math::Vec2& uv2, bool additive,
               bool mipFilter, bool visible, bool alphaTest, uint32_t color);
    void SetRectCorners(const math::Vec2& a, const math::Vec2& b);
    void SetPosSize(const math::Vec2& size, const math::Vec2& pos);
    void SetCentred(const math::Vec2& halfSize, const math::Vec2& centre);
    void SetColor(uint32_t color);
    bool Render();
    bool RenderPerspective(float depth);

    Image* GetImage() const;
    const std::string& GetName() const { return name; }

    bool visible = true;
    math::Vec2 corners[4];
    math::Vec2 uv1{0.0f, 0.0f};
    math::Vec2 uv2{1.0f, 1.0f};
    uint32_t colors[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    math::Vec2 naturalSize;
    bool additive = false;
    bool mipFilter = false;
    bool alphaTest = false;

private:
    bool Draw(const float rhw[4]);

    std::unique_ptr<Image> ownImage;
    SpriteInstance* entry = nullptr;
    std::string name;
};

} // namespace ui
