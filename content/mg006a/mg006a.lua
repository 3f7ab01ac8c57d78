-- mg006a, the signal box's track diagram: the engine, the mail van and the goods wagon stand on the main
-- line; the board says where the engine and the wagon must go (the mail platform, the goods yard). The
-- tokens and the track between the places are put there by the game from its layout.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "mg006a_board", Image = "board.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "mg006a_exit", Image = "exit_down.png", X = 0, Y = 660, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 20 },
}
