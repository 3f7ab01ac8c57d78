-- mg005a, the booking hall's parcel scale: four weights on two pans. Weights change places only between
-- the pans; the needle on the dial between them (the game's "beam", turning about its middle) leans toward
-- the heavier pan and the scale is won when both pans weigh the same.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "mg005a_stand", Image = "stand.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "mg005a_beam", Image = "beam.png", X = 492, Y = 300, Width = 40, Height = 200,
      ImageWidth = 40, ImageHeight = 200, LayerID = 60 },
    { Name = "mg005a_weight1", Image = "weight_1.png", X = 170, Y = 360, Width = 110, Height = 110,
      ImageWidth = 110, ImageHeight = 110, LayerID = 40 },
    { Name = "mg005a_weight4", Image = "weight_4.png", X = 300, Y = 360, Width = 110, Height = 110,
      ImageWidth = 110, ImageHeight = 110, LayerID = 40 },
    { Name = "mg005a_weight2", Image = "weight_2.png", X = 614, Y = 360, Width = 110, Height = 110,
      ImageWidth = 110, ImageHeight = 110, LayerID = 40 },
    { Name = "mg005a_weight3", Image = "weight_3.png", X = 744, Y = 360, Width = 110, Height = 110,
      ImageWidth = 110, ImageHeight = 110, LayerID = 40 },
    { Name = "mg005a_exit", Image = "exit_down.png", X = 0, Y = 560, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 20 },
}
