/*
 * Runs registered UI popups and a stack of overlays, with index 0 of the stack on top.
 * QueueOverlay stores requests, and Update opens them after it has ticked the stack and swept
 * closed entries. Popups rank above overlays: while one is open, the overlays tick with a zero
 * step and Offer swallows input. Callbacks may call CloseAll in the middle of a walk, so walks
 * that call into overlays hold a WalkGuard and re-read entries by index, while dropped overlays
 * wait in doomed until the walk is over.
 */
#include "hom/rooms/hom_popup_manager.h"

#include "foundation/log.h"
#include "foundation/mouse.h"
#include "gameflow/ui_popup.h"
#include "hom/actions/hom_journal.h"
#include "hom/actions/hom_journal_screen.h"
#include "hom/actions/hom_overlay.h"
#include "hom/rooms/hom_cursor_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {
// Holding the manager in a resettable pointer lets ResetForTests destroy it, after which the next
// Instance call builds a fresh one.
std::unique_ptr<HOMPopupManager>& Slot() {
    static std::unique_ptr<HOMPopupManager> manager;
    return manager;
}

// The text between the first "/" and the last "." when the slash lies after index 0 and before the dot;
// else the whole file text.
std::string PopupNameOf(const std::string& file) {
    const size_t slash = file.find('/');
    const size_t dot = file.rfind('.');
    // "ui/menu/options.lua" gives "menu/options", since the first slash and the last dot count;
    // "options.lua" has no slash and stays whole.
    if (slash != std::string::npos && slash > 0 && dot != std::string::npos && slash < dot)
        return file.substr(slash + 1, dot - slash - 1);
    return file;
}

bool PanelVisible(const gameflow::UIPopup* popup) {
    return popup && popup->GetPanel() && popup->GetPanel()->visible;
}

bool PanelAnimating(const gameflow::UIPopup* popup) {
    return popup && popup->GetPanel() && popup->GetPanel()->IsAnimating();
}

// Counts a walk over the entries, so that CloseAll during it defers the deletions.
class WalkGuard {
public:
    // Holds a reference to the counter, so nested walks add up and deletion waits for the
    // outermost one.
    explicit WalkGuard(int& depth) : depth(depth) { ++depth; }
    ~WalkGuard() { --depth; }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    int& depth;
};

// A press begun in a close-up that has gone acts on nothing shown after it: neither its release nor a
// drag reaches what lies beneath.
void ForgetPressBegunIn(const HOMOverlay& overlay) {
    // A negative downsAtOpen means no press count was recorded, so there is nothing to compare a
    // held button with.
    if (overlay.type != HOMOverlay::kTypeMinigame || overlay.downsAtOpen < 0)
        return;
    input::Mouse& mouse = input::Mouse::Instance();
    bool held = false;
    for (int button = 0; button < input::Mouse::kButtonCount; ++button)
        held = held || mouse.IsButtonDown(button);
    // Equal counts mean the held press is older than the recorded count and must keep working.
    // With downsAtOpen 7, a held button at downCount 7 is left alone, while at 8 a press has come
    // since and is forgotten.
    if (held && int64_t(mouse.downCount) != overlay.downsAtOpen)
        mouse.ForgetHeldPresses();
}
} // namespace

HOMPopupManager& HOMPopupManager::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMPopupManager>();
    return *Slot();
}

void HOMPopupManager::ResetForTests() {
    Slot().reset();
    // The journal screen and its page layouts hold widgets of a popup registered here.
    HOMJournalUI::ResetForTests();
    HOMPanelPreloader::ResetForTests();
}

HOMPopupManager::HOMPopupManager() = default;

HOMPopupManager::~HOMPopupManager() = default;

// Takes ownership of the overlay. Nothing opens here: the request waits for the end of an Update
// with a positive step, and until then FindOverlay does not see it. The overlay count rises at
// once and is set from the stack again by that Update.
void HOMPopupManager::QueueOverlay(HOMOverlay* overlay, bool onTop, const std::string& openAnimation,
                                   const std::string& closeAnimation) {
    if (!overlay)
        return;
    QueuedRequest request;
    request.overlay.reset(overlay);
    request.onTop = onTop;
    request.openAnimation = openAnimation;
    request.closeAnimation = closeAnimation;
    queued.push_back(std::move(request));
    ++overlayCount;
}

