-- lp05b, the signal board: four arrow tiles, each click turns one a quarter; the last tile's pictures are
-- listed in its CustomData instead of numbered.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp05b_board", Image = "board.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp05b_tile1_001", Image = "arrow1.png", X = 232, Y = 300, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp05b_tile2_001", Image = "arrow1.png", X = 382, Y = 300, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp05b_tile3_001", Image = "arrow1.png", X = 532, Y = 300, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp05b_tile4", Image = "arrow1.png", X = 682, Y = 300, Width = 120, Height = 120,
      ImageWidth = 120, ImageHeight = 120, LayerID = 40 },
    { Name = "lp05b_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
