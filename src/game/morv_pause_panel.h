#pragma once
// The game screen's small popups: the pause menu (resume, settings, help, quit to the main menu), the
// cover shown after the window lost focus until the player clicks, and the prompt with a picture and an
// OK button that story actions use. Each is registered once with the framework's popup manager.
#include <string>

namespace ui {
class UIWidget;
}
namespace gameflow {
class UIPopup;
}

class MORVPausePanel {
public:
    static MORVPausePanel& Instance();
    // Tests only: the next Instance() registers the popups again.
    static void ResetForTests();

    MORVPausePanel();
    MORVPausePanel(const MORVPausePanel&) = delete;
    MORVPausePanel& operator=(const MORVPausePanel&) = delete;

    void Open();
    // Closes the focus-loss cover when it shows.
    void CloseLoseFocus();

    gameflow::UIPopup* GetPause() const { return pause; }
    gameflow::UIPopup* GetLoseFocus() const { return loseFocus; }

private:
    static void OnResume(void* object, int event, ui::UIWidget* widget);
    static void OnSettings(void* object, int event, ui::UIWidget* widget);
    static void OnQuitToMenu(void* object, int event, ui::UIWidget* widget);
    static void OnLoseFocusText(void* object, int event, ui::UIWidget* widget);

    gameflow::UIPopup* pause = nullptr;
    gameflow::UIPopup* loseFocus = nullptr;
};

class MORVPromptIcon {
public:
    static MORVPromptIcon& Instance();
    static void ResetForTests();

    MORVPromptIcon();
    MORVPromptIcon(const MORVPromptIcon&) = delete;
    MORVPromptIcon& operator=(const MORVPromptIcon&) = delete;

    // The text (a text id or plain text) and the picture file, then the popup opens.
    void Show(const std::string& text, const std::string& image);

    ui::UIWidget* GetPanel() const { return panel; }

private:
    static void OnOk(void* object, int event, ui::UIWidget* widget);

    ui::UIWidget* panel = nullptr;
    ui::UIWidget* text = nullptr;
    ui::UIWidget* icon = nullptr;
    ui::UIWidget* ok = nullptr;
};
