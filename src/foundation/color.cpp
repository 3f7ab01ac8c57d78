#include "foundation/color.h"

#include <cmath>

namespace math {

uint32_t PackChannel(float value) {
    const float scaled = value * 255.0f;
    // Out of the int range (and NaN) the conversion would be undefined; the x86 conversion yields the
    // "integer indefinite" value there, whose low byte is 0.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
        return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

uint32_t PackColor(float r, float g, float b, float a) {
    return PackChannel(a) << 24 | PackChannel(r) << 16 | PackChannel(g) << 8 | PackChannel(b);
}

} // namespace math
