-- Mini-games: kind, close-up room, UI panel, item list and what happens at start, hint and completion.
-- A close-up that shows a hint (HintID) clears it when it closes (ClearTooltip 0 or more: the hint's own
-- priority is 0); without it the banner outlives the close-up. The HintID line stays in the banner while
-- the close-up is open, so the hint button rings the next thing to click instead (an OnHint list that only
-- says the banner's line again would show the player nothing).
Minigames = {
    { Name = "ho001a", Type = "ho_normal", Room = "ho001a", Layout = "ho001a", UIType = "morv_ho",
      ItemList = "ho001a", ItemC = 10, Rounds = 1,
      StartAnim = "gamestart[item[rm002_counter]]", CloseAnim = "gameend[item[rm002_counter]]",
      ItemAnim = "ho_fly", ShadowFX = "shadow_default", RewardItem = "rm003_key",
      OnStart = "ho001a_start", OnComplete = "ho001a_done", OnClose = "ho001a_close",
      ClearTooltip = 1, CompletionKeyword = "ho001a_done", CompletedMessage = "GAME_COMPLETED_ALREADY_TXT",
      CompletedKeyword = "ho001a_done", HintID = "HO001A_GOAL", EndDelayFX = "MORVWinFX[winfx_gold]",
      WinRoundFX = "winfx_gold_poof", WinDelay = 1.5, ClearMouseItem = true, TriggerItem = "rm002_counter",
      ExitItem = "ho001a_exit", ExitCursor = "down", Parameters = "penalty[5], penalty_time[3]",
      Param1 = "found_scale", Value1 = 1.25, BlackList = "ho001a_flag", AppData = "misclick" },
    -- The drawer under the counter: the framework's picture row lists what is left to find.
    { Name = "ho001b", Type = "ho_normal", Room = "ho001b", UIType = "ui_hosprite", UIPanel = "ho_sprite_panel",
      ItemList = "ho001b", ItemC = 4, Rounds = 1, ExitItem = "ho001b_exit", FastSkip = true,
      CompletedKeyword = "ho001b_done", CompletionKeyword = "ho001b_done" },
    { Name = "ho002a", Type = "ho_pair", Room = "ho002a", UIType = "morv_ho_pair",
      ItemList = "ho002a", ItemC = 4, Rounds = 1, CustomData = "HO002A_PAIRS", RewardItem = "lens_green",
      HintID = "HO002A_GOAL", ClearTooltip = 0,
      ExitItem = "ho002a_exit", CompletedKeyword = "ho002a_done", CompletionKeyword = "ho002a_done",
      Param1 = "ResetOnWrong", Value1 = 1, Param2 = "ColumnC", Value2 = 2, Param3 = "ShowFound", Value3 = 1 },
    -- The tea room's dresser, a reverse hidden-object game: the player's inventory is swapped for the five
    -- tea things, each dropped on its outline. The game's own mini-game bars would take the inventory
    -- bar's place, and the game is played from the inventory: its back and skip buttons stand in the corner
    -- right of the bar, clear of the game screen's bars; the game screen's leave button closes it too.
    -- The goal line says what to do. Pip's biscuit tin shows when all are back, and the game closes by
    -- itself after its win effect.
    { Name = "ho003a", Type = "reverse_ho", Room = "ho003a", OnComplete = "ho003a_solved",
      HintID = "HO003A_GOAL", ClearTooltip = 0, UIType = "ui_generic", UIPanel = "corner_panel",
      EndDelayFX = "MORVWinFX[winfx_gold]", CompletedKeyword = "ho003a_done", CompletionKeyword = "ho003a_done" },
    { Name = "mg001a", Type = "light_switch", Room = "mg001a", UIType = "morv_selection",
      ItemList = "mg001a", ItemC = 4, Rounds = 1, ExitItem = "mg001a_exit",
      CompletedKeyword = "mg001a_done", CompletionKeyword = "mg001a_done", OnComplete = "mg001a_done",
      HintID = "mg001a", ClearTooltip = 0, FastSkip = true, OnTriggerFailed = "mg001a_locked",
      LockMouseItem = "none" },
    -- The safe: each key typed fills the next display slot; the open key checks the code.
    { Name = "mg002a", Type = "safe", Room = "mg002a", UIType = "morv_selection",
      ItemList = "mg002a", ItemC = 4, Rounds = 1, ExitItem = "mg002a_exit", CompletedKeyword = "mg002a_done",
      CompletionKeyword = "mg002a_done", OnComplete = "mg002a_done", HintID = "mg002a", ClearTooltip = 0,
      FastSkip = true },
    -- The telegraph: three rounds of two, three and four notes; the music is ducked while it is open. A plate
    -- struck right glows, one struck wrong goes red before the tune is rung again.
    { Name = "mg003a", Type = "morv_simonsays", Room = "mg003a", UIType = "morv_simonsays",
      ItemList = "mg003a", ItemC = 2, Rounds = 3, ExitItem = "mg003a_exit",
      CompletedKeyword = "mg003a_done", CompletionKeyword = "mg003a_done",
      HintID = "mg003a", ClearTooltip = 0, FastSkip = true, Param1 = "RoundScaling", Value1 = 1, Param2 = "MaxScaling",
      Value2 = 4, Param3 = "CustomSprite", Value3 = 1, Param4 = "EnableWrong", Value4 = 1 },
    { Name = "mg004a", Type = "morv_pictureswap", Room = "mg004a", UIType = "morv_generic", ItemList = "mg004a",
      Rounds = 1, ExitItem = "mg004a_exit", FastSkip = true, HintID = "MG004A_GOAL", ClearTooltip = 0,
      CompletedKeyword = "mg004a_done", CompletionKeyword = "mg004a_done", OnComplete = "mg004a_done",
      Param1 = "LockCorrect", Value1 = 1 },
    -- The parcel scale: the needle leans toward the heavier pan until both weigh the same. The hint button
    -- rings a weight of the exchange that balances it best.
    { Name = "mg005a", Type = "morv_scaleswap", Room = "mg005a", UIType = "morv_generic", ItemList = "mg005a",
      Rounds = 1, ExitItem = "mg005a_exit", FastSkip = true, HintID = "MG005A_GOAL", ClearTooltip = 0,
      CompletedKeyword = "mg005a_done", CompletionKeyword = "mg005a_done", OnComplete = "mg005a_done" },
    -- The track diagram: tokens slide along the track onto free places (type 2 in its layout) until the
    -- engine stands at the mail platform and the goods wagon in the yard. CustomData is the track's picture.
    -- The hint button rings the truck whose slide starts the shortest way there.
    { Name = "mg006a", Type = "morv_slider", Room = "mg006a", Layout = "mg006a", UIType = "morv_generic",
      ItemList = "mg006a", CustomData = "mg006a/track.png", Rounds = 1, ExitItem = "mg006a_exit", FastSkip = true,
      HintID = "MG006A_GOAL", ClearTooltip = 0, CompletedKeyword = "mg006a_done",
      CompletionKeyword = "mg006a_done", Param1 = "EmptyID", Value1 = 2 },
    -- The copying press: the knobs set the darkness, the lever copies at 3 and gives the "line clear" form;
    -- at any other setting it sounds its miss and a line (MG007A_HINT_TOO_LIGHT or _TOO_DARK) says why
    -- nothing copied; the hint button rings the knob toward 3, then the lever. The gauge shows the setting
    -- itself, whatever the knobs' links' multipliers say.
    { Name = "mg007a", Type = "photocopier", Room = "mg007a", UIType = "morv_generic", ItemList = "mg007a",
      Rounds = 1, ExitItem = "mg007a_exit", FastSkip = true, ClickContinue = true, HintID = "MG007A_HINT",
      ClearTooltip = 0, EndDelayFX = "MORVWinFX[winfx_gold]", RewardItem = "form",
      CompletedKeyword = "mg007a_done", CompletionKeyword = "mg007a_done", Param1 = "AlternateDirection",
      Value1 = 1 },
    -- The tea-room stove: water, tea, milk and sugar into the pot in the recipe's order (CustomData); a
    -- wrong one starts the brew over. The recipe card lists no ingredient that needs it in hand: it would
    -- have to be taken again before each one, and a refusal says nothing. With an empty CustomData the pot
    -- would be won at its first check. The brew fills the flask. The hint button rings the next ingredient,
    -- then the pot.
    { Name = "mg008a", Type = "teapot", Room = "mg008a", UIType = "morv_generic", ItemList = "mg008a",
      Rounds = 1, ExitItem = "mg008a_exit", FastSkip = true, CustomData = "blue,brown,yellow,pink",
      AppData = "rm004_recipe", HintID = "MG008A_HINT", ClearTooltip = 0,
      EndDelayFX = "MORVWinFX[winfx_gold]", RewardItem = "flask", CompletedKeyword = "mg008a_done",
      CompletionKeyword = "mg008a_done" },
    -- The gallery's parcels sit in the game screen's puzzle bar, whose skip button waits behind its meter
    -- (SKIP_RELOAD_TIME); those that speak through a message box take the game's Simon-says panel.
    -- The gallery's repeat-the-order parcels: the bells light up in turn and go off again, the switches
    -- flip up and stay up until the order is over, in words of switches. A wrong one shows its "_wrong"
    -- picture.
    { Name = "lp17", Type = "simonsays", Room = "lp17", UIType = "morv_simonsays",
      HintID = "LP17_GOAL", ClearTooltip = 0,
      ItemList = "lp17", ItemC = 2, Rounds = 3, FastSkip = true, CompletedKeyword = "lp_lp17_done",
      Param1 = "RoundScaling", Value1 = 1, Param2 = "MaxScaling", Value2 = 4, Param3 = "CustomSprite", Value3 = 1,
      Param4 = "EnableWrong", Value4 = 1 },
    { Name = "lp18", Type = "switch_order", Room = "lp18", UIType = "morv_simonsays",
      HintID = "LP18_GOAL", ClearTooltip = 0,
      ItemList = "lp18", ItemC = 2, Rounds = 2, FastSkip = true, CompletedKeyword = "lp_lp18_done",
      Param1 = "RoundScaling", Value1 = 1, Param2 = "MaxScaling", Value2 = 3, Param3 = "CustomSprite", Value3 = 1,
      Param4 = "EnableWrong", Value4 = 1 },
    -- The lock close-ups: a dial lock (the game's luggage lock, whose hint rings the wheel turned next, and
    -- which shows its win over the opened wheels before it closes), a switch lock and the two switch-group
    -- kinds.
    { Name = "lp05", Type = "luggage_lock", Room = "lp05", UIType = "morv_generic",
      HintID = "LP05_GOAL", ClearTooltip = 0,
      ItemList = "lp05", CustomData = "puzzle/lp05_dial.lua", Parameters = "IsCombinationLock[1]",
      EndDelayFX = "MORVWinFX[winfx_gold]", ExitItem = "lp05_exit", FastSkip = true, CompletedKeyword = "lp_lp05_done", CompletionKeyword = "lp_lp05_done" },
    { Name = "lp05b", Type = "combi", Room = "lp05b", UIType = "ui_generic", UIPanel = "minigame_panel",
      ItemList = "lp05b", Parameters = "AltClick[1], LockCorrect[1]", ExitItem = "lp05b_exit", FastSkip = true,
      CompletedKeyword = "lp_lp05b_done", CompletionKeyword = "lp_lp05b_done" },
    { Name = "lp08", Type = "combi_switch", Room = "lp08", UIType = "morv_generic",
      HintID = "LP08_GOAL", ClearTooltip = 0,
      ItemList = "lp08", Parameters = "RotateTriggers[1]", ExitItem = "lp08_exit", FastSkip = true,
      CompletedKeyword = "lp_lp08_done", CompletionKeyword = "lp_lp08_done" },
    { Name = "lp09", Type = "combi_switchrot", Room = "lp09", UIType = "morv_generic",
      HintID = "LP09_GOAL", ClearTooltip = 0,
      ItemList = "lp09", Parameters = "StaticTriggers[1], RotateSpeed[240]", ExitItem = "lp09_exit",
      FastSkip = true, CompletedKeyword = "lp_lp09_done", CompletionKeyword = "lp_lp09_done" },
    -- The postcard puzzle: nine tiles to exchange and turn upright; the rotate button sits on the selected tile.
    { Name = "lp19", Type = "pictureswap", Room = "lp19", UIType = "morv_generic",
      HintID = "LP19_GOAL", ClearTooltip = 0,
      ItemList = "lp19", Rounds = 1, ExitItem = "lp19_exit", FastSkip = true, CompletedKeyword = "lp_lp19_done",
      CompletionKeyword = "lp_lp19_done", Param1 = "EnableRotate", Value1 = 4, Param2 = "DarkenIncorrect",
      Value2 = 1, Param3 = "LockCorrect", Value3 = 1 },
    -- The parcel balance: parcels change places between the pans until both weigh the same; a shadow
    -- frames it over the room. The game's scale, whose hint rings a parcel of the exchange that brings the
    -- pans nearest to balance.
    { Name = "lp25", Type = "morv_scaleswap", Room = "lp25", UIType = "morv_generic",
      HintID = "LP25_GOAL", ClearTooltip = 0,
      ItemList = "lp25", ShadowFX = "shadow", ExitItem = "lp25_exit", FastSkip = true, CompletedKeyword = "lp_lp25_done",
      CompletionKeyword = "lp_lp25_done" },
    -- The paint tins: colours picked up from the pots tint the tins; the pot's brush follows the pointer;
    -- the game's kind, whose tin painted its own colour says so. The room behind it darkens and blurs.
    { Name = "lp39", Type = "morv_colordrop", Room = "lp39", UIType = "morv_generic",
      HintID = "LP39_GOAL", ClearTooltip = 0,
      ItemList = "lp39", ShadowFX = "darkblur", Parameters = "ColorOnly[1], LockCorrect[1]", ExitItem = "lp39_exit", FastSkip = true,
      CompletedKeyword = "lp_lp39_done", CompletionKeyword = "lp_lp39_done" },
    -- The collection puzzles. lp10: match the buttons; the odd one left over lights up and ends it. The
    -- buttons fly in from the top and fly, matched, to the tray as small icons.
    { Name = "lp10", Type = "col_allpair", Room = "lp10", Layout = "lp10", UIType = "morv_generic",
      HintID = "LP10_GOAL", ClearTooltip = 0,
      ItemList = "lp10", ItemC = 3, Rounds = 1, ItemAnim = "fly_top",
      Parameters = "GlowOddItem[1], EnableAnimation[1], UseFoundIcon[1]", ExitItem = "lp10_exit",
      FastSkip = true, CompletedKeyword = "lp_lp10_done", CompletionKeyword = "lp_lp10_done" },
    -- lp11: three times, the odd glove among copies of another; each set has one more glove, a wrong pick
    -- lays a new set out, and the odd glove found bursts into sparks.
    { Name = "lp11", Type = "col_oddone", Room = "lp11", Layout = "lp11", UIType = "morv_generic",
      HintID = "LP11_GOAL", ClearTooltip = 0,
      ItemList = "lp11", ItemC = 4, Rounds = 3, ItemAnim = "explodefx[vfx_glint]",
      Parameters = "RoundScaling[1], MaxScaling[6], ShuffleIncorrect[1], EnableAnimation[1]",
      ExitItem = "lp11_exit", FastSkip = true, CompletedKeyword = "lp_lp11_done",
      CompletionKeyword = "lp_lp11_done" },
    -- lp12: twice, the only pair among single cards; the pair's cards lie on places of the layout's types 2
    -- and 3 (CustomData "[3,4]"), the singles anywhere.
    { Name = "lp12", Type = "col_onlypair", Room = "lp12", Layout = "lp12", UIType = "morv_generic",
      HintID = "LP12_GOAL", ClearTooltip = 0,
      ItemList = "lp12", ItemC = 5, Rounds = 2, CustomData = "[3,4]",
      ItemAnim = "fly_bottom", Parameters = "EnableAnimation[1]", ExitItem = "lp12_exit", FastSkip = true,
      CompletedKeyword = "lp_lp12_done", CompletionKeyword = "lp_lp12_done" },
    -- lp13: memory; each picture card pairs with the card of its word, the cards slide over as they turn.
    { Name = "lp13", Type = "col_memory", Room = "lp13", Layout = "lp13", UIType = "morv_generic",
      HintID = "LP13_GOAL", ClearTooltip = 0,
      ItemList = "lp13", ItemC = 3, Rounds = 1, ItemAnim = "swapimage",
      Parameters = "NonMatchingPair[1]", ExitItem = "lp13_exit", FastSkip = true,
      CompletedKeyword = "lp_lp13_done", CompletionKeyword = "lp_lp13_done" },
    -- lp14: the gloves first, then the buttons, then the pair in the gold frame; the message box says what
    -- to collect.
    { Name = "lp14", Type = "col_grouppair", Room = "lp14", Layout = "lp14", UIType = "morv_simonsays",
      HintID = "LP14_GOAL", ClearTooltip = 0,
      ItemList = "lp14", ItemC = 4, Rounds = 1, Parameters = "EnableAnimation[1]",
      ExitItem = "lp14_exit", FastSkip = true, CompletedKeyword = "lp_lp14_done",
      CompletionKeyword = "lp_lp14_done" },
    -- The gallery's close-up and turning locks: a label to look at (a click beside it leaves; its one move,
    -- the ticket to take, is what its hint points at), a strongbox whose dials turn a sixth per click (right
    -- click back) and a hatbox whose dials are dragged round.
    { Name = "lp04", Type = "closeup", Room = "lp04", UIType = "morv_generic",
      HintID = "LP04_GOAL", ClearTooltip = 0, OnHint = "lp04_hint",
      StartAnim = "morv_zoomfadein[rm048_lp04]", CloseAnim = "morv_zoomfadeout[rm048_lp04]" },
    { Name = "lp06", Type = "combi_rot", Room = "lp06", UIType = "morv_generic",
      HintID = "LP06_GOAL", ClearTooltip = 0,
      ItemList = "lp06", Parameters = "AltClick[1], DarkenIncorrect[1], RotateSpeed[240]", ExitItem = "lp06_exit",
      FastSkip = true, CompletedKeyword = "lp_lp06_done", CompletionKeyword = "lp_lp06_done" },
    { Name = "lp07", Type = "combi_dragrot", Room = "lp07", UIType = "morv_generic",
      ItemList = "lp07", Parameters = "DarkenIncorrect[1]", ExitItem = "lp07_exit", FastSkip = true,
      HintID = "LP07_GOAL", ClearTooltip = 0,
      CompletedKeyword = "lp_lp07_done", CompletionKeyword = "lp_lp07_done" },
    -- The gallery's hidden-object parcels. The hatbox (a plain scene for now) lists eight things, two of them
    -- in its dresser drawer, which opens from inside it as a scene collecting for it and closes with it.
    -- The drawer is a parcel of its own too: its parcel opens the hatbox as a game of its own that wants
    -- only the drawer's two things, with the drawer pulled out. The drawer scene stamps no parcel: the
    -- hatbox's list needs its things, so a stamp of its own would return the drawer's parcel along with the
    -- hatbox's. Each hatbox game stamps its own parcel once its list is done. The drawer's things come back
    -- each time it opens, since both hatbox games look for them there.
    -- The umbrella stand lists only groups, each with its own count.
    { Name = "lp01", Type = "ho_normal", Room = "lp01", UIType = "morv_ho", ItemList = "lp01",
      HintID = "LP01_GOAL", ClearTooltip = 0,
      ItemC = 8, ExitItem = "lp01_exit", ExitCursor = "down", CompletedKeyword = "lp_lp01_done",
      CompletionKeyword = "lp_lp01_done", CompletedMessage = "GAME_COMPLETED_ALREADY_TXT" },
    { Name = "lp02", Type = "ho_slave", Room = "lp02", Parameters = "AlwaysReset[1]",
      HintID = "LP02_GOAL", ClearTooltip = 0 },
    { Name = "lp02_hatbox", Type = "ho_normal", Room = "lp01", UIType = "morv_ho", ItemList = "lp02",
      HintID = "LP02_HATBOX_GOAL", ClearTooltip = 0,
      ItemC = 2, ExitItem = "lp01_exit", ExitCursor = "down", CompletedKeyword = "lp_lp02_done",
      CompletionKeyword = "lp_lp02_done", CompletedMessage = "GAME_COMPLETED_ALREADY_TXT" },
    { Name = "lp03", Type = "ho_extgroups", Room = "lp03", UIType = "morv_ho",
      HintID = "LP03_GOAL", ClearTooltip = 0,
      ItemList = "lp03", ItemC = 5, ExitItem = "lp03_exit", ExitCursor = "down", CompletedKeyword = "lp_lp03_done",
      CompletionKeyword = "lp_lp03_done", CompletedMessage = "GAME_COMPLETED_ALREADY_TXT" },
    -- The van's map puzzles: the county map's quarters may lie turned (a click turns one); the sea
    -- chart's pieces go down in order (a message box says when one must wait); the moor map is laid
    -- in two rounds.
    { Name = "lp29", Type = "jigsaw", Room = "lp29", Layout = "lp29", UIType = "morv_generic",
      ItemList = "lp29", Parameters = "RotateAngles[4], ConstrainDragReturn[1]", HintID = "LP29_GOAL", ClearTooltip = 0,
      ExitItem = "lp29_exit", FastSkip = true, CompletedKeyword = "lp_lp29_done", CompletionKeyword = "lp_lp29_done" },
    { Name = "lp30", Type = "ordered_jigsaw", Room = "lp30", Layout = "lp30", UIType = "morv_simonsays",
      ItemList = "lp30", ExitItem = "lp30_exit", FastSkip = true, HintID = "LP30_GOAL", ClearTooltip = 0,
      CompletedKeyword = "lp_lp30_done", CompletionKeyword = "lp_lp30_done" },
    { Name = "lp31", Type = "multiround_jigsaw", Room = "lp31", Layout = "lp31", UIType = "morv_generic",
      ItemList = "lp31", Parameters = "SortOnTop[1]", ExitItem = "lp31_exit", HintID = "LP31_GOAL", ClearTooltip = 0,
      FastSkip = true, CompletedKeyword = "lp_lp31_done", CompletionKeyword = "lp_lp31_done" },
    -- The tangram: four L-shaped pieces dragged onto the board, a click turns one; the game's tangram,
    -- whose hint puts a piece in its place.
    { Name = "lp32", Type = "morv_tangram", Room = "lp32", Layout = "lp32", UIType = "morv_generic",
      HintID = "LP32_GOAL", ClearTooltip = 0,
      CustomData = "lp32", ExitItem = "lp32_exit", FastSkip = true,
      CompletedKeyword = "lp_lp32_done", CompletionKeyword = "lp_lp32_done" },
    -- The drawing puzzles: two routes traced in turn (a scribble away from the route is wiped), and the
    -- stamp inked by dabs of the pen inside its print; the game's kinds, whose hint rings where the route
    -- goes on and where the print is still blank.
    { Name = "lp37", Type = "morv_traceline", Room = "lp37", UIType = "morv_generic",
      HintID = "LP37_GOAL", ClearTooltip = 0,
      ItemList = "lp37", CustomData = "lp37/pen.png", Parameters = "CorrectRatio[0.9], WrongRatio[0.5]",
      ExitItem = "lp37_exit", FastSkip = true, CompletedKeyword = "lp_lp37_done", CompletionKeyword = "lp_lp37_done" },
    { Name = "lp38", Type = "morv_inkblot", Room = "lp38", Layout = "lp38", UIType = "morv_generic",
      HintID = "LP38_GOAL", ClearTooltip = 0,
      ItemList = "lp38", CustomData = "lp38/blot.png", ExitItem = "lp38_exit",
      FastSkip = true, CompletedKeyword = "lp_lp38_done", CompletionKeyword = "lp_lp38_done" },
    -- The physics puzzle: the dial turned, the plates traded, the bead slid and the key dropped in its lock;
    -- the game's kind, whose hint rings the piece handled next; each piece come right says so, and the key
    -- (the piece of the highest number) dropped in before the rest are right goes back with a line.
    { Name = "lp35", Type = "morv_puzzle", Room = "lp35", UIType = "morv_generic",
      HintID = "LP35_GOAL", ClearTooltip = 0, Parameters = "LastPieceLast[1]",
      ExitItem = "lp35_exit", FastSkip = true, CompletedKeyword = "lp_lp35_done", CompletionKeyword = "lp_lp35_done" },
    -- The van's link puzzles: the tangled string in two rounds (layouts lp34, lp34_2; the game's kind, whose
    -- untangled first net stays up a moment with a line that the next comes), the rods on pegs
    -- (the game's kind, whose hint lays a rod between its pegs).
    { Name = "lp34", Type = "morv_untangle", Room = "lp34", Layout = "lp34", Rounds = 2, UIType = "morv_generic",
      HintID = "LP34_GOAL", ClearTooltip = 0,
      ItemList = "lp34", CustomData = "lp34/string.png",
      Parameters = "LineWidth[6], DarkenIntersect[1]", ExitItem = "lp34_exit", FastSkip = true,
      CompletedKeyword = "lp_lp34_done", CompletionKeyword = "lp_lp34_done" },
    { Name = "lp36", Type = "morv_links_pins", Room = "lp36", Layout = "lp36", UIType = "morv_generic",
      HintID = "LP36_GOAL", ClearTooltip = 0,
      ItemList = "lp36", Parameters = "EnableDragReturn[1]", ExitItem = "lp36_exit",
      FastSkip = true, CompletedKeyword = "lp_lp36_done", CompletionKeyword = "lp_lp36_done" },
    -- The van's exchange puzzles. The poster's tiles fly along arcs and flash when they land right; the
    -- stamps' pictures slide; the labels change places only by their levers; the jars start where the
    -- pantry shelf has them.
    { Name = "lp20", Type = "partswap", Room = "lp20", UIType = "morv_generic",
      HintID = "LP20_GOAL", ClearTooltip = 0,
      ItemList = "lp20", ItemAnim = "picswaplock", ExitItem = "lp20_exit", FastSkip = true, CompletedKeyword = "lp_lp20_done",
      CompletionKeyword = "lp_lp20_done" },
    -- The buttons' trays: the game's tray swap, whose hint rings a button out of its tray and lights one
    -- it changes places with.
    { Name = "lp21", Type = "tray_swap", Room = "lp21", UIType = "morv_generic",
      HintID = "LP21_GOAL", ClearTooltip = 0,
      ItemList = "lp21", ExitItem = "lp21_exit", FastSkip = true, CompletedKeyword = "lp_lp21_done",
      CompletionKeyword = "lp_lp21_done" },
    { Name = "lp22", Type = "spriteswap", Room = "lp22", UIType = "morv_generic",
      HintID = "LP22_GOAL", ClearTooltip = 0,
      ItemList = "lp22", ItemAnim = "swapimage", ExitItem = "lp22_exit", FastSkip = true, CompletedKeyword = "lp_lp22_done",
      CompletionKeyword = "lp_lp22_done" },
    -- The labels traded by levers: the game's lever swap, whose hint rings the lever pulled next.
    { Name = "lp23", Type = "lever_swap", Room = "lp23", UIType = "morv_generic",
      HintID = "LP23_GOAL", ClearTooltip = 0,
      ItemList = "lp23", ExitItem = "lp23_exit", FastSkip = true, CompletedKeyword = "lp_lp23_done",
      CompletionKeyword = "lp_lp23_done" },
    { Name = "lp24", Type = "initswap", Room = "lp24", UIType = "morv_generic",
      HintID = "LP24_GOAL", ClearTooltip = 0,
      ItemList = "lp24", ExitItem = "lp24_exit", FastSkip = true, CompletedKeyword = "lp_lp24_done",
      CompletionKeyword = "lp_lp24_done" },
    -- The picking, timing, sliding and layer puzzles: the tray's three brass things, picked in any order (its
    -- messages in the message box); the clock levers pulled in order while the hands point to twelve (and
    -- the pendulum swings through the middle); the canal picture slid back together round a hole left by a random
    -- tile; the sticker shelves slid until every town's column has come off; the postcards brought to the
    -- front until each view's cards lie together.
    { Name = "lp15", Type = "selection", Room = "lp15", UIType = "morv_simonsays",
      HintID = "LP15_GOAL", ClearTooltip = 0,
      ItemList = "lp15", ItemC = 3, ExitItem = "lp15_exit", FastSkip = true, CompletedKeyword = "lp_lp15_done",
      CompletionKeyword = "lp_lp15_done" },
    -- The game's kinds of the three: the hint rings the lever pulled next, the tile slid next and the
    -- sticker whose shelf is dragged next.
    { Name = "lp16", Type = "clock_timer", Room = "lp16", UIType = "morv_simonsays",
      HintID = "LP16_GOAL", ClearTooltip = 0,
      ItemList = "lp16", ItemC = 2, Parameters = "Ordered[1]", ExitItem = "lp16_exit", FastSkip = true,
      CompletedKeyword = "lp_lp16_done", CompletionKeyword = "lp_lp16_done" },
    { Name = "lp26", Type = "tile_slide", Room = "lp26", UIType = "morv_generic",
      HintID = "LP26_GOAL", ClearTooltip = 0,
      ItemList = "lp26", Parameters = "RandomHole[1]", ExitItem = "lp26_exit", FastSkip = true,
      CompletedKeyword = "lp_lp26_done", CompletionKeyword = "lp_lp26_done" },
    { Name = "lp27", Type = "shelf_slide", Room = "lp27", UIType = "morv_generic",
      HintID = "LP27_GOAL", ClearTooltip = 0,
      ItemList = "lp27", ExitItem = "lp27_exit", FastSkip = true, CompletedKeyword = "lp_lp27_done",
      CompletionKeyword = "lp_lp27_done" },
    { Name = "lp28", Type = "morv_layergroup", Room = "lp28", UIType = "morv_generic",
      HintID = "LP28_GOAL", ClearTooltip = 0,
      ItemList = "lp28", ExitItem = "lp28_exit", FastSkip = true, CompletedKeyword = "lp_lp28_done",
      CompletionKeyword = "lp_lp28_done" },
    -- lp33: the card table. Free cards one rank from a pile's top card go onto the pile; the deck gives
    -- each pile a new card; a stalled table is dealt again (with a message box to say so). The game's
    -- table, whose hint rings the pile its played card lands on, or the deck.
    { Name = "lp33", Type = "morv_tripeaks", Room = "lp33", UIType = "morv_simonsays",
      HintID = "LP33_GOAL", ClearTooltip = 0,
      CustomData = "lp33", ExitItem = "lp33_exit", FastSkip = true, CompletedKeyword = "lp_lp33_done",
      CompletionKeyword = "lp_lp33_done" },
    -- The lamp store's fuse board and shelf (docs/content-tutorial.md).
    { Name = "mg050a", Type = "light_switch", Room = "mg050a", UIType = "morv_selection", ItemList = "mg050a",
      ItemC = 3, Rounds = 1, ExitItem = "mg050a_exit", HintID = "MG050A_HINT", ClearTooltip = 0,
      CompletedKeyword = "mg050a_done", CompletionKeyword = "mg050a_done" },
    { Name = "ho050a", Type = "ho_normal", Room = "ho050a", UIType = "morv_ho", ItemList = "ho050a", ItemC = 3,
      Rounds = 1, ExitItem = "ho050a_exit", ExitCursor = "down", HintID = "HO050A_GOAL", ClearTooltip = 1,
      CompletedKeyword = "ho050a_done", CompletionKeyword = "ho050a_done" },
}

-- A returned parcel opens again from its RETURNED slip and is played again as it was the first time: its
-- stamp only marks it returned, it does not shut it. The parcels' games are those whose completion
-- keyword is their parcel's stamp. A hidden-object scene keeps what was found, so a solved one would open
-- with nothing left to find: the parcels' scenes start afresh each time they open.
do
    local scenes = { ho_normal = true, ho_extgroups = true }
    local stamps = {}
    for n = 1, 39 do
        stamps["lp_lp" .. (n < 10 and "0" or "") .. n .. "_done"] = true
    end
    for i = 1, #Minigames do
        local game = Minigames[i]
        if game.CompletionKeyword and stamps[game.CompletionKeyword] then
            game.CompletionKeyword = nil
            if scenes[game.Type] then
                game.Parameters = (game.Parameters and game.Parameters .. ", " or "") .. "AlwaysReset[1]"
            end
        end
    end
end
