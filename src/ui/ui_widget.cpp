#include "ui/ui_widget.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "foundation/console.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "ui/ui_mover.h"
#include "ui/ui_progress.h"
#include "ui/ui_slider.h"

namespace ui {

namespace {
bool SameName(const std::string& a, const std::string& b) {
    return util::HashName(a, true) == util::HashName(b, true);
}
} // namespace

UIWidget::UIWidget() = default;
UIWidget::~UIWidget() = default;

bool UIWidget::Load(const script::LuaObject& table) {
    if (!table.IsTable())
        return false;
    script::GetString(name, table, "Name", name);
    script::GetString(text, table, "Text", text);
    visible = script::GetBool(table, "Visible", visible);
    blockAll = script::GetBool(table, "BlockAll", blockAll);
    script::GetVec2(position, table, "Pos", position);
    return true;
}

UIWidget* UIWidget::AddChild(std::unique_ptr<UIWidget> child) {
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

UIWidget* UIWidget::FindChild(const std::string& childName) {
    if (SameName(name, childName))
        return this;
    for (auto& child : children)
        if (UIWidget* found = child->FindChild(childName))
            return found;
    return nullptr;
}

UIWidget* UIWidget::FindChildF(const char* format, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, number);
    return FindChild(buffer);
}

UISlider* UIWidget::FindSlider(const std::string& childName) {
    return dynamic_cast<UISlider*>(FindChild(childName));
}

UIWidget* UIWidget::FindCheckBox(const std::string& childName) {
    UIWidget* widget = FindChild(childName);
    return widget && widget->type == kTypeCheckBox ? widget : nullptr;
}

UIProgress* UIWidget::FindProgress(const std::string& childName) {
    return dynamic_cast<UIProgress*>(FindChild(childName));
}

void UIWidget::FireEvent(int event) {
    if (event < 0 || event >= kEventCount)
        return;
    if (callbacks[event].function)
        callbacks[event].function(callbacks[event].object, event, this);
    if (event == kEventLeftKey || event == kEventRightKey || event == kEventTabKey) {
        // Keyboard focus moves along the links; the widget tree's focus handling owns the rest.
        ELOG(MSG_COMMENT) << "Keyboard focus moves from " << name << " to "
                          << (event == kEventLeftKey ? prevLink : nextLink);
        return;
    }
    if (!scripts[event].empty())
        console::Console::Instance().Execute(scripts[event]);
}

void UIWidget::SetText(const std::string& newText) { text = newText; }

void UIWidget::SetTextW(const std::wstring& newText) { text = util::ToNarrow(newText); }

void UIWidget::SetTextF(UIWidget* widget, const char* format, ...) {
    if (!widget)
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    widget->SetText(buffer);
}

void UIWidget::SetTextColor(int r, int g, int b, int a) {
    textColor = (uint32_t(a & 0xFF) << 24) | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) |
                uint32_t(b & 0xFF);
}

void UIWidget::SetColor(int r, int g, int b, int a) {
    color = (uint32_t(a & 0xFF) << 24) | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) | uint32_t(b & 0xFF);
}

void UIWidget::SetPos(const math::Vec2& newPosition) {
    const math::Vec2 delta(newPosition.x - position.x, newPosition.y - position.y);
    position = newPosition;
    for (auto& child : children)
        child->SetPos(math::Vec2(child->position.x + delta.x, child->position.y + delta.y));
}

void UIWidget::SetStateImage(int state, const std::string& file) {
    if (state < 0)
        return;
    if (stateImages.size() <= size_t(state))
        stateImages.resize(size_t(state) + 1);
    stateImages[size_t(state)] = file;
}

bool UIWidget::Render(bool force) {
    if (!visible && !force)
        return false;
    // Widgets have no pictures to draw until the widget kinds load their sprites.
    for (auto& child : children)
        child->Render(false);
    return true;
}

bool UIWidget::Tick(float dt) {
    for (size_t i = 0; i < movers.size();) {
        if (movers[i]->Tick(dt))
            movers.erase(movers.begin() + long(i));
        else
            ++i;
    }
    for (auto& child : children)
        child->Tick(dt);
    return true;
}

void UIWidget::StopMedia() {
    for (auto& child : children)
        child->StopMedia();
}

void UIWidget::WarmUp() {
    for (auto& child : children)
        child->WarmUp();
}

void UIWidget::ReloadLocalizedImages() {
    for (auto& child : children)
        child->ReloadLocalizedImages();
}

void UIWidget::RefreshFont() {
    for (auto& child : children)
        child->RefreshFont();
}

void UIWidget::RefreshText() {
    for (auto& child : children)
        child->RefreshText();
}

void UIWidget::ApplySnap(const math::Vec2& min, const math::Vec2& max) {
    for (auto& child : children)
        child->ApplySnap(min, max);
}

void UIWidget::AddMover(UIMover* mover) {
    if (mover)
        movers.emplace_back(mover);
}

void UIWidget::ClearMovers() { movers.clear(); }

void UIWidget::FinishMovers() {
    for (auto& mover : movers)
        mover->FinishNow();
}

} // namespace ui
