/*
 * Implements the base widget of the UI: a node of a tree that is built from Lua tables, updated,
 * drawn, copied and written back as Lua. A widget is itself the named list of its children and
 * owns them, so loading, ticking, drawing and snapping run down the tree by recursion. Positions
 * are stored in screen coordinates, while setters and files use positions relative to the parent,
 * so the parent must be set and placed before its children. Load builds the subtree, PostLoad then
 * resolves links by name, and after that Tick and Render run from the parent downwards, with the
 * first mover in the queue shaping both.
 */
#include "ui/ui_widget.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "foundation/write_lua.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "ui/sprite_set.h"
#include "ui/step_reveal.h"
#include "ui/ui_bindings.h"
#include "ui/ui_checkbox.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"
#include "ui/ui_progress.h"
#include "ui/ui_skin_set.h"
#include "ui/ui_slider.h"

namespace ui {

namespace {

int unnamedCounter = 1;
int cloneCounter = 0;

// The index is the widget's type id, so the order must match the kType constants: id 0 is "widget"
// and id 16 is "list".
const char* const kTypeNames[20] = {"widget",     "progress", "slider",   "verslider", "dropdown",
                                    "multiline",  "checkbox", "flash",    "video",     "movie",
                                    "partsys",    "part2d",   "calendar", "graph",     "polyline",
                                    "flexeffect", "list",     "biped",    "drag",      "roller"};

// Indexed by event id. The strings are also the keys under which Load reads and Save writes the
// commands, so changing a spelling here would lose the commands in existing files.
const char* const kEventNames[kEventCount] = {
    "on_load",       "gain_focus", "loose_focus", "drag",          "drop",          "mouse_over",
    "mouse_off",     "hoover",     "lmb_click",   "lmb_dbl_click", "lmb_repeat",    "rmb_click",
    "rmb_dbl_click", "rmb_repeat", "lmb_release", "rmb_release",   "slider_change", "clip_ended",
    "text_enter",    "text_input", "selected",    "up_key",        "down_key",      "left_key",
    "right_key",     "tab_key",    "graph_risen", "graph_dropped"};

// Formats in two passes: the first only measures, the second writes. An empty result and a
// formatting error both give an empty string.
std::string FormatV(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up the argument list it is given, so it gets a copy and args stays
    // fresh for the second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return std::string();
    // One extra character leaves room for the terminating zero that vsnprintf writes; the resize
    // below takes it off again.
    std::string out(size_t(length) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(size_t(length));
    return out;
}

// A channel as written to a file. Reading multiplies by 255 and drops the fraction, and the file keeps
// six decimals, so byte / 255 could read back one lower (127 / 255 is written 0.498039): the middle of
// the byte's range reads back the same byte, and the ends stay 0 and 1.
float SavedChannel(uint32_t byte) {
    if (byte == 0 || byte == 255)
        return float(byte) / 255.0f;
    // For 127 this gives 127.5 / 255 = 0.5, which is read back as 127.5 and cut to 127.
    return (float(byte) + 0.5f) / 255.0f;
}

// The packed colour holds alpha in the top byte, then red, green and blue, while the Color
// constructor takes alpha last.
math::Color Unpack(uint32_t c) {
    return math::Color(SavedChannel((c >> 16) & 0xFF), SavedChannel((c >> 8) & 0xFF), SavedChannel(c & 0xFF),
                       SavedChannel((c >> 24) & 0xFF));
}

// One set of snap ids serves both axes: kSnapLeft also means top and kSnapRight also means bottom.
// Only the text is lowered before comparing, so low and high must be passed in lower case. An
// unknown word means no snapping.
int ParseSnap(const std::string& text, const char* low, const char* high) {
    const std::string lower = util::ToLower(text);
    if (lower == low)
        return UIWidget::kSnapLeft;
    if (lower == "center")
        return UIWidget::kSnapCenter;
    if (lower == high)
        return UIWidget::kSnapRight;
    return UIWidget::kSnapNone;
}

// The reverse of ParseSnap. kSnapNone would fall into the default case and come out as "right" or
// "bottom", so callers must test for it first, as Save does.
const char* SnapName(int snap, bool horizontal) {
    switch (snap) {
    case UIWidget::kSnapLeft:
        return horizontal ? "left" : "top";
    case UIWidget::kSnapCenter:
        return "center";
    default:
        return horizontal ? "right" : "bottom";
    }
}

} // namespace

// Stores the parent pointer only; the widget joins the parent's child list, and so its ownership,
// through AddChild.
UIWidget::UIWidget(UIWidget* owner, const std::string& widgetName)
    : num::NamedList<UIWidget*>(true, true), manager(&UIManager::Instance()), parent(owner),
      name(widgetName) {
    textBox.owner = this;
}

UIWidget::~UIWidget() {
    // The binding sets hold pointers to this widget and must drop them before it goes.
    for (UIBindings* owner : binders)
        owner->Forget(this);
    // Children first (the list owns them), then the rest.
    DeleteAll();
    movers.clear();
    skin.reset();
    // The stored pointer is compared with the current manager before it is used, so a widget that
    // outlives its manager does not call into it.
    if (UIManager::Current() == manager && manager)
        manager->Forget(this);
    StepReveal::ForgetWidget(this);
}

// Generated names start again at Noname_widget1 and Clone_0, which makes them predictable from one
// test to the next.
void UIWidget::ResetCountersForTests() {
    unnamedCounter = 1;
    cloneCounter = 0;
}

// ---------------------------------------------------------------------------------------------------
// Tree

bool UIWidget::AddChildAt(int where, const std::string& sibling, std::unique_ptr<UIWidget>& child) {
    // False means there was no child or it had no name. True does not prove that the child was
    // added: the list may have refused it, and then the caller's pointer is still set and still
    // owns the widget.
    if (!child || child->name.empty())
        return false;
    child->parent = this;
    bool added;
    if (where == 0)
        added = AddTail(child->name, child.get());
    else if (where == 1)
        added = AddHead(child->name, child.get());
    else
        added = AddBefore(sibling, child->name, child.get());
    // Ownership passes to the list only on success; releasing earlier would leak a refused child.
    if (added)
        child.release();
    return true;
}

bool UIWidget::AddChild(std::unique_ptr<UIWidget>& child) {
    return AddChildAt(0, std::string(), child);
}

bool UIWidget::AddChildFront(std::unique_ptr<UIWidget>& child) {
    return AddChildAt(1, std::string(), child);
}

bool UIWidget::AddChildBefore(const std::string& sibling, std::unique_ptr<UIWidget>& child) {
    return AddChildAt(2, sibling, child);
}

// Replaces the contents of out with plain pointers to the direct children; the list keeps owning
// them.
void UIWidget::GetChildren(std::vector<UIWidget*>& out) const {
    out.clear();
    for (const auto& e : Entries())
        out.push_back(e.item);
}

UIWidget* UIWidget::GetRoot() {
    UIWidget* w = this;
    while (w->parent)
        w = w->parent;
    return w;
}

// Searches depth first in list order, starting with this widget itself, and the first match wins.
// Names are compared by hash, not character by character.
UIWidget* UIWidget::FindChild(const std::string& childName) {
    if (util::HashName(name, true) == util::HashName(childName, true))
        return this;
    for (const auto& e : Entries())
        if (UIWidget* found = e.item->FindChild(childName))
            return found;
    return nullptr;
}

UIWidget* UIWidget::FindChildF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string childName = FormatV(format, args);
    va_end(args);
    return FindChild(childName);
}

// Only the first widget of that name is looked at. If it has another type the answer is null, even
// when a progress bar of the same name lies deeper in the tree.
UIProgress* UIWidget::FindProgress(const std::string& childName) {
    UIWidget* w = FindChild(childName);
    return w && w->type == kTypeProgress ? dynamic_cast<UIProgress*>(w) : nullptr;
}

UISlider* UIWidget::FindSlider(const std::string& childName) {
    UIWidget* w = FindChild(childName);
    return w && w->type == kTypeSlider ? dynamic_cast<UISlider*>(w) : nullptr;
}

UICheckBox* UIWidget::FindCheckBox(const std::string& childName) {
    UIWidget* w = FindChild(childName);
    return w && w->type == kTypeCheckBox ? dynamic_cast<UICheckBox*>(w) : nullptr;
}

UIWidget* UIWidget::FindList(const std::string& childName) {
    UIWidget* w = FindChild(childName);
    return w && w->type == kTypeList ? w : nullptr;
}

std::string UIWidget::TypeName(int id) {
    return id >= 0 && id < 20 ? kTypeNames[id] : "widget";
}

std::string UIWidget::EventName(int id) {
    return id >= 0 && id < kEventCount ? kEventNames[id] : "unknown";
}

// ---------------------------------------------------------------------------------------------------
// State

bool UIWidget::IsShown() const {
    for (const UIWidget* w = this; w; w = w->parent)
        if (!w->enabled || !w->visible)
            return false;
    return true;
}

bool UIWidget::IsVisibleInTree() const {
    for (const UIWidget* w = this; w; w = w->parent)
        if (!w->visible)
            return false;
    return true;
}

// The inverse of SetPos: Save writes this value and Load hands it back to SetPos, which adds the
// parent's position again.
math::Vec2 UIWidget::GetRelativePos() const {
    return parent ? pos - parent->pos : pos;
}

// A hidden widget answers false for its whole subtree, even with movers queued. A finished mover
// still counts until Tick removes it.
bool UIWidget::IsAnimating() const {
    if (!visible)
        return false;
    if (!movers.empty())
        return true;
    for (const auto& e : Entries())
        if (e.item->IsAnimating())
            return true;
    return false;
}

bool UIWidget::IsDragged() const {
    return manager && manager->dragged == this;
}

// States other than 1 and 2 share sprite 0, the one that also stands in when a state has no image.
int UIWidget::StateToSpriteIndex(int s) const {
    return s == 1 ? 1 : (s == 2 ? 2 : 0);
}

bool UIWidget::HasImage() {
    if (skin)
        return true;
    return sprites[StateToSpriteIndex(state)].HasImage() || sprites[0].HasImage();
}

// ---------------------------------------------------------------------------------------------------
// Geometry, colour and text

void UIWidget::SetPos(const math::Vec2& p) {
    const math::Vec2 old = pos;
    pos = parent ? p + parent->pos : p;
    textBox.SetRect(pos, size);
    // By now pos is the new position, so a child's old offset is its own pos minus old, and its
    // SetPos adds the new pos to that. When the parent goes from 0.1 to 0.3, a child at 0.15 has
    // offset 0.05 and lands at 0.35, and the same happens further down.
    for (const auto& e : Entries())
        e.item->SetPos(e.item->pos - old);
}

void UIWidget::SetScreenPos(const math::Vec2& p) {
    // SetPos adds the parent's position, so it is taken off here first.
    SetPos(parent ? p - parent->pos : p);
}

void UIWidget::SetSize(const math::Vec2& newSize) {
    size = newSize;
    textBox.SetRect(pos, size);
}

void UIWidget::SetColor(float r, float g, float b, float a) {
    color = math::PackColor(r, g, b, a);
}

void UIWidget::SetTextColor(float r, float g, float b, float a) {
    textBox.color = math::PackColor(r, g, b, a);
}

void UIWidget::SetFont(const std::string& fontName) {
    textBox.SetFont(fontName);
}

void UIWidget::SetHJust(const std::string& justName) {
    textBox.hJust = UITextBox::ParseHJust(justName);
    textBox.ApplyJustification();
}

void UIWidget::SetText(const std::string& text) {
    std::wstring wide = util::ToWide(text);
    // The limit of 1024 characters holds for narrow text and so for SetTextF too; SetTextW takes
    // any length.
    if (wide.size() > 1024)
        wide.resize(1024);
    SetTextW(wide);
}

void UIWidget::SetTextW(const std::wstring& text) {
    textBox.owner = this;
    textBox.SetRect(pos, size);
    textBox.SetText(text);
}

void UIWidget::SetTextKey(const std::string& key) {
    SetTextKeyW(util::ToWide(key));
}

void UIWidget::SetTextKeyW(const std::wstring& key) {
    textBox.AppendKey(key);
}

void UIWidget::SetTextF(UIWidget* widget, const char* format, ...) {
    if (!widget)
        return;
    va_list args;
    va_start(args, format);
    const std::string text = FormatV(format, args);
    va_end(args);
    widget->SetText(text);
}

std::string UIWidget::GetText() const {
    return util::ToNarrow(textBox.GetSourceText());
}

std::string UIWidget::GetDisplayText() const {
    return util::ToNarrow(textBox.GetDisplayText());
}

// Keeps the width and sets the height from the text. An empty display text leaves the size alone.
void UIWidget::FitTextHeight() {
    if (textBox.GetDisplayText().empty())
        return;
    // The text is measured in a box of height 1 so that the old height cannot limit the result. A
    // measured height of 0.12 then gives a widget 0.13 high.
    SetSize(math::Vec2(size.x, 1.0f));
    textBox.Refresh();
    SetSize(math::Vec2(size.x, textBox.measuredSize.y + 0.01f));
}

void UIWidget::RefreshText() {
    textBox.Refresh();
    for (const auto& e : Entries())
        e.item->RefreshText();
}

void UIWidget::RefreshFont() {
    textBox.SetFont(textBox.GetFontName());
    for (const auto& e : Entries())
        e.item->RefreshFont();
}

// ---------------------------------------------------------------------------------------------------
// Images

void UIWidget::SetStateImage(int s, const std::string& file) {
    SetSpriteImage(StateToSpriteIndex(s), file);
}

void UIWidget::SetSpriteImage(int index, const std::string& file) {
    if (index < 0 || index >= kStateSprites)
        return;
    // The mask is built from the image just loaded, so it must follow Load. It is built only if
    // useMask is already set; setting the flag later does not make one.
    sprites[index].Load(file);
    if (useMask)
        sprites[index].BuildHitMask();
}

// An empty name just removes the skin, and the widget goes back to its state sprites.
void UIWidget::SetSkinElement(const std::string& skinName) {
    skin.reset();
    if (!skinName.empty())
        skin = UISkinSet::Instance().CreateElement(skinName);
}

void UIWidget::ReloadLocalizedImages() {
    for (UISprite& s : sprites)
        s.ReloadLocalizedImage();
    for (const auto& e : Entries())
        e.item->ReloadLocalizedImages();
}

// Appends to out without clearing it, since the recursion collects the whole subtree in one
// vector. Sprites whose entry carries kForce and images that cannot be shared are left out.
void UIWidget::GetFilePictures(std::vector<Image*>& out) const {
    for (const UISprite& s : sprites) {
        const SpriteInstance* entry = s.GetEntry();
        if (entry && entry->Has(SpriteInstance::kForce))
            continue;
        if (Image* picture = s.GetImage(); picture && picture->IsShareable())
            out.push_back(picture);
    }
    for (const auto& e : Entries())
        e.item->GetFilePictures(out);
}

// Draws all state sprites of the subtree once, not just the current one, and hidden widgets too.
// The zero time step keeps animations where they are.
void UIWidget::WarmUp() {
    for (UISprite& s : sprites) {
        s.Update(0.0f);
        s.Render();
    }
    for (const auto& e : Entries())
        e.item->WarmUp();
}

// ---------------------------------------------------------------------------------------------------
// Movers

void UIWidget::AddMover(UIMover* mover) {
    if (mover)
        movers.emplace_back(mover);
}

void UIWidget::ClearMovers() {
    movers.clear();
}

// Skips the whole queue but removes nothing; finished movers are erased by the next Tick.
void UIWidget::SkipMovers() {
    for (auto& mover : movers)
        mover->Skip();
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle

bool UIWidget::Init(const std::string& widgetName, const math::Vec2& p, const math::Vec2& s) {
    SetPos(p);
    SetSize(s);
    uv1 = math::Vec2(0.0f, 0.0f);
    uv2 = math::Vec2(1.0f, 1.0f);
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    rotation = 0.0f;
    textBox.rotation = 0.0f;
    name = widgetName;
    textBox.SetFont(manager->defaultFontName);
    SetTextW(std::wstring());
    enabled = true;
    for (int i = 0; i < 3; ++i) {
        sprites[i].uv1 = uv1;
        sprites[i].uv2 = uv2;
    }
    sourceFile = "unknown";
    return true;
}

// The order of reading matters. The position comes before the children, who are placed relative to
// it; the UVs come before the images that use them; skin and images come before the size, which
// may depend on them; font, box and alignment are set before the text.
bool UIWidget::Load(const script::LuaObject& table) {
    math::Vec2 p;
    script::GetVec2(p, table, "Pos", math::Vec2(0.0f, 0.0f));
    SetPos(p);
    script::GetVec2(uv1, table, "UV1", math::Vec2(0.0f, 0.0f));
    script::GetVec2(uv2, table, "UV2", math::Vec2(1.0f, 1.0f));
    playSoundEvent = script::GetBool(table, "PlaySoundEvent", true);
    noHoverSound = script::GetBool(table, "DisableOverSound", false);
    noClickSound = script::GetBool(table, "DisableClickSound", false);
    script::GetString(next, table, "Next", "");
    password = script::GetBool(table, "IsPassword", false);
    textBox.password = password;
    blockAll = script::GetBool(table, "BlockAll", false);
    math::Color c;
    script::GetColor(c, table, "Color", math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    SetColor(c.r, c.g, c.b, c.a);
    math::Color textColor;
    script::GetColor(textColor, table, "TextColor", math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    rotation = script::GetFloat(table, "Rotation", 0.0f);
    textBox.rotation = rotation;
    std::string skinName;
    script::GetString(skinName, table, "SkinElement", "");
    if (!skinName.empty())
        SetSkinElement(skinName);
    useMask = script::GetBool(table, "UseMask", false);
    std::string images[3];
    script::GetString(images[1], table, "MouseOver", "");
    script::GetString(images[0], table, "MouseOff", "");
    script::GetString(images[2], table, "MouseClick", "");
    for (int s = 0; s < 3; ++s) {
        if (images[s].empty())
            continue;
        UISprite& sprite = sprites[StateToSpriteIndex(s)];
        sprite.Setup(images[s], uv1, uv2, false);
        if (useMask)
            sprite.BuildHitMask();
        // Keeps the image's own size, which serves below as the widget's size when the table gives
        // none.
        sprite.GetSize(sprite.size, 1.0f);
    }
    math::Vec2 s;
    script::GetVec2(s, table, "Size", math::Vec2(0.0f, 0.0f));
    if (skin)
        s = skin->ClampSize(s);
    // Only a size close to zero in both directions is replaced, after the skin has had its say: by
    // the size of the MouseOff image, or by 0.3 x 0.3 without one. A size of (0, 0.2) has length
    // 0.2 and stays.
    if (s.Length() < 0.0001f)
        s = sprites[0].HasImage() ? sprites[0].size : math::Vec2(0.3f, 0.3f);
    SetSize(s);
    script::GetString(name, table, "Name", "");
    // A widget needs a name because AddChildAt refuses a child without one.
    if (name.empty())
        name = util::Format("Noname_widget%i", unnamedCounter++);
    std::string fontName;
    script::GetString(fontName, table, "Font", manager->defaultFontName);
    textBox.SetFont(fontName);
    textBox.scale = script::GetFloat(table, "FontScale", 1.0f);
    script::GetVec2(textBox.border, table, "BorderSize", math::Vec2(0.005f, 0.005f));
    textBox.SetRect(pos, size);
    std::string hJust, vJust;
    script::GetString(hJust, table, "HJust", "");
    script::GetString(vJust, table, "VJust", "");
    const int maxInput = script::GetInt(table, "MaxInput", 0);
    // Zero, a negative number or a missing key keeps the limit the text box already has.
    if (maxInput > 0)
        textBox.maxInput = maxInput;
    if (script::GetBool(table, "CanEdit", false))
        textBox.SetEditable(true);
    textBox.SetMultiLine(script::GetBool(table, "CanEditMultiline", false));
    SetTextColor(textColor.r, textColor.g, textColor.b, textColor.a);
    if (!hJust.empty()) {
        textBox.hJust = UITextBox::ParseHJust(hJust);
        textBox.ApplyJustification();
    }
    if (!vJust.empty()) {
        textBox.vJust = UITextBox::ParseVJust(vJust);
        textBox.ApplyJustification();
    }
    std::string text;
    script::GetString(text, table, "Text", "");
    SetText(text);
    textBox.underline = script::GetBool(table, "Underline", false);
    const bool additive = script::GetBool(table, "Additive", false);
    for (UISprite& sprite : sprites)
        sprite.additive = additive;
    for (int id = 0; id < kEventCount; ++id) {
        const script::LuaObject command = table.GetByName(kEventNames[id]);
        if (command.IsString())
            commands[id] = command.GetString();
    }
    const script::LuaObject children = table.GetByName("Children");
    if (children.IsTable()) {
        const int count = children.GetCount();
        // Lua arrays count from 1, so the last index is count itself.
        for (int i = 1; i <= count; ++i) {
            // The child gets this widget as its parent at creation, so that its position can be
            // worked out from a pos that is already final. One child that fails is logged and the
            // others still load.
            std::unique_ptr<UIWidget> child = manager->CreateFromTable(children.GetByIndex(i), this);
            if (!child) {
                ELOG(MSG_WARNING) << "Unable to create child!";
                continue;
            }
            // A child whose name is taken is not kept.
            AddChild(child);
        }
    }
    // Both are read as numbers, as the files always had them: a boolean here keeps the default.
    draggable = script::GetInt(table, "CanDrag", 0) != 0;
    // Only the value 1 enables the widget; 2 would disable it just as 0 does.
    enabled = script::GetInt(table, "Active", 1) == 1;
    script::GetString(tip, table, "Tip", "");
    std::string snap;
    script::GetString(snap, table, "SnapToHorz", "none");
    snapHorz = ParseSnap(snap, "left", "right");
    script::GetString(snap, table, "SnapToVert", "none");
    snapVert = ParseSnap(snap, "top", "bottom");
    // Fired last, when the commands are read and the children exist, so a handler finds the
    // finished widget.
    FireEvent(kEventOnLoad);
    return true;
}

// Run after the whole tree is loaded, because next is a name that may belong to a widget created
// later. If A names B as next, B gets A as prev; when several widgets name the same target, the
// last one visited stays. A name that is not found is ignored.
void UIWidget::PostLoad() {
    for (const auto& e : Entries())
        e.item->PostLoad();
    if (next.empty())
        return;
    UIWidget* root = parent ? parent->GetRoot() : this;
    if (UIWidget* target = root->FindChild(next))
        target->prev = name;
}

// The file holds one flag for the whole widget, and the first sprite with an image decides it;
// Load gives it to all sprites.
int UIWidget::SaveAdditive() const {
    for (const UISprite& s : sprites)
        if (s.HasImage())
            return s.additive ? 1 : 0;
    return 0;
}

// Writes the keys that Load reads. Many are left out while they hold their default, so a default
// changed in Load must be changed here too, or saved files will read back differently.
bool UIWidget::Save(script::WriteLua& w) {
    w.WriteString("Name", name);
    w.WriteString("Font", textBox.GetFontName());
    w.WriteFloat("FontScale", textBox.scale);
    w.WriteWString("Text", textBox.GetSourceText());
    w.WriteInt("Underline", textBox.underline ? 1 : 0);
    w.WriteInt("BlockAll", blockAll ? 1 : 0);
    if (skin)
        w.WriteString("SkinElement", skin->GetName());
    if (useMask)
        w.WriteInt("UseMask", 1);
    w.WriteVec2("BorderSize", textBox.border);
    w.WriteVec2("Pos", GetRelativePos());
    w.WriteVec2("Size", size);
    w.WriteVec2("UV1", uv1);
    w.WriteVec2("UV2", uv2);
    w.WriteColor("Color", Unpack(color));
    w.WriteInt("Additive", SaveAdditive());
    w.WriteFloat("Rotation", rotation);
    if (!next.empty())
        w.WriteString("Next", next);
    // An id outside 0 to 2 has no name in the file; the key is left out and Load then keeps the
    // box's own alignment.
    if (textBox.hJust >= 0 && textBox.hJust <= 2)
        w.WriteString("HJust", UITextBox::HJustName(textBox.hJust));
    if (textBox.vJust >= 0 && textBox.vJust <= 2)
        w.WriteString("VJust", UITextBox::VJustName(textBox.vJust));
    if (textBox.maxInput != UITextBox::kDefaultMaxInput)
        w.WriteInt("MaxInput", textBox.maxInput);
    if (textBox.editable)
        w.WriteInt("CanEdit", 1);
    if (textBox.multiLine)
        w.WriteInt("CanEditMultiline", 1);
    if (draggable)
        w.WriteInt("CanDrag", 1);
    if (!enabled)
        w.WriteInt("Active", 0);
    if (password)
        w.WriteInt("IsPassword", 1);
    if (!playSoundEvent)
        w.WriteInt("PlaySoundEvent", 0);
    if (noHoverSound)
        w.WriteInt("DisableOverSound", 1);
    if (noClickSound)
        w.WriteInt("DisableClickSound", 1);
    w.WriteColor("TextColor", Unpack(textBox.color));
    w.WriteString("Type", GetTypeName());
    if (sprites[0].HasImage())
        w.WriteString("MouseOff", sprites[0].GetName());
    if (sprites[1].HasImage())
        w.WriteString("MouseOver", sprites[1].GetName());
    if (sprites[2].HasImage())
        w.WriteString("MouseClick", sprites[2].GetName());
    if (snapHorz != kSnapNone)
        w.WriteString("SnapToHorz", SnapName(snapHorz, true));
    if (snapVert != kSnapNone)
        w.WriteString("SnapToVert", SnapName(snapVert, false));
    SaveExtra(w);
    for (int id = 0; id < kEventCount; ++id)
        if (!commands[id].empty())
            w.WriteString(kEventNames[id], commands[id]);
    if (!Empty()) {
        w.BeginTable("Children");
        for (const auto& e : Entries()) {
            // The name line reads as a comment: each child becomes an anonymous array entry.
            w.BeginTable("-- Child entry");
            e.item->Save(w);
            w.EndTable(true);
        }
        w.EndTable(true);
    }
    return true;
}

// Writes nothing for a plain widget. Save calls it inside the widget's own table, between the snap
// settings and the event commands, and ignores the result.
bool UIWidget::SaveExtra(script::WriteLua&) {
    return true;
}

// Copies settings, text, commands, callbacks, skin and images into a widget that already has its
// name. Children and movers are not copied.
void UIWidget::CopyInto(UIWidget& copy) const {
    copy.manager = manager;
    copy.parent = parent;
    copy.state = state;
    copy.textBox = textBox;
    // The assignment above replaces the whole text box, so the owner is set again to point at the
    // copy and not at this widget.
    copy.textBox.owner = &copy;
    copy.type = type;
    copy.tip = tip;
    copy.sourceFile = sourceFile;
    copy.mouseInside = mouseInside;
    copy.enabled = enabled;
    copy.draggable = draggable;
    copy.pos = pos;
    copy.size = size;
    copy.uv1 = uv1;
    copy.uv2 = uv2;
    copy.rotation = rotation;
    copy.scale = scale;
    copy.color = color;
    copy.entered = entered;
    copy.left = left;
    copy.blockAll = blockAll;
    copy.next = next;
    // A multi-line box comes out editable in the copy even if only its multi-line flag was set
    // here.
    copy.textBox.editable = textBox.editable || textBox.multiLine;
    copy.textBox.multiLine = textBox.multiLine;
    copy.textBox.maxInput = textBox.maxInput;
    copy.password = password;
    copy.textBox.password = password;
    copy.useMask = useMask;
    for (int i = 0; i < kEventCount; ++i) {
        copy.commands[i] = commands[i];
        copy.callbacks[i] = callbacks[i];
    }
    // The binding sets that know this widget are told of the copy, so that they can cover it as
    // well.
    for (UIBindings* owner : binders)
        owner->Adopt(this, &copy);
    if (skin)
        copy.skin = UISkinSet::Instance().CreateElement(skin->GetName());
    // The same rule as in SaveAdditive: the first sprite with an image decides the flag for all
    // sprites of the copy.
    bool additive = false;
    for (const UISprite& s : sprites) {
        if (s.HasImage()) {
            additive = s.additive;
            break;
        }
    }
    for (int i = 0; i < kStateSprites; ++i) {
        if (sprites[i].GetName().empty())
            continue;
        copy.sprites[i].Setup(sprites[i].GetName(), sprites[i].uv1, sprites[i].uv2, additive);
        if (useMask)
            copy.sprites[i].BuildHitMask();
    }
}

std::string UIWidget::NextCloneName() {
    return util::Format("Clone_%i", cloneCounter++);
}

// The copy points to the same parent but is not in its child list; the caller owns it until it is
// added. Its generated name keeps it from clashing with the original there.
std::unique_ptr<UIWidget> UIWidget::Clone() {
    auto copy = std::make_unique<UIWidget>(parent, NextCloneName());
    CopyInto(*copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------------
// Per frame

bool UIWidget::Tick(float dt) {
    // Movers run before the visibility test, so a hidden widget's own movers still advance. Its
    // children are not ticked at all.
    if (!movers.empty()) {
        // Going from the back keeps the indices still to be visited valid after an erase: with
        // movers 1 and 2 of three done, 2 goes first, then 1, and 0 is untouched. A finished mover
        // stays while runningCommand is set, so it is not destroyed during its own command.
        for (size_t i = movers.size(); i-- > 0;)
            if (movers[i]->done && !movers[i]->runningCommand)
                movers.erase(movers.begin() + long(i));
        // Only the front mover advances. A finished one that was kept above holds up the queue
        // until it can be erased.
        if (!movers.empty() && !movers.front()->done) {
            UIMover* first = movers.front().get();
            first->Tick(dt);
            // A mover that finishes in this tick is skipped to its end at once and erased in the
            // next tick.
            if (first->done)
                first->Skip();
        }
    }
    if (!visible)
        return false;
    // These two flags last until the next tick of a visible widget, so they must be read before
    // it.
    entered = false;
    left = false;
    UISprite& current = sprites[StateToSpriteIndex(state)];
    if (current.HasImage())
        current.Update(dt);
    else
        sprites[0].Update(dt);
    for (const auto& e : Entries())
        e.item->Tick(dt);
    return true;
}

// Answers false when the sprite has no image, which Render uses to fall back to sprite 0. The
// rectangle is set at each draw, so moving or resizing the widget need not touch its sprites.
bool UIWidget::DrawSprite(int index, uint32_t drawColor) {
    UISprite& sprite = sprites[index];
    if (!sprite.HasImage())
        return false;
    sprite.SetRect(pos, size, rotation, scale, drawColor);
    sprite.Render();
    return true;
}

bool UIWidget::Render(bool force) {
    // With force, hidden and dragged widgets are drawn too, and the flag is passed on to the whole
    // subtree.
    if (!force && (!visible || IsDragged()))
        return false;
    ++manager->widgetsDrawn;
    // PreRender and PostRender enclose the widget, its text and its children, so the front mover's
    // effect covers all of them. The queue must not change in between, or the two calls would
    // reach different movers.
    if (!movers.empty())
        movers.front()->PreRender();
    if (skin)
        skin->Render(state, pos, size, color);
    else if (!DrawSprite(StateToSpriteIndex(state), color))
        DrawSprite(0, color);
    textBox.Render();
    for (const auto& e : Entries())
        e.item->Render(force);
    if (!movers.empty())
        movers.front()->PostRender();
    return true;
}

// Draws nothing itself and only passes the call on. Unlike Render, it also stops at a disabled
// widget.
void UIWidget::RenderOverlay() {
    if (!visible || !enabled)
        return;
    for (const auto& e : Entries())
        e.item->RenderOverlay();
}

void UIWidget::StopMedia() {
    for (const auto& e : Entries())
        e.item->StopMedia();
}

// Places the widget against the edges or centre of a region given in screen coordinates. In a
// region from 0 to 1, a widget 0.4 wide goes to x = 0 for left, 0.3 for center and 0.6 for right.
// An axis without a snap keeps its position.
void UIWidget::ApplySnap(const math::Vec2& min, const math::Vec2& max) {
    math::Vec2 p = pos;
    if (snapHorz == kSnapLeft)
        p.x = min.x;
    else if (snapHorz == kSnapCenter)
        p.x = (min.x + max.x - size.x) / 2.0f;
    else if (snapHorz == kSnapRight)
        p.x = max.x - size.x;
    if (snapVert == kSnapLeft)
        p.y = min.y;
    else if (snapVert == kSnapCenter)
        p.y = (min.y + max.y - size.y) / 2.0f;
    else if (snapVert == kSnapRight)
        p.y = max.y - size.y;
    if (snapHorz != kSnapNone || snapVert != kSnapNone)
        SetScreenPos(p);
    if (Empty())
        return;
    // Children snap within the part of this widget that lies inside the region, taken from pos
    // after the move above. A widget at 0.8 and 0.4 wide in a region ending at 1 passes on 0.8 to
    // 1, so a right-snapped child 0.1 wide lands at 0.9 and not beyond the edge.
    const math::Vec2 cutMin(std::max(min.x, pos.x), std::max(min.y, pos.y));
    const math::Vec2 cutMax(std::min(max.x, pos.x + size.x), std::min(max.y, pos.y + size.y));
    for (const auto& e : Entries())
        e.item->ApplySnap(cutMin, cutMax);
}

} // namespace ui
