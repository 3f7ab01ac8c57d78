#include "scene/part2d_cache.h"

#include <algorithm>

#include "foundation/log.h"

namespace part2d {

namespace {
std::unique_ptr<Part2DCache>& Holder() {
    static std::unique_ptr<Part2DCache> cache;
    return cache;
}
} // namespace

Part2DCache& Part2DCache::Instance() {
    std::unique_ptr<Part2DCache>& cache = Holder();
    if (!cache)
        cache = std::make_unique<Part2DCache>();
    return *cache;
}

void Part2DCache::ResetForTests() {
    Holder().reset();
}

Part2DCache::Part2DCache() = default;

// Systems still held by callers are theirs: the cache neither tracks nor frees them.
Part2DCache::~Part2DCache() = default;

ParticleSystem* Part2DCache::Acquire(const std::string& path, int prealloc) {
    PART_CACHE* entry = entries.Find(path);
    if (!entry)
        entry = LoadEntry(path, prealloc);
    if (!entry || !entry->valid)
        return nullptr;
    if (prealloc != 0)
        entry->prealloc = prealloc;
    if (entry->freeList.empty())
        Refill(*entry, 1);
    std::unique_ptr<ParticleSystem> system = std::move(entry->freeList.front());
    entry->freeList.erase(entry->freeList.begin());
    return system.release();
}

Part2DCache::PART_CACHE* Part2DCache::LoadEntry(const std::string& path, int prealloc) {
    auto entry = std::make_unique<PART_CACHE>();
    entry->valid = entry->templateSystem.Load(path);
    if (entry->valid) {
        entry->prealloc = prealloc;
        Refill(*entry, 0);
    } else {
        ELOG(MSG_WARNING) << "Attempt to cache invalid part2d file " << path << " ! ";
    }
    PART_CACHE* added = entry.get();
    // The invalid entry stays too, so that a missing file is reported once.
    if (!entries.Add(path, entry))
        return entries.Find(path);
    return added;
}

void Part2DCache::Refill(PART_CACHE& entry, int minimum) {
    const size_t wanted = size_t(std::max({entry.prealloc, minimum, 0}));
    while (entry.freeList.size() < wanted)
        entry.freeList.emplace_back(ParticleSystem::Clone(entry.templateSystem, nullptr));
}

void Part2DCache::Release(ParticleSystem* system) {
    if (!system)
        return;
    std::unique_ptr<ParticleSystem> owned(system);
    PART_CACHE* entry = entries.Find(system->GetName());
    if (!entry || !entry->valid)
        return; // not ours: destroyed
    system->Reset();
    for (int i = 0; i < system->GetGroupCount(); ++i)
        system->GetGroup(i)->accumulator = 0.0f;
    // The next user gets the system as the file made it: a spawn callback left installed would call
    // into a user that may be gone, and a tint would colour someone else's effect.
    system->SetSpawnCallback(nullptr, nullptr);
    const math::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!(system->GetTint() == white))
        system->SetColor(white);
    entry->freeList.push_back(std::move(owned));
}

} // namespace part2d
