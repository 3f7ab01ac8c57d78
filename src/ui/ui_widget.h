#pragma once
// The node of the UI tree: every button, label, image and panel, and the base of every widget kind.
// A widget is its own ordered, owning, case-insensitive list of children; it owns nine state sprites,
// a text box, an optional skin element and a queue of movers; it reads itself from a widget table of
// a ".ui" file, writes itself back as Lua text, answers the mouse and keyboard and reports what happens
// through 28 named events, each with a script command and a callback. Positions and sizes are
// fractions of the screen; the stored position is absolute, the one in files and SetPos relative to
// the parent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/callback.h"
#include "foundation/color.h"
#include "foundation/vec2.h"
#include "ui/named_list.h"
#include "ui/ui_sprite.h"
#include "ui/ui_textbox.h"

namespace script {
class LuaObject;
class WriteLua;
} // namespace script

namespace ui {

class UIManager;
class UIMover;
class UIProgress;
class UISlider;
class UICheckBox;
class UISkinElement;
class UIWidget;
class UIBindings;

enum UIWidgetEvent : int {
    kEventOnLoad = 0,
    kEventGainFocus = 1,
    kEventLooseFocus = 2,
    kEventDrag = 3,
    kEventDrop = 4,
    kEventMouseOver = 5,
    kEventMouseOff = 6,
    kEventHoover = 7,
    kEventLmbClick = 8,
    kEventLmbDblClick = 9,
    kEventLmbRepeat = 10,
    kEventRmbClick = 11,
    kEventRmbDblClick = 12,
    kEventRmbRepeat = 13,
    kEventLmbRelease = 14,
    kEventRmbRelease = 15,
    kEventSliderChange = 16,
    kEventClipEnded = 17,
    kEventTextEnter = 18,
    kEventTextInput = 19,
    kEventSelected = 20,
    kEventUpKey = 21,
    kEventDownKey = 22,
    kEventLeftKey = 23,
    kEventRightKey = 24,
    kEventTabKey = 25,
    kEventGraphRisen = 26,
    kEventGraphDropped = 27,
    kEventCount = 28,
};

enum UIWidgetType : int {
    kTypeWidget = 0,
    kTypeProgress = 1,
    kTypeSlider = 2,
    kTypeVerSlider = 3,
    kTypeDropDown = 4,
    kTypeMultiLine = 5,
    kTypeCheckBox = 6,
    kTypeFlash = 7,
    kTypeVideo = 8,
    kTypeMovie = 9,
    kTypePartSys = 10,
    kTypePart2D = 11,
    kTypeCalendar = 12,
    kTypeGraph = 13,
    kTypePolyLine = 14,
    kTypeFlexEffect = 15,
    kTypeList = 16,
    kTypeBiped = 17,
    kTypeDrag = 18,
    kTypeRoller = 19,
};

// {object, function}, called with (object, event id, widget); unbound when both are empty.
struct UIEventCallback {
    using Function = void (*)(void* object, int event, UIWidget* widget);
    void* object = nullptr;
    Function function = nullptr;

    bool IsBound() const { return object != nullptr || function != nullptr; }
    void operator()(int event, UIWidget* widget) const {
        if (function)
            function(object, event, widget);
    }
};

class UIWidget : public num::NamedList<UIWidget*> {
public:
    using EventHandler = util::Callback<void(int, UIWidget*)>;

    // Snapping ids.
    static constexpr int kSnapNone = 0;
    static constexpr int kSnapLeft = 1; // also top
    static constexpr int kSnapCenter = 2;
    static constexpr int kSnapRight = 3; // also bottom

    static constexpr int kStateSprites = 9;

    explicit UIWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
    ~UIWidget() override;
    UIWidget(const UIWidget&) = delete;
    UIWidget& operator=(const UIWidget&) = delete;

    // Slots in the order the kinds override them.
    virtual bool Init(const std::string& name, const math::Vec2& pos, const math::Vec2& size);
    virtual bool Load(const script::LuaObject& table);
    virtual void PostLoad();
    virtual bool Save(script::WriteLua& writer);
    virtual bool Tick(float dt);
    virtual bool Render(bool force);
    virtual void RenderOverlay();
    virtual bool OnMouseMove(const math::Vec2& from, const math::Vec2& to);
    virtual bool OnDrag(const math::Vec2& start, const math::Vec2& point);
    virtual bool OnDragEnd(const math::Vec2& start, const math::Vec2& point, UIWidget* dragged);
    virtual bool OnHover(const math::Vec2& point);
    virtual bool OnClick(const math::Vec2& point, int button);
    virtual bool OnDoubleClick(const math::Vec2& point, int button);
    virtual bool OnRelease(const math::Vec2& point, int button);
    virtual bool OnPress(const math::Vec2& point, int button);
    virtual bool OnRepeat(const math::Vec2& point, int button);
    virtual bool OnKey(int key);
    virtual void StopMedia();
    virtual bool HitTest(const math::Vec2& point);
    virtual void SetPos(const math::Vec2& pos);
    virtual void SetScreenPos(const math::Vec2& pos);
    virtual void SetColor(float r, float g, float b, float a);
    virtual bool HasImage();
    virtual void SetText(const std::string& text);
    virtual void SetTextW(const std::wstring& text);
    virtual void SetTextKey(const std::string& key);
    virtual void SetTextKeyW(const std::wstring& key);
    virtual void RefreshText();
    virtual std::unique_ptr<UIWidget> Clone();
    virtual void ReloadLocalizedImages();
    virtual void RefreshFont();
    virtual void EmptyHook() {}
    virtual void WarmUp();
    virtual void ApplySnap(const math::Vec2& min, const math::Vec2& max);
    virtual bool SaveExtra(script::WriteLua& writer);
    virtual int StateToSpriteIndex(int state) const;

