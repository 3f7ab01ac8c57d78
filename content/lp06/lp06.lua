-- lp06, a strongbox with three dials of six places: a click turns a dial on, a right click back; the box
-- opens when every marker faces up.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp06_strongbox", Image = "strongbox.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp06_dial1_001", Image = "dial.png", X = 192, Y = 280, Width = 180, Height = 180,
      ImageWidth = 180, ImageHeight = 180, LayerID = 40 },
    { Name = "lp06_dial2_001", Image = "dial.png", X = 422, Y = 280, Width = 180, Height = 180,
      ImageWidth = 180, ImageHeight = 180, LayerID = 40 },
    { Name = "lp06_dial3_001", Image = "dial.png", X = 652, Y = 280, Width = 180, Height = 180,
      ImageWidth = 180, ImageHeight = 180, LayerID = 40 },
    { Name = "lp06_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
