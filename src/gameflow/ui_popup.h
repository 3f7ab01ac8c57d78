#pragma once
// Popups over the current screen: UI panels shown and hidden with short animations, the shared dim
// panel behind them, buttons that open them, and the ready-made yes/no and prompt boxes. Requests to
// show and close are queued and carried out once per frame, in request order.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/named_set.h"
#include "foundation/state_holder.h"
#include "gameflow/transition.h"
#include "ui/ui_mover.h"

namespace ui {
class UIWidget;
}

namespace gameflow {

// {object, function}; the function gets the object and one argument (the clicked widget for button
// callbacks, null where there is none). Plain functions and captureless lambdas convert to it.
struct PopupCallback {
    using Function = void (*)(void* object, void* argument);

    PopupCallback() = default;
    template <typename F>
    requires std::convertible_to<F, Function> PopupCallback(F plain) : function(plain) {}
    PopupCallback(void* callbackObject, Function callbackFunction)
        : object(callbackObject), function(callbackFunction) {}

    explicit operator bool() const { return function != nullptr; }
    void operator()(void* argument) const {
        if (function)
            function(object, argument);
    }

    void* object = nullptr;
    Function function = nullptr;
};

class UIPopup {
public:
    UIPopup(const std::string& panelFile, const std::string& okButtonName);
    virtual ~UIPopup();
    UIPopup(const UIPopup&) = delete;
    UIPopup& operator=(const UIPopup&) = delete;

    // The callback comes from the request; the popup itself does not call it.
    virtual void Show(const PopupCallback& callback, bool instant);
    virtual void Hide(const PopupCallback& callback, bool instant);
    virtual void HidePanel() { HidePanelNow(); }
    virtual void HidePanelNow();
    virtual void Navigate(int horizontal, int step, int press);

    // Replaces the panel (a non-empty file replaces the panel file) and hides it.
    void LoadPanel(const std::string& file);
    std::string GetName() const { return name; }
    std::string GetPanelFile() const { return panelFile; }
    ui::UIWidget* GetPanel() const { return panel; }
    ui::UIWidget* FindWidget(const std::string& widgetName) const;
    void SetWidgetCallback(const std::string& widgetName, void* object,
                           void (*function)(void* object, int event, ui::UIWidget* widget), int eventId);
    void AddNavigationWidget(const std::string& widgetName);
    void BindTransitionButton(const std::string& widgetName, const std::string& targetState,
                              const std::string& kind, TransitionManager::Callback finish);
    void OnOkButton();
    void OnTransitionButton();
    bool IsVisible() const;
    // Still shown while its closing animation runs; it takes no input meanwhile, so that a click meant
    // for what lies below is not swallowed by a box on its way out.
    bool IsClosing() const { return closing && IsVisible(); }
    // Its closing animation is over: it takes input again the next time it shows.
    void EndClosing();

    std::string name;
    std::string panelFile;
    std::string okButtonName;
    ui::UIWidget* panel = nullptr; // owned by the UI manager
    bool blockAll = true;
    bool closing = false;
    std::vector<ui::UIWidget*> navigation;
    int navigationIndex = 0;
    std::vector<std::string> showAnimations;
    std::vector<std::string> hideAnimations;
};

// The table of popup animations, read once from "infos/popup_anim.lua".
class UIPopupAnimations : public script::StateHolder {
public:
    static constexpr const char* kFile = "infos/popup_anim.lua";

    static UIPopupAnimations& Instance();
    // Tests: the next Instance reads the file again.
    static void ResetForTests();

    UIPopupAnimations();
    std::string RandomStartAnimation() const;
    std::string RandomEndAnimation() const;
    // Turns the named animation into movers on the panel; false when there is no such animation.
    bool Play(ui::UIWidget* panel, const std::string& animation, float delay, bool hideAtEnd,
              const ui::UIMover::FinishCallback& finish);

    std::vector<std::string> startAnimations;
    std::vector<std::string> endAnimations;
};

class UIPopupManager {
public:
    using Callback = PopupCallback::Function;
    static constexpr float kDimFadeTime = 0.5f;

    struct PopupData {
        std::string name;
        PopupCallback callback;
        bool instant = false;
        bool makeTop = false;
        int sequence = 0;
    };

    struct PopupBinding {
        std::string popupName;
        ui::UIWidget* widget = nullptr;
        PopupCallback click;
        PopupCallback show;
    };

    static UIPopupManager& Instance();
    // Tests: every popup, binding and request dropped; the next Instance starts afresh.
    static void ResetForTests();

    UIPopupManager();
    virtual ~UIPopupManager();
    // Every popup, binding and request is dropped, and the dim panel forgotten; their panels stay with
    // the UI manager, which is cleared next at shutdown.
    void Clear();
    UIPopupManager(const UIPopupManager&) = delete;
    UIPopupManager& operator=(const UIPopupManager&) = delete;

    UIPopup* AddPopup(const std::string& panelFile, const std::string& okButtonName = std::string());
    UIPopup* FindPopup(const std::string& name, bool toFront = false);
    UIPopup* ShowPopup(const std::string& name, const PopupCallback& callback = {}, bool instant = false,
                       bool makeTop = false);
    void ClosePopup(const std::string& name, const PopupCallback& callback = {}, bool instant = false);
    void HideAll(bool animated, const PopupCallback& callback = {});
    int CountOpenPopups(bool withQueued) const;
    void SetDimPanel(const std::string& file);
    bool BindButton(ui::UIWidget* widget, const std::string& popupName, const PopupCallback& click,
                    const PopupCallback& show);
    // Texts are UTF-8 (text ids or shown text). The callbacks get the clicked button as argument.
    bool ShowYesNo(const std::string& text, const std::string& yesLabel, const PopupCallback& yesCallback,
                   const std::string& noLabel, const PopupCallback& noCallback, bool instant, bool makeTop);
    bool ShowPrompt(const std::string& title, const std::string& message, const std::string& buttonLabel,
                    const PopupCallback& callback, bool instant, bool makeTop);
    // Carries out the queued requests, keeps the top popup in front and fades the dim panel.
    void Update(float dt);
    virtual void Navigate(int horizontal, int step, int press);

    void OnBoundButton(ui::UIWidget* widget);
    void OnYesNoButton(int event, ui::UIWidget* widget);
    void OnPromptButton(int event, ui::UIWidget* widget);

    ui::UIWidget* GetDimPanel() const { return dimPanel; }
    UIPopup* GetTopPopup() const { return topPopup; }
    const std::vector<std::unique_ptr<UIPopup>>& GetPopups() const { return popups; }
    bool IsCloseQueued(const std::string& name) const { return closeRequests.Find(name) != nullptr; }
    bool IsShowQueued(const std::string& name) const { return showRequests.Find(name) != nullptr; }

private:
    void CarryOutShow(const PopupData& request);
    void CarryOutClose(const PopupData& request);
    void FadeOutDim();
    // Open: shown, its show animation over, and no close asked for yet.
    bool IsOpen(const UIPopup* popup) const;

    num::NamedSet<PopupData> showRequests{true, true};
    num::NamedSet<PopupData> closeRequests{true, true};
    std::vector<std::unique_ptr<UIPopup>> popups;
    std::vector<PopupBinding> bindings;
    ui::UIWidget* yesWidget = nullptr;
    ui::UIWidget* noWidget = nullptr;
    PopupCallback yesCallback;
    PopupCallback noCallback;
    PopupCallback promptCallback;
    ui::UIWidget* dimPanel = nullptr;
    UIPopup* topPopup = nullptr;
};

} // namespace gameflow
