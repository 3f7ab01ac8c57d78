Volumes = 
{ 
   { 
      ID = 1,
      Volumes = 
      { 
         { 
            Min = { 0.450000, 0.250000 },
            Max = { 0.550000, 0.410000 },
         }, 
      }, 
   }, 
   { 
      ID = 2,
      Volumes = 
      { 
         { 
            Min = { 0.600000, 0.250000 },
            Max = { 0.700000, 0.410000 },
         }, 
      }, 
   }, 
   { 
      ID = 3,
      Volumes = 
      { 
         { 
            Min = { 0.460000, 0.550000 },
            Max = { 0.560000, 0.650000 },
         }, 
      }, 
   }, 
   { 
      ID = 0,
      Volumes = 
      { 
         { 
            Min = { 0.062500, 0.062500 },
            Max = { 0.187500, 0.187500 },
         }, 
      }, 
   }, 
}

Paths = 
{ 
   { 
      ID = 0,
      Spline = 
      { 
         { 
            Pos = { 0.120000, 0.600000 },
         }, 
         { 
            Pos = { 0.320000, 0.600000 },
         }, 
         { 
            Pos = { 0.520000, 0.600000 },
         }, 
      }, 
   }, 
   { 
      ID = 1,
      Spline = 
      { 
         { 
            Pos = { 0.625000, 0.125000 },
         }, 
         { 
            Pos = { 0.875000, 0.125000 },
         }, 
         { 
            Pos = { 0.937500, 0.125000 },
         }, 
      }, 
   }, 
}

Objects = 
{ 
   { 
      Type = "pivot",
      ID = 0,
      Pos = { 0.200000, 0.350000 },
      Size = { 0.117188, 0.156250 },
      Pivot = { 0.200000, 0.350000 },
      Rotation = 185.500168,
      SnapDistance = -1.000000,
      Vis = "sprite",
      idle = "lp35/dial.png",
      start = "lp35/dial.png",
      moving = "lp35/dial.png",
      correct = "lp35/dial.png",
      action = "lp35/dial.png",
      InitialRotation = 0.000000,
      TargetRotation = 185.000000,
      SnapAngle = 95.000000,
   }, 
   { 
      Type = "swap",
      ID = 1,
      Pos = { 0.650000, 0.330000 },
      Size = { 0.078125, 0.130208 },
      Pivot = { 0.000000, 0.000000 },
      Rotation = 0.000000,
      SnapDistance = -1.000000,
      Vis = "sprite",
      idle = "lp35/plate_a.png",
      start = "lp35/plate_a.png",
      moving = "lp35/plate_a.png",
      correct = "lp35/plate_a.png",
      action = "lp35/plate_a.png",
      Volumes = 
      { 
         { 
            ID = 1,
            Correct = 1,
         }, 
         { 
            ID = 2,
            Correct = 0,
         }, 
         { 
            ID = 0,
            Correct = 1,
         }, 
      }, 
   }, 
   { 
      Type = "swap",
      ID = 2,
      Pos = { 0.375000, 0.250000 },
      Size = { 0.078125, 0.130208 },
      Pivot = { 0.000000, 0.000000 },
      Rotation = 0.000000,
      SnapDistance = -1.000000,
      Vis = "sprite",
      idle = "lp35/plate_b.png",
      start = "lp35/plate_b.png",
      moving = "lp35/plate_b.png",
      correct = "lp35/plate_b.png",
      action = "lp35/plate_b.png",
      Volumes = 
      { 
         { 
            ID = 1,
            Correct = 0,
         }, 
         { 
            ID = 2,
            Correct = 1,
         }, 
      }, 
   }, 
   { 
      Type = "slider",
      ID = 3,
      Pos = { 0.120000, 0.600000 },
      Size = { 0.078125, 0.130208 },
      Pivot = { 0.000000, 0.000000 },
      Rotation = 0.000000,
      SnapDistance = -1.000000,
      Vis = "sprite",
      idle = "lp35/bead.png",
      start = "lp35/plate_b.png",
      moving = "lp35/bead.png",
      correct = "lp35/bead.png",
      action = "lp35/bead.png",
      Path = 
      { 
         ID = 0,
      }, 
      Volumes = 
      { 
         { 
            ID = 3,
            Correct = 1,
         }, 
      }, 
   }, 
   { 
      Type = "pickup",
      ID = 4,
      Pos = { 0.200000, 0.820000 },
      Size = { 0.078125, 0.052083 },
      Pivot = { 0.000000, 0.000000 },
      Rotation = 0.000000,
      SnapDistance = 0.080000,
      Vis = "item",
      idle = "lp35/key.png",
      start = "lp35/key.png",
      moving = "lp35/key.png",
      correct = "lp35/key.png",
      action = "lp35/key.png",
   }, 
   { 
      Type = "slider",
      ID = 5,
      Pos = { 0.750057, 0.125000 },
      Size = { 0.093750, 0.125000 },
      Pivot = { 0.500000, 0.200000 },
      Rotation = 0.000000,
      SnapDistance = 0.000000,
      Vis = "sprite",
      idle = "default_puzzle_image",
      start = "default_puzzle_image",
      moving = "default_puzzle_image",
      correct = "default_puzzle_image",
      action = "default_puzzle_image",
      Path = 
      { 
         ID = 1,
      }, 
   }, 
}

