-- lp07, a hatbox lock with two dials: each is dragged round and settles on the nearest of its four
-- places; the lock opens when both markers face up.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp07_hatbox", Image = "hatbox.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp07_dial1_001", Image = "dial.png", X = 272, Y = 284, Width = 200, Height = 200,
      ImageWidth = 200, ImageHeight = 200, LayerID = 40 },
    { Name = "lp07_dial2_001", Image = "dial.png", X = 552, Y = 284, Width = 200, Height = 200,
      ImageWidth = 200, ImageHeight = 200, LayerID = 40 },
    { Name = "lp07_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
