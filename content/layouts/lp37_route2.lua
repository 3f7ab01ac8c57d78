-- lp37, the second route: three straight legs from the hill down to the shore.
-- The maps stand 40 pixels above the places the picture recipe names, clear of the bottom panel; so do
-- the routes.
Waypoints = {
    { UID = 1, Pos = { 0.2930, 0.2734 }, Type = 0 },
    { UID = 2, Pos = { 0.4883, 0.3776 }, Type = 0 },
    { UID = 3, Pos = { 0.5469, 0.6250 }, Type = 0 },
    { UID = 4, Pos = { 0.7422, 0.6771 }, Type = 0 },
}
Paths = { { 1, 2 }, { 2, 3 }, { 3, 4 } }
