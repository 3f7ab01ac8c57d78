-- The characters' frame strips: eyes that blink once in two seconds, a talking and a laughing mouth.
Sprites = {
    { Name = "ivy_blink", ImageFile = "character/ivy_blink.png", SpriteC = 16, FrameTime = 8 },
    { Name = "ivy_talk", ImageFile = "character/ivy_talk.png", SpriteC = 4, FrameTime = 8 },
    { Name = "ivy_laugh", ImageFile = "character/ivy_laugh.png", SpriteC = 4, FrameTime = 8 },
    { Name = "pip_blink", ImageFile = "character/pip_blink.png", SpriteC = 16, FrameTime = 8 },
    { Name = "pip_talk", ImageFile = "character/pip_talk.png", SpriteC = 4, FrameTime = 8 },
    { Name = "pip_laugh", ImageFile = "character/pip_laugh.png", SpriteC = 4, FrameTime = 8 },
    { Name = "wren_blink", ImageFile = "character/wren_blink.png", SpriteC = 16, FrameTime = 8 },
    { Name = "wren_talk", ImageFile = "character/wren_talk.png", SpriteC = 4, FrameTime = 8 },
    { Name = "wren_laugh", ImageFile = "character/wren_laugh.png", SpriteC = 4, FrameTime = 8 },
    { Name = "penhale_blink", ImageFile = "character/penhale_blink.png", SpriteC = 16, FrameTime = 8 },
    { Name = "penhale_talk", ImageFile = "character/penhale_talk.png", SpriteC = 4, FrameTime = 8 },
    { Name = "penhale_laugh", ImageFile = "character/penhale_laugh.png", SpriteC = 4, FrameTime = 8 },
    { Name = "cat_blink", ImageFile = "character/cat_blink.png", SpriteC = 16, FrameTime = 8 },
    { Name = "cat_talk", ImageFile = "character/cat_talk.png", SpriteC = 4, FrameTime = 8 },
    { Name = "cat_laugh", ImageFile = "character/cat_laugh.png", SpriteC = 4, FrameTime = 8 },
}
