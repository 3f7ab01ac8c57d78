/*
 * Keeps loaded videos in one owning vector and moves plain pointers to them between a free and an
 * active list. Acquire searches the free list by name before it makes and loads a new video;
 * Release stops a video and puts it back on the free list. Stored videos are deleted by Clear,
 * which the destructor also runs.
 */
#include "cutscene/video_cache.h"

#include <algorithm>

#include <strings.h>

#include "cutscene/avi_video.h"
#include "cutscene/video.h"

namespace cutscene {

namespace {

std::unique_ptr<VideoCache>& Holder() {
    static std::unique_ptr<VideoCache> holder;
    return holder;
}

} // namespace

VideoCache& VideoCache::Instance() {
    auto& holder = Holder();
    if (!holder)
        holder = std::make_unique<VideoCache>();
    return *holder;
}

void VideoCache::ResetForTests() {
    Holder().reset();
}

VideoCache::VideoCache() = default;

VideoCache::~VideoCache() {
    Clear();
}

// Device resources are released while the videos still exist, and the pointer lists are emptied
// before the vector that owns the videos.
void VideoCache::Clear() {
    for (Video* video : FreeList)
        video->ReleaseDeviceResources();
    for (Video* video : ActiveList)
        video->ReleaseDeviceResources();
    FreeList.clear();
    ActiveList.clear();
    videos.clear();
}

void VideoCache::SetFactory(Factory made) {
    factory = std::move(made);
}

Video* VideoCache::Acquire(const std::string& path) {
    if (path.empty())
        return nullptr;
    for (auto it = FreeList.begin(); it != FreeList.end(); ++it) {
        Video* video = *it;
        if (strcasecmp(video->GetName().c_str(), path.c_str()) != 0)
            continue;
        video->Rewind();
        // The last holder may have turned looping off, as the storyboard does.
        video->SetLooping(video->IsLoopingAsLoaded());
        for (const auto& object : video->GetObjects().Items())
            object->Renew();
        // The erase ends the use of the iterator, so the function goes on with the copied pointer
        // and returns.
        FreeList.erase(it);
        ActiveList.push_back(video);
        return video;
    }
    std::unique_ptr<Video> video = factory                     ? factory(path)
                                   : AviVideo::IsAviPath(path) ? std::make_unique<AviVideo>(path)
                                                               : std::make_unique<Video>(path);
    // A video that fails to load is destroyed here without being listed, so the next request tries
    // the path afresh.
    if (!video || !video->Load())
        return nullptr;
    videos.push_back(std::move(video));
    ActiveList.push_back(videos.back().get());
    return videos.back().get();
}

void VideoCache::Release(Video* video) {
    // Found by address only: a holder may give back a video the shutdown has already deleted.
    auto it = std::find(ActiveList.rbegin(), ActiveList.rend(), video);
    if (!video || it == ActiveList.rend())
        return;
    ActiveList.erase(std::remove(ActiveList.begin(), ActiveList.end(), video), ActiveList.end());
    video->Stop();
    FreeList.push_back(video);
}

} // namespace cutscene
