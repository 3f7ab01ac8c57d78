-- The booking hall's layout: where things stand on the counter.
Waypoints = {
    { UID = 1, Pos = { 0.30, 0.58 }, Type = 0, Rot = 0, Layer = 35, Alignment = 0 },
    { UID = 2, Pos = { 0.55, 0.58 }, Type = 0, Rot = 0, Layer = 35, Alignment = 0 },
}
Links = { { LinkFrom = 1, LinkTo = 2 } }
Paths = {}
Volumes = {}
