/*
 * Drives the bars, tooltip, goals drawer, journal button and hint button of the panel
 * "game_screen". Setup runs from the constructor and keeps plain widget pointers that may be null,
 * so they are tested before use. ShowPanel and HidePanel only change a bar's state and time left;
 * Tick then moves the widget, and also runs the refill plate, the hint button, a kept hint press
 * and the goals drawer. Tooltip time runs apart in TickTooltip, so the owner has to call both. A
 * hint press goes through OnHintClicked, which answers it, drops it or keeps it in hintPressKept
 * for a later Tick.
 */
#include "game/morv_game_ui.h"

#include <algorithm>
#include <limits>

#include "cutscene/dialog_data.h"
#include "foundation/log.h"
#include "foundation/mouse.h"
#include "foundation/string_util.h"
#include "game/morv_game_settings.h"
#include "game/morv_hint_controller.h"
#include "game/morv_journal_ui.h"
#include "game/morv_pause_panel.h"
#include "gameflow/game_flow_manager.h"
#include "hom/actions/hom_journal.h"
#include "hom/actions/hom_overlay.h"
#include "hom/minigame/hom_minigame_base.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/rooms/hom_drag_item.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_inventory.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_room.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {
constexpr const char* kPanelName = "game_screen";
constexpr const char* kPanelFile = "ui/game_screen.ui";

// Keeps the one object in a function static that stays empty until Instance fills it, so Exists
// can look without building anything.
std::unique_ptr<MORVGameUI>& Holder() {
    static std::unique_ptr<MORVGameUI> instance;
    return instance;
}

void WarnMissing(const std::string& widget, ui::UIWidget* panel) {
    // The joined pieces lack a blank before "in"; the log has always read so.
    ELOG(MSG_WARNING) << "Can't find widget " << widget << "in panel "
                      << (panel ? panel->name : std::string());
}

// Gives the widget's offset from its parent: a bar at 0.30 in a parent at 0.10 yields 0.20. Setup
// stores this as the resting place that is later handed to SetPos. Without a parent the position
// is taken as it is.
math::Vec2 RelativePos(ui::UIWidget* widget) {
    ui::UIWidget* parent = widget->GetParent();
    return parent ? widget->GetPos() - parent->GetPos() : widget->GetPos();
}
} // namespace

MORVGameUI& MORVGameUI::Instance() {
    std::unique_ptr<MORVGameUI>& instance = Holder();
    // The holder is filled only after the constructor returns. Code run from Setup must therefore
    // not call Instance(), which would still find it empty and start building a second object.
    if (!instance)
        instance = std::make_unique<MORVGameUI>();
    return *instance;
}

bool MORVGameUI::Exists() {
    return Holder() != nullptr;
}

void MORVGameUI::ResetForTests() {
    // References taken from Instance() before this call dangle afterwards.
    Holder().reset();
}

MORVGameUI::MORVGameUI() {
    Setup();
}

// Defined here because the header only forward-declares MORVHintController, and the unique_ptr
// needs the complete type to delete it.
MORVGameUI::~MORVGameUI() = default;

std::string MORVGameUI::GetPanelName(int index) {
    // The order must match the index constants from kBottom to kGoals, since Setup pairs slides[i]
    // with names[i]. An index out of range gives an empty name.
    static const char* const names[kPanelCount] = {"panel_bottom",   "panel_left",        "panel_right",
                                                   "panel_minigame", "panel_minigame_ho", "panel_goals"};
    return index >= 0 && index < kPanelCount ? names[index] : std::string();
}

