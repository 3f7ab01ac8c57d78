#pragma once
// Shared between the device layer's sources only.
#include "platform/gpu/gfxdev.h"

#include <vector>

namespace gfxdev {

Caps DefaultCaps(uint32_t maxTexture);

} // namespace gfxdev