// Searches from the top of the stack and returns the first match that is not closed, including one
// that has yet to open. A negative type matches any type and an empty name any name, so ("", -1,
// self) finds the topmost other overlay.
HOMOverlay* HOMPopupManager::FindOverlay(const std::string& name, int type, const HOMOverlay* exclude) const {
    const uint32_t hash = util::HashName(name, true);
    for (const OverlayEntry& entry : entries) {
        HOMOverlay* overlay = entry.overlay.get();
        if (!overlay || overlay->closed || overlay == exclude)
            continue;
        if (type >= 0 && overlay->type != type)
            continue;
        if (!name.empty() && util::HashName(overlay->GetName(), true) != hash)
            continue;
        return overlay;
    }
    return nullptr;
}

gameflow::UIPopup* HOMPopupManager::RegisterPopup(const std::string& file, PopupFunction updateFn,
                                                  PopupFunction openFn, PopupFunction closeFn,
                                                  int userValue) {
    const std::string name = PopupNameOf(file);
    // Registering a known name again returns the existing popup; the callbacks and user value
    // passed this time are ignored.
    if (const PopupRecord* present = popupsByName.Find(name); present && present->popup)
        return present->popup;
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().AddPopup(file);
    if (!popup || !popup->GetPanel())
        return nullptr;
    auto record =
        std::make_unique<PopupRecord>(PopupRecord{name, popup, updateFn, openFn, closeFn, userValue});
    // The name table keeps a plain pointer to the record that popups owns. Records are allocated
    // one by one, so the pointer survives growth of the vector, but a record must not be removed
    // without its table entry.
    if (!popupsByName.Find(name))
        popupsByName.Add(name, record.get());
    popups.push_back(std::move(record));
    return popup;
}

// Also works for a popup that was never registered here: the name then goes to the UI manager as
// it is, and no open callback runs. A popup already visible or queued to show gives false.
bool HOMPopupManager::OpenPopup(const std::string& name, bool modal, int flag) {
    const PopupRecord* record = popupsByName.Find(name);
    gameflow::UIPopupManager& ui = gameflow::UIPopupManager::Instance();
    const std::string popupName = record && record->popup ? record->popup->GetName() : name;
    gameflow::UIPopup* popup = ui.FindPopup(popupName);
    if (!popup || popup->IsVisible() || ui.IsShowQueued(popupName))
        return false;
    if (!ui.ShowPopup(popupName, {}, flag != 0, modal))
        return false;
    if (record && record->open)
        record->open(record->popup, record->userValue);
    // Counted at once so that Offer blocks input to the overlays straight away; the next Update
    // replaces the figure with the UI manager's own count.
    ++openPopupCount;
    return true;
}

// The close callback runs before the UI manager is told, and the result is true even for an
// unknown name. openPopupCount is left alone, so Offer goes on swallowing input until Update
// recounts.
bool HOMPopupManager::ClosePopup(const std::string& name) {
    const PopupRecord* record = popupsByName.Find(name);
    if (record && record->close)
        record->close(record->popup, record->userValue);
    const std::string popupName = record && record->popup ? record->popup->GetName() : name;
    gameflow::UIPopupManager::Instance().ClosePopup(popupName, {}, false);
    return true;
}

// An overlay still waiting to open is just marked closed, without a Close call. Its entry stays in
// the stack until the sweep in Update.
void HOMPopupManager::CloseEntry(HOMOverlay* overlay) {
    if (overlay->open)
        overlay->Close(std::string());
    else
        overlay->closed = true;
}

