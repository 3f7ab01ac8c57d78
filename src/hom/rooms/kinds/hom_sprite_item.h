#pragma once
// The image item ("sprite"): one picture, from an image file of the room's folder, a sprite-set entry or
// the extra text, with a pixel hit mask for items that have data.
#include "hom/rooms/hom_item.h"
#include "ui/ui_sprite.h"

namespace hom {

class HOMSpriteItem : public HOMItem {
public:
    explicit HOMSpriteItem(HOMRoom* room);
    ~HOMSpriteItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void PrepareRender(const math::Vec2& offset, float zoom) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    void RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2& point) override;
    std::unique_ptr<HOMItemHitProbe> MakeHitProbe() override;
    void SetActive(bool on) override;
    void SetImage(const std::string& imageName) override;
    std::string GetKindName() const override { return "sprite"; }
    void* GetKindData() override { return &sprite; }

    ui::UISprite& GetSprite() { return sprite; }

private:
    class PictureProbe;
    // Runs f with the sprite placed as its hit tests take it: a turned sprite is tested about its centre.
    template <typename F> auto AtTestPlace(bool rotated, F&& f) {
        const math::Vec2 savedPos = sprite.pos;
        if (rotated)
            sprite.pos = sprite.pos + sprite.size * 0.5f;
        auto result = f();
        sprite.pos = savedPos;
        return result;
    }
    // The sprite's own test of a point the base test took. Out of line, so that the base test's misses
    // (most items of a room, in a hover test) return without this part's setup.
    [[gnu::noinline]] bool HitsPicture(const math::Vec2& point);
    // The screen-space place of a draw: rotated items are drawn about their centre.
    void PlaceForDraw(const math::Vec2& position, const math::Vec2& offset, float zoom);

    ui::UISprite sprite;
};

} // namespace hom
