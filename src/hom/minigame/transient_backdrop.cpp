// The transient backdrop of table boards: its picture, its drifting images and their tables.
#include "hom/minigame/transient_backdrop.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/state_holder.h"
#include "foundation/write_lua.h"
#include "graphics/image.h"

namespace table {

math::Vec2 ScreenTextureArea(int imageWidth, int imageHeight) {
    if (imageWidth <= 0 || imageHeight <= 0) {
        return math::Vec2(1.0f, 1.0f);
    }
    return math::Vec2(std::min(1.0f, screen::values.Width() / float(imageWidth)),
                      std::min(1.0f, screen::values.Height() / float(imageHeight)));
}

void FitTextureToScreen(ui::UISprite& sprite) {
    const Image* image = sprite.GetImage();
    if (image == nullptr || sprite.GetEntry() != nullptr) {
        return;
    }
    sprite.uv1 = math::Vec2(0.0f, 0.0f);
    sprite.uv2 = ScreenTextureArea(image->GetWidth(), image->GetHeight());
}

// Image -----------------------------------------------------------------------------------------------

void TransientImage::Setup(const std::string& image, const math::Vec2& pos, const math::Vec2& dir) {
    imageName = image;
    sprite.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    start = pos;
    position = pos;
    velocity = dir;
}

void TransientImage::Tick(float dt, bool drift) {
    sprite.Update(dt);
    if (!drift || (velocity.x == 0.0f && velocity.y == 0.0f)) {
        return;
    }
    position += velocity * dt;
    // Leaving one edge, the image comes back fully outside the opposite one.
    if (position.x > 1.0f) {
        position.x = -sprite.size.x;
    } else if (position.x + sprite.size.x < 0.0f) {
        position.x = 1.0f;
    }
    if (position.y > 1.0f) {
        position.y = -sprite.size.y;
    } else if (position.y + sprite.size.y < 0.0f) {
        position.y = 1.0f;
    }
}

void TransientImage::Render() {
    if (!active || !sprite.HasImage()) {
        return;
    }
    sprite.SetRect(position, sprite.size, 0.0f, 0.0f, 0xFFFFFFFFu);
    sprite.Render();
}

bool TransientImage::HitTest(const math::Vec2& point) const {
    if (!active) {
        return false;
    }
    return point.x >= position.x && point.x <= position.x + sprite.size.x && point.y >= position.y &&
           point.y <= position.y + sprite.size.y;
}

// Backdrop --------------------------------------------------------------------------------------------

TransientBackdrop::~TransientBackdrop() {
    TransientBackdrop::Clear();
}

void TransientBackdrop::Clear() {
    images.clear();
    background.Release();
    backgroundName.clear();
}

void TransientBackdrop::Tick(float dt, bool drift) {
    if (background.HasImage()) {
        background.Update(dt);
    }
    for (auto& image : images) {
        image->Tick(dt, drift);
    }
}

void TransientBackdrop::RenderBackground() {
    if (background.HasImage()) {
        background.Render();
    }
}

void TransientBackdrop::RenderImages() {
    const bool snap = screen::values.pixelSnap;
    screen::values.pixelSnap = false;
    for (auto& image : images) {
        image->Render();
    }
    screen::values.pixelSnap = snap;
}

void TransientBackdrop::Render() {
    RenderBackground();
    RenderImages();
}

void TransientBackdrop::SetBackground(const std::string& image) {
    backgroundName = image;
    if (!background.Setup(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false)) {
        return;
    }
    FitTextureToScreen(background);
    background.SetRect(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0.0f, 0.0f, 0xFFFFFFFFu);
}

TransientImage* TransientBackdrop::AddImage(const std::string& image, const math::Vec2& pos,
                                            const math::Vec2& dir, int layer) {
    auto made = std::make_unique<TransientImage>();
    made->Setup(image, pos, dir);
    made->layer = layer;
    TransientImage* raw = made.get();
    auto at = std::find_if(images.begin(), images.end(), [layer](const auto& i) { return i->layer > layer; });
    images.insert(at, std::move(made));
    return raw;
}

TransientImage* TransientBackdrop::HitTest(const math::Vec2& point) const {
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        if ((*it)->HitTest(point)) {
            return it->get();
        }
    }
    return nullptr;
}

std::unique_ptr<TransientImage> TransientBackdrop::RemoveImage(TransientImage* image) {
    for (auto it = images.begin(); it != images.end(); ++it) {
        if (it->get() == image) {
            std::unique_ptr<TransientImage> taken = std::move(*it);
            images.erase(it);
            return taken;
        }
    }
    return nullptr;
}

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
            AddImage(image, pos, dir, script::GetInt(entry, "Layer", 0));
        }
    }
    script::LuaObject back;
    script::GetGlobal(back, state, "Transient_Background");
    std::string image;
    script::GetString(image, back, "Image", "");
    if (!image.empty()) {
        SetBackground(image);
    }
    return isTable;
}

void TransientBackdrop::Write(script::WriteLua& writer) const {
    if (!images.empty()) {
        writer.BeginTable("Transient");
        for (const auto& image : images) {
            writer.BeginTable("");
            writer.WriteString("Image", image->imageName);
            writer.WriteVec2("Pos", image->start);
            writer.WriteVec2("Dir", image->velocity);
            writer.WriteInt("Layer", image->layer);
            writer.EndTable(true);
        }
        writer.EndTable(false);
    }
    if (!backgroundName.empty()) {
        writer.BeginTable("Transient_Background");
        writer.WriteString("Image", backgroundName);
        writer.EndTable(false);
    }
}

bool TransientBackdrop::LoadFromFile(const std::string& path, bool clear) {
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

bool TransientBackdrop::SaveToFile(const std::string& path) {
    fileName = path;
    script::WriteLua writer;
    if (!writer.Open(path)) {
        return false;
    }
    Write(writer);
    writer.Close();
    return true;
}

// Holder ----------------------------------------------------------------------------------------------

TransientBackdropHolder::TransientBackdropHolder(bool withBackdrop) {
    if (withBackdrop) {
        backdrop = std::make_unique<TransientBackdrop>();
    }
}

TransientBackdropHolder::~TransientBackdropHolder() = default;

TransientImage* TransientBackdropHolder::HitTest(const math::Vec2& point) const {
    return backdrop ? backdrop->HitTest(point) : nullptr;
}

std::unique_ptr<TransientImage> TransientBackdropHolder::RemoveImage(TransientImage* image) {
    return backdrop ? backdrop->RemoveImage(image) : nullptr;
}

} // namespace table
