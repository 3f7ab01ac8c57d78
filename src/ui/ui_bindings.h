#pragma once
// The event handlers an object sets on widgets it does not own. The widgets of a loaded panel outlive
// the objects that drive them for a while (a mini-game's panel, a dialog, a storyboard), so every
// binding made here ends at the latest when this object ends, whatever path frees it; a widget that
// goes first simply drops out. A handler someone else has set on the widget since is left alone.
#include <vector>

#include "ui/ui_widget.h"

namespace ui {

class UIBindings {
public:
    UIBindings() = default;
    ~UIBindings();
    // The widgets point at this object: it stays where it was made.
    UIBindings(const UIBindings&) = delete;
    UIBindings& operator=(const UIBindings&) = delete;

    // Sets the widget's handler of the event; an empty handler unbinds. Nothing for a null widget.
    void Bind(UIWidget* widget, int event, const UIWidget::EventHandler& handler);
    void Bind(UIWidget* widget, int event, void* object, UIEventCallback::Function function);
    // Clears the handler bound here, while it is still the widget's.
    void Unbind(UIWidget* widget, int event);
    // Every handler bound here on the widget.
    void Unbind(UIWidget* widget);
    void Clear();

    // True while the widget's handler of the event is the one bound here.
    bool IsBound(const UIWidget* widget, int event) const;

private:
    friend class UIWidget;

    struct Binding {
        UIWidget* widget;
        int event;
        UIEventCallback callback;
    };

    // Removes the binding at index and lets the widget go once nothing of it is bound here.
    void Release(size_t index);
    // The widget is going away: its bindings end without touching it.
    void Forget(const UIWidget* widget);
    // A copy of a bound widget holds copies of its handlers: they end with this object too.
    void Adopt(const UIWidget* source, UIWidget* copy);
    void Track(UIWidget* widget, int event, const UIEventCallback& callback);

    std::vector<Binding> bindings;
};

} // namespace ui
