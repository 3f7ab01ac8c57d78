0
-- A ribbon of motes pulled about by all six forces: a breeze, an attractor, a wavering path, a kill plane
-- below the scene, a ball they bounce off and a steering force.
Part2D = {
    {
        Image = "effects/dot.png",
        MaxC = 150,
        Additive = true,
        LockSize = true,
        SizeFromMin = { 0.012, 0.012 },
        SizeFromMax = { 0.018, 0.018 },
        Lifespan = { 2.0, 3.0 },
        MinSpeed = { 0.05, -0.05 },
        MaxSpeed = { 0.1, 0.05 },
        StretchSpeed = 0.05,
        GenRate = 0.03,
        Color = { { 0.6, 0.9, 1, 1 }, { 0.3, 0.5, 1, 0.8 }, { 0.2, 0.2, 0.8, 0 } },
        Forces = {
            { Type = "linear", Force = { 0.0, 0.03 } },
            { Type = "attractor", Offset = { 0.12, 0.0 }, Magnitude = 0.02, AttractorType = "InvLinear" },
            { Type = "path", Speed = 9.0, Amplitude = 0.5, ClosePath = true, MinSpeed = 0.05 },
            { Type = "killplane", Height = 1.3 },
            { Type = "sphereex", Offset = { 0.2, 0.05 }, Magnitude = 0.04, BounceForce = 0.8, Action = "bounce" },
            { Type = "steer", SteeringForce = 0.3, MaxSpeed = 0.12, Destination = { 0.0, 2.0 } },
        },
    },
}
