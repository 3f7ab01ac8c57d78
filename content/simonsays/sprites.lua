-- The game loads this sprite set at start-up; its pictures come with the content that uses them.
Sprites = {
    -- The telegraph's bell plates, plain, struck right and struck wrong.
    { Name = "tg_plate001", ImageFile = "mg003a/tg_plate001.png", SpriteC = 1 },
    { Name = "tg_plate001_lit", ImageFile = "mg003a/tg_plate001_lit.png", SpriteC = 1 },
    { Name = "tg_plate001_wrong", ImageFile = "mg003a/tg_plate001_wrong.png", SpriteC = 1 },
    { Name = "tg_plate002", ImageFile = "mg003a/tg_plate002.png", SpriteC = 1 },
    { Name = "tg_plate002_lit", ImageFile = "mg003a/tg_plate002_lit.png", SpriteC = 1 },
    { Name = "tg_plate002_wrong", ImageFile = "mg003a/tg_plate002_wrong.png", SpriteC = 1 },
    { Name = "tg_plate003", ImageFile = "mg003a/tg_plate003.png", SpriteC = 1 },
    { Name = "tg_plate003_lit", ImageFile = "mg003a/tg_plate003_lit.png", SpriteC = 1 },
    { Name = "tg_plate003_wrong", ImageFile = "mg003a/tg_plate003_wrong.png", SpriteC = 1 },
    { Name = "tg_plate004", ImageFile = "mg003a/tg_plate004.png", SpriteC = 1 },
    { Name = "tg_plate004_lit", ImageFile = "mg003a/tg_plate004_lit.png", SpriteC = 1 },
    { Name = "tg_plate004_wrong", ImageFile = "mg003a/tg_plate004_wrong.png", SpriteC = 1 },
}
