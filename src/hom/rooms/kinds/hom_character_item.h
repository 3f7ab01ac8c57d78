#pragma once
// The character item ("character"): a cut-scene character shown as a room item; a click on one of its
// animations runs that animation's OnClick actions on the item.
#include "cutscene/character.h"
#include "hom/rooms/hom_item.h"

namespace hom {

class HOMCharacterItem : public HOMItem {
public:
    explicit HOMCharacterItem(HOMRoom* room);
    ~HOMCharacterItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    void RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2& point) override;
    void OnClick(int value) override;
    void SetImage(const std::string& imageName) override;
    std::string GetKindName() const override { return "character"; }
    void* GetKindData() override { return &character; }

    cutscene::Character& GetCharacter() { return character; }

private:
    static void OnCharacterClick(const cutscene::CharacterAnim* animation, int64_t key, intptr_t value);

    cutscene::Character character;
};

} // namespace hom
