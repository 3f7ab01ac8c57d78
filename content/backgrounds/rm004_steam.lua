-- Steam from the tea-room kettle's spout: one particle element over the stove.
BGScene = {
    Background = {
        { Type = "partsys", PartSys = "effects/kettle_steam.p2d", Pos = { 0.805, 0.36 }, Size = { 0.02, 0.01 },
          Sort = -1 },
    },
}
