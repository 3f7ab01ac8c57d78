-- The game loads this sprite set at start-up: the chapter card's picture and the strategy guide's
-- chapter thumbnails, page thumbnails ("<picture>_thumb") and full-size pictures. The rooms' pictures are
-- labelled in the player's language (content/lettering).
Sprites = {
    { Name = "ui_blueteaser_001", ImageFile = "ce_guide/ui_blueteaser_001.png", SpriteC = 1 },
    { Name = "sg_thumb_ch1", ImageFile = "ce_guide/sg_thumb_ch1.png", SpriteC = 1 },
    { Name = "sg_thumb_bonus", ImageFile = "ce_guide/sg_thumb_bonus.png", SpriteC = 1 },
    { Name = "sg_rm001", ImageFile = "sg_rm001.png", SpriteC = 1, Localized = true },
    { Name = "sg_rm001_thumb", ImageFile = "sg_rm001_thumb.png", SpriteC = 1, Localized = true },
    { Name = "sg_rm002", ImageFile = "sg_rm002.png", SpriteC = 1, Localized = true },
    { Name = "sg_rm002_thumb", ImageFile = "sg_rm002_thumb.png", SpriteC = 1, Localized = true },
    { Name = "sg_rm003", ImageFile = "sg_rm003.png", SpriteC = 1, Localized = true },
    { Name = "sg_rm003_thumb", ImageFile = "sg_rm003_thumb.png", SpriteC = 1, Localized = true },
    { Name = "sg_rm004", ImageFile = "sg_rm004.png", SpriteC = 1, Localized = true },
    { Name = "sg_rm004_thumb", ImageFile = "sg_rm004_thumb.png", SpriteC = 1, Localized = true },
    { Name = "sg_rm048", ImageFile = "sg_rm048.png", SpriteC = 1, Localized = true },
    { Name = "sg_rm048_thumb", ImageFile = "sg_rm048_thumb.png", SpriteC = 1, Localized = true },
    { Name = "sg_rm049", ImageFile = "sg_rm049.png", SpriteC = 1, Localized = true },
    { Name = "sg_rm049_thumb", ImageFile = "sg_rm049_thumb.png", SpriteC = 1, Localized = true },
}
