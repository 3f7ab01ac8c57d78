-- The navvies' camp on the moor, as an old photograph: one picture the size of the screen.
BGScene = {
    Info = {
        BackgroundImg = "story/halt_built.jpg",
    },
    Paths = {},
}
