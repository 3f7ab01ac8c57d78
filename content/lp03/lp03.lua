-- lp03, an umbrella stand: three of the four umbrellas and two of the three canes are to be taken.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "lp03_stand", Image = "stand.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "lp03_umbrella1", Image = "umbrella1.png", X = 320, Y = 150, Width = 90, Height = 300,
      ImageWidth = 90, ImageHeight = 300, LayerID = 50 },
    { Name = "lp03_umbrella2", Image = "umbrella2.png", X = 420, Y = 130, Width = 90, Height = 300,
      ImageWidth = 90, ImageHeight = 300, LayerID = 50 },
    { Name = "lp03_umbrella3", Image = "umbrella3.png", X = 520, Y = 160, Width = 90, Height = 300,
      ImageWidth = 90, ImageHeight = 300, LayerID = 50 },
    { Name = "lp03_umbrella4", Image = "umbrella4.png", X = 620, Y = 140, Width = 90, Height = 300,
      ImageWidth = 90, ImageHeight = 300, LayerID = 50 },
    { Name = "lp03_cane1", Image = "cane1.png", X = 380, Y = 200, Width = 70, Height = 300,
      ImageWidth = 70, ImageHeight = 300, LayerID = 45 },
    { Name = "lp03_cane2", Image = "cane2.png", X = 480, Y = 190, Width = 70, Height = 300,
      ImageWidth = 70, ImageHeight = 300, LayerID = 45 },
    { Name = "lp03_cane3", Image = "cane3.png", X = 580, Y = 210, Width = 70, Height = 300,
      ImageWidth = 70, ImageHeight = 300, LayerID = 45 },
    { Name = "lp03_exit", Image = "exit_down.png", X = 0, Y = 650, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 10 },
}
