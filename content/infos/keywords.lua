-- Keyword definitions. Level is the chapter a keyword belongs to. Global = true keeps the keyword in each
-- player's own set; Global = false keeps one value that every player shares. Keywords without a row
-- are the player's own.
Keywords = {
    { Name = "intro_seen", Level = 0, Global = false },
    { Name = "rm001_opening_seen", Level = 1, Global = true },
    { Name = "rm001_mirror_broken", Level = 1, Global = true },
    { Name = "rm001_ruvel_appear", Level = 1, Global = true },
    { Name = "rm001_cat_settled", Level = 1, Global = true },
    { Name = "rm003_key", Level = 1, Global = true },
    { Name = "ho001a_done", Level = 1, Global = true },
    { Name = "mg001a_done", Level = 1, Global = true },
    { Name = "rm004_need_tea", Level = 2, Global = true },
}
