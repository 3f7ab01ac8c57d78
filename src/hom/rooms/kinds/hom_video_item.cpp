/*
 * Plays a video borrowed from the shared cache as a room item. SetImage only notes a name; the
 * next update that finds the item visible swaps the old video for the new one and hooks up its
 * callbacks. From there Update ticks the video, its keyframe triggers run room actions, and its
 * end reaches the item's listeners. A hidden or removed item does not tick its video, and
 * ApplyState rewinds it.
 */
#include "hom/rooms/kinds/hom_video_item.h"

#include "cutscene/avi_video.h"
#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "cutscene/video_vis.h"
#include "hom/rooms/hom_room.h"
#include "hom/rooms/kinds/hom_cutscene_item.h"

namespace hom {

HOMVideoItem::HOMVideoItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {}

HOMVideoItem::~HOMVideoItem() {
    // The callbacks carry this item's address, so the video must go back to the cache, which
    // clears them, before the item is gone.
    if (video)
        cutscene::VideoCache::Instance().Release(video);
}

void HOMVideoItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                        int height, int itemDepth, const std::string& itemExtra) {
    SetImage(DefinitionName(itemName, imageName, itemExtra));
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
}

void HOMVideoItem::SetImage(const std::string& name) {
    pendingName = name;
}

void HOMVideoItem::Update(float dt) {
    // The flags below are read after the base update, so a change it makes to them counts in this
    // same frame.
    HOMItem::Update(dt);
    if (removed || !visible)
        return;
    if (!pendingName.empty()) {
        const std::string name = pendingName;
        // Cleared before loading, so a name that fails is not tried again each frame; the item
        // stays without a video until SetImage gives another.
        pendingName.clear();
        image = name;
        cutscene::VideoCache& cache = cutscene::VideoCache::Instance();
        if (video)
            cache.Release(video);
        // An AVI name is the clip's own path; it loops, as a room's moving picture does.
        const bool clip = cutscene::AviVideo::IsAviPath(name);
        video = cache.Acquire(clip ? name : "cutscenes/" + name + ".lua");
        if (!video)
            return;
        if (clip)
            video->SetLooping(true);
        // The cache clears both when the video goes back to it.
        video->SetTriggerCallback(&OnVideoTrigger, reinterpret_cast<intptr_t>(this));
        video->GetEndCallbacks().Add(cutscene::Video::EndCallbacks::KeyOf(this), &OnVideoEnd,
                                     reinterpret_cast<intptr_t>(this));
    }
    if (!video)
        return;
    if (frozen) {
        // A frozen item keeps its picture while the video's objects still tick; a clip's picture is its
        // own frame, which holds while the clip is not advanced.
        if (dynamic_cast<cutscene::AviVideo*>(video))
            return;
        // The tick may move the frame on, so the frame is noted first and put back afterwards.
        const int frame = video->GetFrame();
        video->Tick(dt);
        video->SetFrame(frame);
    } else {
        video->Tick(dt);
    }
}

void HOMVideoItem::RenderImage(const math::Vec2& itemPosition, const math::Vec2& offset, float zoom) {
    if (!video || removed || !visible)
        return;
    // A clip draws in the item's rectangle.
    if (auto* clip = dynamic_cast<cutscene::AviVideo*>(video))
        clip->SetPlacement(itemPosition, size);
    video->Render(offset, zoom);
}

bool HOMVideoItem::HitTest(const math::Vec2& point) {
    // Below an alpha of 0.001 the item is as good as invisible and takes no hits.
    return video && !removed && visible && active && alpha >= 0.001f && video->HitTest(point);
}

void HOMVideoItem::ApplyState() {
    if (video && (removed || !visible))
        video->Rewind();
}

int HOMVideoItem::GetFrame() const {
    return video ? video->GetFrame() : 0;
}

// The user value is the item's address given at registration. Keyframes without an event are
// passed over, and the result is 1 either way.
int HOMVideoItem::OnVideoTrigger(cutscene::VideoObject* object, cutscene::VideoKeyframe* keyframe,
                                 intptr_t user) {
    auto* item = reinterpret_cast<HOMVideoItem*>(user);
    if (item && item->room && object && keyframe && !keyframe->TriggerEvent.empty())
        item->room->RunActions(keyframe->TriggerEvent, false, std::string());
    return 1;
}

void HOMVideoItem::OnVideoEnd(cutscene::Video* video, int64_t, intptr_t user) {
    if (auto* item = reinterpret_cast<HOMVideoItem*>(user))
        item->endListeners.Fire(video);
}

} // namespace hom