void MORVGameUI::Setup() {
    ui::UIManager& manager = ui::UIManager::Instance();
    // A panel that is already loaded is reused and keeps its place in the stacking; only a freshly
    // loaded one is brought to the front. With neither, every slide keeps a null widget and the
    // bar calls do nothing.
    panel = manager.FindPanel(kPanelName);
    if (!panel) {
        panel = manager.LoadPanel(kPanelFile);
        if (panel)
            manager.BringToFront(panel);
    }
    if (!panel)
        return;
    for (int i = 0; i < kPanelCount; ++i) {
        MORVPanelSlide& slide = slides[i];
        slide.widget = panel->FindChild(GetPanelName(i));
        if (slide.widget) {
            // Wherever the bar stands at this moment becomes its shown position, so the bars must
            // be at rest in the layout when Setup runs.
            slide.shownPos = RelativePos(slide.widget);
            slide.size = slide.widget->GetSize();
        }
        slide.direction = (i == kLeftBar || i == kGoals) ? MORVPanelSlide::kLeft
                          : i == kRightBar               ? MORVPanelSlide::kRight
                                                         : MORVPanelSlide::kDown;
    }
    tooltipPanel = panel->FindChild("panel_tooltip");
    tooltipText = panel->FindChild("tooltip_text");
    refillPanel = panel->FindChild(kHintRefillPanel);
    refillText = panel->FindChild(kHintRefillText);
    if (refillPanel)
        refillPanel->SetVisible(false);
    // The callbacks carry this as a plain pointer that the static handlers cast back, so the
    // object must outlive any click on these widgets.
    if (ui::UIWidget* menu = panel->FindChild("MenuBtn"))
        menu->callbacks[ui::kEventLmbRelease] = {this, &MORVGameUI::OnMenuClicked};
    // Hint button.
    if (ui::UIWidget* hintButton = panel->FindChild("HintBtn")) {
        hintButton->callbacks[ui::kEventLmbRelease] = {this, &MORVGameUI::OnHintButton};
        hint = std::make_unique<MORVHintController>();
        hint->Init(hintButton);
    }
    goalArrow = panel->FindChild("goal_arrow");
    if (goalArrow)
        goalArrow->callbacks[ui::kEventLmbClick] = {this, &MORVGameUI::OnGoalArrowClicked};
    goalBg = panel->FindChild("goal_bg");
    journalButton = panel->FindChild("JournalBtn");
    if (journalButton) {
        journalButton->callbacks[ui::kEventLmbRelease] = {this, &MORVGameUI::OnJournalButton};
        // The panel may be one found already loaded, with the glitter attached earlier; the check
        // prevents a second one.
        if (!journalButton->FindChild(MORVJournalFX::kName)) {
            std::unique_ptr<ui::UIWidget> glitter = std::make_unique<MORVJournalFX>(journalButton);
            journalButton->AddChild(glitter);
        }
    }
    leftArrow = panel->FindChild("inv_left_arrow");
    if (!leftArrow)
        WarnMissing("inv_left_arrow", panel);
    rightArrow = panel->FindChild("inv_right_arrow");
    if (!rightArrow)
        WarnMissing("inv_right_arrow", panel);
    // The reverse hidden-object game shows its leave button while it runs.
    if (ui::UIWidget* leave = panel->FindChild("minigame_leave"))
        leave->SetVisible(false);
}

// Touches only state and time, never the position. A bar already shown or sliding in is left
// alone, so repeated calls don't restart the slide.
void MORVGameUI::StartShow(MORVPanelSlide& slide) {
    if (slide.state == MORVPanelSlide::kHidden) {
        slide.state = MORVPanelSlide::kSlidingIn;
        slide.slide.remaining = slide.slide.duration;
    } else if (slide.state == MORVPanelSlide::kSlidingOut) {
        // The reversal goes on from the point reached.
        slide.state = MORVPanelSlide::kSlidingIn;
        // With 0.1 of 0.5 seconds left the bar is 80% out. Remaining becomes 0.4, which Tick reads
        // as 20% of the way in, the same spot, so the bar doesn't jump.
        slide.slide.remaining = slide.slide.duration - slide.slide.remaining;
    }
}

// Mirror of StartShow: a full slide from rest, or a reversal of a slide in progress using the same
// swap of time done and time left. Hidden and outgoing bars are not touched.
void MORVGameUI::StartHide(MORVPanelSlide& slide) {
    if (slide.state == MORVPanelSlide::kShown) {
        slide.state = MORVPanelSlide::kSlidingOut;
        slide.slide.remaining = slide.slide.duration;
    } else if (slide.state == MORVPanelSlide::kSlidingIn) {
        slide.state = MORVPanelSlide::kSlidingOut;
        slide.slide.remaining = slide.slide.duration - slide.slide.remaining;
    }
}

