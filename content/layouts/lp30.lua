-- lp30, the sea chart: four places beside the frame for the chart, the island and the compass, clear of the
-- corner panels and the bottom one even for the whole chart.
Waypoints = {
    { UID = 1, Pos = { 0.1900, 0.3646 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 2, Pos = { 0.1900, 0.6602 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 3, Pos = { 0.8340, 0.3646 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 4, Pos = { 0.8340, 0.6602 }, Type = 0, Rot = 0, Layer = 40 },
}
