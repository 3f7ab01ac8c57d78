/*
 * Registers the pause, focus-loss and prompt popups and answers their clicks. Two singletons,
 * built on the first call of Instance(), register their popups in the constructor and hook static
 * handlers to the widgets found there. The handlers leave their object argument unread and reach
 * the popups by name through the popup manager.
 */
#include "game/morv_pause_panel.h"

#include <memory>

#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_popup_manager.h"
#include "ui/ui_widget.h"

namespace {
constexpr const char* kPause = "pause";
constexpr const char* kLoseFocus = "losefocus";
constexpr const char* kPromptIcon = "prompt_icon";

// Holding the instance in a resettable pointer lets ResetForTests drop it, after which Instance()
// builds a new one.
std::unique_ptr<MORVPausePanel>& PauseHolder() {
    static std::unique_ptr<MORVPausePanel> instance;
    return instance;
}

std::unique_ptr<MORVPromptIcon>& PromptHolder() {
    static std::unique_ptr<MORVPromptIcon> instance;
    return instance;
}

// Replaces whatever release handler the widget had. A null panel or a missing child is passed over
// silently, so a renamed widget simply does not respond.
void Bind(ui::UIWidget* panel, const char* name, void* object, ui::UIEventCallback::Function function) {
    if (ui::UIWidget* widget = panel ? panel->FindChild(name) : nullptr)
        widget->callbacks[ui::kEventLmbRelease] = {object, function};
}
} // namespace

MORVPausePanel& MORVPausePanel::Instance() {
    std::unique_ptr<MORVPausePanel>& instance = PauseHolder();
    if (!instance)
        instance = std::make_unique<MORVPausePanel>();
    return *instance;
}

void MORVPausePanel::ResetForTests() {
    PauseHolder().reset();
}

MORVPausePanel::MORVPausePanel() {
    hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
    // Registration goes by file, while opening and closing go by kPause, so both must mean the
    // same popup.
    pause = popups.RegisterPopup("ui/pause.ui", nullptr, nullptr, nullptr, 0);
    if (ui::UIWidget* panel = pause ? pause->GetPanel() : nullptr) {
        Bind(panel, "button1", this, &MORVPausePanel::OnResume);
        Bind(panel, "button2", this, &MORVPausePanel::OnSettings);
        Bind(panel, "button3", this, &MORVPausePanel::OnResume);
        Bind(panel, "button4", this, &MORVPausePanel::OnQuitToMenu);
    }
    loseFocus = popups.RegisterPopup("ui/losefocus.ui", nullptr, nullptr, nullptr, 0);
    if (ui::UIWidget* panel = loseFocus ? loseFocus->GetPanel() : nullptr)
        Bind(panel, "losefocus_text", this, &MORVPausePanel::OnLoseFocusText);
}

void MORVPausePanel::Open() {
    if (pause)
        hom::HOMPopupManager::Instance().OpenPopup(kPause, true, 0);
}

void MORVPausePanel::CloseLoseFocus() {
    if (loseFocus && loseFocus->GetPanel() && loseFocus->GetPanel()->IsShown())
        hom::HOMPopupManager::Instance().ClosePopup(kLoseFocus);
}

void MORVPausePanel::OnResume(void*, int, ui::UIWidget*) {
    hom::HOMPopupManager::Instance().ClosePopup(kPause);
}

void MORVPausePanel::OnSettings(void*, int, ui::UIWidget*) {
    hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
    // Settings opens before the pause menu closes, so there is no moment between the two calls
    // with neither popup open.
    popups.OpenPopup("settings", true, 0);
    popups.ClosePopup(kPause);
}

void MORVPausePanel::OnQuitToMenu(void*, int, ui::UIWidget*) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    auto* state = dynamic_cast<HOMGameState*>(flow.Find("game_screen"));
    // The change is requested only while the game screen is the current state; the popups are
    // closed in either case.
    if (state && flow.current == state)
        state->RequestStateChange("MainMenu", -1.0f, false);
    hom::HOMPopupManager::Instance().CloseAll(true);
}

void MORVPausePanel::OnLoseFocusText(void*, int, ui::UIWidget*) {
    hom::HOMPopupManager::Instance().ClosePopup(kLoseFocus);
}

MORVPromptIcon& MORVPromptIcon::Instance() {
    std::unique_ptr<MORVPromptIcon>& instance = PromptHolder();
    if (!instance)
        instance = std::make_unique<MORVPromptIcon>();
    return *instance;
}

void MORVPromptIcon::ResetForTests() {
    PromptHolder().reset();
}

MORVPromptIcon::MORVPromptIcon() {
    gameflow::UIPopup* popup =
        hom::HOMPopupManager::Instance().RegisterPopup("ui/prompt_icon.ui", nullptr, nullptr, nullptr, 0);
    panel = popup ? popup->GetPanel() : nullptr;
    // Without a panel the widget pointers stay null, and Show skips the text and picture it cannot
    // set.
    if (!panel)
        return;
    text = panel->FindChild("text");
    icon = panel->FindChild("icon");
    ok = panel->FindChild("PromptOK");
    if (ok)
        ok->callbacks[ui::kEventLmbRelease] = {this, &MORVPromptIcon::OnOk};
}

void MORVPromptIcon::Show(const std::string& message, const std::string& image) {
    // Both are set before the popup opens, so it does not come up with the previous message or
    // picture.
    if (text)
        text->SetText(message);
    if (icon)
        icon->SetStateImage(0, image);
    hom::HOMPopupManager::Instance().OpenPopup(kPromptIcon, true, 0);
}

void MORVPromptIcon::OnOk(void*, int, ui::UIWidget*) {
    // Only closes the popup; the text and picture stay in the widgets until the next Show replaces
    // them.
    hom::HOMPopupManager::Instance().ClosePopup(kPromptIcon);
}
