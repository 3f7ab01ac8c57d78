#pragma once
// COMPLEX_LIGHT: lights a room with light sprites on named items ("infos/complex_lights.lua"). Each light
// shows once its item is visible or its keywords are set; the set fades out and ends on its done keywords.
#include <memory>
#include <string>
#include <vector>

#include "foundation/counter.h"
#include "hom/actions/hom_action.h"
#include "scene/vfx_lighting.h"

namespace hom {

class HOMComplexLightAction : public HOMAction {
public:
    static constexpr const char* kFile = "infos/complex_lights.lua";
    static constexpr float kDefaultFadeOutTime = 0.5f;

    struct LightEntry {
        vfx::LightingScene::Light* light = nullptr;
        HOMItem* item = nullptr;
        std::string keyword;
        std::string image;
    };

    HOMComplexLightAction(HOMRoom* room, const ActionInfo* row, HOMItem* item);
    ~HOMComplexLightAction() override;

    void Execute() override;
    // Stops the lighting room effect at once.
    void Finish() override;
    void Tick(float dt) override;
    bool IsBusy() const override { return false; }

    // Reads the light set of that name and adds its lighting room effect; false without one.
    bool Load(const std::string& name);
    void OnItemRemoved(HOMItem* removed);

    std::vector<std::unique_ptr<LightEntry>> lights;
    // The content of the room's lighting effect; not owned.
    vfx::LightingScene* lighting = nullptr;
    std::string doneKeyword;
    math::Counter fadeTimer{kDefaultFadeOutTime, -1.0f};
    bool fading = false;

private:
    static void ItemRemoved(HOMItem* removed, int64_t key, intptr_t value);
    bool DoneKeywordsSet() const;
    void ShowDueLights();
};

} // namespace hom
