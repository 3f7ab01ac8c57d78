/*
 * Gates the input of an editor opened by a mini-game. Activate turns the listeners on, while
 * Deactivate or a close request turns them off; key and mouse events go on to EditorMain only
 * while the editor is not closed. A flag set on activation also holds back key presses until an
 * update or a key release clears it.
 */
#include "editor/minigame_editor.h"

#include "hom/minigame/hom_minigame_base.h"
#include "hom/rooms/hom_sys_opt.h"

namespace editor {

namespace {

constexpr int kDefaultEditorKey = 112; // F1

} // namespace

MinigameEditor::MinigameEditor(hom::HOMMinigameBase* minigame_)
    : EditorMain(minigame_), minigame(minigame_), listeners(*this, [this](int key) { OnKeyReleased(key); }) {
    // The listeners stay silent until Activate, so a constructed editor takes no input.
    SetListening(false);
}

MinigameEditor::~MinigameEditor() = default;

int MinigameEditor::EditorKey() {
    const hom::HOMSysOpt* hooks = hom::HOMSysOpt::Instance();
    // The default key counts only while no HOMSysOpt instance exists.
    return hooks != nullptr ? hooks->GetMinigameEditorKey() : kDefaultEditorKey;
}

void MinigameEditor::SetListening(bool on) {
    listeners.SetEnabled(on);
}

void MinigameEditor::SetClosed() {
    closeRequested = true;
    // Activate does not reset the closed flag, so both the flag and the listeners are needed to
    // stop input.
    SetListening(false);
}

void MinigameEditor::Activate() {
    SetListening(true);
    justActivated = true;
}

void MinigameEditor::Deactivate() {
    SetListening(false);
}

void MinigameEditor::Update(float dt) {
    EditorMain::Update(dt);
    justActivated = false;
}

void MinigameEditor::OnKeyDown(int key) {
    // The press that opened the editor (or any before the next frame) is not the editor's.
    if (IsClosed() || justActivated) {
        return;
    }
    if (key == EditorKey()) {
        SetClosed();
        return;
    }
    EditorMain::OnKeyDown(key);
}

void MinigameEditor::OnKeyReleased(int /*key*/) {
    if (!IsClosed()) {
        justActivated = false;
    }
}

void MinigameEditor::OnKeyHeld(int key) {
    // Unlike a fresh press, a held key is not delayed by justActivated.
    if (!IsClosed()) {
        EditorMain::OnKeyHeld(key);
    }
}

void MinigameEditor::OnMouseMove(const math::Vec2& previous, const math::Vec2& pos) {
    if (!IsClosed()) {
        EditorMain::OnMouseMove(previous, pos);
    }
}

void MinigameEditor::OnPress(int button, const math::Vec2& pos) {
    if (!IsClosed()) {
        EditorMain::OnPress(button, pos);
    }
}

void MinigameEditor::OnMouseDown(int button, const math::Vec2& pos) {
    if (!IsClosed()) {
        EditorMain::OnMouseDown(button, pos);
    }
}

void MinigameEditor::OnMouseUp(int button, const math::Vec2& pos) {
    if (!IsClosed()) {
        EditorMain::OnMouseUp(button, pos);
    }
}

void MinigameEditor::OnWheel(int direction, const math::Vec2& pos) {
    if (!IsClosed()) {
        EditorMain::OnWheel(direction, pos);
    }
}

} // namespace editor
