#include "hom/minigame/hom_minigame_factory.h"

#include "foundation/log.h"
#include "hom/minigame/hom_minigame_base.h"

namespace hom {

HOMMinigameFactory& HOMMinigameFactory::Instance() {
    static HOMMinigameFactory factory;
    return factory;
}

HOMMinigameFactory::HOMMinigameFactory() {
    RegisterFrameworkKinds(*this);
}

void HOMMinigameFactory::Register(const std::string& name, Creator creator, bool replace) {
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

bool HOMMinigameFactory::IsRegistered(const std::string& name) const {
    const Entry* entry = entries.Find(name);
    return entry != nullptr && entry->creator != nullptr;
}

HOMMinigameBase* HOMMinigameFactory::Create(const std::string& type, const MinigameInfo* record,
                                            HOMRoom* room, HOMMinigameHolder* holder) {
    const Entry* entry = entries.Find(type);
    if (entry == nullptr || entry->creator == nullptr) {
        return nullptr;
    }
    HOMMinigameBase* game = entry->creator(room);
    if (game == nullptr) {
        return nullptr;
    }
    game->holder = holder;
    game->Load(record);
    return game;
}

} // namespace hom
