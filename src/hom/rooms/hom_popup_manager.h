#pragma once
// Everything that covers the room: full-screen overlays in a stack (index 0 on top) and the UI popups the
// framework registers on top of the engine's popup manager. Opens queued overlays, ticks them from the
// top, closes and deletes them, draws them in two passes and offers input, hint and glint requests to
// them before the room sees them.
#include <memory>
#include <string>
#include <vector>

#include "foundation/named_set.h"
#include "foundation/vec2.h"

namespace background {
class BGScene;
}
namespace cutscene {
class Video;
}
namespace gameflow {
class UIPopup;
}

namespace hom {

class HOMOverlay;

class HOMPopupManager {
public:
    using PopupFunction = void (*)(gameflow::UIPopup* popup, int userValue);

    struct PopupRecord {
        std::string name;
        gameflow::UIPopup* popup = nullptr;
        PopupFunction update = nullptr;
        PopupFunction open = nullptr;
        PopupFunction close = nullptr;
        int userValue = 0;
    };

    struct OverlayEntry {
        std::unique_ptr<HOMOverlay> overlay;
        std::string openAnimation;
        std::string closeAnimation;
    };

    struct QueuedRequest {
        std::unique_ptr<HOMOverlay> overlay;
        bool onTop = false;
        std::string openAnimation;
        std::string closeAnimation;
    };

    static HOMPopupManager& Instance();
    // Tests only: deletes the manager and its overlays; the next Instance() makes a fresh one.
    static void ResetForTests();

    HOMPopupManager();
    ~HOMPopupManager();
    HOMPopupManager(const HOMPopupManager&) = delete;
    HOMPopupManager& operator=(const HOMPopupManager&) = delete;

    // The manager owns the overlay from here on; it takes its place at the next update with a step.
    void QueueOverlay(HOMOverlay* overlay, bool onTop, const std::string& openAnimation,
                      const std::string& closeAnimation);
    // From the top: not closed, not exclude, of the type (any when negative), of the name (any when
    // empty). Queued requests are not searched.
    HOMOverlay* FindOverlay(const std::string& name, int type, const HOMOverlay* exclude) const;

    gameflow::UIPopup* RegisterPopup(const std::string& file, PopupFunction updateFn, PopupFunction openFn,
                                     PopupFunction closeFn, int userValue);
    bool OpenPopup(const std::string& name, bool modal, int flag);
    bool ClosePopup(const std::string& name);
    void CloseAll(bool animated);

    void Update(float step);
    void RenderOverlaysUnderUI(const math::Vec2& offset, float scale);
    void RenderOverlaysOverUI(const math::Vec2& offset, float scale);

    // Each true when the request was consumed.
    bool OnKeyDown(int key);
    bool OnRelease(const math::Vec2& pos, bool rightButton);
    bool OnReleaseOverUI(const math::Vec2& pos, bool rightButton);
    bool OnMouseMove(const math::Vec2& from, const math::Vec2& to);
    bool ShowHint(int mode);
    bool ShowGlint();

    bool HasNoModalPopup() const { return openPopupCount < 1; }
    bool IsPausing() const;
    bool IsSceneVisible() const;
    background::BGScene* GetInputTarget() const;
    cutscene::Video* GetVideoTarget() const;
    bool IsAnimating() const;
    void DumpDebugInfo() const;

    const PopupRecord* FindPopupRecord(const std::string& name) const { return popupsByName.Find(name); }
    const std::vector<OverlayEntry>& GetEntries() const { return entries; }
    size_t GetQueuedCount() const { return queued.size(); }
    size_t GetRetiredCount() const { return retired.size(); }
    // The step of the update running the popups' update functions, which are not given it.
    float GetStep() const { return currentStep; }

    int openPopupCount = 0;
    int visiblePanelCount = 0;
    int overlayCount = 0;

private:
    float currentStep = 0.0f;
    void OpenRequest(QueuedRequest& request);
    static void CloseEntry(HOMOverlay* overlay);
    template <typename Handler> bool Offer(Handler&& handler);

    num::NamedSet<PopupRecord> popupsByName{false, true};
    std::vector<std::unique_ptr<PopupRecord>> popups;
    std::vector<OverlayEntry> entries;
    std::vector<QueuedRequest> queued;
    std::vector<std::unique_ptr<HOMOverlay>> retired;
    // Overlays dropped by CloseAll while the entries are being walked; deleted after the walk.
    std::vector<std::unique_ptr<HOMOverlay>> doomed;
    int walking = 0;
};

} // namespace hom
