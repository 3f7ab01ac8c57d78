-- lp35's physics puzzle: the dial turned to point down, the plates traded into their own slots, the
-- bead slid to the end of its groove and the key dropped into the lock. Positions are screen fractions
-- of the 1024 x 768 room.
Volumes = {
    -- The plates' slots I and II.
    { ID = 1, Volumes = { { Min = { 0.45, 0.25 }, Max = { 0.55, 0.41 } } } },
    { ID = 2, Volumes = { { Min = { 0.60, 0.25 }, Max = { 0.70, 0.41 } } } },
    -- The groove's end.
    { ID = 3, Volumes = { { Min = { 0.46, 0.55 }, Max = { 0.56, 0.65 } } } },
    -- The lock.
    { ID = 4, Volumes = { { Min = { 0.70, 0.52 }, Max = { 0.86, 0.68 } } } },
}

Paths = {
    { ID = 0, Spline = { { Pos = { 0.12, 0.60 } }, { Pos = { 0.32, 0.60 } }, { Pos = { 0.52, 0.60 } } } },
}

Objects = {
    { Type = "pivot", ID = 0, Pos = { 0.2, 0.35 }, Size = { 0.117, 0.156 }, Pivot = { 0.2, 0.35 },
      InitialRotation = 0, TargetRotation = 180, SnapAngle = 90,
      Vis = "sprite", idle = "lp35/dial.png" },
    -- Plate I starts in slot II and plate II in slot I.
    { Type = "swap", ID = 1, Pos = { 0.65, 0.33 }, Vis = "sprite", idle = "lp35/plate_a.png",
      Volumes = { { ID = 1, Correct = true }, { ID = 2, Correct = false } } },
    { Type = "swap", ID = 2, Pos = { 0.50, 0.33 }, Vis = "sprite", idle = "lp35/plate_b.png",
      Volumes = { { ID = 1, Correct = false }, { ID = 2, Correct = true } } },
    { Type = "slider", ID = 3, Pos = { 0.12, 0.60 }, Vis = "sprite", idle = "lp35/bead.png",
      Path = { ID = 0 }, Volumes = { { ID = 3, Correct = true } } },
    -- The key is the room's own item, moved with the piece.
    { Type = "pickup", ID = 4, Pos = { 0.20, 0.72 }, SnapDistance = 0.08, Vis = "item", idle = "lp35/key.png",
      Volumes = { { ID = 4, Correct = true } } },
}
