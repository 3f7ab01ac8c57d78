-- ho002a, the signalman's locker: four pairs by shape, each item beside things of other shapes. Nothing
-- lies under the panel strip at the top or the inventory bar at the bottom.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "ho002a_locker", Image = "locker.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "ho002a_glove001", Image = "glove001.png", X = 120, Y = 120, Width = 80, Height = 100,
      ImageWidth = 80, ImageHeight = 100, LayerID = 40 },
    { Name = "ho002a_glove002", Image = "glove002.png", X = 760, Y = 470, Width = 80, Height = 100,
      ImageWidth = 80, ImageHeight = 100, LayerID = 40 },
    { Name = "ho002a_boot001", Image = "boot001.png", X = 420, Y = 150, Width = 90, Height = 100,
      ImageWidth = 90, ImageHeight = 100, LayerID = 40 },
    { Name = "ho002a_boot002", Image = "boot002.png", X = 160, Y = 500, Width = 90, Height = 100,
      ImageWidth = 90, ImageHeight = 100, LayerID = 40 },
    { Name = "ho002a_key001", Image = "key001.png", X = 640, Y = 150, Width = 90, Height = 50,
      ImageWidth = 90, ImageHeight = 50, LayerID = 40 },
    { Name = "ho002a_key002", Image = "key002.png", X = 420, Y = 560, Width = 90, Height = 50,
      ImageWidth = 90, ImageHeight = 50, LayerID = 40 },
    { Name = "ho002a_badge001", Image = "badge001.png", X = 860, Y = 180, Width = 60, Height = 60,
      ImageWidth = 60, ImageHeight = 60, LayerID = 40 },
    { Name = "ho002a_badge002", Image = "badge002.png", X = 600, Y = 520, Width = 60, Height = 60,
      ImageWidth = 60, ImageHeight = 60, LayerID = 40 },
    { Name = "ho002a_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
