/*
 * Gives the base animation its instant swap and image change, and makes animated kinds from a text
 * spec through one shared registry, which fills itself with the built-in kinds on first use.
 */
#include "hom/minigame/hom_minigame_item_anim.h"

#include "foundation/string_util.h"
#include "hom/minigame/hom_item_anim_kinds.h"
#include "hom/rooms/hom_item.h"

namespace hom {

bool HOMMinigameItemAnim::SwapItems(HOMItem* a, HOMItem* b, int /*flagA*/, int /*flagB*/,
                                    const math::Vec2& posA, const math::Vec2& posB, int /*c*/, int /*d*/) {
    if (a != nullptr && b != nullptr) {
        a->SetPos(posA, true);
        b->SetPos(posB, true);
    }
    return true;
}

bool HOMMinigameItemAnim::ChangeImage(HOMItem* item, const std::string& image, int /*flag*/, int /*b*/) {
    if (item != nullptr && !image.empty()) {
        item->SetImage(image);
    }
    return true;
}

HOMMinigameItemAnimFactory& HOMMinigameItemAnimFactory::Instance() {
    static HOMMinigameItemAnimFactory factory;
    // A static initialiser runs once, so the built-in kinds are registered a single time, after
    // the factory that takes them exists.
    static const bool builtIn = (RegisterItemAnimKinds(factory), true);
    (void)builtIn;
    return factory;
}

void HOMMinigameItemAnimFactory::Register(const std::string& name, Creator creator, bool replace) {
    creators.Register(name, creator, replace);
}

HOMMinigameItemAnim* HOMMinigameItemAnimFactory::Create(const std::string& spec, HOMMinigameBase* game) {
    std::string kind;
    std::string args;
    util::SplitEnclosed(spec, kind, args, '[', ']');
    // A spec such as "slide[2]" has been split into the kind "slide", looked up here, and the
    // arguments "2".
    const Creator creator = creators.Find(kind);
    if (creator == nullptr) {
        return nullptr;
    }
    return creator(game, args);
}

} // namespace hom
