-- lp08, a music box: the two levers turn the notched rings (the left lever ring A on and ring B two
-- back, the right one rings B and C on); the box plays when every notch faces up.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp08_box", Image = "musicbox.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp08_ringA_001", Image = "ring1.png", X = 212, Y = 250, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp08_ringB_001", Image = "ring1.png", X = 432, Y = 250, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp08_ringC_001", Image = "ring1.png", X = 652, Y = 250, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 40 },
    { Name = "lp08_lever1_001", Image = "lever.png", X = 322, Y = 430, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp08_lever2_001", Image = "lever.png", X = 582, Y = 430, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp08_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
