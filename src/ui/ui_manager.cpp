/*
 * Keeps the UI panels in a list ordered from bottom to top: drawing walks it forwards, so later
 * panels cover earlier ones, and input walks it backwards. Panels are built from Lua tables by
 * LoadPanel, CreateFromTable and CreateWidget, or handed over ready-made through AddPanel. Tick
 * advances the widgets and places the tip, and Render draws the result. A mouse event is offered
 * first to the capture widget when the point lies in it, for some events then to the focused text
 * box, and then to the panels. The pointers to focused, captured, dragged and tip widgets own
 * nothing, so Forget has to clear them when a widget goes away.
 */
#include "ui/ui_manager.h"

#include <algorithm>

#include "audio/bass_audio.h"
#include "foundation/console.h"
#include "foundation/hash.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "foundation/string_util.h"
#include "graphics/flash_driver.h"
#include "graphics/font_manager.h"
#include "graphics/image.h"
#include "graphics/surface.h"
#include "ui/ui_calendar.h"
#include "ui/ui_checkbox.h"
#include "ui/ui_dragwidget.h"
#include "ui/ui_dropdown.h"
#include "ui/ui_flexeffect.h"
#include "ui/ui_graph.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_multiline.h"
#include "ui/ui_polyline.h"
#include "ui/ui_progress.h"
#include "ui/ui_roller.h"
#include "ui/ui_slider.h"
#include "ui/ui_textbox.h"
#include "ui/ui_widget.h"