// With animation, overlays stay in the stack and finish closing under Update. Without it, the
// popup close callbacks are skipped and the stack is emptied at once. Requests still in the queue
// are untouched either way and open later.
void HOMPopupManager::CloseAll(bool animated) {
    if (animated) {
        for (const auto& record : popups)
            if (record->close && PanelVisible(record->popup))
                record->close(record->popup, record->userValue);
    }
    gameflow::UIPopupManager::Instance().HideAll(animated);
    for (size_t i = 0; i < entries.size(); ++i) {
        HOMOverlay* overlay = entries[i].overlay.get();
        // An overlay in the middle of an animation is not closed a second time.
        if (overlay && overlay->open && !overlay->animating)
            overlay->Close(entries[i].closeAnimation);
    }
    if (animated)
        return;
    std::vector<OverlayEntry> dropped;
    // The swap empties entries before any overlay is destroyed, so code running from here on sees
    // an empty stack.
    dropped.swap(entries);
    for (const OverlayEntry& entry : dropped)
        if (entry.overlay)
            ForgetPressBegunIn(*entry.overlay);
    // The caller may be inside a method of one of these overlays, so deleting them now would pull
    // the object from under it. Outside a walk they die with dropped.
    if (walking > 0) {
        for (OverlayEntry& entry : dropped)
            doomed.push_back(std::move(entry.overlay));
    }
}

// A step of zero or less still ticks the active overlays, with zero, but opens nothing, sweeps
// nothing and leaves the queue waiting.
void HOMPopupManager::Update(float step) {
    currentStep = step;
    {
        WalkGuard guard(walking);
        gameflow::UIPopupManager& ui = gameflow::UIPopupManager::Instance();
        if (step > 0.0f) {
            visiblePanelCount = 0;
            for (size_t i = 0; i < popups.size(); ++i) {
                PopupRecord* record = popups[i].get();
                if (!PanelVisible(record->popup))
                    continue;
                // A panel that is animating counts as visible, and so freezes the overlays,
                // although its update callback is held back until the animation ends.
                ++visiblePanelCount;
                if (record->update && !PanelAnimating(record->popup))
                    record->update(record->popup, record->userValue);
            }
        }
        openPopupCount = ui.CountOpenPopups(true);
        const bool frozen = visiblePanelCount > 0 || openPopupCount > 0;
        if (frozen)
            HOMCursorManager::Instance().RequestCursor(HOMCursorManager::kNormal, false, false);

        bool stoppedBelow = false;
        for (size_t i = 0; i < entries.size(); ++i) {
            HOMOverlay* overlay = entries[i].overlay.get();
            if (!overlay || overlay->closed || !overlay->active)
                continue;
            // The walk goes from the top down, and an overlay that does not let others run stops
            // those beneath it, except ones that are closing or animating, which must be able to
            // finish. With A blocking, B animating and C idle, A and B get the full step and C
            // gets zero.
            const bool runs =
                step > 0.0f && !frozen && (!stoppedBelow || overlay->closeRequested || overlay->animating);
            if (!runs) {
                overlay->Tick(0.0f);
                continue;
            }
            // An overlay queued behind a blocking one was left unopened by OpenRequest; it opens
            // here once nothing above stops it.
            if (!overlay->open)
                overlay->Open(entries[i].openAnimation, std::string());
            overlay->Tick(step);
            // The tick may have emptied the stack (CloseAll); the entry is then gone.
            if (i >= entries.size() || entries[i].overlay.get() != overlay)
                break;
            // A requested close waits for a running animation, so an opening overlay finishes
            // appearing first.
            if (overlay->closeRequested && !overlay->closed && !overlay->animating)
                overlay->Close(entries[i].closeAnimation);
            if (!overlay->LetsOthersRun())
                stoppedBelow = true;
        }
    }
    // The guard's scope has ended, so no overlay method called by the walk above is still running.
    doomed.clear();
    if (step <= 0.0f)
        return;

    // Going backwards keeps the indexes still to be visited valid after an erase.
    for (size_t i = entries.size(); i-- > 0;) {
        HOMOverlay* overlay = entries[i].overlay.get();
        if (overlay && !overlay->closed)
            continue;
        std::unique_ptr<HOMOverlay> owned = std::move(entries[i].overlay);
        entries.erase(entries.begin() + long(i));
        if (owned)
            ForgetPressBegunIn(*owned);
        // An overlay that cannot be deleted yet moves to retired and is asked again at the end of
        // each later stepping Update; the others are destroyed here as owned goes out of scope.
        if (owned && !owned->CanDelete())
            retired.push_back(std::move(owned));
    }

    std::vector<QueuedRequest> requests;
    // Opening an overlay may queue another. The swap leaves that one for the next Update and keeps
    // this loop's vector from changing.
    requests.swap(queued);
    for (QueuedRequest& request : requests)
        OpenRequest(request);

    overlayCount = int(entries.size());

    for (size_t i = retired.size(); i-- > 0;)
        if (retired[i]->CanDelete())
            retired.erase(retired.begin() + long(i));
}

