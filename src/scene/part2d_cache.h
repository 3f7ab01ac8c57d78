#pragma once
// The process-wide store of particle systems by file name: one loaded template per file and a list of
// ready copies that are handed out and taken back.
#include <memory>
#include <string>
#include <vector>

#include "foundation/named_set.h"
#include "scene/part2d.h"

namespace part2d {

class Part2DCache {
public:
    struct PART_CACHE {
        ParticleSystem templateSystem;
        int prealloc = 0;
        std::vector<std::unique_ptr<ParticleSystem>> freeList;
        bool valid = false;
    };

    static Part2DCache& Instance();
    // Tests: destroys the cache with its templates and free copies; the next Instance makes a new one.
    static void ResetForTests();

    Part2DCache();
    virtual ~Part2DCache();
    Part2DCache(const Part2DCache&) = delete;
    Part2DCache& operator=(const Part2DCache&) = delete;

    // A ready copy of the file's system, owned by the caller until Release; null for a file that does
    // not load.
    ParticleSystem* Acquire(const std::string& path, int prealloc);
    // Takes a copy back for reuse, without its spawn callback and tint, or destroys a system that matches
    // no valid entry.
    void Release(ParticleSystem* system);

    PART_CACHE* LoadEntry(const std::string& path, int prealloc);
    void Refill(PART_CACHE& entry, int minimum);
    PART_CACHE* FindEntry(const std::string& path) const { return entries.Find(path); }

private:
    num::NamedSet<PART_CACHE> entries{true, true};
};

} // namespace part2d
