#include "gameflow/ui_popup.h"

#include "foundation/log.h"

namespace gameflow {

UIPopupManager& UIPopupManager::Instance() {
    static UIPopupManager manager;
    return manager;
}

void UIPopupManager::Update(float) { ++updates; }

bool UIPopupManager::ShowPrompt(const std::string& title, const std::string& message, const std::string&,
                                Callback, bool, bool) {
    ELOG(MSG_ERROR) << "No valid prompt box created! (" << title << " " << message << ")";
    return false;
}

bool UIPopupManager::ShowYesNo(const std::string& message, const std::string&, Callback, const std::string&,
                               Callback, bool, bool) {
    ELOG(MSG_ERROR) << "No valid yes/no box created! (" << message << ")";
    return false;
}

ui::UIWidget* UIPopupManager::ShowPopup(const std::string& name) {
    ELOG(MSG_ERROR) << "Unable to show popup " << name;
    return nullptr;
}

bool UIPopupManager::BindButton(ui::UIWidget* widget, const std::string& popupName, Callback, Callback) {
    if (!widget)
        return false;
    ELOG(MSG_COMMENT) << "Popup button bound to " << popupName;
    return true;
}

} // namespace gameflow
