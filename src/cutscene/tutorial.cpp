/*
 * Runs a scripted tutorial one step at a time. TutorialData reads the step table; Tutorial turns
 * the current step into an event whose kind comes from the factory, and Tick lets that event wait
 * for its start condition, show itself and end. When the event is done, Advance replaces it by the
 * event of the next step, until no next step is found and End finishes the run. Conditions,
 * actions and kinds are looked up by name in three registries. Events keep plain pointers to their
 * step record and their runner, so both must outlive them.
 */
#include "cutscene/tutorial.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/ui_popup.h"
#include "ui/step_reveal.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace tutorial {

namespace {

Tutorial* gCurrent = nullptr;
std::unique_ptr<TutorialData> gData;

// Polls closer than this are no polls: the condition is tested on every tick.
constexpr float kMinPollInterval = 0.000001f;

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ListHolds(const std::vector<std::string>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& entry) { return SameNoCase(entry, name); });
}

std::string ReadString(const script::LuaObject& entry, const char* key) {
    std::string value;
    script::GetString(value, entry, key, std::string());
    return value;
}

// --- the engine's conditions (each ignores the event) ---

bool PopupOpen(const std::string& data, TutorialEvent*) {
    // A popup whose panel is hidden but still has movers counts as open, so popup_close becomes
    // true only when the movement is over too. An unknown popup counts as closed.
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(data);
    ui::UIWidget* panel = popup ? popup->GetPanel() : nullptr;
    return panel && (panel->visible || panel->HasMovers());
}

bool PopupClose(const std::string& data, TutorialEvent* event) {
    return !PopupOpen(data, event);
}

bool PanelVisible(const std::string& data, TutorialEvent*) {
    ui::UIManager* manager = ui::UIManager::Current();
    ui::UIWidget* panel = manager ? manager->FindPanel(data) : nullptr;
    return panel && panel->visible;
}

// Also true for a panel that is not found and when there is no UI manager.
bool PanelHidden(const std::string& data, TutorialEvent* event) {
    return !PanelVisible(data, event);
}

bool GameStateIs(const std::string& data, TutorialEvent*) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    // During a transition no state matches, neither the old nor the new one.
    return !flow.transitions.IsRunning() && SameNoCase(flow.GetCurrentStateName(), data);
}

// --- the engine's kinds ---

template <typename Kind> TutorialEvent* MakeEvent(Tutorial* runner, TutorialInfo* step) {
    return new Kind(runner, step);
}

// The void pointer must come back as the very type that Show handed to PopupCallback, as nothing
// is checked here.
void PromptOk(void* event, void*) {
    static_cast<TutorialPrompt*>(event)->OnOk();
}
void StarterYes(void* event, void*) {
    static_cast<TutorialStarter*>(event)->OnYes();
}
void StarterNo(void* event, void*) {
    static_cast<TutorialStarter*>(event)->OnNo();
}

// A popup button must not call back into an event that is gone.
void ClearRelease(const char* popupName, const char* widgetName) {
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(popupName);
    if (ui::UIWidget* widget = popup ? popup->FindWidget(widgetName) : nullptr)
        widget->callbacks[ui::kEventLmbRelease] = ui::UIEventCallback();
}

} // namespace

// --- step records and the step table ---

bool TutorialInfo::IsWhiteListed(const std::string& name) const {
    return ListHolds(WhiteList, name);
}

bool TutorialInfo::IsBlackListed(const std::string& name) const {
    return ListHolds(BlackList, name);
}

bool TutorialInfo::Allows(const std::string& name) const {
    return WhiteList.empty() || IsWhiteListed(name);
}

TutorialData& TutorialData::Instance() {
    if (!gData)
        gData = std::make_unique<TutorialData>();
    return *gData;
}

void TutorialData::ResetForTests() {
    gData.reset();
}

void TutorialData::UseEmptyForTests() {
    gData.reset(new TutorialData(Empty{}));
}

TutorialData::TutorialData() {
    Load();
    // The script state can go right after loading, since the records hold copies of what was read.
    CloseState();
}

