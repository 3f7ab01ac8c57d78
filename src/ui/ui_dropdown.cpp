/*
 * Shows a text that opens a list of options under it and takes over the text of the one picked.
 * SetOpen takes or gives back the manager's capture, and IsOpen trusts the open flag only while
 * that capture is still held; Tick then drops a flag left over. A release goes to the options
 * first, then to the button, then to the children. Positions of the options are worked out by
 * PlaceOptions on opening and again on each draw of the open list, and the same rectangles serve
 * for hit testing.
 */
#include "ui/ui_dropdown.h"

#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "foundation/write_lua.h"
#include "ui/ui_manager.h"

namespace ui {

namespace {

// All four edges count as inside, so a point on the line between two options matches both and the
// loop in OnRelease takes the upper one.
bool Inside(const math::Vec2& p, const math::Vec2& at, const math::Vec2& extent) {
    return at.x <= p.x && p.x <= at.x + extent.x && at.y <= p.y && p.y <= at.y + extent.y;
}

// Each text goes through Escape before it is put between quotes, since a raw quote in it would end
// the Lua string early.
void WriteTextList(script::WriteLua& w, const std::string& key, const std::vector<std::string>& texts) {
    w.BeginTable(key);
    for (const std::string& text : texts)
        w.PrintLine("\"%s\",", script::WriteLua::Escape(text).c_str());
    w.EndTable(true);
}

} // namespace

UIDropDown::UIDropDown(UIWidget* owner, const std::string& widgetName) : UIWidget(owner, widgetName) {
    type = kTypeDropDown;
}

// The widget base's destructor makes the manager forget the capture.
UIDropDown::~UIDropDown() = default;

bool UIDropDown::IsOpen() const {
    return open && manager && manager->capture == this && manager->captureOpen;
}

// Without a manager only the flag changes and IsOpen stays false. Closing gives the capture back
// only if this widget holds it, so another widget's capture is left alone.
void UIDropDown::SetOpen(bool on) {
    open = on;
    if (!manager)
        return;
    if (on) {
        manager->capture = this;
        manager->captureOpen = true;
        manager->BringToFront(GetRoot());
        PlaceOptions();
    } else if (manager->capture == this) {
        manager->capture = nullptr;
        manager->captureOpen = false;
    }
}

// Option i lies i + 1 heights below the widget, set in by a twentieth of its width: at (0.1, 0.5)
// with size (0.2, 0.03), option 0 starts at (0.11, 0.53) and option 1 at (0.11, 0.56).
void UIDropDown::PlaceOptions() {
    for (size_t i = 0; i < options.size(); ++i)
        options[i].SetRect(pos + math::Vec2(size.x * 0.05f, size.y * float(i + 1)), size);
}

// The option copies the widget's font and colour as they are now. The first option added while
// nothing is selected becomes the selection and supplies the text, without firing an event.
void UIDropDown::AddOption(const std::string& text) {
    UITextBox option;
    option.owner = this;
    option.SetFont(textBox.GetFontName());
    option.SetEditable(false);
    option.hJust = UITextBox::kHLeft;
    option.color = textBox.color;
    option.SetRect(pos, size);
    option.SetText(util::ToWide(text));
    if (selected < 0) {
        selected = 0;
        SetTextW(option.GetDisplayText());
    }
    options.push_back(option);
}

// An index outside the options is stored but leaves the text as it was. The event comes last, so
// its handler sees the new selection, the new text and a closed list.
void UIDropDown::Select(int index, bool fire) {
    selected = index;
    if (index >= 0 && size_t(index) < options.size())
        SetTextW(options[size_t(index)].GetDisplayText());
    if (manager && manager->capture == this) {
        manager->capture = nullptr;
        manager->captureOpen = false;
    }
    if (fire)
        FireEvent(kEventSelected);
}

// With coversCompletely set, both text setters do nothing, so a selection changes the index but
// not the shown text.
void UIDropDown::SetText(const std::string& text) {
    if (!coversCompletely)
        UIWidget::SetText(text);
}

void UIDropDown::SetTextW(const std::wstring& text) {
    if (!coversCompletely)
        UIWidget::SetTextW(text);
}

bool UIDropDown::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    const script::LuaObject list = table.GetByName("Options");
    if (list.IsTable()) {
        const int count = list.GetCount();
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = list.GetByIndex(i);
            if (entry.IsString())
                AddOption(entry.GetString());
        }
    }
    // Read after the options, so on a fresh widget the first option can still set the text before
    // the setters are shut off.
    coversCompletely = script::GetBool(table, "CoversCompletely", false);
    std::string image;
    script::GetString(image, table, "DropButton", "");
    if (!image.empty()) {
        sprites[kButtonSprite].Setup(image, uv1, uv2, false);
        sprites[kButtonSprite].Update(0.0f);
    }
    // With a button image the button is a square of the widget's height at its right end; without one
    // the whole widget opens the list.
    if (sprites[kButtonSprite].HasImage()) {
        // A widget at x 0.2 that is 0.3 wide and 0.04 high gets its button at x 0.46.
        buttonPos = math::Vec2(pos.x + size.x - size.y, pos.y);
        buttonSize = math::Vec2(size.y, size.y);
    } else {
        buttonPos = pos;
        buttonSize = size;
    }
    script::GetString(image, table, "DropBG", "");
    if (!image.empty()) {
        sprites[kListSprite].Setup(image, uv1, uv2, false);
        sprites[kListSprite].Update(0.0f);
    }
    return true;
}

