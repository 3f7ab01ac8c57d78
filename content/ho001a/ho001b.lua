-- ho001b, the counter's drawer: five of the counter's objects again, listed as a row of pictures.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "ho001b_drawer", Image = "counter.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "ho001b_whistle", Image = "whistle.png", X = 180, Y = 260, Width = 80, Height = 80,
      ImageWidth = 80, ImageHeight = 80, LayerID = 40 },
    { Name = "ho001b_watch", Image = "watch.png", X = 380, Y = 420, Width = 80, Height = 80,
      ImageWidth = 80, ImageHeight = 80, LayerID = 40 },
    { Name = "ho001b_button", Image = "button.png", X = 560, Y = 250, Width = 50, Height = 50,
      ImageWidth = 50, ImageHeight = 50, LayerID = 40 },
    { Name = "ho001b_pennib", Image = "pennib.png", X = 720, Y = 460, Width = 60, Height = 60,
      ImageWidth = 60, ImageHeight = 60, LayerID = 40 },
    { Name = "ho001b_thimble", Image = "thimble.png", X = 860, Y = 300, Width = 50, Height = 50,
      ImageWidth = 50, ImageHeight = 50, LayerID = 40 },
    { Name = "ho001b_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