void TutorialData::Load() {
    revealLevels = false;
    first = nullptr;
    records.Clear();
    LoadScript(kFile, script::kScriptInstructionBudget);
    ForEachTableEntry("Tutorial", [&](script::LuaObject& entry) {
        auto step = std::make_unique<TutorialInfo>();
        step->Name = ReadString(entry, "Name");
        if (step->Name.empty())
            return;
        step->Type = ReadString(entry, "Type");
        step->Next = ReadString(entry, "Next");
        step->Message = ReadString(entry, "Message");
        step->Image = ReadString(entry, "Image");
        step->MessageX = script::GetFloat(entry, "MessageX", -1.0f);
        step->MessageY = script::GetFloat(entry, "MessageY", -1.0f);
        step->CustomData = ReadString(entry, "CustomData");
        step->ConditionData = ReadString(entry, "ConditionData");
        step->ConditionType = ReadString(entry, "ConditionType");
        step->EndConditionData = ReadString(entry, "EndConditionData");
        step->EndConditionType = ReadString(entry, "EndConditionType");
        step->PollInterval = script::GetFloat(entry, "PollInterval", 0.0f);
        step->Repeat = ReadString(entry, "Repeat");
        step->RepeatInterval = script::GetFloat(entry, "RepeatInterval", 0.0f);
        step->ActionData = ReadString(entry, "ActionData");
        step->ActionType = ReadString(entry, "ActionType");
        step->ActionTarget = ReadString(entry, "ActionTarget");
        step->WhiteList = util::Split(ReadString(entry, "WhiteList"), kListSeparators, true);
        step->BlackList = util::Split(ReadString(entry, "BlackList"), kListSeparators, true);
        step->UILevel = script::GetInt(entry, "UILevel", -1);
        step->PauseGame = script::GetBool(entry, "PauseGame", false);
        step->DisableGame = script::GetBool(entry, "DisableGame", false);
        step->DisableUI = script::GetBool(entry, "DisableUI", false);
        step->BlockNavigation = script::GetBool(entry, "BlockNavigation", false);
        // One step with a level is enough to turn the step-by-step reveal on for the whole table.
        if (step->UILevel >= 0)
            revealLevels = true;
        TutorialInfo* added = step.get();
        const std::string name = step->Name;
        // The first step of a name wins; a later one is dropped.
        if (records.Add(name, step) && !first)
            first = added;
    });
}

// --- events ---

TutorialEvent::TutorialEvent(Tutorial* owner, TutorialInfo* info) : runner(owner), step(info) {
    // poll spaces out the tests of the start condition, and repeat limits how long it is waited
    // for. Intervals of 0 mean a test on every tick and a wait without limit.
    poll.duration = poll.remaining = 0.0f;
    repeat.duration = repeat.remaining = 0.0f;
    if (step && step->PollInterval > 0.0f) {
        poll.duration = step->PollInterval;
        // The first tick polls.
        poll.remaining = -1.0f;
    }
    if (step && step->RepeatInterval > 0.0f)
        repeat.duration = repeat.remaining = step->RepeatInterval;
}

TutorialEvent::~TutorialEvent() = default;

bool TutorialEvent::CheckStartCondition() {
    // The last argument is the result without a usable condition: such a step starts at once,
    // while the false in CheckEndCondition keeps it from ending that way.
    return TutorialConditionTester::Instance().Test(step->ConditionData, step->ConditionType, this, true);
}

bool TutorialEvent::CheckEndCondition() {
    return TutorialConditionTester::Instance().Test(step->EndConditionData, step->EndConditionType, this,
                                                    false);
}

void TutorialEvent::Begin() {
    begun = true;
    shown = false;
}

void TutorialEvent::RunStepAction() {
    if (!step->ActionType.empty() && !step->ActionData.empty())
        TutorialActionHandler::Instance().Run(step->ActionType, step->ActionData, step->ActionTarget, this);
}

void TutorialEvent::Show() {
    shown = true;
    RunStepAction();
}

// An event passes through begun, shown and done. The tick that shows it does not test the end
// condition yet; that starts with the following tick.
void TutorialEvent::Tick(float dt) {
    if (!begun)
        return;
    if (shown) {
        if (CheckEndCondition())
            done = true;
        return;
    }
    if (IsBlocked())
        return;
    // The tick that uses up the interval only counts; the next one tests. With PollInterval 0.5
    // and ticks of 0.2, a failed test is followed by three waiting ticks (0.3, 0.1, -0.1), and the
    // fourth tests again.
    if (poll.remaining >= 0.0f && step->PollInterval >= kMinPollInterval) {
        poll.Advance(dt);
        return;
    }
    if (CheckStartCondition()) {
        Show();
        return;
    }
    if (step->RepeatInterval > 0.0f) {
        // Only ticks that poll count towards the repeat.
        repeat.Advance(dt);
        // With RepeatInterval 1, ticks of 0.25 and a test on every tick, the fifth failed test
        // brings remaining to -0.25. Then either the step named by Repeat takes over without this
        // one being shown, or the same step begins its wait anew.
        if (repeat.remaining < 0.0f) {
            if (!step->Repeat.empty()) {
                runner->SetNextStep(step->Repeat);
                done = true;
                return;
            }
            repeat.remaining = repeat.duration;
            Begin();
        }
    }
    poll.remaining = poll.duration;
}

