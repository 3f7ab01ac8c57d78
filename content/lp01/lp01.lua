-- lp01, an open hatbox on a dresser: six small things to find in the box and two in the dresser drawer,
-- which opens as a scene of its own (lp02). Everything stays below the list panel at the top.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp01_hatbox", Image = "hatbox.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp01_glove", Image = "glove.png", X = 300, Y = 190, Width = 80, Height = 80,
      ImageWidth = 80, ImageHeight = 80, LayerID = 40 },
    { Name = "lp01_comb", Image = "comb.png", X = 420, Y = 170, Width = 80, Height = 80,
      ImageWidth = 80, ImageHeight = 80, LayerID = 40 },
    { Name = "lp01_brooch", Image = "brooch.png", X = 560, Y = 200, Width = 80, Height = 80,
      ImageWidth = 80, ImageHeight = 80, LayerID = 40 },
    { Name = "lp01_feather", Image = "feather.png", X = 680, Y = 240, Width = 80, Height = 80,
      ImageWidth = 80, ImageHeight = 80, LayerID = 40 },
    { Name = "lp01_ribbon", Image = "ribbon.png", X = 330, Y = 340, Width = 80, Height = 80,
      ImageWidth = 80, ImageHeight = 80, LayerID = 40 },
    { Name = "lp01_hatpin", Image = "hatpin.png", X = 560, Y = 360, Width = 80, Height = 80,
      ImageWidth = 80, ImageHeight = 80, LayerID = 40 },
    { Name = "lp01_drawer", Image = "drawer.png", X = 10, Y = 470, Width = 220, Height = 100,
      ImageWidth = 220, ImageHeight = 100, LayerID = 60 },
    { Name = "lp01_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
