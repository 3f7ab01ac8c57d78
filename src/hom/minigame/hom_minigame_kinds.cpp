#include "hom/minigame/hom_minigame_factory.h"

namespace hom {

// Each framework kind is added here, in the registry's order, as it is built.
void HOMMinigameFactory::RegisterFrameworkKinds(HOMMinigameFactory& /*factory*/) {}

} // namespace hom
