// The transient backdrop of table boards: its picture, its drifting elements and their tables.
#include "hom/minigame/transient_backdrop.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "foundation/write_lua.h"
#include "graphics/image.h"

namespace table {

// The two axes are capped separately: a 2048 by 768 picture on a 1024 by 768 screen gives (0.5,
// 1.0). An image size of zero or less gives the full area, which also keeps the divisions below
// from dividing by zero.
math::Vec2 ScreenTextureArea(int imageWidth, int imageHeight) {
    if (imageWidth <= 0 || imageHeight <= 0) {
        return math::Vec2(1.0f, 1.0f);
    }
    return math::Vec2(std::min(1.0f, screen::values.Width() / float(imageWidth)),
                      std::min(1.0f, screen::values.Height() / float(imageHeight)));
}

// Needs the loaded image for its pixel size, so it has to come after the sprite's Setup; without
// an image the texture corners stay as they are.
void FitTextureToScreen(ui::UISprite& sprite) {
    const Image* image = sprite.GetImage();
    if (image == nullptr || sprite.GetEntry() != nullptr) {
        return;
    }
    sprite.uv1 = math::Vec2(0.0f, 0.0f);
    sprite.uv2 = ScreenTextureArea(image->GetWidth(), image->GetHeight());
}

namespace {

math::Vec2 NaturalSize(const ui::UISprite& sprite) {
    math::Vec2 size;
    sprite.GetSize(size, 1.0f);
    return size;
}

bool IsFinite(const math::Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

// Element ---------------------------------------------------------------------------------------------

TransientElement::TransientElement(TransientBackdrop* owner) : backdrop(owner) {}

TransientElement::~TransientElement() = default;

// The name is kept apart from the sprite, and the result of the sprite's Setup is not checked. An
// element whose picture did not load therefore stays in the list, is skipped by Render and is
// still written back under its name.
void TransientElement::Setup(const std::string& image, const math::Vec2& pos, const math::Vec2& dir) {
    imageName = image;
    sprite.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    sprite.size = NaturalSize(sprite);
    startPosition = pos;
    position = pos;
    direction = dir;
}

// The result tells only about the sprite's own update, not about movement. An element with a zero
// direction leaves before the wrap test, so one placed off screen stays there.
bool TransientElement::Tick(float dt, bool drift) {
    const bool advanced = sprite.Update(dt);
    if (!drift || direction.Length() == 0.0f) {
        return advanced;
    }
    position += direction * dt;
    const math::Vec2 size = NaturalSize(sprite);
    // With a width of 0.2, an element moving right past 1.0 restarts at -0.2, and one moving left
    // restarts at 1.0 once its position is below -0.2. Both restart points lie exactly on the
    // limit, and the strict comparisons keep them from wrapping again. The overshoot is dropped.
    if (position.x > 1.0f) {
        position.x = -size.x;
    } else if (position.x + size.x < 0.0f) {
        position.x = 1.0f;
    }
    // The vertical axis wraps by itself, so a diagonal element can wrap on both in one tick.
    if (position.y > 1.0f) {
        position.y = -size.y;
    } else if (position.y + size.y < 0.0f) {
        position.y = 1.0f;
    }
    return advanced;
}

bool TransientElement::Render() {
    if (!visible || !sprite.HasImage()) {
        return false;
    }
    // The rectangle is set here and not in Tick, so HitTest follows what was drawn last, not a
    // position that has moved since.
    sprite.SetRect(position, NaturalSize(sprite), 0.0f, 1.0f, 0xFFFFFFFFu);
    return sprite.Render();
}

bool TransientElement::HitTest(const math::Vec2& point) const {
    return visible && sprite.HitTestBounds(point, false);
}

// Backdrop --------------------------------------------------------------------------------------------

TransientBackdrop::TransientBackdrop() = default;

TransientBackdrop::~TransientBackdrop() {
    ClearAll();
}

void TransientBackdrop::Clear() {
    ClearAll();
}

void TransientBackdrop::ClearAll() {
    // Swapping with a temporary frees the list's memory too, which clear() need not do. The member
    // is already empty when the elements are destroyed at the end of this statement. Pointers
    // handed out by AddElement or ElementAt are invalid from here on.
    std::vector<std::unique_ptr<TransientElement>>().swap(elements);
    sprite.Release();
}

void TransientBackdrop::Tick(float dt, bool drift) {
    if (sprite.HasImage()) {
        sprite.Update(dt);
    }
    // By index: an element's tick may change the list.
    for (size_t i = 0; i < elements.size(); ++i) {
        elements[i]->Tick(dt, drift);
    }
}

bool TransientBackdrop::Render() {
    if (!sprite.HasImage()) {
        return false;
    }
    return sprite.Render();
}

void TransientBackdrop::RenderElements() {
    // Drifting images move by fractions of a pixel: snapping would make them judder.
    const bool snap = screen::values.pixelSnap;
    // The setting is shared by all drawing, so a return added between here and the restore below
    // would leave snapping off for whatever is drawn next.
    screen::values.pixelSnap = false;
    for (size_t i = 0; i < elements.size(); ++i) {
        elements[i]->Render();
    }
    screen::values.pixelSnap = snap;
}

// The picture goes first so that the elements lie over it. Both calls are virtual, so a derived
// backdrop's versions are used.
void TransientBackdrop::RenderAll() {
    Render();
    RenderElements();
}

void TransientBackdrop::SetBackgroundImage(const std::string& name) {
    if (!sprite.Setup(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false)) {
        return;
    }
    // Runs after Setup because the texture area is worked out from the loaded image's pixel size.
    FitTextureToScreen(sprite);
    sprite.SetRect(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0.0f, 1.0f, 0xFFFFFFFFu);
}

TransientElement* TransientBackdrop::AddElement(const std::string& image, const math::Vec2& pos,
                                                const math::Vec2& dir, int layer) {
    auto made = std::make_unique<TransientElement>(this);
    made->Setup(image, pos, dir);
    made->layer = layer;
    // Taken before the move below, which leaves the unique_ptr empty. The pointer does not own the
    // element, but it survives growth of the list, since only the unique_ptrs move.
    TransientElement* raw = made.get();
    // Inserting before the first higher layer keeps the list in ascending order: a new layer 0
    // element in a list of layers 0, 0, 2 becomes the third. Changing an element's layer later
    // does not move it.
    auto at =
        std::find_if(elements.begin(), elements.end(), [layer](const auto& e) { return e->layer > layer; });
    elements.insert(at, std::move(made));
    return raw;
}

// Walks the list backwards because the last element is drawn on top.
TransientElement* TransientBackdrop::ElementAt(const math::Vec2& point) const {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if ((*it)->visible && (*it)->HitTest(point)) {
            return it->get();
        }
    }
    return nullptr;
}

// Null comes back both for an element that is not in the list and for one that was deleted, so the
// result alone does not tell them apart.
std::unique_ptr<TransientElement> TransientBackdrop::RemoveElement(TransientElement* element, bool deleteIt) {
    auto it = std::find_if(elements.begin(), elements.end(),
                           [element](const auto& e) { return e.get() == element; });
    if (it == elements.end()) {
        return nullptr;
    }
    // Ownership is moved out before the erase; otherwise erasing would delete an element that is
    // to be handed back. With deleteIt it dies when this local goes out of scope.
    std::unique_ptr<TransientElement> taken = std::move(*it);
    elements.erase(it);
    if (deleteIt) {
        return nullptr;
    }
    return taken;
}

// Adds to the elements already present; emptying the list first is up to the caller, as Load does
// with clear. An unusable entry is skipped and the rest are still read. The background is read
// even when "Transient" is no table, though the result is then false.
bool TransientBackdrop::Read(lua_State* state) {
    script::LuaObject list;
    script::GetGlobal(list, state, "Transient");
    const bool isTable = list.IsTable();
    if (isTable) {
        const int count = list.GetCount();
        for (int i = 1; i <= count; ++i) {
            script::LuaObject entry = list.GetByIndex(i);
            if (!entry.IsTable()) {
                continue;
            }
            std::string image;
            script::GetString(image, entry, "Image", "");
            if (image.empty()) {
                continue;
            }
            math::Vec2 pos;
            math::Vec2 dir;
            script::GetVec2(pos, entry, "Pos", math::Vec2(0.0f, 0.0f));
            script::GetVec2(dir, entry, "Dir", math::Vec2(0.0f, 0.0f));
            // A position or speed beyond a float would never come back on screen.
            if (!IsFinite(pos) || !IsFinite(dir)) {
                ELOG(MSG_WARNING) << "Transient element " << image << " skipped: Pos or Dir out of range";
                continue;
            }
            AddElement(image, pos, dir, script::GetInt(entry, "Layer", 0));
        }
    }
    script::LuaObject back;
    script::GetGlobal(back, state, "Transient_Background");
    std::string image;
    script::GetString(image, back, "Image", "");
    // Without a name the current picture stays.
    if (!image.empty()) {
        SetBackgroundImage(image);
    }
    return isTable;
}

void TransientBackdrop::Write(script::WriteLua& writer) const {
    if (!elements.empty()) {
        writer.BeginTable("Transient");
        // Entries go out in list order. AddElement puts each one after those of its own layer, so
        // reading the file back keeps the drawing order within a layer.
        for (const auto& element : elements) {
            writer.BeginTable("");
            writer.WriteString("Image", element->imageName);
            writer.WriteVec2("Pos", element->startPosition);
            writer.WriteVec2("Dir", element->direction);
            writer.WriteInt("Layer", element->layer);
            writer.EndTable(true);
        }
        writer.EndTable(false);
    }
    if (sprite.HasImage()) {
        writer.BeginTable("Transient_Background");
        writer.WriteString("Image", sprite.GetName());
        writer.EndTable(false);
    }
}

// The old content is cleared and the file name replaced before the script runs, so both changes
// stand even when loading fails.
bool TransientBackdrop::Load(const std::string& path, bool clear) {
    if (clear) {
        Clear();
    }
    fileName = path;
    script::StateHolder holder;
    if (!holder.LoadScript(path, script::kScriptInstructionBudget)) {
        ELOG(MSG_ERROR) << "Unable to load transient backdrop from file " << path << "!";
        return false;
    }
    return Read(holder.GetState());
}

// The file name changes only once the file is open. Write reports nothing, so the result is that
// of Close.
bool TransientBackdrop::Save(const std::string& path) {
    script::WriteLua writer;
    if (!writer.Open(path)) {
        return false;
    }
    fileName = path;
    Write(writer);
    return writer.Close();
}

// Holder ----------------------------------------------------------------------------------------------

TransientBackdropHolder::TransientBackdropHolder(bool withBackdrop) {
    if (withBackdrop) {
        backdrop = std::make_unique<TransientBackdrop>();
    }
}

TransientBackdropHolder::~TransientBackdropHolder() = default;

// Without a backdrop this and RemoveTransient answer null, so boards need not check first.
TransientElement* TransientBackdropHolder::TransientAt(const math::Vec2& point) const {
    return backdrop ? backdrop->ElementAt(point) : nullptr;
}

std::unique_ptr<TransientElement> TransientBackdropHolder::RemoveTransient(TransientElement* element,
                                                                           bool deleteIt) {
    return backdrop ? backdrop->RemoveElement(element, deleteIt) : nullptr;
}

} // namespace table