void MORVGameUI::ShowPanel(int index) {
    if (index >= 0 && index < kPanelCount && slides[index].widget)
        StartShow(slides[index]);
}

void MORVGameUI::HidePanel(int index) {
    if (index >= 0 && index < kPanelCount && slides[index].widget)
        StartHide(slides[index]);
}

void MORVGameUI::ShowOnlyPanel(int index) {
    // An index outside these four, such as a side bar's, hides all four and shows nothing.
    for (int i : {kBottom, kMinigame, kMinigameHO, kGoals}) {
        if (i == index)
            ShowPanel(i);
        else
            HidePanel(i);
    }
}

void MORVGameUI::SetArrowImages(const char* off, const char* on) {
    if (!goalArrow)
        return;
    goalArrow->SetSpriteImage(0, off);
    goalArrow->SetSpriteImage(1, on);
}

// Puts the bar at the end point of its outward slide and marks it hidden. The widget is not tested
// here, so callers must have done so. Down ends at y = 1 and right at x = 1, while left ends one
// bar width before the resting x.
void MORVGameUI::PlaceHidden(int index) {
    MORVPanelSlide& slide = slides[index];
    const math::Vec2 shown = slide.shownPos;
    math::Vec2 hidden(shown.x, 1.0f);
    switch (slide.direction) {
    case MORVPanelSlide::kDown:
        hidden = math::Vec2(shown.x, shown.y + (1.0f - shown.y));
        break;
    case MORVPanelSlide::kLeft:
        hidden = math::Vec2(shown.x - slide.size.x, shown.y);
        break;
    case MORVPanelSlide::kRight:
        hidden = math::Vec2(shown.x + (1.0f - shown.x), shown.y);
        break;
    default:
        break;
    }
    slide.widget->SetPos(hidden);
    slide.state = MORVPanelSlide::kHidden;
    if (index == kGoals)
        SetArrowImages("btn_morvarrow03_off", "btn_morvarrow03_on");
}

// Skips the slide altogether. Only the two resting states are accepted; a sliding state passed in
// changes nothing.
void MORVGameUI::SnapPanel(int index, int state) {
    if (index < 0 || index >= kPanelCount || !slides[index].widget)
        return;
    MORVPanelSlide& slide = slides[index];
    if (state == MORVPanelSlide::kHidden) {
        PlaceHidden(index);
    } else if (state == MORVPanelSlide::kShown) {
        slide.widget->SetPos(slide.shownPos);
        slide.state = MORVPanelSlide::kShown;
    }
}

