#pragma once
// The process-wide store of cut-scene videos: hands out a video by file name and takes it back for
// reuse, so that a video shown again is not read, run and loaded again.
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

    // A released video of that path (any case) is handed out again from its start; otherwise a new one
    // is loaded. None for a path that does not load.
    Video* Acquire(const std::string& path);
    // Stops a handed-out video and keeps it for reuse. Anything else (none, a video already given back,
    // or one the cache no longer holds) is ignored without being touched.
    void Release(Video* video);

    // Deletes every video, given back or not. Called at shutdown once the holders have let go: a holder
    // that gives its video back later is ignored.
    void Clear();

    // The maker of new videos: tests install their own; by default keyframed videos, and clips for
    // AVI paths.
    void SetFactory(Factory factory);
    int GetVideoCount() const { return int(videos.size()); }
    int GetFreeCount() const { return int(FreeList.size()); }
    int GetActiveCount() const { return int(ActiveList.size()); }

    std::vector<Video*> FreeList;
    std::vector<Video*> ActiveList;

private:
    Factory factory;
    // Every video on the two lists; they go with the cache.
    std::vector<std::unique_ptr<Video>> videos;
};

} // namespace cutscene
