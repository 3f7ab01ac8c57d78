-- lp24, the pantry shelf: five numbered jars. These are their places; the room's loading puts them back in
-- the wrong order (infos/actions.lua "lp24_arrange"), and the puzzle starts from there.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp24_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp24_jar1", Image = "jar1.png", X = 190, Y = 300, Width = 110, Height = 150,
      ImageWidth = 110, ImageHeight = 150, LayerID = 40 },
    { Name = "lp24_jar2", Image = "jar2.png", X = 330, Y = 300, Width = 110, Height = 150,
      ImageWidth = 110, ImageHeight = 150, LayerID = 40 },
    { Name = "lp24_jar3", Image = "jar3.png", X = 470, Y = 300, Width = 110, Height = 150,
      ImageWidth = 110, ImageHeight = 150, LayerID = 40 },
    { Name = "lp24_jar4", Image = "jar4.png", X = 610, Y = 300, Width = 110, Height = 150,
      ImageWidth = 110, ImageHeight = 150, LayerID = 40 },
    { Name = "lp24_jar5", Image = "jar5.png", X = 750, Y = 300, Width = 110, Height = 150,
      ImageWidth = 110, ImageHeight = 150, LayerID = 40 },
    { Name = "lp24_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
