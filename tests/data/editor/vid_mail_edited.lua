VideoSettings = 
{ 
   Looping = 0,
}

VideoObjects = 
{ 
   { 
      Type = "partsys",
      Name = "p2d_001",
      ID = 0,
      Pos = { 0.625000, 0.250000 },
      Size = { 0.100000, 0.100000 },
      CanClick = 0,
      CanMask = 1,
      Vis = "p2d",
      VisImage = "effects/rain.p2d",
      Mask = 0,
      Timeline = 
      { 
         { 
            Frame = 15,
            Pos = { 0.625000, 0.250000 },
            Scale = 1.000000,
            Rotation = 0.000000,
            Color = { 1.000000, 1.000000, 1.000000, 1.000000 },
            IsVisible = 1,
            IsAdditive = 0,
            IsFlipped = 0,
            TriggerEvent = "",
            TriggerSound = "",
            Image = "effects/rain.p2d",
            Sort = 1,
         }, 
      }, 
   }, 
   { 
      Type = "sprite",
      Name = "sprite_000",
      ID = 1,
      Pos = { 0.500000, 0.500000 },
      Size = { 0.250000, 0.166667 },
      CanClick = 0,
      CanMask = 1,
      Vis = "sprite",
      VisImage = "videos/train.png",
      Mask = 0,
      Timeline = 
      { 
         { 
            Frame = 0,
            Pos = { 0.250000, 0.375000 },
            Scale = 1.000000,
            Rotation = 0.000000,
            Color = { 1.000000, 1.000000, 1.000000, 1.000000 },
            IsVisible = 1,
            IsAdditive = 0,
            IsFlipped = 0,
            TriggerEvent = "",
            TriggerSound = "",
            Image = "videos/train.png",
            Sort = 1,
         }, 
         { 
            Frame = 15,
            Pos = { 0.500000, 0.500000 },
            Scale = 1.156250,
            Rotation = 0.000000,
            Color = { 1.000000, 0.498039, 0.247059, 1.000000 },
            IsVisible = 1,
            IsAdditive = 1,
            IsFlipped = 0,
            TriggerEvent = "whistle",
            TriggerSound = "sounds/story_whistle.wav",
            Image = "videos/train.png",
            Sort = 1,
         }, 
      }, 
   }, 
}

