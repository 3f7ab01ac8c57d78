#include "hom/minigame/hom_minigame_item_anim.h"

#include "foundation/string_util.h"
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

bool HOMMinigameItemAnim::SetItemImage(HOMItem* item, const std::string& image, int /*flag*/, int /*b*/) {
    if (item != nullptr && !image.empty()) {
        item->SetImage(image);
    }
    return true;
}

HOMMinigameItemAnimFactory& HOMMinigameItemAnimFactory::Instance() {
    static HOMMinigameItemAnimFactory factory;
    return factory;
}

void HOMMinigameItemAnimFactory::Register(const std::string& name, Creator creator, bool replace) {
    if (name.empty()) {
        return;
    }
    if (Entry* entry = entries.Find(name)) {
        if (replace) {
            entry->creator = creator;
        }
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    entry->creator = creator;
    entries.Add(name, entry);
}

HOMMinigameItemAnim* HOMMinigameItemAnimFactory::Create(const std::string& spec, HOMMinigameBase* game) {
    std::string kind;
    std::string args;
    util::SplitEnclosed(spec, kind, args, '[', ']');
    const Entry* entry = entries.Find(kind);
    if (entry == nullptr || entry->creator == nullptr) {
        return nullptr;
    }
    return entry->creator(game, args);
}

} // namespace hom
