#pragma once
// A light map: light sprites are drawn into a render target cleared to an ambient colour, and the
// target is multiplied over the finished screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace vfx {

class LightingScene {
public:
    class Light {
    public:
        explicit Light(LightingScene* owner_);
        Light(const Light&) = delete;
        Light& operator=(const Light&) = delete;

        // Whether any of the light's box lands on the screen for this offset and scale.
        bool IsVisible(const math::Vec2& offset, float scale) const;
        void Render(const math::Vec2& offset, float scale);
        // The size drawn now: the natural size, swelling and shrinking while pulsing.
        math::Vec2 EffectiveSize() const;

        LightingScene* owner;
        math::Vec2 position;
        math::Vec2 size;
        bool enabled = true;
        uint32_t color = 0xFFFFFFFFu;
        float intensity = 1.0f;
        std::string imageName;
        ui::UISprite sprite;
        float scale = 1.0f;
        bool pulsing = false;
        float pulseSpeed = 1.0f;
        float pulseAmount = 1.0f;
        float pulsePhase = 0.0f;
        bool ownerFlag = true;
        bool ownerFlag2 = false;
    };

    LightingScene() = default;
    ~LightingScene();
    LightingScene(const LightingScene&) = delete;
    LightingScene& operator=(const LightingScene&) = delete;

    void Init(int width, int height, int format);
    Light* AddLight(const std::string& imageName, const math::Vec2& position, uint32_t color, bool flag);
    void RemoveLight(Light* light);
    void SetIntensity(float value);
    void RenderLights(const math::Vec2& offset, float scale);
    void Apply();

    ImageCache* target = nullptr;
    int width = 1024;
    int height = 1024;
    int format = 8;
    std::vector<std::unique_ptr<Light>> lights;
    uint32_t ambient = 0xFF090909u;
};

} // namespace vfx
