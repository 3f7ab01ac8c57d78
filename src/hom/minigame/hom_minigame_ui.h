#pragma once
// The UI panel of a mini-game: close and skip buttons, the play area and, for hidden-object games, the
// list of items to find. Panels are made by type name through the UI-type registry; the holder creates
// the game's panel, the game shows and hides it.
#include <string>
#include <vector>

#include "foundation/creator_set.h"
#include "foundation/vec2.h"
#include "ui/ui_bindings.h"

namespace hom {

class HOMRoom;
class HOMMinigameBase;
class HOMMinigameHolder;
struct HOMItemListEntry;

class HOMMinigameUIBase {
public:
    HOMMinigameUIBase(HOMRoom* room, ui::UIWidget* panel);
    virtual ~HOMMinigameUIBase();
    HOMMinigameUIBase(const HOMMinigameUIBase&) = delete;
    HOMMinigameUIBase& operator=(const HOMMinigameUIBase&) = delete;

    // Finds the panel's widgets; called once by the registry right after creation.
    virtual void Init() = 0;
    virtual void Show() = 0;
    // Closes every sub-panel.
    virtual void Hide();
    virtual void Tick(float dt);
    virtual void Render();
    virtual void RenderOverlay() {}
    virtual bool HasItemList() { return false; }
    virtual bool HasMessageBox() { return false; }
    virtual void OnRefresh() {}
    virtual void OnMinigameComplete() {}
    virtual void OnSkip() {}
    virtual void OnExit() {}
    virtual void SetItemList(std::vector<HOMItemListEntry>& /*entries*/, int /*count*/, bool /*sort*/) {}
    virtual bool HasItem(const std::string& /*name*/) { return true; }
    virtual void ShowMessage(const std::string& /*a*/, const std::string& /*b*/) {}
    virtual void LockButtons(bool /*locked*/) {}
    // True stops the holder's input handling and its completion checks.
    virtual bool IsBlocking() { return false; }
    // True stops only the completion checks.
    virtual bool DelaysCompletion() { return false; }
    // True makes the holder tick the panel instead of the game.
    virtual bool IsModal() { return false; }
    virtual void GetPlayArea(math::Vec2& outMin, math::Vec2& outMax);

    // A panel of the list goes back to the UI manager, hidden and inactive; others are ignored.
    void CloseSubPanel(ui::UIWidget* subPanel);

    HOMRoom* room = nullptr;
    HOMMinigameBase* game = nullptr;
    HOMMinigameHolder* holder = nullptr;
    ui::UIWidget* panel = nullptr;
    std::vector<ui::UIWidget*> subPanels;
    math::Vec2 playMin{0.0f, 0.0f};
    math::Vec2 playMax{1.0f, 1.0f};
    std::string typeName;
    // The handlers the panel sets on its widgets, which outlive it: they end with the panel at the
    // latest, on whatever path the holder frees it.
    ui::UIBindings bindings;
};

// Panel types by name, without regard to letter case.
class HOMMinigameUIFactory {
public:
    using Creator = HOMMinigameUIBase* (*)(HOMRoom* room, ui::UIWidget* panel);

    static HOMMinigameUIFactory& Instance();

    // An empty name is ignored; an existing name gets the new creator only when replace is true.
    void Register(const std::string& name, Creator creator, bool replace);
    // Null for an unregistered type or a creator that makes nothing; else the panel, named and Init'ed.
    HOMMinigameUIBase* Create(const std::string& type, HOMRoom* room, ui::UIWidget* panel);
    bool IsRegistered(const std::string& name) const;

    // The framework's own panel types, registered when the registry is first used.
    static void RegisterFrameworkPanels(HOMMinigameUIFactory& factory);

private:
    HOMMinigameUIFactory();

    num::CreatorSet<Creator> creators;
};

} // namespace hom
