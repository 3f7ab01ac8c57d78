/*
 * Computes a timer's elapsed share: 1 second left of 4 gives 0.75.
 */
#include "foundation/counter.h"

#include <algorithm>

namespace math {

float Counter::GetProgress() const {
    if (duration == 0.0f)
        return remaining > 0.0f ? 0.0f : 1.0f;
    return std::clamp(1.0f - remaining / duration, 0.0f, 1.0f);
}

} // namespace math
