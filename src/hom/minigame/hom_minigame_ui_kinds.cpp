#include "hom/minigame/hom_minigame_ui.h"

namespace hom {

// Each framework panel type is added here as it is built.
void HOMMinigameUIFactory::RegisterFrameworkPanels(HOMMinigameUIFactory& /*factory*/) {}

} // namespace hom
