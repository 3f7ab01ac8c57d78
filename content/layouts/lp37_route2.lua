-- lp37, the second route: three straight legs from the hill down to the shore.
Waypoints = {
    { UID = 1, Pos = { 0.2930, 0.3255 }, Type = 0 },
    { UID = 2, Pos = { 0.4883, 0.4297 }, Type = 0 },
    { UID = 3, Pos = { 0.5469, 0.6771 }, Type = 0 },
    { UID = 4, Pos = { 0.7422, 0.7292 }, Type = 0 },
}
Paths = { { 1, 2 }, { 2, 3 }, { 3, 4 } }