void MORVGameUI::Tick(float dt) {
    for (int i = 0; i < kPanelCount; ++i) {
        MORVPanelSlide& slide = slides[i];
        if (!slide.widget)
            continue;
        const math::Vec2 shown = slide.shownPos;
        if (slide.state == MORVPanelSlide::kSlidingOut) {
            slide.slide.Tick(dt);
            if (slide.slide.IsDone()) {
                PlaceHidden(i);
                continue;
            }
            // Share of the way covered, from 0 at the start to 1 at the end: 0.125 of 0.5 seconds
            // left gives 0.75. A bar resting at y = 0.9 is then at 0.9 + 0.75 * 0.1 = 0.975.
            const float h = std::clamp(1.0f - slide.slide.remaining / slide.slide.duration, 0.0f, 1.0f);
            math::Vec2 at = shown;
            switch (slide.direction) {
            case MORVPanelSlide::kDown:
                at = math::Vec2(shown.x, shown.y + h * (1.0f - shown.y));
                break;
            case MORVPanelSlide::kLeft:
                at = math::Vec2(shown.x - h * slide.size.x, shown.y);
                break;
            case MORVPanelSlide::kRight:
                at = math::Vec2(shown.x + h * (1.0f - shown.x), shown.y);
                break;
            default:
                break;
            }
            slide.widget->SetPos(at);
        } else if (slide.state == MORVPanelSlide::kSlidingIn) {
            slide.slide.Tick(dt);
            if (slide.slide.IsDone()) {
                slide.widget->SetPos(shown);
                slide.state = MORVPanelSlide::kShown;
                if (i == kGoals)
                    SetArrowImages("btn_morvarrow04_off", "btn_morvarrow04_on");
                continue;
            }
            // Here the share runs from the hidden place to the resting one, so the formulas below
            // start at the edge. For a resting y of 0.9 and a share of 0.75, y = 1 + 0.75 * (0.9 -
            // 1) = 0.925. Both directions must describe the same line, or the reversals in
            // StartShow and StartHide would jump.
            const float h = std::clamp(1.0f - slide.slide.remaining / slide.slide.duration, 0.0f, 1.0f);
            math::Vec2 at = shown;
            switch (slide.direction) {
            case MORVPanelSlide::kDown:
                at = math::Vec2(shown.x, 1.0f + h * (shown.y - 1.0f));
                break;
            case MORVPanelSlide::kLeft:
                at = math::Vec2(shown.x - (1.0f - h) * slide.size.x, shown.y);
                break;
            case MORVPanelSlide::kRight:
                at = math::Vec2(1.0f + h * (shown.x - 1.0f), shown.y);
                break;
            default:
                break;
            }
            slide.widget->SetPos(at);
        }
    }
    // ShowTooltipW only empties the text when a line ends; the plate itself is taken down here, on
    // the next Tick.
    if (shownText.empty() && tooltipPanel)
        tooltipPanel->SetVisible(false);
    if (refillLeft > 0.0f) {
        refillLeft -= dt;
        if (refillLeft <= 0.0f && refillPanel)
            refillPanel->SetVisible(false);
    }
    KeepHintReachable();
    // An open popup pauses the hint button.
    if (hint && hom::HOMPopupManager::Instance().HasNoModalPopup())
        hint->Tick(dt);
    if (hintPressKept && !BoxSpeaks() && !TutorialSpeaks()) {
        // Cleared before the press is tried again, because OnHintClicked may set both fields anew,
        // for instance when the puzzle is still busy. The press is then retried on the next Tick.
        hintPressKept = false;
        const std::string waitedOn = std::move(hintWaitsOn);
        hintWaitsOn.clear();
        // A press that waited on no puzzle is answered at once. One that waited on a named puzzle
        // is answered only while that mini-game's overlay can still be found; otherwise it is
        // dropped.
        if (waitedOn.empty() || hom::HOMPopupManager::Instance().FindOverlay(
                                    waitedOn, hom::HOMOverlay::kTypeMinigame, nullptr) != nullptr)
            OnHintClicked();
    }
    if (goalBg && goalArrow) {
        // Only a left bar fully at rest counts, so the goal arrow and its background vanish as
        // soon as the bar begins to slide.
        const bool barShown = slides[kLeftBar].widget && slides[kLeftBar].state == MORVPanelSlide::kShown;
        goalBg->SetVisible(barShown);
        goalArrow->SetVisible(barShown);
    }
    if (goalsOpen) {
        const math::Vec2 pointer = input::Mouse::Instance().GetPosition();
        // While the pointer rests on the arrow or its background the countdown is refilled, and a
        // drawer that is hidden or leaving is turned back. This repeats the steps of StartShow.
        if ((goalBg && goalBg->HitTest(pointer)) || (goalArrow && goalArrow->HitTest(pointer))) {
            goalsTimer.remaining = goalsTimer.duration;
            if (slides[kGoals].widget) {
                MORVPanelSlide& goals = slides[kGoals];
                if (goals.state == MORVPanelSlide::kHidden) {
                    goals.state = MORVPanelSlide::kSlidingIn;
                    goals.slide.remaining = goals.slide.duration;
                } else if (goals.state == MORVPanelSlide::kSlidingOut) {
                    goals.state = MORVPanelSlide::kSlidingIn;
                    goals.slide.remaining = goals.slide.duration - goals.slide.remaining;
                }
            }
        }
        // Runs only under goalsOpen, so a drawer slid out through ShowPanel alone has no time
        // limit. One opened by the arrow closes 3 seconds after the pointer leaves.
        goalsTimer.Tick(dt);
        if (goalsTimer.IsDone()) {
            HidePanel(kGoals);
            goalsOpen = false;
        }
    }
}

