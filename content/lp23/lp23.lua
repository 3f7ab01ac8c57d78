-- lp23, the label rack: four labels on hooks; each lever between two hooks trades the labels hanging on them.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp23_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp23_tag1", Image = "tag1.png", X = 212, Y = 190, Width = 120, Height = 160,
      ImageWidth = 120, ImageHeight = 160, LayerID = 40 },
    { Name = "lp23_tag2", Image = "tag2.png", X = 382, Y = 190, Width = 120, Height = 160,
      ImageWidth = 120, ImageHeight = 160, LayerID = 40 },
    { Name = "lp23_tag3", Image = "tag3.png", X = 552, Y = 190, Width = 120, Height = 160,
      ImageWidth = 120, ImageHeight = 160, LayerID = 40 },
    { Name = "lp23_tag4", Image = "tag4.png", X = 722, Y = 190, Width = 120, Height = 160,
      ImageWidth = 120, ImageHeight = 160, LayerID = 40 },
    { Name = "lp23_lever12", Image = "lever.png", X = 342, Y = 390, Width = 60, Height = 100,
      ImageWidth = 60, ImageHeight = 100, LayerID = 35 },
    { Name = "lp23_lever23", Image = "lever.png", X = 512, Y = 390, Width = 60, Height = 100,
      ImageWidth = 60, ImageHeight = 100, LayerID = 35 },
    { Name = "lp23_lever34", Image = "lever.png", X = 682, Y = 390, Width = 60, Height = 100,
      ImageWidth = 60, ImageHeight = 100, LayerID = 35 },
    { Name = "lp23_exit", Image = "exit_down.png", X = 20, Y = 520, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
