-- The first mail at the new halt, as an old photograph: one picture the size of the screen.
BGScene = {
    Info = {
        BackgroundImg = "story/halt_first_mail.jpg",
    },
    Paths = {},
}
