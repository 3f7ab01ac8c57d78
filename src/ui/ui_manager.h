#pragma once
// The single UI manager: the ordered top-level panels (the last one drawn last and hit first), the
// focus, the loading-progress callback and the camera and language of the UI.
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

class UIManager {
public:
    // {function taking the application, application pointer}; loaders call it once per loaded unit.
    struct LoadingCallback {
        using Function = void (*)(void* application);
        Function function = nullptr;
        void* application = nullptr;
    };
    // The visible part of the screen as fractions (left, top, right, bottom); given by the window layer.
    using ViewportQuery = std::function<bool(float& x0, float& y0, float& x1, float& y1)>;

    static UIManager& Instance();

    UIManager();
    ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    UIWidget* LoadPanel(const std::string& file);
    UIWidget* FindPanel(const std::string& name) const;
    UIWidget* FindWidget(const std::string& name) const;
    int IndexOfPanel(const UIWidget* panel) const;
    UIWidget* AddPanel(std::unique_ptr<UIWidget> panel);
    void BringToFront(UIWidget* panel);
    void PlaceBelow(UIWidget* panel, UIWidget* reference);
    bool RemovePanel(UIWidget* panel, bool destroy);
    void Clear();
    void Tick(float dt);
    void Render();
    void SetInputEnabled(bool on);
    void SetTextFocus(UIWidget* widget);
    void SnapAllPanels();
    void StartFlash();
    void StopFlash();
    FlashDriver* GetFlashDriver() const { return flashDriver.get(); }
    void RefreshFonts();
    void RefreshLocalizedText();
    // Calls the loading-progress callback once when one is installed.
    void StepLoadingProgress();

    const std::vector<std::unique_ptr<UIWidget>>& GetPanels() const { return panels; }

    UIWidget* focus = nullptr;
    bool keyboardListening = true;
    bool mouseListening = true;
    bool enabled = true;
    bool useFlash = false;
    LoadingCallback loadingCallback;
    camera::AbstractCamera* camera = nullptr;
    std::string language = "English";
    static bool eastAsianText;
    ViewportQuery viewportQuery;
    std::unique_ptr<UIWidget> tipsPanel;

private:
    std::unique_ptr<FlashDriver> flashDriver; // only while the flash switch is on

    static std::unique_ptr<UIWidget> CreateFromTable(const script::LuaObject& table, UIWidget* parent);

    std::vector<std::unique_ptr<UIWidget>> panels;
};

} // namespace ui
