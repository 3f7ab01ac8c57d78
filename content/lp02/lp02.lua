-- lp02, the dresser drawer under the hatbox (opened from inside lp01): it holds what the hatbox still
-- lacks. It is smaller than the screen, so the hatbox list stays in view and a click beside it leaves.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp02_drawer", Image = "drawer.png", X = 112, Y = 130, Width = 800, Height = 440,
      ImageWidth = 800, ImageHeight = 440, LayerID = 100 },
    { Name = "lp01_key", Image = "key.png", X = 620, Y = 400, Width = 80, Height = 80,
      ImageWidth = 80, ImageHeight = 80, LayerID = 40 },
    { Name = "lp01_coin", Image = "coin.png", X = 260, Y = 300, Width = 80, Height = 80,
      ImageWidth = 80, ImageHeight = 80, LayerID = 40 },
}
