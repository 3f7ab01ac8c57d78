#pragma once
// The base of the editors a mini-game opens for developer profiles with its editor key. Unlike the
// editors a room or the game state hosts, it listens to the keyboard and the mouse itself; the mini-game
// owns it, updates it each frame and deletes it once it reports itself closed.
#include "scene/editor_listeners.h"
#include "editor/editor_main.h"

namespace hom {
class HOMMinigameBase;
}

namespace editor {

class MinigameEditor : public EditorMain {
public:
    explicit MinigameEditor(hom::HOMMinigameBase* minigame);
    ~MinigameEditor() override;

    // Listening starts here; key presses wait for the next update or key release.
    void Activate() override;
    void Deactivate() override;
    void Update(float dt) override;
    void OnKeyDown(int key) override;
    void OnKeyHeld(int key) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& pos) override;
    void OnPress(int button, const math::Vec2& pos) override;
    void OnMouseDown(int button, const math::Vec2& pos) override;
    void OnMouseUp(int button, const math::Vec2& pos) override;
    void OnWheel(int direction, const math::Vec2& pos) override;
    // A key went up.
    virtual void OnKeyReleased(int key);

    // The closed flag is the framework's close request: the owning mini-game deletes the editor.
    bool IsClosed() const { return closeRequested; }
    // Closes the editor; it stops listening at once.
    void SetClosed();
    void RequestClose() override { SetClosed(); }
    bool IsJustActivated() const { return justActivated; }
    bool IsListening() const { return listeners.IsEnabled(); }
    hom::HOMMinigameBase* GetMinigame() const { return minigame; }

    // The key that opens and closes the editors of mini-games.
    static int EditorKey();

protected:
    void SetListening(bool on);

    hom::HOMMinigameBase* minigame;
    bool justActivated = false;

private:
    EditorListeners listeners;
};

} // namespace editor
