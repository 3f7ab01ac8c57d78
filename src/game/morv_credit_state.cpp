/*
 * Plays the credits from a Lua table that the constructor reads once into lines. Enter spreads the
 * rows over the scroll by giving their timers staggered starts, and Update turns each timer into a
 * height and a fade. A row that runs out at the top restarts at the bottom with the next text. The
 * rows share one cursor, nextLine, so the texts stay in order only because the rows run out one
 * after another.
 */
#include "game/morv_credit_state.h"

#include <algorithm>
#include <cmath>
#include <lua.hpp>

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "game/morv_game_settings.h"
#include "gameflow/game_flow_manager.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "hom/rooms/hom_popup_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {
// About 1 / 0.3, so a height of 0 to 0.3 becomes an opacity of 0 to 1: y = 0.15 gives about 0.5.
constexpr float kFadeBand = 3.3333f;

// The "no blank before in" is the game's own wording of this warning.
void WarnMissing(const std::string& widgetName, const std::string& panelName) {
    ELOG(MSG_WARNING) << "Can't find widget " << widgetName << "in panel " << panelName;
}
} // namespace

MORVCreditState::MORVCreditState(camera::AbstractCamera* stateCamera)
    : HOMGameState(stateCamera, kPanelFile, "", "") {
    ReadCredits();
    // The credits open seldom: their backdrops are read when they open, not held from start-up.
    ReleaseClosedPictures();
}

void MORVCreditState::ReadCredits() {
    lua_State* state = script::NewState(false);
    // A failed load leaves lines empty; ShowNextLine then changes nothing and the rows keep the
    // text they have.
    if (!state || !script::DoFile(state, kCreditsFile)) {
        if (state)
            script::CloseState(state);
        ELOG(MSG_ERROR) << "Unable to load Credits !";
        return;
    }
    lua_getglobal(state, "CREDITS");
    if (lua_istable(state, -1)) {
        const int count = int(lua_objlen(state, -1));
        for (int i = 1; i <= count; ++i) {
            // Pushes entry i above the table; the pop at the end of the loop brings the table back
            // to -1 for the next round.
            lua_rawgeti(state, -1, i);
            Line line;
            // Anything but a string is an empty line.
            if (lua_type(state, -1) == LUA_TSTRING) {
                size_t length = 0;
                // Lua owns this text and keeps it valid only while the value is on the stack, so
                // it is copied before the pop.
                const char* text = lua_tolstring(state, -1, &length);
                line.text.assign(text, length);
            }
            // Only the first mark is taken off: "#*A" becomes a heading that reads "*A".
            if (!line.text.empty() && line.text[0] == '#') {
                line.style = 2;
                line.text.erase(0, 1);
            } else if (!line.text.empty() && line.text[0] == '*') {
                line.style = 1;
                line.text.erase(0, 1);
            }
            lines.push_back(std::move(line));
            lua_pop(state, 1);
        }
    }
    lua_pop(state, 1);
    script::CloseState(state);
}

bool MORVCreditState::Enter() {
    hom::HOMPopupManager::Instance().CloseAll(true);
    // Must come before the rows are filled, since ShowNextLine takes its text from here on.
    nextLine = 0;
    HOMGameState::Enter();
    if (panels.empty())
        return false;
    ui::UIWidget* panel = panels.front();
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = slots[i];
        slot.widget = panel->FindChildF("Credits%i", i);
        // The steps are 21 / 15 = 1.4 seconds: row 1 has 1.4 seconds left and row 14 has 19.6, so
        // the rows stand spread over the whole screen from the first Update.
        slot.timer = math::Counter(kScrollTime, float(i) * (1.0f / kSlots) * kScrollTime);
        // A row the panel lacks takes no text from the cursor, so it leaves a gap in the spacing
        // but loses no line.
        if (slot.widget) {
            slot.widget->SetPos(math::Vec2(slot.widget->GetRelativePos().x, 1.0f));
            ShowNextLine(slot);
        }
    }
    playTimeLabel = nullptr;
    if (ui::UIWidget* credits = ui::UIManager::Instance().FindPanel("credits")) {
        if (ui::UIWidget* button = credits->FindChild("ReturnWidget"))
            button->callbacks[ui::kEventLmbRelease] = {this, &MORVCreditState::OnReturnClicked};
        else
            WarnMissing("ReturnWidget", credits->name);
        playTimeLabel = credits->FindChild("game_time_label");
        if (!playTimeLabel)
            WarnMissing("game_time_label", credits->name);
    }
    if (playTimeLabel) {
        const std::string time = MORVFormatPlayTime();
        // The time is empty when no profile is loaded or chosen.
        playTimeLabel->SetText(time.empty() ? "00:00" : time);
    }
    hom::HOMCursorManager::Instance().RequestCursor(hom::HOMCursorManager::kNormal, false, false);
    return true;
}

bool MORVCreditState::Exit() {
    const bool exited = HOMGameState::Exit();
    nextLine = 0;
    return exited;
}

bool MORVCreditState::Update(float step) {
    HOMGameState::Update(step);
    const float top = scrollRange.x;
    const float bottom = scrollRange.y;
    for (Slot& slot : slots) {
        if (!slot.widget)
            continue;
        slot.timer.Advance(step);
        // The restart comes before the height is worked out, so the new text first shows at the
        // bottom edge and not at the top.
        if (slot.timer.remaining < 0.0f) {
            slot.timer.remaining = slot.timer.duration;
            ShowNextLine(slot);
        }
        const float t = std::clamp(1.0f - slot.timer.remaining / slot.timer.duration, 0.0f, 1.0f);
        // With 10.5 of 21 seconds left, t is 0.5 and y is 1.0 - 1.1 * 0.5 = 0.45.
        const float y = bottom + (top - bottom) * t;
        slot.widget->SetPos(math::Vec2(slot.widget->GetRelativePos().x, y));
        // Outside the two bands the colour stays as it was last set. In the lower band y = 0.9
        // gives an opacity of about 0.33.
        if (y > 0.0f && y < 0.3f)
            slot.widget->SetTextColor(1.0f, 1.0f, 1.0f, std::clamp(y * kFadeBand, 0.0f, 1.0f));
        else if (y > 0.7f && y < 1.0f)
            slot.widget->SetTextColor(1.0f, 1.0f, 1.0f,
                                      std::clamp(std::fabs(y - 1.0f) * kFadeBand, 0.0f, 1.0f));
    }
    return true;
}

void MORVCreditState::ShowNextLine(Slot& slot) {
    if (!slot.widget || nextLine >= int(lines.size()))
        return;
    const Line& line = lines[size_t(nextLine)];
    slot.widget->SetText(line.text);
    slot.widget->SetFont(line.style == 1 ? "MediumFont" : line.style == 2 ? "BigFont2" : "SmallFont");
    // Going back to the first line makes the loop endless and keeps the index valid for the next
    // call.
    if (++nextLine >= int(lines.size()))
        nextLine = 0;
}

void MORVCreditState::OnReturnClicked(void* object, int, ui::UIWidget*) {
    // The object is the state that Enter stored with the callback.
    auto* credits = static_cast<MORVCreditState*>(object);
    gameflow::GameFlowManager::Instance().ChangeStateWithTransition(
        "fade", credits->returnToMenu ? "MainMenu" : "game_screen", "", nullptr, nullptr);
}
