-- Sprites of the start-up: read before anything else, so every picture loads at once.
Sprites = {
    { Name = "loading_bg", ImageFile = "loading_bg.png", SpriteC = 1, Force = true, Localized = true },
    { Name = "loading_bar_empty", ImageFile = "ui_img/bar_empty.png", SpriteC = 1, Force = true },
    { Name = "loading_bar_full", ImageFile = "ui_img/bar_full.png", SpriteC = 1, Force = true },
    { Name = "loading_spinner", ImageFile = "ui_img/spinner.png", SpriteC = 8, FrameTime = 12 },
    -- The picture comes from the current language's folder ("english/language_badge.png").
    { Name = "language_badge", ImageFile = "language_badge.png", SpriteC = 1, Localized = true },
}
