-- lp04, a lost parcel's label seen close up: the claim ticket pinned to it can be taken; a click beside
-- the label leaves.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp04_label", Image = "label.png", X = 112, Y = 96, Width = 800, Height = 576,
      ImageWidth = 800, ImageHeight = 576, LayerID = 100 },
    { Name = "lp04_ticket", Image = "ticket.png", X = 212, Y = 440, Width = 200, Height = 110,
      ImageWidth = 200, ImageHeight = 110, LayerID = 40 },
}
