/*
 * Keeps background scenes alive between the room items that show them. An item's Init asks the
 * pool for a scene by path and lends a raw pointer to its room; its destructor takes that pointer
 * back and returns the scene to the pool. Ownership moves with the unique_ptr, so a scene belongs
 * either to one item or to the spares of its file. The pool also remembers files that failed to
 * load.
 */
#include "hom/rooms/kinds/hom_bgscene_item.h"

#include "hom/rooms/hom_room.h"
#include "scene/bg_scene.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {
std::unique_ptr<HOMBGScenePool>& Slot() {
    static std::unique_ptr<HOMBGScenePool> pool;
    return pool;
}

constexpr uint32_t kEditDim = 0x96141414u;

// The veil behind a scene that a developer edits; made once per process.
ui::UISprite& DimSprite() {
    static ui::UISprite* sprite = [] {
        auto* made = new ui::UISprite();
        made->Setup("ui_img/black_bg.png", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        made->pos = math::Vec2(0.0f, 0.0f);
        made->size = math::Vec2(1.0f, 1.0f);
        return made;
    }();
    return *sprite;
}
} // namespace

// Defined here, where BGScene is a complete type, because destroying the spares needs its
// destructor and the header only forward-declares it.
HOMBGScenePool::Entry::Entry() = default;
HOMBGScenePool::Entry::~Entry() = default;

HOMBGScenePool& HOMBGScenePool::Instance() {
    if (!Slot())
        Slot() = std::make_unique<HOMBGScenePool>();
    return *Slot();
}

void HOMBGScenePool::ResetForTests() {
    Slot().reset();
}

HOMBGScenePool::HOMBGScenePool() = default;
HOMBGScenePool::~HOMBGScenePool() = default;

std::unique_ptr<background::BGScene> HOMBGScenePool::Acquire(const std::string& path) {
    if (path.empty())
        return nullptr;
    Entry* entry = entries.Find(path);
    if (!entry) {
        auto made = std::make_unique<Entry>();
        made->path = path;
        entry = made.get();
        entries.Add(path, made);
    }
    // A file that failed keeps its entry with loadable false, so later requests end here without
    // touching the disk.
    if (!entry->loadable)
        return nullptr;
    if (!entry->spares.empty()) {
        // The oldest spare goes out first. The move leaves a null pointer at the front, which the
        // erase then removes.
        std::unique_ptr<background::BGScene> spare = std::move(entry->spares.front());
        entry->spares.erase(entry->spares.begin());
        return spare;
    }
    auto scene = std::make_unique<background::BGScene>();
    ++loads;
    entry->loadable = scene->Load(path);
    if (!entry->loadable)
        return nullptr;
    return scene;
}

void HOMBGScenePool::Release(std::unique_ptr<background::BGScene> scene) {
    if (!scene)
        return;
    // The scene finds its way back by its own file path, which must equal the path given to
    // Acquire. Without a matching entry, for instance after ResetForTests, the scene is destroyed
    // on return instead of being kept.
    Entry* entry = entries.Find(scene->GetFilePath());
    if (!entry || !entry->loadable)
        return;
    // An attached editor is dropped and the scene goes back to its loaded state before the next item
    // gets it.
    scene->Restart();
    entry->spares.push_back(std::move(scene));
}

HOMBGSceneItem::HOMBGSceneItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMBGSceneItem::~HOMBGSceneItem() {
    if (!scene)
        return;
    // The room holds a plain pointer, so it must let go before the pool can destroy the scene or
    // hand it to another item.
    if (room)
        room->RemoveBGScene(scene.get());
    HOMBGScenePool::Instance().Release(std::move(scene));
}

void HOMBGSceneItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                          int height, int itemDepth, const std::string& itemExtra) {
    // The extra text wins over the item name: item "sky" with extra "night" loads
    // "backgrounds/night.lua", and with no extra "backgrounds/sky.lua".
    const std::string file = itemExtra.empty() ? itemName : itemExtra;
    scene = HOMBGScenePool::Instance().Acquire("backgrounds/" + file + ".lua");
    if (scene && room)
        room->AddBGScene(scene.get());
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
}

void HOMBGSceneItem::Update(float dt) {
    // Freezing stops only the scene's own time; the base update still runs.
    if (scene && !frozen)
        scene->Tick(dt);
    HOMItem::Update(dt);
}

void HOMBGSceneItem::RenderImage(const math::Vec2&, const math::Vec2& offset, float zoom) {
    if (!scene)
        return;
    if (scene->editor) {
        ui::UISprite& dim = DimSprite();
        dim.color = kEditDim;
        dim.Render();
    }
    // The scene's camera follows the room's view, not the item.
    scene->SetCamera(offset);
    scene->RenderBackground(zoom);
    scene->RenderForeground(zoom);
}

} // namespace hom
