-- Three bats circling the platform's lamp posts: they flap between the waypoints of their layout, bob
-- as they fly, leave a faint trail, and leave a lamp at once when the pointer comes near.
rm001_bats = {
    Layout = "rm001_bats", Image = "rm001_bat", IdlePostcat = "_fly", MovePostcat = "_rest",
    Type = "sprite", Behaviour = "flee_mouse", MoveSpeed = 150, IdleTime = 3.5,
    BobSpeed = 300, BobAmplitude = 5, TrailTime = 0.08, TrailDuration = 0.35, TrailCount = 4,
    TrailTransparency = 0.25, ObjectCount = 3,
}
