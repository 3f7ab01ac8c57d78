/*
 * Records which handlers this object has put on widgets, so that they can be taken off again. Bind
 * writes the handler into the widget and Track records it here, while the widget lists this object
 * among its binders. Release undoes both sides and is the common path for Unbind, Clear and the
 * destructor. Forget and Adopt are the widget's side of the link, for a widget that goes away or
 * is copied.
 */
#include "ui/ui_bindings.h"

#include <algorithm>

namespace ui {

namespace {

bool Same(const UIEventCallback& a, const UIEventCallback& b) {
    return a.object == b.object && a.function == b.function;
}

bool ValidEvent(int event) {
    return event >= 0 && event < kEventCount;
}

} // namespace

UIBindings::~UIBindings() {
    Clear();
}

void UIBindings::Bind(UIWidget* widget, int event, const UIWidget::EventHandler& handler) {
    Bind(widget, event, handler.GetObject(), handler.GetFunction());
}

void UIBindings::Bind(UIWidget* widget, int event, void* object, UIEventCallback::Function function) {
    if (!widget || !ValidEvent(event))
        return;
    const UIEventCallback callback{object, function};
    // An empty handler removes just the binding made here; a handler set by someone else stays on
    // the widget.
    if (!callback.IsBound()) {
        Unbind(widget, event);
        return;
    }
    widget->callbacks[event] = callback;
    Track(widget, event, callback);
}

// Keeps one binding per widget and event, so binding again replaces the callback. The binder is
// added once however many events are bound.
void UIBindings::Track(UIWidget* widget, int event, const UIEventCallback& callback) {
    for (Binding& binding : bindings) {
        if (binding.widget == widget && binding.event == event) {
            binding.callback = callback;
            return;
        }
    }
    bindings.push_back({widget, event, callback});
    if (std::find(widget->binders.begin(), widget->binders.end(), this) == widget->binders.end())
        widget->binders.push_back(this);
}

void UIBindings::Unbind(UIWidget* widget, int event) {
    for (size_t i = 0; i < bindings.size(); ++i) {
        if (bindings[i].widget == widget && bindings[i].event == event) {
            Release(i);
            return;
        }
    }
}

void UIBindings::Unbind(UIWidget* widget) {
    // Runs backwards because Release erases the element at i, which moves the later ones down.
    for (size_t i = bindings.size(); i-- > 0;)
        if (bindings[i].widget == widget)
            Release(i);
}

void UIBindings::Clear() {
    while (!bindings.empty())
        Release(bindings.size() - 1);
}

// The widget is read only after a match, so a null widget gives false.
bool UIBindings::IsBound(const UIWidget* widget, int event) const {
    for (const Binding& binding : bindings)
        if (binding.widget == widget && binding.event == event)
            return Same(widget->callbacks[event], binding.callback);
    return false;
}

void UIBindings::Release(size_t index) {
    // A copy, since the erase below would leave a reference pointing at another element or past
    // the end.
    const Binding binding = bindings[index];
    bindings.erase(bindings.begin() + std::ptrdiff_t(index));
    UIWidget* widget = binding.widget;
    if (Same(widget->callbacks[binding.event], binding.callback))
        widget->callbacks[binding.event] = UIEventCallback();
    // Checked after the erase, so the last binding of a widget also removes this object from its
    // binders.
    const bool stillHeld = std::any_of(bindings.begin(), bindings.end(),
                                       [widget](const Binding& other) { return other.widget == widget; });
    if (!stillHeld)
        widget->binders.erase(std::remove(widget->binders.begin(), widget->binders.end(), this),
                              widget->binders.end());
}

void UIBindings::Forget(const UIWidget* widget) {
    bindings.erase(std::remove_if(bindings.begin(), bindings.end(),
                                  [widget](const Binding& binding) { return binding.widget == widget; }),
                   bindings.end());
}

void UIBindings::Adopt(const UIWidget* source, UIWidget* copy) {
    // Matches are collected first because Track may grow bindings, which would invalidate the loop
    // over it. Handlers that the copy does not hold are skipped.
    std::vector<Binding> held;
    for (const Binding& binding : bindings)
        if (binding.widget == source && Same(copy->callbacks[binding.event], binding.callback))
            held.push_back(binding);
    for (const Binding& binding : held)
        Track(copy, binding.event, binding.callback);
}

} // namespace ui
