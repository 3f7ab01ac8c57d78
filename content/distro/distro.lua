-- The splash pages shown before the first screen: the studio picture, the intro clip and the engine
-- logo. Each fades in from black, stays and fades out; a click or a key skips a page.
Pages = {
    { Image = "distro/studio.png", FadeIn = 0.4, StayTime = 1.0, FadeOut = 0.4 },
    -- The clip lasts 1.2 seconds; a video page stays as long as its clip.
    { Video = "distro/intro.avi", FadeIn = 0.2, StayTime = 1.2, FadeOut = 0.2 },
    { Image = "distro/engine.png", FadeIn = 0.25, StayTime = 0.6, FadeOut = 0.25 },
}
