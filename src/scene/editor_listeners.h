#pragma once
// The keyboard's and the mouse's events handed to an editor that no host feeds: it listens by itself, only
// while switched on. Listeners added during an event hear from the next event on, so the key press that
// opened the editor does not reach it.
#include <functional>
#include <utility>

#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "scene/editor.h"

namespace editor {

class EditorListeners {
public:
    // keyUp, when given, hears each key release.
    explicit EditorListeners(Editor& editor, std::function<void(int)> keyUp = {});
    EditorListeners(const EditorListeners&) = delete;
    EditorListeners& operator=(const EditorListeners&) = delete;

    void SetEnabled(bool on);
    bool IsEnabled() const { return keyPart.enabled && mousePart.enabled; }

private:
    class KeyPart : public input::KeyboardListener {
    public:
        KeyPart(Editor& editor, std::function<void(int)> keyUp)
            : editor(editor), keyUp(std::move(keyUp)) {}
        void OnKeyDown(const input::KeyState& key) override;
        void OnKeyHeld(const input::KeyState& key) override;
        void OnKeyUp(const input::KeyState& key) override;

    private:
        Editor& editor;
        std::function<void(int)> keyUp;
    };

    class MousePart : public input::MouseListener {
    public:
        explicit MousePart(Editor& editor) : editor(editor) {}
        void OnClick(const input::MouseButton& button, const math::Vec2& pos) override;
        void OnRelease(const input::MouseButton& button, const math::Vec2& pos) override;
        void OnPress(const input::MouseButton& button, const math::Vec2& pos) override;
        void OnWheel(int direction, const math::Vec2& pos) override;
        void OnMouseMove(const math::Vec2& from, const math::Vec2& to) override;

    private:
        Editor& editor;
    };

    KeyPart keyPart;
    MousePart mousePart;
};

} // namespace editor