void MORVGameUI::ToggleGoals() {
    // A drawer the story slid out is closed by the arrow too, not only one the arrow opened.
    const int drawer = slides[kGoals].state;
    if (goalsOpen || drawer == MORVPanelSlide::kShown || drawer == MORVPanelSlide::kSlidingIn) {
        HidePanel(kGoals);
        goalsOpen = false;
    } else {
        ShowPanel(kGoals);
        goalsOpen = true;
    }
    // Gives a newly opened drawer its full time. After closing it has no effect, since the timer
    // ticks only while goalsOpen is set.
    goalsTimer.remaining = goalsTimer.duration;
}

void MORVGameUI::Reset() {
    refillLeft = 0.0f;
    if (refillPanel)
        refillPanel->SetVisible(false);
    hintLine.clear();
    if (hom::HOMInventory* inventory = hom::HOMInventory::Instance(); inventory && panel)
        inventory->BindUI(panel, kInventorySlots);
    for (int i = 0; i < kPanelCount; ++i)
        SnapPanel(i, i <= kRightBar ? MORVPanelSlide::kShown : MORVPanelSlide::kHidden);
    ShowTooltip(std::string(), 0.1f, -1);
    hintPressKept = false;
    hintWaitsOn.clear();
    if (hint) {
        hint->Reset();
        // The charge saved in the profile is applied after the controller's own reset, so that the
        // saved value has the last word.
        hint->SetCharged(MORVGetProfileInt(MORVHintController::kProfileHintCharged) > 0);
    }
    // The goal parts come back on the next Tick, once it sees the left bar at rest; the tooltip
    // plate waits for a new line.
    for (ui::UIWidget* widget : {tooltipPanel, goalBg, goalArrow})
        if (widget)
            widget->SetVisible(false);
    RefreshJournalButton();
}

// Pulls the button's look from the current journal, so it has to be called again after entries or
// their read state change. Without a button or a journal the look stays as it was.
void MORVGameUI::RefreshJournalButton() {
    hom::HOMJournal* journal = hom::HOMJournal::Current();
    if (!journalButton || !journal)
        return;
    journalButton->SetActive(!journal->entries.empty());
    const bool unread = journal->HasNewPages(false);
    journalButton->SetStateImage(0, unread ? "ui_morvjournalopen_001" : "ui_morvjournal_001");
    journalButton->SetStateImage(1, unread ? "ui_morvjournalopen_002" : "ui_morvjournal_002");
    // Found by name: the button owns its glitter.
    if (auto* glitter = dynamic_cast<MORVJournalFX*>(journalButton->FindChild(MORVJournalFX::kName)))
        glitter->SetOn(unread);
}

void MORVGameUI::OnJournalButton(void* object, int, ui::UIWidget*) {
    static_cast<MORVGameUI*>(object)->OnJournalClicked();
}

void MORVGameUI::OnJournalClicked() {
    hom::HOMJournalUI* screen = hom::HOMJournalUI::Instance();
    if (!screen)
        return;
    if (screen->GetPanel() && screen->GetPanel()->IsShown())
        screen->Close();
    else
        screen->Open(std::string(), -1);
}

void MORVGameUI::ShowTooltipW(const std::wstring& text, float duration, int priority) {
    // A running line yields only to equal or higher priority: a line of priority 0, one second
    // into three, refuses -1 but accepts 0. Empty text, a negative duration or time run out lifts
    // the protection.
    if (!tooltip.text.empty() && tooltip.duration >= 0.0f && tooltip.elapsed <= tooltip.duration &&
        priority < tooltip.priority)
        return;
    tooltip.text = text;
    tooltip.priority = priority;
    // Cleared first, so that an empty text leaves no running time behind. The priority given with
    // an empty text doesn't matter, because the check above ignores a tooltip without text.
    tooltip.elapsed = -1.0f;
    tooltip.duration = -1.0f;
    shownText = text;
    if (text.empty())
        return;
    if (tooltipPanel)
        tooltipPanel->SetVisible(true);
    if (tooltipText)
        tooltipText->SetTextW(text);
    tooltip.duration = duration;
    tooltip.elapsed = 0.0f;
}

