-- Every item that can appear in a room or the inventory. Room items bind the record of their own name.
-- Exits carry MetaData "room[ROOM_ID]", which the game screen shows as the destination.
Items = {
    -- rm001: the platform
    { Name = "rm001_exit_left", Cursor = "left", IsVisible = true, IsActive = true, MetaData = "room[rm002]",
      OnUse = "go_rm002", DisableGenericSound = true },
    { Name = "rm001_exit_up", Cursor = "up", IsVisible = true, IsActive = true, MetaData = "room[rm003]",
      OnUse = "go_rm003", CombinationClickThru = true },
    { Name = "rm001_note", Description = "RM001_NOTE_DESC", Tooltip = "TT_NOTE", IsVisible = true,
      IsActive = true, ShowHint = true, IsGlowing = true, OnPickup = "rm001_note_pickup", GlowFX = "InnerGlow",
      SelectedFX = "SelectedSprite", HintID = "rm001_note", Keyword_Done = "rm001_note_taken",
      Priority = 1 },
    { Name = "rm001_umbrella", Tooltip = "TT_UMBRELLA", IsVisible = true, IsActive = true, ShowHint = true,
      IsSparkling = true, SparkleFX = "vfx_glint", AddInventory = "umbrella", GlowFX = "InnerGlow",
      SelectedFX = "SelectedSprite", Keyword_Delete = "umbrella_taken", Priority = 2 },
    { Name = "rm001_it006_mirror", Tooltip = "TT_MIRROR", IsVisible = true, IsActive = true,
      Keyword_Hide = "rm001_mirror_broken", HintFX = "vfx_hint_circle", ClickTolerance = 4,
      OnDragAndDrop = "rm001_mirror_break", Connections = "umbrella" },
    { Name = "rm001_codecard", Tooltip = "TT_CODECARD", IsVisible = false, IsActive = true,
      Keyword_Visible = "rm001_mirror_broken", AddInventory = "codecard", FlyInFX = "vfx_hint_fly" },
    { Name = "rm001_switchbox", Tooltip = "TT_SWITCHBOX", IsVisible = true, IsActive = true,
      OnUse = "rm001_open_switchbox", Keyword_Unhint = "mg001a_done", Keyword_Hint = "rm001_note_taken",
      ShowExplicitHint = true, Priority = 3 },
    -- A character drawn by sprite layers; its icon is never shown in the inventory.
    { Name = "rm001_cat", IsVisible = false, IsActive = false, Keyword_Visible = "rm001_ruvel_appear",
      Keyword_Active = "rm001_ruvel_appear", IconType = "biped", State = "cat_sit" },
    { Name = "rm001_lens_red", Tooltip = "TT_LENS", IsVisible = false, IsActive = true,
      Keyword_Visible = "rm001_ruvel_appear", AddInventory = "lens", Keyword_Sparkle = "rm001_ruvel_appear",
      Keyword_Unsparkle = "lens_red_taken" },
    { Name = "rm001_cs_cat", IsVisible = true },

    -- Inventory items
    { Name = "umbrella", Description = "UMBRELLA_DESC", IsInventory = true, CombineFailed = "DEFAULT_COMBINE_FAILED",
      OnDiscard = "umbrella_discard", IconOffsetX = 0.005, IconOffsetY = -0.004 },
    { Name = "codecard", Description = "CODECARD_DESC", IsInventory = true, OnPickup = "codecard_journal" },
    { Name = "rm003_key", Description = "KEY_DESC", IsInventory = true, ShowFindMessage = true },
    -- The lens set: three lenses make one slot; the slot says how many are still missing.
    { Name = "lens", Description = "LENS_DESC", IsInventory = true, IsMultiItem = true, UseIndexedIcon = true,
      MaxQuantity = 3, ReuseQuantity = 3, ShowFindMessage = true },
    { Name = "oilcan", Description = "OILCAN_DESC", IsInventory = true },
    { Name = "wick", Description = "WICK_DESC", IsInventory = true },
    { Name = "oiled_wick", Description = "OILED_WICK_DESC", IsInventory = true },

    -- ho001a: the booking-hall counter. Difficulty is the item's class for the list's pick.
    { Name = "ho001a_punch", Tooltip = "HO_PUNCH", IsVisible = true, IsActive = true, Difficulty = 0 },
    { Name = "ho001a_whistle", Tooltip = "HO_WHISTLE", IsVisible = true, IsActive = true, Difficulty = 0 },
    { Name = "ho001a_watch", Tooltip = "HO_WATCH", IsVisible = true, IsActive = true, Difficulty = 1 },
    { Name = "ho001a_inkwell", Tooltip = "HO_INKWELL", IsVisible = true, IsActive = true, Difficulty = 0 },
    { Name = "ho001a_lampglass", Tooltip = "HO_LAMPGLASS", IsVisible = true, IsActive = true, Difficulty = 1 },
    { Name = "ho001a_button", Tooltip = "HO_BUTTON", IsVisible = true, IsActive = true, Difficulty = 2 },
    { Name = "ho001a_spectacles", Tooltip = "HO_SPECTACLES", IsVisible = true, IsActive = true, Difficulty = 1 },
    { Name = "ho001a_padlock", Tooltip = "HO_PADLOCK", IsVisible = true, IsActive = true, Difficulty = 0 },
    { Name = "ho001a_horseshoe", Tooltip = "HO_HORSESHOE", IsVisible = true, IsActive = true, Difficulty = 0 },
    { Name = "ho001a_pennib", Tooltip = "HO_PENNIB", IsVisible = true, IsActive = true, Difficulty = 2 },
    { Name = "ho001a_stamp", Tooltip = "HO_STAMP", IsVisible = true, IsActive = true, Difficulty = 1 },
    { Name = "ho001a_bell", Tooltip = "HO_BELL", IsVisible = true, IsActive = true, Difficulty = 0 },
    { Name = "ho001a_thimble", Tooltip = "HO_THIMBLE", IsVisible = true, IsActive = true, Difficulty = 2 },
    { Name = "ho001a_flag", Tooltip = "HO_FLAG", IsVisible = true, IsActive = true, Difficulty = 1 },
    -- The three tickets count together as the group "tickets" (Group and MetaData both add groups).
    { Name = "ho001a_ticket001", IsVisible = true, IsActive = true, Group = "tickets", MetaData = "paper" },
    { Name = "ho001a_ticket002", IsVisible = true, IsActive = true, Group = "tickets", MetaData = "paper" },
    { Name = "ho001a_ticket003", IsVisible = true, IsActive = true, Group = "tickets", MetaData = "paper" },
}
