-- Global hints, named by position ("0", "1", ...): the first whose keywords hold is shown.
GlobalHints = {
    { Hint = "GHINT_READ_NOTE", ExcludeKeywords = "rm001_note_taken" },
    { Hint = "GHINT_LIGHT_LAMPS", IncludeKeywords = "rm001_note_taken", ExcludeKeywords = "mg001a_done",
      Actions = "show_switchbox" },
    { Hint = "GHINT_FIND_KEY", IncludeKeywords = "mg001a_done; rm001_mirror_broken", ExcludeKeywords = "ho001a_done" },
}
