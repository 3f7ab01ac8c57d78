-- lp26, the sliding picture in the parcels van: a painted canal cut into nine tiles; one tile is taken out
-- at random to make the hole and comes back when the picture is whole again.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp26_frame", Image = "frame.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp26_tile001", Image = "tile001.png", X = 272, Y = 104, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp26_tile002", Image = "tile002.png", X = 432, Y = 104, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp26_tile003", Image = "tile003.png", X = 592, Y = 104, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp26_tile004", Image = "tile004.png", X = 272, Y = 264, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp26_tile005", Image = "tile005.png", X = 432, Y = 264, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp26_tile006", Image = "tile006.png", X = 592, Y = 264, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp26_tile007", Image = "tile007.png", X = 272, Y = 424, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp26_tile008", Image = "tile008.png", X = 432, Y = 424, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp26_tile009", Image = "tile009.png", X = 592, Y = 424, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp26_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
