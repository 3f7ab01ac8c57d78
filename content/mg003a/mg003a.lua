-- mg003a, the signal box's telegraph: four bell plates ring a tune that grows by a note each round; the
-- player strikes it back. A lamp lights for each round won; the brass button rings the tune again.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "mg003a_desk", Image = "desk.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "mg003a_key", Image = "key.png", X = 402, Y = 470, Width = 220, Height = 120,
      ImageWidth = 220, ImageHeight = 120, LayerID = 50 },
    { Name = "tg_ind1", Image = "tg_ind1.png", X = 422, Y = 160, Width = 60, Height = 60,
      ImageWidth = 60, ImageHeight = 60, LayerID = 40 },
    { Name = "tg_ind2", Image = "tg_ind2.png", X = 492, Y = 160, Width = 60, Height = 60,
      ImageWidth = 60, ImageHeight = 60, LayerID = 40 },
    { Name = "tg_ind3", Image = "tg_ind3.png", X = 562, Y = 160, Width = 60, Height = 60,
      ImageWidth = 60, ImageHeight = 60, LayerID = 40 },
    { Name = "tg_plate001", Image = "tg_plate001.png", X = 160, Y = 280, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "tg_plate002", Image = "tg_plate002.png", X = 350, Y = 280, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "tg_plate003", Image = "tg_plate003.png", X = 540, Y = 280, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "tg_plate004", Image = "tg_plate004.png", X = 730, Y = 280, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "mg003a_replay", Image = "replay.png", X = 700, Y = 480, Width = 100, Height = 100,
      ImageWidth = 100, ImageHeight = 100, LayerID = 40 },
    { Name = "mg003a_exit", Image = "exit_down.png", X = 0, Y = 560, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 20 },
}