namespace ui {

bool UIManager::eastAsianText = false;

namespace {

std::unique_ptr<UIManager>& Holder() {
    // The manager listens to the mouse and the keyboard: they must be made before its holder, so that
    // they are destroyed after it at exit.
    input::Mouse::Instance();
    input::Keyboard::Instance();
    static std::unique_ptr<UIManager> holder;
    return holder;
}

// The live manager, also readable while statics are being destroyed.
UIManager* current = nullptr;

// Compared with KeyState::code in OnKeyUp, where they become widget events.
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

// The widget kinds by name, in the order they are tested.
struct Kind {
    // Must be lower case: the lookups lower the asked name and then compare it exactly.
    const char* name;
    std::unique_ptr<UIWidget> (*make)(UIWidget* parent);
};
// Gives each widget class a plain function with one common signature, so that its address can
// stand in the constant table below.
template <typename T> std::unique_ptr<UIWidget> Make(UIWidget* parent) {
    return std::make_unique<T>(parent);
}
constexpr Kind kKinds[] = {
    {"widget", &Make<UIWidget>},         {"slider", &Make<UISlider>},       {"verslider", &Make<UIVerSlider>},
    {"progress", &Make<UIProgress>},     {"dropdown", &Make<UIDropDown>},   {"checkbox", &Make<UICheckBox>},
    {"multiline", &Make<UIMultiLine>},   {"graph", &Make<UIGraph>},         {"polyline", &Make<UIPolyLine>},
    {"calendar", &Make<UICalendar>},     {"flexeffect", &Make<UIFlexEffect>}, {"list", &Make<UIListWidget>},
    {"drag", &Make<UIDragWidget>},       {"roller", &Make<UIRollerWidget>}};

// The kinds registered by the libraries above (part2d, biped, movie, video). Made on first use: the
// registrations run while the program's statics are made.
std::vector<std::pair<std::string, UIManager::WidgetMaker>>& RegisteredKinds() {
    static std::vector<std::pair<std::string, UIManager::WidgetMaker>> kinds;
    return kinds;
}

} // namespace

// Makes the manager on first use, and again after ResetForTests. Code that must not bring one into
// being asks Current instead, which may answer null.
UIManager& UIManager::Instance() {
    auto& holder = Holder();
    if (!holder)
        holder = std::make_unique<UIManager>();
    return *holder;
}

UIManager* UIManager::Current() {
    return current;
}

// The file LoadPanel is reading at the moment, for messages. Outside a load, or without a manager,
// it gives a neutral phrase, so callers need not test for an empty name.
std::string UIManager::LoadingFile() {
    return current && !current->loadingFile.empty() ? current->loadingFile : std::string("a panel");
}

// Destroys the manager. The next Instance call makes a fresh one, so references kept from before
// are no longer valid.
void UIManager::ResetForTests() {
    Holder().reset();
}

UIManager::UIManager() {
    current = this;
    soundPlayer = [](const std::string& sound) { audio::BassAudio::Instance().PlaySound(sound, 1.0f); };
}

// Clear runs while current still points here, so that widgets destroyed by it can still reach the
// manager through Current.
UIManager::~UIManager() {
    Clear();
    if (current == this)
        current = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Panels

bool UIManager::RegisterWidgetKind(const std::string& name, WidgetMaker make) {
    // Names are stored in lower case, so "Movie" and "movie" are the same kind. The first holder
    // of a name keeps it: a built-in or already registered name is refused with false.
    const std::string lower = util::ToLower(name);
    for (const Kind& k : kKinds)
        if (lower == k.name)
            return false;
    for (const auto& [registered, maker] : RegisteredKinds())
        if (registered == lower)
            return false;
    RegisteredKinds().emplace_back(lower, make);
    return true;
}

// Built-in kinds are tested before registered ones, and the kind's case does not matter. The new
// widget gets its parent here but is not loaded yet; CreateFromTable does that.
std::unique_ptr<UIWidget> UIManager::CreateWidget(UIWidget* parent, const std::string& kind) {
    const std::string lower = util::ToLower(kind);
    for (const Kind& k : kKinds)
        if (lower == k.name)
            return k.make(parent);
    for (const auto& [registered, make] : RegisteredKinds())
        if (registered == lower)
            return make(parent);
    // "flash", "partsys" and every other name: a plain widget, without a message.
    return std::make_unique<UIWidget>(parent);
}

std::unique_ptr<UIWidget> UIManager::CreateFromTable(const script::LuaObject& table, UIWidget* parent) {
    if (!table.IsTable())
        return nullptr;
    // A table that holds itself among its children (or a script that nests without end) would recurse
    // until the stack runs out.
    int depth = 0;
    // Counts the ancestors: 0 for a panel, 1 for its direct child. The limit refuses a widget that
    // already has kMaxNesting ancestors.
    for (const UIWidget* w = parent; w; w = w->GetParent())
        ++depth;
    if (depth >= kMaxNesting) {
        ELOG(MSG_ERROR) << "UI widgets nested deeper than " << kMaxNesting << " levels";
        return nullptr;
    }
    std::string kind;
    script::GetString(kind, table, "Type", "Widget");
    std::unique_ptr<UIWidget> widget = CreateWidget(parent, kind);
    // A widget whose Load fails is destroyed on return, together with whatever it owns by then, so
    // the caller gets a loaded widget or null.
    if (!widget->Load(table))
        return nullptr;
    return widget;
}

// Null does not by itself mean failure: the tips panel is stored apart and also answers null. If a
// panel of the same name already exists, that one is returned and the newly read table is dropped,
// so loading a file twice does not rebuild its panel.
UIWidget* UIManager::LoadPanel(const std::string& path) {
    StepLoadingProgress();
    if (path.empty()) {
        ELOG(MSG_ERROR) << "Unable to load empty UI file!";
        return nullptr;
    }
    script::StateHolder holder;
    if (!holder.LoadScript(path)) {
        ELOG(MSG_ERROR) << "Unable to load UI panel " << path << "!";
        return nullptr;
    }
    script::LuaObject table;
    holder.GetObject(table, "Panel");
    if (!table.IsTable()) {
        ELOG(MSG_ERROR) << "Unable to load UI panel " << path << "!";
        return nullptr;
    }
    // Named in the warnings of the widgets read from it.
    struct LoadingFileScope {
        // The previous name is put back on every way out of the function. When one load starts
        // inside another, messages after the inner one therefore name the outer file again.
        std::string& field;
        std::string outer;
        LoadingFileScope(std::string& f, const std::string& path) : field(f), outer(f) { field = path; }
        ~LoadingFileScope() { field = outer; }
    } scope(loadingFile, path);
    std::string name;
    script::GetString(name, table, "Name", "");
    if (name == kTipsPanelName) {
        // The old tips panel is destroyed before the new one is built, so the two do not exist at
        // once. If building fails, there is no tips panel afterwards.
        tipsPanel.reset();
        tipsPanel = CreateFromTable(table, nullptr);
        if (tipsPanel) {
            tipsPanel->sourceFile = path;
            ELOG(MSG_LOAD) << "TIPS panel loaded from file " << path;
            // Tips start hidden. Tick shows one when OnMouseMove has chosen it and its delay is
            // over.
            for (const auto& e : tipsPanel->Entries())
                e.item->visible = false;
        }
        return nullptr;
    }
    if (UIWidget* loaded = FindPanel(name))
        return loaded;
    std::unique_ptr<UIWidget> made = CreateFromTable(table, nullptr);
    if (!made)
        return nullptr;
    UIWidget* panel = AddPanel(std::move(made));
    // Runs once the whole tree is built and the panel is in the list, so lookups such as FindPanel
    // already find it at this point.
    panel->PostLoad();
    ELOG(MSG_LOAD) << "UI panel " << name << " loaded from file " << path;
    panel->sourceFile = path;
    SnapPanels(panel, false);
    return panel;
}

UIWidget* UIManager::CreatePanel(const std::string& name) {
    return AddPanel(std::make_unique<UIWidget>(nullptr, name));
}

// Takes ownership and puts the panel on top. If the list already holds this pointer, the second
// owner is released without deleting; otherwise the panel would be destroyed here while the list
// still pointed at it.
UIWidget* UIManager::AddPanel(std::unique_ptr<UIWidget> panel) {
    if (!panel)
        return nullptr;
    UIWidget* raw = panel.get();
    if (HasPanel(raw)) {
        panel.release(); // already ours
        return raw;
    }
    panels.push_back(std::move(panel));
    return raw;
}

bool UIManager::HasPanel(const UIWidget* panel) const {
    return std::any_of(panels.begin(), panels.end(), [&](const auto& p) { return p.get() == panel; });
}

// Compares hashes of the names, not the strings. With several matches the lowest panel wins, since
// the list is searched from the bottom.
UIWidget* UIManager::FindPanel(const std::string& name) const {
    const uint32_t key = util::HashName(name, true);
    for (const auto& panel : panels)
        if (util::HashName(panel->name, true) == key)
            return panel.get();
    return nullptr;
}

// Asks the panels from the bottom up, so of equal names in different panels the one in the lower
// panel is returned. The tips panel is not searched.
UIWidget* UIManager::FindWidget(const std::string& name) const {
    for (const auto& panel : panels)
        if (UIWidget* widget = panel->FindChild(name))
            return widget;
    return nullptr;
}

// The end of the list is the top: drawn last among the panels and asked first for input. A panel
// not in the list is left alone.
void UIManager::BringToFront(UIWidget* panel) {
    auto it = std::find_if(panels.begin(), panels.end(), [&](const auto& p) { return p.get() == panel; });
    if (it == panels.end())
        return;
    auto owned = std::move(*it);
    panels.erase(it);
    panels.push_back(std::move(owned));
}

// Moves panel directly under other. With A, B, C, D from the bottom, placing D below B gives A, D,
// B, C. If other is not in the list, panel goes to the very bottom.
void UIManager::PlaceBelow(UIWidget* panel, UIWidget* other) {
    auto it = std::find_if(panels.begin(), panels.end(), [&](const auto& p) { return p.get() == panel; });
    if (it == panels.end() || panel == other)
        return;
    auto after = it + 1;
    if (after != panels.end() && after->get() == other)
        return;
    auto owned = std::move(*it);
    panels.erase(it);
    // Searched after the erase, because erasing from a vector invalidates iterators to the later
    // elements.
    auto ref = std::find_if(panels.begin(), panels.end(), [&](const auto& p) { return p.get() == other; });
    if (ref == panels.end())
        panels.insert(panels.begin(), std::move(owned));
    else
        panels.insert(ref, std::move(owned));
}

// A panel that is not in the list also gives 0, the same as the bottom panel; use HasPanel to tell
// the two apart.
int UIManager::IndexOfPanel(const UIWidget* panel) const {
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i].get() == panel)
            return int(i);
    return 0;
}