void TutorialEventDefault::Show() {
    TutorialEvent::Show();
    done = true;
}

TutorialPrompt::~TutorialPrompt() {
    if (asked)
        ClearRelease("Prompt", "btn_ok");
}

void TutorialPrompt::Show() {
    TutorialEvent::Show();
    // Without a message there is no button to wait for, so the step ends once its action has run.
    if (step->Message.empty()) {
        done = true;
        return;
    }
    asked = true;
    gameflow::UIPopupManager::Instance().ShowPrompt(step->Name, step->Message, "OK_TXT",
                                                    gameflow::PopupCallback(this, &PromptOk), false, true);
}

void TutorialPrompt::OnOk() {
    done = true;
}

TutorialStarter::~TutorialStarter() {
    if (asked) {
        ClearRelease("Yesno", "YesWidget");
        ClearRelease("Yesno", "NoWidget");
    }
}

void TutorialStarter::Show() {
    // Sets shown itself instead of calling TutorialEvent::Show, since that would run the step's
    // action before the player has agreed. OnYes makes that call.
    shown = true;
    if (step->Message.empty()) {
        done = true;
        return;
    }
    asked = true;
    gameflow::UIPopupManager::Instance().ShowYesNo(step->Message, "YES",
                                                   gameflow::PopupCallback(this, &StarterYes), "NO",
                                                   gameflow::PopupCallback(this, &StarterNo), false, true);
}

void TutorialStarter::OnYes() {
    TutorialEvent::Show();
    runner->OnStarterAccepted();
    done = true;
}

void TutorialStarter::OnNo() {
    // With finished set, Tick still reports the end of this event, but Advance returns without
    // going to a next step.
    runner->Stop();
    done = true;
}

void TutorialOverlayEvent::Show() {
    TutorialEvent::Show();
    OpenOverlay(step->Message);
}

void TutorialOverlayEvent::Tick(float dt) {
    // Remembered before the base tick, so the tick that opens the overlay does not test yet
    // whether it was closed. The end condition can still end the step earlier.
    const bool wasShown = shown;
    TutorialEvent::Tick(dt);
    if (!wasShown || done)
        return;
    // An overlay queued while the game is paused is listed only later: wait for it rather than
    // taking its absence for a closed overlay.
    if (!IsOverlayOpen() && !IsOverlayPending())
        done = true;
}

// --- the runner ---

Tutorial* Tutorial::Current() {
    return gCurrent;
}

void Tutorial::SetCurrent(Tutorial* tutorial) {
    gCurrent = tutorial;
}

Tutorial::~Tutorial() {
    if (gCurrent == this)
        gCurrent = nullptr;
    // Deleted without OnEnd.
    event.reset();
}

void Tutorial::ClearEvent() {
    event.reset();
}

void Tutorial::BeginEvent(bool notify) {
    event->Begin();
    ApplyUILevel();
    if (notify)
        OnEventBegin(event.get());
}

// An empty name picks the first step of the table. An event still running is dropped without its
// OnEnd. A step whose event is blocked is created but not begun; Tick begins it once the block is
// gone.
void Tutorial::Start(const std::string& name) {
    ClearEvent();
    pendingStep.clear();
    TutorialData& data = TutorialData::Instance();
    if (data.RevealsLevels())
        ui::StepReveal::Instance().ShowUpTo(0, false);
    TutorialInfo* step = name.empty() ? data.GetFirst() : data.Find(name);
    if (!step)
        return;
    event = TutorialEventFactory::Instance().Create(step->Type, this, step);
    if (!event) {
        End();
        return;
    }
    if (event->IsBlocked())
        return;
    BeginEvent(true);
}

void Tutorial::ApplyUILevel() {
    if (TutorialData::Instance().RevealsLevels() && event && event->step->UILevel >= 0)
        ui::StepReveal::Instance().ShowUpTo(event->step->UILevel, true);
}

void Tutorial::Tick(float dt) {
    if (!event)
        return;
    if (!event->begun && !event->IsBlocked())
        BeginEvent(true);
    event->Tick(dt);
    if (event->done) {
        OnEventEnd(event.get());
        // A step chosen while the event ran, as Repeat does, goes before the step's own Next.
        if (pendingStep.empty())
            pendingStep = event->step->Next;
        Advance();
    }
}

// The name is copied out and pendingStep cleared, so a choice counts for one change only. The old
// event is gone before the new one is created. An unknown step or kind leaves event empty and ends
// the tutorial.
void Tutorial::Advance() {
    if (finished)
        return;
    if (pendingStep.empty()) {
        End();
        return;
    }
    const std::string name = pendingStep;
    pendingStep.clear();
    if (event) {
        event->OnEnd();
        event.reset();
    }
    TutorialInfo* step = TutorialData::Instance().Find(name);
    if (step)
        event = TutorialEventFactory::Instance().Create(step->Type, this, step);
    if (!event) {
        End();
        return;
    }
    BeginEvent(true);
}

