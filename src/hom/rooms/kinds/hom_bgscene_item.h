#pragma once
// The background-scene item ("bgscene", or a layer named "$name"): a background scene from
// "backgrounds/<name>.lua" drawn as a room layer, following the room's view. Scenes are pooled by file
// and handed, still loaded, to the next item of the same file.
#include <memory>
#include <string>
#include <vector>

#include "foundation/named_set.h"
#include "hom/rooms/hom_item.h"

namespace background {
class BGScene;
}

namespace hom {

class HOMBGScenePool {
public:
    struct Entry {
        std::string path;
        std::vector<std::unique_ptr<background::BGScene>> spares;
        bool loadable = true;
        Entry();
        ~Entry();
    };

    static HOMBGScenePool& Instance();
    // Tests only: drops every pooled scene; the next Instance() starts afresh.
    static void ResetForTests();

    HOMBGScenePool();
    ~HOMBGScenePool();
    HOMBGScenePool(const HOMBGScenePool&) = delete;
    HOMBGScenePool& operator=(const HOMBGScenePool&) = delete;

    // A loaded scene of the file, or none: a file that failed once is never tried again.
    std::unique_ptr<background::BGScene> Acquire(const std::string& path);
    void Release(std::unique_ptr<background::BGScene> scene);
    const Entry* FindEntry(const std::string& path) const { return entries.Find(path); }
    // Scenes made (loaded) so far, for the tests.
    int loads = 0;

private:
    num::NamedSet<Entry> entries{true, true};
};

class HOMBGSceneItem : public HOMItem {
public:
    explicit HOMBGSceneItem(HOMRoom* room);
    ~HOMBGSceneItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2&) override { return false; }
    std::string GetKindName() const override { return "bgscene"; }
    void* GetKindData() override { return scene.get(); }

    background::BGScene* GetScene() const { return scene.get(); }

private:
    std::unique_ptr<background::BGScene> scene;
};

} // namespace hom
