-- lp37, the routes to trace: one map per round, each with its dashed route.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp37_desk", Image = "desk.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp37_map1", Image = "map1.png", X = 212, Y = 94, Width = 600, Height = 500,
      ImageWidth = 600, ImageHeight = 500, LayerID = 50 },
    { Name = "lp37_map2", Image = "map2.png", X = 212, Y = 94, Width = 600, Height = 500,
      ImageWidth = 600, ImageHeight = 500, LayerID = 50 },
    { Name = "lp37_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
