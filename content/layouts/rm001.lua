-- The platform's layout: the places where the cat walks and the bats circle the lamps, and the
-- parcel drawer's volume (its slide stays inside it).
Waypoints = {
    { UID = 1, Pos = { 0.20, 0.78 }, Type = 0, Rot = 0, Layer = 10, Alignment = 0 },
    { UID = 2, Pos = { 0.55, 0.80 }, Type = 0, Rot = 0, Layer = 10, Alignment = 0 },
    { UID = 3, Pos = { 1.05, 0.79 }, Type = 0, Rot = 0, Layer = 10, Alignment = 0 },
    { UID = 4, Pos = { 0.40, 0.25 }, Type = 2, Rot = 0, Layer = 5, Alignment = 0 },
    { UID = 5, Pos = { 0.90, 0.22 }, Type = 2, Rot = 0, Layer = 5, Alignment = 0 },
}
Links = {
    { LinkFrom = 1, LinkTo = 2 },
    { LinkFrom = 2, LinkTo = 3 },
    { LinkFrom = 4, LinkTo = 5 },
}
Paths = { { 1, 2, 3 } }
Volumes = {
    { From = { 0.55, 0.72 }, To = { 0.80, 0.78 }, Type = 0 },
}
