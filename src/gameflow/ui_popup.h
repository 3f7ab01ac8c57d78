#pragma once
// Popups over the game states: prompts, yes/no questions and panels with their animations.
#include <string>

namespace ui {
class UIWidget;
}

namespace gameflow {

class UIPopupManager {
public:
    using Callback = void (*)(void* object, void* argument);

    static UIPopupManager& Instance();

    // Works the popup queues; nothing is queued until popups arrive.
    void Update(float dt);
    // Shows the prompt box; false when none could be shown.
    bool ShowPrompt(const std::string& title, const std::string& message, const std::string& button,
                    Callback callback, bool instant, bool onTop);
    bool ShowYesNo(const std::string& message, const std::string& yes, Callback yesCallback, const std::string& no,
                   Callback noCallback, bool instant, bool onTop);
    ui::UIWidget* ShowPopup(const std::string& name);
    bool BindButton(ui::UIWidget* widget, const std::string& popupName, Callback open, Callback close);

    int updates = 0;
};

} // namespace gameflow
