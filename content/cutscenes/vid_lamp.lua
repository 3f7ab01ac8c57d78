-- The signal by the line shows green from the first frame, as the page's line says, its glow brightening,
-- and the signalman below it fades in and waves (the biped drawn into a layer of its own, so that it fades
-- as one picture), then the green light stands while he goes on waving: seven seconds, time to read the
-- page's line under it, that loop where the video is shown on its own (the video storyboard plays it once).
-- The post and the signalman stand on the bank by the rail, their feet above the page's text box (its top
-- at row 540 of 768).
VideoSettings = { Looping = 1 }
VideoObjects = {
    { Type = "sprite", Name = "sky", ID = 0, CanMask = false, Vis = "sprite", VisImage = "videos/sky.png",
      Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Image = "videos/sky.png" } } },
    { Type = "sprite", Name = "line", ID = 1, Vis = "sprite", VisImage = "videos/line.png",
      Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Image = "videos/line.png" } } },
    { Type = "sprite", Name = "post", ID = 2, Vis = "sprite", VisImage = "videos/lamp_post.png",
      Timeline = { { Frame = 0, Pos = { 0.5, 0.4375 }, Scale = 1.2, Image = "videos/lamp_post.png" } } },
    { Type = "sprite", Name = "lamp", ID = 3, Vis = "sprite", VisImage = "videos/lamp_green.png", Timeline = {
        { Frame = 0, Pos = { 0.5, 0.2375 }, Scale = 1.2, Image = "videos/lamp_green.png" },
        { Frame = 30, Pos = { 0.5, 0.2375 }, Scale = 1.2, Image = "videos/lamp_green.png" },
        { Frame = 59, Pos = { 0.5, 0.2375 }, Scale = 1.2, Image = "videos/lamp_green.png" },
        { Frame = 209, Pos = { 0.5, 0.2375 }, Scale = 1.2, Image = "videos/lamp_green.png" } } },
    { Type = "sprite", Name = "glow", ID = 4, Vis = "sprite", VisImage = "videos/lamp_glow.png", Timeline = {
        { Frame = 0, Pos = { 0.5, 0.2375 }, Scale = 0.8, IsAdditive = true, Color = { 0.2, 1, 0.4, 0.3 },
          Image = "videos/lamp_glow.png" },
        { Frame = 30, Pos = { 0.5, 0.2375 }, Scale = 0.8, IsAdditive = true, Color = { 0.2, 1, 0.4, 0.4 },
          Image = "videos/lamp_glow.png" },
        { Frame = 59, Pos = { 0.5, 0.2375 }, Scale = 1.3, IsAdditive = true, Color = { 0.3, 1, 0.5, 0.9 },
          Image = "videos/lamp_glow.png" },
        { Frame = 209, Pos = { 0.5, 0.2375 }, Scale = 1.3, IsAdditive = true, Color = { 0.3, 1, 0.5, 0.9 },
          Image = "videos/lamp_glow.png" } } },
    { Type = "alpha_biped", Name = "signalman", ID = 5, CanMask = false, Vis = "alpha_biped", VisImage = "wave",
      Timeline = {
        { Frame = 0, Pos = { 0.3, 0.69 }, Color = { 1, 1, 1, 0 }, Image = "wave" },
        { Frame = 20, Pos = { 0.3, 0.69 }, Color = { 1, 1, 1, 1 }, Image = "wave" },
        { Frame = 59, Pos = { 0.3, 0.69 }, Color = { 1, 1, 1, 1 }, Image = "wave" },
        { Frame = 209, Pos = { 0.3, 0.69 }, Color = { 1, 1, 1, 1 }, Image = "wave" } } },
}
