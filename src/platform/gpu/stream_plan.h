#pragma once
// Where each upload goes in a stream buffer, and when the buffer is made anew at a larger size: the
// bookkeeping of the OpenGL device's stream buffers, apart from GL so that it can be followed frame by
// frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace gfxdev {

// Uploads take the next free part of the buffer; when the buffer is full, writing starts again at its
// front. The buffer starts small and, at the end of a frame, grows to hold a few of the largest frames
// at once if it does not, and stays at that size: a game that streams little keeps little. It grows in
// one step, at the end of the first frame of a larger size, rather than doubling each time it comes round
// too soon: each new size is a new store from the driver, which a software driver takes from the system
// and clears, so that a buffer doubling its way up made each of the first several large frames pay for
// a store, frames that a short benchmark measures.
class StreamPlan {
public:
    // Frames the buffer should hold at once.
    static constexpr size_t kFramesHeld = 4;
    static constexpr size_t kAlign = 16;

    StreamPlan(size_t first, size_t limit_) : capacity(Rounded(first)), limit(limit_) {}

    size_t Capacity() const { return capacity; }

    // A new size, kept from then on: the buffer grows no further by itself.
    void SetSize(size_t bytes) {
        capacity = Rounded(bytes);
        limit = capacity;
        head = 0;
    }

    struct Lend {
        size_t start = 0, room = 0;
        bool front = false;   // writing starts again at the front: the whole buffer may be invalidated
        bool resized = false; // the buffer needs a new store of Capacity() bytes first
    };

    // Lends at least `least` and at most `most` bytes (up to the buffer's end) to write into.
    Lend Take(size_t least, size_t most) {
        Lend l;
        if (least > capacity) {
            // One upload larger than the whole buffer.
            capacity = Rounded(std::max(least, capacity * 2));
            l.resized = true;
            head = 0;
        }
        l.start = (head + kAlign - 1) & ~(kAlign - 1);
        if (l.start + least > capacity || l.resized) {
            l.start = 0;
            l.front = true;
        }
        l.room = std::min(capacity - l.start, std::max(most, least));
        lent = l.start;
        return l;
    }

    // The first `used` bytes of the last lend were written.
    void Used(size_t used) {
        head = lent + used;
        frameBytes += used;
    }

    // Ends a frame; true when the buffer needs a new store of Capacity() bytes, to hold a few of the
    // largest frames.
    bool EndFrame() {
        largestFrame = std::max(largestFrame, frameBytes);
        frameBytes = 0;
        if (capacity >= limit || largestFrame == 0)
            return false;
        const size_t wanted = std::min(PowerOfTwo(largestFrame * kFramesHeld), limit);
        if (wanted <= capacity)
            return false;
        capacity = Rounded(wanted);
        head = 0;
        return true;
    }

private:
    static size_t Rounded(size_t bytes) {
        return std::max<size_t>((bytes + kAlign - 1) & ~(kAlign - 1), kAlign);
    }
    static size_t PowerOfTwo(size_t bytes) {
        size_t p = kAlign;
        while (p < bytes)
            p *= 2;
        return p;
    }

    size_t capacity, limit;
    size_t head = 0, lent = 0;
    // Bytes written in this frame, and in the largest frame ended so far.
    size_t frameBytes = 0, largestFrame = 0;
};

} // namespace gfxdev
