-- The demo background scene: a moor twice as wide and a third taller than the screen (4 x 2 tiles of 512
-- pixels), one element of each kind, clouds panning behind the UI and in front of it, paths and waypoints.
BGScene = {
    Info = {
        BackgroundImg = "",
        Width = 4,
        Height = 2,
        TileSize = { 0.5, 0.6666667 },
    },
    BackgroundTiles = {
        { Img = "backgrounds/tile_a.png", x = 0, y = 0 },
        { Img = "backgrounds/tile_b.png", x = 1, y = 0 },
        { Img = "backgrounds/tile_a.png", x = 2, y = 0 },
        { Img = "backgrounds/tile_b.png", x = 3, y = 0 },
        { Img = "backgrounds/tile_b.png", x = 0, y = 1 },
        { Img = "backgrounds/tile_a.png", x = 1, y = 1 },
        { Img = "backgrounds/tile_b.png", x = 2, y = 1 },
        { Img = "backgrounds/tile_a.png", x = 3, y = 1 },
    },
    Background = {
        -- Behind the UI (Sort below 0).
        { Type = "uvdecal", SpriteImg = "backgrounds/water.png", Pos = { 0.0, 1.16 }, Size = { 2.0, 0.17 },
          Dir = { 0.05, 0.0 }, Sort = -5 },
        { Type = "glowdecal", SpriteImg = "effects/sun.png", Pos = { 1.25, 0.08 }, Size = { 0.125, 0.1666667 }, Sort = -4 },
        { Type = "pandecal", SpriteImg = "effects/cloud.png", Pos = { 0.05, 0.86 }, Size = { 0.25, 0.1666667 },
          Dir = { 0.03, 0.0 }, Sort = -3, Alpha = 0.9 },
        { Type = "decal", SpriteImg = "backgrounds/sign.png", Pos = { 0.78, 0.6 }, Size = { 0.125, 0.1666667 }, Sort = -2 },
        { Type = "softbody", Softbody = "effects/flag.sbd", Pos = { 0.2, 0.3 }, Sort = -1 },
        { Type = "partsys", PartSys = "effects/sparkle.p2d", Pos = { 1.3, 0.25 }, Size = { 0.2, 0.15 }, Sort = -1 },
        -- In front of the UI.
        { Type = "biped", Biped = "walk", Pos = { 0.5, 0.5 }, Sort = 0 },
        { Type = "bobdecal", SpriteImg = "backgrounds/balloon.png", Pos = { 0.9, 0.15 }, Size = { 0.125, 0.1666667 },
          Dir = { 0.2, 0.4 }, Sort = 1 },
        { Type = "rotdecal", SpriteImg = "backgrounds/wheel.png", Pos = { 1.5, 0.72 }, Size = { 0.125, 0.1666667 },
          Dir = { 0.3, 0.3 }, Sort = 1 },
        { Type = "softbody", Softbody = "effects/banner.sbd", Pos = { 1.05, 0.42 }, Sort = 1 },
        { Type = "pandecal", SpriteImg = "effects/cloud.png", Pos = { 0.55, 0.86 }, Size = { 0.25, 0.1666667 },
          Dir = { -0.02, 0.0 }, Sort = 2 },
        { Type = "partsys", PartSys = "effects/fire.p2d", Pos = { 0.62, 0.8 }, Size = { 0.04, 0.01 }, Sort = 3 },
        { Type = "partsys", PartSys = "effects/rebirth.p2d", Pos = { 1.75, 0.95 }, Size = { 0.05, 0.01 }, Sort = 3 },
        { Type = "partsys", PartSys = "effects/trail.p2d", Pos = { 0.95, 0.3 }, Size = { 0.02, 0.05 }, Sort = 3 },
    },
    Paths = {
        { ID = 1, Nodes = { { 0.1, 1.2 }, { 0.6, 1.25 }, { 1.2, 1.2 }, { 1.9, 1.24 } } },
        { Nodes = { { 0.4, 0.55 }, { 0.8, 0.6 }, { 1.2, 0.55 } } },
    },
    Waypoints = {
        { Pos = { 0.45, 0.55 }, ID = 1 },
        { Pos = { 1.1, 0.6 } },
    },
}
