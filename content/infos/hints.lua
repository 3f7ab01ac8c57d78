-- Context hints: the last keyword entry that holds picks its text, else the room entry of the current room,
-- else the default text.
Hints = {
    { Name = "rm001_note", DefaultDesc = "HINT_NOTE", Keyword1 = "rm001_note_taken", Desc1 = "HINT_NOTE_READ",
      Keyword2 = "rm001_mirror_broken", Desc2 = "HINT_CODECARD" },
    { Name = "rm001_lamps", DefaultDesc = "HINT_LAMPS", Room1 = "rm001", RoomDesc1 = "HINT_LAMPS_HERE",
      Room2 = "rm002", RoomDesc2 = "HINT_LAMPS_BACK" },
    { Name = "mg001a", DefaultDesc = "HINT_SWITCHES" },
    { Name = "mg002a", DefaultDesc = "HINT_SAFE_CODE" },
    { Name = "mg003a", DefaultDesc = "HINT_TELEGRAPH" },
    { Name = "rm001_lockbox", DefaultDesc = "HINT_LOCKBOX", Keyword1 = "rm001_lever_pulled",
      Desc1 = "HINT_LOCKBOX_OPEN" },
    { Name = "rm001_gears", DefaultDesc = "HINT_GEARS" },
}
