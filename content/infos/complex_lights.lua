-- Light sets of COMPLEX_LIGHT, one global table each: the light that follows the pointer (LightImg), the
-- keywords that fade the set out (KeywordDone) and the lights on room items. A light without Keyword
-- shows while its item is visible.
rm001_lamps = {
    LightImg = "effects/light_cool.png",
    KeywordDone = "rm001_lever_pulled",
    FadeOutTime = 1.5,
    Lights = {
        { Item = "rm001_lamp_1", Image = "effects/light_warm.png" },
        { Item = "rm001_lamp_2", Image = "effects/light_warm.png" },
        -- The far lamp comes on once the door is open.
        { Item = "rm001_lamp_3", Image = "effects/light_warm.png", Keyword = "rm001_door_open" },
    },
}

rm004_stove = {
    LightImg = "effects/light_warm.png",
    KeywordDone = "mg008a_done",
    FadeOutTime = 2.0,
    Lights = {
        { Item = "rm004_stove", Image = "effects/light_warm.png" },
        { Item = "rm004_kettle", Image = "effects/light_warm.png", Keyword = "rm004_need_tea" },
    },
}
