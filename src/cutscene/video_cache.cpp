#include "cutscene/video_cache.h"

#include <algorithm>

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
VideoCache::~VideoCache() = default;

void VideoCache::Clear() {
    free.clear();
    videos.clear();
}

void VideoCache::SetFactory(Factory made) {
    factory = std::move(made);
}

Video* VideoCache::Acquire(const std::string& path) {
    if (path.empty())
        return nullptr;
    for (auto it = free.begin(); it != free.end(); ++it) {
        if ((*it)->GetName() == path) {
            Video* video = *it;
            free.erase(it);
            video->Rewind();
            return video;
        }
    }
    std::unique_ptr<Video> video = factory                     ? factory(path)
                                   : AviVideo::IsAviPath(path) ? std::make_unique<AviVideo>(path)
                                                               : std::make_unique<Video>(path);
    if (!video)
        return nullptr;
    // A file that does not load still gives a video, which shows nothing and has ended.
    video->Load();
    videos.push_back(std::move(video));
    return videos.back().get();
}

void VideoCache::Release(Video* video) {
    if (!video)
        return;
    const bool ours =
        std::any_of(videos.begin(), videos.end(), [&](const auto& v) { return v.get() == video; });
    if (!ours || std::find(free.begin(), free.end(), video) != free.end())
        return;
    video->Stop();
    free.push_back(video);
}

} // namespace cutscene
