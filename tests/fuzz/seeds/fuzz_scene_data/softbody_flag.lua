2
-- A flag on a pole at its left edge: cloth in gusts of wind, with a slow ripple running along it.
Softbody = {
    Image = "effects/flag.png",
    Type = "cloth",
    Clamping = "flag_left",
    Width = 10,
    Height = 7,
    Mass = 1.0,
    SpringStrength = 20.0,
    Gravity = 0.3,
    Friction = 0.5,
    Forces = {
        { Type = "wind", Duration = { 0.5, 1.5 }, Delay = { 0.2, 1.0 }, Acceleration = { 0.1, 0.3 }, Smoothening = 0.3 },
        { Type = "wave", Amplitude = 0.004, HorzScale = 2.0, TimeScale = 1.0 },
    },
    StartTime = { 0.5, 1.5 },
}
