/*
 * Shows and closes popup panels, with keyboard navigation inside them, scripted slide animations
 * and an optional dim panel behind them. Showing and closing through the manager only queues a
 * request; its Update carries out the shows, then the closes, and then sorts out which panel lies
 * above which. A popup wraps one panel owned by the UI manager and asks the animation player,
 * which reads its steps from a script, to move it in or out. The yes/no box and the prompt are
 * ordinary popups found by name, whose labels and answer callbacks are replaced at each use.
 * Update has to run regularly, since queued requests and the end of a closing animation are
 * handled there.
 */
#include "gameflow/ui_popup.h"

#include <algorithm>

#include "audio/bass_audio.h"
#include "foundation/console.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "gameflow/game_flow_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"
#include "ui/ui_widget.h"

namespace gameflow {

namespace {

// Popup names match whatever their case, so a search for "Yesno" finds a panel named "YesNo".
bool SameName(const std::string& a, const std::string& b) {
    return util::ToLower(a) == util::ToLower(b);
}

void PlaySound(const char* name) {
    audio::BassAudio::Instance().PlaySound(name, 1.0f);
}

// Returns a reference, so the empty result has to be a static that outlives the call. The
// remainder keeps the index in range: with 3 names, a random 7 picks index 1.
const std::string& PickRandom(const std::vector<std::string>& names) {
    static const std::string none;
    if (names.empty())
        return none;
    return names[size_t(util::Rand()) % names.size()];
}

// Widget click handlers: {object, function} pairs called with (object, event id, widget).
void OkButtonThunk(void* popup, int, ui::UIWidget*) {
    static_cast<UIPopup*>(popup)->OnOkButton();
}
void TransitionButtonThunk(void* popup, void*) {
    static_cast<UIPopup*>(popup)->OnTransitionButton();
}
void BoundButtonThunk(void* manager, int, ui::UIWidget* widget) {
    static_cast<UIPopupManager*>(manager)->OnBoundButton(widget);
}
void YesNoThunk(void* manager, int event, ui::UIWidget* widget) {
    static_cast<UIPopupManager*>(manager)->OnYesNoButton(event, widget);
}
void PromptThunk(void* manager, int event, ui::UIWidget* widget) {
    static_cast<UIPopupManager*>(manager)->OnPromptButton(event, widget);
}

// Overwrites the widget's single release handler, so the last caller wins. The object is kept as a
// raw pointer and must outlive the widget or be replaced before it goes.
void SetClick(ui::UIWidget* widget, void* object, ui::UIEventCallback::Function function) {
    widget->callbacks[ui::kEventLmbRelease].object = object;
    widget->callbacks[ui::kEventLmbRelease].function = function;
}

// White at the given alpha (0 to 1).
void SetWhite(ui::UIWidget* widget, float alpha) {
    widget->SetColor(1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f));
}

// Created by the first Instance() call and not at program start. Holding a pointer in the static,
// rather than the object, is what lets ResetForTests destroy it and the next Instance() build a
// new one.
std::unique_ptr<UIPopupManager>& ManagerHolder() {
    static std::unique_ptr<UIPopupManager> holder;
    return holder;
}

std::unique_ptr<UIPopupAnimations>& AnimationsHolder() {
    static std::unique_ptr<UIPopupAnimations> holder;
    return holder;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// One popup

UIPopup::UIPopup(const std::string& file, const std::string& okButton)
    : name(file), panelFile(file), okButtonName(okButton) {
    // The name was preset to the file name, so a popup whose panel fails to load can still be
    // found; a loaded panel then gives its own name.
    LoadPanel(file);
    if (panel)
        name = panel->name;
}

// The panel belongs to the UI manager, which may already be gone at process exit.
UIPopup::~UIPopup() = default;

// Loads the panel or replaces it; an empty file name loads the last file again. Handlers and
// navigation entries set from outside belong to the old panel's widgets, so after a reload only
// the OK button is hooked up again here. The new panel starts hidden.
void UIPopup::LoadPanel(const std::string& file) {
    ui::UIManager& manager = ui::UIManager::Instance();
    if (panel) {
        manager.RemovePanel(panel, true);
        panel = nullptr;
        // These are raw pointers into the panel just removed.
        navigation.clear();
    }
    if (!file.empty())
        panelFile = file;
    panel = manager.LoadPanel(panelFile);
    if (panel && !okButtonName.empty()) {
        if (ui::UIWidget* ok = panel->FindChild(okButtonName))
            SetClick(ok, this, &OkButtonThunk);
    }
    HidePanelNow();
}

// Hides without animation and also ends a close in progress, so that the panel gets its click
// blocking back.
void UIPopup::HidePanelNow() {
    if (panel)
        panel->visible = false;
    EndClosing();
}

// Hide switches the panel's blockAll off for the length of the closing animation; this restores
// the popup's own setting. It does nothing to the panel when no close was running, so it can be
// called at any time.
void UIPopup::EndClosing() {
    if (closing && panel)
        panel->blockAll = blockAll;
    closing = false;
}

bool UIPopup::IsVisible() const {
    return panel && panel->visible;
}

ui::UIWidget* UIPopup::FindWidget(const std::string& widgetName) const {
    return panel ? panel->FindChild(widgetName) : nullptr;
}

// An unknown widget, a missing panel or an event id outside 0 to kEventCount - 1 is ignored
// without a message.
void UIPopup::SetWidgetCallback(const std::string& widgetName, void* object,
                                void (*function)(void* object, int event, ui::UIWidget* widget),
                                int eventId) {
    ui::UIWidget* widget = FindWidget(widgetName);
    if (!widget || eventId < 0 || eventId >= ui::kEventCount)
        return;
    widget->callbacks[eventId].object = object;
    widget->callbacks[eventId].function = function;
}

void UIPopup::AddNavigationWidget(const std::string& widgetName) {
    if (ui::UIWidget* widget = FindWidget(widgetName))
        navigation.push_back(widget);
}

// The transition manager calls the thunk with this popup on a click, before it starts the
// transition, so the popup begins to close as the screen change begins.
void UIPopup::BindTransitionButton(const std::string& widgetName, const std::string& targetState,
                                   const std::string& kind, TransitionManager::Callback finish) {
    ui::UIWidget* widget = FindWidget(widgetName);
    if (!widget) {
        ELOG(MSG_ERROR) << "No ui Widget " << widgetName << " exists in the pupup " << name;
        return;
    }
    GameFlowManager::Instance().transitions.BindButton(widget, targetState, kind, this,
                                                       &TransitionButtonThunk, finish);
}

// With a dim panel the close must go through the manager, which fades the dim out along with the
// last popup. Without one there is nothing to coordinate, and the popup hides at once instead of
// waiting for the next Update.
void UIPopup::OnOkButton() {
    if (UIPopupManager::Instance().GetDimPanel())
        UIPopupManager::Instance().ClosePopup(name);
    else
        Hide({}, false);
}

void UIPopup::OnTransitionButton() {
    OnOkButton();
}

// Ends a running close first, so that the closing flag cannot linger on a popup that is open
// again. The panel is made visible before the animation is chosen, so it appears even if no
// animation can be played.
void UIPopup::Show(const PopupCallback&, bool instant) {
    if (!panel)
        return;
    EndClosing();
    panel->visible = true;
    panel->blockAll = blockAll;
    ui::UIManager::Instance().BringToFront(panel);
    if (instant) {
        panel->SetPos(math::Vec2(0.0f, 0.0f));
    } else {
        // The popup's own list takes precedence; the script's general start animations are used
        // only when that list is empty.
        const std::string animation = showAnimations.empty()
                                          ? UIPopupAnimations::Instance().RandomStartAnimation()
                                          : PickRandom(showAnimations);
        UIPopupAnimations::Instance().Play(panel, animation, 0.0f, false, {});
    }
    // Each showing starts at the first navigation widget, which is the Yes button in the yes/no
    // box.
    navigationIndex = 0;
}

// An instant hide is complete on return. An animated one leaves the panel visible and marked as
// closing; the animation hides it at its end, and the manager's Update then notices and calls
// EndClosing.
void UIPopup::Hide(const PopupCallback&, bool instant) {
    if (!panel)
        return;
    if (instant) {
        panel->visible = false;
        EndClosing();
        return;
    }
    const std::string animation = hideAnimations.empty() ? UIPopupAnimations::Instance().RandomEndAnimation()
                                                         : PickRandom(hideAnimations);
    // A name with no animation behind it hides at once, as no name does: the close was carried out and
    // nothing else would ever hide the panel.
    if (animation.empty() || !UIPopupAnimations::Instance().Play(panel, animation, 0.0f, true, {})) {
        panel->visible = false;
        EndClosing();
        return;
    }
    // While it slides away (it has movers, so its buttons take nothing) the clicks go through to what lies
    // below.
    closing = true;
    panel->blockAll = false;
}

// Handles one round of keyboard input in the order step, press, horizontal; a press therefore acts
// on the widget just stepped to. With all three at 0 it still renews the highlight and the focus.
void UIPopup::Navigate(int horizontal, int step, int press) {
    if (navigation.empty())
        return;
    const int count = int(navigation.size());
    if (step != 0) {
        // Wraps at both ends: with 3 widgets, index 2 plus 1 gives 3 and becomes 0, while index 0
        // minus 1 becomes 2. A larger step does not carry its remainder over: 1 plus 4 also ends
        // at 0.
        navigationIndex += step;
        if (navigationIndex < 0)
            navigationIndex = count - 1;
        else if (navigationIndex >= count)
            navigationIndex = 0;
        PlaySound("button_rollover");
    }
    // The list may have been rebuilt shorter since the index was last set, so it is checked even
    // without a step.
    if (navigationIndex < 0 || navigationIndex >= count)
        navigationIndex = 0;
    ui::UIWidget* current = navigation[size_t(navigationIndex)];
    if (!current)
        return;
    // The highlight is the hover look; the current one also holds the keyboard focus.
    for (ui::UIWidget* widget : navigation)
        if (widget)
            widget->state = 0;
    current->state = 1;
    ui::UIManager::Instance().keyboardFocus = current;
    if (press == 1) {
        // Handler and script are both copied before either runs, so a handler that changes the
        // widget's callbacks or commands does not affect this press.
        const ui::UIEventCallback click = current->callbacks[ui::kEventLmbRelease];
        const std::string script = current->commands[ui::kEventLmbRelease];
        if (click.function)
            click.function(click.object, ui::kEventLmbRelease, current);
        if (!script.empty())
            console::Console::Instance().Execute(script);
        PlaySound("button_press");
    }
    if (horizontal == -1) {
        const ui::UIEventCallback left = current->callbacks[ui::kEventLeftKey];
        if (left.function)
            left.function(left.object, ui::kEventLeftKey, current);
        if (!current->prev.empty() && panel) {
            // The name is searched from the panel's root, so the previous widget can lie anywhere
            // in the panel and need not be in the navigation list.
            if (ui::UIWidget* previous = panel->GetRoot()->FindChild(current->prev)) {
                ui::UIManager& ui = ui::UIManager::Instance();
                ui.keyboardFocus = previous;
                if (previous->textBox.IsEditable()) {
                    ui.SetTextFocus(previous);
                    ui::UITextBox& box = previous->textBox;
                    // Start and end of the selection are equal, so nothing is selected and the
                    // caret stands behind the last character.
                    box.selStart = box.selEnd = int(box.GetDisplayText().size());
                    box.LayoutCaret();
                }
            }
        }
        PlaySound("button_rollover");
    } else if (horizontal == 1) {
        current->FireEvent(ui::kEventRightKey);
        PlaySound("button_rollover");
    }
}

// ---------------------------------------------------------------------------------------------
// Animations

UIPopupAnimations& UIPopupAnimations::Instance() {
    auto& holder = AnimationsHolder();
    if (!holder)
        holder = std::make_unique<UIPopupAnimations>();
    return *holder;
}

void UIPopupAnimations::ResetForTests() {
    // References obtained from Instance() before this call are invalid afterwards.
    AnimationsHolder().reset();
}

// Reads the two lists of animation names once. If the script does not load, both stay empty, the
// random picks return empty names, and popups then show and hide without animation.
UIPopupAnimations::UIPopupAnimations() {
    if (!LoadScript(kFile))
        return;
    const auto readNames = [this](const char* global, std::vector<std::string>& out) {
        script::LuaObject list;
        GetObject(list, global);
        const int count = list.IsTable() ? list.GetCount() : 0;
        // Lua lists count from 1, hence the range 1 to count. Entries that give no text are left
        // out, so a random pick from a filled list is never an empty name.
        for (int i = 1; i <= count; ++i) {
            std::string animation;
            script::ToString(animation, "", list.GetByIndex(i));
            if (!animation.empty())
                out.push_back(animation);
        }
    };
    readNames("StartAnimations", startAnimations);
    readNames("EndAnimations", endAnimations);
}

std::string UIPopupAnimations::RandomStartAnimation() const {
    return PickRandom(startAnimations);
}

std::string UIPopupAnimations::RandomEndAnimation() const {
    return PickRandom(endAnimations);
}

// Turns the script table named by the animation into movers on the panel. False means that nothing
// was started and the panel is untouched; Hide relies on this to hide the panel itself. A table
// without steps still counts as played and, with hideAtEnd, still gets its hide.
bool UIPopupAnimations::Play(ui::UIWidget* panel, const std::string& animation, float delay, bool hideAtEnd,
                             const ui::UIMover::FinishCallback& finish) {
    if (!panel || !state || animation.empty())
        return false;
    script::LuaObject steps;
    GetObject(steps, animation);
    if (!steps.IsTable())
        return false;
    // Done before the position is read, so that the new animation takes its default start from
    // where the panel stands once its earlier movers are finished.
    panel->FinishMovers();
    math::Vec2 reference = panel->GetRelativePos();
    const int count = steps.GetCount();
    for (int i = 1; i <= count; ++i) {
        const script::LuaObject step = steps.GetByIndex(i);
        if (!step.IsTable())
            continue;
        const float duration = script::GetFloat(step, "Duration", 1.0f);
        math::Vec2 pos, from, to;
        // Each missing value falls back on the one before: Pos on the end of the previous step,
        // From on Pos, To on From. With the panel at (5, 0), a step giving only To = (0, 0) moves
        // from (5, 0) to (0, 0), and the next step starts at (0, 0) by default. A step with none
        // of the three stays in place for its duration.
        script::GetVec2(pos, step, "Pos", reference);
        script::GetVec2(from, step, "From", pos);
        script::GetVec2(to, step, "To", from);
        reference = to;
        // The first start position is applied at once, so the panel is not seen at its old place
        // before its first move begins.
        if (i == 1)
            panel->SetPos(from);
        std::string image;
        script::GetString(image, step, "Anim", "");
        if (!image.empty())
            ui::UISetImage::Create(panel, delay, image, ""); // attaches itself
        // A fade is optional: -2 marks a missing value, and a fade is created only when its start
        // is above -1. A pair of 0 and 1 fades in over the step's duration.
        const script::LuaObject fade = step.GetByName("XFade");
        const float fadeFrom = fade.IsTable() ? script::ToFloat(fade.GetByIndex(1), -2.0f) : -2.0f;
        const float fadeTo = fade.IsTable() ? script::ToFloat(fade.GetByIndex(2), -2.0f) : -2.0f;
        if (fadeFrom > -1.0f)
            ui::UIXFade::Create({fadeFrom, fadeTo}, panel, delay, duration);
        ui::UIMover* move = ui::UIMove::Create({from, to}, panel, delay, duration, "");
        if (move && finish)
            move->finishCallback = finish;
    }
    // Added after the steps' movers, as the last one; Hide depends on it to make the panel
    // invisible.
    if (hideAtEnd)
        ui::UIHide::Create(panel);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The manager

UIPopupManager& UIPopupManager::Instance() {
    auto& holder = ManagerHolder();
    if (!holder)
        holder = std::make_unique<UIPopupManager>();
    return *holder;
}

void UIPopupManager::ResetForTests() {
    ManagerHolder().reset();
}

UIPopupManager::UIPopupManager() = default;
UIPopupManager::~UIPopupManager() = default;

// Forgets popups, requests, bindings and answers together, because the widget and popup pointers
// kept here would otherwise outlive what they point to. The panels themselves are neither hidden
// nor removed; the dim panel is only let go of.
void UIPopupManager::Clear() {
    showRequests.Clear();
    closeRequests.Clear();
    popups.clear();
    bindings.clear();
    yesWidget = noWidget = nullptr;
    yesCallback = noCallback = promptCallback = {};
    dimPanel = nullptr;
    topPopup = nullptr;
}

// Returns the popup already registered under this name, with a warning, instead of making a second
// one. Popups are held through pointers, so their addresses, which button handlers keep, stay the
// same when the list grows or is reordered.
UIPopup* UIPopupManager::AddPopup(const std::string& panelFile, const std::string& okButtonName) {
    if (UIPopup* existing = FindPopup(panelFile)) {
        ELOG(MSG_WARNING) << "unable to double-add popup " << panelFile;
        return existing;
    }
    popups.push_back(std::make_unique<UIPopup>(panelFile, okButtonName));
    return popups.back().get();
}

// Matches either the panel's name or its file name. The list order is not the drawing order: it
// decides which visible popup gets the keyboard and which one CarryOutClose treats as the first.
UIPopup* UIPopupManager::FindPopup(const std::string& name, bool toFront) {
    for (size_t i = 0; i < popups.size(); ++i) {
        UIPopup* popup = popups[i].get();
        if (!SameName(popup->name, name) && !SameName(popup->panelFile, name))
            continue;
        // A swap, not a shift: asking for C in A, B, C gives C, B, A.
        if (toFront && popups.size() >= 2)
            std::swap(popups[0], popups[i]);
        return popup;
    }
    return nullptr;
}

// Only queues the show; the popup becomes visible in Update. Returns null for an unknown name. A
// popup that is already open, or already queued under this name, gets no new request, but it still
// moves to the front of the list.
UIPopup* UIPopupManager::ShowPopup(const std::string& name, const PopupCallback& callback, bool instant,
                                   bool makeTop) {
    UIPopup* popup = FindPopup(name, true);
    // One on its way out is shown again once it is gone.
    if (popup && (!popup->IsVisible() || popup->IsClosing()) && !showRequests.Find(name)) {
        // The number of waiting requests serves as the sequence number, by which Update restores
        // the order of the calls.
        auto* request = new PopupData{name, callback, instant, makeTop, showRequests.Count()};
        showRequests.Add(name, request);
    }
    return popup;
}

// Queues a close only for a popup that is visible and at rest. While it still has movers, sliding
// in or out, the request is dropped and not kept for later.
void UIPopupManager::ClosePopup(const std::string& name, const PopupCallback& callback, bool instant) {
    UIPopup* popup = FindPopup(name);
    if (popup && popup->IsVisible() && !popup->GetPanel()->HasMovers() && !closeRequests.Find(name)) {
        auto* request = new PopupData{name, callback, instant, false, closeRequests.Count()};
        closeRequests.Add(name, request);
    }
    // The popup stops being held on top right away, not only when Update carries out the close.
    if (popup && popup == topPopup)
        topPopup = nullptr;
}

// Acts at once, without the queues; shows already queued stay there and still run in the next
// Update. The animated form skips popups that are still moving, while the other form hides every
// popup whatever its state.
void UIPopupManager::HideAll(bool animated, const PopupCallback& callback) {
    for (const auto& popup : popups) {
        if (animated) {
            if (popup->IsVisible() && !popup->GetPanel()->HasMovers())
                popup->Hide(callback, false);
        } else {
            popup->HidePanelNow();
        }
    }
    if (dimPanel) {
        if (animated) {
            if (dimPanel->visible)
                FadeOutDim();
        } else {
            dimPanel->ClearMovers();
            dimPanel->visible = false;
        }
    }
    topPopup = nullptr;
}

// A popup still sliding away is visible and therefore counts.
int UIPopupManager::CountOpenPopups(bool withQueued) const {
    int count = 0;
    for (const auto& popup : popups)
        count += popup->IsVisible();
    return withQueued ? count + showRequests.Count() : count;
}

// The first panel that loads stays for good, until Clear; after a failed load another call can try
// again. It starts hidden and appears with the first popup shown.
void UIPopupManager::SetDimPanel(const std::string& file) {
    if (dimPanel)
        return;
    dimPanel = ui::UIManager::Instance().LoadPanel(file);
    if (dimPanel)
        dimPanel->visible = false;
}

// One widget opens one popup: a second binding is refused and the first stays in force.
bool UIPopupManager::BindButton(ui::UIWidget* widget, const std::string& popupName,
                                const PopupCallback& click, const PopupCallback& show) {
    if (!widget)
        return false;
    for (const PopupBinding& binding : bindings) {
        if (binding.widget == widget) {
            ELOG(MSG_ERROR) << "There's already a popup registered for " << widget->name;
            return false;
        }
    }
    bindings.push_back({popupName, widget, click, show});
    SetClick(widget, this, &BoundButtonThunk);
    return true;
}

void UIPopupManager::OnBoundButton(ui::UIWidget* widget) {
    const auto found = std::find_if(bindings.begin(), bindings.end(),
                                    [&](const PopupBinding& binding) { return binding.widget == widget; });
    if (found == bindings.end())
        return;
    // A copy, because the click callback may add or clear bindings, which would leave a reference
    // into the vector dangling before the show below uses it.
    const PopupBinding binding = *found;
    binding.click(nullptr);
    ShowPopup(binding.popupName, binding.show, false, false);
}

// There is one shared box, so a new question replaces the texts and callbacks of the previous one,
// even while that is still on screen. All widgets are looked up before any is changed, so a false
// return leaves the old question intact.
bool UIPopupManager::ShowYesNo(const std::string& text, const std::string& yesLabel, const PopupCallback& yes,
                               const std::string& noLabel, const PopupCallback& no, bool instant,
                               bool makeTop) {
    UIPopup* popup = FindPopup("Yesno");
    if (!popup || !popup->GetPanel()) {
        ELOG(MSG_ERROR) << "No valid yes/no box created!";
        return false;
    }
    ui::UIWidget* noButton = popup->FindWidget("NoWidget");
    ui::UIWidget* yesButton = popup->FindWidget("YesWidget");
    ui::UIWidget* textWidget = popup->FindWidget("YesNoText");
    if (!noButton || !yesButton || !textWidget) {
        ELOG(MSG_ERROR) << "The Yes/No box is missing required widgets!";
        return false;
    }
    noButton->SetText(noLabel);
    yesButton->SetText(yesLabel);
    textWidget->SetText(text);
    SetClick(noButton, this, &YesNoThunk);
    SetClick(yesButton, this, &YesNoThunk);
    yesWidget = yesButton;
    noWidget = noButton;
    yesCallback = yes;
    noCallback = no;
    // Rebuilt at each use so that the buttons are not listed twice; Yes comes first and is the one
    // selected when the box appears.
    popup->navigation.clear();
    popup->AddNavigationWidget("YesWidget");
    popup->AddNavigationWidget("NoWidget");
    ShowPopup("YesNo", {}, instant, makeTop);
    return true;
}

// Unlike the yes/no box, the widgets here are optional: a missing one is skipped and the prompt is
// still shown. Only a missing popup or panel makes it fail.
bool UIPopupManager::ShowPrompt(const std::string& title, const std::string& message,
                                const std::string& buttonLabel, const PopupCallback& callback, bool instant,
                                bool makeTop) {
    UIPopup* popup = FindPopup("Prompt");
    if (!popup || !popup->GetPanel()) {
        ELOG(MSG_ERROR) << "No valid prompt box created!";
        return false;
    }
    if (ui::UIWidget* widget = popup->FindWidget("namebox"))
        widget->SetText(title);
    if (ui::UIWidget* widget = popup->FindWidget("messagebox"))
        widget->SetText(message);
    ui::UIWidget* ok = popup->FindWidget("btn_ok");
    if (ok) {
        ok->SetText(buttonLabel);
        SetClick(ok, this, &PromptThunk);
    }
    popup->navigation.clear();
    popup->AddNavigationWidget("btn_ok");
    ShowPopup("Prompt", {}, instant, makeTop);
    promptCallback = callback;
    return true;
}

// The same conditions under which ClosePopup accepts a request, so an answer is taken only when
// the close that follows it will be queued.
bool UIPopupManager::IsOpen(const UIPopup* popup) const {
    return popup && popup->IsVisible() && !popup->GetPanel()->HasMovers() && !closeRequests.Find(popup->name);
}

void UIPopupManager::OnYesNoButton(int, ui::UIWidget* widget) {
    // A box still animating in, or already asked to close, takes no answer: the close would be
    // refused, and a second click would answer the question twice.
    if (!IsOpen(FindPopup("YesNo")))
        return;
    // The callback runs while the box is still visible; its close is queued afterwards and carried
    // out by Update.
    if (widget && widget == yesWidget)
        yesCallback(widget);
    else if (widget && widget == noWidget)
        noCallback(widget);
    ClosePopup("YesNo", {}, false);
}

void UIPopupManager::OnPromptButton(int, ui::UIWidget* widget) {
    if (!IsOpen(FindPopup("Prompt")))
        return;
    promptCallback(widget);
    ClosePopup("Prompt", {}, false);
}

// Needs a dim panel, which callers check first. Older movers are dropped so that a fade-in still
// running does not compete with the fade-out, and the panel is hidden once the fade is over.
void UIPopupManager::FadeOutDim() {
    dimPanel->ClearMovers();
    SetWhite(dimPanel, 1.0f);
    ui::UIXFade::Create({1.0f, 0.0f}, dimPanel, 0.0f, kDimFadeTime);
    ui::UIHide::Create(dimPanel);
}

// Prepares the dim panel first and shows the popup after it: both are brought to the front in
// turn, which leaves the popup directly above the dim.
void UIPopupManager::CarryOutShow(const PopupData& request) {
    UIPopup* popup = FindPopup(request.name);
    if (!popup)
        return;
    ui::UIManager& ui = ui::UIManager::Instance();
    if (dimPanel) {
        // Visible and without movers means fully faded in, so only its place in the stack changes.
        if (dimPanel->visible && !dimPanel->HasMovers()) {
            ui.BringToFront(dimPanel);
        } else {
            // The top byte of the colour is the alpha. If the dim is caught fading out at alpha
            // 128, the new fade runs from about 0.5 to 1, without a jump. Clearing the movers also
            // removes the pending hide, which would otherwise switch the dim off under the new
            // popup.
            const float startAlpha = dimPanel->visible ? float(dimPanel->color >> 24) / 255.0f : 0.0f;
            dimPanel->ClearMovers();
            dimPanel->visible = true;
            if (request.instant) {
                SetWhite(dimPanel, 1.0f);
            } else {
                SetWhite(dimPanel, startAlpha);
                ui::UIXFade::Create({startAlpha, 1.0f}, dimPanel, 0.0f, kDimFadeTime);
            }
            ui.BringToFront(dimPanel);
        }
    }
    popup->Show(request.callback, request.instant);
    if (request.makeTop)
        topPopup = popup;
}

// Checks visibility and movers again, since the popup may have been hidden or set moving after the
// request was queued.
void UIPopupManager::CarryOutClose(const PopupData& request) {
    UIPopup* popup = FindPopup(request.name);
    if (!popup || !popup->IsVisible() || popup->GetPanel()->HasMovers())
        return;
    if (dimPanel && dimPanel->visible) {
        int visible = 0;
        for (const auto& other : popups)
            visible += other->IsVisible();
        // The closing popup is still visible and counts itself, so 1 means that it is the last one
        // and the dim goes with it.
        if (visible <= 1) {
            FadeOutDim();
        } else {
            const auto first = std::find_if(popups.begin(), popups.end(),
                                            [](const auto& other) { return other->IsVisible(); });
            // With others left open, the stack is rebuilt from below as dim, next visible popup,
            // closing popup. The next popup thus lies above the dim while the closing one slides
            // away over it.
            if (first != popups.end() && first->get() == popup) {
                const auto next = std::find_if(first + 1, popups.end(),
                                               [](const auto& other) { return other->IsVisible(); });
                if (next != popups.end()) {
                    ui::UIManager& ui = ui::UIManager::Instance();
                    ui.BringToFront(dimPanel);
                    ui.BringToFront((*next)->GetPanel());
                    ui.BringToFront(popup->GetPanel());
                }
            }
        }
    }
    popup->Hide(request.callback, request.instant);
    if (popup == topPopup)
        topPopup = nullptr;
}

// The order matters: finished closes are settled, then shows, then closes, then the top popup is
// raised, and last the dim panel is placed by the resulting stack.
void UIPopupManager::Update(float) {
    // Done before the shows, so that a request waiting for this popup's closing animation can go
    // through in the same call.
    for (const auto& popup : popups)
        if (popup->closing && !popup->IsVisible())
            popup->EndClosing();
    const auto carryOut = [this](num::NamedSet<PopupData>& requests, bool show) {
        // The sets are hashed; the sequence numbers give back the request order.
        std::vector<PopupData*> queued;
        requests.ForEach([&](PopupData* request) { queued.push_back(request); });
        std::stable_sort(queued.begin(), queued.end(),
                         [](const PopupData* a, const PopupData* b) { return a->sequence < b->sequence; });
        // Taken out before they run, so that requests made while they run wait for the next frame.
        std::vector<PopupData> batch;
        for (const PopupData* request : queued)
            batch.push_back(*request);
        requests.Clear();
        for (const PopupData& request : batch) {
            const UIPopup* popup = FindPopup(request.name);
            if (show && popup && popup->IsClosing()) {
                // Shown again once its closing animation is over.
                requests.Add(request.name, new PopupData(request));
                continue;
            }
            if (show)
                CarryOutShow(request);
            else
                CarryOutClose(request);
        }
    };
    // Shows come before closes, so when one popup replaces another in the same frame, the close
    // already counts the new one as visible and the dim does not fade out in between.
    carryOut(showRequests, true);
    carryOut(closeRequests, false);

    ui::UIManager& ui = ui::UIManager::Instance();
    // The panel list runs from back to front, so the first visible panel from its end is the
    // topmost one. The top popup is raised only when something else has got above it.
    if (topPopup && topPopup->GetPanel()) {
        const auto& panels = ui.GetPanels();
        ui::UIWidget* topmost = nullptr;
        for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
            if ((*it)->visible) {
                topmost = it->get();
                break;
            }
        }
        if (topmost != topPopup->GetPanel())
            ui.BringToFront(topPopup->GetPanel());
    }

    if (!dimPanel || !dimPanel->visible)
        return;
    // Looks for the visible popup lowest in the stack: with popups at positions 5 and 3, the dim
    // goes below the one at 3, so that it covers none of them.
    ui::UIWidget* reference = nullptr;
    bool anyVisible = false;
    int lowest = 0;
    for (const auto& popup : popups) {
        if (!popup->IsVisible())
            continue;
        const int index = ui.IndexOfPanel(popup->GetPanel());
        if (!anyVisible || index < lowest) {
            lowest = index;
            reference = popup->GetPanel();
        }
        anyVisible = true;
    }
    // Catches popups that went away without CarryOutClose fading the dim, for instance two closed
    // in the same frame, where each still counted the other as visible. The mover check keeps a
    // running fade from being restarted every frame.
    if (!anyVisible) {
        if (!dimPanel->HasMovers())
            FadeOutDim();
        return;
    }
    // A top popup takes precedence over the lowest one: the dim goes directly below it, so the
    // other popups are dimmed as well.
    if (topPopup && topPopup->GetPanel())
        reference = topPopup->GetPanel();
    ui.PlaceBelow(dimPanel, reference);
}

// Only the first visible popup in list order gets the keys. ShowPopup moves the requested popup to
// the front of that list, so this is normally the one asked for last.
void UIPopupManager::Navigate(int horizontal, int step, int press) {
    for (const auto& popup : popups) {
        if (popup->IsVisible()) {
            popup->Navigate(horizontal, step, press);
            return;
        }
    }
}

} // namespace gameflow
