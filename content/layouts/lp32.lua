-- lp32, the tangram: six places beside the board where the pieces are scattered.
Waypoints = {
    { UID = 1, Pos = { 0.1562, 0.2604 }, Type = 0, Rot = 0, Layer = 1 },
    { UID = 2, Pos = { 0.1562, 0.5208 }, Type = 0, Rot = 0, Layer = 1 },
    { UID = 3, Pos = { 0.1562, 0.7812 }, Type = 0, Rot = 0, Layer = 1 },
    { UID = 4, Pos = { 0.8438, 0.2604 }, Type = 0, Rot = 0, Layer = 1 },
    { UID = 5, Pos = { 0.8438, 0.5208 }, Type = 0, Rot = 0, Layer = 1 },
    { UID = 6, Pos = { 0.8438, 0.7812 }, Type = 0, Rot = 0, Layer = 1 },
}
