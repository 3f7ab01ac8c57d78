-- lp05, a suitcase's luggage lock: three number wheels, each turned on to its first number and back to
-- its second (the dial file puzzle/lp05_dial.lua); the tag on the handle tells the numbers.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp05_case", Image = "case.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp05_wheel1_001", Image = "digit0.png", X = 330, Y = 310, Width = 100, Height = 140,
      ImageWidth = 100, ImageHeight = 140, LayerID = 40 },
    { Name = "lp05_wheel2_001", Image = "digit0.png", X = 462, Y = 310, Width = 100, Height = 140,
      ImageWidth = 100, ImageHeight = 140, LayerID = 40 },
    { Name = "lp05_wheel3_001", Image = "digit0.png", X = 594, Y = 310, Width = 100, Height = 140,
      ImageWidth = 100, ImageHeight = 140, LayerID = 40 },
    { Name = "lp05_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
