-- Where the hint button's sparkles land, moved from the item's centre (screen fractions before the room's
-- scaling). The signal lamp's centre is its bracket; the sparkles go to the glass above it.
HintOffset = {
    { Item = "rm003_lamp", HintOffsetX = 0.0, HintOffsetY = -0.04 },
}
