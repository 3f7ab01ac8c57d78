/*
 * Looks after the sub-panels a mini-game panel has taken from the UI manager, and makes panels by
 * type name. The sub-panels are held as raw pointers, so Hide and the destructor both return them
 * through CloseSubPanel. The factory fills itself on first use, and its Create sets up a panel
 * fully before handing it out.
 */
#include "hom/minigame/hom_minigame_ui.h"

#include <algorithm>
#include <memory>

#include "hom/actions/hom_room_services.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

HOMMinigameUIBase::HOMMinigameUIBase(HOMRoom* room, ui::UIWidget* panel) : room(room), panel(panel) {}

HOMMinigameUIBase::~HOMMinigameUIBase() {
    // Panels taken over from the UI manager go back to it rather than with this object.
    while (!subPanels.empty()) {
        CloseSubPanel(subPanels.front());
    }
}

void HOMMinigameUIBase::Hide() {
    // CloseSubPanel erases from this list, so the loop takes the front entry until none is left
    // instead of iterating.
    while (!subPanels.empty()) {
        CloseSubPanel(subPanels.front());
    }
}

void HOMMinigameUIBase::Tick(float dt) {
    for (ui::UIWidget* subPanel : subPanels) {
        subPanel->Tick(dt);
    }
}

void HOMMinigameUIBase::Render() {
    for (ui::UIWidget* subPanel : subPanels) {
        subPanel->Render(false);
    }
}

void HOMMinigameUIBase::GetPlayArea(math::Vec2& outMin, math::Vec2& outMax) {
    outMin = playMin;
    outMax = playMax;
}

// The search keeps a panel from being handed back twice: after the first call it is off the list,
// and the unique_ptr has passed its ownership to the manager.
void HOMMinigameUIBase::CloseSubPanel(ui::UIWidget* subPanel) {
    auto it = std::find(subPanels.begin(), subPanels.end(), subPanel);
    if (it == subPanels.end()) {
        return;
    }
    subPanels.erase(it);
    subPanel->SetVisible(false);
    subPanel->SetActive(false);
    ui::UIManager::Instance().AddPanel(std::unique_ptr<ui::UIWidget>(subPanel));
}

HOMMinigameUIFactory& HOMMinigameUIFactory::Instance() {
    static HOMMinigameUIFactory factory;
    return factory;
}

HOMMinigameUIFactory::HOMMinigameUIFactory() {
    HOMRewardPopup::Instance();
    RegisterFrameworkPanels(*this);
}

void HOMMinigameUIFactory::Register(const std::string& name, Creator creator, bool replace) {
    creators.Register(name, creator, replace);
}

bool HOMMinigameUIFactory::IsRegistered(const std::string& name) const {
    return creators.IsRegistered(name);
}

// The type name is set before Init, so Init can already read it. The factory keeps no pointer to
// the result.
HOMMinigameUIBase* HOMMinigameUIFactory::Create(const std::string& type, HOMRoom* room, ui::UIWidget* panel) {
    const Creator creator = creators.Find(type);
    if (creator == nullptr) {
        return nullptr;
    }
    HOMMinigameUIBase* created = creator(room, panel);
    if (created == nullptr) {
        return nullptr;
    }
    created->typeName = type;
    created->Init();
    return created;
}

} // namespace hom
