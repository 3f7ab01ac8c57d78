/*
 * Passes keyboard and mouse events straight on to one editor, reducing keys and buttons to their
 * codes, with key releases going to a separate callback.
 */
#include "scene/editor_listeners.h"

namespace editor {

// Both parts keep a reference to the editor, so it must outlive this object.
EditorListeners::EditorListeners(Editor& editor, std::function<void(int)> keyUp)
    : keyPart(editor, std::move(keyUp)), mousePart(editor) {}

// Both parts switch together, which IsEnabled relies on.
void EditorListeners::SetEnabled(bool on) {
    keyPart.enabled = on;
    mousePart.enabled = on;
}

void EditorListeners::KeyPart::OnKeyDown(const input::KeyState& key) {
    editor.OnKeyDown(key.code);
}

void EditorListeners::KeyPart::OnKeyHeld(const input::KeyState& key) {
    editor.OnKeyHeld(key.code);
}

void EditorListeners::KeyPart::OnKeyUp(const input::KeyState& key) {
    // The callback is optional, and an empty std::function would throw if called.
    if (keyUp)
        keyUp(key.code);
}

void EditorListeners::MousePart::OnClick(const input::MouseButton& button, const math::Vec2& pos) {
    // A click arrives as the editor's mouse-down; OnPress stays a separate event.
    editor.OnMouseDown(button.id, pos);
}

void EditorListeners::MousePart::OnRelease(const input::MouseButton& button, const math::Vec2& pos) {
    editor.OnMouseUp(button.id, pos);
}

void EditorListeners::MousePart::OnPress(const input::MouseButton& button, const math::Vec2& pos) {
    editor.OnPress(button.id, pos);
}

void EditorListeners::MousePart::OnWheel(int direction, const math::Vec2& pos) {
    editor.OnWheel(direction, pos);
}

void EditorListeners::MousePart::OnMouseMove(const math::Vec2& from, const math::Vec2& to) {
    editor.OnMouseMove(from, to);
}

} // namespace editor