// Hands ownership to the caller, or gives null for a panel not in the list. Focus, capture and
// drag pointers are left as they are; Forget is what clears them.
std::unique_ptr<UIWidget> UIManager::TakePanel(UIWidget* panel) {
    auto it = std::find_if(panels.begin(), panels.end(), [&](const auto& p) { return p.get() == panel; });
    if (it == panels.end())
        return nullptr;
    std::unique_ptr<UIWidget> owned = std::move(*it);
    panels.erase(it);
    return owned;
}

// With destroy the panel dies when owned leaves scope. Without it the panel lives on unowned, and
// the caller must delete it or give it back through AddPanel.
bool UIManager::RemovePanel(UIWidget* panel, bool destroy) {
    std::unique_ptr<UIWidget> owned = TakePanel(panel);
    if (!owned)
        return false;
    if (!destroy)
        owned.release(); // the caller owns it again
    return true;
}

void UIManager::Clear() {
    // Take the list first so that widgets going away see a consistent manager.
    std::vector<std::unique_ptr<UIWidget>> old;
    // While the old panels are destroyed the member list is already empty, so a search made from a
    // widget's destructor does not meet half-destroyed panels.
    old.swap(panels);
    old.clear();
    tipsPanel.reset();
    activeWidget = keyboardFocus = capture = dragged = currentTip = nullptr;
    textFocus = nullptr;
    currentTipId.clear();
    StopFlash();
}

