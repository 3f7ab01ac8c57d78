#include "ui/ui_manager.h"

#include <algorithm>

#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "foundation/string_util.h"
#include "graphics/flash_driver.h"
#include "ui/ui_progress.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget.h"

namespace ui {

bool UIManager::eastAsianText = false;

UIManager& UIManager::Instance() {
    static UIManager manager;
    return manager;
}

UIManager::UIManager() = default;
UIManager::~UIManager() { Clear(); }

std::unique_ptr<UIWidget> UIManager::CreateFromTable(const script::LuaObject& table, UIWidget* parent) {
    if (!table.IsTable())
        return nullptr;
    std::string kind;
    script::GetString(kind, table, "Type", "Widget");
    kind = util::ToLower(kind);
    std::unique_ptr<UIWidget> widget;
    if (kind == "slider") {
        widget = std::make_unique<UISlider>();
    } else if (kind == "progress") {
        widget = std::make_unique<UIProgress>();
    } else {
        widget = std::make_unique<UIWidget>();
        if (kind == "checkbox")
            widget->type = kTypeCheckBox;
        else if (kind == "movie")
            widget->type = kTypeMovie;
    }
    widget->parent = parent;
    if (!widget->Load(table))
        return nullptr;
    const script::LuaObject children = table.GetByName("Children");
    const int count = children.IsTable() ? children.GetCount() : 0;
    for (int i = 1; i <= count; ++i) {
        if (auto child = CreateFromTable(children.GetByIndex(i), widget.get()))
            widget->AddChild(std::move(child));
    }
    return widget;
}

UIWidget* UIManager::LoadPanel(const std::string& file) {
    script::StateHolder holder;
    script::LuaObject table;
    if (holder.LoadScript(file))
        holder.GetObject(table, "Panel");
    if (!table.IsTable()) {
        ELOG(MSG_ERROR) << "Unable to load UI panel " << file << "!";
        return nullptr;
    }
    std::string name;
    script::GetString(name, table, "Name", "");
    if (!name.empty()) {
        if (UIWidget* loaded = FindPanel(name))
            return loaded;
    }
    auto panel = CreateFromTable(table, nullptr);
    if (!panel) {
        ELOG(MSG_ERROR) << "Unable to load UI panel " << file << "!";
        return nullptr;
    }
    return AddPanel(std::move(panel));
}

UIWidget* UIManager::AddPanel(std::unique_ptr<UIWidget> panel) {
    panels.push_back(std::move(panel));
    return panels.back().get();
}

UIWidget* UIManager::FindPanel(const std::string& name) const {
    const uint32_t key = util::HashName(name, true);
    for (const auto& panel : panels)
        if (util::HashName(panel->name, true) == key)
            return panel.get();
    return nullptr;
}

UIWidget* UIManager::FindWidget(const std::string& name) const {
    for (const auto& panel : panels)
        if (UIWidget* widget = panel->FindChild(name))
            return widget;
    return nullptr;
}

int UIManager::IndexOfPanel(const UIWidget* panel) const {
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i].get() == panel)
            return int(i);
    return 0;
}

void UIManager::BringToFront(UIWidget* panel) {
    auto it = std::find_if(panels.begin(), panels.end(), [&](const auto& p) { return p.get() == panel; });
    if (it == panels.end())
        return;
    auto owned = std::move(*it);
    panels.erase(it);
    panels.push_back(std::move(owned));
}

void UIManager::PlaceBelow(UIWidget* panel, UIWidget* reference) {
    auto it = std::find_if(panels.begin(), panels.end(), [&](const auto& p) { return p.get() == panel; });
    if (it == panels.end() || panel == reference)
        return;
    auto next = it + 1;
    if (next != panels.end() && next->get() == reference)
        return;
    auto owned = std::move(*it);
    panels.erase(it);
    auto ref = std::find_if(panels.begin(), panels.end(), [&](const auto& p) { return p.get() == reference; });
    if (ref == panels.end())
        panels.insert(panels.begin(), std::move(owned));
    else
        panels.insert(ref, std::move(owned));
}

bool UIManager::RemovePanel(UIWidget* panel, bool destroy) {
    auto it = std::find_if(panels.begin(), panels.end(), [&](const auto& p) { return p.get() == panel; });
    if (it == panels.end())
        return false;
    if (!destroy)
        it->release();
    panels.erase(it);
    if (focus == panel)
        focus = nullptr;
    return true;
}

void UIManager::Clear() {
    focus = nullptr;
    panels.clear();
    tipsPanel.reset();
    StopFlash();
}

void UIManager::Tick(float dt) {
    // From the top down, as input reaches them.
    for (size_t i = panels.size(); i-- > 0;)
        panels[i]->Tick(dt);
    if (tipsPanel)
        tipsPanel->Tick(dt);
}

void UIManager::Render() {
    if (!enabled)
        return;
    for (const auto& panel : panels)
        panel->Render(false);
    if (tipsPanel)
        tipsPanel->Render(false);
}

void UIManager::SetInputEnabled(bool on) {
    keyboardListening = on;
    mouseListening = on;
}

void UIManager::SetTextFocus(UIWidget* widget) {
    focus = widget && (widget->editable[0] || widget->editable[1]) ? widget : nullptr;
}

void UIManager::SnapAllPanels() {
    float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
    if (!viewportQuery || !viewportQuery(x0, y0, x1, y1))
        return;
    for (const auto& panel : panels)
        panel->ApplySnap(math::Vec2(x0, y0), math::Vec2(x1, y1));
}

void UIManager::StartFlash() {
    if (!useFlash || flashDriver)
        return;
    flashDriver = std::make_unique<FlashDriver>();
    flashDriver->Init();
}

void UIManager::StopFlash() {
    flashDriver.reset(); // its destructor shuts it down
}

void UIManager::RefreshFonts() {
    for (const auto& panel : panels)
        panel->RefreshFont();
    if (tipsPanel)
        tipsPanel->RefreshFont();
}

void UIManager::RefreshLocalizedText() {
    for (const auto& panel : panels)
        panel->RefreshText();
    if (tipsPanel)
        tipsPanel->RefreshText();
}

void UIManager::StepLoadingProgress() {
    if (loadingCallback.function)
        loadingCallback.function(loadingCallback.application);
}

} // namespace ui
