-- lp11, the glove table: its gloves are laid out by the game on the layout lp11.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp11_bg", Image = "table.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp11_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
