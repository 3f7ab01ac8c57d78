-- lp31, the moor map in two rounds: its halves in the frame, then the road and the railway over
-- them; each round shows its own outline.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp31_desk", Image = "desk.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp31_outline1", Image = "outline1.png", X = 372, Y = 244, Width = 280, Height = 280,
      ImageWidth = 280, ImageHeight = 280, LayerID = 90 },
    { Name = "lp31_outline2", Image = "outline2.png", X = 372, Y = 244, Width = 280, Height = 280,
      ImageWidth = 280, ImageHeight = 280, LayerID = 45 },
    { Name = "lp31_half1", Image = "half1.png", X = 372, Y = 244, Width = 140, Height = 280,
      ImageWidth = 140, ImageHeight = 280, LayerID = 50 },
    { Name = "lp31_half2", Image = "half2.png", X = 512, Y = 244, Width = 140, Height = 280,
      ImageWidth = 140, ImageHeight = 280, LayerID = 50 },
    { Name = "lp31_road", Image = "road.png", X = 402, Y = 314, Width = 220, Height = 34,
      ImageWidth = 220, ImageHeight = 34, LayerID = 40 },
    { Name = "lp31_rail", Image = "rail.png", X = 402, Y = 424, Width = 220, Height = 34,
      ImageWidth = 220, ImageHeight = 34, LayerID = 40 },
    { Name = "lp31_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
