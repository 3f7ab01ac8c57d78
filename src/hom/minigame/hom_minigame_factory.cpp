/*
 * Keeps the one registry that maps a mini-game type name to a creator function and makes games
 * through it. The first use of Instance builds the registry along with the framework's kinds.
 */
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
    creators.Register(name, creator, replace);
}

bool HOMMinigameFactory::IsRegistered(const std::string& name) const {
    return creators.IsRegistered(name);
}

HOMMinigameBase* HOMMinigameFactory::Create(const std::string& type, const MinigameInfo* record,
                                            HOMRoom* room, HOMMinigameHolder* holder) {
    const Creator creator = creators.Find(type);
    if (creator == nullptr) {
        return nullptr;
    }
    HOMMinigameBase* game = creator(room);
    if (game == nullptr) {
        return nullptr;
    }
    // The holder is set before Load, so loading code can already reach it.
    game->holder = holder;
    game->Load(record);
    return game;
}

} // namespace hom
