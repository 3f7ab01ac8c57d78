-- Ivy Quell, who keeps the tea room: a body, a head, eyes that blink now and then and a mouth; "talk" moves the mouth for a
-- while, a click makes her laugh. Positions are pixels from the character's top-left corner. In the tea
-- room a click on her also runs "rm004_ivy_talk", which starts the conversation.
Character = {
    Idle = { "idle" },
    Animations = { "idle", "talk", "laugh" },
}

idle = {
    OnClick = "rm004_ivy_talk",
    OnClickAnim = "laugh",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/ivy_body.png" },
        { Offset = { 25, 0 }, Frames = "character/ivy_head.png" },
        { Offset = { 45, 40 }, Frames = "ivy_blink" },
        { Offset = { 60, 80 }, Frames = "character/ivy_mouth.png" },
    },
}

talk = {
    OnClick = "rm004_ivy_talk",
    OnClickAnim = "laugh",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/ivy_body.png" },
        { Offset = { 25, 0 }, Frames = "character/ivy_head.png" },
        { Offset = { 45, 40 }, Frames = "ivy_blink" },
        { Offset = { 60, 80 }, Frames = { "ivy_talk", "ivy_talk", "ivy_talk", "ivy_talk" } },
    },
}

laugh = {
    OnClick = "rm004_ivy_talk",
    NextAnim = "idle",
    Layers = {
        { Offset = { 0, 110 }, Frames = "character/ivy_body.png" },
        { Offset = { 25, 0 }, Frames = "character/ivy_head.png" },
        { Offset = { 45, 40 }, Frames = "character/ivy_eyes_closed.png" },
        { Offset = { 60, 80 }, Frames = { "ivy_laugh", "ivy_laugh" }, WrapAnim = false },
    },
}
