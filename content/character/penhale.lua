-- Mr Odo Penhale, the lost-property clerk: a body, a head, eyes that blink now and then and a mouth; "talk" moves the mouth for a
-- while, a click makes him laugh and talk. Positions are pixels from the character's top-left corner.
Character = {
    Idle = { "idle" },
    Animations = { "idle", "talk", "laugh" },
}

idle = {
    OnClickAnim = "laugh",
    OnClick = "rm048_penhale_talk",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/penhale_body.png" },
        { Offset = { 25, 0 }, Frames = "character/penhale_head.png" },
        { Offset = { 45, 40 }, Frames = "penhale_blink" },
        { Offset = { 60, 80 }, Frames = "character/penhale_mouth.png" },
    },
}

talk = {
    OnClickAnim = "laugh",
    OnClick = "rm048_penhale_talk",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/penhale_body.png" },
        { Offset = { 25, 0 }, Frames = "character/penhale_head.png" },
        { Offset = { 45, 40 }, Frames = "penhale_blink" },
        { Offset = { 60, 80 }, Frames = { "penhale_talk", "penhale_talk", "penhale_talk", "penhale_talk" } },
    },
}

laugh = {
    NextAnim = "idle",
    OnClick = "rm048_penhale_talk",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/penhale_body.png" },
        { Offset = { 25, 0 }, Frames = "character/penhale_head.png" },
        { Offset = { 45, 40 }, Frames = "character/penhale_eyes_closed.png" },
        { Offset = { 60, 80 }, Frames = { "penhale_laugh", "penhale_laugh" }, WrapAnim = false },
    },
}
