-- lp18, a parcel from the lost-property gallery: a signal panel of four switches. The switches flip up
-- in an order; the player flips them in the same order. The button under the board flips the order again. Nothing lies under the panel strip or the
-- inventory bar.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp18_board", Image = "board.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp18_switch001", Image = "switch001.png", X = 180, Y = 260, Width = 110, Height = 200,
      ImageWidth = 110, ImageHeight = 200, LayerID = 40 },
    { Name = "lp18_switch002", Image = "switch002.png", X = 360, Y = 260, Width = 110, Height = 200,
      ImageWidth = 110, ImageHeight = 200, LayerID = 40 },
    { Name = "lp18_switch003", Image = "switch003.png", X = 550, Y = 260, Width = 110, Height = 200,
      ImageWidth = 110, ImageHeight = 200, LayerID = 40 },
    { Name = "lp18_switch004", Image = "switch004.png", X = 730, Y = 260, Width = 110, Height = 200,
      ImageWidth = 110, ImageHeight = 200, LayerID = 40 },
    { Name = "lp18_replay", Image = "replay.png", X = 462, Y = 508, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
}
