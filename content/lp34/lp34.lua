-- lp34, the tangled parcel string: five knots on the board, joined by string that must not cross.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp34_board", Image = "board.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp34_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
