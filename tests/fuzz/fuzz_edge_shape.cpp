// fuzz-libs: hom game
// Edge-shape builder: the input picks a screen size, a shape type, granularity and offset (raw floats:
// NaN, infinities, zero and negatives included), a rectangle, and a mask of up to 64 x 64 pixels. Both
// the mask and the rectangle are built over; every build must end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "fuzz/fuzz_support.h"
#include "hom/actions/hom_edge_shape.h"

namespace {

bool Setup() {
    fuzz::SilenceLog();
    return true;
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    float Float() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | Byte();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// The mask is scaled over a source of the given place and size, in screen fractions.
class MaskSource : public hom::HOMShapeSource {
public:
    bool HitTest(const math::Vec2& point) override {
        if (!(size.x > 0.0f) || !(size.y > 0.0f))
            return false;
        const float fx = (point.x - pos.x) / size.x * float(w);
        const float fy = (point.y - pos.y) / size.y * float(h);
        if (!(fx >= 0.0f && fy >= 0.0f && fx < float(w) && fy < float(h)))
            return false;
        const size_t i = size_t(fy) * size_t(w) + size_t(fx);
        return (bits[i / 8] >> (i % 8)) & 1;
    }
    math::Vec2 GetPos() const override { return pos; }
    math::Vec2 GetSize() const override { return size; }

    math::Vec2 pos, size;
    int w = 1, h = 1;
    std::vector<uint8_t> bits;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    Reader in(data, size);
    screen::SetScreenSize(1 + in.Byte() % 255 * 2, 1 + in.Byte() % 255 * 2);
    const uint8_t flags = in.Byte();
    const int type = int(int8_t(in.Byte()));
    const float granularity = in.Float();
    const float offset = in.Float();

    MaskSource mask;
    mask.w = 1 + in.Byte() % 64;
    mask.h = 1 + in.Byte() % 64;
    mask.pos = {float(in.Byte()) / 255.0f - 0.5f, float(in.Byte()) / 255.0f - 0.5f};
    mask.size = {float(in.Byte()) / 128.0f, float(in.Byte()) / 128.0f};
    mask.bits.assign((size_t(mask.w) * size_t(mask.h) + 7) / 8, 0);
    for (uint8_t& b : mask.bits)
        b = in.Byte();

    hom::HOMEdgeShape shape;
    shape.Build(mask, granularity, offset, flags & 1, type);
    shape.RandomPoint();
    // Raw rectangles as a room item's bad data could give them.
    const math::Vec2 pos{in.Float(), in.Float()};
    const math::Vec2 extent{in.Float(), in.Float()};
    hom::HOMRectShapeSource rect(pos, extent);
    shape.Build(rect, granularity, offset, flags & 2, type);
    shape.BuildForRect(pos, extent, granularity, offset, flags & 4, type);
    shape.RandomPoint();
    screen::ResetScreenValues();
    return 0;
}
