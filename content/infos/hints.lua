-- Context hints: the last keyword entry that holds picks its text, else the room entry of the current room,
-- else the default text. A story step's hint is named after the thing it is done at: the thing's own
-- HintID shows it in its room (its room text, "here"), and infos/globalhints.lua shows the same record
-- from any other room (its default text, which names the room). The first room entry is the room the step
-- is done in: from another room the hint button also flies to the exit on the way there.
Hints = {
    -- The platform.
    { Name = "rm001_note", DefaultDesc = "HINT_NOTE", Room1 = "rm001", RoomDesc1 = "HINT_NOTE" },
    { Name = "rm001_mirror", DefaultDesc = "HINT_MIRROR_AWAY", Room1 = "rm001", RoomDesc1 = "HINT_MIRROR" },
    { Name = "rm001_codecard", DefaultDesc = "HINT_CODECARD_AWAY", Room1 = "rm001", RoomDesc1 = "HINT_CODECARD_TAKE" },
    { Name = "rm001_lamps", DefaultDesc = "HINT_LAMPS", Room1 = "rm001", RoomDesc1 = "HINT_LAMPS_HERE",
      Room2 = "rm002", RoomDesc2 = "HINT_LAMPS_BACK" },
    { Name = "rm001_lens", DefaultDesc = "HINT_LENS_AWAY", Room1 = "rm001", RoomDesc1 = "HINT_LENS_RED" },
    -- The booking hall.
    { Name = "rm002_counter", DefaultDesc = "HINT_COUNTER_AWAY", Room1 = "rm002", RoomDesc1 = "HINT_COUNTER" },
    { Name = "rm002_poster", DefaultDesc = "HINT_POSTER_AWAY", Room1 = "rm002", RoomDesc1 = "HINT_POSTER" },
    { Name = "rm002_safe", DefaultDesc = "HINT_CODECARD", Room1 = "rm002", RoomDesc1 = "HINT_SAFE" },
    { Name = "rm002_scale", DefaultDesc = "HINT_SCALE_AWAY", Room1 = "rm002", RoomDesc1 = "HINT_SCALE" },
    { Name = "rm002_oilcan", DefaultDesc = "HINT_OILCAN_AWAY", Room1 = "rm002", RoomDesc1 = "HINT_OILCAN" },
    { Name = "rm002_press", DefaultDesc = "HINT_PRESS_AWAY", Room1 = "rm002", RoomDesc1 = "HINT_PRESS" },
    -- The tea room: Ivy is asked for the wick, then wants the brew, then takes the flask.
    { Name = "rm004_ivy", DefaultDesc = "HINT_IVY_AWAY", Room1 = "rm004", RoomDesc1 = "HINT_IVY",
      Keyword1 = "rm004_need_tea", Desc1 = "HINT_IVY_BREW", Keyword2 = "mg008a_done", Desc2 = "HINT_FLASK" },
    { Name = "rm004_dresser", DefaultDesc = "HINT_DRESSER_AWAY", Room1 = "rm004", RoomDesc1 = "HINT_DRESSER" },
    { Name = "rm004_stove", DefaultDesc = "HINT_STOVE_AWAY", Room1 = "rm004", RoomDesc1 = "HINT_STOVE" },
    -- Made in the bar, wherever the player is.
    { Name = "oiled_wick", DefaultDesc = "HINT_OIL_WICK" },
    -- The signal box: the lamp and the levers say what they still want.
    { Name = "rm003_locker", DefaultDesc = "HINT_LOCKER_AWAY", Room1 = "rm003", RoomDesc1 = "HINT_LOCKER" },
    { Name = "rm003_telegraph", DefaultDesc = "HINT_TELEGRAPH_AWAY", Room1 = "rm003",
      RoomDesc1 = "HINT_TELEGRAPH_HERE" },
    { Name = "rm003_diagram", DefaultDesc = "HINT_DIAGRAM_AWAY", Room1 = "rm003", RoomDesc1 = "HINT_DIAGRAM" },
    { Name = "rm003_lamp", DefaultDesc = "HINT_LAMP_AWAY", Room1 = "rm003", RoomDesc1 = "HINT_LAMP",
      Keyword1 = "rm003_lamp_lenses", Desc1 = "HINT_LAMP_WICK", Keyword2 = "rm003_lamp_wick",
      Desc2 = "HINT_LAMP_LENSES" },
    { Name = "rm003_levers", DefaultDesc = "HINT_LEVERS_AWAY", Room1 = "rm003", RoomDesc1 = "HINT_LEVERS",
      Keyword1 = "rm003_levers_form", Desc1 = "HINT_LEVERS_TOKEN", Keyword2 = "rm003_levers_token",
      Desc2 = "HINT_LEVERS_FORM" },
    -- A held thing brought to a thing of the room, named "<held>><thing>": the hint rings the held thing in
    -- the bar (infos/combinations.lua pairs them) and says where it goes.
    { Name = "lens>rm003_lamp", DefaultDesc = "HINT_LENS_IN_AWAY", Room1 = "rm003", RoomDesc1 = "HINT_LENS_IN" },
    { Name = "oiled_wick>rm003_lamp", DefaultDesc = "HINT_WICK_IN_AWAY", Room1 = "rm003", RoomDesc1 = "HINT_WICK_IN" },
    { Name = "form>rm003_levers", DefaultDesc = "HINT_FORM_IN_AWAY", Room1 = "rm003", RoomDesc1 = "HINT_FORM_IN" },
    { Name = "token>rm003_levers", DefaultDesc = "HINT_TOKEN_IN_AWAY", Room1 = "rm003", RoomDesc1 = "HINT_TOKEN_IN" },
    -- The bonus chapter's parcels.
    { Name = "bonus_parcels", DefaultDesc = "HINT_PARCELS" },
    { Name = "bonus_ledger", DefaultDesc = "HINT_LEDGER_AWAY", Room1 = "rm048", RoomDesc1 = "HINT_LEDGER" },
    -- The close-ups' own.
    { Name = "mg001a", DefaultDesc = "HINT_SWITCHES" },
    { Name = "mg002a", DefaultDesc = "HINT_SAFE_CODE" },
    { Name = "mg003a", DefaultDesc = "HINT_TELEGRAPH" },
    -- The hatbox's drawer, rung once the box itself holds nothing more on the list.
    { Name = "lp01_drawer", DefaultDesc = "HINT_HATBOX_DRAWER" },
    -- Things off the story's way.
    { Name = "rm001_lockbox", DefaultDesc = "HINT_LOCKBOX", Keyword1 = "rm001_lever_pulled",
      Desc1 = "HINT_LOCKBOX_OPEN" },
    { Name = "rm001_gears", DefaultDesc = "HINT_GEARS" },
    -- The lamp store (docs/content-tutorial.md).
    { Name = "rm050_key", DefaultDesc = "HINT_RM050_KEY", Room1 = "rm050", RoomDesc1 = "HINT_RM050_KEY" },
    { Name = "rm050_cabinet", DefaultDesc = "HINT_RM050_CABINET", Room1 = "rm050", RoomDesc1 = "HINT_RM050_CABINET" },
    { Name = "rm050_shelf", DefaultDesc = "HINT_RM050_SHELF", Room1 = "rm050", RoomDesc1 = "HINT_RM050_SHELF" },
}
