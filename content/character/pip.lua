-- Pip Quell, Ivy's nephew: a body, a head, eyes that blink now and then and a mouth; "talk" moves the mouth for a
-- while, a click makes him laugh. Positions are pixels from the character's top-left corner.
Character = {
    Idle = { "idle" },
    Animations = { "idle", "talk", "laugh" },
}

idle = {
    OnClickAnim = "laugh",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/pip_body.png" },
        { Offset = { 25, 0 }, Frames = "character/pip_head.png" },
        { Offset = { 45, 40 }, Frames = "pip_blink" },
        { Offset = { 60, 80 }, Frames = "character/pip_mouth.png" },
    },
}

talk = {
    OnClickAnim = "laugh",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/pip_body.png" },
        { Offset = { 25, 0 }, Frames = "character/pip_head.png" },
        { Offset = { 45, 40 }, Frames = "pip_blink" },
        { Offset = { 60, 80 }, Frames = { "pip_talk", "pip_talk", "pip_talk", "pip_talk" } },
    },
}

laugh = {
    NextAnim = "idle",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/pip_body.png" },
        { Offset = { 25, 0 }, Frames = "character/pip_head.png" },
        { Offset = { 45, 40 }, Frames = "character/pip_eyes_closed.png" },
        { Offset = { 60, 80 }, Frames = { "pip_laugh", "pip_laugh" }, WrapAnim = false },
    },
}
