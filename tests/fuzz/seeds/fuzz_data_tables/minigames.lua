-- Mini-games: kind, close-up room, UI panel, item list and what happens at start, hint and completion.
Minigames = {
    { Name = "ho001a", Type = "ho_normal", Room = "ho001a", Layout = "ho001a", UIType = "morv_ho",
      UIPanel = "ho_panel", ItemList = "ho001a", ItemC = 10, Rounds = 1, StartAnim = "morv_zoomfadein",
      CloseAnim = "morv_zoomfadeout", ItemAnim = "ho_fly", ShadowFX = "shadow_default", RewardItem = "rm003_key",
      OnStart = "ho001a_start", OnHint = "ho001a_hint", OnComplete = "ho001a_done", OnClose = "ho001a_close",
      ClearTooltip = 1, CompletionKeyword = "ho001a_done", CompletedMessage = "GAME_COMPLETED_ALREADY_TXT",
      CompletedKeyword = "ho001a_done", HintID = "ho001a", EndDelayFX = "MORVWinFX[winfx_gold]",
      WinRoundFX = "winfx_gold_poof", WinDelay = 1.5, ClearMouseItem = true, TriggerItem = "rm002_counter",
      ExitItem = "ho001a_exit", ExitCursor = "down", Parameters = "penalty[5], penalty_time[3]",
      Param1 = "found_scale", Value1 = 1.25, BlackList = "ho001a_flag", AppData = "misclick" },
    { Name = "mg001a", Type = "light_switch", Room = "mg001a", UIType = "morv_selection", UIPanel = "mg_panel",
      CustomData = "1:3", CompletedKeyword = "mg001a_done", HintID = "mg001a", FastSkip = true,
      ClickContinue = true, OnTriggerFailed = "mg001a_locked", LockMouseItem = "none" },
    { Name = "mg004a", Type = "morv_pictureswap", Room = "mg004a", UIType = "morv_generic", ItemList = "mg004a",
      NextGame = "mg002a", Param1 = "LockCorrect", Value1 = 1 },
}
