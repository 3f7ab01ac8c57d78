-- lp12, the cards on the felt: ten places; the two copies of a pair lie on one of type 2 and one of
-- type 3 (three of each, the record's "[3,4]"), the singles anywhere; two places in the tray (type 1).
Waypoints = {
    { UID = 1, Pos = { 0.2559, 0.3060 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 2, Pos = { 0.3779, 0.3060 }, Type = 2, Rot = 0, Layer = 40 },
    { UID = 3, Pos = { 0.5000, 0.3060 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 4, Pos = { 0.6221, 0.3060 }, Type = 3, Rot = 0, Layer = 40 },
    { UID = 5, Pos = { 0.7441, 0.3060 }, Type = 2, Rot = 0, Layer = 40 },
    { UID = 6, Pos = { 0.2559, 0.5013 }, Type = 3, Rot = 0, Layer = 40 },
    { UID = 7, Pos = { 0.3779, 0.5013 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 8, Pos = { 0.5000, 0.5013 }, Type = 2, Rot = 0, Layer = 40 },
    { UID = 9, Pos = { 0.6221, 0.5013 }, Type = 0, Rot = 0, Layer = 40 },
    { UID = 10, Pos = { 0.7441, 0.5013 }, Type = 3, Rot = 0, Layer = 40 },
    { UID = 11, Pos = { 0.4512, 0.7096 }, Type = 1, Rot = 0, Layer = 30 },
    { UID = 12, Pos = { 0.5488, 0.7096 }, Type = 1, Rot = 0, Layer = 30 },
}
