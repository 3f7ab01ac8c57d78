-- mg004a, the booking hall's torn timetable poster: nine pieces on the wall, exchanged two at a time
-- until the poster reads "MAIL 23:40". A piece in its place stays there.
Info = { Width = 1024, Height = 768 }

Layers = {
    { Name = "mg004a_wall", Image = "wall.png", X = 0, Y = 0, Width = 1024, Height = 768,
      ImageWidth = 1024, ImageHeight = 768, LayerID = 100 },
    { Name = "poster_001", Image = "poster_001.png", X = 287, Y = 120, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "poster_002", Image = "poster_002.png", X = 437, Y = 120, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "poster_003", Image = "poster_003.png", X = 587, Y = 120, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "poster_004", Image = "poster_004.png", X = 287, Y = 270, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "poster_005", Image = "poster_005.png", X = 437, Y = 270, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "poster_006", Image = "poster_006.png", X = 587, Y = 270, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "poster_007", Image = "poster_007.png", X = 287, Y = 420, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "poster_008", Image = "poster_008.png", X = 437, Y = 420, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "poster_009", Image = "poster_009.png", X = 587, Y = 420, Width = 150, Height = 150,
      ImageWidth = 150, ImageHeight = 150, LayerID = 40 },
    { Name = "mg004a_exit", Image = "exit_down.png", X = 0, Y = 560, Width = 100, Height = 60,
      ImageWidth = 100, ImageHeight = 60, LayerID = 20 },
}
