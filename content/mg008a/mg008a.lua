-- mg008a, the tea-room stove: the kettle, the tea caddy, the milk jug and the sugar bowl around the pot on
-- the hot plate, the recipe card on the wall and a numbered mark over the pot for the step just done.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "mg008a_stove", Image = "stove.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    -- Clear of the game screen's corner bar with the menu and hint buttons.
    { Name = "rm004_recipe", Image = "recipe.png", X = 740, Y = 80, Width = 180, Height = 220,
      ImageWidth = 180, ImageHeight = 220, LayerID = 50 },
    { Name = "kettle", Image = "kettle.png", X = 100, Y = 440, Width = 150, Height = 140,
      ImageWidth = 150, ImageHeight = 140, LayerID = 40 },
    { Name = "caddy", Image = "caddy.png", X = 270, Y = 450, Width = 120, Height = 140,
      ImageWidth = 120, ImageHeight = 140, LayerID = 40 },
    { Name = "teapot", Image = "teapot.png", X = 402, Y = 440, Width = 220, Height = 180,
      ImageWidth = 220, ImageHeight = 180, LayerID = 40 },
    { Name = "milkjug", Image = "milkjug.png", X = 660, Y = 450, Width = 110, Height = 140,
      ImageWidth = 110, ImageHeight = 140, LayerID = 40 },
    { Name = "sugar", Image = "sugar.png", X = 800, Y = 470, Width = 130, Height = 110,
      ImageWidth = 130, ImageHeight = 110, LayerID = 40 },
    { Name = "tp_guide1", Image = "guide1.png", X = 372, Y = 370, Width = 70, Height = 70,
      ImageWidth = 70, ImageHeight = 70, LayerID = 30 },
    { Name = "tp_guide2", Image = "guide2.png", X = 452, Y = 370, Width = 70, Height = 70,
      ImageWidth = 70, ImageHeight = 70, LayerID = 30 },
    { Name = "tp_guide3", Image = "guide3.png", X = 532, Y = 370, Width = 70, Height = 70,
      ImageWidth = 70, ImageHeight = 70, LayerID = 30 },
    { Name = "tp_guide4", Image = "guide4.png", X = 612, Y = 370, Width = 70, Height = 70,
      ImageWidth = 70, ImageHeight = 70, LayerID = 30 },
    { Name = "mg008a_exit", Image = "exit_down.png", X = 0, Y = 680, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 20 },
}
