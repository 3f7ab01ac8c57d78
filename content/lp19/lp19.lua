-- lp19, the postcard puzzle in the parcels van: a postcard cut into nine tiles on the van's wall, below
-- the panel strip and above the inventory bar.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp19_van", Image = "van.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp19_tile001", Image = "tile001.png", X = 279, Y = 125, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "lp19_tile002", Image = "tile002.png", X = 437, Y = 125, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "lp19_tile003", Image = "tile003.png", X = 595, Y = 125, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "lp19_tile004", Image = "tile004.png", X = 279, Y = 283, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "lp19_tile005", Image = "tile005.png", X = 437, Y = 283, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "lp19_tile006", Image = "tile006.png", X = 595, Y = 283, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "lp19_tile007", Image = "tile007.png", X = 279, Y = 441, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "lp19_tile008", Image = "tile008.png", X = 437, Y = 441, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "lp19_tile009", Image = "tile009.png", X = 595, Y = 441, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "lp19_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
