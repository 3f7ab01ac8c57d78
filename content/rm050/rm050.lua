-- rm050, the lamp store: the worked example of docs/content-tutorial.md, a room of its own reached from
-- the developer's room list. A key on the floor opens the cabinet (its fuse board, mg050a), whose lamp
-- lights the shelf (its hidden-object scene, ho050a); the exit leads back to the booking hall.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "rm050_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "rm050_lamp_lit", Image = "lamp_lit.png", X = 432, Y = 20, Width = 160, Height = 160,
      ImageWidth = 160, ImageHeight = 160, LayerID = 90 },
    { Name = "rm050_shelf", Image = "shelf.png", X = 80, Y = 200, Width = 300, Height = 220,
      ImageWidth = 300, ImageHeight = 220, LayerID = 60 },
    { Name = "rm050_cabinet", Image = "cabinet.png", X = 640, Y = 180, Width = 200, Height = 260,
      ImageWidth = 200, ImageHeight = 260, LayerID = 60 },
    { Name = "rm050_key", Image = "key.png", X = 470, Y = 470, Width = 60, Height = 40,
      ImageWidth = 60, ImageHeight = 40, LayerID = 30 },
    { Name = "rm050_exit_down", Image = "exit_down.png", X = 0, Y = 560, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