void MORVGameUI::ShowTooltip(const std::string& text, float duration, int priority) {
    ShowTooltipW(util::ToWide(text), duration, priority);
}

void MORVGameUI::ShowHintLine(const std::string& textId, float seconds) {
    if (textId.empty())
        return;
    // The player asked: whatever the line said gives way.
    ShowTooltipW(std::wstring(), 0.1f, std::numeric_limits<int>::max());
    ShowTooltip(textId, seconds, 0);
    // Taken from the tooltip after conversion to wide text, because GetHintLine compares the two
    // strings to tell whether the hint's line is still up.
    hintLine = tooltip.text;
}

// Recognises the line by its text alone, so once another line replaces it this returns empty
// without anyone clearing hintLine.
std::wstring MORVGameUI::GetHintLine() const {
    return !hintLine.empty() && tooltip.text == hintLine ? hintLine : std::wstring();
}

void MORVGameUI::ShowRefillNote() {
    // Without the plate the note goes through the tooltip at priority 0, where a running line of
    // higher priority can refuse it.
    if (!refillPanel) {
        ShowTooltip(kHintCharging, kHintChargingSeconds, 0);
        return;
    }
    if (refillText)
        refillText->SetText(kHintCharging);
    refillPanel->SetVisible(true);
    // Each further press starts the three seconds again; Tick counts them down and hides the
    // plate.
    refillLeft = kHintChargingSeconds;
}

void MORVGameUI::TickTooltip(float dt) {
    // A line with a duration of zero or less never ages and stays until another call replaces it.
    if (tooltip.text.empty() || tooltip.duration <= 0.0f)
        return;
    tooltip.elapsed += dt;
    // Priority -1 is enough here: elapsed has passed the duration, so the running-line check in
    // ShowTooltipW no longer protects the old text.
    if (tooltip.elapsed > tooltip.duration)
        ShowTooltip(std::string(), 0.1f, -1);
}

void MORVGameUI::OnMenuClicked(void*, int, ui::UIWidget*) {
    MORVPausePanel::Instance().Open();
    if (hom::HOMDragItem* drag = hom::HOMDragItem::Instance())
        drag->Release(true, true);
}

void MORVGameUI::OnGoalArrowClicked(void* object, int, ui::UIWidget*) {
    static_cast<MORVGameUI*>(object)->ToggleGoals();
}

// Mini-games and the tutorial are left out because OnHintClicked treats them separately, through
// BusyPuzzle and TutorialSpeaks. An overlay marked closed no longer counts, even while it is still
// in the list.
bool MORVGameUI::BoxSpeaks() {
    for (const auto& entry : hom::HOMPopupManager::Instance().GetEntries())
        if (entry.overlay && !entry.overlay->closed &&
            entry.overlay->GetType() != hom::HOMOverlay::kTypeMinigame &&
            entry.overlay->GetType() != hom::HOMOverlay::kTypeTutorial)
            return true;
    return false;
}

bool MORVGameUI::DialogSpeaks() {
    for (const auto& entry : hom::HOMPopupManager::Instance().GetEntries())
        if (entry.overlay && !entry.overlay->closed &&
            entry.overlay->GetType() == hom::HOMOverlay::kTypeDialog)
            return true;
    return false;
}

