#pragma once
// The editor a mini-game kind opens over itself. The editors proper derive from it; the game only
// updates it, draws it and closes it once it asks to.
#include <memory>

#include "foundation/vec2.h"

namespace editor {

class EditorMain {
public:
    virtual ~EditorMain() = default;
    virtual void Update(float /*dt*/) {}
    virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
    virtual void Close() {}

    // Closes and deletes the current sub-editor; the given one takes its place.
    void SetSubEditor(std::unique_ptr<EditorMain> editor) {
        if (subEditor) {
            subEditor->Close();
        }
        subEditor = std::move(editor);
    }
    EditorMain* GetSubEditor() const { return subEditor.get(); }

    bool closeRequested = false;

private:
    std::unique_ptr<EditorMain> subEditor;
};

} // namespace editor