// Unloads the surfaces of pictures used by closed panels unless a visible panel still shows them.
// The closed panels must be hidden or out of the list by now, or their own pictures count as shown
// and stay loaded.
void UIManager::ReleasePicturesOf(const std::vector<UIWidget*>& closed) const {
    std::vector<Image*> pictures, shown;
    for (UIWidget* panel : closed)
        if (panel)
            panel->GetFilePictures(pictures);
    if (pictures.empty())
        return;
    for (const auto& panel : panels)
        if (panel && panel->visible)
            panel->GetFilePictures(shown);
    for (Image* picture : pictures) {
        // Compared by surface rather than by image, because two images can share one surface and
        // unloading it would affect both.
        Surface* surface = picture->GetSurface();
        const bool onScreen = std::any_of(shown.begin(), shown.end(),
                                          [&](Image* other) { return other->GetSurface() == surface; });
        if (surface && !onScreen)
            surface->Unload();
    }
}

// Drops the manager's pointers to the widget and to its text box, without touching panel
// ownership. It has to run while the widget is still alive, since it takes the address of its text
// box.
void UIManager::Forget(UIWidget* widget) {
    if (!widget)
        return;
    if (activeWidget == widget)
        activeWidget = nullptr;
    if (keyboardFocus == widget)
        keyboardFocus = nullptr;
    if (capture == widget) {
        capture = nullptr;
        captureOpen = false;
    }
    if (dragged == widget)
        dragged = nullptr;
    if (currentTip == widget)
        currentTip = nullptr;
    if (textFocus == &widget->textBox)
        textFocus = nullptr;
    UnregisterTextBox(&widget->textBox);
}

// ---------------------------------------------------------------------------------------------------
// Frame

