-- lp36: the four pegs (type 2 the start and the end peg, type 1 the pegs between) and six places above
-- and below them where the rods are scattered (type 0).
Waypoints = {
    { UID = 1, Pos = { 0.2930, 0.5000 }, Type = 2, Layer = 40 },
    { UID = 2, Pos = { 0.4297, 0.5000 }, Type = 1, Layer = 40 },
    { UID = 3, Pos = { 0.5664, 0.5000 }, Type = 1, Layer = 40 },
    { UID = 4, Pos = { 0.7031, 0.5000 }, Type = 2, Layer = 40 },
    { UID = 11, Pos = { 0.2500, 0.2200 }, Type = 0, Layer = 40 },
    { UID = 12, Pos = { 0.5000, 0.2200 }, Type = 0, Layer = 40 },
    { UID = 13, Pos = { 0.7500, 0.2200 }, Type = 0, Layer = 40 },
    { UID = 14, Pos = { 0.2500, 0.7600 }, Type = 0, Layer = 40 },
    { UID = 15, Pos = { 0.5000, 0.7600 }, Type = 0, Layer = 40 },
    { UID = 16, Pos = { 0.7500, 0.7600 }, Type = 0, Layer = 40 },
}
