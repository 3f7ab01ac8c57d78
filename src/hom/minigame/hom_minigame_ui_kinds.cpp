#include "hom/minigame/hom_minigame_panels.h"
#include "hom/minigame/hom_minigame_ui.h"

namespace hom {

namespace {

template <typename T> HOMMinigameUIBase* MakePanel(HOMRoom* room, ui::UIWidget* panel) {
    return new T(room, panel);
}

} // namespace

// Each framework panel type is added here as it is built.
void HOMMinigameUIFactory::RegisterFrameworkPanels(HOMMinigameUIFactory& factory) {
    factory.Register("default", &MakePanel<HOMGenUI>, false);
    factory.Register("ui_generic", &MakePanel<HOMGenUI>, false);
    factory.Register("ui_ho", &MakePanel<HOMHOUI>, false);
    factory.Register("ui_hosprite", &MakePanel<HOMHOSpriteUI>, false);
    factory.Register("ui_simonsays", &MakePanel<HOMSimonSaysUI>, false);
}

} // namespace hom
