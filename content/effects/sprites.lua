-- The effects' sprite set: the twinkle particle's four frames, played eight a second.
Sprites = {
    { Name = "twinkle", ImageFile = "effects/twinkle.png", SpriteC = 4, FrameTime = 8 },
}
