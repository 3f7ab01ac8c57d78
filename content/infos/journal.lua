-- Journal entries; the rows of one ID are its pages in order. Each layout is the panel ui/<Layout>.ui.
Journal = {
    { ID = "jn001", Type = "note", Group = "story", Title = "JN001_TITLE", Body = "JN001_BODY_1",
      Image = "jn001_note_001", Caption = "JN001_CAPTION", Layout = "journal_note" },
    { ID = "jn001", Title = "JN001_TITLE", Body = "JN001_BODY_2", Image = "jn001_note_002",
      Layout = "journal_note" },
    { ID = "jn002", Type = "clue", Group = "story", Title = "JN002_TITLE", Body = "JN002_BODY",
      Image = "jn002_codecard", Layout = "journal_photo", CustomData = "code[7295]" },
    { ID = "jn003", Type = "note", Group = "story", Title = "JN003_TITLE", Body = "JN003_BODY",
      Image = "jn003_tin", Layout = "journal_note" },
}
