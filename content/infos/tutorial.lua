-- The platform's tutorial: Wren's own notes to herself on her first night, one step at a time. The first
-- step is where a new profile starts; a saved game resumes at the step it was in. Every step from the
-- inventory bar on gives its reveal level, so that a resumed tutorial shows the game screen as far as the
-- player had seen it.
Tutorial = {
    -- Asked once the play screen is up; No ends the tutorial for this profile.
    { Name = "tut_start", Type = "starter", Message = "TUT_START_Q",
      ConditionType = "gamestate", ConditionData = "game_screen", Next = "tut_note" },
    -- Only the note answers clicks, and nobody leaves the platform, until it is read: taking it opens the
    -- journal, which the next steps explain while it is open. The frame goes to the top; over the journal it
    -- stands below the goals list.
    { Name = "tut_note", Type = "message", Message = "TUT_NOTE_TXT", MessageX = 192, MessageY = 60,
      EndConditionType = "popup_open", EndConditionData = "journal",
      WhiteList = "rm001_note", BlockNavigation = true, UILevel = 0, Next = "tut_journal" },
    { Name = "tut_journal", Type = "message_over", Message = "TUT_JOURNAL_TXT", MessageX = 192, MessageY = 500,
      ConditionType = "popup_open", ConditionData = "journal",
      EndConditionType = "popup_close", EndConditionData = "journal", UILevel = 0, Next = "tut_goals" },
    -- The goals drawer is a part of the play screen, not a panel of its own: the step shows on the play
    -- screen, once the journal is closed, and a click on it goes on. The note slid the drawer out: the
    -- frame stands below it, leaving the drawer and its arrow in sight.
    { Name = "tut_goals", Type = "message_over", Message = "TUT_GOALS_TXT", MessageX = 192, MessageY = 292,
      ConditionType = "panel_visible", ConditionData = "game_screen",
      EndConditionType = "panel_hidden", EndConditionData = "game_screen", UILevel = 0, Next = "tut_take" },
    -- Only the umbrella answers clicks until it is carried. The frame goes to the top, clear of its handle.
    { Name = "tut_take", Type = "message", Message = "TUT_TAKE_TXT", MessageX = 192, MessageY = 60,
      EndConditionType = "inventory", EndConditionData = "umbrella",
      WhiteList = "rm001_umbrella", BlockNavigation = true, UILevel = 0, Next = "tut_bar" },
    -- The inventory bar lights up; the frame sits just above it.
    { Name = "tut_bar", Type = "message_over", Message = "TUT_BAR_TXT", MessageX = 192, MessageY = 400,
      UILevel = 1, Next = "tut_use" },
    -- The switch box keeps till the mirror is done. The mirror the word names is pointed out, in view.
    { Name = "tut_use", Type = "message", Message = "TUT_USE_TXT", ActionType = "action",
      ActionData = "tut_show_mirror", EndConditionType = "keyword", EndConditionData = "rm001_mirror_broken",
      BlackList = "rm001_switchbox", UILevel = 1, Next = "tut_card" },
    -- Once the code card is taken Wren notes the hint button; the platform holds still while she reads.
    -- A step that pauses the game pauses it from its beginning, so the card is waited for by a step of
    -- its own: a paused platform could not give it up.
    { Name = "tut_card", Type = "wait", ConditionType = "roomitem", ConditionData = "rm001_codecard",
      EndConditionType = "roomitem", EndConditionData = "rm001_codecard", UILevel = 1, Next = "tut_hint" },
    { Name = "tut_hint", Type = "message_over", Message = "TUT_HINT_TXT", PauseGame = true, UILevel = 2,
      Next = "tut_wait" },
    -- Waits for the booking hall; a minute without going there brings the nudge, then waits again.
    { Name = "tut_wait", Type = "wait", ConditionType = "room", ConditionData = "rm002",
      EndConditionType = "room", EndConditionData = "rm002",
      Repeat = "tut_nudge", RepeatInterval = 60, UILevel = 2, Next = "tut_ho" },
    { Name = "tut_nudge", Type = "default", ActionType = "action", ActionData = "SET_TOOLTIP[TUT_NUDGE]",
      UILevel = 2, Next = "tut_wait" },
    { Name = "tut_ho", Type = "message", Message = "TUT_HO_TXT",
      ConditionType = "minigame", ConditionData = "ho001a", PollInterval = 0.5, UILevel = 2, Next = "tut_sel" },
    -- The safe's keypad, the first time its close-up opens.
    { Name = "tut_sel", Type = "prompt", Message = "TUT_SEL_TXT",
      ConditionType = "minigame_type", ConditionData = "safe", UILevel = 2, Next = "tut_end" },
    -- In the signal box Wren says her last word to herself; the tutorial ends with the dialog.
    { Name = "tut_end", Type = "dialog", Message = "dlg_tut_end",
      ConditionType = "room", ConditionData = "rm003", UILevel = 2 },
}
