-- The credits screen's lines, from the top down; it runs through them again and again. A line that
-- starts with "#" is a heading, one with "*" a sub-heading. An empty string leaves a gap; the first three lines start under the
-- title band, so they are left empty. The lines are text ids: the rows show them in the player's language.
CREDITS = {
    "",
    "",
    "",
    "#CREDITS_GAME",
    "CREDITS_SAMPLE_GAME",
    "",
    "*CREDITS_ENGINE",
    "CREDITS_ENGINE_SHELL",
    "CREDITS_ENGINE_RENDERING",
    "CREDITS_ENGINE_UI",
    "CREDITS_ENGINE_SOUND",
    "",
    "*CREDITS_CONTENT",
    "CREDITS_CONTENT_PICTURES",
    "CREDITS_CONTENT_FONTS",
    "",
    "*CREDITS_THANKS",
    "CREDITS_THANKS_PLAYERS",
    "",
    "*CREDITS_END",
}
