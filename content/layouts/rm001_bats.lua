-- Where the platform's bats rest and turn: around the tops of the three lamp posts.
Waypoints = {
    { UID = 1, Pos = { 0.19, 0.24 }, Type = 0, Rot = 0, Layer = 5, Alignment = 0 },
    { UID = 2, Pos = { 0.31, 0.20 }, Type = 0, Rot = 0, Layer = 5, Alignment = 0 },
    { UID = 3, Pos = { 0.70, 0.18 }, Type = 0, Rot = 0, Layer = 5, Alignment = 0 },
    { UID = 4, Pos = { 0.81, 0.24 }, Type = 0, Rot = 0, Layer = 5, Alignment = 0 },
    { UID = 5, Pos = { 1.20, 0.17 }, Type = 0, Rot = 0, Layer = 5, Alignment = 0 },
    { UID = 6, Pos = { 1.32, 0.22 }, Type = 0, Rot = 0, Layer = 5, Alignment = 0 },
}
