-- Wren Talbot, the relief porter (seen in the dialogs only): a body, a head, eyes that blink now and then and a mouth; "talk" moves the mouth for a
-- while, a click makes her laugh. Positions are pixels from the character's top-left corner.
Character = {
    Idle = { "idle" },
    Animations = { "idle", "talk", "laugh" },
}

idle = {
    OnClickAnim = "laugh",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/wren_body.png" },
        { Offset = { 25, 0 }, Frames = "character/wren_head.png" },
        { Offset = { 45, 40 }, Frames = "wren_blink" },
        { Offset = { 60, 80 }, Frames = "character/wren_mouth.png" },
    },
}

talk = {
    OnClickAnim = "laugh",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/wren_body.png" },
        { Offset = { 25, 0 }, Frames = "character/wren_head.png" },
        { Offset = { 45, 40 }, Frames = "wren_blink" },
        { Offset = { 60, 80 }, Frames = { "wren_talk", "wren_talk", "wren_talk", "wren_talk" } },
    },
}

laugh = {
    NextAnim = "idle",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/wren_body.png" },
        { Offset = { 25, 0 }, Frames = "character/wren_head.png" },
        { Offset = { 45, 40 }, Frames = "character/wren_eyes_closed.png" },
        { Offset = { 60, 80 }, Frames = { "wren_laugh", "wren_laugh" }, WrapAnim = false },
    },
}
