-- lp32, the tangram: the desk with the board's frame; the board and the pieces come from the tangram file.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp32_desk", Image = "desk.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp32_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
