/*
 * Runs one screen: its panel, its background scene and its camera. Construction loads the panel
 * hidden and, where one exists, the scene script beside it; BeforeEnter draws the scene once, and
 * Enter shows the panels and turns input on. While the state is active, Update advances scene, UI
 * and camera, and Render draws them in layers between the camera's Begin and End. Exit undoes
 * Enter, and the panels stay loaded for the next entry.
 */
#include "gameflow/ui_state.h"

#include "foundation/abstract_camera.h"
#include "foundation/console.h"
#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/debug_draw.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "ui/ui_manager.h"

namespace gameflow {

// The camera is borrowed and may be null. Input is off from the start, so the scene gets no events
// before Enter.
UIState::UIState(camera::AbstractCamera* stateCamera, const std::string& panelFile, const std::string& enter,
                 const std::string& exit)
    : camera(stateCamera), enterScript(enter), exitScript(exit) {
    SetListening(false);
    if (!panelFile.empty())
        AddPanel(panelFile);
    scene.Tick(0.1f);
}

UIState::~UIState() = default;

// Both listener bases have a member called enabled, so each assignment has to name its base.
void UIState::SetListening(bool on) {
    input::MouseListener::enabled = on;
    input::KeyboardListener::enabled = on;
}

// A panel that fails to load is not added, so panels never holds a null from here and the loops
// elsewhere need no check.
void UIState::AddPanel(const std::string& panelFile) {
    ui::UIWidget* panel = ui::UIManager::Instance().LoadPanel(panelFile);
    if (!panel)
        return;
    panel->visible = false;
    panels.push_back(panel);
    // A panel file "menu.x" pairs with the scene script "menu.lua". A panel without a script is
    // normal and leaves the scene as it is.
    const std::string sceneFile = vfs::StripExtension(panelFile) + ".lua";
    if (vfs::VFS::Instance().Exists(sceneFile))
        scene.Load(sceneFile);
}

// Anything these calls load on first use is then loaded before Enter makes the panels visible.
bool UIState::BeforeEnter() {
    scene.Tick(0.1f);
    scene.RenderBackground(1.0f);
    scene.RenderForeground(1.0f);
    for (ui::UIWidget* panel : panels)
        panel->WarmUp();
    return true;
}

// Input is enabled last, after the hook, the script and the camera, so no event arrives at a
// half-entered screen.
bool UIState::Enter() {
    GameState::Enter();
    for (ui::UIWidget* panel : panels)
        panel->visible = true;
    OnEntered();
    if (!enterScript.empty())
        console::Console::Instance().Execute(enterScript);
    // Each entry resets the view to 20 units before the origin on the z axis, with y up. Without a
    // camera the UI manager keeps the one it had.
    if (camera) {
        ui::UIManager::Instance().camera = camera;
        camera->LookAt(math::Vec3(0.0f, 0.0f, -20.0f), math::Vec3(0.0f, 0.0f, 0.0f),
                       math::Vec3(0.0f, 1.0f, 0.0f));
    }
    SetListening(true);
    return true;
}

// Input goes off first. The panels must be hidden before the pictures are released, because
// pictures on visible panels are kept.
bool UIState::Exit() {
    GameState::Exit();
    SetListening(false);
    for (ui::UIWidget* panel : panels)
        panel->visible = false;
    ReleaseClosedPictures();
    if (!exitScript.empty())
        console::Console::Instance().Execute(exitScript);
    return true;
}

void UIState::ReleaseClosedPictures() {
    // A closed screen's backdrops would stay resident only for the resource manager.
    ui::UIManager::Instance().ReleasePicturesOf(panels);
}

bool UIState::Update(float dt) {
    ++updateCount;
    scene.Tick(dt);
    if (scene.editor) {
        // Edge scrolling uses the frame timer's own step, not the dt passed in.
        scene.EdgeScroll(input::Mouse::Instance().GetPosition(), util::FrameTimer::Instance().GetDt());
        if (!panels.empty())
            panels.front()->enabled = false;
    } else if (!panels.empty()) {
        // This runs each frame outside the editor, so disabling the front panel elsewhere lasts
        // only until the next Update.
        panels.front()->enabled = true;
    }
    ui::UIManager::Instance().Tick(dt);
    if (camera)
        camera->NotifyListener(dt);
    return true;
}

// Without a camera, or when Begin fails, nothing is drawn and End is not called.
bool UIState::Render() {
    if (!camera || !camera->Begin(true))
        return false;
    Graphics* graphics = Graphics::Instance();
    if (graphics)
        graphics->SetDefaultRenderStates();
    scene.RenderBackground(1.0f);
    RenderUnderUI();
    // The old filter setting is put back only after the font flush, so text flushed there is drawn
    // with linear filtering like the UI.
    const bool filtering = graphics ? graphics->linearFiltering : false;
    if (graphics)
        graphics->SetLinearFiltering(true);
    ui::UIManager::Instance().Render();
    scene.RenderForeground(1.0f);
    RenderOverUI();
    console::Console::Instance().Render();
    FontManager::Instance().Flush();
    if (graphics)
        graphics->SetLinearFiltering(filtering);
    dd::DebugDraw::Instance().Flush();
    GameFlowManager& flow = GameFlowManager::Instance();
    // A running transition covers the scene, UI and console, but the application's overlay still
    // goes on top of it.
    if (drawTransitionInRender && flow.transitions.IsRunning()) {
        if (graphics)
            graphics->SetDefaultRenderStates();
        flow.transitions.GetRunning()->Render();
    }
    if (flow.application)
        flow.application->DrawOverlay();
    camera->End();
    // Only this camera kind presents its frame here, after End, and its result becomes the result
    // of Render.
    if (auto* frameCamera = dynamic_cast<camera::FbCamera*>(camera))
        return frameCamera->Present();
    return true;
}

// Panels are searched in the order they were added, and the first match wins.
ui::UIWidget* UIState::FindWidget(const std::string& widgetName) {
    for (ui::UIWidget* panel : panels)
        if (ui::UIWidget* widget = panel->FindChild(widgetName))
            return widget;
    ELOG(MSG_ERROR) << "No ui Widget " << widgetName << " exists in the panel/state " << name;
    return nullptr;
}

// An event outside 0 to kEventCount - 1 sets nothing, yet the widget is still returned; a non-null
// result only proves that it was found.
ui::UIWidget* UIState::SetWidgetCallback(const std::string& widgetName, void* object,
                                         ui::UIEventCallback::Function function, int event) {
    ui::UIWidget* widget = FindWidget(widgetName);
    if (widget && event >= 0 && event < ui::kEventCount) {
        widget->callbacks[event].object = object;
        widget->callbacks[event].function = function;
    }
    return widget;
}

void UIState::BindPopupButton(const std::string& widgetName, const std::string& popupName,
                              UIPopupManager::Callback open, UIPopupManager::Callback close) {
    // The plain functions convert to callbacks without an object, so they receive null as their
    // first argument.
    if (ui::UIWidget* widget = FindWidget(widgetName))
        UIPopupManager::Instance().BindButton(widget, popupName, open, close);
}

void UIState::BindTransitionButton(const std::string& widgetName, const std::string& targetState,
                                   const std::string& kind, void* object,
                                   TransitionManager::Callback function, TransitionManager::Callback finish) {
    ui::UIWidget* widget = FindWidget(widgetName);
    if (!widget) {
        ELOG(MSG_ERROR) << "No ui Widget " << widgetName << " exists in the panel/state " << name;
        return;
    }
    GameFlowManager::Instance().transitions.BindButton(widget, targetState, kind, object, function, finish);
}

void UIState::OnClick(const input::MouseButton& button, const math::Vec2& pos) {
    scene.OnMouseDown(button.id, pos);
}
void UIState::OnRelease(const input::MouseButton& button, const math::Vec2& pos) {
    scene.OnMouseUp(button.id, pos);
}
void UIState::OnWheel(int direction, const math::Vec2& pos) {
    scene.OnMouseWheel(direction, pos);
}
void UIState::OnMouseMove(const math::Vec2& from, const math::Vec2& to) {
    scene.OnMouseMove(from, to);
}
void UIState::OnKeyDown(const input::KeyState& key) {
    scene.OnKeyDown(key.code);
}
// A held key takes a different scene call from the first press.
void UIState::OnKeyHeld(const input::KeyState& key) {
    scene.ForwardKey(key.code);
}

} // namespace gameflow
