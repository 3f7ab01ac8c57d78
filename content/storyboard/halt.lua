-- The dark halt: one picture the size of the screen.
BGScene = {
    Info = {
        BackgroundImg = "story/halt.jpg",
    },
    Paths = {},
}
