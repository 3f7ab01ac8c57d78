#pragma once
// The single owner of the UI on screen: the panels (top-level widgets) in drawing order, loading of
// ".ui" panel files, the widget factory, the per-frame update and drawing, and, as the first keyboard
// and mouse listener, the hand-over of every input event to the panels from the top one down. Around
// that it keeps the keyboard focus, the text focus, the captured and the dragged widget and the tips
// panel with its current tip.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/vec2.h"

class FlashDriver;
namespace camera {
class AbstractCamera;
}
namespace script {
class LuaObject;
}

namespace ui {

class UIWidget;
class UITextBox;

class UIManager : public input::KeyboardListener, public input::MouseListener {
public:
    // {function taking one opaque pointer, that pointer}; called once per loaded unit when set.
    struct LoadingCallback {
        using Function = void (*)(void* application);
        Function function = nullptr;
        void* application = nullptr;
    };
    // The visible part of the screen as fractions (left, top, right, bottom); the application installs
    // the window handler's viewport here. False or unset: nothing to snap to.
    using ViewportQuery = std::function<bool(float& x0, float& y0, float& x1, float& y1)>;
    // Plays a UI sound at volume 1 (the audio device unless replaced).
    using SoundPlayer = std::function<void(const std::string& name)>;

    static constexpr const char* kTipsPanelName = "_TipsPanel";
    // Widget tables nested deeper than this are not made.
    static constexpr int kMaxNesting = 64;

    static UIManager& Instance();
    // Tests: deletes the manager; the next Instance makes a fresh one.
    static void ResetForTests();
    // The manager when one exists; never makes one.
    static UIManager* Current();
    // The panel file being read, for the warnings of widgets that refuse part of it; a stand-in text
    // when no panel file is being read.
    static std::string LoadingFile();

    UIManager();
    ~UIManager() override;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    UIWidget* LoadPanel(const std::string& path);
    std::unique_ptr<UIWidget> CreateFromTable(const script::LuaObject& table, UIWidget* parent);
    std::unique_ptr<UIWidget> CreateWidget(UIWidget* parent, const std::string& kind);
    // Kinds that show an object of a library above this one (bipeds, particles, videos) live with that
    // library and register here at start-up (UI_WIDGET_KIND). False when the name is taken already (the
    // first one stays).
    using WidgetMaker = std::unique_ptr<UIWidget> (*)(UIWidget* parent);
    static bool RegisterWidgetKind(const std::string& name, WidgetMaker make);
    UIWidget* CreatePanel(const std::string& name);
    // Takes the panel unless it is listed already; returns it.
    UIWidget* AddPanel(std::unique_ptr<UIWidget> panel);
    bool HasPanel(const UIWidget* panel) const;
    UIWidget* FindPanel(const std::string& name) const;
    UIWidget* FindWidget(const std::string& name) const;
    void BringToFront(UIWidget* panel);
    void PlaceBelow(UIWidget* panel, UIWidget* other);
    int IndexOfPanel(const UIWidget* panel) const;
    // A panel taken out without destroy belongs to the caller again.
    bool RemovePanel(UIWidget* panel, bool destroy);
    std::unique_ptr<UIWidget> TakePanel(UIWidget* panel);
    void Clear();
    void Tick(float dt);
    void Render();
    bool IsPointOverUI(const math::Vec2& point) const;
    bool IsPointOverImage(const math::Vec2& point) const;
    void SetInputEnabled(bool on);
    void SetTextFocus(UIWidget* widget);
    // A change of active widget clears the text focus.
    void SetActiveWidget(UIWidget* widget);
    void SnapPanels(UIWidget* widget, bool visibleOnly);
    void SnapAllPanels() { SnapPanels(nullptr, false); }
    void StartFlash();
    void StopFlash();
    FlashDriver* GetFlashDriver() const { return flashDriver.get(); }
    void RefreshLocalizedText();
    void RefreshFonts();
    void ReloadLocalizedImages();
    void RegisterTextBox(UITextBox* box);
    void UnregisterTextBox(UITextBox* box);
    // Calls the loading hook once when one is installed.
    void StepLoadingProgress();
    void PlayUISound(const std::string& name);
    // A widget is going away: every pointer the manager keeps to it or into its subtree is dropped.
    void Forget(UIWidget* widget);

    const std::vector<std::unique_ptr<UIWidget>>& GetPanels() const { return panels; }
    // Closed panels' pictures would stay resident only for the resource manager: their textures go, and
    // a picture drawn again is read from its file at its next draw. Pictures a visible panel shows stay.
    void ReleasePicturesOf(const std::vector<UIWidget*>& closed) const;
    UIWidget* GetTipsPanel() const { return tipsPanel.get(); }

    // Keyboard input.
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyRepeat(const input::KeyState& key) override;
    void OnKeyUp(const input::KeyState& key) override;
    void OnChar(unsigned int ch) override;
    // Mouse input.
    void OnClick(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnDoubleClick(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnRelease(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnPress(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnRepeat(const input::MouseButton& button, const math::Vec2& pos) override;
    void OnHover(const math::Vec2& pos) override;
    void OnMouseMove(const math::Vec2& from, const math::Vec2& to) override;
    void OnDrag(const math::Vec2& start, const math::Vec2& pos) override;
    void OnDragEnd(const math::Vec2& start, const math::Vec2& pos) override;

    LoadingCallback loadingCallback;
    UIWidget* activeWidget = nullptr;
    UIWidget* keyboardFocus = nullptr;
    UIWidget* capture = nullptr;
    // An open capture widget (a drop-down list) sets this while it is open.
    bool captureOpen = false;
    UIWidget* dragged = nullptr;
    bool enabled = true;      // drawing and most input
    bool inputEnabled = true; // the second gate of most input
    UIWidget* currentTip = nullptr;
    std::string currentTipId;
    math::Counter tipDelay{0.0f, 0.0f};
    std::vector<UITextBox*> textBoxes;
    math::Vec2 mousePos;
    math::Vec2 dragBack;
    std::string defaultFontName = "SmallFont";
    std::string language = "English";
    static bool eastAsianText;
    UITextBox* textFocus = nullptr;
    camera::AbstractCamera* camera = nullptr;
    int panelsDrawn = 0;
    int widgetsDrawn = 0;
    bool useFlash = false;
    ViewportQuery viewportQuery;
    SoundPlayer soundPlayer;

private:
    std::unique_ptr<FlashDriver> flashDriver; // only while the flash switch is on
    bool Gated() const { return enabled && inputEnabled; }
    bool InCapture(const math::Vec2& point) const;
    bool TextFocusHit(const math::Vec2& point) const;
    bool TextFocusLive() const;
    void HideTip();

    std::vector<std::unique_ptr<UIWidget>> panels;
    std::unique_ptr<UIWidget> tipsPanel;
    std::string loadingFile;
};

} // namespace ui

#define UI_WIDGET_KIND_JOIN2(a, b) a##b
#define UI_WIDGET_KIND_JOIN(a, b) UI_WIDGET_KIND_JOIN2(a, b)
// Registers a widget kind from its own file when the program starts.
#define UI_WIDGET_KIND(name, Class)                                                                          \
    static const bool UI_WIDGET_KIND_JOIN(uiWidgetKindRegistered_, __COUNTER__) = ::ui::UIManager::RegisterWidgetKind(    \
        (name), [](::ui::UIWidget* parent) -> std::unique_ptr<::ui::UIWidget> { return std::make_unique<Class>(parent); })
