-- mg050a, the cabinet's fuse board: three switches, each with its lamp above it ("<switch>_light"), thrown
-- in the order the item list gives them.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "mg050a_board", Image = "board.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "mg050a_sw1_light", Image = "light.png", X = 262, Y = 150, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "mg050a_sw2_light", Image = "light.png", X = 462, Y = 150, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "mg050a_sw3_light", Image = "light.png", X = 662, Y = 150, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "mg050a_sw1", Image = "switch.png", X = 252, Y = 300, Width = 120, Height = 200,
      ImageWidth = 120, ImageHeight = 200, LayerID = 40 },
    { Name = "mg050a_sw2", Image = "switch.png", X = 452, Y = 300, Width = 120, Height = 200,
      ImageWidth = 120, ImageHeight = 200, LayerID = 40 },
    { Name = "mg050a_sw3", Image = "switch.png", X = 652, Y = 300, Width = 120, Height = 200,
      ImageWidth = 120, ImageHeight = 200, LayerID = 40 },
    { Name = "mg050a_exit", Image = "exit_down.png", X = 0, Y = 560, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 20 },
}
