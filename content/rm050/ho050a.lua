-- ho050a, the lamp store's shelf: four things, three of them asked for. Everything stays above the bottom
-- fifth of the screen, where the inventory bar lies over the close-up.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "ho050a_shelf", Image = "shelf_close.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "ho050a_cup", Image = "cup.png", X = 160, Y = 190, Width = 80, Height = 80,
      ImageWidth = 80, ImageHeight = 80, LayerID = 40 },
    { Name = "ho050a_candle", Image = "candle.png", X = 420, Y = 160, Width = 60, Height = 110,
      ImageWidth = 60, ImageHeight = 110, LayerID = 40 },
    { Name = "ho050a_spanner", Image = "spanner.png", X = 640, Y = 420, Width = 120, Height = 60,
      ImageWidth = 120, ImageHeight = 60, LayerID = 40 },
    { Name = "ho050a_matchbox", Image = "matchbox.png", X = 300, Y = 440, Width = 80, Height = 50,
      ImageWidth = 80, ImageHeight = 50, LayerID = 40 },
    { Name = "ho050a_exit", Image = "exit_down.png", X = 0, Y = 540, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 20 },
}
