#pragma once
// The step-by-step tutorial: the step table read from "infos/tutorial.lua", the runner that keeps one
// step running at a time, the step kinds (events) and the registries of kinds, start/end conditions and
// step actions. The engine knows no rooms or items: the hidden-object framework adds its own kinds,
// conditions and action through the registries and subclasses the runner.
//
// Nothing here writes to the log: a missing file, an unknown kind or condition, or a Next naming no
// step simply idles or ends the tutorial, as content authors have always relied on.
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/meta_factory.h"
#include "foundation/named_set.h"
#include "foundation/state_holder.h"
#include "foundation/vec2.h"

namespace tutorial {

// One step of the table; read-only while the tutorial runs.
struct TutorialInfo {
    std::string Name;
    std::string Type;
    std::string Next;
    std::string Message;
    std::string Image;
    float MessageX = -1.0f;
    float MessageY = -1.0f;
    std::string CustomData;
    std::string ConditionData;
    std::string ConditionType;
    std::string EndConditionData;
    std::string EndConditionType;
    float PollInterval = 0.0f;
    std::string Repeat;
    float RepeatInterval = 0.0f;
    std::string ActionData;
    std::string ActionType;
    std::string ActionTarget;
    std::vector<std::string> WhiteList;
    std::vector<std::string> BlackList;
    int UILevel = -1;
    bool PauseGame = false;
    bool DisableGame = false;
    bool DisableUI = false;
    bool BlockNavigation = false;

    // Letter case ignored.
    bool IsWhiteListed(const std::string& name) const;
    bool IsBlackListed(const std::string& name) const;
    // True for an empty white list, else when the name is on it (the overlay's closing rule).
    bool Allows(const std::string& name) const;
};

// The separators of the WhiteList and BlackList strings.
inline constexpr const char* kListSeparators = ",;/|";

class TutorialData : public script::StateDataAbstract<TutorialInfo> {
public:
    static constexpr const char* kFile = "infos/tutorial.lua";

    static TutorialData& Instance();
    // Tests: the next Instance reads the file again.
    static void ResetForTests();
    // Tests: a table without steps until the next reset, whatever the content folder holds.
    static void UseEmptyForTests();

    TutorialData();
    virtual void Load();

    // The first step of the file; none when it has no step.
    TutorialInfo* GetFirst() const { return first; }
    // Set when any step has a UILevel of 0 or more.
    bool RevealsLevels() const { return revealLevels; }

private:
    struct Empty {};
    explicit TutorialData(Empty) {}

    TutorialInfo* first = nullptr;
    bool revealLevels = false;
};

class Tutorial;

// One running step. Created, begun, shown, done.
class TutorialEvent {
public:
    TutorialEvent(Tutorial* runner, TutorialInfo* step);
    virtual ~TutorialEvent();
    TutorialEvent(const TutorialEvent&) = delete;
    TutorialEvent& operator=(const TutorialEvent&) = delete;

    virtual bool CheckStartCondition();
    virtual bool CheckEndCondition();
    virtual bool IsBlocked() { return false; }
    virtual void Tick(float dt);
    virtual void Begin();
    virtual void OnEnd() {}
    virtual void Show();
    // What the player sees comes from popups and overlays: nothing is drawn here.
    virtual void RenderUnderUI(const math::Vec2& /*offset*/, float /*scale*/) {}
    virtual void RenderOverUI(const math::Vec2& /*offset*/, float /*scale*/) {}

    const TutorialInfo* GetStep() const { return step; }
    Tutorial* GetRunner() const { return runner; }

