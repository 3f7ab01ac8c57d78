-- Named action lists; rows sharing a Name run in file order. Delay holds an action back by seconds.
Actions = {
    { Name = "rm001_note_pickup", Action = "ADD_JOURNAL", Var1 = "jn001" },
    { Name = "rm001_note_pickup", Action = "SHOW_GOALS" },
    { Name = "rm001_note_pickup", Action = "ACTIVATE_INVENTORY" },
    { Name = "rm001_mirror_break", Action = "MIRROR_BREAK", ItemID = "rm001_it006_mirror", Var1 = "ifx_mirror_break" },
    { Name = "rm001_mirror_break", Action = "SET_KEYWORD", Var1 = "rm001_mirror_broken" },
    { Name = "rm001_mirror_break", Action = "SHOW_ITEM", ItemID = "rm001_codecard", Delay = 0.5 },
    { Name = "rm001_open_switchbox", Action = "START_MINIGAME", Var1 = "mg001a" },
    { Name = "ANI_rm001_ruvel_appear", Action = "PLAY_CUTSCENE", ItemID = "rm001_cs_cat", Var1 = "cs_cat" },
    { Name = "go_rm002", Action = "GO_ROOM", Var1 = "rm002" },
    { Name = "go_rm003", Action = "GO_ROOM", Var1 = "rm003", Var2 = "rm003_key", Var3 = "LOCKED_SIGNALBOX" },
    { Name = "rm002_open_counter", Action = "START_MINIGAME", Var1 = "ho001a" },
    { Name = "ho001a_done", Action = "SHOW_POPUP", Var1 = "ui/prompt_icon.ui", Var2 = "rm003_key" },
    { Name = "ho001a_done", Action = "SET_KEYWORD", Var1 = "ho001a_done", Delay = 1.0 },
    { Name = "TEST", Action = "SET_TOOLTIP", Var1 = "TEST_TXT" },
}
