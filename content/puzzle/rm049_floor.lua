-- The van floor's physics puzzle, played in the room itself: the key turned upright and the bead
-- dropped into its socket. Positions are screen fractions of the 1024 x 768 van, in the aisle between
-- the middle and bottom racks.
Volumes = {
    -- The socket.
    { ID = 1, Volumes = { { Min = { 0.40, 0.55 }, Max = { 0.44, 0.61 } } } },
}

Objects = {
    { Type = "pivot", ID = 0, Pos = { 0.20, 0.58 }, Size = { 0.078, 0.052 }, Pivot = { 0.20, 0.58 },
      InitialRotation = 0, TargetRotation = 90, SnapAngle = 90, Vis = "sprite", idle = "lp35/key.png" },
    { Type = "pickup", ID = 1, Pos = { 0.30, 0.58 }, SnapDistance = 0.04, Vis = "sprite", idle = "lp35/bead.png",
      Volumes = { { ID = 1, Correct = true } } },
}
