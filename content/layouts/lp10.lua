-- lp10, the buttons on the sewing card: eight places on the card (type 0) and four in the tray
-- below (type 1) for the matched buttons.
Waypoints = {
    { UID = 1, Pos = { 0.2803, 0.3060 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 2, Pos = { 0.4268, 0.3060 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 3, Pos = { 0.5732, 0.3060 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 4, Pos = { 0.7197, 0.3060 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 5, Pos = { 0.2803, 0.5013 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 6, Pos = { 0.4268, 0.5013 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 7, Pos = { 0.5732, 0.5013 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 8, Pos = { 0.7197, 0.5013 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 9, Pos = { 0.3047, 0.7096 }, Type = 1, Rot = 0, Layer = 30 },
    { UID = 10, Pos = { 0.4268, 0.7096 }, Type = 1, Rot = 0, Layer = 30 },
    { UID = 11, Pos = { 0.5488, 0.7096 }, Type = 1, Rot = 0, Layer = 30 },
    { UID = 12, Pos = { 0.6709, 0.7096 }, Type = 1, Rot = 0, Layer = 30 },
}
