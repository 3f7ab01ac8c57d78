#pragma once
// The widget kind "dropdown": a text with a button that opens a list of text options below it. While
// open it holds the UI manager's mouse capture; picking an option closes it and fires "selected".
#include <string>
#include <vector>

#include "ui/ui_textbox.h"
#include "ui/ui_widget.h"

namespace ui {

class UIDropDown : public UIWidget {
public:
    static constexpr int kButtonSprite = 5;
    static constexpr int kListSprite = 6;

    explicit UIDropDown(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIDropDown() override;

    bool Load(const script::LuaObject& table) override;
    bool SaveExtra(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    bool OnRelease(const math::Vec2& point, int button) override;
    bool OnPress(const math::Vec2& point, int button) override;
    bool HitTest(const math::Vec2& point) override;
    void SetPos(const math::Vec2& pos) override;
    bool HasImage() override;
    void SetText(const std::string& text) override;
    void SetTextW(const std::wstring& text) override;
    void RefreshText() override;
    std::unique_ptr<UIWidget> Clone() override;
    void RefreshFont() override;

    void AddOption(const std::string& text);
    void Select(int index, bool fire);
    // Open and still holding the capture: a click elsewhere takes it away through the manager.
    bool IsOpen() const;
    int GetSelected() const { return selected; }
    const std::vector<UITextBox>& GetOptions() const { return options; }

    std::vector<UITextBox> options;
    bool open = false;
    int selected = -1;
    math::Vec2 buttonPos;
    math::Vec2 buttonSize;
    bool coversCompletely = false;

private:
    void SetOpen(bool on);
    // Each option's text box on its line under the widget; their text positions are the options' hit
    // rectangles.
    void PlaceOptions();
};

} // namespace ui
