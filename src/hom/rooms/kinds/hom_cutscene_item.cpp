/*
 * Plays a cut-scene as a room item and routes the actions it triggers. The item loads a definition
 * file by name, ticks it while visible and not frozen, and receives its actions through a callback
 * that picks the item itself, the room or another item to run them.
 */
#include "hom/rooms/kinds/hom_cutscene_item.h"

#include "foundation/string_util.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_room.h"

namespace hom {

std::string DefinitionName(const std::string& name, const std::string& image, const std::string& extra) {
    // Extra wins over image, and image over name: name "door", image "door_open" and no extra give
    // "door_open".
    if (!extra.empty())
        return extra;
    return image.empty() ? name : image;
}

HOMCutsceneItem::HOMCutsceneItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {
    cutscene.actionCallback.function = &OnCutsceneAction;
    // The cutscene keeps the item's address, which stays valid because the cutscene is a member
    // and dies with the item.
    cutscene.actionCallback.user = this;
}

HOMCutsceneItem::~HOMCutsceneItem() = default;

void HOMCutsceneItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                           int height, int itemDepth, const std::string& itemExtra) {
    SetImage(DefinitionName(itemName, imageName, itemExtra));
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
}

void HOMCutsceneItem::SetImage(const std::string& name) {
    image = name;
    cutscene.Load("cutscenes/" + name + ".lua");
}

void HOMCutsceneItem::Update(float dt) {
    // A hidden or removed item skips the base update too, so the cut-scene resumes where it
    // stopped once shown again.
    if (removed || !visible)
        return;
    if (!frozen)
        cutscene.Tick(dt);
    HOMItem::Update(dt);
}

void HOMCutsceneItem::RenderImage(const math::Vec2&, const math::Vec2& offset, float zoom) {
    cutscene.Render(offset, zoom);
}

void HOMCutsceneItem::RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) {
    HOMItem::RenderFront(position, offset, zoom);
    cutscene.Render(offset, zoom);
}

void HOMCutsceneItem::OnCutsceneAction(const std::string& actions, const std::string& target,
                                       cutscene::ActorTrack*, void* user) {
    auto* item = static_cast<HOMCutsceneItem*>(user);
    if (!item)
        return;
    if (target.empty()) {
        item->RunActions(actions);
        return;
    }
    HOMRoom* room = item->room;
    if (!room)
        return;
    // The room's name is compared without regard to case and comes before items, so an item of the
    // same name is not reached. A target that matches neither is ignored.
    if (room->info && util::ToLower(room->info->Name) == util::ToLower(target)) {
        room->RunActions(actions, false, std::string());
        return;
    }
    if (HOMItem* named = room->items.FindByName(target))
        named->RunActions(actions);
}

} // namespace hom
