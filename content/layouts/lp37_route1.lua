-- lp37, the first route: three straight legs from the valley up to the lake.
-- The maps stand 40 pixels above the places the picture recipe names, clear of the bottom panel; so do
-- the routes.
Waypoints = {
    { UID = 1, Pos = { 0.2930, 0.7291 }, Type = 0 },
    { UID = 2, Pos = { 0.4102, 0.4948 }, Type = 0 },
    { UID = 3, Pos = { 0.5859, 0.4427 }, Type = 0 },
    { UID = 4, Pos = { 0.7031, 0.2344 }, Type = 0 },
}
Paths = { { 1, 2 }, { 2, 3 }, { 3, 4 } }
