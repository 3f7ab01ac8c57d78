#pragma once
// The common game state with UI panels, a camera, its own background scene and enter/exit scripts.
#include <string>
#include <vector>

#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "gameflow/game_state.h"
#include "gameflow/transition.h"
#include "gameflow/ui_popup.h"
#include "scene/bg_scene.h"
#include "ui/ui_widget.h"

namespace camera {
class AbstractCamera;
}

namespace gameflow {

class UIState : public GameState, public input::MouseListener, public input::KeyboardListener {
public:
    UIState(camera::AbstractCamera* camera, const std::string& panelFile, const std::string& enterScript,
            const std::string& exitScript);
    ~UIState() override;

    bool Enter() override;
    bool Exit() override;
    bool Update(float dt) override;
    bool Render() override;
    bool BeforeEnter() override;
    const char* GetTypeName() const override { return "ui_state"; }
    virtual bool RenderUnderUI() { return true; }
    virtual bool RenderOverUI() { return true; }
    virtual bool OnEntered() { return true; }

    ui::UIWidget* FindWidget(const std::string& widgetName);
    ui::UIWidget* SetWidgetCallback(const std::string& widgetName, void* object,
                                    ui::UIEventCallback::Function function, int event);
    void BindPopupButton(const std::string& widgetName, const std::string& popupName,
                         UIPopupManager::Callback open, UIPopupManager::Callback close);
    void BindTransitionButton(const std::string& widgetName, const std::string& targetState,
                              const std::string& kind, void* object, TransitionManager::Callback function,
                              TransitionManager::Callback finish);

    // Mouse and key events go to the background scene.
    void OnClick(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnRelease(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnWheel(int direction, const math::Vec2& pos) override;
    void OnMouseMove(const math::Vec2& from, const math::Vec2& to) override;
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyHeld(const input::KeyState& key) override;

    camera::AbstractCamera* camera = nullptr;
    std::vector<ui::UIWidget*> panels;
    std::string enterScript;
    std::string exitScript;
    background::BGScene scene;
    bool drawTransitionInRender = true;

    // Lets go of the textures of this screen's pictures that no panel on screen shows; a picture drawn
    // again is read from its file.
    void ReleaseClosedPictures();

private:
    void AddPanel(const std::string& panelFile);
    void SetListening(bool on);
};

} // namespace gameflow
