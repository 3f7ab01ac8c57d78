#pragma once
// Mini-game kinds by the key a record names in its "Type", without regard to letter case. The framework's
// kinds register as they are built; the game adds and replaces its own at start-up.
#include <string>

#include "foundation/creator_set.h"

struct MinigameInfo;

namespace hom {

class HOMRoom;
class HOMMinigameBase;
class HOMMinigameHolder;

class HOMMinigameFactory {
public:
    using Creator = HOMMinigameBase* (*)(HOMRoom* room);

    static HOMMinigameFactory& Instance();

    // An empty name is ignored; a present name gets the new creator only when replace is true.
    void Register(const std::string& name, Creator creator, bool replace);
    // Null when the type is not registered or has no creator; else the new game, given its holder and
    // then its record.
    HOMMinigameBase* Create(const std::string& type, const MinigameInfo* record, HOMRoom* room,
                            HOMMinigameHolder* holder);
    bool IsRegistered(const std::string& name) const;

    // The framework's own kinds, registered in their order when the registry is first used.
    static void RegisterFrameworkKinds(HOMMinigameFactory& factory);

private:
    HOMMinigameFactory();

    num::CreatorSet<Creator> creators;
};

} // namespace hom
