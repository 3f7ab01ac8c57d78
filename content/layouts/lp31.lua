-- lp31, the moor map: four places beside the frame for its halves, the road and the railway.
Waypoints = {
    { UID = 1, Pos = { 0.1562, 0.3906 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 2, Pos = { 0.8438, 0.3906 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 3, Pos = { 0.1562, 0.7812 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 4, Pos = { 0.8438, 0.7812 }, Type = 0, Rot = 0, Layer = 40 },
}
