-- lp21, the button box: brass buttons belong anywhere in the left tray, jet ones anywhere in the right.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp21_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp21_brass1", Image = "brass1.png", X = 170, Y = 325, Width = 90, Height = 90,
      ImageWidth = 90, ImageHeight = 90, LayerID = 40 },
    { Name = "lp21_brass2", Image = "brass2.png", X = 275, Y = 325, Width = 90, Height = 90,
      ImageWidth = 90, ImageHeight = 90, LayerID = 40 },
    { Name = "lp21_brass3", Image = "brass3.png", X = 380, Y = 325, Width = 90, Height = 90,
      ImageWidth = 90, ImageHeight = 90, LayerID = 40 },
    { Name = "lp21_jet1", Image = "jet1.png", X = 574, Y = 325, Width = 90, Height = 90,
      ImageWidth = 90, ImageHeight = 90, LayerID = 40 },
    { Name = "lp21_jet2", Image = "jet2.png", X = 679, Y = 325, Width = 90, Height = 90,
      ImageWidth = 90, ImageHeight = 90, LayerID = 40 },
    { Name = "lp21_jet3", Image = "jet3.png", X = 784, Y = 325, Width = 90, Height = 90,
      ImageWidth = 90, ImageHeight = 90, LayerID = 40 },
    { Name = "lp21_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
