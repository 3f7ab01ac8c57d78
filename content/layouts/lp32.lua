-- lp32, the tangram: six places beside the board where the pieces are scattered, clear of the bars.
Waypoints = {
    { UID = 1, Pos = { 0.1900, 0.2700 }, Type = 0, Rot = 0, Layer = 1 },
    { UID = 2, Pos = { 0.1900, 0.4700 }, Type = 0, Rot = 0, Layer = 1 },
    { UID = 3, Pos = { 0.1900, 0.6700 }, Type = 0, Rot = 0, Layer = 1 },
    { UID = 4, Pos = { 0.8100, 0.2700 }, Type = 0, Rot = 0, Layer = 1 },
    { UID = 5, Pos = { 0.8100, 0.4700 }, Type = 0, Rot = 0, Layer = 1 },
    { UID = 6, Pos = { 0.8100, 0.6700 }, Type = 0, Rot = 0, Layer = 1 },
}
