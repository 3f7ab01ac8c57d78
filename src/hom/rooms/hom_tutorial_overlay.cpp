/*
 * Shows one tutorial step in a panel that belongs to the UI manager, and notes when a release
 * should end it. Open saves the place of main_panel, moves it and fills in the text and picture;
 * Close puts it back and hides the panel. Between the two, Tick can hold the panel on top, while
 * the release handlers only set closeRequested. The methods that touch the panel ask GetPanel
 * first, since it can vanish while the overlay lives.
 */
#include "hom/rooms/hom_tutorial_overlay.h"

#include "cutscene/tutorial.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "graphics/strman.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {
// The text of the id from the string table; an id it lacks shows as it stands.
std::wstring Localized(const std::string& text) {
    if (text.empty())
        return std::wstring();
    std::wstring shown = lang::StrMan::Instance().GetText(text);
    if (shown.empty())
        shown = util::ToWide(text);
    if (shown.size() > 1024)
        shown.resize(1024);
    return shown;
}
} // namespace

HOMTutorialOverlay::HOMTutorialOverlay(const tutorial::TutorialInfo* tutorialStep,
                                       const std::string& panelName)
    : HOMOverlay(tutorialStep ? tutorialStep->Name : std::string(), nullptr), step(tutorialStep) {
    type = kTypeTutorial;
    if (ui::UIManager* manager = ui::UIManager::Current())
        panel = manager->FindPanel(panelName);
}

ui::UIWidget* HOMTutorialOverlay::GetPanel() const {
    // The UI may have dropped its panels (a reload) while the overlay stayed.
    ui::UIManager* manager = ui::UIManager::Current();
    return panel && manager && manager->HasPanel(panel) ? panel : nullptr;
}

void HOMTutorialOverlay::Open(const std::string&, const std::string& effectName) {
    HOMOverlay::Open(std::string(), effectName);
    ui::UIWidget* shown = GetPanel();
    if (!shown)
        return;
    movedWidget = shown->FindChild("main_panel");
    if (movedWidget) {
        savedPosition = movedWidget->GetRelativePos();
        // A negative coordinate keeps the panel's own place. Pixels become fractions of the
        // screen: a MessageX of 512 on a width of 1024 gives 0.5.
        if (step && step->MessageX >= 0 && step->MessageY >= 0)
            movedWidget->SetPos(math::Vec2(float(step->MessageX) / screen::values.Width(),
                                           float(step->MessageY) / screen::values.Height()));
    }
    if (ui::UIWidget* bubble = shown->FindChild("TextBubble")) {
        // The hooks may supply the text; without them the step's own message is used, and without
        // a step an empty one.
        const HOMSysOpt* hooks = HOMSysOpt::Instance();
        bubble->SetTextW(Localized(hooks ? hooks->GetTutorialMessage(step) : (step ? step->Message : "")));
    }
    // Without a picture of its own the step keeps the panel's portrait.
    if (ui::UIWidget* portrait = shown->FindChild("portrait"); portrait && step && !step->Image.empty())
        portrait->SetStateImage(0, step->Image);
    shown->SetVisible(true);
    ui::UIManager::Current()->BringToFront(shown);
}

void HOMTutorialOverlay::Close(const std::string&) {
    HOMOverlay::Close(std::string());
    ui::UIWidget* shown = GetPanel();
    if (!shown)
        return;
    // Set only if Open found the widget; clearing it afterwards keeps a second Close from
    // restoring an old position.
    if (movedWidget)
        movedWidget->SetPos(savedPosition);
    movedWidget = nullptr;
    shown->SetVisible(false);
}

void HOMTutorialOverlay::Tick(float step) {
    HOMOverlay::Tick(step);
    ui::UIWidget* shown = keepInFront && open && !closed ? GetPanel() : nullptr;
    if (!shown || !shown->visible)
        return;
    ui::UIManager* manager = ui::UIManager::Current();
    const auto& panels = manager->GetPanels();
    // The last visible panel is the front one, so the first hit from the back decides. The walk
    // ends there, since BringToFront may reorder the list being walked.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        if (!(*it)->visible)
            continue;
        if (it->get() != shown)
            manager->BringToFront(shown);
        return;
    }
}

bool HOMTutorialOverlay::OnRelease(const math::Vec2& pos, bool) {
    // Without a white list a release anywhere asks to close, but it counts as handled only over
    // the panel.
    if (!step || step->WhiteList.empty()) {
        closeRequested = true;
        ui::UIWidget* shown = GetPanel();
        return shown && shown->BlocksPoint(pos);
    }
    // With a white list only an allowed item under the cursor asks to close; false leaves the
    // click unhandled, so the item can still get it.
    HOMGameState* state = HOMGameState::GetCurrent();
    HOMRoom* room = state ? state->GetRoom() : nullptr;
    if (room && room->hoverItem && step->Allows(room->hoverItem->name))
        closeRequested = true;
    return false;
}

bool HOMTutorialOverlay::OnReleaseOverUI(const math::Vec2& pos, bool) {
    ui::UIWidget* shown = GetPanel();
    if (!shown || !shown->BlocksPoint(pos))
        return false;
    if (step && !step->WhiteList.empty()) {
        if (HOMInventory* inventory = HOMInventory::Instance()) {
            // A release on the panel with no allowed inventory entry under it is swallowed and the
            // step stays.
            const HOMInventoryEntry* entry = inventory->GetEntryAt(pos);
            if (!entry || !entry->item || !step->Allows(entry->item->Name))
                return true;
        }
    }
    closeRequested = true;
    return true;
}

} // namespace hom
