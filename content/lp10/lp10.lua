-- lp10, the sewing card: its buttons are laid out by the game on the layout lp10.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp10_bg", Image = "card.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp10_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
