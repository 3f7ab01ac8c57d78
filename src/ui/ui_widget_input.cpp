// The widget's answers to the mouse and keyboard, its hit test, its events and keyboard navigation.
#include <algorithm>

#include "foundation/console.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"
#include "ui/ui_widget.h"

namespace ui {

namespace {

// The manager-side input calls enter at a widget and travel down the tree; the front child gets
// the first chance, and in most handlers a true answer stops the search before the widget treats
// the input itself. Mouse moves only record state and the entered and left flags; the hover and
// leave passes later turn those flags into events. Events run the bound callback and then the
// script command, except for Enter and the link keys, which turn into a release or a focus change.
// Button 0 is the left one, and other button values take the right-button path.
constexpr int kLeftButton = 0;

// Children are asked from the last (drawn on top) to the first; the first true answer ends the walk.
template <typename Ask> bool AskChildrenFromTop(const UIWidget& widget, Ask&& ask) {
    for (int i = widget.GetChildCount() - 1; i >= 0; --i) {
        UIWidget* child = widget.GetChild(i);
        if (child && ask(*child))
            return true;
    }
    return false;
}

} // namespace

// The edges count as inside: with pos.x 0.25 and size.x 0.5, x from 0.25 to 0.75 passes. Without
// useMask the rectangle alone decides.
bool UIWidget::HitTest(const math::Vec2& p) {
    if (!(pos.x <= p.x && p.x <= pos.x + size.x && pos.y <= p.y && p.y <= pos.y + size.y))
        return false;
    if (!useMask)
        return true;
    // The mask of the current state's sprite is preferred, then that of sprite 0. If neither has
    // both an image and a mask, the rectangle result stands.
    UISprite* sprite = nullptr;
    UISprite& current = sprites[StateToSpriteIndex(state)];
    if (current.HasImage() && current.HasHitMask())
        sprite = &current;
    else if (state != 0 && sprites[0].HasImage() && sprites[0].HasHitMask())
        sprite = &sprites[0];
    if (!sprite)
        return true;
    // The sprite is tested where the widget draws it.
    sprite->pos = pos;
    sprite->size = size;
    return sprite->HitTest(p, false, 0.0f);
}

// The widget itself blocks only if it shows an image and either has blockAll or something bound to
// a left click or release. Being disabled makes no difference here.
bool UIWidget::BlocksPoint(const math::Vec2& p) {
    if (visible && HitTest(p) && HasImage() &&
        (blockAll || !commands[kEventLmbClick].empty() || callbacks[kEventLmbClick].IsBound() ||
         !commands[kEventLmbRelease].empty() || callbacks[kEventLmbRelease].IsBound()))
        return true;
    for (const auto& e : Entries())
        if (e.item->BlocksPoint(p))
            return true;
    return false;
}

bool UIWidget::IsOpaqueAt(const math::Vec2& p) {
    if (visible && HitTest(p) && HasImage())
        return true;
    for (const auto& e : Entries())
        if (e.item->IsOpaqueAt(p))
            return true;
    return false;
}

// A widget with a next link wins over its own children; a prev link alone does not qualify. Among
// children the front one is searched first, depth first.
UIWidget* UIWidget::FindNavigable() {
    if (!IsShown())
        return nullptr;
    if (!next.empty())
        return this;
    for (int i = GetChildCount() - 1; i >= 0; --i)
        if (UIWidget* found = GetChild(i)->FindNavigable())
            return found;
    return nullptr;
}

// Ids 0 to 27 are accepted; 28 is the count and is refused. The new pair replaces the earlier
// callback, while the script command stays as it was.
bool UIWidget::SetEventHandler(int event, const EventHandler& handler) {
    if (event < 0 || event >= kEventCount)
        return false;
    callbacks[event].object = handler.GetObject();
    callbacks[event].function = handler.GetFunction();
    return true;
}

bool UIWidget::FireEvent(int event) {
    if (event < 0 || event >= kEventCount)
        return false;
    bool handled = false;
    if (callbacks[event].IsBound()) {
        callbacks[event](event, this);
        handled = true;
    }
    // The result is that of the release, so the callback's handled flag is dropped. The release
    // also goes to children first, so one lying over the centre can take it.
    if (event == kEventTextEnter) {
        // Enter clicks the widget's centre; its command is not run.
        return OnRelease(pos + size * 0.5f, kLeftButton);
    }
    if (event == kEventLeftKey || event == kEventRightKey || event == kEventTabKey) {
        const std::string& link = event == kEventLeftKey ? prev : next;
        // Without a link these keys end here, and a script command set for them is not executed.
        if (link.empty())
            return handled;
        if (UIWidget* target = GetRoot()->FindChild(link)) {
            manager->keyboardFocus = target;
            if (target->textBox.IsEditable())
                manager->SetTextFocus(target);
            // Both calls act on the left and entered flags of the last mouse move, so moving focus
            // by key does not by itself raise mouse-over or mouse-off.
            FireLeaveEvents();
            target->FireHoverEvents();
            target->textBox.SelectAll();
        }
        return true;
    }
    if (!commands[event].empty()) {
        console::Console::Instance().Execute(commands[event]);
        handled = true;
    }
    return handled;
}

bool UIWidget::FireHoverEvents() {
    bool result = false;
    // The tip is set before the children are asked, so a child under the pointer with its own tip
    // overwrites its parent's.
    if (mouseInside && !tip.empty() && visible)
        manager->currentTipId = tip;
    // A hover image in sprite 1 counts as a reaction even if no handler is bound, so it also
    // brings the sound.
    if (entered && (FireEvent(kEventMouseOver) || sprites[1].HasImage())) {
        result = true;
        if (playSoundEvent && !noHoverSound)
            manager->PlayUISound("BUTTON_OVER");
    }
    if (AskChildrenFromTop(*this, [](UIWidget& c) { return c.FireHoverEvents(); }))
        return true;
    return result;
}

bool UIWidget::FireLeaveEvents() {
    const bool result = left ? FireEvent(kEventMouseOff) : false;
    if (AskChildrenFromTop(*this, [](UIWidget& c) { return c.FireLeaveEvents(); }))
        return true;
    return result;
}

bool UIWidget::OnMouseMove(const math::Vec2& from, const math::Vec2& to) {
    if (!enabled || !visible)
        return false;
    const bool wasIn = HitTest(from);
    const bool isIn = HitTest(to);
    mouseInside = isIn;
    state = isIn ? 1 : 0;
    // The flags mark crossings only: outside to inside sets entered, inside to inside clears both.
    // They hold until the next move that reaches this widget.
    entered = isIn && !wasIn;
    left = wasIn && !isIn;
    // The children's answer is ignored; the return value depends on this widget's own rectangle
    // and blockAll.
    AskChildrenFromTop(*this, [&](UIWidget& c) { return c.OnMouseMove(from, to); });
    return isIn && blockAll;
}

bool UIWidget::OnHover(const math::Vec2& p) {
    if (!enabled || !visible || !HitTest(p))
        return false;
    // Every child is asked here, and none of their answers stops the walk or affects the result.
    for (const auto& e : Entries())
        e.item->OnHover(p);
    if (!tip.empty()) {
        mouseInside = true;
        return true;
    }
    return blockAll;
}

bool UIWidget::OnClick(const math::Vec2& p, int button) {
    if (!enabled || !visible)
        return false;
    // While movers are present the whole subtree ignores the click, but a blockAll widget still
    // swallows it so that it does not reach what lies behind.
    if (HasMovers())
        return blockAll && HitTest(p);
    if (AskChildrenFromTop(*this, [&](UIWidget& c) { return c.OnClick(p, button); }))
        return true;
    if (!HitTest(p))
        return false;
    bool handled;
    if (button == kLeftButton) {
        // The caret is placed before the event fires, so a click handler already sees the new
        // position.
        if (textBox.IsEditable())
            textBox.SetCaretAt(p);
        handled = FireEvent(kEventLmbClick);
    } else {
        handled = FireEvent(kEventRmbClick);
    }
    return handled || blockAll;
}

bool UIWidget::OnDoubleClick(const math::Vec2& p, int button) {
    if (!enabled || !visible)
        return false;
    if (HasMovers())
        return blockAll && HitTest(p);
    if (AskChildrenFromTop(*this, [&](UIWidget& c) { return c.OnDoubleClick(p, button); }))
        return true;
    if (!HitTest(p))
        return false;
    if (FireEvent(button == kLeftButton ? kEventLmbDblClick : kEventRmbDblClick))
        return true;
    state = 1;
    return blockAll;
}

bool UIWidget::OnPress(const math::Vec2& p, int button) {
    if (!enabled || !visible)
        return false;
    const bool hit = HitTest(p);
    if (!HasMovers()) {
        if (AskChildrenFromTop(*this, [&](UIWidget& c) { return c.OnPress(p, button); }))
            return true;
        // Only a widget with a pressed image in sprite 2 takes the press; otherwise the parent may
        // take it after its other children decline.
        if (sprites[2].HasImage() && hit) {
            state = 2;
            return true;
        }
    }
    return blockAll && hit;
}

bool UIWidget::OnRepeat(const math::Vec2& p, int button) {
    if (!enabled || !visible)
        return false;
    if (AskChildrenFromTop(*this, [&](UIWidget& c) { return c.OnRepeat(p, button); }))
        return true;
    if (!HitTest(p))
        return false;
    // Unlike the click, blockAll does not swallow a repeat, and movers do not suspend it.
    return FireEvent(button == kLeftButton ? kEventLmbRepeat : kEventRmbRepeat);
}

bool UIWidget::OnRelease(const math::Vec2& p, int button) {
    if (!enabled || !visible)
        return false;
    if (HasMovers())
        return blockAll && HitTest(p);
    if (AskChildrenFromTop(*this, [&](UIWidget& c) { return c.OnRelease(p, button); }))
        return true;
    const bool hit = HitTest(p);
    // The state is set before the miss returns, so a button pressed and then released outside
    // drops from state 2 to 0.
    state = hit ? 1 : 0;
    if (!hit)
        return false;
    if (button != kLeftButton) {
        // With blockAll the right release is consumed without firing its event.
        if (blockAll)
            return true;
        return FireEvent(kEventRmbRelease);
    }
    if (textBox.IsEditable() && manager->textFocus != &textBox)
        manager->SetTextFocus(this);
    // Focus and the active widget are settled before the release event, so its handler sees them
    // already updated.
    manager->SetActiveWidget(this);
    if ((!commands[kEventLmbRelease].empty() || callbacks[kEventLmbRelease].IsBound()) && playSoundEvent &&
        !noClickSound)
        manager->PlayUISound("button_press");
    const bool handled = FireEvent(kEventLmbRelease);
    if (blockAll || handled || textBox.IsEditable())
        return true;
    return draggable;
}

bool UIWidget::OnDrag(const math::Vec2& start, const math::Vec2& p) {
    if (!enabled || !visible)
        return false;
    // Once dragging, the widget is held through manager->dragged, since its rectangle may have
    // moved away from the start point. A draggable widget claims the drag before its children are
    // asked.
    if ((HitTest(start) || manager->dragged == this) && draggable) {
        const math::Vec2 parentPos = parent ? parent->pos : math::Vec2(0.0f, 0.0f);
        // SetPos takes a position relative to the parent, and the pointer is kept a tenth of the
        // size in from the top left. For x: pointer 0.5, parent 0.2 and size 0.1 give 0.29, which
        // is 0.49 on screen.
        SetPos(p - parentPos - size * 0.1f);
        manager->SetActiveWidget(this);
        if (manager->dragged != this) {
            manager->dragged = this;
            manager->dragBack = pos;
        }
        return true;
    }
    if (!manager->dragged)
        manager->SetActiveWidget(this);
    if (AskChildrenFromTop(*this, [&](UIWidget& c) { return c.OnDrag(start, p); }))
        return true;
    return blockAll && HitTest(p);
}

bool UIWidget::OnDragEnd(const math::Vec2& start, const math::Vec2& p, UIWidget* draggedWidget) {
    // The hit test comes before the children here, so a child reaching outside its parent's
    // rectangle gets no drop there.
    if (!enabled || !visible || !HitTest(p))
        return false;
    if (AskChildrenFromTop(*this, [&](UIWidget& c) { return c.OnDragEnd(start, p, draggedWidget); }))
        return true;
    return blockAll;
}

// Keys go to every child whatever it answers, and hidden widgets are not skipped here. This base
// version reports false, so a kind that consumes keys has to override it.
bool UIWidget::OnKey(int key) {
    if (!enabled)
        return false;
    for (const auto& e : Entries())
        e.item->OnKey(key);
    return false;
}

} // namespace ui
