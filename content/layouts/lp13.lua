-- lp13, the memory cards: six places on the cloth in two rows of three (type 0).
Waypoints = {
    { UID = 1, Pos = { 0.3535, 0.3125 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 2, Pos = { 0.5000, 0.3125 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 3, Pos = { 0.6465, 0.3125 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 4, Pos = { 0.3535, 0.5208 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 5, Pos = { 0.5000, 0.5208 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 6, Pos = { 0.6465, 0.5208 }, Type = 0, Rot = 0, Layer = 40 },
}
