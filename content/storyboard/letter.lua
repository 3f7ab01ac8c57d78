-- The company's letter: one picture the size of the screen.
BGScene = {
    Info = {
        BackgroundImg = "story/letter.jpg",
    },
    Paths = {},
}
