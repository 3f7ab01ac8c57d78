-- lp29, the torn county map: six places beside the desk's frame where the quarters are scattered. A place
-- is a piece's centre; every piece lies clear of the journal's and the menu's buttons and of the bottom
-- panel. A missed drop is kept inside the volume, which leaves those clear too.
Waypoints = {
    { UID = 1, Pos = { 0.1953, 0.2083 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 2, Pos = { 0.1953, 0.4375 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 3, Pos = { 0.1953, 0.6667 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 4, Pos = { 0.8047, 0.2083 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 5, Pos = { 0.8047, 0.4375 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 6, Pos = { 0.8047, 0.6667 }, Type = 0, Rot = 0, Layer = 40 },
}
Volumes = { { From = { 0.1270, 0.0260 }, To = { 0.9180, 0.7878 }, Type = 0 } }
