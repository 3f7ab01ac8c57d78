-- The credits screen's lines, from the top down; it runs through them again and again. A line that
-- starts with "#" is a heading, one with "*" a sub-heading. An empty string leaves a gap; the first three lines start under the
-- title band, so they are left empty.
CREDITS = {
    "",
    "",
    "",
    "#Brindle Cross",
    "A sample game of the Corvane engine",
    "",
    "*Engine",
    "Application shell and game flow",
    "Rendering and text",
    "User interface",
    "Sound and music",
    "",
    "*Sample content",
    "Pictures drawn with ImageMagick",
    "Fonts: DejaVu and Liberation",
    "",
    "*Thanks",
    "Everyone who played the early builds",
    "",
    "*Thank you for playing!",
}
