-- The bars beside the game's picture on wide screens.
Sprites = {
    { Name = "border_left", ImageFile = "ui_img/border_left.png", SpriteC = 1, Force = true },
    { Name = "border_right", ImageFile = "ui_img/border_right.png", SpriteC = 1, Force = true },
}