void UIManager::Tick(float dt) {
    util::ProfileScope scope("UI");
    // A focused widget that is no longer shown loses the focus. The next one is the first
    // navigable widget found from the top panel down, so a dialog in front wins over the menu
    // behind it.
    if (keyboardFocus && !keyboardFocus->IsShown())
        keyboardFocus = nullptr;
    if (!keyboardFocus) {
        for (size_t i = panels.size(); i-- > 0;) {
            if (UIWidget* found = panels[i]->FindNavigable()) {
                keyboardFocus = found;
                break;
            }
        }
    }
    // A panel's tick may run commands that add or remove panels: walk a copy, skipping those gone.
    std::vector<UIWidget*> order;
    order.reserve(panels.size());
    for (const auto& p : panels)
        order.push_back(p.get());
    // HasPanel compares addresses without reading through the pointer, so an entry whose panel was
    // destroyed by an earlier tick is skipped. Panels added meanwhile wait for the next frame.
    for (size_t i = order.size(); i-- > 0;)
        if (HasPanel(order[i]))
            order[i]->Tick(dt);
    if (currentTip) {
        tipDelay.Advance(dt);
        if (tipDelay.IsDone()) {
            const float W = screen::values.Width();
            const float H = screen::values.Height();
            currentTip->visible = true;
            // Positions are fractions of the screen, so 32 pixels are divided by its size. On a
            // 1024 wide screen that is 0.03125: with the mouse at 0.9 and a tip 0.2 wide, the
            // right edge would be 1.13125, so the tip flips to the left, at 0.66875.
            math::Vec2 p = mousePos + math::Vec2(32.0f / W, 32.0f / H);
            // Must come before GetSize, because the height decides whether the tip still fits
            // below the mouse.
            currentTip->FitTextHeight();
            const math::Vec2 tipSize = currentTip->GetSize();
            if (p.x + tipSize.x > 1.0f)
                p.x = mousePos.x - tipSize.x - 32.0f / W;
            if (p.y + tipSize.y > 1.0f)
                p.y = mousePos.y - tipSize.y - 32.0f / H;
            // A tip too large for either side is kept at the left or top edge, so that its
            // beginning stays readable.
            p.x = std::max(p.x, 0.0f);
            p.y = std::max(p.y, 0.0f);
            currentTip->SetPos(p);
        }
    }
    if (tipsPanel)
        tipsPanel->Tick(dt);
    if (dragged)
        FontManager::Instance().Print(math::Vec2(0.2f, 0.2f), "%.2f, %.2f", double(dragBack.x),
                                      double(dragBack.y));
}

void UIManager::Render() {
    if (!enabled)
        return;
    util::ProfileScope scope("UI");
    panelsDrawn = 0;
    widgetsDrawn = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
        UIWidget* panel = panels[i].get();
        if (!panel->visible)
            continue;
        panel->Render(false);
        panel->RenderOverlay();
        ++panelsDrawn;
    }
    // Drawn after the panels so that tips cover them; the dragged widget comes last and covers
    // both.
    if (tipsPanel) {
        tipsPanel->Render(false);
        tipsPanel->RenderOverlay();
    }
    if (dragged)
        dragged->Render(true);
}

bool UIManager::IsPointOverUI(const math::Vec2& point) const {
    if (!enabled)
        return false;
    for (size_t i = panels.size(); i-- > 0;)
        if (panels[i]->IsShown() && panels[i]->BlocksPoint(point))
            return true;
    return false;
}

bool UIManager::IsPointOverImage(const math::Vec2& point) const {
    if (!enabled)
        return false;
    for (size_t i = panels.size(); i-- > 0;)
        if (panels[i]->IsShown() && panels[i]->IsOpaqueAt(point))
            return true;
    return false;
}

void UIManager::SetInputEnabled(bool on) {
    input::KeyboardListener::enabled = on;
    input::MouseListener::enabled = on;
}

// Changing the active widget ends text editing. Setting the same widget again returns early and so
// keeps the text focus.
void UIManager::SetActiveWidget(UIWidget* widget) {
    if (widget == activeWidget)
        return;
    activeWidget = widget;
    textFocus = nullptr;
}

// An editable text box gets the focus with its whole text selected, so typing replaces it. Null or
// a widget that cannot be edited clears the active widget and the text focus. Either way a running
// drag is dropped.
void UIManager::SetTextFocus(UIWidget* widget) {
    if (widget && widget->textBox.IsEditable()) {
        activeWidget = widget;
        dragged = nullptr;
        textFocus = &widget->textBox;
        textFocus->SelectAll();
    } else {
        activeWidget = nullptr;
        dragged = nullptr;
        textFocus = nullptr;
    }
}

