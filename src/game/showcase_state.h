#pragma once
// The developer showcase: a game state that shows one registered page at a time (scene elements,
// effects, widgets), with keys to go to the next and previous page and back to the main menu.
#include <memory>
#include <string>

#include "game/showcase_page.h"
#include "gameflow/ui_state.h"

namespace script {
class StateHolder;
}

namespace showcase {

class ShowcaseState : public gameflow::UIState {
public:
    static constexpr const char* kStateName = "showcase";
    static constexpr const char* kPanelFile = "ui/showcase.ui";
    static constexpr int kNextPageKey = 34;     // Page Down
    static constexpr int kPreviousPageKey = 33; // Page Up
    static constexpr int kMenuKey = 36;         // Home

    explicit ShowcaseState(camera::AbstractCamera* camera);
    ~ShowcaseState() override;

    bool Enter() override;
    bool Exit() override;
    bool Update(float dt) override;
    bool RenderUnderUI() override;
    bool RenderOverUI() override;
    const char* GetTypeName() const override { return "showcase_state"; }

    void OnClick(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnRelease(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnWheel(int direction, const math::Vec2& pos) override;
    void OnMouseMove(const math::Vec2& from, const math::Vec2& to) override;
    void OnKeyDown(const input::KeyState& key) override;

    // Shows the page at that position of the registry's list (wrapping round); false without pages.
    bool ShowPage(int index);
    // False, keeping the current page, when no page has that name.
    bool ShowPage(const std::string& name);
    void CloseCurrentPage();

    ShowcasePage* GetPage() const { return page.get(); }
    int GetPageIndex() const { return pageIndex; }
    const std::string& GetPageName() const { return pageName; }

    // The page the next Enter shows; the first page when empty or unknown.
    std::string startPage;
    std::string menuState = "MainMenu";

private:
    std::unique_ptr<ShowcasePage> page;
    int pageIndex = -1;
    std::string pageName;
};

// Registers the state under kStateName. The configuration's Config.Showcase (true, or the name of a
// page) asks the game to start in it; the answer is whether it did, with the start page set.
bool AddShowcaseState(camera::AbstractCamera* camera, script::StateHolder& config);

} // namespace showcase