// Overlays replaced here remain in the stack as closed entries, because the sweep has already run
// in this Update.
void HOMPopupManager::OpenRequest(QueuedRequest& request) {
    HOMOverlay* overlay = request.overlay.get();
    const bool closeAll = overlay->ReplacesAll();
    const bool closeSameType = !closeAll && overlay->ReplacesSameType();
    if (closeAll || closeSameType) {
        for (OverlayEntry& entry : entries) {
            HOMOverlay* other = entry.overlay.get();
            if (!other || other->closed)
                continue;
            if (closeAll || other->type == overlay->type)
                CloseEntry(other);
        }
    }
    // The request gives up ownership here, but the plain overlay pointer taken above stays valid,
    // as the object itself does not move.
    OverlayEntry entry{std::move(request.overlay), request.openAnimation, request.closeAnimation};
    if (request.onTop) {
        entries.insert(entries.begin(), std::move(entry));
        overlay->Open(request.openAnimation, std::string());
        return;
    }
    entries.push_back(std::move(entry));
    // A blocking overlay opens now only if it is alone. Closed entries still count, so one that
    // has just replaced another waits for the next Update to open it.
    if (overlay->LetsOthersRun() || entries.size() == 1)
        overlay->Open(request.openAnimation, std::string());
}

void HOMPopupManager::RenderOverlaysUnderUI(const math::Vec2& offset, float scale) {
    if (entries.empty())
        return;
    WalkGuard guard(walking);
    size_t deepest = entries.size() - 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        HOMOverlay* overlay = entries[i].overlay.get();
        // The topmost overlay that hides the scene also hides everything beneath it. With four
        // entries and such an overlay at index 1, only 1 and then 0 are drawn.
        if (overlay && overlay->open && overlay->active && !overlay->closed && !overlay->ShowsSceneBelow()) {
            deepest = i;
            break;
        }
    }
    for (size_t i = deepest + 1; i-- > 0;) {
        // Rendering may empty the stack through CloseAll, so the index is checked again on each
        // round.
        if (i >= entries.size())
            continue;
        HOMOverlay* overlay = entries[i].overlay.get();
        if (!overlay || !overlay->open || !overlay->active || overlay->closed)
            continue;
        overlay->RenderEffect(offset, scale);
        overlay->RenderContent(offset, scale);
    }
}

void HOMPopupManager::RenderOverlaysOverUI(const math::Vec2& offset, float scale) {
    WalkGuard guard(walking);
    for (const OverlayEntry& entry : entries) {
        HOMOverlay* overlay = entry.overlay.get();
        if (overlay && overlay->open && !overlay->closed) {
            overlay->RenderOverUI(offset, scale);
            // Just the topmost open overlay draws over the UI. Returning right after the call also
            // means the iterator is not used again if the call emptied the stack.
            return;
        }
    }
}

