-- lp30, the sea chart: four places beside the frame for the chart, the island and the compass.
Waypoints = {
    { UID = 1, Pos = { 0.1660, 0.3255 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 2, Pos = { 0.1660, 0.7292 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 3, Pos = { 0.8340, 0.3255 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 4, Pos = { 0.8340, 0.7292 }, Type = 0, Rot = 0, Layer = 40 },
}
