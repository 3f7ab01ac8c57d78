-- lp34, first round: five knots on a pentagon, the string drawn as a star (every strand crosses two).
Waypoints = {
    { UID = 1, Pos = { 0.5000, 0.1979 }, Type = 0, Layer = 40 },
    { UID = 2, Pos = { 0.7043, 0.3959 }, Type = 0, Layer = 40 },
    { UID = 3, Pos = { 0.6263, 0.7161 }, Type = 0, Layer = 40 },
    { UID = 4, Pos = { 0.3737, 0.7161 }, Type = 0, Layer = 40 },
    { UID = 5, Pos = { 0.2957, 0.3959 }, Type = 0, Layer = 40 },
}
Links = {
    { LinkFrom = 1, LinkTo = 3 },
    { LinkFrom = 3, LinkTo = 5 },
    { LinkFrom = 5, LinkTo = 2 },
    { LinkFrom = 2, LinkTo = 4 },
    { LinkFrom = 4, LinkTo = 1 },
}
