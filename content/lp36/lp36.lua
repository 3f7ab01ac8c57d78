-- lp36, the brass rods: four pegs in a row, the outer two the start and the end; three rods, each
-- spanning two neighbouring pegs, must join the start peg to the end peg.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp36_board", Image = "board.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp36_rod1", Image = "rod.png", X = 290, Y = 368, Width = 160, Height = 32,
      ImageWidth = 160, ImageHeight = 32, LayerID = 40 },
    { Name = "lp36_rod2", Image = "rod.png", X = 430, Y = 368, Width = 160, Height = 32,
      ImageWidth = 160, ImageHeight = 32, LayerID = 40 },
    { Name = "lp36_rod3", Image = "rod.png", X = 570, Y = 368, Width = 160, Height = 32,
      ImageWidth = 160, ImageHeight = 32, LayerID = 40 },
    { Name = "lp36_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
