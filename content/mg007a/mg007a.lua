-- mg007a, the booking hall's copying press: the left knob darkens, the right one lightens, the gauge shows
-- the darkness and the lever copies, but only at darkness 3.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "mg007a_press", Image = "press.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "cp_up_001", Image = "knob_up.png", X = 260, Y = 220, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "cp_down_001", Image = "knob_down.png", X = 420, Y = 220, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "cp_gauge_001", Image = "gauge_1.png", X = 600, Y = 200, Width = 260, Height = 160,
      ImageWidth = 260, ImageHeight = 160, LayerID = 40 },
    { Name = "cp_lever", Image = "lever.png", X = 700, Y = 400, Width = 100, Height = 200,
      ImageWidth = 100, ImageHeight = 200, LayerID = 40 },
    { Name = "mg007a_exit", Image = "exit_down.png", X = 0, Y = 660, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 20 },
}
