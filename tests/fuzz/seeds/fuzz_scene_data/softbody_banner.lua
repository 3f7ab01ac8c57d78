2
-- A striped banner hanging from one point, drawn as a strip along its single column.
Softbody = {
    Image = "effects/banner.png",
    Type = "rigid",
    Clamping = "flag_top",
    Width = 1,
    Height = 8,
    SpringStrength = 30.0,
    Gravity = 0.5,
    Friction = 0.3,
    Force = { Type = "wind", Duration = { 1.0, 2.0 }, Delay = { 0.5, 1.5 }, Acceleration = { 0.05, 0.15 } },
}
