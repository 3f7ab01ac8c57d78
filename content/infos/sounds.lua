-- Sounds of the 15 sound events per item, room, mini-game, effect or event (Type). A row with FromIdx and
-- ToIdx stands for the numbered names door001, door002, ...; with Variation also door001_001, ...
-- An event's _Type says how its sound plays: instant (default), loop, sting, music or set.
Sounds = {
    -- Items of the first room; items without a row play the generic sounds below.
    { Name = "rm001_umbrella", OnPickup = "pickup_cloth", OnUse = "umbrella_swing", OnDrop = "drop_soft",
      OnHover = "tick_soft" },
    { Name = "rm001_gear_a", OnPickup = "gear_clank", OnHover = "tick_soft" },
    -- The van floor's pieces tick under the pointer like the platform's gears.
    { Name = "rm049_floor", OnHover = "tick_soft" },
    { Name = "rm001_switchbox", OnUse = "switch_click", ActiveLoop = "hum_loop" },
    { Name = "gear", OnInventory = "gear_clank" },
    { Name = "lens", OnInventory = "glass_clink", OnHint = "sting_hint", OnHint_Type = "sting" },
    { Name = "lens_amber", OnInventory = "glass_clink" },
    { Name = "lens_green", OnInventory = "glass_clink" },
    -- Rooms: the signal box switches to its sound set; numbered doors creak open and shut.
    { Name = "rm003", Type = "room", OnEnter = "signalbox", OnEnter_Type = "set" },
    { Name = "door", Type = "room", FromIdx = 1, ToIdx = 3, OnActivate = "door_open", OnDeactivate = "door_close" },
    { Name = "ho001a", Type = "minigame", OnCorrect = "found", OnWrong = "ho_penalty",
      OnEndRound = "sting_minigame_win", OnEndRound_Type = "STING", OnHover = "tick_soft" },
    { Name = "bell", Type = "minigame", FromIdx = 1, ToIdx = 2, Variation = 2, OnCorrect = "bell_plate" },
    { Name = "vfx_glint", Type = "effect", OnActivate = "glint" },
    -- Generic sounds (context "event"): for a thing without a row, the OnActivate sound of its event's
    -- generic record plays.
    { Name = "GENERIC_ITEM_PICKUP", Type = "event", OnActivate = "pickup" },
    { Name = "GENERIC_ITEM_USE", Type = "event", OnActivate = "click" },
    { Name = "GENERIC_ITEM_INVENTORY", Type = "event", OnActivate = "found" },
    { Name = "GENERIC_ITEM_DROP", Type = "event", OnActivate = "drop_soft" },
    { Name = "GENERIC_ITEM_HINT", Type = "event", OnActivate = "hint_appear" },
    { Name = "GENERIC_ITEM_CORRECT", Type = "event", OnActivate = "found" },
    { Name = "GENERIC_ITEM_WRONG", Type = "event", OnActivate = "wrong", OnWrong = "wrong" },
    { Name = "GENERIC_ROOM_ENTER", Type = "event", OnActivate = "screen_transition" },
    { Name = "GENERIC_MINIGAME_COMPLETE", Type = "event", OnActivate = "sting_minigame_win",
      OnActivate_Type = "sting" },
}