// Called from every Tick. The catcher panel is made at the first need, then only shown and hidden;
// its release handler is the hint button's own, so both lead to OnHintClicked.
void MORVGameUI::KeepHintReachable() {
    ui::UIManager& manager = ui::UIManager::Instance();
    ui::UIWidget* catcher = manager.FindPanel(kHintCatcherName);
    ui::UIWidget* button = hint ? hint->GetButton() : nullptr;
    if (!button || !button->IsVisibleInTree() || !DialogSpeaks()) {
        if (catcher)
            catcher->SetVisible(false);
        return;
    }
    if (!catcher) {
        catcher = manager.CreatePanel(kHintCatcherName);
        catcher->callbacks[ui::kEventLmbRelease] = {this, &MORVGameUI::OnHintButton};
    }
    // Copied afresh on each Tick, so the catcher follows the button when its bar slides.
    catcher->SetScreenPos(button->GetPos());
    catcher->SetSize(button->GetSize());
    catcher->SetVisible(true);
    // Just above the dialog: a pause menu opened over the talk stays above both.
    ui::UIWidget* talk = manager.FindPanel(dialog::DialogDatabase::Instance().GetData().Panel);
    // Raised only when it lies below the dialog's panel. Raising it on every Tick would also lift
    // it over panels opened later.
    if (talk && manager.IndexOfPanel(catcher) < manager.IndexOfPanel(talk))
        manager.BringToFront(catcher);
}

bool MORVGameUI::TutorialSpeaks() {
    return hom::HOMPopupManager::Instance().FindOverlay(std::string(), hom::HOMOverlay::kTypeTutorial,
                                                        nullptr) != nullptr;
}

// Every link may be absent: no mini-game overlay, no holder, an inactive holder, no game or one
// already done all count as not busy. OnHintClicked keeps the returned name so that Tick can check
// the puzzle is still open.
std::string MORVGameUI::BusyPuzzle() {
    auto* overlay = dynamic_cast<hom::HOMMinigameOverlay*>(
        hom::HOMPopupManager::Instance().FindOverlay(std::string(), hom::HOMOverlay::kTypeMinigame, nullptr));
    hom::HOMMinigameHolder* holder = overlay != nullptr ? overlay->GetHolder() : nullptr;
    if (holder == nullptr || !holder->active || !holder->game || holder->game->done)
        return std::string();
    return holder->game->HintWaits() ? overlay->GetName() : std::string();
}

void MORVGameUI::OnHintButton(void* object, int, ui::UIWidget*) {
    static_cast<MORVGameUI*>(object)->OnHintClicked();
}

// The order of the checks matters: story boxes first, then the charge, then a busy puzzle, and
// only then the hint itself. The early returns spend no charge, so a kept press costs nothing
// until it is answered.
void MORVGameUI::OnHintClicked() {
    if (!hint || !hint->IsEnabled())
        return;
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    auto* state = dynamic_cast<HOMGameState*>(flow.Find("game_screen"));
    if (BoxSpeaks()) {
        // The talk would take the hint and show nothing: the press waits for it to end, and says so.
        if (DialogSpeaks() && state && flow.current == state && state->GetRoom())
            state->GetRoom()->ShowMessage(kHintAfterTalk, kHintChargingSeconds, 0);
        // Kept whether or not the message could be shown, which needs the game screen to be
        // current with a room.
        hintPressKept = true;
        return;
    }
    // The tutorial's word lets the room run beside it but silences the room's lines: a press that points
    // at a thing answers at once, one that could only speak waits for the word to go.
    const bool tutorialSpeaks = TutorialSpeaks();
    if (!hint->IsCharged() || hint->IsBusy()) {
        if (tutorialSpeaks) {
            hintPressKept = true;
            return;
        }
        // The greyed button still answers, so that a press while it fills is not taken for a dead one.
        if (state && flow.current == state && state->GetRoom())
            ShowRefillNote();
        return;
    }
    // A puzzle busy with its own move would say there is nothing to look for: the press waits for it.
    if (const std::string busy = BusyPuzzle(); !busy.empty()) {
        hintPressKept = true;
        hintWaitsOn = busy;
        return;
    }
    // The last hint's line goes: what this press rings has its own, or none.
    if (!GetHintLine().empty())
        ShowTooltipW(std::wstring(), 0.1f, std::numeric_limits<int>::max());
    hintLine.clear();
    if (state && flow.current == state)
        state->ShowHint(0);
    // A room with nothing to hint keeps the charge.
    if (hint->IsNothingToHint()) {
        // Under the tutorial's word the press is tried again once the word is gone; otherwise it
        // ends here.
        hintPressKept = tutorialSpeaks;
        return;
    }
    // Reached only after ShowHint has had its turn and the controller does not report that there
    // was nothing to hint.
    hint->Spend();
}
