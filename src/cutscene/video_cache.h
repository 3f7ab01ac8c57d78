#pragma once
// The process-wide store of cut-scene videos: hands out a video by file name and takes it back for
// reuse, so that widgets showing the same video again do not read its file again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cutscene {

class Video;

class VideoCache {
public:
    // Makes an unloaded video of a path; the cache loads it.
    using Factory = std::function<std::unique_ptr<Video>(const std::string& path)>;

    static VideoCache& Instance();
    // Tests: deletes the cache and its videos; the next Instance makes a fresh one.
    static void ResetForTests();

    VideoCache();
    ~VideoCache();
    VideoCache(const VideoCache&) = delete;
    VideoCache& operator=(const VideoCache&) = delete;

    // A released video of that path is reused from its start, else a new one is loaded. None for an
    // empty path.
    Video* Acquire(const std::string& path);
    // Stops the video and keeps it for reuse. A video the cache did not hand out is ignored.
    void Release(Video* video);

    // The maker of new videos: the cut-scene player installs its own, tests install test videos.
    void SetFactory(Factory factory);
    int GetVideoCount() const { return int(videos.size()); }
    int GetFreeCount() const { return int(free.size()); }

private:
    Factory factory;
    std::vector<std::unique_ptr<Video>> videos;
    std::vector<Video*> free;
};

} // namespace cutscene
