-- lp29, the torn county map: six places beside the desk's frame where the quarters are scattered. A place
-- is a piece's centre; every piece lies clear of the bottom panel.
Waypoints = {
    { UID = 1, Pos = { 0.1562, 0.2083 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 2, Pos = { 0.1562, 0.4375 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 3, Pos = { 0.1562, 0.6667 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 4, Pos = { 0.8438, 0.2083 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 5, Pos = { 0.8438, 0.4375 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 6, Pos = { 0.8438, 0.6667 }, Type = 0, Rot = 0, Layer = 40 },
}
