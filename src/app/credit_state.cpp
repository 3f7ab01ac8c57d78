/*
 * Reads the credits from a Lua file and scrolls them through a fixed set of rows. Enter loads the
 * lines and gives one to each row the panel has; Update moves the rows and hands a row its next
 * line when its time runs out. AssignNextLine advances and wraps the one position in the list that
 * the rows share.
 */
#include "app/credit_state.h"

#include <lua.hpp>

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "ui/ui_widget.h"

// The credits open seldom: their backdrops are read when they open, not held from start-up.
CreditState::CreditState(camera::AbstractCamera* camera) : gameflow::UIState(camera, kPanelFile, "", "") {
    ReleaseClosedPictures();
}

CreditState::~CreditState() = default;

// A file without a CREDITS table still counts as loaded: the list stays empty and the rows keep
// the text they have. Only a failed Lua state or script gives false.
bool CreditState::LoadLines() {
    lua_State* state = script::NewState(false);
    if (!state || !script::DoFile(state, kCreditsFile)) {
        if (state)
            script::CloseState(state);
        ELOG(MSG_ERROR) << "Unable to load Credits !";
        return false;
    }
    lua_getglobal(state, "CREDITS");
    if (lua_istable(state, -1)) {
        const int count = int(lua_objlen(state, -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(state, -1, i);
            Line line;
            // Anything but a string is an empty line.
            if (lua_type(state, -1) == LUA_TSTRING) {
                size_t length = 0;
                // Lua guarantees this text only while the value is on the stack, so it is copied
                // before the pop.
                const char* text = lua_tolstring(state, -1, &length);
                line.text.assign(text, length);
            }
            // A leading star marks a heading and is not shown: "*Music" becomes the heading
            // "Music".
            if (!line.text.empty() && line.text[0] == '*') {
                line.heading = true;
                line.text.erase(0, 1);
            }
            lines.push_back(std::move(line));
            lua_pop(state, 1);
        }
    } else {
        ELOG(MSG_WARNING) << kCreditsFile << " holds no CREDITS table";
    }
    lua_pop(state, 1);
    script::CloseState(state);
    return true;
}

bool CreditState::Enter() {
    nextLine = 0;
    gameflow::UIState::Enter();
    for (Row& row : rows) {
        row.widget = nullptr;
        row.counter = math::Counter(kRowTime, kRowTime);
    }
    // LoadLines appends, so a second visit would double the list without this.
    lines.clear();
    if (!LoadLines())
        return false;
    if (panels.empty())
        return false;
    ui::UIWidget* panel = panels.front();
    for (int r = 0; r < kRows; ++r) {
        Row& row = rows[r];
        row.widget = panel->FindChildF("Credits%i", r);
        // The rows start evenly spread over the screen, row r at r seventeenths of its way up.
        row.counter = math::Counter(kRowTime, float(r) * 0.05882353f * kRowTime);
        if (row.widget) {
            row.widget->SetPos(math::Vec2(0.0f, 1.0f));
            AssignNextLine(row);
        }
    }
    return true;
}

bool CreditState::Exit() {
    gameflow::UIState::Exit();
    nextLine = 0;
    return true;
}

bool CreditState::Update(float dt) {
    gameflow::UIState::Update(dt);
    for (Row& row : rows) {
        if (!row.widget)
            continue;
        row.counter.Advance(dt);
        if (row.counter.IsDone()) {
            row.counter.remaining = row.counter.duration;
            AssignNextLine(row);
        }
        const float progress = row.counter.GetProgress();
        // With the default heights, progress 0.25 gives 1 + 0.25 * (0 - 1) = 0.75.
        const float y = startHeight + progress * (endHeight - startHeight);
        row.widget->SetPos(math::Vec2(row.widget->GetRelativePos().x, y));
    }
    return true;
}

void CreditState::AssignNextLine(Row& row) {
    if (!row.widget || nextLine >= int(lines.size()))
        return;
    const Line& line = lines[size_t(nextLine)];
    row.widget->SetText(line.text);
    if (line.heading)
        row.widget->SetTextColor(1.0f, 1.0f, 0.5f, 1.0f);
    else
        row.widget->SetTextColor(1.0f, 1.0f, 1.0f, 1.0f);
    if (++nextLine >= int(lines.size()))
        nextLine = 0;
}
