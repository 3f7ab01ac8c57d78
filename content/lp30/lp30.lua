-- lp30, the sea chart: the chart goes in the frame first, then the island on it, then the compass.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp30_desk", Image = "desk.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp30_chart", Image = "chart.png", X = 372, Y = 264, Width = 280, Height = 200,
      ImageWidth = 280, ImageHeight = 200, LayerID = 40 },
    { Name = "lp30_isle", Image = "isle.png", X = 452, Y = 314, Width = 120, Height = 90,
      ImageWidth = 120, ImageHeight = 90, LayerID = 40 },
    { Name = "lp30_compass", Image = "compass.png", X = 582, Y = 284, Width = 60, Height = 60,
      ImageWidth = 60, ImageHeight = 60, LayerID = 40 },
    { Name = "lp30_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
