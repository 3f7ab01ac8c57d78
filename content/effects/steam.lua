-- Steam from the booking hall's kettle: a slow grey drift at rest, a quick warm gust once the bell
-- has rung (CHANGE_ANIMATION names the state).
Smoke = {
    DefaultState = "rising",
    States = {
        { Name = "rising", TextureSet = "mist", SetC = 4, RebirthC = 3, XFadeBirthC = 2, GenTime = 0.6,
          FadeMin = 1.5, FadeMax = 2.5, RotSpeed = 20, IsRotating = true, Color = { 0.85, 0.85, 0.9, 0.6 },
          MinSpeed = { -0.01, -0.04 }, MaxSpeed = { 0.01, -0.02 } },
        { Name = "gusty", TextureSet = "mist", SetC = 4, RebirthC = 2, XFadeBirthC = 1, GenTime = 0.25,
          FadeMin = 1.0, FadeMax = 1.5, Color = { 1.0, 0.9, 0.75, 0.7 },
          MinSpeed = { 0.03, -0.05 }, MaxSpeed = { 0.06, -0.03 } },
    },
}