// Does nothing when no viewport query is set or it answers false. With a widget, just that one is
// snapped and visibleOnly plays no part.
void UIManager::SnapPanels(UIWidget* widget, bool visibleOnly) {
    float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
    if (!viewportQuery || !viewportQuery(x0, y0, x1, y1))
        return;
    math::Vec2 min(x0, y0), max(x1, y1);
    if (widget) {
        if (UIWidget* parent = widget->GetParent()) {
            const math::Vec2 p = parent->GetPos();
            const math::Vec2 s = parent->GetSize();
            // A child snaps within the overlap of viewport and parent. For a viewport from 0 to 1
            // and a parent at 0.25 with size 0.5, the range is 0.25 to 0.75.
            min = math::Vec2(std::max(min.x, p.x), std::max(min.y, p.y));
            max = math::Vec2(std::min(max.x, p.x + s.x), std::min(max.y, p.y + s.y));
        }
        widget->ApplySnap(min, max);
        return;
    }
    for (const auto& panel : panels)
        if (!visibleOnly || panel->visible)
            panel->ApplySnap(min, max);
}

// Can be called repeatedly: a driver that already exists is kept, and without useFlash none is
// made.
void UIManager::StartFlash() {
    if (!useFlash || flashDriver)
        return;
    flashDriver = std::make_unique<FlashDriver>();
    flashDriver->Init();
}

void UIManager::StopFlash() {
    flashDriver.reset(); // its destructor shuts it down
}

void UIManager::RefreshLocalizedText() {
    for (const auto& panel : panels)
        panel->RefreshText();
    for (UITextBox* box : textBoxes)
        box->Refresh();
    if (tipsPanel)
        tipsPanel->RefreshText();
}

void UIManager::RefreshFonts() {
    for (const auto& panel : panels)
        panel->RefreshFont();
    for (UITextBox* box : textBoxes)
        box->SetFont(box->GetFontName());
    if (tipsPanel)
        tipsPanel->RefreshFont();
}

void UIManager::ReloadLocalizedImages() {
    for (const auto& panel : panels)
        panel->ReloadLocalizedImages();
    if (tipsPanel)
        tipsPanel->ReloadLocalizedImages();
}

// The list holds plain pointers, each box once. A box must be unregistered before it is destroyed,
// because the text and font refreshes call into the boxes listed here.
void UIManager::RegisterTextBox(UITextBox* box) {
    if (box && std::find(textBoxes.begin(), textBoxes.end(), box) == textBoxes.end())
        textBoxes.push_back(box);
}

void UIManager::UnregisterTextBox(UITextBox* box) {
    textBoxes.erase(std::remove(textBoxes.begin(), textBoxes.end(), box), textBoxes.end());
}

void UIManager::StepLoadingProgress() {
    if (loadingCallback.function)
        loadingCallback.function(loadingCallback.application);
}

void UIManager::PlayUISound(const std::string& sound) {
    if (soundPlayer)
        soundPlayer(sound);
}

// ---------------------------------------------------------------------------------------------------
// Input

bool UIManager::InCapture(const math::Vec2& point) const {
    return capture && capture->HitTest(point);
}

bool UIManager::TextFocusHit(const math::Vec2& point) const {
    return textFocus && textFocus->HitTest(point);
}

// Keys reach a text box while its owner is visible through the whole tree and has no movers. The
// focus itself stays set, so typing works again once the movement is over.
bool UIManager::TextFocusLive() const {
    return textFocus && textFocus->owner && textFocus->owner->IsVisibleInTree() &&
           !textFocus->owner->HasMovers();
}

// Hides the tip at once and forgets its id. A later mouse move over a widget with a tip can bring
// it back.
void UIManager::HideTip() {
    if (!currentTip)
        return;
    currentTip->visible = false;
    currentTip = nullptr;
    currentTipId.clear();
}

namespace {

// From the top panel down until one answers true.
template <typename Ask> void AskFromTop(const std::vector<std::unique_ptr<UIWidget>>& panels, Ask&& ask) {
    // Goes by index because a handler may change the list. If the top one of five panels removes
    // three, indices 3 and 2 are skipped and the walk goes on at 1.
    for (size_t i = panels.size(); i-- > 0;) {
        if (i >= panels.size())
            continue; // a handler removed panels
        if (ask(*panels[i]))
            return;
    }
}

} // namespace

