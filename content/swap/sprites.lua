-- The game loads this sprite set at start-up; its pictures come with the content that uses them.
Sprites = {
    -- The track diagram's tokens (mg006a), put on its places by the game; their names are in the player's
    -- language (content/lettering).
    { Name = "mg006a_engine", ImageFile = "mg006a_engine.png", SpriteC = 1, Localized = true },
    { Name = "mg006a_van", ImageFile = "mg006a_van.png", SpriteC = 1, Localized = true },
    { Name = "mg006a_wagon", ImageFile = "mg006a_wagon.png", SpriteC = 1, Localized = true },
}
