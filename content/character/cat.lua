-- Mop, Ivy's grey cat: a body, a head, eyes that blink now and then and a mouth; "talk" moves the mouth for a
-- while, a click makes it laugh, and "stretch" is the yawn it wakes with before it sits up again. Positions are
-- pixels from the character's top-left corner; the head sits down on the round body, which is lower than a
-- person's shoulders.
Character = {
    Idle = { "idle" },
    Animations = { "idle", "talk", "laugh", "stretch" },
}

idle = {
    OnClickAnim = "laugh",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/cat_body.png" },
        { Offset = { 25, 76 }, Frames = "character/cat_head.png" },
        { Offset = { 45, 116 }, Frames = "cat_blink" },
        { Offset = { 60, 156 }, Frames = "character/cat_mouth.png" },
    },
}

talk = {
    OnClickAnim = "laugh",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/cat_body.png" },
        { Offset = { 25, 76 }, Frames = "character/cat_head.png" },
        { Offset = { 45, 116 }, Frames = "cat_blink" },
        { Offset = { 60, 156 }, Frames = { "cat_talk", "cat_talk", "cat_talk", "cat_talk" } },
    },
}

laugh = {
    NextAnim = "idle",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/cat_body.png" },
        { Offset = { 25, 76 }, Frames = "character/cat_head.png" },
        { Offset = { 45, 116 }, Frames = "character/cat_eyes_closed.png" },
        { Offset = { 60, 156 }, Frames = { "cat_laugh", "cat_laugh" }, WrapAnim = false },
    },
}

stretch = {
    NextAnim = "idle",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/cat_body.png" },
        { Offset = { 25, 76 }, Frames = "character/cat_head.png" },
        { Offset = { 45, 116 }, Frames = "character/cat_eyes_closed.png" },
        { Offset = { 60, 156 }, Frames = { "cat_laugh", "cat_talk" }, WrapAnim = false },
    },
}
