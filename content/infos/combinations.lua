-- Combining two items. A rule is found for either order of the pair.
Combinations = {
    { ItemA = "wick", ItemB = "oilcan", Result = "oiled_wick", DeleteA = true, DeleteB = true,
      KeepResultOnCursor = true, PlayEffect = "vfx_journal", Journal = "jn004", Action = "oiled_wick_made",
      Prerequisite = "dlg_ivy_tea_done", RequisiteString = "NEED_PIP_WICK" },
    { ItemA = "umbrella", ItemB = "rm001_it006_mirror", Action = "rm001_mirror_break", DeleteA = false },
}