void UIManager::OnClick(const input::MouseButton& button, const math::Vec2& point) {
    if (!Gated())
        return;
    if (capture && !InCapture(point) && captureOpen) {
        // A click outside an open list closes it and goes nowhere else.
        captureOpen = false;
        capture = nullptr;
        return;
    }
    if (InCapture(point)) {
        capture->OnClick(point, button.id);
        return;
    }
    // A click into the text being edited moves the caret and is not passed to the panels, so
    // nothing under the text box reacts to it.
    if (TextFocusHit(point)) {
        textFocus->SetCaretAt(point);
        return;
    }
    AskFromTop(panels, [&](UIWidget& p) { return p.OnClick(point, button.id); });
}

void UIManager::OnDoubleClick(const input::MouseButton& button, const math::Vec2& point) {
    if (InCapture(point)) {
        capture->OnDoubleClick(point, button.id);
        return;
    }
    if (TextFocusHit(point)) {
        textFocus->SelectAll();
        return;
    }
    AskFromTop(panels, [&](UIWidget& p) { return p.OnDoubleClick(point, button.id); });
}

void UIManager::OnRelease(const input::MouseButton& button, const math::Vec2& point) {
    if (!Gated())
        return;
    if (InCapture(point)) {
        capture->OnRelease(point, button.id);
        return;
    }
    AskFromTop(panels, [&](UIWidget& p) { return p.OnRelease(point, button.id); });
}

void UIManager::OnPress(const input::MouseButton& button, const math::Vec2& point) {
    HideTip();
    if (InCapture(point)) {
        capture->OnPress(point, button.id);
        return;
    }
    AskFromTop(panels, [&](UIWidget& p) { return p.OnPress(point, button.id); });
}

void UIManager::OnRepeat(const input::MouseButton& button, const math::Vec2& point) {
    if (!Gated())
        return;
    if (InCapture(point)) {
        capture->OnRepeat(point, button.id);
        return;
    }
    AskFromTop(panels, [&](UIWidget& p) { return p.OnRepeat(point, button.id); });
}

void UIManager::OnHover(const math::Vec2& point) {
    if (!Gated())
        return;
    // Answering false keeps the walk going, so that a panel on top does not keep the hover from
    // those below.
    AskFromTop(panels, [&](UIWidget& p) {
        p.OnHover(point);
        return false;
    });
}

void UIManager::OnDrag(const math::Vec2& start, const math::Vec2& point) {
    if (!Gated())
        return;
    // Tested with the start of the drag, not the current point, so a selection goes on when the
    // mouse leaves the text box.
    if (TextFocusHit(start)) {
        textFocus->SelectRange(start, point);
        return;
    }
    if (dragged) {
        dragged->OnDrag(start, point);
        return;
    }
    AskFromTop(panels, [&](UIWidget& p) { return p.OnDrag(start, point); });
}

void UIManager::OnDragEnd(const math::Vec2& start, const math::Vec2& point) {
    if (!Gated())
        return;
    // The panels are told first, with the dragged widget, so that one of them can take it before
    // the drop event is fired below.
    AskFromTop(panels, [&](UIWidget& p) {
        p.OnDragEnd(start, point, dragged);
        return false;
    });
    if (dragged) {
        UIWidget* widget = dragged;
        // The handler may have ended or replaced the drag, so the widget is touched again only
        // while it is still the dragged one.
        if (!widget->FireEvent(kEventDrop) && dragged == widget) {
            // Nobody took the drop: back to where the drag began.
            const UIWidget* parent = widget->GetParent();
            // dragBack is a screen position while a child is placed relative to its parent: 0.5
            // with a parent at 0.25 gives 0.25.
            widget->SetPos(parent ? dragBack - parent->GetPos() : dragBack);
        }
    }
    dragged = nullptr;
}

