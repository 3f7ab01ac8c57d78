#pragma once
// The drawable inside every widget and most scene objects: one textured quad from an image file or
// from a named sprite-set entry, with texture rectangle, place, size, rotation, flip, orientation,
// colour, additive blending, frame animation of strips and an optional 1-bit hit mask.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/vec2.h"

class Image;
class HitMask;
namespace gfx {
struct Vertex;
}

namespace ui {

class SpriteInstance;

// Turns a screen-unit vector by radians in pixel space, so that it keeps its shape on screen.
math::Vec2 RotateScreenVec(const math::Vec2& vector, float radians);

class UISprite {
public:
    UISprite();
    ~UISprite();
    UISprite(const UISprite&) = delete;
    UISprite& operator=(const UISprite&) = delete;

    // The entry of that name, else an image file of that name.
    void Load(const std::string& name);
    bool Setup(const std::string& name, const math::Vec2& uv1, const math::Vec2& uv2, bool additive);
    // Setup with the picture another sprite has loaded, as Setup with that sprite's name would give,
    // without looking the name up again; false (nothing changed) when the source holds nothing it can
    // share (no picture, a video, a dynamic image). The two then share the one image.
    bool SetupFrom(const UISprite& source, const math::Vec2& uv1, const math::Vec2& uv2, bool additive);
    void Release();
    // The fourth argument is not used.
    void SetRect(const math::Vec2& pos, const math::Vec2& size, float rotation, float unused, uint32_t color);

    bool Update(float dt);
    bool Render();
    bool RenderRotated();
    bool RenderClipped(const math::Vec2& clipMin, const math::Vec2& clipMax);
    bool BindTexture();
    // The vertices RenderClipped draws (6), or 0 when nothing of the sprite is inside.
    int BuildClippedQuad(const math::Vec2& clipMin, const math::Vec2& clipMax, gfx::Vertex* out) const;

    // Natural size times scale; untouched without image and entry.
    void GetSize(math::Vec2& out, float scale) const;
    void GetImageSize(math::Vec2& out) const;
    bool HasImage() const { return GetImage() != nullptr || entry != nullptr; }
    // The drawn picture: the entry's image for a sprite-set sprite, else the own one.
    Image* GetImage() const;

    bool HitTestBounds(const math::Vec2& point, bool rotated) const;
    bool HitTest(const math::Vec2& point, bool rotated, float radius) const;

    // HitTest with its set-up (the scale from the drawn size to the mask, the frame's place in it) done
    // once, for a run of points tested while the sprite stays as it is: an outline trace tests thousands.
    class HitProbe {
    public:
        bool Test(const math::Vec2& point) const;

    private:
        friend class UISprite;
        const HitMask* mask = nullptr; // none: nothing hits
        const UISprite* sprite = nullptr;
        bool rotated = false;
        math::Vec2 pos, size;
        float rotation = 0.0f, cosA = 1.0f, sinA = 0.0f;
        float width = 1.0f, height = 1.0f; // the screen's
        float rx = 1.0f, ry = 1.0f;
        math::Vec2 halfNatural;
        int frameX = 0, frameY = 0;
        float radius = 0.0f;
    };
    HitProbe MakeHitProbe(bool rotated, float radius) const;
    bool TestMaskArea(int x, int y, float radius) const;
    bool BuildHitMask();
    void FreeHitMask();
    bool HasHitMask() const { return hitMask != nullptr; }
    const HitMask* GetHitMask() const { return hitMask.get(); }

    void UnloadImage();
    void ReloadLocalizedImage();
    float GetTime() const { return time; }
    int GetFrameIndex() const;

    const std::string& GetName() const { return name; }
    SpriteInstance* GetEntry() const { return entry; }
    bool OwnsImage() const { return ownImage != nullptr; }

    // The flags together, so that a sprite carries no gaps.
    math::Vec2 uv1{0.0f, 0.0f};
    math::Vec2 uv2{1.0f, 1.0f};
    math::Vec2 pos;
    math::Vec2 size;
    float rotation = 0.0f;
    uint32_t color = 0xFFFFFFFFu;
    float time = 0.0f;
    int orientation = 0;
    int cycles = 0;
    bool additive = false;
    bool flip = false;
    bool paused = false;
    bool looping = true;
    bool localized = false;

private:
    bool Finish(const math::Vec2& uv1, const math::Vec2& uv2, bool additive);

    // Shared with the sprites set up from this one (SetupFrom).
    std::shared_ptr<Image> ownImage;
    std::string name;
    SpriteInstance* entry = nullptr;
    std::unique_ptr<HitMask> hitMask;
};

} // namespace ui
