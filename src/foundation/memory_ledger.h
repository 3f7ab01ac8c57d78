#pragma once
// Bytes the big holders of memory keep, counted where they allocate and free, so that a benchmark can
// say who holds what at a peak. Counting is a relaxed atomic add: cheap enough for every allocation.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace util {

enum class MemoryOwner : int {
    Textures,      // pixels of textures as the graphics driver keeps them
    TextureCopies, // pixels kept on our side of a texture: lock copies and system-memory surfaces
    Sounds,        // decoded sound samples and stream buffers
    Fonts,         // glyph drawing surfaces, atlases and their copies
    Tables,        // the script interpreters' memory
    Scratch,       // vertex and index buffers, draw streams and other working buffers
    Count
};

struct MemoryLedgerSlot {
    std::atomic<int64_t> held{0};
    std::atomic<int64_t> peak{0};
};

class MemoryLedger {
public:
    static void Add(MemoryOwner owner, size_t bytes) {
        Slot& s = slots[int(owner)];
        const int64_t now = s.held.fetch_add(int64_t(bytes), std::memory_order_relaxed) + int64_t(bytes);
        int64_t peak = s.peak.load(std::memory_order_relaxed);
        while (now > peak && !s.peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
    static void Remove(MemoryOwner owner, size_t bytes) {
        slots[int(owner)].held.fetch_sub(int64_t(bytes), std::memory_order_relaxed);
    }
    // From one size to another (a buffer that grew or shrank).
    static void Change(MemoryOwner owner, size_t from, size_t to) {
        if (to > from)
            Add(owner, to - from);
        else
            Remove(owner, from - to);
    }
    static int64_t Held(MemoryOwner owner) { return slots[int(owner)].held.load(std::memory_order_relaxed); }
    static int64_t Peak(MemoryOwner owner) { return slots[int(owner)].peak.load(std::memory_order_relaxed); }
    static const char* Name(MemoryOwner owner) {
        static const char* const kNames[] = {"textures", "texture copies", "sounds",
                                             "fonts",    "tables",         "scratch"};
        return int(owner) >= 0 && owner < MemoryOwner::Count ? kNames[int(owner)] : "?";
    }

private:
    using Slot = MemoryLedgerSlot;
    static inline Slot slots[int(MemoryOwner::Count)];
};

} // namespace util
