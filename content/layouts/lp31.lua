-- lp31, the moor map: four places beside the frame for its halves, the road and the railway, side by side
-- so that the tall halves stay clear of the bottom panel.
Waypoints = {
    { UID = 1, Pos = { 0.0977, 0.4500 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 2, Pos = { 0.7129, 0.4500 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 3, Pos = { 0.2539, 0.4500 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 4, Pos = { 0.8594, 0.4500 }, Type = 0, Rot = 0, Layer = 40 },
}
