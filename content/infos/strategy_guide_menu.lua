-- The strategy guide's chapters, in the menu's order (SortID from 1). ID names the chapter's steps.
StrategyGuideMenu = {
    { ID = "sg_ch1", Title = "SG_CH1_TITLE", Text = "SG_CH1_TEXT", Image = "sg_thumb_ch1", SortID = 1 },
    { ID = "sg_bonus", Title = "SG_BONUS_TITLE", Text = "SG_BONUS_TEXT", Image = "sg_thumb_bonus", SortID = 2 },
}
