#include "ui/ui_sprite.h"

#include "foundation/log.h"
#include "graphics/graphics.h"
#include "graphics/image.h"

namespace ui {

UISprite::~UISprite() = default;

bool UISprite::Setup(const std::string& file, const math::Vec2& newUv1, const math::Vec2& newUv2, bool isAdditive) {
    image = nullptr;
    uv1 = newUv1;
    uv2 = newUv2;
    additive = isAdditive;
    if (file.empty() || !Graphics::Instance())
        return false;
    image = Graphics::Instance()->LoadImage(file);
    if (!image)
        return false;
    GetSize(size, 1.0f);
    return true;
}

void UISprite::SetRect(const math::Vec2& newPosition, const math::Vec2& newSize, float newRotation, float,
                       uint32_t newColor) {
    position = newPosition;
    size = newSize;
    rotation = newRotation;
    color = newColor;
}

void UISprite::GetSize(math::Vec2& out, float scale) const {
    const Graphics* graphics = Graphics::Instance();
    if (!image || !graphics || graphics->width == 0 || graphics->height == 0) {
        out = math::Vec2(0.0f, 0.0f);
        return;
    }
    out = math::Vec2((uv2.x - uv1.x) * float(image->GetWidth()) / float(graphics->width) * scale,
                     (uv2.y - uv1.y) * float(image->GetHeight()) / float(graphics->height) * scale);
}

bool UISprite::Update(float) { return false; }

bool UISprite::BindTexture() {
    if (Graphics* graphics = Graphics::Instance())
        graphics->SetTexture(0, image);
    return true;
}

bool UISprite::Render() {
    Graphics* graphics = Graphics::Instance();
    if (!image || !graphics)
        return false;
    BindTexture();
    gfx::Vertex quad[6];
    const int count = rotation != 0.0f
                          ? gfx::BuildRotatedQuad(math::Vec2(position.x + size.x * 0.5f, position.y + size.y * 0.5f),
                                                  size, rotation, uv1, uv2, color, quad)
                          : gfx::BuildQuad(position, size, uv1, uv2, color, quad);
    graphics->SetAdditiveBlend(additive);
    graphics->DrawPrimitive(quad, uint32_t(count), gfx::kTriangleList);
    if (additive)
        graphics->SetAdditiveBlend(false);
    return true;
}

void UISprite::UnloadImage() {
    // Unloading goes through the resource manager once surfaces are resources.
    ELOG(MSG_COMMENT) << "Sprite image unload requested for " << (image ? image->GetName() : std::string("(none)"));
}

void UISprite::BuildHitMask() {
    ELOG(MSG_COMMENT) << "Hit mask requested for " << (image ? image->GetName() : std::string("(none)"));
}

} // namespace ui
