/*
 * Drags a panel with the mouse: a press on the handle records the panel and the grab offset, and
 * the handle's Tick then keeps the panel under the pointer until button 0 is up. The drag state is
 * static, so one drag at most runs across all handles. A press can start a drag only after a first
 * Tick has called Resolve, which finds the root and the widget to move. EndDrag clears the shared
 * state and runs the end command.
 */
#include "ui/ui_dragwidget.h"

#include <algorithm>

#include "foundation/console.h"
#include "foundation/mouse.h"
#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "ui/ui_manager.h"

namespace ui {

UIWidget* UIDragWidget::dragged = nullptr;
UIDragWidget* UIDragWidget::draggingHandle = nullptr;
math::Vec2 UIDragWidget::grabOffset;

UIDragWidget::UIDragWidget(UIWidget* owner, const std::string& widgetName) : UIWidget(owner, widgetName) {
    type = kTypeDrag;
}

// The shared pointers are cleared only if this handle started the drag, so destroying another
// handle does not cancel it and no pointer to a dead handle stays behind.
UIDragWidget::~UIDragWidget() {
    if (draggingHandle == this) {
        dragged = nullptr;
        draggingHandle = nullptr;
    }
}

void UIDragWidget::ResetForTests() {
    dragged = nullptr;
    draggingHandle = nullptr;
    grabOffset = math::Vec2(0.0f, 0.0f);
}

bool UIDragWidget::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    script::GetString(startDragScript, table, "StartDragScript", "");
    script::GetString(endDragScript, table, "EndDragScript", "");
    doNotPushToFront = script::GetBool(table, "DoNotPushToFront", false);
    // The handle moves its panel itself; the widget base's own dragging would fight it.
    draggable = false;
    return true;
}

bool UIDragWidget::SaveExtra(script::WriteLua& w) {
    if (!startDragScript.empty())
        w.WriteString("StartDragScript", startDragScript);
    if (!endDragScript.empty())
        w.WriteString("EndDragScript", endDragScript);
    if (doNotPushToFront)
        w.WriteInt("DoNotPushToFront", 1);
    return true;
}

void UIDragWidget::Resolve() {
    root = GetRoot();
    moved = parent && parent != root ? parent : this;
    resolvePending = false;
}

void UIDragWidget::EndDrag(bool runScript) {
    // Cleared before the command runs, so a script that asks for the dragged widget already finds
    // none.
    dragged = nullptr;
    draggingHandle = nullptr;
    if (runScript && !endDragScript.empty())
        console::Console::Instance().Execute(endDragScript);
}

bool UIDragWidget::OnClick(const math::Vec2& point, int button) {
    const bool result = UIWidget::OnPress(point, button);
    // moved is null until Resolve has run, so resolvePending also guards the use of moved below. A
    // second press during a drag changes nothing.
    if (resolvePending || dragged || button != 0 || !HitTest(point))
        return result;
    dragged = moved;
    draggingHandle = this;
    grabOffset = point - moved->GetPos();
    if (!doNotPushToFront && manager)
        manager->BringToFront(root);
    if (!startDragScript.empty())
        console::Console::Instance().Execute(startDragScript);
    return result;
}

bool UIDragWidget::Tick(float dt) {
    if (resolvePending)
        Resolve();
    if (!UIWidget::Tick(dt))
        return false;
    const input::Mouse& mouse = input::Mouse::Instance();
    if (dragged && dragged == moved) {
        if (mouse.IsButtonDown(0)) {
            const math::Vec2 extent = moved->GetSize();
            // With a panel 0.3 wide, a pointer at 0.95 and a grab offset of 0.05, x comes to 0.9
            // and is pulled back to 0.7. A panel wider than the screen ends at 0, because the
            // lower bound is applied last.
            math::Vec2 at = mouse.GetPosition() - grabOffset;
            // Kept on screen: flush with the right or bottom edge at most, never left of or above 0.
            at.x = std::max(std::min(at.x, 1.0f - extent.x), 0.0f);
            at.y = std::max(std::min(at.y, 1.0f - extent.y), 0.0f);
            moved->SetScreenPos(at);
        } else {
            EndDrag(true);
        }
    } else if (dragged && !mouse.IsButtonDown(0)) {
        // A drag whose handle never saw the button go up.
        dragged = nullptr;
        draggingHandle = nullptr;
    }
    return true;
}

// The copy keeps resolvePending set, so its own first Tick finds its root and moved widget.
std::unique_ptr<UIWidget> UIDragWidget::Clone() {
    auto copy = std::make_unique<UIDragWidget>(parent, NextCloneName());
    CopyInto(*copy);
    copy->draggable = false;
    copy->startDragScript = startDragScript;
    copy->endDragScript = endDragScript;
    copy->doNotPushToFront = doNotPushToFront;
    return copy;
}

} // namespace ui
