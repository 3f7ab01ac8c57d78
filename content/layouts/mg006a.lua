-- mg006a, the signal box's track diagram: a main line of five places (UIDs 1 to 5) and a siding (UID 6)
-- that leaves the line at 2 and joins it again at 4. The engine, the mail van and the goods wagon start
-- on 1, 2 and 3 (type 1); the other places are free (type 2, the game's EmptyID). A token moves along
-- one link at a time onto a free place.
Waypoints = {
    { UID = 1, Pos = { 0.1800, 0.5600 }, Type = 1, Layer = 40 },
    { UID = 2, Pos = { 0.3400, 0.5600 }, Type = 1, Layer = 40 },
    { UID = 3, Pos = { 0.5000, 0.5600 }, Type = 1, Layer = 40 },
    { UID = 4, Pos = { 0.6600, 0.5600 }, Type = 2, Layer = 40 },
    { UID = 5, Pos = { 0.8200, 0.5600 }, Type = 2, Layer = 40 },
    { UID = 6, Pos = { 0.5000, 0.3000 }, Type = 2, Layer = 40 },
}
Links = {
    { LinkFrom = 1, LinkTo = 2 },
    { LinkFrom = 2, LinkTo = 3 },
    { LinkFrom = 3, LinkTo = 4 },
    { LinkFrom = 4, LinkTo = 5 },
    { LinkFrom = 2, LinkTo = 6 },
    { LinkFrom = 6, LinkTo = 4 },
}
