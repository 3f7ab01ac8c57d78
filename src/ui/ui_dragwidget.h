#pragma once
// The widget kind "drag": a handle by which the player drags a panel across the screen. A handle in a
// sub-panel moves that sub-panel; a handle placed straight in a root panel moves itself. The moved
// widget stays on screen; Lua commands run when a drag starts and ends.
#include <string>

#include "ui/ui_widget.h"

namespace ui {

class UIDragWidget : public UIWidget {
public:
    explicit UIDragWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIDragWidget() override;

    bool Load(const script::LuaObject& table) override;
    bool SaveExtra(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool OnClick(const math::Vec2& point, int button) override;
    std::unique_ptr<UIWidget> Clone() override;

    // The widget being dragged by any handle, none when no drag runs.
    static UIWidget* GetDragged() { return dragged; }
    static const math::Vec2& GetGrabOffset() { return grabOffset; }
    // Tests: no drag.
    static void ResetForTests();

    UIWidget* GetMovedWidget() const { return moved; }

    std::string startDragScript;
    std::string endDragScript;
    bool doNotPushToFront = false;

private:
    void Resolve();
    void EndDrag(bool runScript);

    UIWidget* root = nullptr;
    UIWidget* moved = nullptr;
    bool resolvePending = true;

    static UIWidget* dragged;
    static UIDragWidget* draggingHandle;
    static math::Vec2 grabOffset;
};

} // namespace ui
