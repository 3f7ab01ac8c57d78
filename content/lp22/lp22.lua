-- lp22, the stamp album: four stamps stay in their corners while their pictures trade places.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp22_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp22_stamp_a", Image = "stamp_a.png", X = 352, Y = 170, Width = 140, Height = 170,
      ImageWidth = 140, ImageHeight = 170, LayerID = 40 },
    { Name = "lp22_stamp_b", Image = "stamp_b.png", X = 532, Y = 170, Width = 140, Height = 170,
      ImageWidth = 140, ImageHeight = 170, LayerID = 40 },
    { Name = "lp22_stamp_c", Image = "stamp_c.png", X = 352, Y = 380, Width = 140, Height = 170,
      ImageWidth = 140, ImageHeight = 170, LayerID = 40 },
    { Name = "lp22_stamp_d", Image = "stamp_d.png", X = 532, Y = 380, Width = 140, Height = 170,
      ImageWidth = 140, ImageHeight = 170, LayerID = 40 },
    { Name = "lp22_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
