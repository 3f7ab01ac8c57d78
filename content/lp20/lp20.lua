-- lp20, the torn poster in the parcels van: six tiles, three of the top row and three of the bottom; a
-- tile changes places only with another of its own row.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp20_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp20_tile001", Image = "tile001.png", X = 270, Y = 190, Width = 158, Height = 158,
      ImageWidth = 158, ImageHeight = 158, LayerID = 40 },
    { Name = "lp20_tile002", Image = "tile002.png", X = 428, Y = 190, Width = 158, Height = 158,
      ImageWidth = 158, ImageHeight = 158, LayerID = 40 },
    { Name = "lp20_tile003", Image = "tile003.png", X = 586, Y = 190, Width = 158, Height = 158,
      ImageWidth = 158, ImageHeight = 158, LayerID = 40 },
    { Name = "lp20_tile004", Image = "tile004.png", X = 270, Y = 348, Width = 158, Height = 158,
      ImageWidth = 158, ImageHeight = 158, LayerID = 40 },
    { Name = "lp20_tile005", Image = "tile005.png", X = 428, Y = 348, Width = 158, Height = 158,
      ImageWidth = 158, ImageHeight = 158, LayerID = 40 },
    { Name = "lp20_tile006", Image = "tile006.png", X = 586, Y = 348, Width = 158, Height = 158,
      ImageWidth = 158, ImageHeight = 158, LayerID = 40 },
    { Name = "lp20_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
