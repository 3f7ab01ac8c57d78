#pragma once
// The tutorial in the hidden-object framework: a runner that holds still while the scene changes or
// animates and records the step in progress, the kinds that show a step through the framework's
// overlays ("message", "message_over", "dialog"), the conditions over keywords, inventory, room items,
// rooms and mini-games, and the step action "action".
#include <string>

#include "cutscene/tutorial.h"
#include "hom/data/hom_tutorial_progress.h"
#include "ui/ui_bindings.h"

class HOMGameState;

namespace hom {

class HOMOverlay;
class HOMTutorialOverlay;

class HOMTutorial : public tutorial::Tutorial {
public:
    // The hidden-object tutorial, or none.
    static HOMTutorial* Current();

    explicit HOMTutorial(HOMGameState* state);
    ~HOMTutorial() override;

    void Advance() override;
    void Tick(float dt) override;

    HOMGameState* state = nullptr; // not owned
};

void RegisterTutorialEvents();
void RegisterTutorialConditions();

// Shows the step in the panel "tutorial".
class HOMTutorialMessage : public tutorial::TutorialOverlayEvent {
public:
    using TutorialOverlayEvent::TutorialOverlayEvent;
    void OpenOverlay(const std::string& message) override;
    bool IsOverlayOpen() override;

protected:
    bool IsOverlayPending() override;
    // Queues the tutorial overlay on the panel; the popup manager owns it.
    HOMTutorialOverlay* QueueOverlay(const std::string& panelName);

    bool queued = false;
    bool seen = false;
};

// Shows the step in the panel "tutorial_over"; a release on its "main_panel" also ends the step.
class HOMTutorialMessageOver : public HOMTutorialMessage {
public:
    using HOMTutorialMessage::HOMTutorialMessage;
    ~HOMTutorialMessageOver() override;
    void OpenOverlay(const std::string& message) override;
    void OnEnd() override;
    virtual void OnPanelReleased();

    ui::UIWidget* mainPanel = nullptr; // not owned
    HOMOverlay* overlay = nullptr;     // the popup manager's

private:
    void ReleaseHandler();

    // The main panel's handler: the panel outlives the step (the UI may also drop it first).
    ui::UIBindings bindings;
};

// Plays the dialog scene named by the step's Message over the current room.
class HOMTutorialDialog : public tutorial::TutorialOverlayEvent {
public:
    using TutorialOverlayEvent::TutorialOverlayEvent;
    void OpenOverlay(const std::string& message) override;
    bool IsOverlayOpen() override;

protected:
    bool IsOverlayPending() override;

    bool queued = false;
    bool seen = false;
};

} // namespace hom
