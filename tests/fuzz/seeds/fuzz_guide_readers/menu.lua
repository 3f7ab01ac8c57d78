StrategyGuideMenu = {
    { ID = "sg_ch1", Title = "SG_CH1_TITLE", Text = "SG_CH1_TEXT", Image = "sg_thumb_ch1", SortID = 1 },
    { ID = "sg_bonus", Title = "SG_BONUS_TITLE", Text = "SG_BONUS_TEXT", Image = "sg_thumb_bonus", SortID = 2 },
    { ID = "dup", SortID = 2 },
    { ID = "", SortID = 3 },
    { ID = "zero", SortID = 0 },
    { ID = "wrong", SortID = "first" },
}
