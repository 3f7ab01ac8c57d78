-- lp39, the paint tins in the parcels van: three paint pots below, four tins on the shelf above. The
-- player picks up a colour from a pot and paints each tin in the colour of the card under it. The shelf is
-- a band that starts right under the banner; the darkened van shows behind the banner and below the band.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp39_shelf", Image = "shelf.png", X = 0, Y = 80, Width = 1024, Height = 576,
      ImageWidth = 1024, ImageHeight = 576, LayerID = 100 },
    { Name = "lp39_tin1_red", Image = "tin1.png", X = 160, Y = 180, Width = 130, Height = 150,
      ImageWidth = 130, ImageHeight = 150, LayerID = 40 },
    { Name = "lp39_tin2_blue", Image = "tin2.png", X = 340, Y = 180, Width = 130, Height = 150,
      ImageWidth = 130, ImageHeight = 150, LayerID = 40 },
    { Name = "lp39_tin3_yellow", Image = "tin3.png", X = 550, Y = 180, Width = 130, Height = 150,
      ImageWidth = 130, ImageHeight = 150, LayerID = 40 },
    { Name = "lp39_tin4_red", Image = "tin4.png", X = 730, Y = 180, Width = 130, Height = 150,
      ImageWidth = 130, ImageHeight = 150, LayerID = 40 },
    { Name = "lp39_pot_red", Image = "pot_red.png", X = 270, Y = 440, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp39_pot_blue", Image = "pot_blue.png", X = 452, Y = 440, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp39_pot_yellow", Image = "pot_yellow.png", X = 634, Y = 440, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp39_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
