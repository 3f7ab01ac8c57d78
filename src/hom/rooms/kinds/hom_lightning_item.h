#pragma once
// Lightning items ("lightning"): bolts strike between fixed points of the room in bursts after random
// pauses, each strike running an action list and a sound, while a flash-layer item of the room shows for
// as long as bolts live. The definition is the table "Lightning" of "effects/<name>.lua".
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "hom/rooms/hom_item.h"

namespace vfx {
class Lightning;
}

namespace hom {

class HOMLightningController {
public:
    using Bolt = std::pair<math::Vec2, math::Vec2>;

    explicit HOMLightningController(HOMRoom* room);
    ~HOMLightningController();
    HOMLightningController(const HOMLightningController&) = delete;
    HOMLightningController& operator=(const HOMLightningController&) = delete;

    void Load(const std::string& path);
    void Update(float dt);
    void ShowFlash();
    void HideFlash();
    // The forgotten flash item is hidden first.
    void ForgetFlash();
    static void OnFlashEnd(const math::Vec2& from, const math::Vec2& to, int count, void* controller);

    std::unique_ptr<vfx::Lightning> effect;
    HOMRoom* room = nullptr;
    HOMItem* flashItem = nullptr;
    std::string flashLayer;
    std::string triggerEvent;
    std::string triggerSound;
    math::Counter interval{10.0f, 10.0f};
    float minInterval = 5.0f;
    float maxInterval = 10.0f;
    int minStrikes = 1;
    int maxStrikes = 1;
    int strikesLeft = 0;
    bool flashLookupPending = false;
    std::vector<Bolt> bolts;
    // Strikes fired since load (tests and the debug dump read it).
    int strikes = 0;
};

class HOMLightningItem : public HOMItem {
public:
    explicit HOMLightningItem(HOMRoom* room);
    ~HOMLightningItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2&) override { return false; }
    // Loads "effects/<name>.lua" into a new controller; the item's image name stays.
    void SetImage(const std::string& name) override;
    std::string GetKindName() const override { return "lightning"; }
    void* GetKindData() override { return controller.get(); }

    HOMLightningController* GetController() const { return controller.get(); }

private:
    std::unique_ptr<HOMLightningController> controller;
    bool wasVisible = false;
};

} // namespace hom
