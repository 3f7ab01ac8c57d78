-- lp38, the stamp to ink: the blank print is inked over into the finished one.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp38_desk", Image = "desk.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp38_inked", Image = "inked.png", X = 392, Y = 264, Width = 240, Height = 240,
      ImageWidth = 240, ImageHeight = 240, LayerID = 60 },
    { Name = "lp38_blank", Image = "blank.png", X = 392, Y = 264, Width = 240, Height = 240,
      ImageWidth = 240, ImageHeight = 240, LayerID = 50 },
    { Name = "lp38_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
