-- Video stories: an array of pages, linked by Next. Video is the path of a keyframed cut-scene video (or
-- of a clip) as the video cache takes it. Title and Text are text ids, shown in the player's language.
-- The panel's "btn_left" goes to the next page and "btn_right" to the previous one; when the story player
-- shows these pages, its own buttons keep their meaning (left back, right forward).
VideoStoryboard = {
    -- The dresser's lantern viewer: the mail going through, once, under its line of text.
    { Name = "vs_mail", Video = "cutscenes/vid_mail.avi", Text = "VS_MAIL_01", ShowUI = false, AutoAdvance = 1 },
    -- The finale: the night mail comes through the cutting, then the signal clears. Each page waits at the
-- end of its video for the player's click.
    { Name = "vs_mail_01", Next = "vs_mail_02", Video = "cutscenes/vid_mail.lua", Title = "VS_MAIL_01_TITLE",
      Text = "VS_MAIL_01", FadeIn = 1, FadeOut = 0.5,
      Music = "theme_night", Voiceover = "sounds/vo_mail_01.wav", AutoAdvance = false, ShowUI = true },
    { Name = "vs_mail_02", Video = "cutscenes/vid_lamp.lua", Title = "VS_MAIL_02_TITLE",
      Text = "VS_MAIL_02", FadeIn = 0.5,
      FadeOut = 1, Sound = "sounds/story_whistle.wav", AutoAdvance = false, ShowUI = true },
}
