fuzz = { Layout = "fuzz", ObjectCount = 3, Image = "bat", IdleTime = 0.3, MoveSpeed = 300, TrailTime = 0.1, TrailDuration = 0.5, TrailCount = 3, BobSpeed = 90, BobAmplitude = 4, Behaviour = "flee_mouse", CanRotate = true }
Waypoints = { { Pos = { 0.1, 0.1 } }, { Pos = { 0.5, 0.2 } }, { Pos = { 0.8, 0.6 } } }