    Tutorial* runner = nullptr;   // not owned
    TutorialInfo* step = nullptr; // not owned
    math::Counter poll;
    math::Counter repeat;
    bool done = false;
    bool begun = false;
    bool shown = false;

protected:
    // The step action, when both its type and data are given.
    void RunStepAction();
};

// "default": runs the step action and is done at once.
class TutorialEventDefault : public TutorialEvent {
public:
    using TutorialEvent::TutorialEvent;
    void Show() override;
};

// "prompt": runs the step action, then waits for OK on the popup "Prompt".
class TutorialPrompt : public TutorialEvent {
public:
    using TutorialEvent::TutorialEvent;
    ~TutorialPrompt() override;
    void Show() override;
    void OnOk();

private:
    bool asked = false;
};

// "starter": asks yes or no on the popup "Yesno"; Yes runs the step action and goes on, No stops.
class TutorialStarter : public TutorialEvent {
public:
    using TutorialEvent::TutorialEvent;
    ~TutorialStarter() override;
    void Show() override;
    void OnYes();
    void OnNo();

private:
    bool asked = false;
};

// The base of the kinds that show the step through an overlay: done once its overlay has gone.
class TutorialOverlayEvent : public TutorialEvent {
public:
    using TutorialEvent::TutorialEvent;
    void Show() override;
    void Tick(float dt) override;
    virtual void OpenOverlay(const std::string& message) = 0;
    virtual bool IsOverlayOpen() = 0;

protected:
    // Whether the overlay queued by OpenOverlay may still be waiting for its first listing.
    virtual bool IsOverlayPending() { return false; }
};

class Tutorial {
public:
    // The running tutorial, or none.
    static Tutorial* Current();

    Tutorial() = default;
    virtual ~Tutorial();
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    virtual void ClearEvent();
    virtual void Start(const std::string& name);
    virtual void Advance();
    virtual void End();
    virtual void Tick(float dt);
    virtual void ApplyUILevel();
    virtual void OnStarterAccepted() {}
    virtual void Stop();
    virtual void RenderUnderUI(const math::Vec2& offset, float scale);
    virtual void RenderOverUI(const math::Vec2& offset, float scale);
    virtual void OnEventBegin(TutorialEvent* /*event*/) {}
    virtual void OnEventEnd(TutorialEvent* /*event*/) {}

    void SetNextStep(const std::string& name) { pendingStep = name; }
    const std::string& GetNextStep() const { return pendingStep; }

    bool IsGamePaused() const;
    bool IsNavigationBlocked() const;
    // Whether the current step lets a room or inventory item of that name be hovered, clicked, sparkled
    // or picked.
    bool IsTargetAllowed(const std::string& name) const;

    bool IsFinished() const { return finished; }
    bool HasEnded() const { return finished; }
    TutorialEvent* GetEvent() const { return event.get(); }
    const TutorialInfo* GetStep() const { return event ? event->step : nullptr; }

protected:
    static void SetCurrent(Tutorial* tutorial);
    // Begin, UI level and the begin hook of a new current event.
    void BeginEvent(bool notify);

    std::unique_ptr<TutorialEvent> event;
    std::string pendingStep;
    bool finished = false;
};

class TutorialConditionTester {
public:
    using TestFunction = bool (*)(const std::string& data, TutorialEvent* event);
    struct CONDITION_TEST {
        std::string name;
        TestFunction test = nullptr;
    };

    static TutorialConditionTester& Instance();

    TutorialConditionTester();
    bool Register(const std::string& name, TestFunction test, bool replace);
    // def when data or type is empty or no test is registered under type.
    bool Test(const std::string& data, const std::string& type, TutorialEvent* event, bool def) const;

    num::NamedSet<CONDITION_TEST> tests{true, true};
};

class TutorialActionHandler {
public:
    using ActionFunction = void (*)(const std::string& data, const std::string& target, TutorialEvent* event);
    struct TUTORIAL_ACTION {
        std::string name;
        ActionFunction action = nullptr;
    };

    static TutorialActionHandler& Instance();

    bool Register(const std::string& name, ActionFunction action, bool replace);
    void Run(const std::string& type, const std::string& data, const std::string& target,
             TutorialEvent* event) const;

    num::NamedSet<TUTORIAL_ACTION> actions{true, true};
};

class TutorialEventFactory : public num::MetaFactory2<TutorialEvent, Tutorial*, TutorialInfo*> {
public:
    static TutorialEventFactory& Instance();
    TutorialEventFactory();
};

} // namespace tutorial
