-- Video stories: an array of pages, linked by Next. Video names a cut-scene file under cutscenes/ by its
-- bare name, or a clip there by its file name. "vs_mail" is the mail going through at the end of the
-- night: the clip plays once under its line of text and the story ends.
VideoStoryboard = {
    { Name = "vs_mail", Video = "vid_mail.avi", Text = "VS_MAIL_01", ShowUI = false, AutoAdvance = 1,
      Next = "END" },
}
