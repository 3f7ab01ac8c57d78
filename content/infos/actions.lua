-- Named action lists; rows sharing a Name run in file order. Delay holds an action back by seconds.
-- Every parcel of the gallery stamped returned: what the ledger and Mr Penhale wait for.
local allParcelsReturned = "lp_lp01_done"
for parcel = 2, 39 do
    allParcelsReturned = allParcelsReturned .. ";lp_lp" .. (parcel < 10 and "0" or "") .. parcel .. "_done"
end

Actions = {
    -- The note read: it leaves the platform for the journal, to be read again there; the story's first goal
    -- shows in its drawer, the bar comes up, and the switch box is worth a hint.
    { Name = "rm001_note_first_read", Action = "SET_KEYWORD", Var1 = "rm001_note_taken" },
    -- A gear is taken as any thing is, and remembered for the bonus chapter's tidy bar.
    { Name = "rm001_gear_take", Action = "SET_KEYWORD", Var1 = "gear_taken" },
    { Name = "rm001_gear_take", Action = "ADD_INVENTORY" },
    { Name = "rm001_note_first_read", Action = "SHOW_GOALS" },
    { Name = "rm001_note_first_read", Action = "ACTIVATE_INVENTORY" },
    { Name = "rm001_mirror_break", Action = "MIRROR_BREAK", ItemID = "rm001_it006_mirror", Var1 = "ifx_mirror_break" },
    { Name = "rm001_mirror_break", Action = "SET_KEYWORD", Var1 = "rm001_mirror_broken" },
    { Name = "rm001_mirror_break", Action = "SHOW_ITEM", ItemID = "rm001_codecard", Delay = 0.5 },
    { Name = "rm001_open_switchbox", Action = "START_MINIGAME", Var1 = "mg001a" },
    -- The tutorial's word on the mirror points it out: the platform turns to it when it lies out of view.
    { Name = "tut_show_mirror", Action = "HINT_ITEM", ItemID = "rm001_it006_mirror" },
    -- A player's first entry to the platform opens the story: the slideshow, then the chapter's card. The
    -- keyword is set at once, so that later entries and a resumed game go straight to the platform.
    { Name = "rm001_load", Action = "TEST_KEYWORD", Var1 = "rm001_opening_seen", Var3 = "rm001_opening" },
    { Name = "rm001_opening", Action = "SET_KEYWORD", Var1 = "rm001_opening_seen" },
    { Name = "rm001_opening", Action = "START_STORY", Var1 = "slide_scene_001", Var2 = "rm001_chapter_card" },
    { Name = "rm001_chapter_card", Action = "CHANGE_CHAPTER", Var1 = "CH1_TITLE", Var2 = "CH1_SUB" },
    -- The cat's cut-scene (cutscenes/cs_cat.lua): its host item shows and plays it. The cat shakes the red
    -- lens off the lamp, which falls to the platform; on the bench the room's own cat takes over.
    { Name = "ANI_rm001_ruvel_appear", Action = "SHOW_ITEM", ItemID = "rm001_cs_cat", Var1 = "0.1" },
    { Name = "rm001_lens_fall", Action = "MOVE_ITEM", Var1 = "746", Var2 = "256", Var3 = "0.01" },
    { Name = "rm001_lens_fall", Action = "SHOW_ITEM", Var1 = "0.2" },
    { Name = "rm001_lens_fall", Action = "MOVE_ITEM", Var1 = "746", Var2 = "540", Var3 = "0.6", Delay = 0.05 },
    { Name = "rm001_lens_fall", Action = "TRIGGER_SOUND", Var1 = "glass_clink", Delay = 0.65 },
    { Name = "rm001_cat_settles", Action = "SET_KEYWORD", Var1 = "rm001_cat_settled" },
    { Name = "rm001_cat_settles", Action = "HINT_ITEM", ItemID = "rm001_lens_red", Delay = 1.0 },
    -- The red lens is taken as any thing is; the keyword tells the hint button, and a later visit, that it
    -- is gone.
    { Name = "rm001_lens_take", Action = "ADD_INVENTORY" },
    { Name = "rm001_lens_take", Action = "SET_KEYWORD", Var1 = "lens_red_taken" },
    { Name = "go_rm002", Action = "GO_ROOM", Var1 = "rm002" },
    { Name = "go_rm001", Action = "GO_ROOM", Var1 = "rm001" },
    { Name = "go_rm004", Action = "GO_ROOM", Var1 = "rm004" },
    -- Ivy stands behind her counter whenever the tea room is entered.
    { Name = "rm004_enter", Action = "SHOW_ITEM", ItemID = "rm004_ivy", Var1 = "0" },
    { Name = "go_rm003", Action = "GO_ROOM", Var1 = "rm003" },
    -- The signal box stays locked until its key, won on the booking-hall counter, opens it: a click on the
    -- stairs with the key in the bar, or the key used on them. The key is spent; the box stays open.
    { Name = "rm001_signalbox_try", Action = "TEST_KEYWORD", Var1 = "rm003_unlocked", Var2 = "go_rm003",
      Var3 = "rm001_signalbox_key_test" },
    { Name = "rm001_signalbox_key_test", Action = "TEST_INVENTORY", Var1 = "rm003_key", Var2 = "rm001_signalbox_unlock",
      Var3 = "rm001_signalbox_locked" },
    { Name = "rm001_signalbox_locked", Action = "SET_TOOLTIP", Var1 = "LOCKED_SIGNALBOX", Var3 = "1" },
    { Name = "rm001_signalbox_unlock", Action = "REMOVE_INVENTORY", Var1 = "rm003_key" },
    { Name = "rm001_signalbox_unlock", Action = "SET_KEYWORD", Var1 = "rm003_unlocked" },
    { Name = "rm001_signalbox_unlock", Action = "TRIGGER_SOUND", Var1 = "door_open" },
    { Name = "rm001_signalbox_unlock", Action = "GO_ROOM", Var1 = "rm003" },
    -- The key used on the stairs: the combination spends it.
    { Name = "rm001_signalbox_key_used", Action = "SET_KEYWORD", Var1 = "rm003_unlocked" },
    { Name = "rm001_signalbox_key_used", Action = "TRIGGER_SOUND", Var1 = "door_open" },
    { Name = "rm001_signalbox_key_used", Action = "GO_ROOM", Var1 = "rm003" },
    { Name = "rm002_open_counter", Action = "START_MINIGAME", Var1 = "ho001a" },
    { Name = "ho001a_done", Action = "SET_KEYWORD", Var1 = "ho001a_done", Delay = 1.0 },
    { Name = "TEST", Action = "SET_TOOLTIP", Var1 = "TEST_TXT" },
    -- The booking hall's counter. Rows of a group run side by side; Delay orders them. A row without
    -- ItemID works on the item that was clicked.
    { Name = "rm002_enter", Action = "DEMO_GLOW", ItemID = "rm002_bell", Delay = 1.0 },
    { Name = "rm002_enter", Action = "ENABLE_GLOWING", ItemID = "rm002_bell", Var1 = "1" },
    -- The bell dips and springs back, then the ticket window's sign fades in and glows a while.
    { Name = "rm002_bell_ring", Action = "SHRINK_ITEM", Var1 = "0.15" },
    { Name = "rm002_bell_ring", Action = "GROW_ITEM", Var1 = "0.2", Delay = 0.2 },
    { Name = "rm002_bell_ring", Action = "SHOW_ITEM", ItemID = "rm002_sign", Var1 = "1.0", Delay = 0.5 },
    { Name = "rm002_bell_ring", Action = "SET_ACTIVE", ItemID = "rm002_sign", Var1 = "1", Delay = 0.5 },
    { Name = "rm002_bell_ring", Action = "GLOW_ITEM", ItemID = "rm002_sign", Var1 = "2", Delay = 1.6 },
    { Name = "rm002_bell_ring", Action = "ENABLE_HINTING", ItemID = "rm002_sign", Var1 = "1" },
    { Name = "rm002_bell_ring", Action = "CHANGE_ANIMATION", ItemID = "rm002_steam", Var1 = "gusty" },
    { Name = "rm002_sign_turn", Action = "HIDE_ITEM", Var1 = "0.5" },
    { Name = "rm002_sign_turn", Action = "SET_ACTIVE", Var1 = "0" },
    { Name = "rm002_sign_turn", Action = "SET_CURSOR", ItemID = "rm002_bell", Var1 = "hand" },
    -- The ticket slides along the counter, then fades and is gone for good.
    { Name = "rm002_ticket_slide", Action = "MOVE_ITEM", Var1 = "520", Var2 = "404", Var3 = "0.8" },
    { Name = "rm002_ticket_slide", Action = "DELETE_ITEM", Var1 = "0.6", Delay = 1.0 },
    -- The poster and the parcel scale open their close-ups.
    { Name = "rm002_open_poster", Action = "START_MINIGAME", Var1 = "mg004a" },
    { Name = "rm002_open_scale", Action = "START_MINIGAME", Var1 = "mg005a" },
    -- The poster pieced together ("MAIL 23:40"): sparks trace its edge and the safe is pointed out.
    { Name = "mg004a_done", Action = "CREATE_EFFECT", ItemID = "rm002_poster", Var1 = "vfx_rim" },
    { Name = "mg004a_done", Action = "SET_TOOLTIP", Var1 = "POSTER_SOLVED_TXT", Var2 = "5", Var3 = "0", Delay = 0.5 },
    -- The ring itself, not the hint button's flight: the poster always points at the safe.
    { Name = "mg004a_done", Action = "CREATE_EFFECT", ItemID = "rm002_safe", Var1 = "vfx_hint", Var3 = "1",
      Delay = 0.5 },
    -- The scale balanced: it tips aside, is set back on its own first place, and the oil can that was
    -- under the parcel shows.
    { Name = "mg005a_done", Action = "MOVE_ITEM", ItemID = "rm002_scale", Var1 = "64", Var2 = "462", Var3 = "0.3" },
    { Name = "mg005a_done", Action = "PLACE_ITEM", ItemID = "rm002_scale", Var1 = "rm002_scale", Delay = 0.6 },
    { Name = "mg005a_done", Action = "SHOW_ITEM", ItemID = "rm002_oilcan", Var1 = "0.5", Delay = 0.6 },
    { Name = "mg005a_done", Action = "SET_ACTIVE", ItemID = "rm002_oilcan", Var1 = "1", Delay = 0.6 },
    { Name = "rm002_oilcan_take", Action = "ADD_INVENTORY" },
    { Name = "rm002_oilcan_take", Action = "SET_KEYWORD", Var1 = "rm002_oilcan_taken" },
    -- The switch box solved: the platform lamps light up. Run by the switch box's mini-game once it can
    -- be played.
    -- The lamps come on: the night's veil lifts off the platform.
    { Name = "mg001a_done", Action = "HIDE_ITEM", ItemID = "rm001_night", Var1 = "2.0" },
    { Name = "mg001a_done", Action = "CREATE_EFFECT", ItemID = "rm001_switchbox", Var1 = "vfx_glint" },
    { Name = "mg001a_done", Action = "ENABLE_SPARKLING", ItemID = "rm001_switchbox", Var1 = "0" },
    { Name = "mg001a_done", Action = "SET_STATE", ItemID = "rm001_lever", Var1 = "lever_up" },
    -- The lit lamps wake the cat: its cut-scene plays on the platform.
    { Name = "mg001a_done", Action = "SET_KEYWORD", Var1 = "rm001_ruvel_appear", Delay = 1.0 },
    { Name = "mg001a_done", Action = "ROOM_ACTION", Var1 = "rm001", Var2 = "ANI_rm001_ruvel_appear", Delay = 1.0 },
    -- The cat stretches, then settles; its cut-scene host is played and spent.
    { Name = "rm001_cat_wake", Action = "SET_ANIMATION", ItemID = "rm001_cat", Var1 = "stretch", Var2 = "rm001_cat_settle" },
    { Name = "rm001_cat_settle", Action = "CHANGE_ANIMATION", ItemID = "rm001_cat", Var1 = "idle" },
    { Name = "rm001_cat_settle", Action = "START_CUTSCENE", ItemID = "rm001_cs_cat", Var1 = "cs_cat" },
    { Name = "rm001_cat_settle", Action = "KILL_ITEM", ItemID = "rm001_cs_cat", Delay = 1.0 },
    -- The clouds behind the station sign: stopped, set back and started again.
    { Name = "rm001_clouds_restart", Action = "STOP_SCROLL", ItemID = "rm001_clouds" },
    { Name = "rm001_clouds_restart", Action = "RESET_SCROLL", ItemID = "rm001_clouds" },
    { Name = "rm001_clouds_restart", Action = "START_SCROLL", ItemID = "rm001_clouds", Delay = 0.5 },
    -- The two cloud layers drift from the moment the platform is entered; the near one rewinds by itself
    -- every 40 seconds (one tile on, so the rewind does not show) and halfway lights the station sign.
    { Name = "rm001_enter", Action = "START_SCROLL", ItemID = "rm001_clouds_far" },
    { Name = "rm001_enter", Action = "START_SCROLL", ItemID = "rm001_clouds_near" },
    { Name = "rm001_clouds_again", Action = "RESET_SCROLL", ItemID = "rm001_clouds_near" },
    { Name = "rm001_clouds_again", Action = "START_SCROLL", ItemID = "rm001_clouds_near" },
    { Name = "rm001_moonlight", Action = "GLOW_ITEM", ItemID = "rm001_sign", Var1 = "2" },
    -- The mouse on the rails ducks out of sight when clicked and peeps out again.
    { Name = "rm001_mouse_startle", Action = "HIDE_ITEM", Var1 = "0.3" },
    { Name = "rm001_mouse_startle", Action = "SHOW_ITEM", ItemID = "rm001_mouse", Var1 = "0.8", Delay = 3.0 },
    -- rm001's working things tell the story what they did.
    { Name = "rm001_door_opened", Action = "SET_KEYWORD", Var1 = "rm001_door_open" },
    { Name = "rm001_lever_moved", Action = "SET_KEYWORD", Var1 = "rm001_lever_pulled" },
    { Name = "rm001_jar_shaken", Action = "SET_KEYWORD", Var1 = "rm001_jar_emptied" },
    -- Shaken out, the jar says what the sand did; the wrench says what it tightened.
    { Name = "rm001_jar_shaken", Action = "SET_TOOLTIP", Var1 = "JAR_SHAKEN_TXT", Var2 = "4", Var3 = "0" },
    { Name = "rm001_door_tightened", Action = "SET_TOOLTIP", Var1 = "WRENCH_USED_TXT", Var2 = "4", Var3 = "0" },
    -- A click on one of them, which only a drag moves, says how it is worked.
    { Name = "rm001_lever_click", Action = "SET_TOOLTIP", Var1 = "LEVER_DRAG_TXT", Var2 = "4", Var3 = "0" },
    { Name = "rm001_drawer_click", Action = "SET_TOOLTIP", Var1 = "DRAWER_DRAG_TXT", Var2 = "4", Var3 = "0" },
    { Name = "rm001_jar_click", Action = "SET_TOOLTIP", Var1 = "JAR_DRAG_TXT", Var2 = "4", Var3 = "0" },
    -- The story's flow. Reading the note opens the journal on its first pages and starts the story; the
    -- code card adds its page to it.
    { Name = "rm001_note_read", Action = "TEST_KEYWORD", Var1 = "rm001_note_taken", Var3 = "rm001_note_first_read" },
    { Name = "rm001_note_read", Action = "SHOW_JOURNAL", Var1 = "jn001", Var2 = "1-2" },
    { Name = "rm001_codecard_found", Action = "ADD_JOURNAL", Var1 = "jn002" },
    { Name = "rm001_codecard_found", Action = "ADD_INVENTORY" },
    { Name = "rm001_codecard_found", Action = "TRIGGER_SOUND", Var1 = "GENERIC_ITEM_PICKUP", Var2 = "event" },
    { Name = "rm001_codecard_found", Action = "SET_KEYWORD", Var1 = "rm001_codecard_taken" },
    -- The bench asks whether to rest; each answer runs its own list.
    { Name = "rm001_bench_ask", Action = "START_YESNO", Var1 = "ASK_REST_BENCH", Var2 = "rm001_bench_rest",
      Var3 = "rm001_bench_leave" },
    { Name = "rm001_bench_rest", Action = "SET_KEYWORD", Var1 = "rm001_bench_rested" },
    { Name = "rm001_bench_rest", Action = "ADD_ROOMFX", Var1 = "snow[rm001_sleet]" },
    { Name = "rm001_bench_rest", Action = "SET_TOOLTIP", Var1 = "BENCH_RESTED_TXT", Var2 = "3" },
    { Name = "rm001_bench_leave", Action = "REMOVE_ROOMFX", Var1 = "snow" },
    { Name = "rm001_bench_leave", Action = "CLEAR_TOOLTIP" },
    -- The switch box: open only once the note is read; a second try closes a running one.
    { Name = "rm001_switchbox_try", Action = "TEST_KEYWORD", Var1 = "rm001_note_taken", Var2 = "rm001_open_switchbox",
      Var3 = "rm001_switchbox_locked" },
    { Name = "rm001_switchbox_locked", Action = "START_PROMPT", Var1 = "SWITCHBOX_LOCKED_TXT[FETTLE_NAME]" },
    { Name = "rm001_switchbox_leave", Action = "CLOSE_MINIGAME", Var1 = "mg001a" },
    -- The lever and the mirror report their state; the code card is only there once the mirror broke.
    { Name = "rm001_lever_check", Action = "TEST_STATE", Var1 = "rm001_lever", Var2 = "rm001_lever_right",
      Var3 = "rm001_lever_wrong" },
    { Name = "rm001_lever_right", Action = "SET_KEYWORD", Var1 = "rm001_lever_set", Var2 = "1", Var3 = "1" },
    { Name = "rm001_lever_right", Action = "COMMIT_KEYWORDS", Var1 = "1" },
    { Name = "rm001_lever_wrong", Action = "CLEAR_KEYWORDS", Var1 = "1" },
    { Name = "rm001_mirror_check", Action = "TEST_ITEM", Var1 = "rm001_codecard", Var2 = "rm001_codecard_hint" },
    { Name = "rm001_codecard_hint", Action = "HINT_WIDGET", Var1 = "game_screen", Var2 = "HintBtn" },
    -- The cat idles one of two ways, now and then with a stretch.
    { Name = "rm001_cat_idle", Action = "RANDOM_ACTION", Var1 = "rm001_cat_wake", Var2 = "rm001_cat_settle",
      Var3 = "rm001_cat_purr" },
    { Name = "rm001_cat_purr", Action = "TRIGGER_SOUND", Var1 = "cat_purr" },
    -- The booking hall's safe wants the code card; opening it hands over the amber lens.
    { Name = "rm003_open_telegraph", Action = "START_MINIGAME", Var1 = "mg003a" },
    { Name = "rm003_open_diagram", Action = "START_MINIGAME", Var1 = "mg006a" },
    { Name = "rm003_open_locker", Action = "START_MINIGAME", Var1 = "ho002a" },
    { Name = "rm002_safe_try", Action = "TEST_INVENTORY", Var1 = "codecard", Var2 = "rm002_safe_open",
      Var3 = "rm002_safe_need_code" },
    { Name = "rm002_safe_need_code", Action = "SET_TOOLTIP", Var1 = "SAFE_NEED_CODE" },
    { Name = "rm002_safe_open", Action = "TEMP_REMOVE_INVENTORY", Var1 = "codecard" },
    { Name = "rm002_safe_open", Action = "START_MINIGAME", Var1 = "mg002a" },
    -- The copying press in the hall and the tea-room stove open their close-ups.
    { Name = "rm002_open_press", Action = "START_MINIGAME", Var1 = "mg007a" },
    { Name = "rm004_open_stove", Action = "START_MINIGAME", Var1 = "mg008a" },
    { Name = "mg002a_done", Action = "REMOVE_INVENTORY", Var1 = "codecard" },
    { Name = "mg002a_done", Action = "ADD_REWARD", Var1 = "lens_amber", Var2 = "1" },
    -- The single-line token was kept in the safe too; the levers want it at the end.
    { Name = "mg002a_done", Action = "ADD_INVENTORY_INSTANT", Var1 = "token" },
    { Name = "mg002a_done", Action = "CLEAR_MOUSE" },
    { Name = "rm003_lens_spare", Action = "ADD_INVENTORY_INSTANT", Var1 = "lens" },
    -- The signal box's diagram is a puzzle; the tea room's talk and the story's opening.
    { Name = "rm003_diagram_check", Action = "TEST_PUZZLE", Var1 = "rm003_diagram", Var2 = "rm003_diagram_done" },
    { Name = "rm003_diagram_done", Action = "ROOM_ACTION", Var1 = "rm001", Var2 = "rm001_lever_right", Var3 = "1" },
    -- Talking to Ivy: Pip greets the porter and Ivy joins him; once the flask of tea is brought (a click on
    -- her with the flask in the bar, or the flask given to her), Pip hands over his spare wick. An answer's
    -- action list ends its dialog itself. Ivy leaves her place behind the counter while she talks, and is
    -- back there when the talk ends (and whenever the tea room is entered). At once: the room stands still
    -- under a dialog, and a fade would wait for its end.
    { Name = "rm004_ivy_talk", Action = "TEST_INVENTORY", Var1 = "flask", Var2 = "rm004_ivy_tea_talk",
      Var3 = "rm004_ivy_first_talk" },
    { Name = "rm004_ivy_first_talk", Action = "HIDE_ITEM", ItemID = "rm004_ivy", Var1 = "0" },
    { Name = "rm004_ivy_first_talk", Action = "START_DIALOG", Var1 = "dlg_pip_hello",
      Var2 = "rm004_ivy_back" },
    -- The flask given goes back to the bar while they talk: nothing is left on the cursor over the dialog.
    { Name = "rm004_ivy_tea_talk", Action = "CLEAR_MOUSE" },
    { Name = "rm004_ivy_tea_talk", Action = "HIDE_ITEM", ItemID = "rm004_ivy", Var1 = "0" },
    { Name = "rm004_ivy_tea_talk", Action = "START_DIALOG", Var1 = "dlg_ivy_tea", Var2 = "rm004_ivy_back" },
    { Name = "rm004_ivy_back", Action = "SHOW_ITEM", ItemID = "rm004_ivy", Var1 = "0" },
    { Name = "rm004_wick_asked", Action = "SET_KEYWORD", Var1 = "rm004_need_tea" },
    { Name = "rm004_wick_asked", Action = "END_DIALOG", Var1 = "dlg_pip_hello" },
    -- Pip's wick oiled in the bar.
    { Name = "oiled_wick_made", Action = "SET_KEYWORD", Var1 = "oiled_wick_made" },
    -- The flask given leaves the cursor with the bar.
    { Name = "rm004_tea_given", Action = "REMOVE_INVENTORY", Var1 = "flask" },
    { Name = "rm004_tea_given", Action = "CLEAR_MOUSE" },
    { Name = "rm004_tea_given", Action = "ADD_INVENTORY", Var1 = "wick" },
    { Name = "rm004_tea_given", Action = "SET_KEYWORD", Var1 = "dlg_ivy_tea_done" },
    { Name = "rm004_tea_given", Action = "END_DIALOG", Var1 = "dlg_ivy_tea" },
    -- The tea room's stories: the counter asks whether to hear how the halt came to be and tells it as a
    -- slideshow; the dresser's lantern viewer shows the mail going through, and the first time Pip's tin
    -- gives a spare fuse.
    { Name = "rm004_counter_ask", Action = "START_YESNO", Var1 = "ASK_TEA_STORY", Var2 = "rm004_story_tell",
      Var3 = "rm004_story_later" },
    { Name = "rm004_story_tell", Action = "START_STORY", Var1 = "slide_scene_halt", Var2 = "rm004_story_told" },
    { Name = "rm004_story_told", Action = "SET_KEYWORD", Var1 = "rm004_story_heard" },
    -- An id of its own: the play screen treats id -1 as the hovered item's tooltip.
    { Name = "rm004_story_later", Action = "SET_TOOLTIP", Var1 = "TEA_STORY_LATER", Var3 = "1" },
    -- The dresser: its tea things are put back first (ho003a); after that its lantern viewer shows.
    { Name = "rm004_dresser_try", Action = "TEST_KEYWORD", Var1 = "ho003a_done", Var2 = "rm004_dresser_look",
      Var3 = "rm004_open_dresser" },
    { Name = "rm004_open_dresser", Action = "START_MINIGAME", Var1 = "ho003a" },
    -- Every tea thing back: Pip's biscuit tin shows on the bottom shelf, its note goes to the journal,
    -- and the dresser closes by itself once the win effect has played. The list runs in the close-up and
    -- again in the tea room as the game closes, so it only sets what may be set twice.
    { Name = "ho003a_solved", Action = "SET_KEYWORD", Var1 = "ho003a_all_back" },
    { Name = "ho003a_solved", Action = "ADD_JOURNAL", Var1 = "jn003" },
    { Name = "ho003a_solved", Action = "SET_TOOLTIP", Var1 = "DRESSER_SOLVED_TXT", Var2 = "5", Var3 = "0", Delay = 0.5 },
    { Name = "rm004_dresser_look", Action = "START_STORY", Var1 = "vs_mail[video]", Var2 = "rm004_mail_seen",
      Var3 = "fadein,fadeout" },
    -- The signal lamp lights once it holds both the lens set and the oiled wick; the first one in says
    -- what the lamp still wants.
    { Name = "rm003_lenses_in", Action = "SET_KEYWORD", Var1 = "rm003_lamp_lenses" },
    { Name = "rm003_lenses_in", Action = "TEST_KEYWORD", Var1 = "rm003_lamp_lenses;rm003_lamp_wick",
      Var2 = "rm003_lamp_light", Var3 = "rm003_lamp_want_wick" },
    { Name = "rm003_lamp_want_wick", Action = "SET_TOOLTIP", Var1 = "LAMP_LENSES_IN", Var2 = "6", Var3 = "1" },
    { Name = "rm003_wick_in", Action = "SET_KEYWORD", Var1 = "rm003_lamp_wick" },
    { Name = "rm003_wick_in", Action = "TEST_KEYWORD", Var1 = "rm003_lamp_lenses;rm003_lamp_wick",
      Var2 = "rm003_lamp_light", Var3 = "rm003_lamp_want_lenses" },
    { Name = "rm003_lamp_want_lenses", Action = "SET_TOOLTIP", Var1 = "LAMP_WICK_IN", Var2 = "6", Var3 = "1" },
    { Name = "rm003_lamp_light", Action = "SET_KEYWORD", Var1 = "rm003_lamp_lit" },
    { Name = "rm003_lamp_light", Action = "SHOW_ITEM", ItemID = "rm003_lamp_glow" },
    -- The lever frame takes the "line clear" form and the token; with both it runs the finale. Each goes
    -- in with a clunk and stays in sight on the frame; the first one in says what the frame still wants (an
    -- id of its own: it outlasts the taken item's name).
    { Name = "rm003_form_in", Action = "SET_KEYWORD", Var1 = "rm003_levers_form" },
    { Name = "rm003_form_in", Action = "TRIGGER_SOUND", Var1 = "gear_clank" },
    { Name = "rm003_form_in", Action = "TEST_KEYWORD", Var1 = "rm003_levers_form;rm003_levers_token",
      Var2 = "rm003_finale", Var3 = "rm003_levers_want_token" },
    { Name = "rm003_levers_want_token", Action = "SET_TOOLTIP", Var1 = "LEVERS_FORM_IN", Var2 = "6", Var3 = "1" },
    { Name = "rm003_token_in", Action = "SET_KEYWORD", Var1 = "rm003_levers_token" },
    { Name = "rm003_token_in", Action = "TRIGGER_SOUND", Var1 = "gear_clank" },
    { Name = "rm003_token_in", Action = "TEST_KEYWORD", Var1 = "rm003_levers_form;rm003_levers_token",
      Var2 = "rm003_finale", Var3 = "rm003_levers_want_form" },
    { Name = "rm003_levers_want_form", Action = "SET_TOOLTIP", Var1 = "LEVERS_TOKEN_IN", Var2 = "6", Var3 = "1" },
    -- The finale's video storyboard: the night mail comes through, then the signal clears. Then the
    -- chapter's closing card, which stays up while the game ends into the credits.
    { Name = "rm003_finale", Action = "START_STORY", Var1 = "vs_mail_01[video]", Var2 = "rm003_mail_through",
      Var3 = "fadein,fadeout" },
    { Name = "rm003_mail_through", Action = "SET_KEYWORD", Var1 = "rm003_mail_seen" },
    { Name = "rm003_mail_through", Action = "CHANGE_CHAPTER_EXIT", Var1 = "END_TITLE", Var2 = "END_SUB",
      Var3 = "rm003_the_end" },
    { Name = "rm003_the_end", Action = "END_GAME" },
    { Name = "rm004_mail_seen", Action = "TEST_KEYWORD", Var1 = "rm004_fuse_given", Var3 = "rm004_fuse_give" },
    { Name = "rm004_fuse_give", Action = "ADD_REWARD", Var1 = "fuse", Var3 = "REWARD_FUSE" },
    { Name = "rm004_fuse_give", Action = "SET_KEYWORD", Var1 = "rm004_fuse_given" },
    -- Room effects the player starts. The gas lamp turned down leaves the hall dark but for a hand lamp's
    -- light following the pointer, until the lamp comes up again.
    { Name = "rm002_gaslamp_down", Action = "ADD_ROOMFX", Var1 = "lighting" },
    { Name = "rm002_gaslamp_down", Action = "REMOVE_ROOMFX", Var1 = "lighting", Delay = 8.0 },
    -- The calendar's leaf turns to the next day, once; the keyword keeps the new day on the wall.
    { Name = "rm004_calendar_turn", Action = "ADD_ROOMFX", Var1 = "pageflip[rm004_calendar,rm004/calendar_next.png]" },
    { Name = "rm004_calendar_turn", Action = "SET_ACTIVE", Var1 = "0" },
    { Name = "rm004_calendar_turn", Action = "SET_KEYWORD", Var1 = "rm004_calendar_turned", Delay = 1.2 },
    -- Staying by the warm kettle blurs the tea room and holds it still until a click on the kettle wakes
    -- Wren. The room asks and wakes, not the kettle: a blur stops the room's items, and an answered question
    -- left on the kettle would keep it from taking clicks while still. The doze is a keyword staged for the
    -- room, never saved, cleared on waking; it also ends when the room is entered again.
    { Name = "rm004_kettle_warm", Action = "ROOM_ACTION", Var1 = "rm004", Var2 = "rm004_kettle_ask" },
    { Name = "rm004_kettle_ask", Action = "TEST_KEYWORD", Var1 = "rm004_dozing", Var2 = "rm004_kettle_leave",
      Var3 = "rm004_kettle_offer" },
    { Name = "rm004_kettle_offer", Action = "START_YESNO", Var1 = "ASK_STAY_KETTLE", Var2 = "rm004_kettle_rest" },
    { Name = "rm004_kettle_rest", Action = "SET_KEYWORD", Var1 = "rm004_dozing", Var2 = "1", Var3 = "1" },
    { Name = "rm004_kettle_rest", Action = "ADD_ROOMFX", Var1 = "blur[2]" },
    { Name = "rm004_kettle_rest", Action = "SET_TOOLTIP", Var1 = "KETTLE_REST_TXT", Var2 = "4", Var3 = "1" },
    { Name = "rm004_kettle_leave", Action = "REMOVE_ROOMFX", Var1 = "blur" },
    { Name = "rm004_kettle_leave", Action = "CLEAR_KEYWORDS", Var1 = "1" },
    { Name = "rm004_enter", Action = "TEST_KEYWORD", Var1 = "rm004_dozing", Var2 = "rm004_kettle_leave" },
    -- The gallery's close-up: taking the claim ticket stamps the ledger, and the label closes as every
    -- parcel does once its task is done: after the ticket's flight to the bar, in the label's room (the
    -- ticket leaves with its own list), and forced, since the waiting close is itself the room's pending
    -- action that would keep it from leaving.
    { Name = "lp04_ticket_taken", Action = "ADD_INVENTORY" },
    { Name = "lp04_ticket_taken", Action = "SET_KEYWORD", Var1 = "lp_lp04_done" },
    { Name = "lp04_ticket_taken", Action = "ROOM_ACTION", Var1 = "lp04", Var2 = "lp04_close" },
    { Name = "lp04_close", Action = "CLOSE_MINIGAME", Var1 = "lp04", Var2 = "1", Delay = 1.0 },
    -- The hatbox's dresser drawer opens as a scene of its own.
    { Name = "lp01_open_drawer", Action = "START_MINIGAME", Var1 = "lp02" },
    -- The lost-property gallery: the way between its rooms and the parcels' puzzles.
    { Name = "go_rm048", Action = "GO_ROOM", Var1 = "rm048" },
    { Name = "go_rm049", Action = "GO_ROOM", Var1 = "rm049" },
    -- The van floor's key upright and bead in its hole: the line says it is done.
    { Name = "rm049_floor_solved", Action = "SET_TOOLTIP", Var1 = "VAN_FLOOR_DONE", Var2 = "4", Var3 = "0" },
    -- A player's first entry to the office opens the bonus chapter with its card; the keyword is the
    -- player's own, so that later entries and a resumed game go straight to the office.
    { Name = "rm048_load", Action = "TEST_KEYWORD", Var1 = "rm048_card_seen", Var3 = "rm048_opening" },
    { Name = "rm048_enter", Action = "SHOW_ITEM", ItemID = "rm048_penhale", Var1 = "0" },
    -- The next morning the night's things are put away: what the story left in the bar leaves it. A gear
    -- set may be short, which no inventory test sees: taking a gear marks it for this.
    { Name = "rm048_opening", Action = "TEST_INVENTORY", Var1 = "umbrella", Var2 = "bonus_put_away_umbrella" },
    { Name = "rm048_opening", Action = "TEST_INVENTORY", Var1 = "rm003_key", Var2 = "bonus_put_away_key" },
    { Name = "rm048_opening", Action = "TEST_INVENTORY", Var1 = "brasskey", Var2 = "bonus_put_away_brasskey" },
    { Name = "rm048_opening", Action = "TEST_INVENTORY", Var1 = "fuse", Var2 = "bonus_put_away_fuse" },
    { Name = "rm048_opening", Action = "TEST_INVENTORY", Var1 = "wrench", Var2 = "bonus_put_away_wrench" },
    { Name = "rm048_opening", Action = "TEST_KEYWORD", Var1 = "gear_taken", Var2 = "bonus_put_away_gears" },
    { Name = "bonus_put_away_umbrella", Action = "REMOVE_INVENTORY", Var1 = "umbrella" },
    { Name = "bonus_put_away_key", Action = "REMOVE_INVENTORY", Var1 = "rm003_key" },
    { Name = "bonus_put_away_brasskey", Action = "REMOVE_INVENTORY", Var1 = "brasskey" },
    { Name = "bonus_put_away_fuse", Action = "REMOVE_INVENTORY", Var1 = "fuse" },
    -- The wrench serves twice: a first removal counts a use.
    { Name = "bonus_put_away_wrench", Action = "REMOVE_INVENTORY", Var1 = "wrench" },
    { Name = "bonus_put_away_wrench", Action = "REMOVE_INVENTORY", Var1 = "wrench" },
    { Name = "bonus_put_away_gears", Action = "REMOVE_INVENTORY", Var1 = "gear" },
    { Name = "rm048_opening", Action = "SET_KEYWORD", Var1 = "rm048_card_seen" },
    { Name = "rm048_opening", Action = "CHANGE_CHAPTER", Var1 = "BONUS_TITLE", Var2 = "BONUS_SUB" },
    -- Mr Penhale at his counter: his line and a word on the ledger; once every parcel is back he offers to
    -- close the book.
    { Name = "rm048_penhale_talk", Action = "TEST_KEYWORD", Var1 = allParcelsReturned,
      Var2 = "rm048_penhale_done", Var3 = "rm048_penhale_hello" },
    -- He talks in the dialog, so he leaves his place behind the counter until the talk ends (and is there
    -- whenever the office is entered), as Ivy does in the tea room.
    { Name = "rm048_penhale_hello", Action = "HIDE_ITEM", ItemID = "rm048_penhale", Var1 = "0" },
    { Name = "rm048_penhale_hello", Action = "START_DIALOG", Var1 = "dlg_penhale",
      Var2 = "rm048_penhale_back" },
    { Name = "rm048_penhale_done", Action = "HIDE_ITEM", ItemID = "rm048_penhale", Var1 = "0" },
    { Name = "rm048_penhale_done", Action = "START_DIALOG", Var1 = "dlg_penhale_done",
      Var2 = "rm048_penhale_back" },
    { Name = "rm048_penhale_back", Action = "SHOW_ITEM", ItemID = "rm048_penhale", Var1 = "0" },
    -- The label's claim ticket handed in: he takes it with a word.
    { Name = "rm048_ticket_given", Action = "HIDE_ITEM", ItemID = "rm048_penhale", Var1 = "0" },
    { Name = "rm048_ticket_given", Action = "START_DIALOG", Var1 = "dlg_penhale_ticket",
      Var2 = "rm048_penhale_back" },
    -- The ledger read once every parcel is stamped returned closes the bonus chapter; read before, it says
    -- what is still wanted.
    { Name = "rm048_ledger_read", Action = "TEST_KEYWORD", Var1 = allParcelsReturned,
      Var2 = "rm048_ledger_close_ask", Var3 = "rm048_ledger_open" },
    { Name = "rm048_ledger_open", Action = "SET_TOOLTIP", Var1 = "LEDGER_OPEN_TXT", Var2 = "4" },
    -- Closing the book asks first: until then every returned parcel may be played again. The chapter's
    -- closing card stays up while the game ends into the main menu.
    { Name = "rm048_ledger_close_ask", Action = "START_YESNO", Var1 = "LEDGER_CLOSE_ASK", Var2 = "rm048_all_returned" },
    { Name = "rm048_all_returned", Action = "SET_KEYWORD", Var1 = "bonus_done" },
    { Name = "rm048_all_returned", Action = "CHANGE_CHAPTER_EXIT", Var1 = "CE_END_TITLE", Var2 = "CE_END_SUB",
      Var3 = "rm048_the_end" },
    { Name = "rm048_the_end", Action = "END_CE" },
    { Name = "open_lp05", Action = "START_MINIGAME", Var1 = "lp05" },
    { Name = "open_lp08", Action = "START_MINIGAME", Var1 = "lp08" },
    { Name = "open_lp09", Action = "START_MINIGAME", Var1 = "lp09" },
    { Name = "open_lp17", Action = "START_MINIGAME", Var1 = "lp17" },
    { Name = "open_lp18", Action = "START_MINIGAME", Var1 = "lp18" },
    { Name = "open_lp19", Action = "START_MINIGAME", Var1 = "lp19" },
    { Name = "open_lp25", Action = "START_MINIGAME", Var1 = "lp25" },
    { Name = "open_lp39", Action = "START_MINIGAME", Var1 = "lp39" },
    -- The van's map puzzles.
    { Name = "open_lp29", Action = "START_MINIGAME", Var1 = "lp29" },
    { Name = "open_lp30", Action = "START_MINIGAME", Var1 = "lp30" },
    { Name = "open_lp31", Action = "START_MINIGAME", Var1 = "lp31" },
    -- The tangram.
    { Name = "open_lp32", Action = "START_MINIGAME", Var1 = "lp32" },
    { Name = "open_lp37", Action = "START_MINIGAME", Var1 = "lp37" },
    -- The van's link puzzles.
    { Name = "open_lp34", Action = "START_MINIGAME", Var1 = "lp34" },
    { Name = "open_lp36", Action = "START_MINIGAME", Var1 = "lp36" },
    { Name = "open_lp38", Action = "START_MINIGAME", Var1 = "lp38" },
    -- The physics puzzle.
    { Name = "open_lp35", Action = "START_MINIGAME", Var1 = "lp35" },
    -- The van's exchange puzzles; the pantry shelf's jars are put back in the wrong order as it loads.
    { Name = "open_lp20", Action = "START_MINIGAME", Var1 = "lp20" },
    { Name = "open_lp21", Action = "START_MINIGAME", Var1 = "lp21" },
    { Name = "open_lp22", Action = "START_MINIGAME", Var1 = "lp22" },
    { Name = "open_lp23", Action = "START_MINIGAME", Var1 = "lp23" },
    { Name = "open_lp24", Action = "START_MINIGAME", Var1 = "lp24" },
    { Name = "lp24_arrange", Action = "PLACE_ITEM", ItemID = "lp24_jar1", Var1 = "lp24_jar3" },
    { Name = "lp24_arrange", Action = "PLACE_ITEM", ItemID = "lp24_jar3", Var1 = "lp24_jar4" },
    { Name = "lp24_arrange", Action = "PLACE_ITEM", ItemID = "lp24_jar4", Var1 = "lp24_jar1" },
    { Name = "lp24_arrange", Action = "PLACE_ITEM", ItemID = "lp24_jar2", Var1 = "lp24_jar5" },
    { Name = "lp24_arrange", Action = "PLACE_ITEM", ItemID = "lp24_jar5", Var1 = "lp24_jar2" },
    -- The hidden-object, close-up and turning-lock parcels.
    { Name = "open_lp01", Action = "START_MINIGAME", Var1 = "lp01" },
    -- The drawer's parcel: the hatbox wanting the drawer's things, then the drawer inside it.
    { Name = "open_lp02", Action = "START_MINIGAME", Var1 = "lp02_hatbox" },
    { Name = "open_lp02", Action = "START_MINIGAME", Var1 = "lp02" },
    { Name = "open_lp03", Action = "START_MINIGAME", Var1 = "lp03" },
    { Name = "open_lp04", Action = "START_MINIGAME", Var1 = "lp04" },
    { Name = "open_lp06", Action = "START_MINIGAME", Var1 = "lp06" },
    { Name = "open_lp07", Action = "START_MINIGAME", Var1 = "lp07" },
    -- The collection puzzles' parcels.
    { Name = "open_lp10", Action = "START_MINIGAME", Var1 = "lp10" },
    { Name = "open_lp11", Action = "START_MINIGAME", Var1 = "lp11" },
    { Name = "open_lp12", Action = "START_MINIGAME", Var1 = "lp12" },
    { Name = "open_lp13", Action = "START_MINIGAME", Var1 = "lp13" },
    { Name = "open_lp14", Action = "START_MINIGAME", Var1 = "lp14" },
    -- The picking and sliding puzzles' parcels.
    { Name = "open_lp15", Action = "START_MINIGAME", Var1 = "lp15" },
    { Name = "open_lp16", Action = "START_MINIGAME", Var1 = "lp16" },
    { Name = "open_lp26", Action = "START_MINIGAME", Var1 = "lp26" },
    { Name = "open_lp27", Action = "START_MINIGAME", Var1 = "lp27" },
    { Name = "open_lp28", Action = "START_MINIGAME", Var1 = "lp28" },
    -- The card table.
    { Name = "open_lp33", Action = "START_MINIGAME", Var1 = "lp33" },
    -- The developer chapter skip: the sample has the first chapter and the bonus chapter only.
    -- The chapter skip lands on the platform with the opening already seen.
    { Name = "skip_to_chapter_one", Action = "SET_KEYWORD", Var1 = "rm001_opening_seen" },
    { Name = "skip_to_chapter_one", Action = "GO_ROOM", Var1 = "rm001" },
    { Name = "skip_to_chapter_bonus", Action = "GO_ROOM", Var1 = "rm048" },
    -- The claim label's hint points at its one move, the ticket to take.
    { Name = "lp04_hint", Action = "HINT_ITEM", ItemID = "lp04_ticket" },
    -- rm050, the lamp store (docs/content-tutorial.md).
    { Name = "rm050_cabinet_try", Action = "TEST_KEYWORD", Var1 = "rm050_unlocked", Var2 = "rm050_open_cabinet",
      Var3 = "rm050_cabinet_locked" },
    { Name = "rm050_cabinet_locked", Action = "SET_TOOLTIP", Var1 = "RM050_LOCKED", Var3 = "0" },
    { Name = "rm050_cabinet_unlock", Action = "SET_KEYWORD", Var1 = "rm050_unlocked" },
    { Name = "rm050_cabinet_unlock", Action = "START_MINIGAME", Var1 = "mg050a" },
    { Name = "rm050_open_cabinet", Action = "START_MINIGAME", Var1 = "mg050a" },
    { Name = "rm050_open_shelf", Action = "START_MINIGAME", Var1 = "ho050a" },
}
