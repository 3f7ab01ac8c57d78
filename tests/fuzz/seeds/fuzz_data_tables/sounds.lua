-- Sounds of the 15 sound events per item, room, mini-game, effect or event (Type). A row with FromIdx and
-- ToIdx stands for the numbered names door001, door002, ...; with Variation also door001_001, ...
Sounds = {
    { Name = "rm001_umbrella", OnPickup = "pickup_cloth", OnUse = "umbrella_swing", OnDrop = "drop_soft" },
    { Name = "lens", OnInventory = "glass_clink", OnHint = "hint_sparkle", OnHint_Type = "sting" },
    { Name = "rm001", Type = "room", OnEnter = "theme_night", OnEnter_Type = "music", ActiveLoop = "rain_loop",
      ActiveLoop_Type = "loop" },
    { Name = "door", Type = "room", FromIdx = 1, ToIdx = 3, OnActivate = "door_open", OnDeactivate = "door_close" },
    { Name = "ho001a", Type = "minigame", OnCorrect = "ho_correct", OnWrong = "ho_penalty",
      OnEndRound = "sting_minigame_win", OnEndRound_Type = "STING", OnShow = "paper_rustle", OnHide = "paper_rustle",
      OnHover = "tick_soft" },
    { Name = "bell", Type = "minigame", FromIdx = 1, ToIdx = 2, Variation = 2, OnCorrect = "bell_plate",
      OnCorrect_Type = "set" },
    { Name = "vfx_glint", Type = "effect", OnShow = "glint" },
    { Name = "GENERIC_ITEM_WRONG", Type = "event", OnWrong = "wrong_click" },
}
