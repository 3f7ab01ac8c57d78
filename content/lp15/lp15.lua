-- lp15, a parcel from the lost-property gallery: a felt tray of six small things. The owner asked only for
-- the three brass ones; the player picks them out in any order.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp15_tray", Image = "tray.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp15_key", Image = "key.png", X = 232, Y = 230, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp15_spoon", Image = "spoon.png", X = 452, Y = 230, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp15_bell", Image = "bell.png", X = 672, Y = 230, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp15_peg", Image = "peg.png", X = 232, Y = 420, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp15_thimble", Image = "thimble.png", X = 452, Y = 420, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp15_marble", Image = "marble.png", X = 672, Y = 420, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp15_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
