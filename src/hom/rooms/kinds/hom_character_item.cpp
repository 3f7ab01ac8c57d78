/*
 * Lets a cut-scene character live in a room as an item. Drawing, hit tests and clicks are passed
 * to the character, and its click event comes back through a static callback that runs the clicked
 * animation's actions on the item.
 */
#include "hom/rooms/kinds/hom_character_item.h"

#include "foundation/mouse.h"

namespace hom {

HOMCharacterItem::HOMCharacterItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMCharacterItem::~HOMCharacterItem() {
    // The key is built from this item's address, so it removes exactly the callback that Init
    // added.
    character.GetEventCallbacks(cutscene::Character::kClicked)
        .Remove(cutscene::Character::Callbacks::KeyOf(this));
}

void HOMCharacterItem::Init(const std::string& itemName, const std::string& imageName, int x, int y,
                            int width, int height, int itemDepth, const std::string& itemExtra) {
    if (!itemExtra.empty())
        character.SetSource(itemExtra);
    // The callback is a static function, so the item's address travels as the integer value and is
    // cast back in OnCharacterClick.
    character.GetEventCallbacks(cutscene::Character::kClicked)
        .Add(cutscene::Character::Callbacks::KeyOf(this), &OnCharacterClick,
             reinterpret_cast<intptr_t>(this));
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
}

void HOMCharacterItem::OnCharacterClick(const cutscene::CharacterAnim* animation, int64_t, intptr_t value) {
    auto* item = reinterpret_cast<HOMCharacterItem*>(value);
    if (item && animation && !animation->OnClick.empty())
        item->RunActions(animation->OnClick);
}

void HOMCharacterItem::Update(float dt) {
    if (!frozen)
        character.Tick(dt);
    // The item's size follows the character's current extent on every update, even while frozen,
    // and so replaces the size given to Init.
    size = character.extent;
    HOMItem::Update(dt);
}

void HOMCharacterItem::RenderImage(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    character.SetPosition(itemPosition);
    character.Render(offset, zoom);
}

void HOMCharacterItem::RenderFront(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    RenderImage(itemPosition, offset, zoom);
}

bool HOMCharacterItem::HitTest(const math::Vec2& point) {
    return character.HitTest(point);
}

void HOMCharacterItem::OnClick(int) {
    // The character gets the cursor position, not the click argument.
    character.OnClick(input::Mouse::Instance().GetCursorPosition());
}

void HOMCharacterItem::SetImage(const std::string& imageName) {
    HOMItem::SetImage(imageName);
    character.SetAnimation(imageName);
}

} // namespace hom