void UIManager::OnMouseMove(const math::Vec2& from, const math::Vec2& to) {
    if (!Gated())
        return;
    if (capture && capture->HitTest(to)) {
        capture->OnMouseMove(from, to);
        return;
    }
    mousePos = to;
    // Every shown panel from the top, up to and including the first that blocks everything at the point.
    auto walk = [&](auto&& visit) {
        for (size_t i = panels.size(); i-- > 0;) {
            if (i >= panels.size())
                continue;
            UIWidget* panel = panels[i].get();
            if (!panel->visible)
                continue;
            visit(*panel);
            // The visit may have removed the panel, so its slot is checked before the pointer is
            // used again.
            if (i < panels.size() && panels[i].get() == panel && panel->blockAll && panel->HitTest(to))
                break;
        }
    };
    walk([&](UIWidget& p) { p.OnMouseMove(from, to); });
    // Leave events run in a pass of their own before the hover events, so a widget in one panel is
    // left before a widget in another is entered.
    walk([&](UIWidget& p) { p.FireLeaveEvents(); });
    UIWidget* oldTip = nullptr;
    if (currentTip) {
        if (tipsPanel)
            for (const auto& e : tipsPanel->Entries())
                if (e.item != currentTip)
                    e.item->visible = false;
        oldTip = currentTip;
        // Cleared before the hover events run, so the current tip stays only if its id is set
        // again during this move.
        currentTipId.clear();
        currentTip = nullptr;
    }
    walk([&](UIWidget& p) { p.FireHoverEvents(); });
    if (tipsPanel && !currentTipId.empty())
        currentTip = tipsPanel->FindChild(currentTipId);
    if (currentTip) {
        tipDelay = math::Counter(0.0f, 0.0f);
        if (currentTip != oldTip) {
            ELOG(MSG_COMMENT) << "TIP: new tip set. Name = " << currentTip->name;
            ELOG(MSG_COMMENT) << "TIP: m_CurTipID = " << currentTipId;
            ELOG(MSG_COMMENT) << "TIP: tips panel children count = " << tipsPanel->GetChildCount();
            ELOG(MSG_COMMENT) << "TIP: tips panel name = " << tipsPanel->name;
        }
    }
    // When the same tip is chosen again it stays visible and does not flicker; a replaced or ended
    // one is hidden here.
    if (oldTip && oldTip != currentTip)
        oldTip->visible = false;
}

void UIManager::OnKeyDown(const input::KeyState& key) {
    if (!Gated())
        return;
    if (TextFocusLive())
        textFocus->OnKey(key.code);
}

void UIManager::OnKeyRepeat(const input::KeyState& key) {
    OnKeyDown(key);
}

void UIManager::OnChar(unsigned int ch) {
    if (!Gated())
        return;
    if (TextFocusLive())
        textFocus->OnChar(uint16_t(ch));
}

// Navigation acts when a key is released, so holding it down does not repeat the step. Key down
// and repeat serve the text box alone.
void UIManager::OnKeyUp(const input::KeyState& key) {
    if (!Gated())
        return;
    // Keys typed into the open console are not also menu navigation.
    const console::Console& console = console::Console::Instance();
    if (console.visible && !console.locked)
        return;
    int event = -1;
    if (key.code == kKeyTab)
        event = kEventTabKey;
    else if (key.code == kKeyUp)
        event = kEventUpKey;
    else if (key.code == kKeyDown)
        event = kEventDownKey;
    // While text is edited, Tab, Up and Down go to the box's owner, which can pass the focus on.
    // Enter, Left and Right fire no event then.
    if (TextFocusLive()) {
        if (event >= 0)
            textFocus->owner->FireEvent(event);
        return;
    }
    if (key.code == kKeyEnter)
        event = kEventTextEnter;
    else if (key.code == kKeyLeft)
        event = kEventLeftKey;
    else if (key.code == kKeyRight)
        event = kEventRightKey;
    else
        return;
    // Hidden panels are passed over, and the first shown one from the top whose event answers true
    // ends the search.
    AskFromTop(panels, [&](UIWidget& p) { return p.IsShown() && p.FireEvent(event); });
}

} // namespace ui
