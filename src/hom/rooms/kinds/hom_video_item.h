#pragma once
// The video item ("video"): plays a cut-scene video ("cutscenes/<name>.lua") borrowed from the video cache,
// loaded on the first visible update after a name is given.
#include <cstdint>
#include <string>

#include "foundation/callback_list.h"
#include "hom/rooms/hom_item.h"

namespace cutscene {
class Video;
class VideoObject;
struct VideoKeyframe;
} // namespace cutscene

namespace hom {

class HOMVideoItem : public HOMItem {
public:
    explicit HOMVideoItem(HOMRoom* room);
    ~HOMVideoItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    // A clickable object of the video under the point, while the item shows.
    bool HitTest(const math::Vec2& point) override;
    // Hiding rewinds the video.
    void ApplyState() override;
    // Only noted; the next visible update loads it.
    void SetImage(const std::string& name) override;
    std::string GetKindName() const override { return "video"; }
    void* GetKindData() override { return video; }
    int GetFrame() const;

    // The video's keyframe with a trigger event runs that action list in the room at once.
    static int OnVideoTrigger(cutscene::VideoObject* object, cutscene::VideoKeyframe* keyframe,
                              intptr_t item);
    // The video's end, passed on to the end listeners.
    static void OnVideoEnd(cutscene::Video* video, int64_t key, intptr_t item);

    // Borrowed from the video cache.
    cutscene::Video* video = nullptr;
    std::string pendingName;
    // Told with the video when it ends.
    num::CallbackList<cutscene::Video*> endListeners;
};

} // namespace hom
