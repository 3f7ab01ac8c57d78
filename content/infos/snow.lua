-- Snow settings: the sprites (":" "," or "|" between names), the wind and how much falls.
Snow = {
    { Name = "rm001_sleet", Sprites = "img/snow:img/circle", WindDirectionX = -0.2, WindDirectionY = 0.05,
      Intensity = 40 },
}
