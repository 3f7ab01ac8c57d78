-- lp29, the torn county map: four quarters in the desk's frame, each may be dealt turned.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp29_desk", Image = "desk.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp29_piece001", Image = "piece001.png", X = 372, Y = 244, Width = 140, Height = 140,
      ImageWidth = 140, ImageHeight = 140, LayerID = 40 },
    { Name = "lp29_piece002", Image = "piece002.png", X = 512, Y = 244, Width = 140, Height = 140,
      ImageWidth = 140, ImageHeight = 140, LayerID = 40 },
    { Name = "lp29_piece003", Image = "piece003.png", X = 372, Y = 384, Width = 140, Height = 140,
      ImageWidth = 140, ImageHeight = 140, LayerID = 40 },
    { Name = "lp29_piece004", Image = "piece004.png", X = 512, Y = 384, Width = 140, Height = 140,
      ImageWidth = 140, ImageHeight = 140, LayerID = 40 },
    { Name = "lp29_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