// Offers an event from the top overlay down until one takes it. True therefore does not prove that
// a handler acted: an open popup or an animating overlay also consumes the event, which holds for
// hint and glint requests too.
template <typename Handler> bool HOMPopupManager::Offer(Handler&& handler) {
    if (openPopupCount >= 1)
        return true;
    bool consumed = false;
    {
        WalkGuard guard(walking);
        for (size_t i = 0; i < entries.size() && !consumed; ++i) {
            HOMOverlay* overlay = entries[i].overlay.get();
            if (!overlay || !overlay->open || !overlay->active || overlay->closed)
                continue;
            consumed = overlay->animating || handler(overlay);
        }
    }
    // An event may arrive while an outer walk is running; the doomed overlays are then left for
    // that walk to release.
    if (walking == 0)
        doomed.clear();
    return consumed;
}

bool HOMPopupManager::OnKeyDown(int key) {
    return Offer([&](HOMOverlay* overlay) { return overlay->OnKey(key); });
}

bool HOMPopupManager::OnRelease(const math::Vec2& pos, bool rightButton) {
    return Offer([&](HOMOverlay* overlay) { return overlay->OnRelease(pos, rightButton); });
}

bool HOMPopupManager::OnReleaseOverUI(const math::Vec2& pos, bool rightButton) {
    return Offer([&](HOMOverlay* overlay) { return overlay->OnReleaseOverUI(pos, rightButton); });
}

bool HOMPopupManager::OnMouseMove(const math::Vec2& from, const math::Vec2& to) {
    return Offer([&](HOMOverlay* overlay) { return overlay->OnMouseMove(from, to); });
}

bool HOMPopupManager::ShowHint(int mode) {
    return Offer([&](HOMOverlay* overlay) { return overlay->OnHintRequest(mode); });
}

bool HOMPopupManager::ShowGlint() {
    return Offer([&](HOMOverlay* overlay) { return overlay->OnGlintRequest(); });
}

bool HOMPopupManager::IsPausing() const {
    // Asks the UI manager directly, so the answer does not depend on the count cached by the last
    // Update.
    if (gameflow::UIPopupManager::Instance().CountOpenPopups(true) > 0)
        return true;
    for (const OverlayEntry& entry : entries)
        if (entry.overlay && entry.overlay->IsModal())
            return true;
    return false;
}

bool HOMPopupManager::IsSceneVisible() const {
    for (const OverlayEntry& entry : entries) {
        HOMOverlay* overlay = entry.overlay.get();
        if (overlay && overlay->open && !overlay->closed && !overlay->ShowsSceneBelow())
            return false;
    }
    return true;
}

background::BGScene* HOMPopupManager::GetInputTarget() const {
    for (const OverlayEntry& entry : entries) {
        HOMOverlay* overlay = entry.overlay.get();
        if (!overlay || !overlay->open || overlay->closed || overlay->animating)
            continue;
        // An overlay without a target does not block the search; the next one down is asked.
        if (background::BGScene* target = overlay->GetInputTarget())
            return target;
    }
    return nullptr;
}

cutscene::Video* HOMPopupManager::GetVideoTarget() const {
    for (const OverlayEntry& entry : entries) {
        HOMOverlay* overlay = entry.overlay.get();
        if (!overlay || !overlay->open || overlay->closed || overlay->animating)
            continue;
        if (cutscene::Video* target = overlay->GetVideoTarget())
            return target;
    }
    return nullptr;
}

bool HOMPopupManager::IsAnimating() const {
    for (const auto& record : popups)
        if (PanelAnimating(record->popup))
            return true;
    for (const OverlayEntry& entry : entries)
        if (entry.overlay && entry.overlay->animating)
            return true;
    return false;
}

void HOMPopupManager::DumpDebugInfo() const {
    std::string title = " START OVERLAY DEBUG INFO";
    title.resize(83, ' ');
    ELOG(MSG_COMMENT) << std::string(80, '-');
    ELOG(MSG_COMMENT) << title;
    ELOG(MSG_COMMENT) << " ";
    ELOG(MSG_COMMENT) << "ACTIVE OVERLAYS : " << int(entries.size());
    for (const OverlayEntry& entry : entries) {
        if (entry.overlay)
            entry.overlay->DebugDump();
        ELOG(MSG_COMMENT) << " ";
    }
    ELOG(MSG_COMMENT) << " ";
}

} // namespace hom
