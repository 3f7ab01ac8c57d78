#pragma once
// The "effect" room item: shows one effect by name over a rectangle of the room (hints, sparkles,
// combination effects, effects placed by actions), optionally watching and following another item.
#include <cstdint>
#include <memory>
#include <string>

#include "hom/actions/hom_effects.h"
#include "hom/rooms/hom_item.h"

namespace hom {

class HOMEffectItem : public HOMItem {
public:
    using FinishCallback = void (*)(HOMEffectItem* item, void* user);

    // owner: the decorated item, passed to the effect as its owner.
    HOMEffectItem(HOMRoom* room, void* owner);
    ~HOMEffectItem() override;

    // The effect's name is the extra text, else the image name, else the item's name.
    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    // Ticks the effect; a finished effect removes the item. A watched item that is gone ends the effect.
    void Update(float dt) override;
    void PrepareRender(const math::Vec2& offset, float zoom) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2&) override { return false; }
    // Replaces the effect; an unknown name leaves the item without one (logged).
    void SetImage(const std::string& spec) override;
    std::string GetKindName() const override { return "effect"; }
    void* GetKindData() override { return effect.get(); }

    HOMEffect* GetEffect() const { return effect.get(); }
    // Watches the item; with follow the effect item takes its place and size every frame.
    void Watch(HOMItem* item, bool follow);
    // The effect ends gracefully (it finishes on its own).
    void EndEffect();
    void SetFinishCallback(FinishCallback callback, void* user);
    void SetListening(bool on);

    void* effectOwner = nullptr;
    HOMItem* watched = nullptr;
    bool follows = false;
    bool listening = false;
    // The watched item counts as gone.
    bool released = false;

private:
    static void OnClicked(HOMItem* item, int64_t key, intptr_t value);
    void StopListening();

    std::unique_ptr<HOMEffect> effect;
    FinishCallback finishCallback = nullptr;
    void* finishUser = nullptr;
};

} // namespace hom
