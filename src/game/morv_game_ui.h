#pragma once
// The game screen's furniture: the panel "game_screen" with its six sliding bars (the bottom bar with the
// inventory, the two side bars, the two mini-game bars and the goals drawer), the tooltip with its
// priorities, the menu button and the goal arrow. One object for the process, made on first use; the game
// state resets it on entering the screen and ticks it every frame.
#include <memory>
#include <string>

#include "foundation/counter.h"
#include "foundation/vec2.h"

namespace ui {
class UIWidget;
}
class MORVHintController;

// One sliding bar: where it rests when shown and how it leaves the screen.
struct MORVPanelSlide {
    static constexpr int kHidden = 0;
    static constexpr int kSlidingIn = 1;
    static constexpr int kShown = 2;
    static constexpr int kSlidingOut = 3;
    // Down off the bottom edge, left by the bar's width, right off the right edge.
    static constexpr int kDown = 0;
    static constexpr int kLeft = 1;
    static constexpr int kRight = 2;

    int state = kHidden;
    int direction = kDown;
    math::Counter slide{0.5f, 0.5f};
    math::Vec2 shownPos;
    math::Vec2 size;
    ui::UIWidget* widget = nullptr;
};

struct MORVTooltip {
    std::wstring text;
    int priority = -1;
    float duration = -1.0f;
    float elapsed = -1.0f;
};

class MORVGameUI {
public:
    // What a press on the hint button says while its meter fills.
    static constexpr const char* kHintCharging = "HINT_CHARGING";
    static constexpr float kHintChargingSeconds = 3.0f;
    // Where that is said: a plate of its own under the hint button, right of the tutorial's word (whose
    // frame never reaches past 0.8125 across) and clear of the goals drawer on the left.
    static constexpr const char* kHintRefillPanel = "panel_hint_refill";
    static constexpr const char* kHintRefillText = "hint_refill_text";
    // What a press on the hint button says while people talk: the hint comes once they are done.
    static constexpr const char* kHintAfterTalk = "HINT_AFTER_TALK";
    // The clear panel over the hint button that lies above a dialog's panel while one is open.
    static constexpr const char* kHintCatcherName = "__hint_over_dialog";
    static constexpr int kPanelCount = 6;
    static constexpr int kBottom = 0;
    static constexpr int kLeftBar = 1;
    static constexpr int kRightBar = 2;
    static constexpr int kMinigame = 3;
    static constexpr int kMinigameHO = 4;
    static constexpr int kGoals = 5;
    static constexpr int kInventorySlots = 7;

    static MORVGameUI& Instance();
    // Whether the object has been made; notifications from outside the game screen check first.
    static bool Exists();
    // Tests only: the next Instance() finds the panel again.
    static void ResetForTests();

    MORVGameUI();
    ~MORVGameUI();
    MORVGameUI(const MORVGameUI&) = delete;
    MORVGameUI& operator=(const MORVGameUI&) = delete;

    void ShowPanel(int index);
    void HidePanel(int index);
    // Among the bottom, mini-game and goals bars only `index` stays; the side bars are left alone.
    void ShowOnlyPanel(int index);
    // 0 hidden, 2 shown, at once.
    void SnapPanel(int index, int state);
    void Tick(float dt);
    void Reset();
    void ShowTooltipW(const std::wstring& text, float duration, int priority);
    void ShowTooltip(const std::string& text, float duration, int priority);
    void TickTooltip(float dt);
    bool IsTooltipShowing() const { return !tooltip.text.empty(); }
    // A hint's line: it takes the place of whatever the line shows, and the next press of the hint button
    // takes it down before that press speaks.
    void ShowHintLine(const std::string& textId, float seconds);
    // The line the last hint put up, while it shows; empty otherwise.
    std::wstring GetHintLine() const;
    // Says the hint is filling up again, for a few seconds, on its plate by the button.
    void ShowRefillNote();
    ui::UIWidget* GetRefillNote() const { return refillPanel; }

    static std::string GetPanelName(int index);

    ui::UIWidget* GetPanel() const { return panel; }
    const MORVPanelSlide& GetSlide(int index) const { return slides[index]; }
    const MORVTooltip& GetTooltip() const { return tooltip; }
    const std::wstring& GetShownText() const { return shownText; }
    bool IsGoalsDrawerOpen() const { return goalsOpen; }
    const math::Counter& GetGoalsTimer() const { return goalsTimer; }

    // Goal arrow pressed: opens or closes the drawer.
    void ToggleGoals();

    // The journal button's look: usable with at least one entry, open and glittering with unread pages.
    void RefreshJournalButton();
    // The journal button's click: opens the journal, or closes it when it shows.
    void OnJournalClicked();
    ui::UIWidget* GetJournalButton() const { return journalButton; }

    // The hint button's meter and sparkles; null without "HintBtn".
    MORVHintController* GetHintController() const { return hint.get(); }
    // The hint button's click: asks the game screen for a hint when the meter is full.
    void OnHintClicked();

private:
    void Setup();
    void StartShow(MORVPanelSlide& slide);
    void StartHide(MORVPanelSlide& slide);
    void PlaceHidden(int index);
    void SetArrowImages(const char* off, const char* on);
    // A box of the story or a dialog is up: it would take the hint and show nothing.
    static bool BoxSpeaks();
    static bool DialogSpeaks();
    // The dialog's panel covers the screen and takes every click: while one is open a clear panel over
    // the hint button lies above it, so that a press on the button is still the button's.
    void KeepHintReachable();
    // The tutorial's word is up: the room goes on beside it, its lines are dropped.
    static bool TutorialSpeaks();
    // The name of the puzzle on top while its own move runs (a deal, a piece gliding home): its hint has
    // nothing to show until the move is over. Empty otherwise.
    static std::string BusyPuzzle();

    static void OnMenuClicked(void* object, int event, ui::UIWidget* widget);
    static void OnGoalArrowClicked(void* object, int event, ui::UIWidget* widget);
    static void OnHintButton(void* object, int event, ui::UIWidget* widget);
    static void OnJournalButton(void* object, int event, ui::UIWidget* widget);

    ui::UIWidget* panel = nullptr;
    MORVPanelSlide slides[kPanelCount];
    ui::UIWidget* tooltipPanel = nullptr;
    ui::UIWidget* tooltipText = nullptr;
    MORVTooltip tooltip;
    std::wstring hintLine;
    ui::UIWidget* refillPanel = nullptr;
    ui::UIWidget* refillText = nullptr;
    float refillLeft = 0.0f;
    ui::UIWidget* leftArrow = nullptr;
    ui::UIWidget* rightArrow = nullptr;
    bool goalsOpen = false;
    math::Counter goalsTimer{3.0f, 3.0f};
    ui::UIWidget* goalArrow = nullptr;
    ui::UIWidget* goalBg = nullptr;
    ui::UIWidget* journalButton = nullptr;
    std::wstring shownText;
    std::unique_ptr<MORVHintController> hint;
    // A press taken while a box spoke (or one the tutorial's word would have silenced), answered once it
    // is gone.
    bool hintPressKept = false;
    // The busy puzzle a kept press waits on; the press goes with the puzzle when it closes first.
    std::string hintWaitsOn;
};
