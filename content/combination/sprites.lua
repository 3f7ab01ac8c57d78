-- The game loads this sprite set at start-up; its pictures come with the content that uses them.
Sprites = {
    -- The copying press's darkness gauge (mg007a), one picture per setting.
    { Name = "cp_gauge_001", ImageFile = "mg007a/gauge_1.png", SpriteC = 1 },
    { Name = "cp_gauge_002", ImageFile = "mg007a/gauge_2.png", SpriteC = 1 },
    { Name = "cp_gauge_003", ImageFile = "mg007a/gauge_3.png", SpriteC = 1 },
    { Name = "cp_gauge_004", ImageFile = "mg007a/gauge_4.png", SpriteC = 1 },
    { Name = "cp_gauge_005", ImageFile = "mg007a/gauge_5.png", SpriteC = 1 },
}
