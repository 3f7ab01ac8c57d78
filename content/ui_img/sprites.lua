-- The UI's sprite set, read by the asset preloading.
Sprites = {
    { Name = "spinner_tall", ImageFile = "ui_img/spinner_tall.png", SpriteC = -8, FrameTime = 12 },
    { Name = "button_off", ImageFile = "ui_img/button_off.png", SpriteC = 1, Force = true },
    { Name = "button_over", ImageFile = "ui_img/button_over.png", SpriteC = 1 },
    { Name = "button_down", ImageFile = "ui_img/button_down.png", SpriteC = 1 },
    { Name = "check_on", ImageFile = "ui_img/check_on.png", SpriteC = 1 },
    { Name = "check_off", ImageFile = "ui_img/check_off.png", SpriteC = 1 },
    -- The language list shows "flag_" and the language's name beside each language.
    { Name = "flag_english", ImageFile = "ui_img/flag_english.png", SpriteC = 1 },
    { Name = "flag_french", ImageFile = "ui_img/flag_french.png", SpriteC = 1 },
    -- Journal pages, goal pictures, the goal list's tick boxes and the goal history's marks.
    { Name = "jn001_check_001", ImageFile = "ui_img/jn001_check_001.png", SpriteC = 1 },
    { Name = "jn001_check_002", ImageFile = "ui_img/jn001_check_002.png", SpriteC = 1 },
    { Name = "jn001_note_001", ImageFile = "jn001_note_001.png", SpriteC = 1, Localized = true },
    { Name = "jn001_note_002", ImageFile = "jn001_note_002.png", SpriteC = 1, Localized = true },
    -- The game screen's journal button, closed and open (new pages).
    { Name = "ui_morvjournal_001", ImageFile = "ui_img/ui_morvjournal_001.png", SpriteC = 1 },
    { Name = "ui_morvjournal_002", ImageFile = "ui_img/ui_morvjournal_002.png", SpriteC = 1 },
    { Name = "ui_morvjournalopen_001", ImageFile = "ui_img/ui_morvjournalopen_001.png", SpriteC = 1 },
    { Name = "ui_morvjournalopen_002", ImageFile = "ui_img/ui_morvjournalopen_002.png", SpriteC = 1 },
    { Name = "jn002_codecard", ImageFile = "jn002_codecard.png", SpriteC = 1, Localized = true },
    { Name = "jn003_tin", ImageFile = "ui_img/jn003_tin.png", SpriteC = 1 },
    { Name = "goal_lamp", ImageFile = "ui_img/goal_lamp.png", SpriteC = 1 },
    { Name = "btn_goal_complete", ImageFile = "ui_img/btn_goal_complete.png", SpriteC = 1 },
    { Name = "btn_goal_incomplete", ImageFile = "ui_img/btn_goal_incomplete.png", SpriteC = 1 },
}
