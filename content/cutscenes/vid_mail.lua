-- The night mail comes out of the cutting on the right and runs through Brindle Cross in four seconds at
-- 30 frames a second, runs on out of sight on the left, and the rain goes on falling on the empty line:
-- nine seconds in all, time to read the page's line under it. The mask layer holds the open line (a second
-- sky, the rail, the engine, its two carriages and the head lamp) and shows it where the edge is opaque, so
-- the bank hides the train until it is clear of it. The sky, the bank and what comes after the edge are
-- drawn as they are. The whistle blows at frame 45 (sound and trigger event). The train's wheels run on
-- the rail (its top at 514 of 768 rows), each picture's foot on it whatever its scale, so all of the train
-- stands above the page's text box (its top at row 540).
VideoSettings = { Looping = 0 }
VideoObjects = {
    { Type = "sprite", Name = "sky", ID = 0, CanMask = false, Vis = "sprite", VisImage = "videos/sky.png",
      Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Image = "videos/sky.png" } } },
    { Type = "sprite", Name = "open sky", ID = 1, Vis = "sprite", VisImage = "videos/sky.png",
      Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Image = "videos/sky.png" } } },
    { Type = "sprite", Name = "line", ID = 2, Vis = "sprite", VisImage = "videos/line.png",
      Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Image = "videos/line.png" } } },
    { Type = "sprite", Name = "engine", ID = 3, Vis = "sprite", VisImage = "videos/train.png", Timeline = {
        { Frame = 0, Pos = { 1.05, 0.6026 }, Scale = 0.8, Image = "videos/train.png" },
        { Frame = 45, Pos = { 0.78, 0.5943 }, Scale = 0.9, Image = "videos/train.png",
          TriggerSound = "sounds/story_whistle.wav", TriggerEvent = "whistle" },
        { Frame = 90, Pos = { 0.42, 0.5859 }, Scale = 1.0, Image = "videos/train.png" },
        { Frame = 119, Pos = { 0.2, 0.5859 }, Scale = 1.0, Image = "videos/train.png" },
        { Frame = 192, Pos = { -0.35, 0.5859 }, Scale = 1.0, Image = "videos/train.png" },
        { Frame = 269, Pos = { -0.35, 0.5859 }, Scale = 1.0, Image = "videos/train.png" } } },
    { Type = "sprite", Name = "carriage", ID = 4, Vis = "sprite", VisImage = "videos/carriage.png", Timeline = {
        { Frame = 0, Pos = { 1.3, 0.6109 }, Scale = 0.8, Image = "videos/carriage.png" },
        { Frame = 45, Pos = { 1.02, 0.6036 }, Scale = 0.9, Rotation = -2, Image = "videos/carriage.png" },
        { Frame = 60, Pos = { 0.93, 0.6 }, Scale = 0.95, Rotation = 2, Image = "videos/carriage_lit.png" },
        { Frame = 90, Pos = { 0.68, 0.5964 }, Scale = 1.0, Rotation = 0, Image = "videos/carriage_lit.png" },
        { Frame = 119, Pos = { 0.46, 0.5964 }, Scale = 1.0, Image = "videos/carriage_lit.png", IsFlipped = true },
        { Frame = 226, Pos = { -0.35, 0.5964 }, Scale = 1.0, Image = "videos/carriage_lit.png", IsFlipped = true },
        { Frame = 269, Pos = { -0.35, 0.5964 }, Scale = 1.0, Image = "videos/carriage_lit.png", IsFlipped = true } } },
    { Type = "sprite", Name = "second carriage", ID = 5, Vis = "sprite", VisImage = "videos/carriage.png",
      Timeline = {
        { Frame = 0, Pos = { 1.55, 0.6109 }, Scale = 0.8, Image = "videos/carriage.png" },
        { Frame = 45, Pos = { 1.27, 0.6036 }, Scale = 0.9, Image = "videos/carriage.png" },
        { Frame = 60, Pos = { 1.18, 0.6 }, Scale = 0.95, Image = "videos/carriage_lit.png" },
        { Frame = 90, Pos = { 0.93, 0.5964 }, Scale = 1.0, Image = "videos/carriage_lit.png" },
        { Frame = 119, Pos = { 0.71, 0.5964 }, Scale = 1.0, Image = "videos/carriage_lit.png" },
        { Frame = 259, Pos = { -0.35, 0.5964 }, Scale = 1.0, Image = "videos/carriage_lit.png" },
        { Frame = 269, Pos = { -0.35, 0.5964 }, Scale = 1.0, Image = "videos/carriage_lit.png" } } },
    { Type = "sprite", Name = "head lamp", ID = 6, Vis = "sprite", VisImage = "videos/headlamp.png", Timeline = {
        { Frame = 0, Pos = { 0.96, 0.6047 }, Scale = 0.6, IsAdditive = true, Color = { 1, 0.8, 0.4, 0.6 },
          Image = "videos/headlamp.png" },
        { Frame = 45, Pos = { 0.69, 0.5966 }, Scale = 1.0, IsAdditive = true, Color = { 1, 0.95, 0.7, 1 },
          Image = "videos/headlamp.png" },
        { Frame = 90, Pos = { 0.33, 0.5885 }, Scale = 1.2, IsAdditive = true, Color = { 1, 1, 1, 1 },
          Image = "videos/headlamp.png" },
        { Frame = 119, Pos = { 0.11, 0.5885 }, Scale = 0.8, IsAdditive = true, Color = { 1, 1, 0.9, 0.5 },
          Image = "videos/headlamp.png" },
        { Frame = 173, Pos = { -0.3, 0.5885 }, Scale = 0.6, IsAdditive = true, Color = { 1, 1, 0.9, 0 },
          Image = "videos/headlamp.png" },
        { Frame = 269, Pos = { -0.3, 0.5885 }, Scale = 0.6, IsAdditive = true, Color = { 1, 1, 0.9, 0 },
          Image = "videos/headlamp.png" } } },
    { Type = "sprite", Name = "edge", ID = 7, Mask = true, Vis = "sprite", VisImage = "videos/edge_mask.png",
      Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Image = "videos/edge_mask.png" } } },
    { Type = "sprite", Name = "cutting", ID = 8, CanMask = false, Vis = "sprite", VisImage = "videos/cutting.png",
      Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Image = "videos/cutting.png" } } },
    { Type = "partsys", Name = "steam", ID = 9, Pos = { 0.97, 0.52 }, Size = { 0.02, 0.01 }, CanMask = false,
      Vis = "p2d", VisImage = "effects/kettle_steam.p2d", Timeline = {
        { Frame = 0, Pos = { 0.97, 0.52 }, IsVisible = false, Image = "effects/kettle_steam.p2d" },
        { Frame = 30, Pos = { 0.78, 0.534 }, Image = "effects/kettle_steam.p2d" },
        { Frame = 119, Pos = { 0.104, 0.513 }, Image = "effects/kettle_steam.p2d" },
        { Frame = 192, Pos = { -0.446, 0.513 }, Image = "effects/kettle_steam.p2d" },
        { Frame = 269, Pos = { -0.446, 0.513 }, Image = "effects/kettle_steam.p2d" } } },
    { Type = "partsys", Name = "rain", ID = 10, Pos = { 0.5, 0.05 }, Size = { 1.0, 0.1 }, CanMask = false,
      Vis = "p2d", VisImage = "effects/rain.p2d",
      Timeline = { { Frame = 0, Pos = { 0.5, 0.05 }, Image = "effects/rain.p2d" } } },
    { Type = "softbody", Name = "flag", ID = 11, Pos = { 0.1, 0.28 }, Size = { 0.1, 0.08 }, CanMask = false,
      Vis = "softbody", VisImage = "effects/flag.sbd",
      Timeline = { { Frame = 0, Pos = { 0.1, 0.28 }, Image = "effects/flag.sbd" } } },
}
