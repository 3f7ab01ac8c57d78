StrategyGuideSteps = {
    { ID = "sg_ch1", Type = "title", Value = "SG_CH1_TITLE" },
    { ID = "sg_ch1", Type = "text", Value = "SG_CH1_P1_T1", Page = 1 },
    { ID = "sg_ch1", Type = "thumb", Value = "sg_ch1_p1_thumb", Page = 1 },
    { ID = "sg_ch1", Type = "TEXT", Value = "SG_CH1_P4_T1", Page = 4 },
    { ID = "SG_CH1", Type = "other", Value = "x", Page = -3 },
    { Type = "text", Value = "no id" },
    { ID = "sg_bonus", Page = 2147483647 },
}