bool UIDropDown::SaveExtra(script::WriteLua& w) {
    if (sprites[kButtonSprite].HasImage())
        w.WriteString("DropButton", sprites[kButtonSprite].GetName());
    if (sprites[kListSprite].HasImage())
        w.WriteString("DropBG", sprites[kListSprite].GetName());
    w.WriteInt("CoversCompletely", coversCompletely ? 1 : 0);
    std::vector<std::string> texts;
    for (const UITextBox& option : options)
        texts.push_back(util::ToNarrow(option.GetSourceText()));
    WriteTextList(w, "Options", texts);
    return true;
}

bool UIDropDown::HitTest(const math::Vec2& point) {
    if (!IsOpen())
        return UIWidget::HitTest(point);
    return Inside(point, pos, math::Vec2(size.x, float(options.size() + 1) * size.y));
}

// Only claims the press; opening and picking happen in OnRelease.
bool UIDropDown::OnPress(const math::Vec2& point, int) {
    return enabled && visible && HitTest(point);
}

bool UIDropDown::OnRelease(const math::Vec2& point, int button) {
    if (!enabled || !visible || !HitTest(point))
        return false;
    if (IsOpen()) {
        for (size_t i = 0; i < options.size(); ++i) {
            if (Inside(point, options[i].textPos, size)) {
                // Closed before Select, so the capture is free again by the time the event handler
                // runs.
                SetOpen(false);
                Select(int(i), true);
                return true;
            }
        }
    }
    bool toggle = Inside(point, buttonPos, buttonSize);
    if (!toggle && coversCompletely)
        toggle = Inside(point, pos, math::Vec2(size.x + buttonSize.x, buttonSize.y));
    if (toggle) {
        SetOpen(!IsOpen());
        return true;
    }
    for (int i = GetChildCount() - 1; i >= 0; --i)
        if (GetChild(i)->OnRelease(point, button))
            return true;
    return false;
}

bool UIDropDown::Tick(float dt) {
    if (open && !IsOpen())
        open = false; // the manager closed it (a click outside)
    sprites[kButtonSprite].Update(dt);
    sprites[kListSprite].Update(dt);
    UIWidget::Tick(dt);
    return true;
}

bool UIDropDown::Render(bool force) {
    if (!UIWidget::Render(force))
        return false;
    UISprite& button = sprites[kButtonSprite];
    if (button.HasImage()) {
        button.SetRect(buttonPos, buttonSize, rotation, scale, color);
        button.Render();
    }
    if (IsOpen()) {
        UISprite& list = sprites[kListSprite];
        if (list.HasImage()) {
            list.SetRect(math::Vec2(pos.x, pos.y + size.y),
                         math::Vec2(size.x, size.y * float(options.size())), rotation, scale, color);
            list.Render();
        }
        // SetPos shifts only the button, so placing the options here lets an open list follow a
        // widget that moves.
        PlaceOptions();
        for (UITextBox& option : options)
            option.Render();
    }
    return true;
}

void UIDropDown::SetPos(const math::Vec2& p) {
    const math::Vec2 target = parent ? p + parent->GetPos() : p;
    // The shift is the new absolute position less the old one, so it has to be taken before the
    // base changes pos.
    buttonPos = buttonPos + (target - pos);
    UIWidget::SetPos(p);
}

bool UIDropDown::HasImage() {
    return sprites[kListSprite].HasImage();
}

void UIDropDown::RefreshText() {
    UIWidget::RefreshText();
    for (UITextBox& option : options)
        option.Refresh();
}

void UIDropDown::RefreshFont() {
    UIWidget::RefreshFont();
    for (UITextBox& option : options)
        option.SetFont(option.GetFontName());
}

std::unique_ptr<UIWidget> UIDropDown::Clone() {
    auto copy = std::make_unique<UIDropDown>(parent, NextCloneName());
    CopyInto(*copy);
    // Set before the options are added; otherwise AddOption would select the first one. The copied
    // open flag has no effect, as the capture belongs to the original, and the copy's next Tick
    // clears it.
    copy->selected = selected;
    copy->open = open;
    copy->buttonPos = buttonPos;
    copy->buttonSize = buttonSize;
    for (const UITextBox& option : options)
        copy->AddOption(util::ToNarrow(option.GetSourceText()));
    return copy;
}

} // namespace ui