// Also called without an event, as when Advance has dropped the old one and cannot make the next.
void Tutorial::End() {
    if (TutorialData::Instance().RevealsLevels())
        ui::StepReveal::Instance().ShowUpTo(-1, false);
    if (event) {
        if (!event->done)
            event->OnEnd();
        event.reset();
    }
    pendingStep.clear();
    finished = true;
}

// Only sets the flag. TutorialStarter::OnNo calls this from inside the current event and writes to
// it afterwards, so deleting the event here would pull it away under its own method.
void Tutorial::Stop() {
    finished = true;
}

void Tutorial::RenderUnderUI(const math::Vec2& offset, float scale) {
    if (event)
        event->RenderUnderUI(offset, scale);
}

void Tutorial::RenderOverUI(const math::Vec2& offset, float scale) {
    if (event)
        event->RenderOverUI(offset, scale);
}

// Applies as soon as the event exists, even while it is blocked or waits for its start condition.
bool Tutorial::IsGamePaused() const {
    return event && event->step->PauseGame;
}

bool Tutorial::IsNavigationBlocked() const {
    return event && event->step->BlockNavigation;
}

bool Tutorial::IsTargetAllowed(const std::string& name) const {
    if (!event)
        return true;
    const TutorialInfo& step = *event->step;
    // The black list wins: a name on both lists is refused. With an empty white list, every name
    // that is not on the black list passes.
    return (step.WhiteList.empty() || step.IsWhiteListed(name)) && !step.IsBlackListed(name);
}

// --- registries ---

TutorialConditionTester& TutorialConditionTester::Instance() {
    static TutorialConditionTester instance;
    return instance;
}

TutorialConditionTester::TutorialConditionTester() {
    Register("popup_open", &PopupOpen, false);
    Register("popup_close", &PopupClose, false);
    Register("panel_visible", &PanelVisible, false);
    Register("panel_hidden", &PanelHidden, false);
    Register("gamestate", &GameStateIs, false);
}

// An existing name keeps its test and gives false, unless replace is set; then the function is
// swapped in its record and the result is true.
bool TutorialConditionTester::Register(const std::string& name, TestFunction test, bool replace) {
    if (name.empty())
        return false;
    if (CONDITION_TEST* present = tests.Find(name)) {
        if (replace)
            present->test = test;
        return replace;
    }
    auto record = std::make_unique<CONDITION_TEST>(CONDITION_TEST{name, test});
    return tests.Add(name, record);
}

bool TutorialConditionTester::Test(const std::string& data, const std::string& type, TutorialEvent* event,
                                   bool def) const {
    // Both the data and the type are needed: a condition with a type but no data counts as absent
    // and is not called. An unknown type gives the default too.
    if (data.empty() || type.empty())
        return def;
    const CONDITION_TEST* record = tests.Find(type);
    if (!record || !record->test)
        return def;
    return record->test(data, event);
}

TutorialActionHandler& TutorialActionHandler::Instance() {
    static TutorialActionHandler instance;
    return instance;
}

bool TutorialActionHandler::Register(const std::string& name, ActionFunction action, bool replace) {
    if (name.empty())
        return false;
    if (TUTORIAL_ACTION* present = actions.Find(name)) {
        if (replace)
            present->action = action;
        return replace;
    }
    auto record = std::make_unique<TUTORIAL_ACTION>(TUTORIAL_ACTION{name, action});
    return actions.Add(name, record);
}

// A type without a registered action is passed over silently, so the step goes on as if it had
// none.
void TutorialActionHandler::Run(const std::string& type, const std::string& data, const std::string& target,
                                TutorialEvent* event) const {
    if (type.empty())
        return;
    if (const TUTORIAL_ACTION* record = actions.Find(type); record && record->action)
        record->action(data, target, event);
}

TutorialEventFactory& TutorialEventFactory::Instance() {
    static TutorialEventFactory instance;
    return instance;
}

// "wait" uses the base class itself: once shown, such a step lasts until its end condition holds,
// and without one its own tick does not end it.
TutorialEventFactory::TutorialEventFactory() {
    Register("default", &MakeEvent<TutorialEventDefault>);
    Register("prompt", &MakeEvent<TutorialPrompt>);
    Register("starter", &MakeEvent<TutorialStarter>);
    Register("wait", &MakeEvent<TutorialEvent>);
}

} // namespace tutorial
