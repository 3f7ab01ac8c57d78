-- Where the hint button's sparkles land, moved from the item's centre, in screen pixels (the room
-- divides by the screen's width and height). The signal lamp's centre is its bracket; the sparkles go
-- to the glass above it.
HintOffset = {
    { Item = "rm003_lamp", HintOffsetX = 0, HintOffsetY = -40 },
}
