-- lp27, the sliding rows in the parcels van: three shelves of luggage stickers for four towns. Each shelf
-- slides sideways as a whole; a column of one town's stickers comes off, and a shelf run empty wins.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp27_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp27_r0c0", Image = "bath.png", X = 312, Y = 200, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_r0c1", Image = "york.png", X = 412, Y = 200, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_r0c2", Image = "ely.png", X = 512, Y = 200, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_r0c3", Image = "rye.png", X = 612, Y = 200, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_r1c0", Image = "bath.png", X = 312, Y = 310, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_r1c1", Image = "york.png", X = 412, Y = 310, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_r1c2", Image = "ely.png", X = 512, Y = 310, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_r1c3", Image = "rye.png", X = 612, Y = 310, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_r2c0", Image = "bath.png", X = 312, Y = 420, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_r2c1", Image = "york.png", X = 412, Y = 420, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_r2c2", Image = "ely.png", X = 512, Y = 420, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_r2c3", Image = "rye.png", X = 612, Y = 420, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "lp27_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