    // Tree.
    // False for a missing or unnamed child. A child whose name is taken is not added (the pointer stays
    // with the caller); an added child belongs to this widget and the pointer is emptied. Either way
    // the child's parent becomes this widget.
    bool AddChild(std::unique_ptr<UIWidget>& child);
    bool AddChildFront(std::unique_ptr<UIWidget>& child);
    bool AddChildBefore(const std::string& sibling, std::unique_ptr<UIWidget>& child);
    void GetChildren(std::vector<UIWidget*>& out) const;
    UIWidget* GetChild(int index) const { return At(index); }
    int GetChildCount() const { return Count(); }
    UIWidget* GetRoot();
    UIWidget* GetParent() const { return parent; }
    UIWidget* FindChild(const std::string& name);
    UIWidget* FindChildF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    UIProgress* FindProgress(const std::string& name);
    UISlider* FindSlider(const std::string& name);
    UICheckBox* FindCheckBox(const std::string& name);
    UIWidget* FindList(const std::string& name);
    int GetType() const { return type; }
    std::string GetTypeName() const { return TypeName(type); }
    static std::string TypeName(int id);
    static std::string EventName(int id);

    // State.
    void SetVisible(bool on) { visible = on; }
    void SetActive(bool on) { enabled = on; }
    bool IsShown() const;
    bool IsVisibleInTree() const;
    math::Vec2 GetRelativePos() const;
    bool BlocksPoint(const math::Vec2& point);
    bool IsOpaqueAt(const math::Vec2& point);
    UIWidget* FindNavigable();
    bool IsAnimating() const;
    bool HasMovers() const { return !movers.empty(); }
    const math::Vec2& GetPos() const { return pos; }
    const math::Vec2& GetSize() const { return size; }

    // Text.
    static void SetTextF(UIWidget* widget, const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string GetText() const;
    std::string GetDisplayText() const;
    void SetTextColor(float r, float g, float b, float a);
    void SetFont(const std::string& name);
    void SetHJust(const std::string& name);
    void SetSize(const math::Vec2& size);
    void FitTextHeight();

    // Images.
    void SetStateImage(int state, const std::string& file);
    void SetSpriteImage(int index, const std::string& file);
    void SetSkinElement(const std::string& name);
    UISkinElement* GetSkinElement() const { return skin.get(); }
    // The resource manager's pictures this widget and its children show, but those of sprite-set entries
    // kept resident.
    void GetFilePictures(std::vector<Image*>& out) const;

    // Events.
    bool SetEventHandler(int event, const EventHandler& handler);
    bool FireEvent(int event);
    bool FireHoverEvents();
    bool FireLeaveEvents();

    // Movers.
    void AddMover(UIMover* mover);
    void ClearMovers();
    void SkipMovers();
    // The same as SkipMovers: every mover ends at its next tick.
    void FinishMovers() { SkipMovers(); }

    // The process-wide name counters; tests start them again.
    static void ResetCountersForTests();

    UIManager* manager;
    UIWidget* parent;
    UISprite sprites[kStateSprites];
    int state = 0;
    UITextBox textBox;
    int type = kTypeWidget;
    std::string commands[kEventCount];
    UIEventCallback callbacks[kEventCount];
    std::string name;
    std::string tip;
    std::string sourceFile;
    bool mouseInside = false;
    bool enabled = true; // active: an inactive widget and its subtree get no input
    bool visible = true;
    bool draggable = false;
    bool playSoundEvent = true;
    bool noHoverSound = false;
    bool noClickSound = false;
    math::Vec2 uv1{0.0f, 0.0f};
    math::Vec2 uv2{1.0f, 1.0f};
    float rotation = 0.0f;
    float scale = 1.0f;
    uint32_t color = 0xFFFFFFFFu;
    bool entered = false;
    bool left = false;
    bool blockAll = false;
    std::vector<std::unique_ptr<UIMover>> movers;
    std::string next;
    std::string prev;
    bool password = false;
    bool useMask = false;
    int snapHorz = kSnapNone;
    int snapVert = kSnapNone;

protected:
    // Puts sprite index on the widget's rectangle and draws it; false without image.
    bool DrawSprite(int index, uint32_t drawColor);
    // Copies what Clone copies into a widget made by a kind's Clone.
    void CopyInto(UIWidget& copy) const;
    // "Clone_%i" with the clone counter, which then grows.
    static std::string NextCloneName();
    bool IsDragged() const;
    int SaveAdditive() const;

    math::Vec2 pos;
    math::Vec2 size;
    std::unique_ptr<UISkinElement> skin;

private:
    friend class UIBindings;

    bool AddChildAt(int where, const std::string& sibling, std::unique_ptr<UIWidget>& child);

    // The owners of handlers bound on this widget (UIBindings), told when it goes.
    std::vector<UIBindings*> binders;
};

} // namespace ui
