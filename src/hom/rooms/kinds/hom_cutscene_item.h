#pragma once
// The cut-scene item ("cutscene"): hosts a keyframed cut-scene ("cutscenes/<name>.lua") in the room, ticks
// and draws it with the room, and runs the action lists its frames hand out.
#include <string>

#include "cutscene/cutscene.h"
#include "hom/rooms/hom_item.h"

namespace hom {

class HOMCutsceneItem : public HOMItem {
public:
    explicit HOMCutsceneItem(HOMRoom* room);
    ~HOMCutsceneItem() override;

    // Loads the extra string's cut-scene, else the image's, else the one of the item's name.
    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    // Nothing at all while removed or hidden.
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    void RenderFront(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    void SetImage(const std::string& name) override;
    std::string GetKindName() const override { return "cutscene"; }
    void* GetKindData() override { return &cutscene; }

    // A frame's custom action: run by the item, its room (target = the room's name) or the named item.
    static void OnCutsceneAction(const std::string& actions, const std::string& target,
                                 cutscene::ActorTrack* track, void* user);

    cutscene::Cutscene cutscene;
};

// The name a cut-scene, video or puzzle item loads: the extra string, else the image, else the item's name.
std::string DefinitionName(const std::string& name, const std::string& image, const std::string& extra);

} // namespace hom
