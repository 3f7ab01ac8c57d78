-- The game loads this sprite set at start-up; its pictures come with the content that uses them.
Sprites = {
    -- The track diagram's tokens (mg006a), put on its places by the game.
    { Name = "mg006a_engine", ImageFile = "mg006a/engine.png", SpriteC = 1 },
    { Name = "mg006a_van", ImageFile = "mg006a/van.png", SpriteC = 1 },
    { Name = "mg006a_wagon", ImageFile = "mg006a/wagon.png", SpriteC = 1 },
}
