/*
 * Runs the showcase as a game state that owns at most one live page. ShowPage turns an index or
 * name into a page, closing the old one before making the new; updates, drawing and input then go
 * to the framework's UIState where it takes part, and on to the page. The console command and the
 * settings choose a page through startPage, which Enter reads.
 */
#include "game/showcase_state.h"

#include <lua.hpp>

#include "foundation/console.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/font_manager.h"

namespace showcase {

ShowcaseState::ShowcaseState(camera::AbstractCamera* stateCamera)
    : gameflow::UIState(stateCamera, kPanelFile, "", "") {}

// Covers a state destroyed while a page is open; after Exit there is no page left and this does
// nothing.
ShowcaseState::~ShowcaseState() {
    CloseCurrentPage();
}

bool ShowcaseState::Enter() {
    UIState::Enter();
    // A start page wins over the page shown last. If it is empty or cannot be shown, the page at
    // pageIndex returns, or the first one when the index is negative.
    if (startPage.empty() || !ShowPage(startPage))
        ShowPage(pageIndex < 0 ? 0 : pageIndex);
    return true;
}

bool ShowcaseState::Exit() {
    CloseCurrentPage();
    return UIState::Exit();
}

void ShowcaseState::CloseCurrentPage() {
    if (!page)
        return;
    page->Exit();
    page.reset();
}

bool ShowcaseState::ShowPage(int index) {
    const std::vector<PageRegistry::Entry> pages = PageRegistry::List();
    if (pages.empty())
        return false;
    const int count = int(pages.size());
    // Wraps in both directions. With six pages, 6 becomes 0, and -1 becomes 5; the added count is
    // needed because % keeps the minus sign.
    index = ((index % count) + count) % count;
    // The old page's Exit runs before the new page is made, so the two never overlap. Showing the
    // current page again therefore restarts it.
    CloseCurrentPage();
    pageIndex = index;
    pageName = pages[size_t(index)].name;
    page = pages[size_t(index)].make();
    ELOG(MSG_COMMENT) << "Showcase page " << pageName;
    if (page)
        page->Enter();
    // A maker may return null; the index and name have moved on by then, and the other methods
    // check the pointer.
    return page != nullptr;
}

bool ShowcaseState::ShowPage(const std::string& name) {
    const int index = PageRegistry::IndexOf(name);
    if (index < 0) {
        ELOG(MSG_WARNING) << "No showcase page " << name;
        return false;
    }
    return ShowPage(index);
}

bool ShowcaseState::Update(float dt) {
    UIState::Update(dt);
    if (page)
        page->Tick(dt);
    return true;
}

bool ShowcaseState::RenderUnderUI() {
    if (page)
        page->RenderUnderUI();
    return true;
}

bool ShowcaseState::RenderOverUI() {
    if (page)
        page->RenderOverUI();
    const int count = int(PageRegistry::List().size());
    FontManager::Instance().Print(math::Vec2(0.01f, 0.965f), "%s  (%d/%d)   PgUp/PgDn: page   Home: menu",
                                  pageName.c_str(), pageIndex + 1, count);
    return true;
}

void ShowcaseState::OnClick(const input::MouseButton& button, const math::Vec2& pos) {
    UIState::OnClick(button, pos);
    if (page)
        page->OnMouseDown(button.id, pos);
}

void ShowcaseState::OnRelease(const input::MouseButton& button, const math::Vec2& pos) {
    UIState::OnRelease(button, pos);
    if (page)
        page->OnMouseUp(button.id, pos);
}

void ShowcaseState::OnWheel(int direction, const math::Vec2& pos) {
    UIState::OnWheel(direction, pos);
    if (page)
        page->OnWheel(direction, pos);
}

void ShowcaseState::OnMouseMove(const math::Vec2& from, const math::Vec2& to) {
    UIState::OnMouseMove(from, to);
    if (page)
        page->OnMouseMove(from, to);
}

void ShowcaseState::OnKeyDown(const input::KeyState& key) {
    // These three keys end here and reach neither the UI nor the page, so a page cannot use them
    // itself.
    switch (key.code) {
    case kNextPageKey:
        ShowPage(pageIndex + 1);
        return;
    case kPreviousPageKey:
        ShowPage(pageIndex - 1);
        return;
    case kMenuKey:
        gameflow::GameFlowManager::Instance().GoToState(menuState, 0.0f);
        return;
    default:
        break;
    }
    UIState::OnKeyDown(key);
    if (page)
        page->OnKeyDown(key.code);
}

namespace {

// "Showcase(page)" of the console: opens the showcase, at the named page when one is given.
int NativeOpenShowcase(lua_State* lua) {
    const char* page = lua_tostring(lua, 1);
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    auto* state = dynamic_cast<ShowcaseState*>(flow.Find(ShowcaseState::kStateName));
    if (!state)
        return 0;
    // A missing argument becomes an empty name: an open showcase then stays as it is, and a closed
    // one returns to its last page.
    const std::string name = page ? page : "";
    if (flow.current == state) {
        if (!name.empty())
            state->ShowPage(name);
        return 0;
    }
    // Must be set before the state change, since Enter reads it.
    state->startPage = name;
    flow.GoToState(ShowcaseState::kStateName, 0.0f);
    return 0;
}

void RegisterConsoleCommand() {
    lua_State* lua = console::Console::Instance().GetState();
    if (!lua)
        return;
    lua_getglobal(lua, "Engine");
    if (lua_istable(lua, -1)) {
        lua_pushcfunction(lua, NativeOpenShowcase);
        lua_setfield(lua, -2, "OpenShowcase");
    }
    // Removes the value lua_getglobal pushed, table or not; lua_setfield has already taken the
    // function off the stack.
    lua_pop(lua, 1);
}

} // namespace

// Registers the state and its console command, then returns true if the Showcase setting is a page
// name or true. An empty string or another type gives false.
bool AddShowcaseState(camera::AbstractCamera* camera, script::StateHolder& config) {
    auto* state = new ShowcaseState(camera);
    if (!gameflow::GameFlowManager::Instance().AddState(ShowcaseState::kStateName, state))
        return false;
    RegisterConsoleCommand();
    script::LuaObject settings, wanted;
    config.GetObject(settings, "Config");
    script::GetField(wanted, settings, "Showcase");
    if (wanted.IsString() && !wanted.GetString().empty()) {
        // The name is not checked here; Enter falls back when no such page exists.
        state->startPage = wanted.GetString();
        return true;
    }
    return wanted.IsBoolean() && wanted.GetBoolean();
}

} // namespace showcase
